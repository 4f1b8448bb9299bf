// report/report_error.h - the exception of the report layer.
#pragma once
#include "foundation/base/exceptions.h"

namespace orv {

// Layout faults (a band that cannot fit a page, a missing picture file) and
// output faults (a PDF that cannot be written, no printer). The message is UTF-8.
class EOrvReportException : public EOrvException {
 public:
  using EOrvException::EOrvException;
};

}  // namespace orv

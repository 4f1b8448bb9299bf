// nfe/document/nfe_exception.h - the error of the NF-e layer: the note list,
// the reader and the NF-e component raise it.
#pragma once
#include "foundation/base/exceptions.h"

namespace orv {

class EOrvNFeException : public EOrvDFeException {
 public:
  using EOrvDFeException::EOrvDFeException;
};

}  // namespace orv

// report/internal/pdf_info.h - the document information of a finished PDF.
#pragma once
#include <string>

namespace orv::report_internal {

struct TPdfDocumentInfo {
  std::string Title, Author, Keywords, Creator;  // UTF-8; empty ones are left out
};

// `pdf` followed by an incremental update whose information dictionary
// replaces the document's: the bytes before it stay as they are. Raises
// EOrvReportException when `pdf` does not end in a cross-reference table and
// its trailer.
std::string WithDocumentInfo(std::string pdf, const TPdfDocumentInfo& info);

}  // namespace orv::report_internal

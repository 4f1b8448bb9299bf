// nfe/document/writer/txt_layout.h - the templates of the NF-e's pipe-separated
// TXT form that the generator fills while the writer runs.
#pragma once
#include <string>

namespace orv {

// The template for a layout version written "1.10", "2.00", "3.10" or "4.00"
// (matched exactly; anything else gives the empty text): one upper-cased line
// per record, each ended by LF then CR. A line is "<" + group ID + ">",
// blanks up to the record name, the record name, then "|" + field + "¨" for
// each field the writer fills.
std::string LoadTxtLayout(const std::string& Versao);

}  // namespace orv

// foundation/compression/stream_bytes.h - whole streams as byte strings.
#pragma once
#include <iosfwd>
#include <string>

namespace orv {

// Every byte of the stream from its beginning; the stream is left at its
// end with its error flags cleared.
std::string LerStreamDoInicio(std::istream& AStream);

}  // namespace orv

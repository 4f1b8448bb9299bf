// foundation/util/fast_replace.h - replacement of a pattern in one pass, with
// one allocation of the result.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace orv {

enum TReplaceFlag : uint8_t { rfReplaceAll, rfIgnoreCase };

// A set of TReplaceFlag: FastStringReplace(s, "&", "&amp;", {rfReplaceAll}).
class TReplaceFlags {
 public:
  TReplaceFlags() = default;
  TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
    for (TReplaceFlag f : flags) FBits |= static_cast<uint8_t>(1u << f);
  }
  bool Contem(TReplaceFlag f) const { return (FBits & (1u << f)) != 0; }

 private:
  uint8_t FBits = 0;
};

// Texto with OldPattern replaced by NewPattern: the first occurrence, or all
// of them with rfReplaceAll; the occurrences never overlap ("aa" -> "b" in
// "aaa" gives "ba"). With rfIgnoreCase the search ignores the case of ASCII
// and Latin-1 letters (AnsiUpperCase) and the text outside the occurrences
// keeps its case. An empty or absent OldPattern leaves the text unchanged;
// an empty NewPattern deletes the occurrences. Byte positions; invalid UTF-8
// is searched byte for byte.
std::string FastStringReplace(const std::string& Texto, const std::string& OldPattern,
                              const std::string& NewPattern, TReplaceFlags Flags = {});

}  // namespace orv

// dfe/http/url_helpers.h - URLs, query parameters and header look-ups of the
// HTTP client.
#pragma once
#include <string>

#include "foundation/base/string_list.h"

namespace orv {

// The URL up to and including its last "/"; empty when it has none.
std::string GetURLBasePath(const std::string& URL);
// The URL up to the first "/" after "//" (without "//": up to its first
// "/"; the whole URL when there is none), without a trailing "/".
std::string GetURLRoot(const std::string& URL);
// The trimmed URL ending in one "/" (an empty URL gives "/").
std::string URLWithDelim(const std::string& aURL);
// The trimmed URL without trailing "/".
std::string URLWithoutDelim(const std::string& aURL);
// The trimmed rest of the first line that starts with the trimmed aValue,
// compared without regard to case; empty for an empty aValue or no match.
std::string GetHeaderValue(const std::string& aValue, const TStringList& aStringList);
// Starts with "//", with "http://", "https://" or "ftp://" (any case), or
// with "www.".
bool IsAbsoluteURL(const std::string& aURL);
// "/" followed by anything but "/".
bool IsRelativeToRoot(const std::string& aURL);
// Percent-encodes a URL element: control bytes, blank, bytes 7F-FF and
// " % < > [ \ ] ^ ` { | } # & + / : ; = ? @ become "%XX".
std::string EncodeURLElement(const std::string& aValue);

// Query parameters as "name=value" lines.
class TOrvHTTPQueryParams : public TStringList {
 public:
  // The lines that have a name, in order, as encoded name "=" encoded
  // value, joined by "&".
  std::string AsURL() const;
};

}  // namespace orv

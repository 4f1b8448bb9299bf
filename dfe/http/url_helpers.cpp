// dfe/http/url_helpers.cpp
#include "dfe/http/url_helpers.h"

#include <cstring>

#include "foundation/util/text_utils.h"

namespace orv {

std::string GetURLBasePath(const std::string& URL) {
  const size_t p = URL.rfind('/');
  return p == std::string::npos ? "" : URL.substr(0, p + 1);
}

std::string GetURLRoot(const std::string& URL) {
  const size_t barras = URL.find("//");
  const size_t inicio = barras == std::string::npos ? 0 : barras + 2;
  const size_t barra = URL.find('/', inicio);
  return URLWithoutDelim(barra == std::string::npos ? URL : URL.substr(0, barra));
}

std::string URLWithDelim(const std::string& aURL) {
  const std::string url = Trim(aURL);
  return !url.empty() && url.back() == '/' ? url : url + "/";
}

std::string URLWithoutDelim(const std::string& aURL) {
  std::string url = Trim(aURL);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string GetHeaderValue(const std::string& aValue, const TStringList& aStringList) {
  const std::string nome = LowerCase(Trim(aValue));
  if (nome.empty()) return "";
  // The line is lower-cased only for the comparison. The returned rest is trimmed but keeps its
  // case, so "Content-Encoding: GZIP" gives "GZIP".
  for (const std::string& linha : aStringList.Strings)
    if (LowerCase(linha).compare(0, nome.size(), nome) == 0) return Trim(linha.substr(nome.size()));
  return "";
}

bool IsAbsoluteURL(const std::string& aURL) {
  // A scheme-relative "//host/path" counts as absolute.
  if (aURL.rfind("//", 0) == 0) return true;
  const std::string minusculo = LowerCase(aURL);
  for (const char* esquema : {"http://", "https://", "ftp://", "www."})
    if (minusculo.rfind(esquema, 0) == 0) return true;
  return false;
}

bool IsRelativeToRoot(const std::string& aURL) {
  // "/" and "/x" give true; "//x" gives false and is caught by IsAbsoluteURL instead.
  return !aURL.empty() && aURL[0] == '/' && (aURL.size() < 2 || aURL[1] != '/');
}

std::string EncodeURLElement(const std::string& aValue) {
  static const char* const kReservados = "\"%<>[\\]^`{|}#&+/:;=?@";
  std::string r;
  for (unsigned char c : aValue) {
    // Bytes are compared unsigned, so each UTF-8 byte of 0x80 or above is encoded, as is 0x7F. For
    // example, "a b/c" gives "a%20b%2Fc".
    if (c <= 0x20 || c >= 0x7F || std::strchr(kReservados, c) != nullptr) {
      static const char* const hex = "0123456789ABCDEF";
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

std::string TOrvHTTPQueryParams::AsURL() const {
  std::string r;
  for (const std::string& linha : Strings) {
    // The line is split at its first "=". The lines "q=a b", "=z" and "f" give "q=a%20b&f=", and
    // "a=b=c" gives "a=b%3Dc".
    const size_t igual = linha.find('=');
    const std::string nome = linha.substr(0, igual);
    if (nome.empty()) continue;
    const std::string valor = igual == std::string::npos ? "" : linha.substr(igual + 1);
    if (!r.empty()) r += '&';
    r += EncodeURLElement(nome) + "=" + EncodeURLElement(valor);
  }
  return r;
}

}  // namespace orv

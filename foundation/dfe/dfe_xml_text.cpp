// foundation/dfe/dfe_xml_text.cpp
#include "foundation/dfe/dfe_xml_text.h"

#include "foundation/util/binary_hex.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"

namespace orv {
namespace {

constexpr char kInicioCDATA[] = "<![CDATA[";
constexpr char kFimCDATA[] = "]]>";
constexpr char kInicioHexa[] = "&#x";

// One hexadecimal reference from `p` (at "&#x"): the bytes its pairs of
// digits write, or the digits themselves when they are not hexadecimal. `fim`
// becomes the position after its ';' (or the end of the text).
std::string ReferenciaHexa(const std::string& texto, size_t p, size_t& fim) {
  // The reference runs to the first ';' after "&#x"; without one, it takes the rest of the text.
  const size_t pv = texto.find(';', p + 3);
  fim = pv == std::string::npos ? texto.size() : pv + 1;
  // The span still holds "&#x" and ";", and the two replacements strip both before the digits are
  // converted.
  std::string digitos = texto.substr(p, fim - p);
  digitos = FastStringReplace(digitos, kInicioHexa, "", {rfReplaceAll});
  digitos = FastStringReplace(digitos, ";", "", {rfReplaceAll});
  std::string bytes;
  // For "&#xE9;" the digits are "E9", which give the single byte 0xE9; digits that fail the
  // conversion are returned as the text.
  return TentarHexToAscii(digitos, bytes) ? bytes : digitos;
}

}  // namespace

std::string LimparTextoParaXML(bool ColapsarEspacos, const std::string& Texto,
                               bool RemoverAcentos, bool SubstituirQuebraLinha,
                               const std::string& SubstituicaoQuebraLinha) {
  // Accents go first, so the entity encoding of ParseText sees the replaced letters.
  std::string r = RemoverAcentos ? TiraAcentos(Texto) : Texto;
  r = ParseText(r, false);
  if (ColapsarEspacos)
    while (r.find("  ") != std::string::npos) r = FastStringReplace(r, "  ", " ", {rfReplaceAll});
  if (SubstituirQuebraLinha) r = ChangeLineBreak(r, SubstituicaoQuebraLinha);
  return Trim(r);
}

std::string DecodificarEntidadesXML(const std::string& Texto) {
  std::string r = Texto;
  // In a CDATA text only the first "<![CDATA[" and first "]]>" go, and entities inside are left as
  // written.
  if (r.find(kInicioCDATA) != std::string::npos) {
    r = FastStringReplace(r, kInicioCDATA, "");
    r = FastStringReplace(r, kFimCDATA, "");
    return Trim(r);
  }
  // One pass, so what a reference produces is never read again: "&amp;lt;"
  // is the text "&lt;", as the writer escaped it.
  static constexpr const char* kEntidades[][2] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
  std::string out;
  out.reserve(r.size());
  size_t i = 0;
  // i is the first unread position, and text between two '&' is copied unchanged.
  for (size_t p; (p = r.find('&', i)) != std::string::npos;) {
    out.append(r, i, p - i);
    i = p + 1;
    // The hexadecimal reference sets i past its ';' through the out-parameter.
    if (r.compare(p, 3, kInicioHexa) == 0) {
      out += ReferenciaHexa(r, p, i);
      continue;
    }
    // An '&' that starts none of the listed entities is kept as a lone '&', and scanning resumes
    // right after it, so "&#123;" comes out as written.
    const char* troca = "&";
    for (const auto& e : kEntidades) {
      const size_t n = std::char_traits<char>::length(e[0]);
      if (r.compare(p, n, e[0]) == 0) {
        troca = e[1];
        i = p + n;
        break;
      }
    }
    out += troca;
  }
  out.append(r, i, std::string::npos);
  return Trim(out);
}

// For ("b", "abcb", 3) the search starts at index 2 and finds index 3, giving 4.
int32_t PosicaoAPartirDe(const std::string& SubTexto, const std::string& Texto, int32_t Inicio) {
  if (SubTexto.empty()) return 0;
  const size_t de = Inicio < 1 ? 0 : static_cast<size_t>(Inicio) - 1;
  // Inicio just past the end still searches, finding nothing; further out it returns 0 at once.
  if (de > Texto.size()) return 0;
  const size_t p = Texto.find(SubTexto, de);
  return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

std::string NumeroComZerosFixos(int64_t Valor, int32_t Largura) {
  if (Largura <= 0) return "";
  const size_t largura = static_cast<size_t>(Largura);
  std::string s = std::to_string(Valor);
  // For 42 in width 5 this gives "00042".
  if (s.size() < largura) s.insert(0, largura - s.size(), '0');
  // A text longer than Largura keeps its last Largura characters.
  return s.substr(s.size() - largura);
}

}  // namespace orv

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

// Every "&#x...;" (or "&#x..." to the end) replaced in one pass, so a long
// text with many references costs one scan.
std::string DecodificarReferenciasHexa(const std::string& texto) {
  std::string out;
  size_t i = 0;
  for (size_t p; (p = texto.find(kInicioHexa, i)) != std::string::npos;) {
    out.append(texto, i, p - i);
    const size_t pv = texto.find(';', p + 3);
    const size_t fim = pv == std::string::npos ? texto.size() : pv + 1;
    std::string digitos = texto.substr(p, fim - p);
    digitos = FastStringReplace(digitos, kInicioHexa, "", {rfReplaceAll});
    digitos = FastStringReplace(digitos, ";", "", {rfReplaceAll});
    std::string bytes;
    out += TentarHexToAscii(digitos, bytes) ? bytes : digitos;
    i = fim;
  }
  out.append(texto, i, std::string::npos);
  return out;
}

}  // namespace

std::string LimparTextoParaXML(bool ColapsarEspacos, const std::string& Texto,
                               bool RemoverAcentos, bool SubstituirQuebraLinha,
                               const std::string& SubstituicaoQuebraLinha) {
  std::string r = RemoverAcentos ? TiraAcentos(Texto) : Texto;
  r = ParseText(r, false);
  if (ColapsarEspacos)
    while (r.find("  ") != std::string::npos) r = FastStringReplace(r, "  ", " ", {rfReplaceAll});
  if (SubstituirQuebraLinha) r = ChangeLineBreak(r, SubstituicaoQuebraLinha);
  return Trim(r);
}

std::string DecodificarEntidadesXML(const std::string& Texto) {
  std::string r = Texto;
  if (r.find(kInicioCDATA) != std::string::npos) {
    r = FastStringReplace(r, kInicioCDATA, "");
    r = FastStringReplace(r, kFimCDATA, "");
    return Trim(r);
  }
  static constexpr const char* kEntidades[][2] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
  for (const auto& e : kEntidades) r = FastStringReplace(r, e[0], e[1], {rfReplaceAll});
  return Trim(DecodificarReferenciasHexa(r));
}

int32_t PosicaoAPartirDe(const std::string& SubTexto, const std::string& Texto, int32_t Inicio) {
  if (SubTexto.empty()) return 0;
  const size_t de = Inicio < 1 ? 0 : static_cast<size_t>(Inicio) - 1;
  if (de > Texto.size()) return 0;
  const size_t p = Texto.find(SubTexto, de);
  return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

std::string NumeroComZerosFixos(int64_t Valor, int32_t Largura) {
  if (Largura <= 0) return "";
  const size_t largura = static_cast<size_t>(Largura);
  std::string s = std::to_string(Valor);
  if (s.size() < largura) s.insert(0, largura - s.size(), '0');
  return s.substr(s.size() - largura);
}

}  // namespace orv

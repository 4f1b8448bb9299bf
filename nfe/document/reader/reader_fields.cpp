// nfe/document/reader/reader_fields.cpp
#include "nfe/document/reader/reader_fields.h"

#include <cmath>
#include <string_view>
#include <system_error>

#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/field_dates.h"

namespace orv::nfereader {
namespace {

// The field's text as the message shows it: a long one is cut, on a
// character's first byte.
std::string Trecho(const std::string& Texto) {
  // A long text is cut at 60 bytes, then moved back over UTF-8 continuation bytes (10xxxxxx). If
  // bytes 59 and 60 hold "ç", n becomes 59, and the first 59 bytes are kept, followed by "...".
  constexpr size_t kMaximo = 60;
  if (Texto.size() <= kMaximo) return Texto;
  size_t n = kMaximo;
  while (n > 0 && (static_cast<unsigned char>(Texto[n]) & 0xC0) == 0x80) --n;
  return Texto.substr(0, n) + "...";
}

// Always throws, with the reason, the tag and a cut copy of the text.
[[noreturn]] void Recusar(const char* Motivo, const std::string& Tag, const std::string& Texto) {
  throw EOrvNFeException(std::string(Motivo) + " em <" + Tag + ">: " + Trecho(Texto));
}

}  // namespace

bool TCampos::Parte(int32_t Elemento, TEspaco Espaco) {
  // Every level is reset to -1, so groups found under a previous part never remain as parents.
  FNiveis.fill(-1);
  FNiveis[0] = FAtual = Elemento;
  FEspaco = Espaco;
  return Elemento >= 0;
}

bool TCampos::Faixa(int32_t Nivel, int32_t& De, int32_t& Ate) const {
  // Levels run from 1 to kNiveis-1, because level 0 is the part itself.
  if (Nivel < 1 || Nivel >= kNiveis)
    throw EOrvNFeException("Nível de grupo fora dos limites (" + std::to_string(Nivel) + ")");
  const int32_t pai = FNiveis[static_cast<size_t>(Nivel - 1)];
  // When the level above found no group, this level has nothing to search.
  if (pai < 0) return false;
  // The range [pai+1, pai.Fim) holds exactly the descendants of the parent group.
  De = pai + 1;
  Ate = Elemento(pai).Fim;
  return true;
}

int32_t TCampos::Procurar(int32_t De, int32_t Ate, std::string_view Tag, bool Filhos) const {
  for (int32_t i = De; i < Ate;) {
    const TElemento& e = Elemento(i);
    // An element of another namespace is skipped together with its whole subtree.
    if (e.Espaco != FEspaco) {
      i = e.Fim;  // another vocabulary, with all it holds
      continue;
    }
    if (e.Nome == Tag) return i;
    // With Filhos, the jump to Fim moves to the next sibling, so only children are checked;
    // otherwise every descendant is visited in document order.
    i = Filhos ? e.Fim : i + 1;
  }
  return -1;
}

bool TCampos::Grupo(int32_t Nivel, std::string_view Tag) {
  int32_t de, ate;
  // Level 1 searches only the part's children, while deeper levels search all descendants. A miss
  // stores -1, so later groups under it also fail.
  FAtual = Faixa(Nivel, de, ate) ? Procurar(de, ate, Tag, Nivel == 1) : -1;
  FNiveis[static_cast<size_t>(Nivel)] = FAtual;
  return FAtual >= 0;
}

int32_t TCampos::Posicao(std::string_view Tag) const {
  // The search starts at the group itself, so the group can match its own name; Contem starts one
  // element later.
  return FAtual < 0 ? -1 : Procurar(FAtual, Elemento(FAtual).Fim, Tag, false);
}

const TElemento* TCampos::Campo(std::string_view Tag) const {
  const int32_t i = Posicao(Tag);
  return i < 0 ? nullptr : &Elemento(i);
}

bool TCampos::Contem(std::string_view Tag) const {
  return FAtual >= 0 && Procurar(FAtual + 1, Elemento(FAtual).Fim, Tag, false) >= 0;
}

std::string TCampos::Texto(std::string_view Tag) const {
  const TElemento* e = Campo(Tag);
  return e == nullptr ? "" : std::string(TrimView(e->Texto));
}

std::string TCampos::Bruto(std::string_view Tag) const {
  const std::string texto = Texto(Tag);
  // When there is nothing to escape, the trimmed text is returned unchanged. For example, "1<2"
  // becomes "1&lt;2".
  if (texto.find_first_of("&<>") == std::string::npos) return texto;
  std::string s;
  for (char c : texto) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += c;
    }
  }
  return s;
}

std::string TCampos::CNPJouCPF() const {
  const std::string cnpj = Texto("CNPJ");
  return cnpj.empty() ? Texto("CPF") : cnpj;
}

std::string TCampos::Atributo(std::string_view Nome) const {
  return FAtual < 0 ? "" : Elemento(FAtual).Atributo(Nome);
}

int32_t InteiroDoCampo(const std::string& Tag, const std::string& Texto) {
  int32_t v = 0;
  // An empty text reads as 0 without being parsed.
  if (!Texto.empty() && !TentarStrToInt(Texto, v)) Recusar("Valor inválido", Tag, Texto);
  return v;
}

double DecimalDoCampo(const std::string& Tag, const std::string& Texto) {
  // Roughly INT64_MAX / 10000 (9223372036854775807 / 10000 ≈ 922337203685477.58), the largest
  // amount a 64-bit count of ten-thousandths can hold.
  constexpr double kMaior = 922337203685477.0;
  double v = 0;
  if (Texto.empty()) return v;
  const std::errc r = TextoParaFloatEstrito(Texto, v);
  if (r == std::errc::invalid_argument) Recusar("Valor inválido", Tag, Texto);
  // Any other parse error is reported as out of range. The negated comparison also rejects NaN and
  // infinity.
  if (r != std::errc() || !(std::fabs(v) < kMaior))
    Recusar("Valor fora do intervalo permitido", Tag, Texto);
  return v;
}

TDateTime DataDoCampo(const TCampos& C, TpcnFormatoCampo Tipo, const std::string& Tag) {
  // The date is parsed from the Bruto text, with the entities escaped again.
  return DataHoraDoCampo(Tipo, C.Bruto(Tag));
}

}  // namespace orv::nfereader

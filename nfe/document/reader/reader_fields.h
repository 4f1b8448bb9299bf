// nfe/document/reader/reader_fields.h - TCampos: the reader's groups and
// typed reads over the parsed note, shared by the reader's files.
//
// A part of the note (infNFe, the protocol, the signature, the supplement)
// is level 0. A group of level 1 is a child of that part; a group of a deeper
// level and a field are found among the descendants of the group of the
// level above, the group itself included, the first in document order.
// Only elements of the part's namespace count: one of another namespace is
// passed over with all it holds. Names are compared exactly.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/currency.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/field_format.h"
#include "foundation/xml/xml_reader.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/reader/note_document.h"

namespace orv::nfereader {

class TCampos {
 public:
  static constexpr int32_t kNiveis = 11;

  // The document read from; it must outlive the reads.
  void Documento(const std::vector<TElemento>& Elementos) { FElementos = &Elementos; }
  // The part at `Elemento` (none when negative) becomes level 0 and the
  // current group; its namespace is the one read. False for none.
  bool Parte(int32_t Elemento, TEspaco Espaco);
  // The first group of the tag at the level (1 to 10) becomes the current
  // one and its level's group; false, and no current group, when none.
  bool Grupo(int32_t Nivel, std::string_view Tag);
  // Each group of the tag at the level in turn, as the current group; then
  // there is none.
  template <typename F>
  void CadaGrupo(int32_t Nivel, std::string_view Tag, F&& Ler);
  // The current group's element; negative when there is none.
  int32_t Atual() const { return FAtual; }

  // The first field of that name in the current group; nullptr when none.
  const TElemento* Campo(std::string_view Tag) const;
  // The same as an index; -1 when none.
  int32_t Posicao(std::string_view Tag) const;
  // True when the current group holds an element of that name below itself.
  bool Contem(std::string_view Tag) const;
  // The field's text, trimmed; empty when absent.
  std::string Texto(std::string_view Tag) const;
  // The same with '&', '<' and '>' escaped again, as an error message shows
  // a number field's text.
  std::string Bruto(std::string_view Tag) const;
  // The CNPJ of the current group, or its CPF when there is no CNPJ.
  std::string CNPJouCPF() const;
  // The current group's attribute; empty when absent.
  std::string Atributo(std::string_view Nome) const;

 private:
  const TElemento& Elemento(int32_t i) const { return (*FElementos)[static_cast<size_t>(i)]; }
  // The first element of that name from `De` (included) to `Ate`, or, when
  // `Filhos`, among the children there; -1 when none.
  int32_t Procurar(int32_t De, int32_t Ate, std::string_view Tag, bool Filhos) const;
  // Where the groups of that level are looked for: [De, Ate).
  bool Faixa(int32_t Nivel, int32_t& De, int32_t& Ate) const;

  const std::vector<TElemento>* FElementos = nullptr;
  TEspaco FEspaco = TEspaco::NFe;
  std::array<int32_t, kNiveis> FNiveis{};
  int32_t FAtual = -1;
};

template <typename F>
void TCampos::CadaGrupo(int32_t Nivel, std::string_view Tag, F&& Ler) {
  int32_t de, ate;
  if (Faixa(Nivel, de, ate)) {
    // Each search goes on after the group found: groups read in one pass.
    for (int32_t g; (g = Procurar(de, ate, Tag, Nivel == 1)) >= 0; de = Elemento(g).Fim) {
      FNiveis[static_cast<size_t>(Nivel)] = FAtual = g;
      Ler();
    }
  }
  FAtual = -1;
}

// A typed field that holds no number of its type raises, naming the field
// and the text found; an empty or absent one reads as 0.
int32_t InteiroDoCampo(const std::string& Tag, const std::string& Texto);
// Amounts and quantities must also fit the fixed-point range of amounts (a
// 64-bit count of ten-thousandths).
double DecimalDoCampo(const std::string& Tag, const std::string& Texto);

inline std::string Texto(const TCampos& C, const std::string& Tag) { return C.Texto(Tag); }
inline std::string Bruto(const TCampos& C, const std::string& Tag) { return C.Bruto(Tag); }
inline int32_t Inteiro(const TCampos& C, const std::string& Tag) {
  return InteiroDoCampo(Tag, C.Bruto(Tag));
}
inline double Decimal(const TCampos& C, const std::string& Tag) {
  return DecimalDoCampo(Tag, C.Bruto(Tag));
}
// Money and rates keep four decimals, rounded to the nearest.
inline Currency Valor(const TCampos& C, const std::string& Tag) {
  return Currency::FromDouble(Decimal(C, Tag));
}
// Dates and times as the text reader reads them.
TDateTime DataDoCampo(const TCampos& C, TpcnFormatoCampo Tipo, const std::string& Tag);
inline TDateTime Data(const TCampos& C, const std::string& Tag) {
  return DataDoCampo(C, fcData, Tag);
}
inline TDateTime DataHora(const TCampos& C, const std::string& Tag) {
  return DataDoCampo(C, fcDataHora, Tag);
}
inline TDateTime Hora(const TCampos& C, const std::string& Tag) {
  return DataDoCampo(C, fcHora, Tag);
}

// An enumeration by its code; an unknown code gives the converter's fallback.
template <typename T>
T Codigo(const TCampos& C, const std::string& Tag, T (*Converter)(bool&, const std::string&)) {
  bool ok;
  return Converter(ok, Texto(C, Tag));
}
// An enumeration whose code is read as an integer ("03" and "3" alike).
template <typename T>
T CodigoInteiro(const TCampos& C, const std::string& Tag,
                T (*Converter)(bool&, const std::string&)) {
  bool ok;
  return Converter(ok, std::to_string(Inteiro(C, Tag)));
}

// The same reads from the group a TLeitor extracted last, for the readers
// of the authority's answers that cut their groups out of the text.

inline std::string Texto(TLeitor& L, const std::string& Tag) {
  return std::get<std::string>(L.LerCampoTipado(fcTexto, Tag));
}
// The element's text as it stands, entities included.
inline std::string Bruto(TLeitor& L, const std::string& Tag) {
  return std::get<std::string>(L.LerCampoTipado(fcDigitos, Tag));
}
inline int32_t Inteiro(TLeitor& L, const std::string& Tag) {
  return InteiroDoCampo(Tag, Bruto(L, Tag));
}
inline double Decimal(TLeitor& L, const std::string& Tag) {
  return DecimalDoCampo(Tag, Bruto(L, Tag));
}
inline Currency Valor(TLeitor& L, const std::string& Tag) {
  return Currency::FromDouble(Decimal(L, Tag));
}
inline TDateTime Data(TLeitor& L, const std::string& Tag) {
  return std::get<double>(L.LerCampoTipado(fcData, Tag));
}
inline TDateTime DataHora(TLeitor& L, const std::string& Tag) {
  return std::get<double>(L.LerCampoTipado(fcDataHora, Tag));
}
template <typename T>
T Codigo(TLeitor& L, const std::string& Tag, T (*Converter)(bool&, const std::string&)) {
  bool ok;
  return Converter(ok, Texto(L, Tag));
}
// The n-th (from 1) group of the tag at the level, or false when there is
// none; it becomes the current group.
inline bool Grupo(TLeitor& L, int32_t Nivel, const std::string& Tag, int32_t n = 1) {
  return !L.ExtrairGrupo(Nivel, Tag, "", n).empty();
}

}  // namespace orv::nfereader

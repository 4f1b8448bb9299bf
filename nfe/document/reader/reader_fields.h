// nfe/document/reader/reader_fields.h - typed reads of one element of the
// reader's current group, shared by the reader's files.
#pragma once
#include <string>

#include "foundation/base/currency.h"
#include "foundation/xml/xml_reader.h"
#include "nfe/document/nfe_exception.h"

namespace orv::nfereader {

inline std::string Texto(TLeitor& L, const std::string& Tag) {
  return std::get<std::string>(L.LerCampoTipado(fcTexto, Tag));
}
// The element's text as it stands, entities included.
inline std::string Bruto(TLeitor& L, const std::string& Tag) {
  return std::get<std::string>(L.LerCampoTipado(fcDigitos, Tag));
}
// A typed field that holds no number of its type raises, naming the field
// and the text found; an empty or absent one reads as 0.
int32_t InteiroDoCampo(const std::string& Tag, const std::string& Texto);
// Amounts and quantities must also fit the fixed-point range of amounts (a
// 64-bit count of ten-thousandths).
double DecimalDoCampo(const std::string& Tag, const std::string& Texto);

inline int32_t Inteiro(TLeitor& L, const std::string& Tag) {
  return InteiroDoCampo(Tag, Bruto(L, Tag));
}
inline double Decimal(TLeitor& L, const std::string& Tag) {
  return DecimalDoCampo(Tag, Bruto(L, Tag));
}
// Money and rates keep four decimals, rounded to the nearest.
inline Currency Valor(TLeitor& L, const std::string& Tag) {
  return Currency::FromDouble(Decimal(L, Tag));
}
inline TDateTime Data(TLeitor& L, const std::string& Tag) {
  return std::get<double>(L.LerCampoTipado(fcData, Tag));
}
inline TDateTime DataHora(TLeitor& L, const std::string& Tag) {
  return std::get<double>(L.LerCampoTipado(fcDataHora, Tag));
}
inline TDateTime Hora(TLeitor& L, const std::string& Tag) {
  return std::get<double>(L.LerCampoTipado(fcHora, Tag));
}

// An enumeration by its code; an unknown code gives the converter's fallback.
template <typename T>
T Codigo(TLeitor& L, const std::string& Tag, T (*Converter)(bool&, const std::string&)) {
  bool ok;
  return Converter(ok, Texto(L, Tag));
}
// An enumeration whose code is read as an integer ("03" and "3" alike).
template <typename T>
T CodigoInteiro(TLeitor& L, const std::string& Tag, T (*Converter)(bool&, const std::string&)) {
  bool ok;
  return Converter(ok, std::to_string(Inteiro(L, Tag)));
}

// The n-th (from 1) group of the tag at the level, or false when there is
// none; it becomes the current group.
inline bool Grupo(TLeitor& L, int32_t Nivel, const std::string& Tag, int32_t n = 1) {
  return !L.ExtrairGrupo(Nivel, Tag, "", n).empty();
}

}  // namespace orv::nfereader

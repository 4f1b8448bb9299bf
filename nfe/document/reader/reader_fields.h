// nfe/document/reader/reader_fields.h - typed reads of one element of the
// reader's current group, shared by the reader's files.
#pragma once
#include <cmath>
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
inline int32_t Inteiro(TLeitor& L, const std::string& Tag) {
  return std::get<int32_t>(L.LerCampoTipado(fcInteiro, Tag));
}
// Amounts and quantities must fit the fixed-point range of amounts (a
// 64-bit count of ten-thousandths); a larger number raises, naming the
// element.
inline double Decimal(TLeitor& L, const std::string& Tag) {
  constexpr double kMaior = 922337203685477.0;
  const double v = std::get<double>(L.LerCampoTipado(fcDecimal10, Tag));
  if (!(std::fabs(v) < kMaior))
    throw EOrvNFeException("Valor fora do intervalo permitido em <" + Tag + ">: " + Bruto(L, Tag));
  return v;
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

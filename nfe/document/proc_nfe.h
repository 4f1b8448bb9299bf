// nfe/document/proc_nfe.h - TProcNFe: the authorisation protocol of a note
// (the infProt of protNFe), as the writer and the reader carry it.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"

namespace orv {

class TProcNFe {
 public:
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cMsg = 0;
  std::string xMsg;
};

}  // namespace orv

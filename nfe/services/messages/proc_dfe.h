// nfe/services/messages/proc_dfe.h - TProcDFe: the infProt of a protocol as
// an answer carries it, read in one place and copied into a note's protocol
// group.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"

namespace orv {

class TOrvXmlNode;
class TProcNFe;

class TProcDFe {
 public:
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string chDFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cMsg = 0;
  std::string xMsg;
};

// The fields of an infProt element (chNFe into chDFe).
void LerInfProt(const TOrvXmlNode& InfProt, TProcDFe& Prot);
// Every field into the note's protocol group.
void CopiarProtocolo(const TProcDFe& De, TProcNFe& Para);

}  // namespace orv

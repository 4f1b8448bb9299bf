// nfe/services/messages/proc_dfe.cpp
#include "nfe/services/messages/proc_dfe.h"

#include "nfe/document/proc_nfe.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

// Reads each field from the same-named child of infProt, except that chNFe fills chDFe; tpAmb goes
// through CodigoParaTipoAmbiente, and cStat and cMsg through InteiroDoFilho.
void LerInfProt(const TOrvXmlNode& InfProt, TProcDFe& Prot) {
  bool ok = false;
  Prot.tpAmb = CodigoParaTipoAmbiente(ok, TextoDoFilho(InfProt, "tpAmb"));
  Prot.verAplic = TextoDoFilho(InfProt, "verAplic");
  Prot.chDFe = TextoDoFilho(InfProt, "chNFe");
  Prot.dhRecbto = DataHoraDoFilho(InfProt, "dhRecbto");
  Prot.nProt = TextoDoFilho(InfProt, "nProt");
  Prot.digVal = TextoDoFilho(InfProt, "digVal");
  Prot.cStat = InteiroDoFilho(InfProt, "cStat");
  Prot.xMotivo = TextoDoFilho(InfProt, "xMotivo");
  Prot.cMsg = InteiroDoFilho(InfProt, "cMsg");
  Prot.xMsg = TextoDoFilho(InfProt, "xMsg");
}

// Copies field by field, with chDFe landing in chNFe, so that a TProcDFe filled by LerInfProt can
// replace a note's protocol group; every field of Para is overwritten.
void CopiarProtocolo(const TProcDFe& De, TProcNFe& Para) {
  Para.tpAmb = De.tpAmb;
  Para.verAplic = De.verAplic;
  Para.chNFe = De.chDFe;
  Para.dhRecbto = De.dhRecbto;
  Para.nProt = De.nProt;
  Para.digVal = De.digVal;
  Para.cStat = De.cStat;
  Para.xMotivo = De.xMotivo;
  Para.cMsg = De.cMsg;
  Para.xMsg = De.xMsg;
}

}  // namespace orv

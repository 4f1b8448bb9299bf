// nfe/services/events/ret_evento_nfe.h - TRetEventoNFe: reads the documents
// that carry events (retEnvEvento, procEventoNFe, envEvento, a signed
// evento) into the batch fields, the per-event answers and one event.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/xml/xml_signature.h"
#include "nfe/services/events/event_data.h"

namespace orv {

class TRetInfEventoCollectionItem {
 public:
  TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public TNFeLista<TRetInfEventoCollectionItem> {};

class TRetEventoNFe {
 public:
  int64_t idLote = 0;
  std::string versao;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  int32_t cOrgao = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento InfEvento;
  TSignature signature;
  std::string XML;         // kept for the owner; not read
  std::string XmlRetorno;  // the document to read
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // Appends the answers of XmlRetorno to retEvento and overwrites the fields
  // it holds. False for an empty text or any error (what was read stays).
  bool InterpretarResposta();
};

}  // namespace orv

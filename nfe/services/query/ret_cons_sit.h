// nfe/services/query/ret_cons_sit.h - the protocol query's request
// (consSitNFe) and the reader of its answer (retConsSitNFe), which also reads
// the synchronous authorisation answer: the root's fields, the authorisation
// protocol, the cancellation group and the processed events.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/messages/proc_dfe.h"

namespace orv {

class TConsSitNFe {
 public:
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string chNFe;
  std::string Versao;

  // consSitNFe without declaration or blanks.
  std::string MontarXml(const std::string& NameSpace) const;
};

class TRetCancNFe {
 public:
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
};

class TRetEventoNFeCollectionItem {
 public:
  TRetEventoNFe RetEventoNFe;
};
class TRetEventoNFeCollection : public TNFeLista<TRetEventoNFeCollectionItem> {};

class TRetConsSitNFe {
 public:
  std::string versao;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  TDateTime dhRecbto = 0;
  std::string chNFe;
  std::string nRec;
  TProcDFe protNFe;
  std::string XMLprotNFe;  // the protNFe element, tags included
  TRetCancNFe retCancNFe;
  // Each with its XML as the authority wrote it (EventosDaResposta).
  std::unique_ptr<TRetEventoNFeCollection> procEventoNFe =
      std::make_unique<TRetEventoNFeCollection>();
  std::string XmlRetorno;
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // Reads XmlRetorno; an error ends the reading, its reason in ErroLeitura
  // (what was read stays).
  void InterpretarResposta();
};

}  // namespace orv

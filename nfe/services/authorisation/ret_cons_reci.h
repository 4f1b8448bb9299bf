// nfe/services/authorisation/ret_cons_reci.h - the receipt query's request
// (consReciNFe) and the reader of its answer (retConsReciNFe) with one
// protocol per note of the batch.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/xml_generator.h"
#include "nfe/document/model/model_list.h"
#include "nfe/services/messages/proc_dfe.h"

namespace orv {

class TConsReciDFe {
 public:
  TConsReciDFe(const std::string& AtributoNS, const std::string& TipoDFe)
      : FAtributoNS(AtributoNS), FTipoDFe(TipoDFe) {}

  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string nRec;
  std::string Versao;

  // Writes the request into Gerador; true when no alert was raised.
  bool MontarXml();

 private:
  std::string FAtributoNS, FTipoDFe;
};

class TProtDFeCollectionItem : public TProcDFe {
 public:
  std::string Id;
  std::string XMLprotDFe;  // the protNFe element, tags included
};
class TProtDFeCollection : public TNFeLista<TProtDFeCollectionItem> {};

class TRetConsReciDFe {
 public:
  explicit TRetConsReciDFe(const std::string& TipoDFe) : FTipoDFe(TipoDFe) {}

  std::string XmlRetorno;
  std::string versao;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string nRec;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  int32_t cMsg = 0;
  std::string xMsg;
  TProtDFeCollection ProtDFe;  // read only for a processed batch (104)
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // False on any error, its reason in ErroLeitura; what was read stays.
  bool InterpretarResposta();

 private:
  std::string FTipoDFe;
};

// The asynchronous authorisation answer (retEnviNFe) and its receipt.
class TInfRec {
 public:
  std::string nRec;
  TDateTime dhRecbto = 0;
  int32_t tMed = 0;  // seconds
};

class TretEnvDFe {
 public:
  std::string versao;
  TpcnTipoAmbiente tpAmb = taProducao;
  int32_t cStat = 0;
  int32_t cUF = 0;
  std::string verAplic;
  std::string xMotivo;
  TInfRec infRec;
  std::string XmlRetorno;
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  bool InterpretarResposta();
};

}  // namespace orv

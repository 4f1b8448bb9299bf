// nfe/services/voiding/inut_nfe.h - a range of note numbers to void: the
// request inutNFe (TinutNFe) and the reader of its answer (TRetInutNFe).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"

namespace orv {

class TRetInutNFe {
 public:
  std::string versao;
  std::string Id;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int32_t cUF = 0;
  int32_t ano = 0;
  std::string CNPJ;  // or the CPF
  int32_t modelo = 0;
  int32_t serie = 0;
  int32_t nNFIni = 0;
  int32_t nNFFin = 0;
  TDateTime dhRecbto = 0;
  std::string nProt;
  std::string XmlRetorno;
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // False for an empty text or a parse error, its reason in ErroLeitura.
  bool InterpretarResposta();
};

class TinutNFe {
 public:
  TpcnTipoAmbiente tpAmb = taProducao;
  int32_t cUF = 0;
  int32_t ano = 0;
  std::string CNPJ;
  int32_t modelo = 0;
  int32_t serie = 0;
  int32_t nNFIni = 0;
  int32_t nNFFin = 0;
  std::string xJust;
  std::string ID;  // built by MontarXml
  std::string Versao;
  TRetInutNFe RetInutNFe;

  // inutNFe without declaration or blanks; builds ID and reduces a four-digit
  // year to two digits.
  std::string MontarXml(const std::string& NameSpace);
};

}  // namespace orv

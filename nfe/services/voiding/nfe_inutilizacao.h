// nfe/services/voiding/nfe_inutilizacao.h - TNFeInutilizacao: asks the
// authority to void a range of numbers of one model and series, signed at
// infInut, and keeps and saves the processed document of a voided range.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TOrvNFe* AOwner);

  void Limpar() override;

  // The request, kept across calls.
  std::string CNPJ;
  int32_t Modelo = 0;
  int32_t Serie = 0;
  int32_t Ano = 0;
  int32_t NumeroInicial = 0;
  int32_t NumeroFinal = 0;
  std::string Justificativa;

  std::string ID;  // of the last request
  std::string Protocolo;
  std::string versao;
  std::string verAplic;
  std::string xMotivo;
  TpcnTipoAmbiente TpAmb = taHomologacao;
  int32_t cStat = 0;
  int32_t cUF = 0;
  TDateTime DhRecbto = 0;
  std::string XML_ProcInutNFe;
  std::string NomeArquivo;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string PrefixoArquivo() override;
};

}  // namespace orv

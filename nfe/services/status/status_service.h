// nfe/services/status/status_service.h - TNFeStatusServico: asks the
// authoriser whether its service is in operation (answer 107) and how long
// it takes.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TOrvNFe* AOwner);

  void Limpar() override;

  std::string versao;
  TpcnTipoAmbiente tpAmb = taHomologacao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  TDateTime dhRecbto = 0;
  int32_t TMed = 0;  // seconds
  TDateTime dhRetorno = 0;
  std::string xObs;

  // A URL holding this names the SVRS virtual authoriser, whose clock the
  // receipt time is corrected for.
  std::string FragmentoHostSVRS = "svrs.rs.gov.br";

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string TextoErroServico(const std::exception& E) override;
};

}  // namespace orv

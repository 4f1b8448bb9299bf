// nfe/services/generic/generic_sender.h - TNFeEnvioWebService: sends a
// message the caller built to the address and SOAP action the caller names,
// through the same envelope, certificate and transport as every service, and
// hands back the answer's SOAP body unread.
#pragma once
#include <string>

#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TNFeEnvioWebService : public TNFeWebService {
 public:
  explicit TNFeEnvioWebService(TOrvNFe* AOwner);

  void Limpar() override;

  std::string XMLEnvio;  // the message, sent as it stands
  std::string UrlEnvio;
  // The first versao attribute of XMLEnvio, taken at each call.
  std::string Versao;


 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoErroServico(const std::exception& E) override;
  std::string GerarVersaoDadosSoap() override;
};

}  // namespace orv

// nfe/services/csc/administrar_csc.h - TAdministrarCSCNFCe: lists, asks for
// or revokes the issuer's CSC (the security code of the NFC-e QR code).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "nfe/services/csc/adm_csc.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TOrvNFe* AOwner);

  void Limpar() override;

  // The request, never cleared by the service; idCsc and codigoCsc go out
  // only with a revocation.
  std::string raizCNPJ;
  TOperacaoCSC indOp = cscConsultar;
  int32_t idCsc = 0;
  std::string codigoCsc;

  TRetAdmCSCNFCe& RetAdmCSCNFCe() { return *FRetAdmCSCNFCe; }

 protected:
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string TextoErroServico(const std::exception& E) override;
  std::string TextoParaArquivo(const std::string& Texto) override;
  // An error may carry the raw answer: its codes go to the log masked.
  void LevantarErro(const std::string& Mensagem, const std::exception* E = nullptr) override;

 private:
  std::unique_ptr<TRetAdmCSCNFCe> FRetAdmCSCNFCe;
};

}  // namespace orv

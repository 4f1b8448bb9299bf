// nfe/services/register/consulta_cadastro.h - TNFeConsultaCadastro: who is
// registered under a state registration, CNPJ or CPF in one state, asked of
// that state's register service.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/util/date_time.h"
#include "nfe/services/register/cons_cad.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TNFeConsultaCadastro : public TNFeWebService {
 public:
  explicit TNFeConsultaCadastro(TOrvNFe* AOwner);

  void Limpar() override;

  std::string versao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  // The request: the state consulted (the configured one when empty) and one
  // of IE, CNPJ, CPF. The service never clears them.
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  int32_t cUF = 0;
  TDateTime dhCons = 0;

  TRetConsCad& RetConsCad() { return *FRetConsCad; }

 protected:
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  bool TratarResposta() override;
  void EncerrarServico() override;
  std::string TextoLogRetorno() override;
  std::string CabecalhoUFSoap() override;

 private:
  // Mato Grosso from layout 4.00 on wraps the message in its own body element.
  bool CorpoMatoGrosso() const;

  std::string FElementoCorpoAnterior;
  std::unique_ptr<TRetConsCad> FRetConsCad;
};

}  // namespace orv

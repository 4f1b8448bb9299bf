// nfe/services/webservice/nfe_web_service.h - TNFeWebService, the base of
// the NF-e services: the services table by model, authoriser and
// environment, no SOAP header from layout 4.00 on, the component's status
// while a call runs, and an NF-e of model 55 never sent through the fiscal
// integrator.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/ssl_types.h"
#include "foundation/conversions/nfe_layouts.h"
#include "nfe/services/webservice/dfe_web_service.h"

namespace orv {

class TOrvNFe;
class TConfiguracoesNFe;

class TNFeWebService : public TDFeWebService {
 public:
  explicit TNFeWebService(TOrvNFe* AOwner);

  void Limpar() override;

  TSSLType TipoSSLAnterior = LT_TLSv1_2;
  std::string ElementoCabecalhoAnterior;
  uint8_t CodigoStatus = 0;
  TLayOut Layout = LayNfeStatusServico;

  TConfiguracoesNFe* ConfiguracoesNFe() const { return FConfiguracoesNFe; }
  TOrvNFe* OrvNFe() const { return FOrvNFe; }

  // The model in the key (digits 21 and 22) when it names one; otherwise
  // the configured model.
  TpcnModeloDF ModeloDaChave(const std::string& Chave) const;

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void MontarParametrosIntegrador() override;
  void TransmitirEnvelope() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // Ends the call when the answer's reader failed (Erro, its reason): an
  // answer that cannot be read must not pass for status 0 with no reason.
  void ExigirRespostaLida(bool Lida, const std::string& Erro);

 private:
  TOrvNFe* FOrvNFe;
  TConfiguracoesNFe* FConfiguracoesNFe = nullptr;
};

}  // namespace orv

// nfe/services/aggregate/web_services.h - TWebServices: one object for each
// SEFAZ service of the NF-e component, and the authorisation of a batch
// followed, when needed, by the polling of its receipt.
#pragma once
#include <memory>
#include <string>

namespace orv {

class TOrvNFe;
class TNotasFiscais;
class TNFeStatusServico;
class TNFeRecepcao;
class TNFeRetRecepcao;
class TNFeRecibo;
class TNFeConsulta;
class TNFeConsultaCadastro;
class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeEnvioWebService;
class TNFeInutilizacao;
class TNFeEnvEvento;
class TEventoNFe;

class TWebServices {
 public:
  TWebServices(TOrvNFe* AOwner, TNotasFiscais& ANotas, TEventoNFe& AEventos);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TNFeStatusServico& ServicoStatus() { return *FServicoStatus; }
  TNFeRecepcao& ServicoAutorizacao() { return *FServicoAutorizacao; }
  TNFeRetRecepcao& ServicoRetornoAutorizacao() { return *FServicoRetornoAutorizacao; }
  TNFeRecibo& ServicoRecibo() { return *FServicoRecibo; }
  TNFeConsulta& ServicoConsultaProtocolo() { return *FServicoConsultaProtocolo; }
  TNFeInutilizacao& ServicoInutilizacao() { return *FServicoInutilizacao; }
  TNFeConsultaCadastro& ServicoConsultaCadastro() { return *FServicoConsultaCadastro; }
  TNFeEnvEvento& ServicoEventos() { return *FServicoEventos; }
  TAdministrarCSCNFCe& ServicoCSC() { return *FServicoCSC; }
  TDistribuicaoDFe& ServicoDistribuicao() { return *FServicoDistribuicao; }
  TNFeEnvioWebService& ServicoGenerico() { return *FServicoGenerico; }

  // Sends the batch; a batch answered 103 (received) is then polled with the
  // answer's receipt, any other answer already holds the result. A
  // rejection, a 103 without receipt or a failed polling raises through the
  // component's error routine.
  bool AutorizarLote(const std::string& Lote, bool ASincrono = false, bool Zipado = false);

 private:
  TOrvNFe* FOwner;
  std::unique_ptr<TNFeStatusServico> FServicoStatus;
  std::unique_ptr<TNFeRecepcao> FServicoAutorizacao;
  std::unique_ptr<TNFeRetRecepcao> FServicoRetornoAutorizacao;
  std::unique_ptr<TNFeRecibo> FServicoRecibo;
  std::unique_ptr<TNFeConsulta> FServicoConsultaProtocolo;
  std::unique_ptr<TNFeInutilizacao> FServicoInutilizacao;
  std::unique_ptr<TNFeConsultaCadastro> FServicoConsultaCadastro;
  std::unique_ptr<TNFeEnvEvento> FServicoEventos;
  std::unique_ptr<TAdministrarCSCNFCe> FServicoCSC;
  std::unique_ptr<TDistribuicaoDFe> FServicoDistribuicao;
  std::unique_ptr<TNFeEnvioWebService> FServicoGenerico;
};

}  // namespace orv

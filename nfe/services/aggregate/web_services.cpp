// nfe/services/aggregate/web_services.cpp
#include "nfe/services/aggregate/web_services.h"

#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/authorisation/receipt_query.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/csc/administrar_csc.h"
#include "nfe/services/distribution/distribuicao_dfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "nfe/services/generic/generic_sender.h"
#include "nfe/services/query/nfe_consulta.h"
#include "nfe/services/register/consulta_cadastro.h"
#include "nfe/services/status/status_service.h"
#include "nfe/services/voiding/nfe_inutilizacao.h"

namespace orv {

// Builds one service object per SEFAZ operation, all tied to the same owner. The authorisation,
// return, receipt and protocol-query services share the caller's notes collection, and the event
// service shares its events collection. Each object is owned through a unique_ptr held by this
// class.
TWebServices::TWebServices(TOrvNFe* AOwner, TNotasFiscais& ANotas, TEventoNFe& AEventos)
    : FOwner(AOwner),
      FServicoStatus(std::make_unique<TNFeStatusServico>(AOwner)),
      FServicoAutorizacao(std::make_unique<TNFeRecepcao>(AOwner, ANotas)),
      FServicoRetornoAutorizacao(std::make_unique<TNFeRetRecepcao>(AOwner, ANotas)),
      FServicoRecibo(std::make_unique<TNFeRecibo>(AOwner, ANotas)),
      FServicoConsultaProtocolo(std::make_unique<TNFeConsulta>(AOwner, ANotas)),
      FServicoInutilizacao(std::make_unique<TNFeInutilizacao>(AOwner)),
      FServicoConsultaCadastro(std::make_unique<TNFeConsultaCadastro>(AOwner)),
      FServicoEventos(std::make_unique<TNFeEnvEvento>(AOwner, AEventos)),
      FServicoCSC(std::make_unique<TAdministrarCSCNFCe>(AOwner)),
      FServicoDistribuicao(std::make_unique<TDistribuicaoDFe>(AOwner)),
      FServicoGenerico(std::make_unique<TNFeEnvioWebService>(AOwner)) {}

// Defaulted here, where the included service headers make every owned type complete for the
// unique_ptr deleters.
TWebServices::~TWebServices() = default;

// Sends a batch and, when the answer is only a receipt, queries that receipt for the result. Both
// services are cleared first, so values from an earlier batch can't mix with this one's.
bool TWebServices::AutorizarLote(const std::string& Lote, bool ASincrono, bool Zipado) {
  TNFeRecepcao& autorizacao = *FServicoAutorizacao;
  TNFeRetRecepcao& retorno = *FServicoRetornoAutorizacao;
  autorizacao.Limpar();
  retorno.Limpar();
  autorizacao.SetLote(Lote);
  autorizacao.Sincrono = ASincrono;
  autorizacao.Zipado = Zipado;

  // The send's outcome is kept, but it is acted on only when the status is not 103.
  const bool autorizado = autorizacao.ExecutarChamada();
  // Only a batch received (103) waits for its result under a receipt; any
  // other answer already carries it, whatever the caller asked: an NFC-e is
  // always sent synchronously and comes back with its protocol.
  if (autorizacao.cStat != 103) {
    // For any status other than 103, the only action is to raise the service message when the call
    // failed. No receipt query is made.
    if (!autorizado) FOwner->LevantarErro(autorizacao.Msg);
    return true;
  }
  // A 103 answer without a receipt number raises an error naming the batch, before any query is
  // tried.
  if (autorizacao.Recibo().empty())
    FOwner->LevantarErro("Lote " + autorizacao.Lote() +
                         " recebido pela SEFAZ sem número de recibo: consulte a situação das "
                         "notas antes de enviá-las de novo.");

  // The receipt is handed to the return service, whose failure message is raised if its call
  // fails.
  retorno.Recibo = autorizacao.Recibo();
  if (!retorno.ExecutarChamada()) FOwner->LevantarErro(retorno.Msg);
  return true;
}

}  // namespace orv

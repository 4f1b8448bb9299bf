// Asking the authority about the keys of a sale that gets no note (a
// cancelled one): a key sent without an answer may have been authorised, and
// then it is the sale's note all the same. What the authority says is stored
// as the issue stores it; nothing is built, numbered, sent or printed.
#include <algorithm>
#include <exception>

#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/query/nfe_consulta.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

namespace {

// A key of the sale whose fate the authority has not told: the one sent
// without an answer, or an earlier one.
bool HaChaveSemResposta(const TVendaManual& venda, const std::vector<TChaveNFCe>& chaves) {
  return (!venda.CHAVENFCE.empty() && venda.PROTOCOLO.empty()) ||
         std::any_of(chaves.begin(), chaves.end(), [](const TChaveNFCe& c) { return c.SITUACAO.empty(); });
}

// Sets a flag for the scope.
class TLigado {
 public:
  explicit TLigado(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TLigado() { FFlag = false; }
  TLigado(const TLigado&) = delete;
  TLigado& operator=(const TLigado&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

TEmissorNFCe::TConsultaSemEmissao TEmissorNFCe::ConsultarSemEmitir(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  const auto chaves = m.ChavesNFCeDaVenda(NrVenda);
  if (!venda.PROTOCOLO.empty() || !HaChaveSemResposta(venda, chaves)) return TConsultaSemEmissao::NadaPorConsultar;
  const TLigado semEmissao(FSemEmissao);
  FChaveDaVenda = venda.CHAVENFCE;
  orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
  try {
    ConfigurarNFCe();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // Nothing was asked: an earlier request's answer says nothing of this one.
    m.MostrarMensagem("Atenção", MensagemDestinoDesconhecido(venda.NRO_NFCE, kConfiguracoesNaoAplicadas, e.what()));
    return TConsultaSemEmissao::Dita;
  }
  AntesDoPedido(consulta);
  int32_t situacao = 0;
  try {
    if (!venda.CHAVENFCE.empty() && ResolverPelaChave(NrVenda, venda.CHAVENFCE, situacao))
      return DesfechoSemEmissao(NrVenda);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MostrarSemResposta(FFalhaDeRede, consulta, venda.NRO_NFCE, e.what());
    return TConsultaSemEmissao::Dita;
  }
  if (!venda.CHAVENFCE.empty() && situacao != kNaoConsta) {
    m.MostrarMensagem("Atenção", MensagemConsultaSemDecisaoSemNota(venda.NRO_NFCE, situacao, consulta.XMotivo));
    return TConsultaSemEmissao::Dita;
  }
  // The last key never reached the authority (or was refused): an earlier
  // one may be the sale's note.
  const std::string motivo = consulta.XMotivo;
  switch (ResolverAnteriores(NrVenda, chaves, venda.CHAVENFCE, "")) {
    case TAnteriores::Adotada:
      return DesfechoSemEmissao(NrVenda);
    case TAnteriores::Pendente:
      return TConsultaSemEmissao::Dita;
    case TAnteriores::Nenhuma:
      break;
  }
  if (venda.CHAVENFCE.empty()) return TConsultaSemEmissao::NadaPorConsultar;
  m.MostrarMensagem("Atenção", MensagemNaoRecebidaSemNota(venda.NRO_NFCE, situacao, motivo));
  return TConsultaSemEmissao::Dita;
}

TEmissorNFCe::TConsultaSemEmissao TEmissorNFCe::DesfechoSemEmissao(int32_t NrVenda) {
  // A denial, a cancellation or a failure to store was shown by the road.
  TVendaManual venda;
  FModulo.LerVendaManual(NrVenda, venda);
  if (venda.PROTOCOLO.empty()) return TConsultaSemEmissao::Dita;
  for (const TChaveNFCe& c : FModulo.ChavesNFCeDaVenda(NrVenda))
    if (c.CHAVE == venda.CHAVENFCE && c.SITUACAO == "AUTORIZADA") return TConsultaSemEmissao::Autorizada;
  return TConsultaSemEmissao::Dita;
}

void TEmissorNFCe::MostrarDestinoDesconhecido(const TFalhaDeRede& rede, const orv::TNFeWebService& servico,
                                              int32_t numero, const std::string& erro) {
  FModulo.MostrarMensagem("Atenção", MensagemDestinoDesconhecido(numero, CausaSemResposta(rede, servico, erro), erro));
}

void TEmissorNFCe::AntesDoPedido(orv::TNFeWebService& servico) {
  FFalhaDeRede = {};
  servico.RetornoWS.clear();
}

std::string TEmissorNFCe::CausaSemResposta(const orv::TNFeWebService& servico, const std::string& erro) const {
  return CausaSemResposta(FFalhaDeRede, servico, erro);
}

std::string TEmissorNFCe::CausaSemResposta(const TFalhaDeRede& rede, const orv::TNFeWebService& servico,
                                           const std::string& erro) {
  if (rede.Houve) return CausaDaFalha(rede.CodigoInterno, rede.CodigoHttp, erro);
  return servico.RetornoWS.empty() ? "o pedido não pôde ser feito" : "a resposta não pôde ser lida";
}

}  // namespace pdv

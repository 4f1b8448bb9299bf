// Issuing a sale's NFC-e: numbered, built, signed, saved with its key in the
// sale's row, loaded back, sent, and then whatever the authority answered:
// authorised and printed; refused, built again from the sale on the next try
// (539: with a new number); denied, stored for good; no answer, asked about
// its key first on the next try, then sent again as it was while its
// emission time is inside the authority's window, or built again with the
// same number and a new emission time.
#include <filesystem>

#include "dfe/configuration/web_services_conf.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/messages/proc_dfe.h"
#include "nfe/services/query/nfe_consulta.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"
#include "pos/nfce/nfce_note_settings.h"

namespace pdv {

namespace {

// How long after its emission the authority takes an NFC-e sent at once,
// less a margin for the trip and for the two clocks.
constexpr orv::TDateTime kJanelaEmissao = 5.0 / (24 * 60);
constexpr orv::TDateTime kMargemJanela = 30.0 / (24 * 60 * 60);

// A note's file being written is older than this only when its writer has
// stopped: minutes, where the write takes milliseconds.
constexpr int64_t kIdadeDoTemporarioAbandonado = 10 * 60;

constexpr int32_t kNaoConsta = 217;          // the authority never got the key
constexpr int32_t kDuplicidade = 204;        // the key is already there
constexpr int32_t kNumeroDeOutraNota = 539;  // the number is held by another key

bool Autorizada(int32_t cStat) { return orv::TDonoNotasFiscais::CStatIndicaConfirmacao(cStat); }
// A rejection settles the note's fate; a status below 200 does not.
bool Recusada(int32_t cStat) { return cStat >= 200 && cStat != kDuplicidade && !UsoDenegado(cStat); }

// The status text fits its column; a reason longer than that is cut.
std::string TextoDoEvento(const std::string& motivo) {
  constexpr size_t kLargura = 255;
  if (motivo.size() <= kLargura) return motivo;
  size_t fim = kLargura;
  while (fim > 0 && (static_cast<unsigned char>(motivo[fim]) & 0xC0) == 0x80) --fim;  // whole characters
  return motivo.substr(0, fim);
}

std::string PrimeiraLinha(const std::string& texto) {
  const std::string limpo = orv::Trim(texto);
  return limpo.substr(0, limpo.find_first_of("\r\n"));
}

// A step before anything is sent: its result, or false when it raised and
// the operator was told that the note was not built. EAbort goes on.
template <class Passo>
bool AntesDoEnvio(TModuloDadosVendas& m, Passo passo) {
  try {
    return passo();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", MensagemNaoGerada(e.what()));
    return false;
  }
}

}  // namespace

bool UsoDenegado(int32_t cStat) { return cStat == 110 || cStat == 301 || cStat == 302; }

orv::TDateTime TEmissorNFCe::Agora() const { return Relogio ? Relogio() : orv::Now(); }

void TEmissorNFCe::PrepararNFCe(int32_t NrVenda) {
  const TLeiturasJuntas leituras(FModulo.Conexao);  // the settings' and the sale's
  PrepararNFCe(NrVenda, LerAjustesNFCe(FModulo));
}

void TEmissorNFCe::PrepararNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes) {
  TModuloDadosVendas& m = FModulo;
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  ConfigurarNFCe(ajustes);
  NovaNFCe(NrVenda, ajustes);
  notas.AssinarTodas();  // generates the XML it signs
  orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  nota.SalvarXmlEmArquivo("", "");
  const std::string arquivo = nota.NomeArquivo;
  // What an earlier write stopped half-way (the program killed) left there.
  orv::RemoverTemporariosAbandonados(std::filesystem::path(arquivo).parent_path().string(), "-nfe.xml",
                                     kIdadeDoTemporarioAbandonado);
  // The key is known from here on, beside the file that holds the note: a
  // lost answer is then recovered by asking about this very note.
  m.GravarNotaDaVenda(NrVenda, arquivo, nota.ChaveSomenteDigitos());
  notas.Clear();
  notas.CarregarDeArquivo(arquivo, false);  // what the sale's row now names
}

int32_t TEmissorNFCe::NumeroDaVenda(int32_t NrVenda) {
  int32_t atrasado = -1;
  const int32_t numero = FModulo.NumeroNFCeDaVenda(NrVenda, &atrasado);
  if (atrasado >= 0) FModulo.MostrarMensagem("Atenção", MensagemContadorAtrasado(atrasado, numero));
  return numero;
}

void TEmissorNFCe::ImprimirNFCe(int32_t NrVenda, int32_t& NumeroNFCe) {
  TModuloDadosVendas& m = FModulo;
  NumeroNFCe = 0;
  if (!m.Pergunta("Atenção", "Deseja gerar NFC-e ?")) return;
  if (m.Parametro("NRULTIMANFCE").empty()) {
    m.MostrarMensagem("Atenção", "Não foi definido a última numeração de NFC-e nas configurações");
    Abort();
  }
  TAjustesNFCe ajustes;
  if (!AntesDoEnvio(m, [&] {
        ajustes = LerAjustesNFCe(m);
        // Refused before a number is taken, which nothing would then void.
        AmbienteNFCe(ajustes);
        ConferirFormasDePagamentoDaNFCe(m, NrVenda);
        NumeroNFCe = NumeroDaVenda(NrVenda);
        return true;
      }))
    return;
  EmitirNFCe(NrVenda, &ajustes);
}

void TEmissorNFCe::EmitirNFCe(int32_t NrVenda) { EmitirNFCe(NrVenda, nullptr); }

void TEmissorNFCe::EmitirNFCe(int32_t NrVenda, const TAjustesNFCe* lidos) {
  TModuloDadosVendas& m = FModulo;
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  if (!venda.PROTOCOLO.empty()) return;  // authorised or denied: never issued again
  const auto ajustes = [&] { return lidos ? *lidos : LerAjustesNFCe(m); };
  const bool enviar = AntesDoEnvio(m, [&] {
    if (!venda.CHAVENFCE.empty()) return RetomarPendente(NrVenda, venda, ajustes());
    // The settings' and the sale's reads together; never across a wait for
    // the authority, as on the pending road.
    const TLeiturasJuntas leituras(m.Conexao);
    PrepararNFCe(NrVenda, ajustes());
    return true;
  });
  if (enviar) AutorizarNota(NrVenda);
}

bool TEmissorNFCe::RetomarPendente(int32_t NrVenda, const TVendaManual& venda, const TAjustesNFCe& ajustes) {
  ConfigurarNFCe(ajustes);
  int32_t situacao = 0;
  FFalhaDeRede = {};
  try {
    if (ResolverPelaChave(NrVenda, venda.CHAVENFCE, situacao)) return false;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MostrarSemResposta(FFalhaDeRede, FNFe->Servicos().ServicoConsultaProtocolo(), venda.NRO_NFCE, e.what());
    return false;
  }
  if (situacao != kNaoConsta) {
    const orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
    FModulo.MostrarMensagem("Erro: ", MensagemSemDecisao(venda.NRO_NFCE, situacao, consulta.XMotivo));
    return false;
  }
  // The authority never got it: the same signed note while the authority
  // still takes its emission time, else a new one with the same number.
  if (!CarregarDentroDaJanela(venda)) PrepararNFCe(NrVenda, ajustes);
  return true;
}

bool TEmissorNFCe::CarregarDentroDaJanela(const TVendaManual& venda) {
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  notas.Clear();
  try {
    notas.CarregarDeArquivo(venda.ARQUIVOXML, false);
  } catch (const std::exception&) {
    notas.Clear();  // a file that cannot be read is made again
    return false;
  }
  const orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  const bool dentro = nota.ChaveSomenteDigitos() == venda.CHAVENFCE &&
                      (nota.NFe.ide.tpEmis != orv::teNormal ||
                       Agora() - nota.NFe.ide.dhEmi < kJanelaEmissao - kMargemJanela);
  if (!dentro) notas.Clear();
  return dentro;
}

bool TEmissorNFCe::ResolverPelaChave(int32_t NrVenda, const std::string& chave, int32_t& situacao) {
  FNFe->ConsultarNotas(chave);
  orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
  situacao = consulta.cStat;
  if (!Autorizada(situacao) && !UsoDenegado(situacao)) return false;
  TModuloDadosVendas& m = FModulo;
  TVendaManual venda;
  try {
    m.LerVendaManual(NrVenda, venda);
    orv::TRetConsSitNFe resposta;
    resposta.XmlRetorno = consulta.RetWS;
    resposta.InterpretarResposta();
    orv::TNotasFiscais& notas = FNFe->ListaNotas();
    notas.Clear();
    notas.CarregarDeArquivo(venda.ARQUIVOXML, false);
    if (notas.NotaPorIndice(0).ChaveSomenteDigitos() != chave)
      throw orv::Exception("O arquivo \"" + venda.ARQUIVOXML + "\" não guarda a NFC-e da chave " + chave + ".");
    GuardarComProtocolo(NrVenda, consulta, resposta);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    const TDesfechoNFCe desfecho{UsoDenegado(situacao) ? TDesfechoNFCe::Denegada : TDesfechoNFCe::Autorizada,
                                venda.NRO_NFCE, situacao, consulta.XMotivo};
    m.MostrarMensagem("Erro: ", MensagemNaoGravada(desfecho, e.what()));
  }
  return true;
}

void TEmissorNFCe::GuardarComProtocolo(int32_t NrVenda, orv::TNFeWebService& servico,
                                       const orv::TRetConsSitNFe& resposta) {
  orv::NotaFiscal& nota = FNFe->ListaNotas().NotaPorIndice(0);
  const orv::TProcDFe& prot = resposta.protNFe;
  orv::CopiarProtocolo(prot, nota.NFe.procNFe);
  const std::string versao = resposta.versao.empty() ? servico.VersaoServico : resposta.versao;
  const std::string processada = orv::MontarNFeProc(servico, nota.LerXmlAssinado(), resposta.XMLprotNFe, versao);
  // Never the kept note replaced by less than the note with its protocol.
  if (prot.nProt.empty() || processada.empty())
    throw orv::Exception("A resposta da SEFAZ sobre a chave " + nota.ChaveSomenteDigitos() +
                         " não trouxe o protocolo da NFC-e.");
  nota.AtribuirXmlOriginal(processada);
  if (!nota.SalvarXmlEmArquivo(nota.NomeArquivo))
    throw orv::Exception("Não foi possível gravar o arquivo \"" + nota.NomeArquivo + "\".");
  FModulo.GravarRespostaNFCe(NrVenda, prot.nProt, nota.ChaveSomenteDigitos(), nota.XmlOriginal,
                             TextoDoEvento(prot.xMotivo));
  if (UsoDenegado(prot.cStat))
    FModulo.MostrarMensagem("Erro: ", MensagemDenegada(nota.NFe.ide.nNF, prot.cStat, prot.xMotivo, prot.nProt));
  else
    Imprimir();
}

void TEmissorNFCe::AutorizarNota(int32_t NrVenda) {
  orv::NotaFiscal& nota = FNFe->ListaNotas().NotaPorIndice(0);
  FFalhaDeRede = {};
  try {
    nota.VerificarRegrasRejeicao();  // reported in the note; the authority decides
    FNFe->TransmitirLote(1, false, true, false);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    TratarFalhaDoEnvio(NrVenda, e.what());
    return;
  }
  if (!nota.EstaConfirmada()) {
    FModulo.MostrarMensagem("Erro: ", MensagemSemDecisao(nota.NFe.ide.nNF, nota.StatusProtocolo(), nota.MotivoProtocolo()));
    return;
  }
  try {
    FModulo.GravarRespostaNFCe(NrVenda, nota.NFe.procNFe.nProt, nota.ChaveSomenteDigitos(), nota.LerXmlAssinado(),
                               TextoDoEvento(nota.MotivoProtocolo()));
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    FModulo.MostrarMensagem("Erro: ", MensagemNaoGravada({TDesfechoNFCe::Autorizada, nota.NFe.ide.nNF, 0, ""}, e.what()));
    return;
  }
  Imprimir();
}

void TEmissorNFCe::TratarFalhaDoEnvio(int32_t NrVenda, const std::string& erro) {
  TModuloDadosVendas& m = FModulo;
  orv::NotaFiscal& nota = FNFe->ListaNotas().NotaPorIndice(0);
  const int32_t numero = nota.NFe.ide.nNF;
  const std::string chave = nota.ChaveSomenteDigitos();
  orv::TNFeRecepcao& autorizacao = FNFe->Servicos().ServicoAutorizacao();
  const int32_t cStat = autorizacao.cStat;
  const std::string motivo = autorizacao.xMotivo;
  const TFalhaDeRede rede = FFalhaDeRede;
  // What is being stored, said as it is should storing fail.
  TDesfechoNFCe desfecho{TDesfechoNFCe::NaoEnviada, numero, cStat, motivo};
  try {
    if (!rede.Houve && autorizacao.RetornoWS.empty()) {
      // Nothing went out (signing, the schema): the next try builds the note anew.
      desfecho.Motivo = erro;
      m.GravarRecusaNFCe(NrVenda, TextoDoEvento(PrimeiraLinha(erro)), false);
      m.MostrarMensagem("Atenção", MensagemNaoGerada(erro));
      return;
    }
    if (UsoDenegado(cStat)) {
      desfecho.Tipo = TDesfechoNFCe::Denegada;
      GuardarComProtocolo(NrVenda, autorizacao, *autorizacao.RetornoSincrono);
      return;
    }
    if (Recusada(cStat)) {
      desfecho.Tipo = TDesfechoNFCe::Recusada;
      m.GravarRecusaNFCe(NrVenda, TextoDoEvento(motivo), cStat == kNumeroDeOutraNota);
      auto& configuracoes = FNFe->Configuracoes();
      m.MostrarMensagem("Erro: ", MensagemRecusa(numero, cStat, motivo, cStat == kNumeroDeOutraNota,
                                                 configuracoes.WebServices().Ambiente == orv::taProducao,
                                                 configuracoes.Geral().IdCSC()));
      return;
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    m.MostrarMensagem("Erro: ", MensagemNaoGravada(desfecho, e.what()));
    return;
  }
  // No answer, or none that settles the note: the authority may have it all
  // the same, so it is asked before the sale is left pending.
  int32_t situacao = 0;
  try {
    if (ResolverPelaChave(NrVenda, chave, situacao)) return;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
  }
  if (!rede.Houve && cStat != 0)
    m.MostrarMensagem("Erro: ", MensagemSemDecisao(numero, cStat, motivo));
  else
    MostrarSemResposta(rede, autorizacao, numero, erro);
}

void TEmissorNFCe::MostrarSemResposta(const TFalhaDeRede& rede, const orv::TNFeWebService& servico, int32_t numero,
                                      const std::string& erro) {
  constexpr int32_t kServidorNaoReconhecido = 60;
  std::string mensagem;
  if (!rede.Houve)  // the answer came and was not understood, or nothing went out
    mensagem = servico.RetornoWS.empty() ? MensagemPedidoNaoEnviado(numero, erro)
                                         : MensagemRespostaIlegivel(numero, erro);
  else if (rede.CodigoInterno == kServidorNaoReconhecido)
    mensagem = MensagemServidorNaoReconhecido(FNFe->Seguranca().ArquivoCA, erro);
  else
    mensagem = MensagemSemResposta(CausaDaFalha(rede.CodigoInterno, rede.CodigoHttp, erro), erro);
  FModulo.MostrarMensagem("Erro: ", mensagem);
}

void TEmissorNFCe::Imprimir() {
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  try {
    ImprimirNotaCarregada();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    FModulo.MostrarMensagem("Erro: ", MensagemNaoImpressa(notas.NotaPorIndice(0).NFe.ide.nNF, e.what()));
  }
}

}  // namespace pdv

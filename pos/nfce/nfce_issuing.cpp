// Issuing a sale's NFC-e: numbered, built, signed, stored with its key in the
// database (the file is a copy), sent, and then whatever the authority
// answered: authorised and printed; refused, built again from the sale on the
// next try; denied, stored for good; the number held by another key, the
// sale's earlier keys asked about first (one the authority took is the sale's
// note), else a new number; no answer, asked about its key first on the next
// try, then sent again as it was while its emission time is inside the
// authority's window, or (the earlier keys asked about) built again with the
// same number and a new emission time.
#include <filesystem>

#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_component.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/configuration/arquivos_conf_nfe.h"
#include "nfe/services/messages/proc_dfe.h"
#include "nfe/services/query/nfe_consulta.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/nfce/component_saves_off.h"
#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"
#include "pos/nfce/nfce_note_copy.h"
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

constexpr int32_t kDuplicidade = 204;  // the key is already there

bool Autorizada(int32_t cStat) { return orv::TDonoNotasFiscais::CStatIndicaConfirmacao(cStat); }
bool Cancelada(int32_t cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }
// A rejection settles the note's fate; a status below 200 does not.
bool Recusada(int32_t cStat) { return cStat >= 200 && cStat != kDuplicidade && !UsoDenegado(cStat); }

// The key an answer names ("[chNFe: 35...]"); empty when it names none.
std::string ChaveCitada(const std::string& motivo) {
  const size_t citacao = motivo.find("chNFe");
  if (citacao == std::string::npos) return "";
  size_t inicio = citacao + 5;
  while (inicio < motivo.size() && (motivo[inicio] == ':' || motivo[inicio] == ' ' || motivo[inicio] == '=')) ++inicio;
  size_t fim = inicio;
  while (fim < motivo.size() && motivo[fim] >= '0' && motivo[fim] <= '9') ++fim;
  return fim - inicio == 44 ? motivo.substr(inicio, 44) : "";
}

// The authority says the number of the note of `chave` is held by another
// key: by its status (216 and 613, the key differs from the one it holds for
// the number; 539, 562) or by naming that key.
bool NumeroDeOutraChave(int32_t cStat, const std::string& motivo, const std::string& chave) {
  const std::string citada = ChaveCitada(motivo);
  return cStat == 216 || cStat == 539 || cStat == 562 || cStat == 613 || (!citada.empty() && citada != chave);
}

// The authority's word that the key was never authorised: it never got it
// (217), or its number is another key's.
bool NuncaAutorizada(int32_t cStat, const std::string& motivo, const std::string& chave) {
  return cStat == kNaoConsta || NumeroDeOutraChave(cStat, motivo, chave);
}

// The authority's last word on a key: what the sale stores; empty when the
// status is none of them.
std::string SituacaoFinal(int32_t cStat) {
  if (Autorizada(cStat)) return "AUTORIZADA";
  if (UsoDenegado(cStat)) return "DENEGADA";
  if (Cancelada(cStat)) return "CANCELADA";
  return "";
}

// A final word stored, said as it is should storing fail.
TDesfechoNFCe::TTipo DesfechoDaSituacao(const std::string& situacao) {
  if (situacao == "DENEGADA") return TDesfechoNFCe::Denegada;
  if (situacao == "CANCELADA") return TDesfechoNFCe::Cancelada;
  return TDesfechoNFCe::Autorizada;
}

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
  } catch (const ENFCeDaVendaMudou&) {
    throw;
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", MensagemNaoGerada(e.what()));
    return false;
  }
}

// The sale's keys to ask about besides `atual`: those whose fate is not
// known, and `citada` when it is one of them.
std::vector<TChaveNFCe> PorConsultar(const std::vector<TChaveNFCe>& chaves, const std::string& atual,
                                     const std::string& citada) {
  std::vector<TChaveNFCe> consultar;
  for (const TChaveNFCe& c : chaves)
    if (c.CHAVE != atual && (c.SITUACAO.empty() || c.CHAVE == citada)) consultar.push_back(c);
  return consultar;
}

}  // namespace

bool UsoDenegado(int32_t cStat) { return cStat == 110 || cStat == 301 || cStat == 302; }

orv::TDateTime TEmissorNFCe::Agora() const { return Relogio ? Relogio() : orv::Now(); }

void TEmissorNFCe::PrepararNFCe(int32_t NrVenda) {
  const TLeiturasJuntas leituras(FModulo.Conexao);  // the settings' and the sale's
  FChaveDaVenda.clear();
  PrepararNFCe(NrVenda, LerAjustesNFCe(FModulo));
}

void TEmissorNFCe::PrepararNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes) {
  TModuloDadosVendas& m = FModulo;
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  ConfigurarNFCe(ajustes);
  NovaNFCe(NrVenda, ajustes);
  notas.AssinarTodas();  // generates the XML it signs
  orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  const std::string assinada = nota.XmlOriginal;
  const std::string chave = nota.ChaveSomenteDigitos();
  nota.NomeArquivo = nota.CaminhoCompletoArquivo();  // the key's own name
  const std::string arquivo = nota.NomeArquivo;
  // The key is known from here on, with the note as signed: a lost answer is
  // then recovered by asking about this very note, whatever becomes of its file.
  m.GravarNotaDaVenda(NrVenda, FChaveDaVenda, arquivo, chave, assinada);
  FChaveDaVenda = chave;
  LimparPasta(std::filesystem::path(arquivo).parent_path().string());
  GuardarCopia(nota);
  notas.Clear();
  notas.CarregarDeTexto(assinada, false);  // what the database now holds
  notas.NotaPorIndice(0).NomeArquivo = arquivo;
}

void TEmissorNFCe::LimparPasta(const std::string& pasta) {
  // Once a run: only a run stopped half-way leaves them, and a folder of
  // every note the shop ever issued takes long to read.
  if (FPastasLimpas.insert(pasta).second)
    orv::RemoverTemporariosAbandonados(pasta, "-nfe.xml", kIdadeDoTemporarioAbandonado);
}

void TEmissorNFCe::CarregarNotaDaChave(int32_t NrVenda, const std::string& chave, const std::string& arquivo,
                                       bool copia) {
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  notas.Clear();
  const std::string assinada = FModulo.NotaAssinadaDaVenda(NrVenda, chave);
  if (assinada.empty()) {
    notas.CarregarDeArquivo(arquivo, false);  // a key kept before its note was
  } else {
    notas.CarregarDeTexto(assinada, false);
    if (notas.Count() > 0) notas.NotaPorIndice(0).NomeArquivo = arquivo;
  }
  ConferirNotaCarregada(notas, chave);
  if (copia && !assinada.empty()) GuardarCopia(notas.NotaPorIndice(0));
}

void TEmissorNFCe::CarregarNotaDaVenda(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  if (venda.PROTOCOLO.empty()) {
    CarregarNotaDaChave(NrVenda, venda.CHAVENFCE, venda.ARQUIVOXML);
    return;
  }
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  notas.Clear();
  const std::string processada = m.NotaDaVenda(NrVenda);
  if (processada.empty()) {
    notas.CarregarDeArquivo(venda.ARQUIVOXML, false);  // stored before the notes were
    return;
  }
  notas.CarregarDeTexto(processada, false);
  ConferirNotaCarregada(notas, venda.CHAVENFCE);
  notas.NotaPorIndice(0).NomeArquivo = venda.ARQUIVOXML;
  GuardarCopia(notas.NotaPorIndice(0));
}

void TEmissorNFCe::GuardarCopia(orv::NotaFiscal& nota) {
  // The file is the archive's copy: written again when missing or changed,
  // and a failure to write it stops nothing, the database holds the note.
  try {
    GravarArquivoDaNota(nota);
  } catch (const std::exception& e) {
    FModulo.MostrarMensagem("Atenção", MensagemCopiaNaoGravada(nota.NFe.ide.nNF, nota.NomeArquivo, e.what()));
  }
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
  FChaveDaVenda = venda.CHAVENFCE;
  const auto ajustes = [&] { return lidos ? *lidos : LerAjustesNFCe(m); };
  bool enviar = false;
  try {
    enviar = AntesDoEnvio(m, [&] {
      if (!venda.CHAVENFCE.empty()) return RetomarPendente(NrVenda, venda, ajustes());
      // A refused note: an earlier key the authority took meanwhile is the
      // sale's note, never built again.
      if (!venda.ARQUIVOXML.empty()) {
        const auto chaves = m.ChavesNFCeDaVenda(NrVenda);
        if (!PorConsultar(chaves, "", "").empty()) {
          ConfigurarNFCe(ajustes());
          if (ResolverAnteriores(NrVenda, chaves, "", "") != TAnteriores::Nenhuma) return false;
        }
      }
      // The settings' and the sale's reads together; never across a wait for
      // the authority, as on the pending road.
      const TLeiturasJuntas leituras(m.Conexao);
      PrepararNFCe(NrVenda, ajustes());
      return true;
    });
  } catch (const ENFCeDaVendaMudou&) {
    DizerQueMudou(NrVenda);
    return;
  }
  if (enviar) AutorizarNota(NrVenda);
}

bool TEmissorNFCe::RetomarPendente(int32_t NrVenda, const TVendaManual& venda, const TAjustesNFCe& ajustes) {
  ConfigurarNFCe(ajustes);
  int32_t situacao = 0;
  AntesDoPedido(FNFe->Servicos().ServicoConsultaProtocolo());
  try {
    if (ResolverPelaChave(NrVenda, venda.CHAVENFCE, situacao)) return false;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MostrarSemResposta(FFalhaDeRede, FNFe->Servicos().ServicoConsultaProtocolo(), venda.NRO_NFCE, e.what());
    return false;
  }
  if (situacao != kNaoConsta) {
    // Any other word leaves the sale as it is: the next try asks again.
    const orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
    FModulo.MostrarMensagem("Erro: ", MensagemConsultaSemDecisao(venda.NRO_NFCE, situacao, consulta.XMotivo));
    return false;
  }
  // The authority never got it: the same signed note while the authority
  // still takes its emission time, else a new one with the same number,
  // once no earlier key of the sale turns out to be authorised.
  if (CarregarDentroDaJanela(NrVenda, venda)) return true;
  const auto chaves = FModulo.ChavesNFCeDaVenda(NrVenda);
  if (ResolverAnteriores(NrVenda, chaves, venda.CHAVENFCE, "") != TAnteriores::Nenhuma) return false;
  PrepararNFCe(NrVenda, ajustes);
  return true;
}

bool TEmissorNFCe::CarregarDentroDaJanela(int32_t NrVenda, const TVendaManual& venda) {
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  try {
    CarregarNotaDaChave(NrVenda, venda.CHAVENFCE, venda.ARQUIVOXML);
  } catch (const std::exception&) {
    notas.Clear();  // a note that cannot be read is made again
    return false;
  }
  const orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  const bool dentro = nota.NFe.ide.tpEmis != orv::teNormal ||
                      Agora() - nota.NFe.ide.dhEmi < kJanelaEmissao - kMargemJanela;
  if (!dentro) notas.Clear();
  return dentro;
}

TEmissorNFCe::TAnteriores TEmissorNFCe::ResolverAnteriores(int32_t NrVenda, const std::vector<TChaveNFCe>& chaves,
                                                           const std::string& atual, const std::string& citada) {
  orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
  for (const TChaveNFCe& c : PorConsultar(chaves, atual, citada)) {
    AntesDoPedido(consulta);
    try {
      const TSemArquivosDoComponente semArquivos(*FNFe);
      FNFe->ConsultarNotas(c.CHAVE);
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      // Nothing new while an earlier key may be the sale's note.
      MostrarSemResposta(FFalhaDeRede, consulta, orv::NumeroDaChaveAcesso(c.CHAVE), e.what());
      return TAnteriores::Pendente;
    }
    const std::string situacao = SituacaoFinal(consulta.cStat);
    if (!situacao.empty()) {
      GuardarResposta(NrVenda, c, situacao);
      return TAnteriores::Adotada;
    }
    if (NuncaAutorizada(consulta.cStat, consulta.XMotivo, c.CHAVE)) continue;
    // Any other word says nothing of the key's fate, which may be the sale's note.
    FModulo.MostrarMensagem("Erro: ", MensagemAnteriorSemDecisao(orv::NumeroDaChaveAcesso(c.CHAVE), c.CHAVE,
                                                                 consulta.cStat, consulta.XMotivo, FSemEmissao));
    return TAnteriores::Pendente;
  }
  return TAnteriores::Nenhuma;
}

bool TEmissorNFCe::ResolverPelaChave(int32_t NrVenda, const std::string& chave, int32_t& situacao) {
  {
    const TSemArquivosDoComponente semArquivos(*FNFe);
    FNFe->ConsultarNotas(chave);
  }
  orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
  situacao = consulta.cStat;
  const std::string final = SituacaoFinal(situacao);
  const bool deOutraChave = final.empty() && NumeroDeOutraChave(situacao, consulta.XMotivo, chave);
  if (final.empty() && !deOutraChave) return false;
  const TDesfechoNFCe desfecho{deOutraChave ? TDesfechoNFCe::Recusada : DesfechoDaSituacao(final),
                               orv::NumeroDaChaveAcesso(chave), situacao, consulta.XMotivo};
  GravarOuDizer(NrVenda, desfecho, [&] {
    TVendaManual venda;
    FModulo.LerVendaManual(NrVenda, venda);
    if (deOutraChave)
      TratarNumeroDeOutraChave(NrVenda, chave, venda.NRO_NFCE, situacao, consulta.XMotivo);
    else
      GuardarResposta(NrVenda, {chave, venda.ARQUIVOXML, ""}, final);
  });
  return true;
}

void TEmissorNFCe::GuardarResposta(int32_t NrVenda, const TChaveNFCe& chave, const std::string& situacao) {
  orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
  const TDesfechoNFCe desfecho{DesfechoDaSituacao(situacao), orv::NumeroDaChaveAcesso(chave.CHAVE), consulta.cStat,
                               consulta.XMotivo};
  GravarOuDizer(NrVenda, desfecho, [&] {
    orv::TRetConsSitNFe resposta;
    resposta.XmlRetorno = consulta.RetWS;
    resposta.InterpretarResposta();
    CarregarNotaDaChave(NrVenda, chave.CHAVE, chave.ARQUIVOXML, /*copia=*/false);  // its own copy follows
    GuardarComProtocolo(NrVenda, consulta, resposta, situacao);
  });
}

bool TEmissorNFCe::GravarOuDizer(int32_t NrVenda, const TDesfechoNFCe& desfecho,
                                 const std::function<void()>& gravar) {
  try {
    gravar();
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const ENFCeDaVendaMudou&) {
    DizerQueMudou(NrVenda);
  } catch (const std::exception& e) {
    FModulo.MostrarMensagem("Erro: ", MensagemNaoGravada(desfecho, e.what(), FSemEmissao));
  }
  return false;
}

void TEmissorNFCe::GuardarComProtocolo(int32_t NrVenda, orv::TNFeWebService& servico,
                                       const orv::TRetConsSitNFe& resposta, const std::string& situacao) {
  orv::NotaFiscal& nota = FNFe->ListaNotas().NotaPorIndice(0);
  const orv::TProcDFe& prot = resposta.protNFe;
  if (!prot.nProt.empty() && !orv::ProtocoloDaNota(nota, prot)) {
    // Another note's protocol is never the sale's: nothing stored, the next try asks again.
    FModulo.MostrarMensagem("Erro: ", MensagemRespostaDeOutraNota(nota.NFe.ide.nNF, nota.ChaveSomenteDigitos(),
                                                                  prot.nProt, orv::OnlyNumber(prot.chDFe),
                                                                  prot.digVal, FSemEmissao));
    return;
  }
  orv::CopiarProtocolo(prot, nota.NFe.procNFe);
  const std::string versao = resposta.versao.empty() ? servico.VersaoServico : resposta.versao;
  const std::string processada = orv::MontarNFeProc(servico, nota.LerXmlAssinado(), resposta.XMLprotNFe, versao);
  // Never the kept note replaced by less than the note with its protocol.
  if (prot.nProt.empty() || processada.empty())
    throw orv::Exception("A resposta da SEFAZ sobre a chave " + nota.ChaveSomenteDigitos() +
                         " não trouxe o protocolo da NFC-e.");
  nota.AtribuirXmlOriginal(processada);
  const bool cancelada = situacao == "CANCELADA";
  const std::string motivo = cancelada ? resposta.xMotivo : prot.xMotivo;
  const std::string chave = nota.ChaveSomenteDigitos();
  // A cancelled note's answer brings its cancellation, which the sale keeps with it.
  TRetornoCancelamento cancelamento;
  const bool comEvento =
      cancelada &&
      CancelamentoDaConsulta(*resposta.procEventoNFe, chave, PastaDosEventos(*FNFe, nota.NFe.emit.CNPJCPF),
                             cancelamento);
  const TCancelamentoNFCe evento{chave, prot.nProt, TextoDoEvento(motivo), cancelamento.nProt,
                                 cancelamento.procEvento};
  // The database's commit is what counts; the files are its copies. A
  // cancellation without its event is kept as an open question.
  FModulo.GravarRespostaNFCe(NrVenda, FChaveDaVenda,
                             {chave, nota.NomeArquivo, prot.nProt, nota.XmlOriginal, TextoDoEvento(motivo), situacao},
                             comEvento ? &evento : nullptr);
  FChaveDaVenda = chave;
  GuardarCopia(nota);
  if (const std::string erro = GravarArquivoDoEvento(cancelamento); !erro.empty())
    FModulo.MostrarMensagem("Atenção", MensagemEventoNaoGravado(nota.NFe.ide.nNF, cancelamento.arquivo, erro));
  if (cancelada)
    FModulo.MostrarMensagem("Atenção",
                            MensagemCancelada(nota.NFe.ide.nNF, resposta.cStat, motivo, prot.nProt, comEvento));
  else if (UsoDenegado(prot.cStat))
    FModulo.MostrarMensagem("Erro: ", MensagemDenegada(nota.NFe.ide.nNF, prot.cStat, prot.xMotivo, prot.nProt));
  else
    Imprimir();
}

void TEmissorNFCe::TratarNumeroDeOutraChave(int32_t NrVenda, const std::string& chave, int32_t numero,
                                           int32_t cStat, const std::string& motivo) {
  TModuloDadosVendas& m = FModulo;
  const std::string citada = ChaveCitada(motivo);
  const auto chaves = m.ChavesNFCeDaVenda(NrVenda);
  if (ResolverAnteriores(NrVenda, chaves, chave, citada) != TAnteriores::Nenhuma) return;
  for (const TChaveNFCe& c : chaves)
    if (c.CHAVE == citada && c.CHAVE != chave) {
      // The number is held by a key of this very sale the authority does
      // not confirm yet: never a new number while it may be the sale's note.
      m.MostrarMensagem("Erro: ", MensagemNumeroDeChaveDaVenda(numero, cStat, motivo, citada, FSemEmissao));
      return;
    }
  if (!GravarOuDizer(NrVenda, {TDesfechoNFCe::Recusada, numero, cStat, motivo},
                     [&] { m.GravarRecusaNFCe(NrVenda, chave, TextoDoEvento(motivo), true); }))
    return;
  FChaveDaVenda.clear();
  m.MostrarMensagem("Erro: ", FSemEmissao ? MensagemNumeroDeOutraNotaSemNota(numero, cStat, motivo)
                                          : MensagemRecusa(numero, cStat, motivo, true));
}

void TEmissorNFCe::AutorizarNota(int32_t NrVenda) {
  orv::NotaFiscal& nota = FNFe->ListaNotas().NotaPorIndice(0);
  AntesDoPedido(FNFe->Servicos().ServicoAutorizacao());
  try {
    nota.VerificarRegrasRejeicao();  // reported in the note; the authority decides
    const TSemArquivosDoComponente semArquivos(*FNFe);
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
  if (!GravarOuDizer(NrVenda, {TDesfechoNFCe::Autorizada, nota.NFe.ide.nNF, 0, ""}, [&] {
        const std::string chave = nota.ChaveSomenteDigitos();
        FModulo.GravarRespostaNFCe(NrVenda, FChaveDaVenda,
                                   {chave, nota.NomeArquivo, nota.NFe.procNFe.nProt, nota.LerXmlAssinado(),
                                    TextoDoEvento(nota.MotivoProtocolo()), "AUTORIZADA"});
        FChaveDaVenda = chave;
      }))
    return;
  GuardarCopia(nota);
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
      m.GravarRecusaNFCe(NrVenda, chave, TextoDoEvento(PrimeiraLinha(erro)), false);
      FChaveDaVenda.clear();
      m.MostrarMensagem("Atenção", MensagemNaoGerada(erro));
      return;
    }
    if (UsoDenegado(cStat)) {
      desfecho.Tipo = TDesfechoNFCe::Denegada;
      GuardarComProtocolo(NrVenda, autorizacao, *autorizacao.RetornoSincrono, "DENEGADA");
      return;
    }
    desfecho.Tipo = TDesfechoNFCe::Recusada;
    if (Recusada(cStat) && NumeroDeOutraChave(cStat, motivo, chave)) {
      TratarNumeroDeOutraChave(NrVenda, chave, numero, cStat, motivo);
      return;
    }
    if (Recusada(cStat)) {
      m.GravarRecusaNFCe(NrVenda, chave, TextoDoEvento(motivo), false);
      FChaveDaVenda.clear();
      auto& configuracoes = FNFe->Configuracoes();
      m.MostrarMensagem("Erro: ", MensagemRecusa(numero, cStat, motivo, false,
                                                 configuracoes.WebServices().Ambiente == orv::taProducao,
                                                 configuracoes.Geral().IdCSC()));
      return;
    }
  } catch (const EAbort&) {
    throw;
  } catch (const ENFCeDaVendaMudou&) {
    DizerQueMudou(NrVenda);
    return;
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

void TEmissorNFCe::DizerQueMudou(int32_t NrVenda) {
  TVendaManual venda;
  FModulo.LerVendaManual(NrVenda, venda);
  FChaveDaVenda = venda.CHAVENFCE;
  FModulo.MostrarMensagem("Atenção", venda.PROTOCOLO.empty()
                                         ? MensagemMudadaPorOutra(venda.NRO_NFCE, FSemEmissao)
                                         : MensagemResolvidaPorOutra(venda.NRO_NFCE, venda.PROTOCOLO));
}

void TEmissorNFCe::MostrarSemResposta(const TFalhaDeRede& rede, const orv::TNFeWebService& servico, int32_t numero,
                                      const std::string& erro) {
  if (FSemEmissao) {
    MostrarDestinoDesconhecido(rede, servico, numero, erro);
    return;
  }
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
  if (FSemEmissao) return;  // asked about only: the caller decides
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

// The authorisation, receipt and protocol services offline, answered through
// OnTransmit: the recorded answers of real authorities, the polling's
// attempts and waits, the batch limits and the digest checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/authorisation/note_protocol.h"
#include "nfe/services/authorisation/receipt_query.h"
#include "nfe/services/messages/proc_dfe.h"
#include "nfe/services/query/nfe_consulta.h"
#include "nfe/services/tests/notes_fixture.h"

namespace orv {
namespace {

using teste::EnvelopeResposta;
using teste::FalhaDe;
using teste::RespostaGravada;
using ::testing::HasSubstr;

// The namespace attribute exactly as the services write it; it goes into the made-up answers and
// into the requests the tests expect.
const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// Each test gets its own component, notes list and simulated transmission. The transmission
// records each request in Pedidos and answers with the next string queued in Respostas.
class ServicosOffline : public ::testing::Test {
 protected:
  ServicosOffline() {
    // The tests default to NFC-e; the ones that need NF-e switch the model themselves.
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    // The polling's waits are recorded instead of slept, so the interval rules can be checked
    // without delay.
    servicos.ServicoRetornoAutorizacao().Aguardar = [this](uint32_t ms) { esperas.push_back(ms); };
  }
  // A note of the corpus with a made-up signature, in the list.
  NotaFiscal& Nota(TpcnModeloDF modelo, int32_t nNF = 1234) {
    // The note goes into the list, so the services find it when they match protocols.
    NotaFiscal& nota = notas.NovaNota();
    teste::NotaDoCorpus(nota, modelo, nNF);
    corpus::AssinaturaFicticia(nota.NFe);
    // The XML is regenerated after the made-up signature and copied as signed, so the note carries
    // that signature's digest.
    nota.RegerarXml();
    nota.XmlAssinado = nota.XmlOriginal;
    return nota;
  }
  // A valid key of the corpus's NFC-e.
  static std::string Chave() {
    // Built from the corpus's NFC-e number 1, so SetNFeChave accepts it.
    TNFe nota;
    corpus::NotaNFCe(nota, 1);
    return corpus::ChaveDaNota(nota);
  }
  // A receipt answer with one protocol per (key, cStat, digVal).
  static std::string Recibo(int cStat, const std::vector<std::tuple<std::string, int, std::string>>&
                                           protocolos = {}) {
    // Each protocol's nProt is "1352400000000" followed by its status, so status 100 gives
    // "1352400000000100", and xMotivo is "Motivo " followed by the status.
    std::string texto = "<retConsReciNFe versao=\"4.00\" " + kNS +
                        "><tpAmb>2</tpAmb><nRec>351000000000001</nRec><cStat>" +
                        std::to_string(cStat) + "</cStat><xMotivo>Motivo " +
                        std::to_string(cStat) + "</xMotivo><cUF>35</cUF>";
    for (const auto& [chave, status, digVal] : protocolos)
      texto += "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave +
               "</chNFe><nProt>1352400000000" + std::to_string(status) + "</nProt><digVal>" +
               digVal + "</digVal><cStat>" + std::to_string(status) +
               "</cStat><xMotivo>Motivo " + std::to_string(status) +
               "</xMotivo></infProt></protNFe>";
    return EnvelopeResposta("NFeRetAutorizacao4", texto + "</retConsReciNFe>");
  }

  // Member order matters: the transmission is built from nfe, and notas and servicos are
  // references into it.
  teste::TFusoFixo fuso;
  teste::TNFeTeste nfe;
  TNotasFiscais& notas = nfe.ListaNotas();
  TWebServices& servicos = nfe.Servicos();
  teste::TTransmissaoSimulada transmissao{nfe};
  std::vector<uint32_t> esperas;
};

TEST_F(ServicosOffline, AutorizacaoSincronaGravadaDoRS) {
  transmissao.Respostas = {RespostaGravada("autorizacao_sync_rs_nfce_4.00.xml")};
  // The synchronous flag is passed, so the answer is read at once and exactly one request is sent.
  ASSERT_TRUE(servicos.AutorizarLote("1", true));
  ASSERT_EQ(transmissao.Pedidos.size(), 1u);
  const TNFeRecepcao& s = servicos.ServicoAutorizacao();
  EXPECT_EQ(s.cStat, 100);
  EXPECT_EQ(s.xMotivo, "Autorizado o uso da NF-e");
  EXPECT_EQ(s.Protocolo, "143210000624926");
  EXPECT_EQ(s.cUF, 43);
  EXPECT_EQ(s.verAplic, "RSnfce202110201401");
  EXPECT_EQ(s.dhRecbto, EncodeDateTime(2021, 11, 11, 19, 2, 28, 0));
  EXPECT_EQ(s.RetornoSincrono->protNFe.digVal, "aWpBMlDjIlWUn2ALNSdwzLi2ntE=");
  EXPECT_THAT(s.RetornoSincrono->XMLprotNFe, HasSubstr("<nProt>143210000624926</nProt>"));
}

// TransmitirLote at its defaults asks for an asynchronous batch; an NFC-e
// still goes synchronously and comes back with its protocol, so there is no
// receipt to poll: one request, the note authorised and saved as nfeProc.
TEST_F(ServicosOffline, NFCeAutorizadaNaRespostaSemConsultarRecibo) {
  // Saved files go to a temporary folder, so the nfeProc file can be read back.
  teste::TPastaTemporaria pasta;
  nfe.UsarCertificadoTeste();
  nfe.Configuracoes().Arquivos().Salvar = true;
  nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.Caminho());
  nfe.Configuracoes().Arquivos().PathNFe = pasta.Caminho();
  NotaFiscal& nota = notas.NovaNota();
  teste::NotaDoCorpus(nota, moNFCe, 240);
  // Signed now only to answer with its key and digest; the call signs again.
  nota.AssinarNota();
  std::string resposta = RespostaGravada("autorizacao_sync_rs_nfce_4.00.xml");
  // The recorded key and digest are swapped for the note's, so the protocol matches the note by
  // both.
  resposta = FastStringReplace(resposta, "43211105730928000145650010000002401717268120",
                               nota.ChaveSomenteDigitos());
  resposta = FastStringReplace(resposta, "aWpBMlDjIlWUn2ALNSdwzLi2ntE=",
                               nota.NFe.Signature.DigestValue);
  transmissao.Respostas = {resposta};

  ASSERT_TRUE(nfe.TransmitirLote(1));
  ASSERT_EQ(transmissao.Pedidos.size(), 1u);
  // The request asked for synchronous processing even though TransmitirLote was called at its
  // defaults.
  EXPECT_THAT(transmissao.Pedidos[0].Dados, HasSubstr("<indSinc>1</indSinc>"));
  EXPECT_TRUE(nota.EstaConfirmada());
  EXPECT_EQ(nota.NFe.procNFe.nProt, "143210000624926");
  ASSERT_FALSE(nota.NomeArquivo.empty());
  EXPECT_THAT(teste::LerArquivo(nota.NomeArquivo),
              HasSubstr("<nProt>143210000624926</nProt>"));
  EXPECT_THAT(teste::LerArquivo(nota.NomeArquivo), HasSubstr("<nfeProc versao=\"4.00\""));
  EXPECT_EQ(nfe.Status(), 0);
}

// A batch received (103) without a receipt has nothing to poll with: the
// call says so, whatever the caller asked, and sends nothing more.
TEST_F(ServicosOffline, LoteRecebidoSemReciboNaoEConsultado) {
  // Set to NF-e, because an NFC-e goes synchronously whatever is asked.
  nfe.Configuracoes().Geral().SetModeloDF(moNFe);
  Nota(moNFe);
  for (const bool sincrono : {true, false}) {
    SCOPED_TRACE(sincrono);
    transmissao.Pedidos.clear();
    transmissao.Respostas = {EnvelopeResposta(
        "NFeAutorizacao4", "<retEnviNFe versao=\"4.00\" " + kNS +
                               "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>103</cStat>"
                               "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                               "</retEnviNFe>")};
    // FalhaDe returns the message of the exception the call raises.
    EXPECT_EQ(FalhaDe([&] { servicos.AutorizarLote("5", sincrono); }),
              "Lote 5 recebido pela SEFAZ sem número de recibo: consulte a situação das notas "
              "antes de enviá-las de novo.");
    // Only the batch was sent; no receipt query followed.
    EXPECT_EQ(transmissao.Pedidos.size(), 1u);
  }
}

TEST_F(ServicosOffline, ReciboGravadoDeSP) {
  // The recorded answer is layout 3.10 while the request goes out at 4.00; versao reports the
  // answer's own value.
  transmissao.Respostas = {RespostaGravada("retorno_recibo_sp_v3.10.xml")};
  TNFeRecibo& recibo = servicos.ServicoRecibo();
  recibo.Recibo = "351000109901280";
  ASSERT_TRUE(recibo.ExecutarChamada()) << recibo.Msg;
  EXPECT_THAT(transmissao.Pedidos[0].Dados,
              HasSubstr("<consReciNFe " + kNS + " versao=\"4.00\"><tpAmb>2</tpAmb><nRec>"
                        "351000109901280</nRec></consReciNFe>"));
  EXPECT_EQ(recibo.cStat, 104);
  EXPECT_EQ(recibo.versao, "3.10");
  ASSERT_EQ(recibo.NFeRetorno->ProtDFe.Count(), 1);
  const TProtDFeCollectionItem& prot = recibo.NFeRetorno->ProtDFe[0];
  EXPECT_EQ(prot.chDFe, "35170358716523000119550010000000301000000300");
  EXPECT_EQ(prot.nProt, "135170001136476");
  EXPECT_EQ(prot.digVal, "EqYTTcw4JWqY8+nKOnqSvYh+LXA=");
  EXPECT_EQ(prot.cStat, 100);
}

// No note is loaded, yet the query still succeeds and fills its own fields.
TEST_F(ServicosOffline, ConsultaGravadaSemNotaCarregada) {
  transmissao.Respostas = {RespostaGravada("nfewizard_consulta_protocolo_redacted.xml")};
  TNFeConsulta& consulta = servicos.ServicoConsultaProtocolo();
  // The production environment makes the request carry tpAmb 1.
  nfe.Configuracoes().WebServices().Ambiente = taProducao;
  const std::string chave = Chave();
  // The key is typed with a blank and a dot; only its digits are kept, and the request carries the
  // plain key.
  consulta.SetNFeChave(chave.substr(0, 4) + " " + chave.substr(4, 20) + "." + chave.substr(24));
  ASSERT_TRUE(consulta.ExecutarChamada());
  EXPECT_THAT(transmissao.Pedidos[0].Dados,
              HasSubstr("<consSitNFe " + kNS + " versao=\"4.00\"><tpAmb>1</tpAmb><xServ>CONSULTAR"
                        "</xServ><chNFe>" + chave + "</chNFe>"));
  EXPECT_EQ(consulta.cStat, 100);
  EXPECT_EQ(consulta.XMotivo, "Autorizado o uso da NF-e");
  EXPECT_EQ(consulta.protNFe->cStat, 100);
  EXPECT_EQ(consulta.verAplic, "SP_NFE_PL009_V4");
}

// An answer cut on the way ends each call with the parser's reason, where
// it read as status 0 with an empty reason.
TEST_F(ServicosOffline, RespostaCortadaEncerraCadaServicoComOMotivo) {
  // The answer is cut inside a tag name, so no parser can read it.
  const std::string cortada = "<retConsReciNFe versao=\"4.00\" " + kNS + "><tpAmb>2</tpAmb><cSt";
  struct Caso {
    const char* servico;
    std::function<void()> chamada;
  };
  const Caso casos[] = {
      {"NfeAutorizacao", [&] { servicos.AutorizarLote("1", true); }},
      {"NfeRetAutorizacao",
       [&] {
         servicos.ServicoRecibo().Recibo = "351000109901280";
         servicos.ServicoRecibo().ExecutarChamada();
       }},
      {"NfeConsultaProtocolo",
       [&] {
         servicos.ServicoConsultaProtocolo().SetNFeChave(Chave());
         servicos.ServicoConsultaProtocolo().ExecutarChamada();
       }},
  };
  for (const Caso& c : casos) {
    // The answer is queued again for each case, because each call uses it up.
    transmissao.Respostas = {EnvelopeResposta("NFeAutorizacao4", cortada)};
    const std::string falha = FalhaDe(c.chamada);
    EXPECT_THAT(falha, HasSubstr(std::string("A resposta do serviço ") + c.servico +
                                 " não pôde ser lida: "))
        << c.servico;
    // The parser's own reason follows.
    EXPECT_GT(falha.size(), falha.find("lida: ") + 6) << c.servico;
  }
}

// A denied note's number stays used: the query gives its protocol.
TEST_F(ServicosOffline, ConsultaDeNotaDenegadaTrazOProtocolo) {
  const std::string chave = Chave();
  const std::string protocolo = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave +
                                "</chNFe><nProt>135240000000302</nProt><cStat>302</cStat><xMotivo>Uso Denegado: "
                                "Irregularidade fiscal do destinatário</xMotivo></infProt></protNFe>";
  transmissao.Respostas = {EnvelopeResposta(
      "NFeConsultaProtocolo4", "<retConsSitNFe versao=\"4.00\" " + kNS + "><tpAmb>2</tpAmb><cStat>302</cStat>"
                               "<xMotivo>Uso Denegado: Irregularidade fiscal do destinatário</xMotivo><cUF>35</cUF>"
                               "<chNFe>" + chave + "</chNFe>" + protocolo + "</retConsSitNFe>")};
  TNFeConsulta& consulta = servicos.ServicoConsultaProtocolo();
  consulta.SetNFeChave(chave);
  consulta.ExecutarChamada();
  EXPECT_EQ(consulta.cStat, 302);
  EXPECT_EQ(consulta.Protocolo, "135240000000302");
  EXPECT_EQ(consulta.protNFe->cStat, 302);
  // A fresh reader shows that XMLprotNFe keeps the denied protocol's element as the authority
  // wrote it.
  TRetConsSitNFe resposta;
  resposta.XmlRetorno = consulta.RetWS;
  resposta.InterpretarResposta();
  EXPECT_THAT(resposta.XMLprotNFe, HasSubstr("<nProt>135240000000302</nProt>"));
}

TEST_F(ServicosOffline, ChaveDaConsultaValidadaAoAtribuir) {
  TNFeConsulta& consulta = servicos.ServicoConsultaProtocolo();
  const std::string chave = Chave();
  consulta.SetNFeChave(chave);
  // Only the last digit is changed, "0" to "1" or anything else to "0", which breaks the key's
  // check digit.
  const std::string errada = chave.substr(0, 43) + (chave[43] == '0' ? "1" : "0");
  EXPECT_EQ(FalhaDe([&] { consulta.SetNFeChave(" " + errada); }),
            "Chave \" " + errada + "\" inválida.");
  // A rejected key leaves the previous one in place.
  EXPECT_EQ(consulta.NFeChave(), chave);
}

// Polled while the batch is being processed (105), at most Tentativas + 1
// times, waiting at least a second between queries.
TEST_F(ServicosOffline, TentativasEIntervaloDaConsultaDoRecibo) {
  // Each case sets the answers in order, the interval set, the requests expected, the result, and
  // the last wait recorded.
  struct Caso {
    std::vector<int> respostas;
    uint32_t intervalo;
    size_t pedidos;
    bool resultado;
    uint32_t espera;
  } casos[] = {
      {{105, 105, 105, 105, 105, 105}, 500, 6, false, 1000},
      {{105, 105, 104}, 2500, 3, false, 2500},
      {{104}, 0, 1, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pedidos);
    TNFeRetRecepcao& retorno = servicos.ServicoRetornoAutorizacao();
    nfe.Configuracoes().WebServices().SetIntervaloTentativas(c.intervalo);
    transmissao.Pedidos.clear();
    transmissao.Respostas.clear();
    for (int cStat : c.respostas) transmissao.Respostas.push_back(Recibo(cStat));
    esperas.clear();
    retorno.Recibo = "351000000000001";
    EXPECT_EQ(retorno.ExecutarChamada(), c.resultado);
    EXPECT_EQ(transmissao.Pedidos.size(), c.pedidos);
    // Msg holds the xMotivo of the last answer.
    EXPECT_EQ(retorno.Msg, "Motivo " + std::to_string(c.respostas.back()));
    // One wait is recorded between each pair of consecutive requests.
    EXPECT_EQ(esperas.size(), c.pedidos - 1);
    if (!esperas.empty()) {
      EXPECT_EQ(esperas.back(), c.espera);
    }
    EXPECT_EQ(nfe.Status(), 0);
  }
}

TEST_F(ServicosOffline, ProtocolosDoReciboCompletamAsNotasEListamAsRecusadas) {
  nfe.Configuracoes().Geral().SetModeloDF(moNFe);
  NotaFiscal& autorizada = Nota(moNFe, 1);
  NotaFiscal& recusada = Nota(moNFe, 2);
  const std::string xmlRecusada = recusada.XmlOriginal;
  const std::string digest = autorizada.NFe.Signature.DigestValue;
  // The third protocol's key matches no note in the list.
  transmissao.Respostas = {Recibo(104, {{autorizada.ChaveSomenteDigitos(), 100, digest},
                                         {recusada.ChaveSomenteDigitos(), 539, digest},
                                         {"35999999999999999999999999999999999999999999", 100, ""}})};
  TNFeRetRecepcao& retorno = servicos.ServicoRetornoAutorizacao();
  retorno.Recibo = "351000000000001";
  ASSERT_TRUE(retorno.ExecutarChamada());
  EXPECT_TRUE(autorizada.EstaConfirmada());
  EXPECT_THAT(autorizada.XmlOriginal, HasSubstr("<nfeProc versao=\"4.00\""));
  EXPECT_EQ(recusada.StatusProtocolo(), 539);
  // The refused note's XML is left as it was, with no nfeProc.
  EXPECT_EQ(recusada.XmlOriginal, xmlRecusada);
  // The refused notes are listed as number->status-reason, here note 2 with status 539.
  EXPECT_EQ(retorno.Msg, "Nota(s) não confirmadas:\r\n2->539-Motivo 539\r\n");
  // Protocolo and ChaveNFe come from the authorised note: 1352400000000 followed by 100.
  EXPECT_EQ(retorno.Protocolo, "1352400000000100");
  EXPECT_EQ(retorno.ChaveNFe, autorizada.ChaveSomenteDigitos());

  // The next polling first forgets what the previous answer said.
  transmissao.Respostas = {Recibo(106)};
  // Status 106 carries no protocols, yet the protocol the note got earlier is cleared, down to
  // tpAmb's default.
  EXPECT_FALSE(retorno.ExecutarChamada());
  EXPECT_EQ(autorizada.StatusProtocolo(), 0);
  EXPECT_EQ(autorizada.NFe.procNFe.nProt, "");
  EXPECT_EQ(autorizada.NFe.procNFe.tpAmb, taHomologacao);
}

// The receipt and the authorisation compare the digest exactly; the protocol
// query ignores the letter case.
TEST_F(ServicosOffline, DigestComparadoComoCadaServicoPede) {
  nfe.Configuracoes().Geral().SetModeloDF(moNFe);
  NotaFiscal& nota = Nota(moNFe);
  // Only the letter case differs from the note's own digest.
  const std::string minusculo = LowerCase(nota.NFe.Signature.DigestValue);
  const std::string esperado =
      "DigestValue do documento " + nota.ChaveSomenteDigitos() + " não confere.";

  transmissao.Respostas = {Recibo(104, {{nota.ChaveSomenteDigitos(), 100, minusculo}})};
  servicos.ServicoRetornoAutorizacao().Recibo = "351000000000001";
  // The receipt rejects the case difference with this message and leaves the note unconfirmed.
  EXPECT_EQ(FalhaDe([&] { servicos.ServicoRetornoAutorizacao().ExecutarChamada(); }), esperado);
  EXPECT_FALSE(nota.EstaConfirmada());
  EXPECT_EQ(nfe.Status(), 0);

  transmissao.Respostas = {EnvelopeResposta(
      "NFeConsultaProtocolo4",
      "<retConsSitNFe versao=\"4.00\" " + kNS + "><tpAmb>2</tpAmb><cStat>100</cStat><xMotivo>Autorizado"
      "</xMotivo><chNFe>" + nota.ChaveSomenteDigitos() + "</chNFe><protNFe versao=\"4.00\"><infProt>"
      "<tpAmb>2</tpAmb><chNFe>" + nota.ChaveSomenteDigitos() + "</chNFe><nProt>135240000000001"
      "</nProt><digVal>" + minusculo + "</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo>"
      "</infProt></protNFe></retConsSitNFe>")};
  TNFeConsulta& consulta = servicos.ServicoConsultaProtocolo();
  consulta.SetNFeChave(nota.ChaveSomenteDigitos());
  // The same lowercase digest passes the protocol query, which confirms the note.
  ASSERT_TRUE(consulta.ExecutarChamada());
  EXPECT_TRUE(nota.EstaConfirmada());
  EXPECT_EQ(nota.NFe.procNFe.nProt, "135240000000001");
}

// A protocol is a note's when it names the note's key and, when it gives a
// digest, the note's digest exactly, as an authorisation's is checked.
TEST_F(ServicosOffline, ProtocoloDaNotaPelaChaveEPeloDigest) {
  NotaFiscal& nota = Nota(moNFCe);
  const std::string chave = nota.ChaveSomenteDigitos();
  const std::string digest = nota.NFe.Signature.DigestValue;
  ASSERT_FALSE(digest.empty());
  std::string outra = chave;
  // Changing one digit gives a different key of the same length.
  outra[30] = outra[30] == '9' ? '1' : '9';
  std::string outroDigest = digest;
  // The first character becomes Q, or R when it already is Q, so it always differs.
  outroDigest[0] = digest[0] == 'Q' ? 'R' : 'Q';
  const struct {
    const char* nome;
    std::string chNFe, digVal;
    bool daNota;
  } casos[] = {
      {"ChaveEDigestDaNota", chave, digest, true},
      {"SemDigest", chave, "", true},
      {"OutraChave", outra, digest, false},
      {"SemChave", "", digest, false},
      {"OutroDigest", chave, outroDigest, false},
      {"DigestEmOutraCaixa", chave, LowerCase(digest), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TProcDFe prot;
    prot.chDFe = c.chNFe;
    prot.nProt = "135240000000001";
    prot.digVal = c.digVal;
    EXPECT_EQ(ProtocoloDaNota(nota, prot), c.daNota);
  }
}

// The limits are checked before anything is sent: one note per NFC-e batch and 50 per NF-e batch.
TEST_F(ServicosOffline, LimitesDoLoteAntesDeEnviar) {
  Nota(moNFCe, 1);
  Nota(moNFCe, 2);
  EXPECT_THAT(FalhaDe([&] { servicos.AutorizarLote("1", false); }),
              "ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. "
              "Quantidade atual: 2");
  nfe.Configuracoes().Geral().SetModeloDF(moNFe);
  // Notes 3 to 51 add 49 to the two NFC-e already in the list, which makes the 51 of the message.
  for (int32_t n = 3; n <= 51; ++n) Nota(moNFe, n);
  EXPECT_THAT(FalhaDe([&] { servicos.AutorizarLote("1", false); }),
              "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
              "Quantidade atual: 51");
  EXPECT_TRUE(transmissao.Pedidos.empty());
}

}  // namespace
}  // namespace orv

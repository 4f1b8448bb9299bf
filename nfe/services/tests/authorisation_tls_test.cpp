// A batch authorised end to end: HTTPS with the client certificate against
// the SEFAZ stand-in, synchronous and asynchronous, rejections, and a lost
// answer recovered by the protocol query.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/dfe_ssl.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/authorisation/receipt_query.h"
#include "nfe/services/query/nfe_consulta.h"
#include "nfe/services/tests/notes_fixture.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::LerArquivo;
using teste::RespostaSoap;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class AutorizacaoPorTLS : public teste::TServicosNaSefaz {
 protected:
  // Drops any answer Responder set on the authorisation and return paths, so that the replies a
  // test arranges do not stay in place after it.
  ~AutorizacaoPorTLS() override {
    sefaz->Esquecer(Caminho(LayNfeAutorizacao));
    sefaz->Esquecer(Caminho(LayNfeRetAutorizacao));
  }
  // The paths the stand-in was asked, since the test began.
  std::vector<std::string> CaminhosPedidos() const {
    std::vector<std::string> caminhos;
    const auto pedidos = sefaz->Pedidos();
    // Starts at pedidosAntes, so requests made before that mark are skipped; a test may move the
    // mark to count from a later point.
    for (size_t i = pedidosAntes; i < pedidos.size(); ++i) caminhos.push_back(pedidos[i].Caminho);
    return caminhos;
  }

  // Read when the fixture is built, before the test body runs, so every request the test itself
  // makes lands after this index.
  size_t pedidosAntes = sefaz->Pedidos().size();
  TWebServices& servicos = nfe.Servicos();
};

TEST_F(AutorizacaoPorTLS, NFCeSincronaAutorizadaESalvaComoNFeProcValido) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& nota = NotaAssinada(moNFCe);
  const std::string assinado = nota.XmlAssinado;

  // Batch "1" is sent synchronously; only the authorisation path may be asked, so an authorised
  // answer must not lead to a receipt query.
  ASSERT_TRUE(servicos.AutorizarLote("1", true));
  EXPECT_THAT(CaminhosPedidos(), ::testing::ElementsAre(Caminho(LayNfeAutorizacao)));
  // The batch number and indSinc=1 must be followed directly by the note, with nothing in between.
  EXPECT_THAT(sefaz->Pedidos().back().Corpo, HasSubstr("<idLote>1</idLote><indSinc>1</indSinc><NFe"));

  const TNFeRecepcao& autorizacao = servicos.ServicoAutorizacao();
  EXPECT_EQ(autorizacao.cStat, 100);
  EXPECT_EQ(autorizacao.Msg, "Autorizado o uso da NF-e");
  // The authority's protocol number is expected to be 15 characters long.
  EXPECT_EQ(autorizacao.Protocolo.size(), 15u);
  EXPECT_TRUE(nota.EstaConfirmada());
  EXPECT_EQ(nota.NFe.procNFe.nProt, autorizacao.Protocolo);
  EXPECT_EQ(nota.NFe.procNFe.chNFe, nota.ChaveSomenteDigitos());

  // The signed note travels untouched inside the nfeProc, saved to its file.
  const std::string& proc = nota.XmlOriginal;
  // After authorisation, XmlOriginal holds the nfeProc envelope with the declaration, version and
  // namespace, and the note comes first inside it.
  EXPECT_THAT(proc, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns"));
  // The slice runs from "<NFe xmlns" through the end of "</NFe>"; the +6 is the length of that
  // closing tag, so the whole signed element must appear byte for byte.
  const size_t nfeInicio = assinado.find("<NFe xmlns");
  EXPECT_NE(proc.find(assinado.substr(nfeInicio, assinado.find("</NFe>") + 6 - nfeInicio)),
            std::string::npos);
  // Salvar was set at the start, so authorisation must write a file, and its content must equal
  // the nfeProc in memory.
  ASSERT_FALSE(nota.NomeArquivo.empty());
  EXPECT_EQ(LerArquivo(nota.NomeArquivo), proc);
  std::string erros;
  // The saved envelope must pass the procNFe schema; any error text is printed with the failure.
  EXPECT_TRUE(nfe.Seguranca().ValidarXmlComSchema(proc, teste::kPastaSchemas + "/procNFe_v4.00.xsd",
                                                  erros))
      << erros;
}

class AutorizacaoNFePorTLS : public AutorizacaoPorTLS {
 protected:
  // Runs after the base fixture is built, so every test of this fixture signs and sends model NFe
  // notes.
  AutorizacaoNFePorTLS() { nfe.Configuracoes().Geral().SetModeloDF(moNFe); }
};

TEST_F(AutorizacaoNFePorTLS, LoteAssincronoRecebidoE103ConcluidoPeloRecibo) {
  NotaFiscal& primeira = NotaAssinada(moNFe);
  NotaFiscal& segunda = NotaAssinada(moNFe);
  std::vector<uint32_t> esperas;
  // Waits are recorded instead of slept; an empty list afterwards shows that the receipt query ran
  // with no call to Aguardar.
  servicos.ServicoRetornoAutorizacao().Aguardar = [&](uint32_t ms) { esperas.push_back(ms); };

  ASSERT_TRUE(servicos.AutorizarLote("7", false));
  EXPECT_THAT(CaminhosPedidos(), ::testing::ElementsAre(Caminho(LayNfeAutorizacao),
                                                        Caminho(LayNfeRetAutorizacao)));
  // The first request of the test is the authorisation, and it must ask for asynchronous handling.
  EXPECT_THAT(sefaz->Pedidos()[pedidosAntes].Corpo, HasSubstr("<indSinc>0</indSinc>"));
  EXPECT_EQ(servicos.ServicoAutorizacao().cStat, 103);
  const std::string recibo = servicos.ServicoAutorizacao().Recibo();
  EXPECT_EQ(recibo.size(), 15u);
  // The last request is the return query, and it must carry the receipt the authorisation gave
  // back.
  EXPECT_THAT(sefaz->Pedidos().back().Corpo, HasSubstr("<nRec>" + recibo + "</nRec>"));
  EXPECT_TRUE(esperas.empty());

  const TNFeRetRecepcao& retorno = servicos.ServicoRetornoAutorizacao();
  EXPECT_EQ(retorno.cStat, 100);
  EXPECT_EQ(retorno.ChaveNFe, primeira.ChaveSomenteDigitos());
  EXPECT_EQ(retorno.Protocolo, primeira.NFe.procNFe.nProt);
  // Both notes of the batch end up confirmed and wrapped in nfeProc, not only the one the return
  // fields describe.
  for (NotaFiscal* nota : {&primeira, &segunda}) {
    EXPECT_TRUE(nota->EstaConfirmada());
    EXPECT_THAT(nota->XmlOriginal, HasSubstr("<nfeProc versao=\"4.00\""));
  }
}

TEST_F(AutorizacaoPorTLS, Sincrona103ComReciboEmInfRecEConsultada) {
  NotaFiscal& nota = NotaAssinada(moNFCe);
  const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  // A synchronous request still answered with 103 and a receipt in infRec; the test expects that
  // receipt to be followed with a return query.
  sefaz->Responder(Caminho(LayNfeAutorizacao),
                   RespostaSoap("NFeAutorizacao4",
                                "<retEnviNFe versao=\"4.00\" " + ns +
                                    "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>103</cStat>"
                                    "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                                    "<dhRecbto>2024-05-10T14:31:00-03:00</dhRecbto><infRec>"
                                    "<nRec>351000000000123</nRec><tMed>1</tMed></infRec>"
                                    "</retEnviNFe>"));
  // The return answer is built from this note's key and digest, so the protocol it brings
  // (135240000000077) matches the note and confirms it.
  sefaz->Responder(
      Caminho(LayNfeRetAutorizacao),
      RespostaSoap("NFeRetAutorizacao4",
                   "<retConsReciNFe versao=\"4.00\" " + ns +
                       "><tpAmb>2</tpAmb><verAplic>SP</verAplic><nRec>351000000000123</nRec>"
                       "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                       "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
                       "<chNFe>" + nota.ChaveSomenteDigitos() + "</chNFe>"
                       "<dhRecbto>2024-05-10T14:31:05-03:00</dhRecbto><nProt>135240000000077"
                       "</nProt><digVal>" + nota.NFe.Signature.DigestValue + "</digVal>"
                       "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                       "</infProt></protNFe></retConsReciNFe>"));

  ASSERT_TRUE(servicos.AutorizarLote("1", true));
  EXPECT_EQ(servicos.ServicoAutorizacao().Recibo(), "351000000000123");
  // The return query must carry the receipt read from infRec.
  EXPECT_THAT(sefaz->Pedidos().back().Corpo, HasSubstr("<nRec>351000000000123</nRec>"));
  EXPECT_TRUE(nota.EstaConfirmada());
  EXPECT_EQ(nota.NFe.procNFe.nProt, "135240000000077");
  EXPECT_EQ(servicos.ServicoRetornoAutorizacao().Protocolo, "135240000000077");
}

// A rejection raises with the authority's text, and nothing is polled.
TEST_F(AutorizacaoPorTLS, RejeicaoLevantaOTextoDoServico) {
  const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  struct Caso {
    TpcnModeloDF modelo;
    bool sincrono;
    std::string corpo, motivo;
  } casos[] = {
      {moNFe, false,
       "<cStat>225</cStat><xMotivo>Rejeição: Falha no Schema XML do lote de NFe</xMotivo>",
       "Rejeição: Falha no Schema XML do lote de NFe"},
      {moNFCe, true,
       "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><protNFe versao=\"4.00\"><infProt>"
       "<tpAmb>2</tpAmb><cStat>539</cStat><xMotivo>Rejeição: Duplicidade de NF-e, com diferença "
       "na Chave de Acesso</xMotivo></infProt></protNFe>",
       "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso"},
  };
  for (const Caso& caso : casos) {
    // Failures are labelled with the case's reason, so it is clear which of the two cases failed.
    SCOPED_TRACE(caso.motivo);
    nfe.Configuracoes().Geral().SetModeloDF(caso.modelo);
    // The list is emptied so that each case sends only its own freshly signed note of that model.
    notas.Clear();
    NotaFiscal& nota = NotaAssinada(caso.modelo);
    sefaz->Responder(Caminho(LayNfeAutorizacao),
                     RespostaSoap("NFeAutorizacao4", "<retEnviNFe versao=\"4.00\" " + ns +
                                                         "><tpAmb>2</tpAmb>" + caso.corpo +
                                                         "</retEnviNFe>"));
    // Moves the mark so that CaminhosPedidos sees only this case's requests.
    pedidosAntes = sefaz->Pedidos().size();
    EXPECT_THAT(FalhaDe([&] { servicos.AutorizarLote("3", caso.sincrono); }),
                HasSubstr(caso.motivo));
    // In both cases only the authorisation path is asked, so a rejection triggers no receipt
    // query.
    EXPECT_THAT(CaminhosPedidos(), ::testing::ElementsAre(Caminho(LayNfeAutorizacao)));
    EXPECT_FALSE(nota.EstaConfirmada());
    // The component's status must return to 0 after the failed call.
    EXPECT_EQ(nfe.Status(), 0);
  }
}

TEST_F(AutorizacaoPorTLS, RespostaPerdidaRecuperadaPelaConsultaDoProtocolo) {
  // Points the authorisation at /perdida; there the call fails with a message holding 504, and the
  // note stays unconfirmed.
  MudarCaminho(LayNfeAutorizacao, "/perdida");
  NotaFiscal& nota = NotaAssinada(moNFCe);
  EXPECT_THAT(FalhaDe([&] { servicos.AutorizarLote("1", true); }), HasSubstr("504"));
  EXPECT_FALSE(nota.EstaConfirmada());

  // The protocol query by access key recovers the outcome the lost answer would have carried.
  TNFeConsulta& consulta = servicos.ServicoConsultaProtocolo();
  consulta.SetNFeChave(nota.ChaveSomenteDigitos());
  ASSERT_TRUE(consulta.ExecutarChamada()) << consulta.Msg;
  EXPECT_EQ(consulta.cStat, 100);
  EXPECT_EQ(consulta.Protocolo.size(), 15u);
  EXPECT_EQ(consulta.Msg, "Autorizado o uso da NF-e");
  // The query's answer confirms the note in the list and rebuilds its XmlOriginal as an nfeProc
  // that carries the returned protocol.
  EXPECT_TRUE(nota.EstaConfirmada());
  EXPECT_EQ(nota.NFe.procNFe.nProt, consulta.Protocolo);
  EXPECT_THAT(nota.XmlOriginal, HasSubstr("<nfeProc versao=\"4.00\""));
  EXPECT_THAT(nota.XmlOriginal, HasSubstr("<nProt>" + consulta.Protocolo + "</nProt>"));
}

}  // namespace
}  // namespace orv

// The A4 DANFe printer's event and voiding operations: which note each event
// of the component prints with, the PDF files they are named by, the stream
// that ends holding one document, and the component they need.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/voiding/inut_nfe.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using namespace danfce_teste;

// The printer is wired to a real component and writes its PDFs into a fresh temporary folder.
// Tests load notes and events into the component and read back the file names and PDF titles.
class ImpressoraEventos : public ::testing::Test {
 protected:
  TOrvNFeDANFeRL danfe;
  TOrvNFe componente;
  TPastaTemporaria pasta;
  std::string chaveAmostra, chaveCorpus;

  void SetUp() override {
    // Preview and status are off so printing runs without showing anything.
    danfe.MostraPreview = danfe.MostraStatus = false;
    danfe.SetOrvNFe(&componente);
    danfe.SetPathPDF(pasta / "");
  }

  // Two loaded notes: the sample (nº 1.305) and one of the corpus (nº 1.234).
  void CarregarNotas() {
    // The sample comes from a stored XML file and the second note from the corpus. Their keys are
    // kept as digits only so that events and file names can be built from them.
    TNFe& amostra = componente.ListaNotas().NovaNota().NFe;
    LerAmostra(amostra, "nfeProc_nfce_pr_4.00.xml");
    chaveAmostra = OnlyNumber(amostra.infNFe.Id);
    TNFe& corpus = componente.ListaNotas().NovaNota().NFe;
    NotaAutorizada(corpus);
    chaveCorpus = OnlyNumber(corpus.infNFe.Id);
  }

  void IncluirEvento(const std::string& chave) {
    // Every event added is a cancellation with sequence 1 for the given key. The Id joins a fixed
    // prefix, the key and "01", which is the same pattern NomeDoPdf uses for file names.
    TInfEvento& e = componente.Eventos().Evento.IncluirItem().InfEvento;
    e.tpEvento = teCancelamento;
    e.chNFe = chave;
    e.nSeqEvento = 1;
    e.Id = "ID110111" + chave + "01";
    e.detEvento.xJust = "Venda desfeita a pedido do cliente";
  }

  static std::string TituloPdf(const std::string& pdf) {
    const std::string info = Executar("pdfinfo '" + pdf + "'");
    const size_t p = info.find("Title:");
    // Returns the text after "Title:" up to the end of that line, trimmed, or "" when pdfinfo
    // shows no title.
    return p == std::string::npos ? "" : Trim(info.substr(p + 6, info.find('\n', p) - p - 6));
  }
  std::string NomeDoPdf(const std::string& chave) { return pasta / ("110111" + chave + "01-procEventoNFe.pdf"); }
};

TEST_F(ImpressoraEventos, UmPdfPorEventoComANotaDaSuaChave) {
  CarregarNotas();
  const std::string chaveSemNota = "35240511222333000181650010000099991102030405";
  // The middle key belongs to no loaded note, so its event prints without a note and its PDF gets
  // no title.
  for (const std::string& chave : {chaveCorpus, chaveSemNota, chaveAmostra}) IncluirEvento(chave);

  danfe.ImprimirEVENTOPDF();
  const std::vector<std::string> arquivos = {NomeDoPdf(chaveCorpus), NomeDoPdf(chaveSemNota), NomeDoPdf(chaveAmostra)};
  // One file is written per event, in event order, and the paths are joined with CRLF.
  EXPECT_EQ(danfe.ArquivoPDF(), arquivos[0] + "\r\n" + arquivos[1] + "\r\n" + arquivos[2]);
  EXPECT_EQ(TituloPdf(arquivos[0]), "Evento - Nota fiscal nº 000.001.234");
  EXPECT_EQ(TituloPdf(arquivos[1]), "");
  EXPECT_EQ(TituloPdf(arquivos[2]), "Evento - Nota fiscal nº 000.001.305");
  EXPECT_NE(TextoPdf(arquivos[2]).find("ANA F. ZCHROTKE MARTIN SORVETERIA"), std::string::npos);

  // A given note goes with every event.
  danfe.ImprimirEVENTOPDF(&componente.ListaNotas().NotaPorIndice(0).NFe);
  for (const std::string& arquivo : arquivos) EXPECT_EQ(TituloPdf(arquivo), "Evento - Nota fiscal nº 000.001.305");

  // One name for all: each PDF replaces the previous one.
  danfe.SetNomeDocumento("evento");
  danfe.ImprimirEVENTOPDF();
  const std::string unico = pasta / "evento.pdf";
  EXPECT_EQ(danfe.ArquivoPDF(), unico + "\r\n" + unico + "\r\n" + unico);
  EXPECT_EQ(TituloPdf(unico), "Evento - Nota fiscal nº 000.001.305");
}

// Which event reaches the stream, which note goes with it, and that the
// stream holds one document.
TEST_F(ImpressoraEventos, StreamTerminaComUmSoDocumento) {
  auto pdfDoStream = [this](TNFe* nota) {
    // The stream starts with junk. After printing it must begin with "%PDF-" and contain no second
    // PDF header, so only one document is left in it.
    std::stringstream s("lixo de antes");
    danfe.ImprimirEVENTOPDF(s, nota);
    const std::string bytes = s.str();
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(bytes.find("%PDF-", 1), std::string::npos);
    GravarTextoNoArquivo(pasta / "s.pdf", bytes);
    return TituloPdf(pasta / "s.pdf");
  };
  IncluirEvento("35240511222333000181650010000099991102030405");
  TNFe avulsa;
  NotaAutorizada(avulsa);
  // No loaded note: the event of the given note, else the first without one.
  EXPECT_EQ(pdfDoStream(&avulsa), "");
  IncluirEvento(OnlyNumber(avulsa.infNFe.Id));
  // Once an event matches the note passed in, that note's title is used.
  EXPECT_EQ(pdfDoStream(&avulsa), "Evento - Nota fiscal nº 000.001.234");
  EXPECT_EQ(pdfDoStream(nullptr), "");

  // Loaded notes: every event in turn, the last one stays.
  CarregarNotas();
  // With notes loaded, every event is printed into the stream in turn. The last event belongs to
  // the sample, so its title is the one that stays.
  IncluirEvento(chaveAmostra);
  EXPECT_EQ(pdfDoStream(nullptr), "Evento - Nota fiscal nº 000.001.305");
}

TEST_F(ImpressoraEventos, InutilizacaoDoComponenteEmArquivoEStream) {
  TinutNFe& inut = componente.Inutilizacao();
  inut.tpAmb = taHomologacao;
  inut.cUF = 52;
  inut.ano = 25;
  inut.CNPJ = "00000000000000";
  inut.modelo = 55;
  inut.serie = 3;
  inut.nNFIni = inut.nNFFin = 53;
  inut.xJust = "Numero pulado por falha no sistema";
  // The request XML is built first because that is what fills the Id the file is named after.
  inut.MontarXml("http://www.portalfiscal.inf.br/nfe");
  ASSERT_FALSE(inut.ID.empty());
  inut.RetInutNFe.XmlRetorno = SeparaDados(
      LerArquivo(orv::teste::PastaTestdata() + "/soap/responses/inutilizacao_go_cnpj_4.00.xml"), "nfeResultMsg");
  // A stored response is interpreted to fill the protocol, status and date that the PDF prints.
  ASSERT_TRUE(inut.RetInutNFe.InterpretarResposta());

  danfe.ImprimirINUTILIZACAOPDF();
  // The file name is the Id's digits followed by "-procInutNFe.pdf".
  const std::string arquivo = pasta / (OnlyNumber(inut.ID) + "-procInutNFe.pdf");
  EXPECT_EQ(danfe.ArquivoPDF(), arquivo);
  const std::string texto = TextoPdf(arquivo);
  for (const char* esperado : {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "53 a 53", "102 - Inutilização de número homologado",
                               "152250025831513 10/02/2025 14:31:01", "HOMOLOGAÇÃO - SEM VALOR FISCAL"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

  std::stringstream s;
  danfe.ImprimirINUTILIZACAOPDF(s);
  GravarTextoNoArquivo(pasta / "s.pdf", s.str());
  EXPECT_EQ(PaginasPdf(pasta / "s.pdf"), 1);
}

TEST_F(ImpressoraEventos, SemComponenteNadaSeImprime) {
  danfe.SetOrvNFe(nullptr);
  std::stringstream s;
  TNFe nfe;
  // All six event and voiding operations, whether printing, writing a file or writing a stream,
  // must throw the same exception when no component is set.
  const std::vector<std::function<void()>> operacoes = {
      [&] { danfe.ImprimirEVENTO(&nfe); },        [&] { danfe.ImprimirEVENTOPDF(&nfe); },
      [&] { danfe.ImprimirEVENTOPDF(s, &nfe); },  [&] { danfe.ImprimirINUTILIZACAO(&nfe); },
      [&] { danfe.ImprimirINUTILIZACAOPDF(&nfe); }, [&] { danfe.ImprimirINUTILIZACAOPDF(s, &nfe); },
  };
  for (const auto& operacao : operacoes) {
    try {
      operacao();
      ADD_FAILURE() << "sem erro";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Componente OrvNFe não atribuído");
    }
  }
}

}  // namespace
}  // namespace orv

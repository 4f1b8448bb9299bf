// The voiding page: the range and the answer on an A4 PDF read back with
// poppler, the document information with a note, and the footer's credits.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/nfe_dainut_rl.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/services/voiding/inut_nfe.h"

namespace orv {
namespace {

using namespace danfce_teste;

// Fixture for the voiding page. Each test gets a fresh report component, voiding response and
// temporary folder, and the folder is the root of every PDF path the tests write.
class Inutilizacao : public ::testing::Test {
 protected:
  TOrvNFeDANFeRL danfe;
  TinutNFe inut;
  TPastaTemporaria pasta;

  // Preview and status are switched off so that preparing and saving show no window. The
  // justification holds two '|' separators, which CamposJustificativaECreditos expects to come out
  // as three rllJustificativa lines.
  void SetUp() override {
    danfe.MostraPreview = danfe.MostraStatus = false;
    TRetInutNFe& r = inut.RetInutNFe;
    r.tpAmb = taHomologacao;
    r.cStat = 102;
    r.xMotivo = "Inutilização de número homologado";
    r.xJust = "FALHA NO SISTEMA|NUMERACAO PULADA|SEM USO";
    r.cUF = 35;
    r.ano = 24;
    r.modelo = 65;
    r.serie = 1;
    r.nNFIni = 10;
    r.nNFFin = 15;
    r.dhRecbto = EncodeDateTime(2024, 5, 10, 9, 15, 0, 0);
    // The protocol and the receipt time above are checked as one printed text, the protocol
    // followed by the date and the time to the second.
    r.nProt = "135240000999999";
  }
  // Prepares the page with no note attached (nullptr). If preparation yields no pages, it returns
  // an empty page instead of indexing an empty vector, so the failed EXPECT is what gets reported.
  TPreparedPage Pagina() {
    TPreparedReport p;
    EXPECT_TRUE(TfrmNFeDAInutRL::PrepararPaginas(danfe, inut, nullptr, p));
    return p.Pages.empty() ? TPreparedPage{} : p.Pages[0];
  }
};

TEST_F(Inutilizacao, PdfDaRespostaComNota) {
  TNFe nfe;
  NotaAutorizada(nfe);
  nfe.dest.xNome = "JOSE";
  nfe.dest.CNPJCPF = "12345678909";
  // The "sub" folder does not exist yet and the test never creates it, so the page-count assertion
  // only passes if saving creates the folder itself.
  const std::string pdf = pasta / "sub/inut-procInutNFe.pdf";
  TfrmNFeDAInutRL::SalvarPDF(danfe, inut, &nfe, pdf);
  ASSERT_EQ(PaginasPdf(pdf), 1);
  // 595 x 842 points is the A4 size in PDF points, with a tolerance of 1 for rounding.
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  EXPECT_NEAR(largura, 595, 1);
  EXPECT_NEAR(altura, 842, 1);
  // Given a note, the PDF's document information carries a title and a subject built from its
  // number, issue date, recipient name and CNPJ.
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Inutilização - Nota fiscal nº 000.001.234"), std::string::npos) << info;
  EXPECT_NE(info.find("Número:000.001.234; Data de emissão: 10/05/2024; Destinatário: JOSE; CNPJ: 12345678909"),
            std::string::npos)
      << info;
  const std::string texto = TextoPdf(pdf);
  for (const char* esperado :
       {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "Não possui valor fiscal, simples representação do fato indicado abaixo.",
        "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", "NÚMERAÇÃO INUTILIZADA", "10 a 15",
        "HOMOLOGAÇÃO - SEM VALOR FISCAL", "102 - Inutilização de número homologado",
        "135240000999999 10/05/2024 09:15:00", "DATA E HORA DA IMPRESSÃO: ", "Orvelin - Automação Comercial"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("EMITENTE"), std::string::npos);  // the issuer band stays hidden

  // Without a note: the same page, no document information.
  std::stringstream s;
  TfrmNFeDAInutRL::SalvarPDF(danfe, inut, nullptr, s);
  GravarTextoNoArquivo(pasta / "s.pdf", s.str());
  EXPECT_EQ(Executar("pdfinfo '" + pasta / "s.pdf" + "'").find("Nota fiscal"), std::string::npos);
  // A file name made only of blanks is refused with an Exception instead of producing a file.
  EXPECT_THROW(TfrmNFeDAInutRL::SalvarPDF(danfe, inut, nullptr, std::string("  ")), Exception);
}

TEST_F(Inutilizacao, CamposJustificativaECreditos) {
  // The fields are read from the first prepared page by control name. FindAll returns every placed
  // piece of a control, which is how the split justification lines are collected.
  TPreparedPage p = Pagina();
  EXPECT_EQ(p.Find("rllSerie")->Text, "1");
  EXPECT_EQ(p.Find("rllOrgao")->Text, "35");
  std::vector<std::string> linhas;
  for (const TPlacedItem* it : p.FindAll("rllJustificativa")) linhas.push_back(it->Text);
  EXPECT_EQ(linhas, (std::vector<std::string>{"FALHA NO SISTEMA", "NUMERACAO PULADA", "SEM USO"}));
  EXPECT_EQ(p.Find("rllLinha1")->Font.Name, "Times New Roman");

  struct Caso {
    std::string Sistema, Usuario, Esperado;
  };
  // Credit line cases: system and user are joined with " - "; blank parts are trimmed away; when
  // both are empty the default credit text is printed.
  for (const Caso& c : {Caso{"Loja", "ANA", "Loja - ANA"}, Caso{"  ", "ANA", "ANA"}, Caso{" Loja ", "", "Loja"},
                        Caso{"", "", "Orvelin"}}) {
    danfe.Sistema = c.Sistema;
    danfe.Usuario = c.Usuario;
    EXPECT_EQ(Pagina().Find("rllblSistema")->Text, c.Esperado);
  }
  // Switching to production changes the environment label, and choosing Courier New changes the
  // font of rllLinha1.
  inut.RetInutNFe.tpAmb = taProducao;
  danfe.Fonte().Nome = nfCourierNew;
  p = Pagina();
  EXPECT_EQ(p.Find("rllTipoAmbiente")->Text, "PRODUÇÃO");
  EXPECT_EQ(p.Find("rllLinha1")->Font.Name, "Courier New");
  // 16 - 4/3 ≈ 14.667 px: at 96 px per inch and 72 pt per inch, 4/3 px equals one point.
  EXPECT_NEAR(p.Find("rllLinha1")->Font.Size, 16 - 4.0 / 3, 1e-9);  // one point smaller
}

}  // namespace
}  // namespace orv

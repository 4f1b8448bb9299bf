// The simplified and label DANFe: PDFs read back with poppler and zbar, and
// the filled bands read from the prepared pages.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_etiqueta.h"
#include "nfe/danfe/danfe_rl_simplificado.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/document/tests/nfe_corpus_cases.h"

namespace orv {
namespace {

using namespace danfce_teste;

// An authorised NF-e of the corpus with its invoice and two duplicates.
void NotaNFeAutorizada(TNFe& nfe, int itens = 3) {
  // Builds the base corpus note with the requested item count, then runs only the corpus case
  // whose name is exactly "Cobranca"; every other corpus case is skipped, so the note differs from
  // the base one only by that case and the fields set below.
  corpus::NotaNFe(nfe, itens);
  for (const corpus::CasoCorpus& c : corpus::kCorpus)
    if (std::string(c.nome) == "Cobranca") c.ajustar(nfe);
  // The Id is "NFe" plus the key computed from the note, so OnlyNumber(Id) is the key alone; the
  // barcode checks compare against that.
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  // The invoice band checks in the duplicates test rely on the note being version 4.00.
  nfe.infNFe.versao = 4.00;
  nfe.infAdic.infCpl = "PEDIDO 4471 ENTREGA NO PERIODO DA MANHA";
  // Fifteen in approximate taxes is what the tributes line prints as "15,00".
  nfe.total.ICMSTot.vTotTrib = Currency::FromDouble(15);
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000123456";
  // Date-time values here count in days, so 1/1440 places the receipt exactly one minute after
  // emission; the protocol test expects that time in its formatted string.
  nfe.procNFe.dhRecbto = nfe.ide.dhEmi + 1.0 / 1440;
  nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
}

// Every test gets a fresh temporary folder and a fresh printer object, so options changed in one
// test never reach another.
class DANFeSimplificadoTest : public ::testing::Test {
 protected:
  DANFeSimplificadoTest() {
    danfe.MostraStatus = false;
    danfe.MostraPreview = false;
    // PDFs are written straight into the fixture's temporary folder.
    danfe.SetPathPDF(pasta / "");
  }

  // Prints the single note to PDF and returns the file name the printer reports for it.
  std::string Pdf(TNFe& nfe) {
    danfe.ImprimirDANFEPDF(&nfe);
    return danfe.ArquivoPDF();
  }

  std::string Barras(const std::string& pdf) {
    const std::string base = pasta / "barras";
    // Renders only page 1 at 300 dpi into one PNG named after base; paths are single-quoted for
    // the shell.
    Executar("pdftoppm -r 300 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + base + "'");
    // zbarimg runs with every symbology disabled except Code 128 and prints the raw payload; Trim
    // drops the trailing newline so the result compares directly with the key digits.
    return Trim(Executar("zbarimg --quiet --raw -Sdisable -Scode128.enable '" + base + ".png'"));
  }

  // The pages of the layout the printer chooses, without a PDF.
  template <class TForm>
  TPreparedPage Pagina(TNFe& nfe) {
    // PrepararNotas lays out the notes with a new form made by the factory and the given printer
    // settings, returning prepared pages without writing any PDF.
    std::vector<TNFe*> notas{&nfe};
    TPreparedReport r =
        TfrlDANFeRL::PrepararNotas([] { return std::make_unique<TForm>(); }, danfe, notas);
    // Every layout tested here must fit the note on one page; the first page is returned either
    // way.
    EXPECT_EQ(r.Pages.size(), 1u);
    return r.Pages.at(0);
  }
  static std::string Texto(const TPreparedPage& p, const std::string& nome) {
    std::string texto;
    // Joins the Text of every item with that name, newline-separated, in FindAll's order; when no
    // item exists the result is empty, which the status checks use for a hidden label.
    for (const TPlacedItem* i : p.FindAll(nome)) texto += (texto.empty() ? "" : "\n") + i->Text;
    return texto;
  }

  std::string Logo() {
    // A 60x40 solid black image; its size matches the explicit logo size checked in the label
    // test.
    QImage imagem(60, 40, QImage::Format_RGB32);
    imagem.fill(QColor(0, 0, 0));
    const std::string arquivo = pasta / "logo.png";
    EXPECT_TRUE(imagem.save(QString::fromStdString(arquivo)));
    return arquivo;
  }

  // Members are destroyed in reverse order, so the printer goes away before the folder holding its
  // PDFs is removed.
  TPastaTemporaria pasta;
  TOrvNFeDANFeRL danfe;
};

TEST_F(DANFeSimplificadoTest, SimplificadoNumaPaginaDe90mmComChaveItensTotaisEInformacoesDoPdf) {
  danfe.SetTipoDANFE(tiSimplificado);
  TNFe nfe;
  NotaNFeAutorizada(nfe);
  const std::string pdf = Pdf(nfe);
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  // 90 mm in points is 90 / 25.4 * 72, about 255.1, with one point of tolerance.
  EXPECT_NEAR(largura, 90 / 25.4 * 72, 1);
  EXPECT_GT(altura, 300);
  // The height must exceed 300 points and stay under 500 mm, about 1417 points.
  EXPECT_LT(altura, 500 / 25.4 * 72);

  const std::string texto = TextoPdf(pdf);
  // Each fragment must occur somewhere in the extracted text; streaming t names the one that is
  // missing.
  for (const char* t :
       {"DANFE Simplificado da NF-e", "CHAVE DE ACESSO", "Protocolo de Autorização", "135240000123456",
        "MERCADINHO BOM PRECO LTDA", "EMISSÃO NORMAL", "0 - ENTRADA / 1 - SAÍDA", "Número: 000.001.234 - Série: 001",
        "Emissão: 10/05/2024", "DESTINATÁRIO", "CLIENTE ATACADO LTDA", "AVENIDA BRASIL, 2000, JARDIM, CAMPINAS/ SP",
        "CPF/CNPJ: 99.888.777/0001-00 IE: 244000000112", "Descrição do Produto", "V.Unit. (R$)", "PRODUTO 3",
        "003", "Qtde Total de Itens", "Valor Total", "FATURA", "Fatura", "FAT-1", "DUPLICATAS", "10/06/2024",
        "10/07/2024", "Valor aprox. dos tributos: 15,00(", "%)(Fonte: IBPT)", "Informações Adicionais:",
        "PEDIDO 4471 ENTREGA NO PERIODO DA MANHA"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  // A production note shows no homologation warning, and the total-value caption belongs only to
  // the label variant.
  EXPECT_EQ(texto.find("HOMOLOGAC"), std::string::npos);
  EXPECT_EQ(texto.find("VALOR TOTAL DA NOTA FISCAL"), std::string::npos);
  EXPECT_EQ(Barras(pdf), OnlyNumber(nfe.infNFe.Id));

  // pdfinfo prints the document metadata, where the title and subject built from the note must
  // appear.
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("DANFE - Nota fiscal nº 000.001.234"), std::string::npos) << info;
  EXPECT_NE(info.find("Número:000.001.234; Data de emissão: 10/05/2024; Destinatário: CLIENTE ATACADO LTDA"),
            std::string::npos)
      << info;
}

TEST_F(DANFeSimplificadoTest, EtiquetaDoSimplificadoSoComOTotal) {
  danfe.SetTipoDANFE(tiSimplificado);
  danfe.Etiqueta = true;  // the simplified type wins over the label form
  TNFe nfe;
  NotaNFeAutorizada(nfe);
  const std::string pdf = Pdf(nfe);
  // Even with the label option on, the page stays 90 mm wide.
  EXPECT_NEAR(TamanhoPaginaPdf(pdf).first, 90 / 25.4 * 72, 1);
  const std::string texto = TextoPdf(pdf);
  for (const char* t : {"DANFE Simplificado - Etiqueta", "VALOR TOTAL DA NOTA FISCAL:", "CLIENTE ATACADO LTDA",
                        "Informações Adicionais:"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  // The label variant leaves out the item list, billing and tax-estimate sections.
  for (const char* t : {"PRODUTO 1", "Descrição do Produto", "Qtde Total de Itens", "FATURA", "DUPLICATAS",
                        "Valor aprox. dos tributos"})
    EXPECT_EQ(texto.find(t), std::string::npos) << t;
  EXPECT_EQ(Barras(pdf), OnlyNumber(nfe.infNFe.Id));
}

TEST_F(DANFeSimplificadoTest, EtiquetaNumaPaginaDe110mmComEmitenteAntesDaChave) {
  danfe.Etiqueta = true;
  TNFe nfe;
  NotaNFeAutorizada(nfe);
  const std::string pdf = Pdf(nfe);
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  // 110 mm is about 311.8 points; the height limit of 160 mm is about 453.5 points.
  EXPECT_NEAR(largura, 110 / 25.4 * 72, 1);
  EXPECT_LT(altura, 160 / 25.4 * 72);

  const std::string texto = TextoPdf(pdf);
  for (const char* t : {"DANFE Etiqueta - Etiqueta", "EMISSÃO NORMAL", "Número: 000.001.234 - Série: 001",
                        "Chave de Acesso para Consulta", "Protocolo de Autorização", "Destinatário",
                        "CLIENTE ATACADO LTDA", "Dados Adicionais", "PEDIDO 4471"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  for (const char* t : {"PRODUTO 1", "FATURA", "DUPLICATAS", "Valor aprox.", "VALOR TOTAL"})
    EXPECT_EQ(texto.find(t), std::string::npos) << t;
  // The issuer's name must come before the key caption in reading order; if the issuer is absent,
  // find returns npos and the check fails.
  EXPECT_LT(texto.find("MERCADINHO BOM PRECO"), texto.find("Chave de Acesso para Consulta"));
  EXPECT_EQ(Barras(pdf), OnlyNumber(nfe.infNFe.Id));
  EXPECT_NE(Executar("pdfinfo '" + pdf + "'").find("DANFE - Nota fiscal nº 000.001.234"), std::string::npos);
}

// Each message that applies replaces the one before; both layouts share them.
TEST_F(DANFeSimplificadoTest, MensagemDeStatusEDescricaoDoProtocolo) {
  // One scenario: how the note or printer is changed, and the three label texts expected
  // afterwards.
  struct Caso {
    const char* nome;
    std::function<void(TNFe&, TOrvNFeDANFeRL&)> ajustar;
    const char* status;  // empty: hidden
    const char* protocolo;
    const char* tipoEmissao;
  };
  // The scenarios cover production, homologation, cancellation by status or by the printer flag,
  // denial, rejection with its reason text, and FS-DA contingency without a status.
  const Caso casos[] = {
      {"autorizada", [](TNFe&, TOrvNFeDANFeRL&) {}, "", "Protocolo de Autorização", "EMISSÃO NORMAL"},
      {"homologacao", [](TNFe& n, TOrvNFeDANFeRL&) { n.ide.tpAmb = taHomologacao; },
       "HOMOLOGAÇÂO - SEM VALOR FISCAL", "Protocolo de Autorização", "EMISSÃO NORMAL"},
      {"cancelada em homologacao",
       [](TNFe& n, TOrvNFeDANFeRL&) {
         n.ide.tpAmb = taHomologacao;
         n.procNFe.cStat = 101;
       },
       "NF-e CANCELADA", "Protocolo de Homologação de Cancelamento", "EMISSÃO NORMAL"},
      {"cancelada pelo componente", [](TNFe&, TOrvNFeDANFeRL& d) { d.Cancelada = true; }, "NF-e CANCELADA",
       "Protocolo de Autorização", "EMISSÃO NORMAL"},
      {"denegada", [](TNFe& n, TOrvNFeDANFeRL&) { n.procNFe.cStat = 110; }, "NF-e DENEGADA",
       "Protocolo de Denegação de Uso", "EMISSÃO NORMAL"},
      {"rejeitada",
       [](TNFe& n, TOrvNFeDANFeRL&) {
         n.procNFe.cStat = 204;
         n.procNFe.xMotivo = "Rejeicao: Duplicidade de NF-e";
       },
       "Rejeicao: Duplicidade de NF-e", "Protocolo de Autorização:", "EMISSÃO NORMAL"},
      {"contingencia FS-DA",
       [](TNFe& n, TOrvNFeDANFeRL&) {
         n.ide.tpEmis = teFSDA;
         n.procNFe.cStat = 0;
       },
       "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos", "Protocolo de Autorização:",
       "CONTINGENCIA FS-DA"},
  };
  for (const Caso& c : casos) {
    for (bool etiqueta : {false, true}) {
      SCOPED_TRACE(std::string(c.nome) + (etiqueta ? " etiqueta" : " simplificado"));
      TNFe nfe;
      NotaNFeAutorizada(nfe);
      // The printer is shared across iterations and one scenario sets Cancelada, so it is cleared
      // before each scenario's own change.
      danfe.Cancelada = false;
      c.ajustar(nfe, danfe);
      // The same expectations are checked on the simplified and the label form, each laid out from
      // a fresh note.
      const TPreparedPage p = etiqueta ? Pagina<TfrlDANFeRLEtiqueta>(nfe) : Pagina<TfrlDANFeRLSimplificado>(nfe);
      EXPECT_EQ(Texto(p, "rllMsgTipoEmissao"), c.status);
      EXPECT_EQ(Texto(p, "rllDescricao"), c.protocolo);
      EXPECT_EQ(Texto(p, "rllTipoEmissao"), c.tipoEmissao);
    }
  }
}

TEST_F(DANFeSimplificadoTest, ProtocoloDoComponenteOuDaNota) {
  TNFe nfe;
  NotaNFeAutorizada(nfe);
  // The protocol label joins the note's protocol number with its receipt time formatted as date
  // and time.
  EXPECT_EQ(Texto(Pagina<TfrlDANFeRLSimplificado>(nfe), "rllProtocolo"), "135240000123456 10/05/2024 14:31:00");
  nfe.procNFe.dhRecbto = 0;
  // With no receipt time only the number and a trailing space remain.
  EXPECT_EQ(Texto(Pagina<TfrlDANFeRLSimplificado>(nfe), "rllProtocolo"), "135240000123456 ");
  danfe.Protocolo = "999 01/01/2024";
  // A protocol set on the printer replaces the note's number and time entirely.
  EXPECT_EQ(Texto(Pagina<TfrlDANFeRLSimplificado>(nfe), "rllProtocolo"), "999 01/01/2024");
}

TEST_F(DANFeSimplificadoTest, DuplicatasAteQuinzeEFaturaConformeOpcoes) {
  TNFe nfe;
  NotaNFeAutorizada(nfe);
  nfe.cobr.dup.Clear();
  // Twenty duplicates D01 to D20, each due 30 days after the previous one, with value equal to its
  // index.
  for (int i = 1; i <= 20; ++i) {
    auto& d = nfe.cobr.dup.IncluirItem();
    d.nDup = "D" + IntToStrZero(i, 2);
    d.dVenc = nfe.ide.dhEmi + 30 * i;
    d.vDup = Currency::FromDouble(i);
  }
  TPreparedPage p = Pagina<TfrlDANFeRLSimplificado>(nfe);
  EXPECT_EQ(Texto(p, "rllFatNum1"), "D01");
  EXPECT_EQ(Texto(p, "rllFatNum15"), "D15");
  EXPECT_EQ(Texto(p, "rllFatValor15"), "15,00");
  // No placed item may hold D16, so the band stops at the fifteenth duplicate.
  for (const TPlacedItem& i : p.Items) EXPECT_EQ(i.Text.find("D16"), std::string::npos);
  // The band is sized for 15 rows: the tributes band follows 330 pixels under its top.
  const TPlacedItem* titulo = p.Find("RLLabel18");
  const TPlacedItem* tributos = p.Find("rllTributos");
  ASSERT_TRUE(titulo && tributos);
  // Traced: 22 pixels per row times 15 rows is 330, plus 4 minus 1 gives 333, allowed to differ by
  // half a pixel.
  EXPECT_NEAR(tributos->Box.Top - titulo->Box.Top, 22 * 15 + 4 - 1, 0.5);

  // The invoice of a 4.00 note: "Fatura" with its number and amounts, or no band.
  EXPECT_EQ(Texto(p, "RlbDadoPagamento"), "Fatura");
  EXPECT_EQ(Texto(p, "RlbDadoValorLiquido"), "25,00");
  // With no invoice number the invoice band is not placed at all.
  nfe.cobr.fat.nFat.clear();
  p = Pagina<TfrlDANFeRLSimplificado>(nfe);
  EXPECT_EQ(p.Find("RlbDadoPagamento"), nullptr);

  // Turning off the duplicate field removes even the first duplicate row.
  danfe.ExibeCampoDuplicata = false;
  EXPECT_EQ(Pagina<TfrlDANFeRLSimplificado>(nfe).Find("rllFatNum1"), nullptr);
}

TEST_F(DANFeSimplificadoTest, ColunaCSTPeloRegimeDoEmitenteETributosDeNotaZerada) {
  struct Caso {
    TRegimeTributario crt;
    const char* titulo;
    const char* celula;
  };
  // Simples Nacional and MEI issuers get the combined header and a cell built from the item's
  // CSOSN 102; excess-sublimit and normal issuers get the CST header and cell "000" although the
  // same CSOSN is set.
  for (const Caso& c : {Caso{rtSimplesNacional, "Csosn/Cst", "0102"}, Caso{rtMicroempreendedorIndividual, "Csosn/Cst", "0102"},
                        Caso{rtSimplesExcessoSublimite, "Cst", "000"}, Caso{rtRegimeNormal, "Cst", "000"}}) {
    SCOPED_TRACE(c.titulo + std::string(" ") + c.celula);
    TNFe nfe;
    NotaNFeAutorizada(nfe, 1);
    nfe.emit.CRT = c.crt;
    nfe.det.ItemNaPosicao(0).imposto.ICMS.CSOSN = csosn102;
    const TPreparedPage p = Pagina<TfrlDANFeRLSimplificado>(nfe);
    EXPECT_EQ(Texto(p, "rlCST"), c.titulo);
    EXPECT_EQ(Texto(p, "rlmProdutoCST"), c.celula);
  }
  TNFe nfe;
  NotaNFeAutorizada(nfe, 1);
  // With a zero note total the tax percentage prints as 0,00% rather than failing on the division.
  nfe.total.ICMSTot.vNF = Currency();
  EXPECT_EQ(Texto(Pagina<TfrlDANFeRLSimplificado>(nfe), "rllTributos"),
            "Valor aprox. dos tributos: 15,00(0,00%)(Fonte: IBPT)");
}

TEST_F(DANFeSimplificadoTest, LogoDoEmitenteOuBandaReduzida) {
  TNFe nfe;
  NotaNFeAutorizada(nfe);
  // Without a logo the issuer band shrinks to 80 pixels, its texts at the top.
  TPreparedPage p = Pagina<TfrlDANFeRLSimplificado>(nfe);
  EXPECT_EQ(p.Find("rliLogo"), nullptr);
  // Without a logo the type-of-emission label sits 80 - 1 + 3 = 82 pixels below the top of the
  // issuer text.
  EXPECT_NEAR(p.Find("rllTipoEmissao")->Box.Top - p.Find("rlmEmitente")->Box.Top, 80 - 1 + 3, 0.5);
  danfe.Logo = Logo();
  p = Pagina<TfrlDANFeRLSimplificado>(nfe);
  ASSERT_NE(p.Find("rliLogo"), nullptr);
  // With a logo the issuer text starts 68 pixels below the logo's top.
  EXPECT_NEAR(p.Find("rlmEmitente")->Box.Top - p.Find("rliLogo")->Box.Top, 68, 0.5);

  // The label takes the logo's size from the printer: none by default, else
  // the size given, or the box of the expanded-logo settings.
  p = Pagina<TfrlDANFeRLEtiqueta>(nfe);
  const TPlacedItem* logo = p.Find("rliLogo");
  // By default the label either places no logo item or places one with zero area.
  EXPECT_TRUE(logo == nullptr || logo->Box.Width * logo->Box.Height == 0);
  danfe.TamanhoLogoWidth = 60;
  danfe.TamanhoLogoHeight = 40;
  // The page is kept in p so the pointer returned by Find stays valid while it is checked.
  logo = (p = Pagina<TfrlDANFeRLEtiqueta>(nfe)).Find("rliLogo");
  ASSERT_NE(logo, nullptr);
  EXPECT_NEAR(logo->Box.Width, 60, 0.5);
  EXPECT_NEAR(logo->Box.Height, 40, 0.5);
  // With both the explicit 60x40 size and the expanded-logo box set, the label uses the box, 90 by
  // 50.
  danfe.ExpandeLogoMarcaConfig().Altura = 50;
  danfe.ExpandeLogoMarcaConfig().Largura = 90;
  logo = (p = Pagina<TfrlDANFeRLEtiqueta>(nfe)).Find("rliLogo");
  ASSERT_NE(logo, nullptr);
  EXPECT_NEAR(logo->Box.Width, 90, 0.5);
  EXPECT_NEAR(logo->Box.Height, 50, 0.5);
}

}  // namespace
}  // namespace orv

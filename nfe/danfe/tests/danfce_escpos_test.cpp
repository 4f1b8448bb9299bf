// The DANFCe in the receipt printer's tags: the buffer entries of each
// layout, the bytes an ESC/POS printer receives, and the refusals.
#include <gmock/gmock.h>

#include <memory>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/tests/danfce_escpos_fixture.h"
#include "nfe/services/component/orv_nfe.h"
#include "test_support/build_paths.h"

namespace orv::danfce_teste {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds a run of n spaces, so the padded columns of an expected line can be written as counts
// that add up to the layout's width.
std::string Sp(int n) { return std::string(n, ' '); }

// Builds the tail of a page-mode region tag. Direction, top and spacing are fixed at 0; left,
// height and width are given in dots, and the tag closes mp_configurar.
std::string Regiao(int esquerda, int altura, int largura) {
  return "<mp_direcao>0</mp_direcao><mp_esquerda>" + std::to_string(esquerda) +
         "</mp_esquerda><mp_topo>0</mp_topo><mp_altura>" + std::to_string(altura) +
         "</mp_altura><mp_largura>" + std::to_string(largura) +
         "</mp_largura><mp_espaco>0</mp_espaco></mp_configurar>";
}

// The full receipt, one buffer entry at a time, for an identified consumer with an address, a
// two-part note, an observation field, a tax total and a system name. Condensed lines fill 64
// columns, e.g. "Qtde. total de itens" (20) + 41 spaces + "002" (3) = 64, and expanded lines fill
// 32, e.g. "Valor total R$" (14) + 13 + "50,00" (5).
TEST_F(DANFCeEscPosTest, ReciboComumEntradaPorEntrada) {
  nfe.dest.CNPJCPF = "12345678909";
  nfe.dest.xNome = " MARIA DA SILVA ";
  nfe.dest.enderDest.xLgr = "RUA A";
  nfe.dest.enderDest.nro = "10";
  nfe.dest.enderDest.xBairro = "CENTRO";
  nfe.dest.enderDest.xMun = "SAO PAULO";
  nfe.dest.enderDest.UF = "SP";
  nfe.infAdic.infCpl = "Obrigado|Volte sempre";
  TobsContCollectionItem& obs = nfe.infAdic.obsCont.IncluirItem();
  obs.xCampo = "Caixa";
  obs.xTexto = "01";
  nfe.total.ICMSTot.vTotTrib = corpus::Valor(700);
  danfce.Sistema = "Orvelin PDV";

  danfce.ImprimirDANFE(&nfe);

  // Read after printing, so the expectation uses the exact text the printout carried in the QR
  // tag.
  const std::string qr = nfe.infNFeSupl.qrCode;
  EXPECT_THAT(
      entradas,
      ElementsAre(
          "</zera></ce></lf></logo>", "</ce><c>CNPJ: 11.222.333/0001-81 <n>MERCADINHO BOM PRECO LTDA</n>",
          "<c>RUA DAS FLORES, 100  CENTRO SAO PAULO-SP 01001-000",
          "</ce></fn><c>Fone:<n>(11)3333-4444</n> I.E.:111.111.111.111",
          "</ce><c><n>Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica</n>",
          "</ae><c>#   Código   Descrição   Qtde   Un    Valor unit.    Valor total", "</ae><c>001 P1 PRODUTO 1",
          "</ae><c>2" + Sp(15) + "UN" + Sp(5) + "X 12,50" + Sp(29) + "25,00", "</ae><c>002 P2 PRODUTO 2",
          "</ae><c>2" + Sp(15) + "UN" + Sp(5) + "X 12,50" + Sp(29) + "25,00",
          "<c>Qtde. total de itens" + Sp(41) + "002", "</ae><c><e>Valor total R$" + Sp(13) + "50,00</e>",
          "<c>FORMA DE PAGAMENTO" + Sp(33) + "VALOR PAGO R$", "<c>Dinheiro" + Sp(51) + "55,00",
          "<c>Troco R$" + Sp(52) + "5,00", "</ce><c><n>Consulte pela Chave de Acesso em</n>",
          "</ce><c>https://www.nfce.fazenda.sp.gov.br/consulta",
          "</ce><c>3524 0511 2223 3300 0181 6500 1000 0012 3411 0203 0408",
          "</ce><c><n>CONSUMIDOR - CPF 123.456.789-09</n> \r\nMARIA DA SILVA\r\n<c>RUA A 10  CENTRO SAO PAULO SP\r\n",
          "</ce><c><n>NFC-e nº 000001234 Série 001 10/05/2024 14:30:00</n>\r\n"
          "<c><n>Protocolo de Autorização:</n> 135240000123456\r\n"
          "<c><n>Data de Autorização</n> 10/05/2024 14:31:00\r\n</fn>",
          kQRCode + qr + "</qrcode>\r\n", "<c>Caixa: 01", "<c>Obrigado\r\nVolte sempre",
          "<c>Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 7,00", "</ce><c>Orvelin PDV", "</corte>"));

  // Through the ESC/POS model: every byte reads, the QR code carries the note's text.
  const std::string bytes = NaPorta();
  // The bytes must form well-built ESC/POS, and exactly one QR code must be sent, holding the
  // note's text.
  EXPECT_TRUE(teste::EscPosBemFormado(bytes));
  EXPECT_THAT(QRCodesEnviados(bytes), ElementsAre(qr));
  // After sending, the printer's buffer is left with zero entries.
  EXPECT_EQ(impressora.Buffer().Count(), 0);
}

// Item layout with one line per item: code, description, quantity, unit and values share one
// 64-column line.
TEST_F(DANFCeEscPosTest, ItensEmUmaLinha) {
  danfce.SetImprimeEmUmaLinha(true);
  nfe.det[0].infAdProd = "LOTE 7";  // goes to the next line, under the description
  nfe.det[1].prod.xProd = "PRODUTO COM UMA DESCRICAO MUITO LONGA QUE NAO CABE";

  danfce.ImprimirDANFEResumido(&nfe);
  // The short receipt omits the item lines, and ImprimeItens is still true after it returns.
  EXPECT_THAT(entradas, Not(Contains(HasSubstr("001 P1"))));  // the short receipt has no items
  EXPECT_TRUE(danfce.ImprimeItens);

  // "001 P1 PRODUTO 1" (16) + 29 spaces + " 2 UN X 12,50 25,00" (19) = 64. The long description is
  // cut to 37 characters plus a space. The additional product info goes on the next line, indented
  // 7 spaces to match "001 P1 ".
  danfce.ImprimirDANFE(&nfe);
  // 64 columns: 38 are left for the description between code and quantity.
  EXPECT_THAT(Trecho("</ae><c>#   Código   Descrição   Qtde   Un    Valor unit.    Valor total", 3),
              ElementsAre(Not(HasSubstr("|")),
                          "</ae><c>001 P1 PRODUTO 1" + Sp(29) + " 2 UN X 12,50 25,00\r\n" + Sp(7) + "LOTE 7",
                          "</ae><c>002 P2 PRODUTO COM UMA DESCRICAO MUITO LONGA  2 UN X 12,50 25,00"));
}

// Item adjustments print on their own lines, and the item's net value appears only on its last
// adjustment line. Item 1: 25,00 - 1,00 + 2,00 = 26,00.
TEST_F(DANFCeEscPosTest, AjustesDoItemEDoTotal) {
  TProd& prod = nfe.det[0].prod;
  prod.vDesc = corpus::Valor(100);
  prod.vFrete = corpus::Valor(200);
  nfe.total.ICMSTot.vDesc = corpus::Valor(100);
  nfe.total.ICMSTot.vFrete = corpus::Valor(200);
  // 51,00 = 50,00 - 1,00 + 2,00. Only the discount and freight totals are set, so only those two
  // total lines follow "Valor total".
  nfe.total.ICMSTot.vNF = corpus::Valor(5100);
  nfe.det[1].prod.vOutro = corpus::Valor(50);

  danfce.ImprimirDANFE(&nfe);

  // The net value once, on the item's last adjustment line.
  EXPECT_THAT(Trecho("</ae><c>001 P1 PRODUTO 1", 5),
              ElementsAre(HasSubstr("P1"), HasSubstr("X 12,50"), "</ae><c>Desconto" + Sp(11) + "-1,00" + Sp(40),
                          "</ae><c>Frete" + Sp(11) + "+2,00" + Sp(38) + "26,00", "</ae><c>002 P2 PRODUTO 2"));
  // Item 2's 0,50 "Acréscimo" gives 25,50. Its line is 9 + 11 + 5 + 34 + 5 = 64 columns, and
  // nothing comes between it and the item count.
  EXPECT_THAT(Trecho("</ae><c>002 P2 PRODUTO 2", 4),
              ElementsAre(HasSubstr("P2"), HasSubstr("X 12,50"),
                          "</ae><c>Acréscimo" + Sp(11) + "+0,50" + Sp(34) + "25,50", HasSubstr("Qtde. total de itens")));
  // With adjustments, the expanded "Valor total" becomes a plain condensed line. The expanded
  // total is then "Valor a Pagar" at 51,00.
  EXPECT_THAT(Trecho("<c>Qtde. total de itens" + Sp(41) + "002", 6),
              ElementsAre(HasSubstr("itens"), "<c>Valor total R$" + Sp(45) + "50,00",
                          "<c>Desconto total" + Sp(45) + "-1,00", "<c>Frete total" + Sp(48) + "+2,00",
                          "</ae><c><e>Valor a Pagar R$" + Sp(11) + "51,00</e>", HasSubstr("FORMA DE PAGAMENTO")));
}

// With the QR code beside the texts, the tail of the receipt becomes one page-mode entry holding
// two regions.
TEST_F(DANFCeEscPosTest, QRCodeAoLadoDosTextosEmModoPagina) {
  danfce.ImprimeQRCodeLateral = true;
  danfce.ImprimirDANFE(&nfe);

  // 190 characters make a code 472 dots high; ten text lines of 62 dots are higher.
  const std::string qr = nfe.infNFeSupl.qrCode;
  // The QR region spans dots 17 to 270 (17 + 253), and the text region starts at 270 with width
  // 325. Both are 620 dots high, ten lines of 62, because that is more than the 472-dot code.
  // Texts are rewrapped to fit the narrower region.
  EXPECT_THAT(Trecho(" ", 4),
              ElementsAre(" ", "<mp>" + Regiao(17, 620, 253) + kQRCode + qr + "</qrcode>\r\n",
                          Regiao(270, 620, 325) +
                              "\r\n<c>CONSUMIDOR NÃO IDENTIFICADO\r\n"
                              "</ce><c><n>NFC-e nº 000001234 Série 001\r\n10/05/2024 14:30:00</n>\r\n"
                              "<c><n>Protocolo de \r\nAutorização:</n>\r\n135240000123456\r\n"
                              "<c><n>Data de Autorização</n>\r\n10/05/2024 14:31:00\r\n</fn>\r\n</mp>",
                          "</corte>"));
  const std::string bytes = NaPorta();
  EXPECT_TRUE(teste::EscPosBemFormado(bytes));
  EXPECT_THAT(QRCodesEnviados(bytes), ElementsAre(qr));
}

// With the logo beside the issuer, the header opens a page-mode block. The logo region is 0 to 270
// dots wide, and the text region starts at 270. The height is 310 (5 × 62), which is above the 250
// floor.
TEST_F(DANFCeEscPosTest, LogoAoLadoDoEmitenteEmModoPagina) {
  danfce.ImprimeLogoLateral = true;
  danfce.ImprimeNomeFantasia = true;
  // The file is not a monochrome bitmap, so the layout falls back to the printer's stored-logo
  // tag, "</lf></logo>".
  danfce.Logo = pasta / "nao-e-bitmap.png";  // not a monochrome bitmap: the printer's own logo
  danfce.ImprimirDANFE(&nfe);

  // Five lines of 62 dots; the logo region is never lower than 250.
  EXPECT_THAT(Trecho("</zera><mp>" + Regiao(0, 310, 270), 4),
              ElementsAre(HasSubstr("<mp>"), "</lf></logo>",
                          Regiao(270, 310, 325) +
                              "<c><n>BOM PRECO </n><n>MERCADINHO BOM PRECO LTDA</n> \r\n"
                              "CNPJ:11.222.333/0001-81 \r\nIE:111.111.111.111\r\n"
                              "RUA DAS FLORES, 100 CENTRO SAO \r\nPAULO-SP <n>(11)3333-4444</n></mp>",
                          HasSubstr("Documento Auxiliar")));
  EXPECT_TRUE(teste::EscPosBemFormado(NaPorta()));
}

TEST_F(DANFCeEscPosTest, LogoEmBitmapMonocromatico) {
  danfce.Logo = orv::teste::PastaFontes() + "/nfe/danfe/tests/data/logo_monocromatico.bmp";
  danfce.ImprimirDANFE(&nfe);
  // A monochrome bitmap path goes into a <bmp> tag in the very first entry, after the reset and
  // centre tags.
  EXPECT_EQ(entradas.front(), "</zera></ce><bmp>" + danfce.Logo + "</bmp>");
  const std::string bytes = NaPorta();
  EXPECT_TRUE(teste::EscPosBemFormado(bytes));
  // The bitmap reaches the port as alignment, two GS ( L commands and a line feed.
  EXPECT_THAT(teste::NomesEscPos(bytes), HasSubstr("ESC a|GS ( L|GS ( L|LF"));  // stored and printed
}

// A model that cannot render page mode, or a printer without the condensed
// font, prints everything in the plain layout.
TEST_F(DANFCeEscPosTest, SemModoPaginaOuSemCondensado) {
  // Both side-by-side options are switched on, to show that they are ignored when either condition
  // fails.
  danfce.ImprimeQRCodeLateral = true;
  danfce.ImprimeLogoLateral = true;
  // One pass keeps the condensed font on the Bematech model; the other drops the condensed font on
  // the Epson model. The 48-column checks run only in the second pass.
  for (const bool condensado : {true, false}) {
    SCOPED_TRACE(condensado);
    danfce.SuportaCondensado = condensado;
    impressora.SetModelo(condensado ? ppEscBematech : ppEscPosEpson);
    danfce.ImprimirDANFE(&nfe);
    EXPECT_THAT(entradas, Not(Contains(HasSubstr("<mp>"))));
    EXPECT_EQ(entradas.front(), "</zera></ce></lf></logo>");
    // Without the condensed font there are no <c> tags at all. The second item line is 1 + 15 + 2
    // + 5 + 7 + 13 + 5 = 48 columns, and the expanded total is 14 + 5 + 5 = 24, half of 48.
    if (condensado) continue;
    EXPECT_THAT(entradas, Not(Contains(HasSubstr("<c>"))));
    // 48 columns: item lines on two lines, totals still expanded.
    EXPECT_THAT(Trecho("</ae>001 P1 PRODUTO 1", 2),
                ElementsAre(HasSubstr("P1"), "</ae>2" + Sp(15) + "UN" + Sp(5) + "X 12,50" + Sp(13) + "25,00"));
    EXPECT_THAT(entradas, Contains("</ae><e>Valor total R$" + Sp(5) + "50,00</e>"));
    EXPECT_TRUE(teste::EscPosBemFormado(NaPorta()));
  }
}

// One warning case: the note's environment, emission type, and whether an authorisation protocol
// exists, with the three entries the receipt must show for it.
struct CasoAviso {
  const char* nome;
  TpcnTipoAmbiente ambiente;
  TpcnTipoEmissao emissao;
  bool protocolo;
  std::string titulo;         // the entry under the title
  std::string antesDoQRCode;  // the entry above the QR code
  std::string identificacao;
};

const std::string kHomologacao = "</ce><c><n>EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL</n>\r\n";
const std::string kContingencia = "</ce></fn><e><n>EMITIDA EM CONTINGÊNCIA</n></e>\r\n";
const std::string kEmissao = "</ce><c><n>NFC-e nº 000001234 Série 001 10/05/2024 14:30:00</n>";

// The "Pendente" line is 19 + 25 + 20 = 64 columns, padded with '=' under the title and with
// spaces above the QR code. Without a protocol, the identification gains " Via Consumidor".
// teContingencia still prints an empty protocol line, but teOffLine prints none.
const CasoAviso kAvisos[] = {
    {"Homologacao", taHomologacao, teNormal, true, kHomologacao, kHomologacao,
     kEmissao + "\r\n<c><n>Protocolo de Autorização:</n> 135240000123456\r\n"
                "<c><n>Data de Autorização</n> 10/05/2024 14:31:00\r\n</fn>"},
    {"ContingenciaSemProtocolo", taProducao, teContingencia, false,
     kContingencia + "<c><n>" + std::string(19, '=') + " Pendente de autorização " + std::string(20, '=') + "</n>\r\n",
     kContingencia + "<c><n>" + Sp(19) + " Pendente de autorização " + Sp(20) + "</n>\r\n",
     kEmissao + " Via \r\nConsumidor\r\n<c><n>Protocolo de Autorização:</n> \r\n</fn>"},
    {"OffLineSemProtocolo", taProducao, teOffLine, false,
     kContingencia + "<c><n>" + std::string(19, '=') + " Pendente de autorização " + std::string(20, '=') + "</n>\r\n",
     kContingencia + "<c><n>" + Sp(19) + " Pendente de autorização " + Sp(20) + "</n>\r\n",
     kEmissao + " Via \r\nConsumidor\r\n</fn>"},
};

// Reuses the receipt fixture, so each parameter gets a fresh note and printer.
class AvisosTest : public DANFCeEscPosTest, public ::testing::WithParamInterface<CasoAviso> {};

TEST_P(AvisosTest, AvisosSobOTituloEAcimaDoQRCode) {
  const CasoAviso& c = GetParam();
  nfe.ide.tpAmb = c.ambiente;
  nfe.ide.tpEmis = c.emissao;
  // Clearing the protocol number and receipt time leaves the note with no authorisation data.
  if (!c.protocolo) {
    nfe.procNFe.nProt.clear();
    nfe.procNFe.dhRecbto = 0;
  }
  danfce.ViaConsumidor = true;
  danfce.ImprimirDANFE(&nfe);
  // The warning must be the entry right after the title.
  EXPECT_THAT(Trecho("</ce><c><n>Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica</n>", 2),
              ElementsAre(HasSubstr("Documento"), c.titulo));
  EXPECT_THAT(Trecho("<c>CONSUMIDOR NÃO IDENTIFICADO\r\n", 4),
              ElementsAre(HasSubstr("CONSUMIDOR"), c.identificacao, c.antesDoQRCode, HasSubstr("<qrcode>")));
  EXPECT_TRUE(teste::EscPosBemFormado(NaPorta()));
}

// Names each instance after the case's nome.
INSTANTIATE_TEST_SUITE_P(Casos, AvisosTest, ::testing::ValuesIn(kAvisos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The note's change is empty, so the 5,00 change comes from the component's own vTroco. The tax
// lines are split by sphere: 1,00 + 2,00 + 0,50 = 3,50.
TEST_F(DANFCeEscPosTest, TrocoTributosSeparadosERodape) {
  nfe.pag.vTroco = Currency();
  danfce.vTroco = corpus::Valor(500);
  danfce.ImprimeTributos = trbSeparadamente;
  danfce.vTribFed = corpus::Valor(100);
  danfce.vTribEst = corpus::Valor(200);
  danfce.vTribMun = corpus::Valor(50);
  danfce.Site = "www.orvelin.com.br";
  impressora.CortaPapel = false;
  danfce.ImprimirDANFE(&nfe);
  EXPECT_THAT(entradas, Contains("<c>Troco R$" + Sp(52) + "5,00"));
  // With CortaPapel off, the receipt ends with skipped lines instead of a cut, and the site
  // follows the taxes.
  EXPECT_THAT(std::vector<std::string>(entradas.end() - 3, entradas.end()),
              ElementsAre("<c>Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,50 \r\n"
                          "Federal R$ 1,00 Estadual R$ 2,00 Municipal R$ 0,50",
                          "</ce><c>www.orvelin.com.br", "</pular_linhas>"));

  // Neither change amount: no change line.
  danfce.vTroco = Currency();
  // With both change amounts zero, no change line appears, even though 55,00 paid exceeds the
  // 50,00 total.
  danfce.ImprimirDANFE(&nfe);
  EXPECT_THAT(entradas, Not(Contains(HasSubstr("Troco"))));
}

// The note comes from the component's list, and no note argument is passed. The QR code and
// consult URL are built from the component's configuration.
TEST_F(DANFCeEscPosTest, NotaDoComponenteComQRCodeMontadoPorEle) {
  TOrvNFe componente;
  componente.Configuracoes().Geral().SetModeloDF(moNFCe);
  componente.Configuracoes().Geral().SetIdCSC("1");
  componente.Configuracoes().Geral().SetCSC("0123456789");
  danfce.SetOrvNFe(&componente);
  TNFe& carregada = componente.ListaNotas().NovaNota().NFe;
  NotaAutorizada(carregada);
  // Clearing these forces the printout to build the QR code and the consult URL itself.
  carregada.infNFeSupl.qrCode.clear();
  carregada.infNFeSupl.urlChave.clear();

  danfce.ImprimirDANFE();

  const std::vector<std::string> qr = QRCodesEnviados(NaPorta());
  ASSERT_EQ(qr.size(), 1u);
  // The code must hold the access key's digits right after "?p=", followed by the segment the test
  // expects.
  EXPECT_THAT(qr[0], HasSubstr("?p=" + OnlyNumber(carregada.infNFe.Id) + "|2|1|1|"));
  EXPECT_THAT(entradas, Contains(kQRCode + qr[0] + "</qrcode>\r\n"));
  // The consult line must match the component's URL for UF 35, production, version 4.0.
  EXPECT_THAT(entradas, Contains(HasSubstr("</ce><c>" + componente.EnderecoConsultaNFCe(35, taProducao, 4.0))));
}

TEST_F(DANFCeEscPosTest, Recusas) {
  // Without a printer nothing is composed.
  danfce.SetPosPrinter(nullptr);
  // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the Exception
  // type.
  EXPECT_THROW(
      try { danfce.ImprimirDANFE(&nfe); } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Componente PosPrinter não associado");
        throw;
      },
      Exception);
  EXPECT_THROW(danfce.ImprimirDANFEResumido(&nfe), Exception);
  // Both refusals happen before any entry reaches the buffer.
  EXPECT_TRUE(entradas.empty());

  // Without a note nor a component.
  danfce.SetPosPrinter(&impressora);
  try {
    // There is no note argument and no component, so the short print must refuse.
    danfce.ImprimirDANFEResumido();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Componente OrvNFe não atribuído");
  }
  // The refused short print leaves ImprimeItens true.
  EXPECT_TRUE(danfce.ImprimeItens);

  // A component without notes.
  TOrvNFe componente;
  danfce.SetOrvNFe(&componente);
  // A component with an empty note list raises std::out_of_range.
  EXPECT_THROW(danfce.ImprimirDANFE(), std::out_of_range);
}

// The link to a printer is cleared when that printer is destroyed, but only for the printer
// currently linked.
TEST_F(DANFCeEscPosTest, ImpressoraLiberadaSoltaOVinculo) {
  auto outra = std::make_unique<TOrvPosPrinter>();
  {
    TOrvPosPrinter vinculada;
    danfce.SetPosPrinter(&vinculada);
    danfce.SetPosPrinter(outra.get());
    danfce.SetPosPrinter(&vinculada);
    // This printer was linked earlier and then replaced, so destroying it must not touch the
    // current link.
    outra.reset();  // another printer going away leaves the link alone
    EXPECT_EQ(danfce.PosPrinter(), &vinculada);
  }
  // The linked printer's scope has ended, so the link now reads null.
  EXPECT_EQ(danfce.PosPrinter(), nullptr);
}

}  // namespace
}  // namespace orv::danfce_teste

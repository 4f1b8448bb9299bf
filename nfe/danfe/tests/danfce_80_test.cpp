// The 80 mm DANFCe: the PDF read back with poppler and zbar, and the placed
// items of the layout variants (one-line items, QR code beside the texts,
// adjustments, contingency, cancelled note, a note too long for one page).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <sstream>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "dfe/configuration/geral_conf.h"
#include "nfe/danfe/danfce_fortes.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/configuration/geral_conf_nfe.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "report/report_text.h"
#include "report/report_types.h"

namespace orv {
namespace {

using namespace danfce_teste;
using corpus::Valor;

// The printer as the sales screen sets it.
void ComoOPrograma(TOrvNFeDANFCeFortes& d) {
  // These settings mirror the sales screen. FormularioContinuo makes the page as long as its
  // content, which PdfDeUmaNotaAutorizadaNoRolo checks.
  d.MostraPreview = false;
  d.MostraStatus = false;
  d.Sistema = "Orvelin";
  d.MargemInferior = 0.8;
  d.MargemSuperior = 0.8;
  d.MargemEsquerda = 0.6;
  d.MargemDireita = 0.51;
  d.CasasDecimais().MaskqCom = "###,###,###,##0.00";
  d.CasasDecimais().MaskvUnCom = "###,###,###,##0.00";
  d.SetTipoDANFE(tiNFCe);
  d.ImprimeNomeFantasia = true;
  d.FormularioContinuo = true;
}

// The texts of a control on the page, one per line it printed.
std::vector<std::string> Textos(const TPreparedPage& p, const std::string& nome) {
  std::vector<std::string> r;
  // FindAll yields one placed item per printed line, so a wrapped memo contributes several
  // entries.
  for (const TPlacedItem* it : p.FindAll(nome)) r.push_back(it->Text);
  return r;
}
// All its lines joined by blanks (memos wrap at the roll's width).
std::string Texto(const TPreparedPage& p, const std::string& nome) {
  const auto linhas = Textos(p, nome);
  // The marker tells a missing control apart from one printed with empty text.
  if (linhas.empty()) return "<ausente>";
  std::string r = linhas[0];
  for (size_t i = 1; i < linhas.size(); ++i) r += " " + linhas[i];
  return r;
}

// Each test gets a fresh printer, an authorised note and its own temporary folder, where every PDF
// is written.
class DANFCe80 : public ::testing::Test {
 protected:
  TOrvNFeDANFCeFortes d;
  TNFe nfe;
  TPastaTemporaria pasta;

  void SetUp() override {
    ComoOPrograma(d);
    NotaAutorizada(nfe);
    // Appending "" gives a folder path with a trailing separator, so PDF names are joined inside
    // it.
    d.SetPathPDF(pasta / "");
  }

  // Every layout case is expected to fit on one page. An empty page is returned when none was
  // made, so Find then gives null instead of indexing an empty vector.
  TPreparedPage Pagina(bool cancelado = false, bool resumido = false) {
    TPreparedReport p;
    EXPECT_TRUE(d.PrepararPaginas(nfe, cancelado, resumido, p));
    EXPECT_EQ(p.Pages.size(), 1u);
    return p.Pages.empty() ? TPreparedPage{} : p.Pages[0];
  }
};

TEST_F(DANFCe80, PdfDeUmaNotaAutorizadaNoRolo) {
  // Valor takes cents: 1050 is printed as "R$ 10,50" in the tax line below.
  nfe.total.ICMSTot.vTotTrib = Valor(1050);
  d.ImprimirDANFEPDF(&nfe);
  const std::string chave = OnlyNumber(nfe.infNFe.Id);
  // The PDF file is named after the key's digits followed by "-nfe.pdf".
  const std::string pdf = pasta / (chave + "-nfe.pdf");
  EXPECT_EQ(d.ArquivoPDF(), pdf);
  ASSERT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  // 227 points is an 80 mm roll: 80 / 25.4 × 72 ≈ 226.8.
  EXPECT_NEAR(largura, 227, 1);
  EXPECT_LT(altura, 700);  // as long as its content, not the designed 400 mm
  // The PDF's metadata, as pdfinfo prints it, must mention the note's XML file name.
  EXPECT_NE(Executar("pdfinfo '" + pdf + "'").find(chave + "-nfe.xml"), std::string::npos);

  const std::string texto = TextoPdf(pdf);
  for (const std::string& esperado : std::vector<std::string>{"BOM PRECO", "CNPJ: 11.222.333/0001-81 MERCADINHO BOM PRECO LTDA", "PRODUTO 1", "PRODUTO 2", "PRODUTO 3",
        "QTD. TOTAL DE ITENS", "003", "VALOR TOTAL R$", "75,00", "Dinheiro", "80,00", "Troco R$", "5,00",
        ChaveAcessoEmGrupos(chave), "CONSUMIDOR NÃO IDENTIFICADO", "NFC-e nº 000001234 Série 001 10/05/2024 14:30:00",
        "Protocolo de Autorização: 135240000123456", "Data de Autorização 10/05/2024 14:31:00",
        "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 10,50", "Orvelin"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("HOMOLOGAÇÃO"), std::string::npos);
  EXPECT_EQ(texto.find("Via"), std::string::npos);  // authorised: no copy named
  // zbar prints each decoded code followed by a newline.
  EXPECT_EQ(QRCodesDaPagina(pdf, pasta / ""), nfe.infNFeSupl.qrCode + "\n");
}

// Without the continuous form the page keeps the designed length: 400 mm is 400 / 25.4 × 72 ≈
// 1133.9 points. A 283 px roll width is expected to give a 75 mm page.
TEST_F(DANFCe80, SemFormularioContinuoPaginasDoComprimentoDoProjeto) {
  d.FormularioContinuo = false;
  d.LarguraBobina = 283;
  d.MostraStatus = true;  // no window without a widgets application; the PDF is still written
  std::stringstream s;
  d.ImprimirDANFEPDF(s, &nfe);
  // A stream has no file name, so ArquivoPDF stays empty.
  EXPECT_EQ(d.ArquivoPDF(), "");
  GravarTextoNoArquivo(pasta / "s.pdf", s.str());
  const auto [largura, altura] = TamanhoPaginaPdf(pasta / "s.pdf");
  EXPECT_NEAR(largura, 75 / 25.4 * 72, 1);
  EXPECT_NEAR(altura, 400 / 25.4 * 72, 1);
}

TEST_F(DANFCe80, AmostrasAutorizadasLidasDoXml) {
  // The 3.10 samples carry no consultation address: the component gives it.
  TOrvNFe componente;
  d.SetOrvNFe(&componente);
  for (const char* arquivo : {"nfeProc_nfce_pr_4.00.xml", "nfeProc_nfce_pr_4.00_cancelada.xml",
                              "nfeProc_nfce_v3.10_prod.compact.xml", "nfeProc_nfce_v3.10_hom.compact.xml"}) {
    TNFe amostra;
    LerAmostra(amostra, arquivo);
    d.SetNomeDocumento(arquivo);
    d.ImprimirDANFEPDF(&amostra);
    const std::string pdf = d.ArquivoPDF();
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find(ChaveAcessoEmGrupos(OnlyNumber(amostra.infNFe.Id))), std::string::npos) << arquivo;
    EXPECT_NE(texto.find("Protocolo de Autorização: " + amostra.procNFe.nProt), std::string::npos) << arquivo;
    for (int i = 0; i < amostra.det.Count(); ++i)
      EXPECT_NE(texto.find(Trim(amostra.det[i].prod.xProd).substr(0, 12)), std::string::npos) << arquivo;
    // The homologation banner must appear exactly when tpAmb is homologation.
    EXPECT_EQ(texto.find("HOMOLOGAÇÃO") != std::string::npos, amostra.ide.tpAmb == taHomologacao) << arquivo;
    EXPECT_EQ(QRCodesDaPagina(pdf, pasta / ""), amostra.infNFeSupl.qrCode + "\n") << arquivo;
    // When a sample has no urlChave, the component's consultation address has to be printed
    // instead.
    if (amostra.infNFeSupl.urlChave.empty()) {
      EXPECT_NE(texto.find(componente.EnderecoConsultaNFCe(amostra.ide.cUF, amostra.ide.tpAmb, amostra.infNFe.versao)),
                std::string::npos)
          << arquivo;
    }
  }
}

TEST_F(DANFCe80, NotasCarregadasNoComponente) {
  TOrvNFe componente;
  componente.Configuracoes().Geral().SetModeloDF(moNFCe);
  componente.Configuracoes().Geral().SetIdCSC("1");
  componente.Configuracoes().Geral().SetCSC("0123456789");
  d.SetOrvNFe(&componente);
  for (int32_t numero : {101, 102}) {
    TNFe& carregada = componente.ListaNotas().NovaNota().NFe;
    NotaAutorizada(carregada);
    carregada.ide.nNF = numero;
    carregada.infNFe.Id = "NFe" + corpus::ChaveDaNota(carregada);
    // The QR code is cleared here, so the one checked at the end must come from the component's
    // MontarURLQRCode.
    carregada.infNFeSupl.qrCode.clear();  // the component builds it
  }
  const TNFe& segunda = componente.ListaNotas().NotaPorIndice(1).NFe;

  // Without a note the first loaded note prints.
  std::stringstream s;
  // Without a note argument the first loaded note prints. The short form drops the items but keeps
  // the total.
  d.ImprimirDANFEResumidoPDF(s);
  GravarTextoNoArquivo(pasta / "primeira.pdf", s.str());
  const std::string texto = TextoPdf(pasta / "primeira.pdf");
  EXPECT_NE(texto.find("NFC-e nº 000000101"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("PRODUTO 1"), std::string::npos);  // short: no items
  EXPECT_NE(texto.find("75,00"), std::string::npos);

  // Every loaded note to its own file; the QR code built by the component.
  d.ImprimirDANFEPDF();
  EXPECT_EQ(d.IndiceNota, 0);
  const std::string ultimo = pasta / (OnlyNumber(segunda.infNFe.Id) + "-nfe.pdf");
  EXPECT_EQ(d.ArquivoPDF(), ultimo);
  EXPECT_NE(TextoPdf(ultimo).find("NFC-e nº 000000102"), std::string::npos);
  EXPECT_EQ(PaginasPdf(pasta / (OnlyNumber(componente.ListaNotas().NotaPorIndice(0).NFe.infNFe.Id) + "-nfe.pdf")), 1);
  const std::string qr = componente.MontarURLQRCode(
      segunda.ide.cUF, segunda.ide.tpAmb, OnlyNumber(segunda.infNFe.Id), "", segunda.ide.dhEmi,
      segunda.total.ICMSTot.vNF, segunda.total.ICMSTot.vICMS, segunda.Signature.DigestValue, segunda.infNFe.versao);
  EXPECT_EQ(QRCodesDaPagina(ultimo, pasta / ""), qr + "\n");
}

TEST_F(DANFCe80, HomologacaoContingenciaENaoEnviada) {
  struct {
    TpcnTipoAmbiente amb;
    TpcnTipoEmissao emis;
    bool protocolo;
    int cStat;
    std::vector<std::string> faixa, mensagem, contingencia;
    std::string chave;  // "" = the key in groups
    bool vermelha;
  } casos[] = {
      {taProducao, teNormal, true, 100, {}, {}, {}, "", false},
      {taHomologacao, teNormal, true, 100,
       {"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO", "SEM VALOR FISCAL"},
       {"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO", "SEM VALOR FISCAL", ""}, {}, "", false},
      {taProducao, teOffLine, false, 0,
       {"EMITIDA EM CONTINGÊNCIA", "Pendente de Autorização"}, {},
       {"EMITIDA EM CONTINGÊNCIA", "Pendente de Autorização"}, "", false},
      {taProducao, teOffLine, true, 100, {""}, {}, {}, "", false},
      {taProducao, teNormal, false, 0, {}, {}, {}, "NFC-E NÃO ENVIADA PARA SEFAZ", true},
  };
  // The cases vary environment, emission type and protocol. faixa holds the contingency band
  // lines, mensagem the fiscal message lines and contingencia the lines of lContingencia. An empty
  // chave means the grouped key is expected, and vermelha asks for a red key.
  for (const auto& c : casos) {
    nfe.ide.tpAmb = c.amb;
    nfe.ide.tpEmis = c.emis;
    nfe.procNFe.cStat = c.cStat;
    nfe.procNFe.nProt = c.protocolo ? "135240000123456" : "";
    // " Via Consumidor" is expected to end the number line only when the note has no protocol.
    d.ViaConsumidor = true;
    const TPreparedPage p = Pagina();
    const std::string caso = std::to_string(c.amb) + "/" + std::to_string(c.emis);
    EXPECT_EQ(Textos(p, "lMsgContingencia"), c.faixa) << caso;
    // The contingency band is placed only when it has lines; the offline case with a protocol
    // places it with one empty line.
    EXPECT_EQ(p.Find("rlbMsgContingencia") != nullptr, !c.faixa.empty()) << caso;
    // The protocol's message (empty here) alone leaves the fiscal message hidden.
    EXPECT_EQ(Textos(p, "lMensagemFiscal"), c.mensagem) << caso;
    EXPECT_EQ(Textos(p, "lContingencia"), c.contingencia) << caso;
    const std::string chave = c.chave.empty() ? ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id)) : c.chave;
    ASSERT_NE(p.Find("lChaveDeAcesso"), nullptr);
    EXPECT_EQ(p.Find("lChaveDeAcesso")->Text, chave) << caso;
    // The key turns red only for the "not sent" case: normal emission with no protocol.
    EXPECT_EQ(p.Find("lChaveDeAcesso")->Font.Color, c.vermelha ? clRed : clBlack) << caso;
    const std::string numero = Texto(p, "lNumeroSerie");
    EXPECT_EQ(numero.ends_with(" Via Consumidor"), !c.protocolo) << numero;
    EXPECT_EQ(p.Find("lProtocolo") != nullptr, c.protocolo) << caso;
  }
}

// The consumer line follows the document: 11 digits as CPF, 14 as CNPJ. A foreign id takes
// precedence over the CPF.
TEST_F(DANFCe80, ConsumidorNumeroETroco) {
  struct {
    const char *cnpjcpf, *estrangeiro, *nome;
    std::string linha;
  } casos[] = {
      {"12345678909", "", "JOSE DA SILVA", "CONSUMIDOR CPF: 123.456.789-09"},
      {"11222333000181", "", "", "CONSUMIDOR CNPJ: 11.222.333/0001-81"},
      {"12345678909", "AB123", "JOHN", "CONSUMIDOR Id. Estrangeiro: AB123"},
  };
  // With formatting off, the number prints as "123" instead of being zero-padded.
  d.FormatarNumeroDocumento = false;
  nfe.ide.nNF = 123;
  nfe.pag.vTroco = Currency();
  // With the note's troco zero, the printer's vTroco is shown: Valor(500) prints as "5,00". When
  // that is zero too, lTroco is absent.
  d.vTroco = Valor(500);
  for (const auto& c : casos) {
    nfe.dest.CNPJCPF = c.cnpjcpf;
    nfe.dest.idEstrangeiro = c.estrangeiro;
    nfe.dest.xNome = c.nome;
    nfe.dest.enderDest.xLgr = "RUA A";
    nfe.dest.enderDest.xMun = "SAO PAULO";
    const TPreparedPage p = Pagina();
    EXPECT_EQ(Texto(p, "lConsumidor"), c.linha);
    EXPECT_EQ(Textos(p, "lNomeConsumidor"), std::string(c.nome).empty() ? std::vector<std::string>{}
                                                                        : std::vector<std::string>{c.nome});
    EXPECT_EQ(Texto(p, "lEnderecoConsumidor"), "RUA A    SAO PAULO");
    EXPECT_TRUE(Texto(p, "lNumeroSerie").starts_with("NFC-e nº 123 Série 001 ")) << Texto(p, "lNumeroSerie");
    EXPECT_EQ(Texto(p, "lTroco"), "5,00");
  }
  d.vTroco = Currency();
  EXPECT_EQ(Pagina().Find("lTroco"), nullptr);
}

// The item's vProd is 25,00, and the net value appears only on the last adjustment line present.
// Discount alone gives 25 - 1,50 = 23,50. Adding freight gives 23,50 + 2,00 = 25,50 on the freight
// line. Adding "other" gives 25,50 + 1,00 = 26,50.
TEST_F(DANFCe80, DescontoFreteEAcrescimoDoItem) {
  TProd& prod = nfe.det[0].prod;  // vProd 25,00
  struct {
    int64_t desc, frete, outro;
    std::vector<std::string> descontos, liqDesc, fretes, liqFrete, outros, liqOutro;
  } casos[] = {
      {150, 0, 0, {"-1,50"}, {"23,50"}, {}, {}, {}, {}},
      {150, 200, 0, {"-1,50"}, {}, {"+2,00"}, {"25,50"}, {}, {}},
      {150, 200, 100, {"-1,50"}, {}, {"+2,00"}, {}, {"+1,00"}, {"26,50"}},
  };
  for (const auto& c : casos) {
    prod.vDesc = Valor(c.desc);
    prod.vFrete = Valor(c.frete);
    prod.vOutro = Valor(c.outro);
    const TPreparedPage p = Pagina();
    EXPECT_EQ(Textos(p, "lDesconto"), c.descontos);
    EXPECT_EQ(Textos(p, "lDescValLiq"), c.liqDesc);
    EXPECT_EQ(Textos(p, "lFreteItem"), c.fretes);
    EXPECT_EQ(Textos(p, "lFreteItemValLiq"), c.liqFrete);
    EXPECT_EQ(Textos(p, "lOutro"), c.outros);
    EXPECT_EQ(Textos(p, "lOutroValLiq"), c.liqOutro);
  }
  // Turning the option off removes all adjustment lines.
  d.ImprimeDescAcrescItem = false;
  EXPECT_EQ(Pagina().Find("lDesconto"), nullptr);
}

TEST_F(DANFCe80, ItensEmUmaLinhaOuSemItens) {
  nfe.det[1].prod.xProd = "X";
  nfe.det[2].prod.xProd = "DESCRICAO MUITO LONGA DE UM PRODUTO QUE NAO CABE NA LINHA DO CUPOM";
  d.SetImprimeEmUmaLinha(true);
  const TPreparedPage p = Pagina();
  const auto linhas = p.FindAll("mLinhaItem");
  ASSERT_EQ(linhas.size(), 3u);
  // Each one-line item must be padded to within 40 px of its box width, whatever the length of its
  // description.
  const double alvo = linhas[0]->Box.Width - 40;
  for (const TPlacedItem* l : linhas) {
    EXPECT_GE(TextWidth(l->Font, l->Text), alvo) << l->Text;
    EXPECT_TRUE(l->Text.ends_with("2 UN X 12,50 25,00")) << l->Text;
  }
  EXPECT_NE(linhas[1]->Text.find("002 P2 X          "), std::string::npos) << linhas[1]->Text;
  // In one-line mode there are no separate item total lines.
  EXPECT_EQ(p.Find("lTotalItem"), nullptr);
  EXPECT_EQ(p.Find("mLinhaTotalItem"), nullptr);

  // Without items, the item lines, legend and gap are gone, while the total and payment still
  // print.
  d.ImprimeItens = false;
  const TPreparedPage semItens = Pagina();
  for (const char* ausente : {"mLinhaItem", "lLegendaItens", "rlbGap"})
    EXPECT_EQ(semItens.Find(ausente), nullptr) << ausente;
  EXPECT_EQ(Texto(semItens, "lTotal"), "75,00");
  EXPECT_EQ(Texto(semItens, "lMeioPagamento"), "Dinheiro  ");
}

TEST_F(DANFCe80, QRCodeAoLadoDosTextos) {
  nfe.dest.CNPJCPF = "12345678909";
  nfe.dest.xNome = "JOSE DA SILVA";
  d.ImprimeQRCodeLateral = true;
  const TPreparedPage p = Pagina();
  // With the QR code at the side, the usual controls are replaced by their "1"-suffixed
  // counterparts placed beside the picture.
  for (const char* ausente : {"imgQRCode", "lConsumidor", "lNumeroSerie", "lProtocolo"})
    EXPECT_EQ(p.Find(ausente), nullptr) << ausente;
  const TPlacedItem* img = p.Find("imgQRCodeLateral");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(Texto(p, "lConsumidor1"), "CONSUMIDOR CPF: 123.456.789-09");
  EXPECT_EQ(Textos(p, "lNumeroSerie1"),
            (std::vector<std::string>{"NFC-e nº 000001234 ", "Série 001 ", "10/05/2024 14:30:00", ""}));
  EXPECT_EQ(Texto(p, "lProtocolo1"), "Protocolo de Autorização: 135240000123456");
  // The texts sit beside the picture, not under it.
  EXPECT_GE(p.Find("lConsumidor1")->Box.Left, img->Box.Right() - 1);
  EXPECT_LT(p.Find("lConsumidor1")->Box.Top, img->Box.Bottom());
  // The band is at least as high as the picture's panel: the footer comes below it.
  EXPECT_NEAR(img->Box.Height, 120, 0.01);
  EXPECT_GE(p.Find("lSistema")->Box.Top, img->Box.Bottom());
  d.ImprimirDANFEPDF(&nfe);
  EXPECT_EQ(QRCodesDaPagina(d.ArquivoPDF(), pasta / ""), nfe.infNFeSupl.qrCode + "\n");
}

TEST_F(DANFCe80, LogoAcimaOuAoLadoDoEmitente) {
  EnsureReportApplication();
  // The logo is built in memory and passed as PNG bytes, which exercises the bytes path of
  // CarregarLogo.
  QImage logo(200, 100, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  d.Logo = bytes.toStdString();

  TPreparedPage p = Pagina();
  const TPlacedItem* img = p.Find("imgLogo");
  ASSERT_NE(img, nullptr);
  EXPECT_LE(img->Box.Bottom(), p.Find("lNomeFantasia")->Box.Top);
  // Across the top of the band, the picture centred in its height.
  EXPECT_DOUBLE_EQ(img->Box.Height, d.TamanhoLogoHeight);
  // The picture is centred horizontally: its drawn rectangle's middle equals the box's middle.
  EXPECT_NEAR(img->PictureRect.Left + img->PictureRect.Width / 2, img->Box.Left + img->Box.Width / 2, 0.01);

  d.ImprimeLogoLateral = true;
  p = Pagina();
  img = p.Find("imgLogo");
  ASSERT_NE(img, nullptr);
  // With the lateral logo, the trade name starts right of the picture and the company name is
  // left-aligned.
  EXPECT_GE(p.Find("lNomeFantasia")->Box.Left, img->Box.Right() - 0.01);
  EXPECT_EQ(p.Find("lRazaoSocial")->Alignment, taLeftJustify);

  // A name that is neither an existing file nor image bytes leaves no logo on the page.
  d.Logo = "logo-que-nao-existe.png";
  EXPECT_EQ(Pagina().Find("imgLogo"), nullptr);
}

TEST_F(DANFCe80, TributosERodape) {
  // "|" splits infCpl into lines, printed after the obsCont lines as "xCampo: xTexto".
  nfe.infAdic.infCpl = "Volte sempre|Obrigado";
  auto& obs = nfe.infAdic.obsCont.IncluirItem();
  obs.xCampo = "Vendedor";
  obs.xTexto = "Ana";
  d.ImprimeTributos = trbSeparadamente;
  d.vTribFed = Valor(100);
  d.vTribEst = Valor(200);
  d.vTribMun = Valor(50);
  TPreparedPage p = Pagina();
  // The total is the sum of the separately given parts: 1,00 + 2,00 + 0,50 = 3,50.
  EXPECT_EQ(Texto(p, "lTitLei12741"),
            "Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,50 Federal R$ 1,00 Estadual R$ 2,00 "
            "Municipal R$ 0,50");
  EXPECT_EQ(Textos(p, "lObservacoes"), (std::vector<std::string>{"Vendedor: Ana", "Volte sempre", "Obrigado"}));
  EXPECT_EQ(Texto(p, "lSistema"), "Orvelin        ");
  // With every tax value zero, including vTotTrib, the tax line disappears.
  d.vTribFed = d.vTribEst = d.vTribMun = Currency();
  nfe.total.ICMSTot.vTotTrib = Currency();
  EXPECT_EQ(Pagina().Find("lTitLei12741"), nullptr);
}

TEST_F(DANFCe80, CancelamentoNoRolo) {
  nfe.dest.CNPJCPF = "12345678909";
  nfe.dest.xNome = "JOSE DA SILVA";
  nfe.ide.tpAmb = taHomologacao;
  // Pagina(true, true) lays out the cancellation page without items.
  TPreparedPage p = Pagina(true, true);
  EXPECT_EQ(Texto(p, "lEmitCNPJ_IE_IM_Camc"), "CNPJ:11222333000181 IE:111111111111");
  EXPECT_EQ(Texto(p, "RLLabel3"), "DOCUMENTO CANCELADO");
  EXPECT_EQ(p.Find("lObservacoesCanc"), nullptr);  // no infCpl: no contributor band
  EXPECT_EQ(Texto(p, "lCPF_CNPJ_ID_Canc"), "CONSUMIDOR CPF: 123.456.789-09 JOSE DA SILVA");
  EXPECT_EQ(Texto(p, "lMensagemFiscalCanc"), "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  EXPECT_EQ(Texto(p, "lNumeroSerieCanc"), "Número 000001234 - Série 001");
  EXPECT_EQ(Texto(p, "lEmissaoViaCanc"), "Emissão 10/05/2024 14:30:00 - Via Estabelecimento");
  EXPECT_EQ(Texto(p, "lChaveDeAcessoCanc"), ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id)));
  // With Cancelada off, the cancelled line prints empty.
  EXPECT_EQ(Texto(p, "lCanceladaCanc"), "");
  EXPECT_EQ(Texto(p, "lProtocoloCanc"), "Protocolo de Autorização: 135240000123456 10/05/2024 14:31:00");
  EXPECT_EQ(p.Find("mLinhaItem"), nullptr);

  // A zero dhRecbto leaves the protocol line ending in a blank. Offline emission with cStat 0
  // gives the red "not sent" key.
  nfe.procNFe.dhRecbto = 0;
  nfe.procNFe.cStat = 0;
  nfe.ide.tpEmis = teOffLine;
  d.Cancelada = true;
  p = Pagina(true, true);
  EXPECT_EQ(Texto(p, "lProtocoloCanc"), "Protocolo de Autorização: 135240000123456 ");
  EXPECT_EQ(p.Find("lChaveDeAcessoCanc")->Text, "NFC-E NÃO ENVIADA PARA SEFAZ");
  EXPECT_EQ(p.Find("lChaveDeAcessoCanc")->Font.Color, clRed);
  EXPECT_EQ(Texto(p, "lCanceladaCanc"), "NFC-e CANCELADA");

  d.Cancelada = false;
  // The event PDF reuses the DANFE file name, but its metadata names the "-cancelado-nfe.xml"
  // file.
  d.ImprimirEVENTOPDF(&nfe);
  const std::string pdf = pasta / (OnlyNumber(nfe.infNFe.Id) + "-nfe.pdf");
  EXPECT_EQ(d.ArquivoPDF(), pdf);
  EXPECT_NE(Executar("pdfinfo '" + pdf + "'").find(OnlyNumber(nfe.infNFe.Id) + "-cancelado-nfe.xml"),
            std::string::npos);
  EXPECT_NE(TextoPdf(pdf).find("DOCUMENTO CANCELADO"), std::string::npos);
  EXPECT_EQ(QRCodesDaPagina(pdf, pasta / ""), nfe.infNFeSupl.qrCode + "\n");
}

TEST_F(DANFCe80, NotaLongaDemaisParaUmaPaginaContinua) {
  TNFe longa;
  // 990 items at 25,00 each give the 24.750,00 total checked below.
  NotaAutorizada(longa, 990);
  d.ImprimirDANFEPDF(&longa);
  const std::string pdf = d.ArquivoPDF();
  const int paginas = PaginasPdf(pdf);
  ASSERT_GT(paginas, 1);
  // Both the first page and the second-to-last page must be full pages of the designed 400 mm.
  for (int n : {1, paginas - 1}) EXPECT_NEAR(TamanhoPaginaPdf(pdf, n).second, 400 / 25.4 * 72, 1) << n;
  const std::string texto = TextoPdf(pdf);
  EXPECT_NE(texto.find("001 P1 PRODUTO 1"), std::string::npos);
  EXPECT_NE(texto.find("990 P990 PRODUTO 990"), std::string::npos);
  EXPECT_NE(texto.find("24.750,00"), std::string::npos);
  // The QR code is read from the last page.
  EXPECT_EQ(QRCodesDaPagina(pdf, pasta / "", paginas), longa.infNFeSupl.qrCode + "\n");
}

TEST_F(DANFCe80, SemNotaESemComponente) {
  // With neither a note nor a component, both calls must raise this exact message, and IndiceNota
  // stays 0.
  for (const auto& chamar : std::vector<std::function<void()>>{[&] { d.ImprimirDANFE(); },
                                                              [&] { d.ImprimirDANFEPDF(); }}) {
    try {
      chamar();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Componente OrvNFe não atribuído");
    }
  }
  EXPECT_EQ(d.IndiceNota, 0);
}

}  // namespace
}  // namespace orv

// The A4 DANFCe: PDFs read back with poppler and zbar, and the placed items
// of the stub, issuer, items, taxes, fiscal and consumer areas.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfce_a4.h"
#include "nfe/danfe/danfce_a4_form.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/configuration/geral_conf_nfe.h"
#include "report/report_error.h"
#include "report/report_text.h"

namespace orv {
namespace {

using namespace danfce_teste;
using corpus::Valor;

// Looks up the placed item by name and returns its text, or "<ausente>" when the page has no such
// item, so a missing item fails the comparison with a readable value instead of dereferencing
// null.
std::string Texto(const TPreparedPage& p, const std::string& nome) {
  const TPlacedItem* it = p.Find(nome);
  return it ? it->Text : "<ausente>";
}

// Each test gets a fresh DANFCe, component, note and temporary folder, so settings changed by one
// test never reach another.
class DANFCeA4 : public ::testing::Test {
 protected:
  TOrvNFeDANFCeFortesA4 d;
  TOrvNFe componente;
  TNFe nfe;
  TPastaTemporaria pasta;

  // Preview and status display are turned off for the run, and the component is attached because
  // file output needs it; `pasta / ""` ends in a separator, so the PDFs land inside the temporary
  // folder.
  void SetUp() override {
    d.MostraPreview = false;
    d.MostraStatus = false;
    d.Sistema = "Orvelin";
    d.SetOrvNFe(&componente);
    d.SetPathPDF(pasta / "");
    NotaAutorizada(nfe);
  }

  // Prepares the pages without writing a PDF; EXPECT_TRUE is used rather than ASSERT_TRUE because
  // gtest's ASSERT macros can only sit in functions returning void.
  TPreparedReport Paginas() {
    TPreparedReport p;
    EXPECT_TRUE(d.PrepararPaginas(nfe, p));
    return p;
  }
  // Expects exactly one page; when there is none it returns an empty page, so a caller's Find
  // yields null instead of indexing past the end.
  TPreparedPage Pagina() {
    TPreparedReport p = Paginas();
    EXPECT_EQ(p.Pages.size(), 1u);
    return p.Pages.empty() ? TPreparedPage{} : p.Pages[0];
  }
};

TEST_F(DANFCeA4, PdfDeUmaNotaAutorizadaEmA4) {
  nfe.total.ICMSTot.vTotTrib = Valor(1050);
  nfe.dest.CNPJCPF = "12345678909";
  nfe.dest.xNome = "MARIA DA SILVA";
  d.ImprimirDANFEPDF(&nfe);
  // The Id is "NFe" followed by the key, so OnlyNumber leaves only the key digits that name the
  // file.
  const std::string chave = OnlyNumber(nfe.infNFe.Id);
  const std::string pdf = pasta / (chave + "-nfe.pdf");
  EXPECT_EQ(d.ArquivoPDF(), pdf);
  ASSERT_EQ(PaginasPdf(pdf), 1);
  // 595 x 842 points is an A4 portrait page; the tolerance of 1 point absorbs rounding in
  // pdfinfo's output.
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  EXPECT_NEAR(largura, 595, 1);
  EXPECT_NEAR(altura, 842, 1);
  // pdfinfo reports the document title, built from the XML name the PDF stands for, and the
  // Sistema value set in SetUp.
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Title:           " + chave + "-nfe.xml"), std::string::npos) << info;
  EXPECT_NE(info.find("Orvelin"), std::string::npos) << info;

  const std::string texto = TextoPdf(pdf);
  // Each text is searched in the extracted page text. The stub line appears because the
  // destination has a name, and vTotTrib Valor(1050) is printed as "R$ 10,50".
  for (const std::string& esperado : std::vector<std::string>{
           "RECEBEMOS DE MERCADINHO BOM PRECO LTDA OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO",
           "DEST. / REM.: MARIA DA SILVA", "Nº 000001234",
           "Série 001", "DATA DE RECEBIMENTO", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR",
           "MERCADINHO BOM PRECO LTDA", "CNPJ: 11.222.333/0001-81", "Inscrição Estadual: 111111111111",
           "RUA DAS FLORES, 100 - CENTRO - SAO PAULO - SP - 01001-000 - TEL: (11)3333-4444",
           "DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
           "Não permite aproveitamento de crédito de ICMS", "Descrição do Produto", "PRODUTO 1", "PRODUTO 3",
           "Quantidade Total de Itens:", "Subtotal :", "R$ 75,00", "VALOR TOTAL :", "Forma de Pagamento",
           "Dinheiro", "R$ 80,00", "Troco :", "R$ 5,00",
           "Informação dos Tributos Totais (Lei Federal 12.741/2012 ) R$ 10,50", "ÁREA DE MENSAGEM FISCAL",
           "Número 000001234 Série 001 Emissão 10/05/2024 14:30:00", "CHAVE DE ACESSO", ChaveAcessoEmGrupos(chave),
           "CONSUMIDOR", "CNPJ/CPF/ID Estrangeiro -123.456.789-09 MARIA DA SILVA",
           "Consulta via leitor de QR Code", "Protocolo de Autorização: 135240000123456 10/05/2024 14:31:00",
           "Orvelin"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // A production note shows neither a municipal registration line nor the homologation warning.
  EXPECT_EQ(texto.find("Inscrição Municipal"), std::string::npos);
  EXPECT_EQ(texto.find("HOMOLOGAÇÃO"), std::string::npos);
  // zbar reads each code on its own line, so equality with the note's qrCode plus one newline
  // proves the page has exactly one QR code and that it holds that content.
  EXPECT_EQ(QRCodesDaPagina(pdf, pasta / ""), nfe.infNFeSupl.qrCode + "\n");
}

TEST_F(DANFCeA4, AmostrasAutorizadasLidasDoXml) {
  // One sample in production and one in homologation: the warning must appear only for the
  // homologation one.
  for (const char* arquivo : {"nfeProc_nfce_pr_4.00.xml", "nfeProc_nfce_v3.10_hom.compact.xml"}) {
    TNFe amostra;
    LerAmostra(amostra, arquivo);
    std::stringstream s;
    // The stream overload yields the PDF bytes, which are saved to a file so poppler and zbar can
    // read them.
    d.ImprimirDANFEPDF(s, &amostra);
    const std::string pdf = pasta / (std::string(arquivo) + ".pdf");
    GravarTextoNoArquivo(pdf, s.str());
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find(ChaveAcessoEmGrupos(OnlyNumber(amostra.infNFe.Id))), std::string::npos) << arquivo;
    EXPECT_NE(texto.find("Protocolo de Autorização: " + amostra.procNFe.nProt), std::string::npos) << arquivo;
    EXPECT_EQ(texto.find("HOMOLOGAÇÃO - SEM VALOR FISCAL") != std::string::npos,
              amostra.ide.tpAmb == taHomologacao)
        << arquivo;
    EXPECT_EQ(QRCodesDaPagina(pdf, pasta / ""), amostra.infNFeSupl.qrCode + "\n") << arquivo;
  }
}

TEST_F(DANFCeA4, NomesDosArquivosPdf) {
  const std::string chave = OnlyNumber(nfe.infNFe.Id);
  struct Caso {
    std::string NomeDocumento;
    bool Cancelada;
    std::string Arquivo, Titulo;
  };
  // Default name: key + "-nfe.pdf". A cancelled note adds "-cancelado". A given document name
  // keeps its stem with a .pdf extension ("cupom.txt" → "cupom.pdf"), while the PDF title keeps
  // the name as given.
  for (const Caso& c : {Caso{"", false, chave + "-nfe.pdf", chave + "-nfe.xml"},
                        Caso{"", true, chave + "-cancelado-nfe.pdf", chave + "-cancelado-nfe.xml"},
                        Caso{"cupom.txt", false, "cupom.pdf", "cupom.txt"}}) {
    // A new DANFCe for each case, so a name or cancellation flag from an earlier case cannot carry
    // over.
    TOrvNFeDANFCeFortesA4 a4;
    a4.MostraPreview = a4.MostraStatus = false;
    a4.SetOrvNFe(&componente);
    a4.SetPathPDF(pasta / "");
    if (!c.NomeDocumento.empty()) a4.SetNomeDocumento(c.NomeDocumento);
    a4.Cancelada = c.Cancelada;
    a4.ImprimirDANFEPDF(&nfe);
    EXPECT_EQ(a4.ArquivoPDF(), pasta / c.Arquivo);
    EXPECT_NE(Executar("pdfinfo '" + a4.ArquivoPDF() + "'").find(c.Titulo), std::string::npos) << c.Arquivo;
    // The "NF-e CANCELADA" mark is printed exactly when Cancelada is set.
    EXPECT_EQ(TextoPdf(a4.ArquivoPDF()).find("NF-e CANCELADA") != std::string::npos, c.Cancelada) << c.Arquivo;
  }
}

TEST_F(DANFCeA4, SemComponenteOuComNotasCarregadas) {
  TOrvNFeDANFCeFortesA4 solto;
  solto.MostraPreview = solto.MostraStatus = false;
  try {
    solto.ImprimirDANFEPDF(&nfe);  // the file output needs the component even with a note
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Componente OrvNFe não atribuído");
  }
  // Stream output works without a component as long as a note is passed; the result starts with
  // the PDF header.
  std::stringstream s;
  solto.ImprimirDANFEPDF(s, &nfe);
  EXPECT_EQ(s.str().rfind("%PDF", 0), 0u);
  // With neither a note nor a component, the summary has nothing to print and throws.
  EXPECT_THROW(solto.ImprimirDANFEResumidoPDF(s), Exception);

  // Every loaded note to its own file, the last one named.
  for (int32_t numero : {101, 102}) {
    // Two notes are loaded with numbers 101 and 102; the Id is rebuilt from the new key so each
    // gets its own file name.
    TNFe& carregada = componente.ListaNotas().NovaNota().NFe;
    NotaAutorizada(carregada);
    carregada.ide.nNF = numero;
    carregada.infNFe.Id = "NFe" + corpus::ChaveDaNota(carregada);
  }
  // With no argument, each loaded note is printed. Afterwards IndiceNota is back to 0 and
  // ArquivoPDF names the last note's file, the one numbered 102.
  d.ImprimirDANFEPDF();
  EXPECT_EQ(d.IndiceNota, 0);
  const TNFe& segunda = componente.ListaNotas().NotaPorIndice(1).NFe;
  EXPECT_EQ(d.ArquivoPDF(), pasta / (OnlyNumber(segunda.infNFe.Id) + "-nfe.pdf"));
  EXPECT_NE(TextoPdf(d.ArquivoPDF()).find("Número 000000102"), std::string::npos);
}

// With ImprimeItens off, the A4 summary still lists the items and yields the same text as the full
// DANFCe.
TEST_F(DANFCeA4, ResumoImprimeAPaginaInteira) {
  d.ImprimeItens = false;
  std::stringstream completo, resumido;
  d.ImprimirDANFEPDF(completo, &nfe);
  d.ImprimirDANFEResumidoPDF(resumido, &nfe);
  GravarTextoNoArquivo(pasta / "c.pdf", completo.str());
  GravarTextoNoArquivo(pasta / "r.pdf", resumido.str());
  EXPECT_NE(TextoPdf(pasta / "r.pdf").find("PRODUTO 3"), std::string::npos);
  EXPECT_EQ(TextoPdf(pasta / "c.pdf"), TextoPdf(pasta / "r.pdf"));
}

TEST_F(DANFCeA4, CanhotoSoComDestinatarioNomeadoESoNaPrimeiraPagina) {
  // The default note's destination has no name, so neither the stub text nor its divider is
  // placed.
  TPreparedPage p = Pagina();
  EXPECT_EQ(p.Find("rllRecebemosDe"), nullptr);
  EXPECT_EQ(p.Find("rlsDivisaoRecibo"), nullptr);

  // A name of blanks counts as no name.
  nfe.dest.xNome = "   ";
  EXPECT_EQ(Pagina().Find("rllRecebemosDe"), nullptr);

  TNFe longa;
  // Sixty items force at least two pages; the stub summary and divider belong only to the first.
  NotaAutorizada(longa, 60);
  longa.dest.xNome = "JOSE";
  TPreparedReport paginas;
  ASSERT_TRUE(d.PrepararPaginas(longa, paginas));
  ASSERT_GE(paginas.Pages.size(), 2u);
  EXPECT_EQ(Texto(paginas.Pages[0], "rllResumo"), "EMISSÃO: 10/05/2024  -  DEST. / REM.: JOSE  -  VALOR TOTAL: R$ 1.500,00");
  EXPECT_NE(paginas.Pages[0].Find("rlsDivisaoRecibo"), nullptr);
  for (size_t i = 1; i < paginas.Pages.size(); ++i) {
    EXPECT_EQ(paginas.Pages[i].Find("rllRecebemosDe"), nullptr) << i;
    EXPECT_EQ(paginas.Pages[i].Find("rlsDivisaoRecibo"), nullptr) << i;
  }
  // Items run on over the pages; the QR code closes the last one.
  EXPECT_NE(paginas.Pages.back().Find("imgQRCode"), nullptr);
  int itens = 0;
  // Counting item labels over all pages gives all 60, so no item is lost or repeated at a page
  // break.
  for (const auto& pg : paginas.Pages) itens += static_cast<int>(pg.FindAll("RLLabel20").size());
  EXPECT_EQ(itens, 60);
}

TEST_F(DANFCeA4, EnderecoDoEmitente) {
  // The form reads the note from the DANFCe, so Pagina() runs first to hand it one.
  TOrvNFeDANFCeFortesFrA4 form(d);
  Pagina();  // the note of the form
  auto& e = nfe.emit.enderEmit;
  struct Caso {
    int32_t CEP;
    std::string xCpl, fone, Esperado;
  };
  // CEP 1001000 is zero-padded to eight digits as "01001-000". xCpl goes between the number and
  // the district. CEP 0 drops the CEP, and the phone "4133334444" is printed as "TEL:
  // (41)3333-4444".
  for (const Caso& c : {Caso{1001000, "", "", "RUA DAS FLORES, 100 - CENTRO - SAO PAULO - SP - 01001-000"},
                        Caso{80010000, "LOJA 2", "", "RUA DAS FLORES, 100 - LOJA 2 - CENTRO - SAO PAULO - SP - 80010-000"},
                        Caso{0, "", "4133334444", "RUA DAS FLORES, 100 - CENTRO - SAO PAULO - SP - TEL: (41)3333-4444"}}) {
    e.CEP = c.CEP;
    e.xCpl = c.xCpl;
    e.fone = c.fone;
    EXPECT_EQ(form.MontarEnderecoEmitente(), c.Esperado);
  }
}

TEST_F(DANFCeA4, TributosAproximados) {
  TOrvNFeDANFCeFortesFrA4 form(d);
  struct Caso {
    int64_t Fed, Est, Mun;
    std::string Esperado;
  };
  // Each value adds a blank before itself, after the suffix's own.
  for (const Caso& c : {Caso{100, 200, 0, "Tributos aproxidamente R$: 1,00 Federal e  2,00 Estadual"},
                        Caso{100, 200, 300, "Tributos aproxidamente R$: 1,00 Federal,  2,00 Estadual e  3,00 municipal"},
                        Caso{100, 0, 0, "Tributos aproxidamente R$: 1,00 Federal e "},
                        Caso{0, 0, 0, ""}}) {
    d.vTribFed = Valor(c.Fed);
    d.vTribEst = Valor(c.Est);
    d.vTribMun = Valor(c.Mun);
    EXPECT_EQ(form.MontarTextoTributos(), c.Esperado);
  }

  // On the page: the line by ImprimeTributos, the separate values and the total.
  d.vTribFed = Valor(100);
  d.vTribEst = Valor(200);
  d.vTribMun = Valor(0);
  nfe.total.ICMSTot.vTotTrib = Valor(900);
  d.FonteTributos = "IBPT";
  d.ChaveTributos = "ABC123";
  // By default RLLabel31 carries the combined line and the separate labels are absent; the total
  // comes from vTotTrib, 900 → "R$ 9,00", followed by the source and key.
  TPreparedPage p = Pagina();
  EXPECT_EQ(Texto(p, "RLLabel31"), "Tributos aproxidamente R$: 1,00 Federal e  2,00 Estadual");
  EXPECT_EQ(p.Find("RLLabel45"), nullptr);
  EXPECT_EQ(Texto(p, "RLLabel50"), "Informação dos Tributos Totais (Lei Federal 12.741/2012 ) R$ 9,00Fonte : IBPT  ABC123 ");

  // Printed separately, the total is the sum of the three values, 1,00 + 2,00 + 0,00 = 3,00,
  // instead of vTotTrib's 9,00.
  d.ImprimeTributos = trbSeparadamente;
  p = Pagina();
  EXPECT_EQ(Texto(p, "RLLabel31"), "Você pagou aproximadamente : ");
  EXPECT_EQ(Texto(p, "RLLabel45"), "R$ 1,00");
  EXPECT_EQ(Texto(p, "RLLabel49"), "R$ 0,00");
  EXPECT_EQ(Texto(p, "RLLabel51"), "pelos produtos :");
  EXPECT_EQ(Texto(p, "RlPelosProdutos"), "R$ 72,00");
  EXPECT_EQ(Texto(p, "RLLabel50").rfind("Informação dos Tributos Totais (Lei Federal 12.741/2012 ) R$ 3,00Fonte", 0), 0u);

  // With no tax line, RLLabel31 is absent and the total falls back to vTotTrib, 9,00.
  d.ImprimeTributos = trbNenhum;
  p = Pagina();
  EXPECT_EQ(p.Find("RLLabel31"), nullptr);
  EXPECT_EQ(Texto(p, "RLLabel50").rfind("Informação dos Tributos Totais (Lei Federal 12.741/2012 ) R$ 9,00Fonte", 0), 0u);
}

TEST_F(DANFCeA4, ItensTotaisEAjustes) {
  auto& prod = nfe.det[0].prod;
  // On the first item: discount 100 → "1,00", and freight 50 plus other 25 → "0,75" shown as the
  // addition.
  prod.vDesc = Valor(100);
  prod.vFrete = Valor(50);
  prod.vOutro = Valor(25);
  // The '|' in infAdProd starts a new memo line, so the second line holds only "VALIDADE 12/2025".
  nfe.det[0].infAdProd = "LOTE 7|VALIDADE 12/2025";
  nfe.total.ICMSTot.vDesc = Valor(100);
  nfe.total.ICMSTot.vFrete = Valor(50);
  nfe.total.ICMSTot.vOutro = Valor(25);
  d.ExibeICMSDesoneradoComoDesconto = true;
  TPreparedPage p = Pagina();
  EXPECT_EQ(p.FindAll("RLLabel18")[0]->Text, "1,00");
  EXPECT_EQ(p.FindAll("RLLabel19")[0]->Text, "0,75");
  EXPECT_EQ(p.FindAll("RLLabel17")[0]->Text.substr(0, 3), "R$ ");
  const auto linhas = p.FindAll("RLMemo1");
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[1]->Text, "VALIDADE 12/2025");  // the marker breaks the line
  // The totals area shows the discount (1,00), the other charges (0,25) and the freight (0,50)
  // separately.
  EXPECT_EQ(Texto(p, "RLLabel39"), "R$ 1,00");
  EXPECT_EQ(Texto(p, "RLLabel3"), "R$ 0,25");
  EXPECT_EQ(Texto(p, "RLLabel52"), "R$ 0,50");
  EXPECT_EQ(Texto(p, "RLLabel22"), "3");

  // With per-item discount and addition printing off, those item labels are not placed at all.
  d.ImprimeDescAcrescItem = false;
  p = Pagina();
  EXPECT_EQ(p.Find("RLLabel18"), nullptr);
  EXPECT_EQ(p.Find("RLLabel15"), nullptr);
}

TEST_F(DANFCeA4, AreaDoContribuinte) {
  // A contributor field alone, with infCpl empty, places no RLMemo2 line.
  nfe.infAdic.obsCont.New().xCampo = "PEDIDO";
  nfe.infAdic.obsCont[0].xTexto = "77";
  nfe.infAdic.infCpl.clear();
  EXPECT_EQ(Pagina().Find("RLMemo2"), nullptr);

  // The contributor fields come first as "xCampo: xTexto", then infCpl split at each '|' into its
  // own line.
  nfe.infAdic.infCpl = "VOLTE SEMPRE|OBRIGADO";
  TPreparedPage p = Pagina();
  std::vector<std::string> linhas;
  for (const TPlacedItem* it : p.FindAll("RLMemo2")) linhas.push_back(it->Text);
  EXPECT_EQ(linhas, (std::vector<std::string>{"PEDIDO: 77", "VOLTE SEMPRE", "OBRIGADO"}));

  // With ImprimeInfContr off, the "PEDIDO: 77" line is dropped and only the two infCpl lines
  // remain.
  d.ImprimeInfContr = false;
  EXPECT_EQ(Pagina().FindAll("RLMemo2").size(), 2u);
}

TEST_F(DANFCeA4, AreaFiscalEConsumidor) {
  struct Caso {
    TpcnTipoAmbiente Ambiente;
    TpcnTipoEmissao Emissao;
    int32_t cStat;
    std::string Mensagem, Chave;
  };
  const std::string grupos = ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id));
  // The message depends on environment and emission type. A production note in normal emission
  // with cStat 0 has its key replaced by a red notice; every other case prints the grouped key in
  // black.
  for (const Caso& c : {
           Caso{taProducao, teNormal, 100, "ÁREA DE MENSAGEM FISCAL", grupos},
           Caso{taProducao, teOffLine, 0, "EMITIDA EM CONTINGÊNCIA", grupos},
           Caso{taHomologacao, teNormal, 100, "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", grupos},
           Caso{taHomologacao, teOffLine, 100, "EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL",
                grupos},
           Caso{taProducao, teNormal, 0, "ÁREA DE MENSAGEM FISCAL", "NFC-E NÃO ENVIADA PARA SEFAZ"}}) {
    nfe.ide.tpAmb = c.Ambiente;
    nfe.ide.tpEmis = c.Emissao;
    nfe.procNFe.cStat = c.cStat;
    TPreparedPage p = Pagina();
    EXPECT_EQ(Texto(p, "RLLabel32"), c.Mensagem);
    EXPECT_EQ(Texto(p, "RLLabel37"), c.Chave);
    EXPECT_EQ(p.Find("RLLabel37")->Font.Color, c.Chave == grupos ? clBlack : clRed);
  }

  struct Consumidor {
    std::string CNPJCPF, idEstrangeiro, xNome, Esperado;
  };
  // No document gives "CONSUMIDOR NÃO IDENTIFICADO". Eleven digits print as a CPF and fourteen as
  // a CNPJ; a foreign id prints as given, each followed by the name.
  for (const Consumidor& c : {
           Consumidor{"", "", "", "CONSUMIDOR NÃO IDENTIFICADO"},
           Consumidor{"12345678909", "", "ANA", "CNPJ/CPF/ID Estrangeiro -123.456.789-09 ANA"},
           Consumidor{"11222333000181", "", "ACME", "CNPJ/CPF/ID Estrangeiro -11.222.333/0001-81 ACME"},
           Consumidor{"", "AB123", "JOHN", "CNPJ/CPF/ID Estrangeiro -AB123 JOHN"}}) {
    nfe.dest.CNPJCPF = c.CNPJCPF;
    nfe.dest.idEstrangeiro = c.idEstrangeiro;
    nfe.dest.xNome = c.xNome;
    EXPECT_EQ(Texto(Pagina(), "lCPF_CNPJ_ID"), c.Esperado);
  }
}

// A 150 x 140 PNG, so scaling is bound by its height.
std::string PngDeUmLogo() { return PngDeUmaImagem(150, 140, Qt::darkGreen); }

TEST_F(DANFCeA4, LogoDoArquivoOuDosBytesENenhumOutro) {
  // The logo may be the image bytes themselves. Fitting 150 x 140 into 75 x 70 halves both sides,
  // giving height 70.
  d.Logo = PngDeUmLogo();
  const TPreparedPage pagina = Pagina();
  const TPlacedItem* img = pagina.Find("imgLogo");
  ASSERT_NE(img, nullptr);
  EXPECT_NEAR(img->PictureRect.Height, 70, 0.01);  // scaled into its 75 x 70 box

  GravarTextoNoArquivo(pasta / "logo.png", d.Logo);
  // The same logo given as a file path is also placed.
  d.Logo = pasta / "logo.png";
  EXPECT_NE(Pagina().Find("imgLogo"), nullptr);

  // Unlike the roll receipt, a logo that does not load fails the run.
  for (const std::string& ruim : {pasta / "logo-que-nao-existe.png", std::string("não é uma imagem")}) {
    d.Logo = ruim;
    TPreparedReport p;
    EXPECT_THROW(d.PrepararPaginas(nfe, p), EOrvReportException) << ruim;
    std::stringstream s;
    EXPECT_THROW(d.ImprimirDANFEPDF(s, &nfe), EOrvReportException);
  }
  // An empty file also fails, and no PDF file name is recorded.
  GravarTextoNoArquivo(pasta / "vazio.png", "");
  d.Logo = pasta / "vazio.png";
  EXPECT_THROW(d.ImprimirDANFEPDF(&nfe), EOrvReportException);
  EXPECT_EQ(d.ArquivoPDF(), "");
}

}  // namespace
}  // namespace orv

// The landscape A4 DANFe written as PDF and read back with poppler and zbar,
// and its blocks checked on the prepared pages: the stub beside page 1 whose
// room the later pages take, five duplicates or payments a row, the GTIN
// column, the discount and net-value columns and the choice by print type.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/tests/danfce_fixture.h"

namespace orv {
namespace {

using namespace danfce_teste;

class DANFePaisagemTest : public ::testing::Test {
 protected:
  DANFePaisagemTest() {
    // No status or preview. PDFs go to the temporary folder, the layout is landscape, and the
    // default note has 3 items.
    danfe.MostraStatus = false;
    danfe.MostraPreview = false;
    danfe.SetPathPDF(pasta / "");
    danfe.SetTipoDANFE(tiPaisagem);
    NotaAutorizada(nfe, 3);
  }

  // An authorised NF-e of the corpus with n items.
  static void NotaAutorizada(TNFe& ANFe, int AItens) {
    corpus::NotaNFe(ANFe, AItens);
    // The Id is "NFe" plus the corpus key, so OnlyNumber(Id) is the value the bar code must carry.
    ANFe.infNFe.Id = "NFe" + corpus::ChaveDaNota(ANFe);
    ANFe.procNFe.cStat = 100;
    ANFe.procNFe.nProt = "135240000123456";
    // The receipt comes one minute after issue, since 1/1440 of a day is one minute.
    ANFe.procNFe.dhRecbto = ANFe.ide.dhEmi + 1.0 / 1440;
  }

  std::string Pdf() { return Pdf(nfe); }
  std::string Pdf(TNFe& ANFe) {
    // Prints to PDF and returns the name of the file the component wrote.
    danfe.ImprimirDANFEPDF(&ANFe);
    return danfe.ArquivoPDF();
  }
  TPreparedReport Preparar() { return Preparar(nfe); }
  TPreparedReport Preparar(TNFe& ANFe) {
    // Lays the note out without writing a file. The factory gives the preparation a new landscape
    // report.
    return TfrlDANFeRL::PrepararNotas([] { return std::make_unique<TfrlDANFeRLPaisagem>(); }, danfe, {&ANFe});
  }
  std::string Pagina(const std::string& pdf, int n) {
    // One page as text. -layout keeps the columns in place, so the words of one printed line stay
    // together.
    return Executar("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + pdf + "' -");
  }
  std::string BarrasDaPagina(const std::string& pdf, int n = 1) {
    // A base name per page, so the images of different pages never overwrite each other.
    const std::string base = pasta / ("barras" + std::to_string(n));
    Executar("pdftoppm -r 300 -png -singlefile -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" +
             pdf + "' '" + base + "'");
    return Trim(Executar("zbarimg --quiet --raw -Sdisable -Scode128.enable '" + base + ".png'"));
  }
  static std::string Texto(const TPreparedPage& APagina, const std::string& ANome) {
    const TPlacedItem* item = APagina.Find(ANome);
    return item ? item->Text : "<ausente>";
  }

  TPastaTemporaria pasta;
  TOrvNFeDANFeRL danfe;
  TNFe nfe;
};

TEST_F(DANFePaisagemTest, NotaCurtaNumaPaginaA4DeitadaComCanhotoChaveEInformacoesDoPdf) {
  const std::string pdf = Pdf();
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  // A4 landscape in points, checked to within one point.
  EXPECT_NEAR(largura, 841.9, 1);
  EXPECT_NEAR(altura, 595.3, 1);
  const std::string texto = TextoPdf(pdf);
  for (const char* legenda :
       {"IDENTIFICAÇAO DO EMITENTE", "DANFE", "NOTA FISCAL ELETRÔNICA", "CHAVE DE ACESSO",
        "Consulta de autenticidade no portal nacional da NF-e", "NATUREZA DE OPERAÇÃO",
        "PROTOCOLO DE AUTORIZAÇÃO DE USO", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "DESTINATÁRIO", "/ REMETENTE",
        "VALOR TOTAL DA NOTA", "TRANSPORTADOR", "DADOS DO PRODUTO / SERVIÇOS", "BASE CALC", "ICMS S.T.",
        "INFORMAÇÕES COMPLEMENTARES", "RESERVADO AO FISCO", "DATA DE RECEBIMENTO",
        "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "RECEBEMOS DE MERCADINHO BOM PRECO LTDA OS PRODUTOS",
        "Nº 000.001.234", "SÉRIE 1", "fl. 1/1", "PRODUTO 3", "CLIENTE ATACADO LTDA", "135240000123456"})
    EXPECT_NE(texto.find(legenda), std::string::npos) << legenda;
  // The landscape header prints the series without leading zeros.
  EXPECT_EQ(texto.find("SÉRIE 001"), std::string::npos);
  // The bar code carries the digits of the Id without the "NFe" prefix.
  EXPECT_EQ(BarrasDaPagina(pdf), OnlyNumber(nfe.infNFe.Id));
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  // The PDF's title masks number 1234 to nine digits.
  EXPECT_NE(info.find("DANFE - Nota fiscal nº 000.001.234"), std::string::npos) << info;
}

TEST_F(DANFePaisagemTest, NotaLongaUsaOEspacoDoCanhotoDaPagina2EmDiante) {
  TNFe longa;
  NotaAutorizada(longa, 120);
  const std::string pdf = Pdf(longa);
  const int paginas = PaginasPdf(pdf);
  // 120 items need at least three pages.
  ASSERT_GT(paginas, 2);
  for (int n = 1; n <= paginas; ++n) {
    const std::string texto = Pagina(pdf, n);
    // Every page shows "fl. n/total". The stub and the additional information appear only on page
    // 1, the continuation header only on later pages, and every page carries the key's bar code.
    EXPECT_NE(texto.find("fl. " + std::to_string(n) + "/" + std::to_string(paginas)), std::string::npos) << n;
    EXPECT_EQ(texto.find("DATA DE RECEBIMENTO") != std::string::npos, n == 1) << n;
    EXPECT_EQ(texto.find("INFORMAÇÕES COMPLEMENTARES") != std::string::npos, n == 1) << n;
    EXPECT_EQ(texto.find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS") != std::string::npos, n > 1) << n;
    EXPECT_EQ(BarrasDaPagina(pdf, n), OnlyNumber(longa.infNFe.Id)) << n;
  }
  const std::string texto = TextoPdf(pdf);
  // The first, middle and last items are all printed. The trailing space keeps "PRODUTO 1" from
  // matching "PRODUTO 12".
  for (int item : {1, 60, 120}) EXPECT_NE(texto.find("PRODUTO " + std::to_string(item) + " "), std::string::npos);

  // Page 1: the bands stand right of the stub; later pages start at the
  // margin and their frames reach as far as page 1's.
  const TPreparedReport r = Preparar(longa);
  const TPreparedPage& p1 = r.Pages.at(0);
  const TPreparedPage& p2 = r.Pages.at(1);
  // The stub's 57 pixels of width plus the 16-pixel gap before the bands, 73 in all.
  const double canhoto = 57 + 16;
  ASSERT_NE(p1.Find("rllRecebemosDe"), nullptr);
  EXPECT_EQ(p2.Find("rllRecebemosDe"), nullptr);
  EXPECT_EQ(p2.Find("rliDivisao"), nullptr);
  EXPECT_NEAR(p1.Find("rliEmitente")->Box.Left, p1.Find("rliCanhoto")->Box.Left + canhoto, 0.01);
  // Page 2's bands start where page 1's stub started, 73 pixels further left.
  EXPECT_NEAR(p2.Find("rliEmitente")->Box.Left, p1.Find("rliCanhoto")->Box.Left, 0.01);
  for (const char* n : {"rliChave", "rliNatOpe", "rllborda", "LinhaFinal"}) {
    SCOPED_TRACE(n);
    // The right edges match, so page 2's frames are 73 pixels wider.
    EXPECT_NEAR(p1.Find(n)->Box.Right(), p2.Find(n)->Box.Right(), 0.01);
  }
  // The value columns of the header and of the lines stay aligned.
  for (const TPreparedPage* p : {&p1, &p2}) EXPECT_NEAR(p->Find("rlsMcm")->Box.Left, p->Find("LinhaNCM")->Box.Left, 0.01);
  // The key box grew by the stub's room: its bar code stays in its middle.
  EXPECT_NEAR(p2.Find("rlbCodigoBarras")->Box.Left - p1.Find("rlbCodigoBarras")->Box.Left, -37, 0.01);
}

TEST_F(DANFePaisagemTest, RetiradaEEntregaJuntasLevamOsItensParaAPagina2) {
  // The two places leave page 1 no room for the items' header: the items
  // start on page 2 under the repeated header, whatever their number.
  for (int itens : {1, 2, 30}) {
    SCOPED_TRACE(std::to_string(itens) + " itens");
    TNFe nota;
    NotaAutorizada(nota, itens);
    // A pickup place with a seven-digit CEP.
    nota.retirada = TRetirada{"11222333000181", "DEPOSITO CENTRAL", "RUA DO DEPOSITO", "15", "", "DISTRITO INDUSTRIAL",
                              3550308, "SAO PAULO", "SP", 1310100, 0, "", "", "", ""};
    // The delivery complement "FUNDOS" joins the street and number as "RUA DA ENTREGA, 200 -
    // FUNDOS". CEP 20040020 prints as 20040-020.
    nota.entrega = TEntrega{"12345678909", "JOSE DA SILVA", "RUA DA ENTREGA", "200", "FUNDOS", "JARDIM AMERICA",
                            3304557, "RIO DE JANEIRO", "RJ", 20040020, 0, "", "", "", ""};
    const std::string pdf = Pdf(nota);
    ASSERT_EQ(PaginasPdf(pdf), 2);
    const std::string p1 = Pagina(pdf, 1), p2 = Pagina(pdf, 2);
    for (const char* texto : {"DEPOSITO CENTRAL", "RUA DO DEPOSITO, 15", "JOSE DA SILVA", "RUA DA ENTREGA, 200 - FUNDOS",
                              "20040-020", "CÁLCULO", "TRANSPORTADOR", "INFORMAÇÕES COMPLEMENTARES", "DATA DE RECEBIMENTO",
                              "fl. 1/2"})
      EXPECT_NE(p1.find(texto), std::string::npos) << texto << "\n" << p1;
    // Neither the items' band title nor any item reaches page 1. The trailing space again avoids
    // prefix matches.
    EXPECT_EQ(p1.find("DADOS DO PRODUTO"), std::string::npos) << p1;
    EXPECT_EQ(p1.find("PRODUTO 1 "), std::string::npos) << p1;
    for (const char* texto : {"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS", "QUANTIDADE", "fl. 2/2"})
      EXPECT_NE(p2.find(texto), std::string::npos) << texto << "\n" << p2;
    // The places are not repeated on page 2.
    EXPECT_EQ(p2.find("DEPOSITO CENTRAL"), std::string::npos);
    for (int item = 1; item <= itens; ++item)
      EXPECT_NE(p2.find("PRODUTO " + std::to_string(item) + " "), std::string::npos) << item;
  }
}

struct CasoQuadro {
  const char* nome;
  bool duplicatas;
  int quantidade;
  const char* titulo;
  // The number of five-entry rows the frame should hold.
  int linhas;
};

TEST_F(DANFePaisagemTest, DuplicatasEPagamentosCincoPorLinhaComTituloCurtoNumaLinha) {
  // One row gets the short title. Twenty duplicates still fill only three rows, since at most 15
  // are drawn.
  const CasoQuadro casos[] = {
      {"tres duplicatas", true, 3, "DUPL", 1},      {"sete duplicatas", true, 7, "DUPLICATA", 2},
      {"vinte duplicatas", true, 20, "DUPLICATA", 3}, {"dois pagamentos", false, 2, "PAGT", 1},
      {"seis pagamentos", false, 6, "PAGAMENTO", 2},
  };
  // With eipQuadro, payments get a frame of their own, as the rliPagamentoReal check needs.
  danfe.ExibeCampoDePagamento = eipQuadro;
  for (const CasoQuadro& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both lists are cleared on each pass, so only this case's entries remain.
    nfe.cobr.dup.Clear();
    nfe.pag.Clear();
    for (int i = 1; i <= c.quantidade; ++i) {
      if (c.duplicatas) {
        auto& d = nfe.cobr.dup.IncluirItem();
        // Numbers are padded to three digits, so 1 becomes "001".
        d.nDup = PadLeft(std::to_string(i), 3, '0');
        d.dVenc = nfe.ide.dhEmi + 30 * i;
        // Valor(100 * i) is i units of currency, so entry 6 shows as 6,00.
        d.vDup = corpus::Valor(100 * i);
      } else {
        auto& p = nfe.pag.IncluirItem();
        p.tPag = mpDinheiro;
        p.vPag = corpus::Valor(100 * i);
      }
    }
    const TPreparedReport r = Preparar();
    const TPreparedPage& p = r.Pages.at(0);
    const std::string moldura = c.duplicatas ? "rliFatura" : "rliPagamentoReal";
    ASSERT_NE(p.Find(moldura), nullptr);
    // One row is 27 pixels, and each further row adds 12, so three rows give 51.
    const double quadro = c.linhas == 1 ? 27 : 27 + 12 * (c.linhas - 1);
    EXPECT_DOUBLE_EQ(p.Find(moldura)->Box.Height, quadro);
    // The band is one pixel higher than its frame: the taxes follow.
    EXPECT_NEAR(p.Find("rliImposto")->Box.Top, p.Find(moldura)->Box.Top + quadro + 1, 0.01);
    EXPECT_EQ(Texto(p, c.duplicatas ? "rllFatura" : "rllPagamento"), c.titulo);
    const std::string primeiro = c.duplicatas ? "rllFatNum1" : "RLPagDescricao0";
    const std::string sexto = c.duplicatas ? "rllFatNum6" : "RLPagDescricao5";
    if (c.quantidade >= 6) {
      // The sixth entry wraps under the first, one 12-pixel row lower.
      EXPECT_DOUBLE_EQ(p.Find(sexto)->Box.Left, p.Find(primeiro)->Box.Left);
      EXPECT_DOUBLE_EQ(p.Find(sexto)->Box.Top, p.Find(primeiro)->Box.Top + 12);
    }
    if (c.duplicatas) {
      // Labels count from 1 up to the 15 drawn, so rllFatNum16 never exists.
      const int mostradas = std::min(c.quantidade, 15);
      EXPECT_EQ(Texto(p, "rllFatNum" + std::to_string(mostradas)), PadLeft(std::to_string(mostradas), 3, '0'));
      EXPECT_EQ(p.Find("rllFatNum16"), nullptr);
    } else {
      // Payment labels count from 0, so the sixth is RLPagValor5 and shows "6,00".
      EXPECT_EQ(Texto(p, "RLPagValor" + std::to_string(c.quantidade - 1)), std::to_string(c.quantidade) + ",00");
    }
  }
}

TEST_F(DANFePaisagemTest, ColunaEANSoComAOpcaoEADescricaoDepoisDela) {
  // Only item 0 is given a GTIN.
  nfe.det.ItemNaPosicao(0).prod.cEAN = "7891234567895";
  for (bool ean : {true, false}) {
    SCOPED_TRACE(ean);
    danfe.SetExibeEAN(ean);
    const TPreparedReport r = Preparar();
    const TPreparedPage& p = r.Pages.at(0);
    // The code column holds what is stored in the item; the GTIN gets its own column.
    EXPECT_EQ(Texto(p, "txtCodigo"), "P1");  // the code as stored, the GTIN apart
    const double descricao = p.Find("rlmDescricao")->Box.Left;
    if (ean) {
      EXPECT_EQ(Texto(p, "rllEAN"), "EAN");
      EXPECT_EQ(Texto(p, "txtEAN"), "7891234567895");
      EXPECT_GT(p.Find("txtEAN")->Box.Left, p.Find("LinhaDescricao")->Box.Left);
      // With the column, the description starts 2 pixels right of the line after the EAN column.
      // Without it, the description starts 2 pixels right of LinhaDescricao.
      EXPECT_NEAR(descricao, p.Find("LinhaProdEAN")->Box.Left + 2, 0.01);
    } else {
      EXPECT_EQ(p.Find("rllEAN"), nullptr);
      EXPECT_EQ(p.Find("txtEAN"), nullptr);
      EXPECT_EQ(p.Find("LinhaProdEAN"), nullptr);
      EXPECT_NEAR(descricao, p.Find("LinhaDescricao")->Box.Left + 2, 0.01);
    }
  }
}

struct CasoDesconto {
  const char* nome;
  bool percentual, liquido;
  const char* total;
  const char* desconto;
  const char* tituloTotal;  // under "VALOR" of the total column
  const char* tituloDesconto1;
  const char* tituloDesconto2;
  bool liquidoDepois;
};

TEST_F(DANFePaisagemTest, DescontoEmValorPercentualOuTrocadoPeloLiquido) {
  // In percentage mode, the 10% discount prints as "10,00" under PERC.(%). Net-value mode moves
  // the discount into the total column and prints 100,00 − 10,00 = 90,00 under LÍQUIDO. The
  // percentage wins when both options are on.
  const CasoDesconto casos[] = {
      {"valor", false, false, "100,00", "10,00", "TOTAL", "VALOR", "DESCONTO", false},
      {"percentual", true, false, "100,00", "10,00", "TOTAL", "PERC.(%)", "DESCONTO", false},
      {"percentual desliga o liquido", true, true, "100,00", "10,00", "TOTAL", "PERC.(%)", "DESCONTO", false},
      {"liquido", false, true, "10,00", "90,00", "DESCONTO", "VALOR", "LÍQUIDO", true},
  };
  // 2 x 50,00 with 10,00 off: 10 % of the item.
  auto& prod = nfe.det.ItemNaPosicao(0).prod;
  prod.qCom = 2;
  prod.vUnCom = 50;
  prod.vProd = corpus::Valor(10000);
  prod.vDesc = corpus::Valor(1000);
  for (const CasoDesconto& c : casos) {
    SCOPED_TRACE(c.nome);
    danfe.ImprimeDescPorPercentual = c.percentual;
    danfe.ImprimeTotalLiquido = c.liquido;
    const TPreparedReport r = Preparar();
    const TPreparedPage& p = r.Pages.at(0);
    EXPECT_EQ(Texto(p, "txtValorTotal"), c.total);
    EXPECT_EQ(Texto(p, "txtValorDesconto"), c.desconto);
    EXPECT_EQ(Texto(p, "lblValorTotalSup"), "VALOR");
    EXPECT_EQ(Texto(p, "lblValorTotal"), c.tituloTotal);
    EXPECT_EQ(Texto(p, "lblPercValorDesc"), c.tituloDesconto1);
    EXPECT_EQ(Texto(p, "lblPercValorDesc1"), c.tituloDesconto2);
    // Preparing with both options on leaves ImprimeTotalLiquido false on the component itself.
    EXPECT_EQ(danfe.ImprimeTotalLiquido, c.liquidoDepois);
  }
}

TEST_F(DANFePaisagemTest, ItemTrazOICMSSTEOCSTMesmoDeServico) {
  auto& det = nfe.det.ItemNaPosicao(0);
  det.imposto.ICMS.vBCST = corpus::Valor(123456);
  det.imposto.ICMS.vICMSST = corpus::Valor(22222);
  det.imposto.ISSQN.cListServ = "14.01";
  const TPreparedReport r = Preparar();
  const TPreparedPage& p = r.Pages.at(0);
  // Valor(123456) prints as 1.234,56.
  EXPECT_EQ(Texto(p, "txtBaseICMSST"), "1.234,56");
  EXPECT_EQ(Texto(p, "txtValorICMSST"), "222,22");
  // A service list code on the item does not hide the ICMS CST.
  EXPECT_EQ(Texto(p, "txtCST"), "000");
}

TEST_F(DANFePaisagemTest, CanhotoAEsquerdaOuADireitaELinhaPeloResumo) {
  // Each stub position is tried with and without the summary.
  for (TPosRecibo posicao : {prCabecalho, prEsquerda, prRodape}) {
    for (bool resumo : {true, false}) {
      SCOPED_TRACE(std::to_string(posicao) + (resumo ? " com resumo" : " sem resumo"));
      danfe.PosCanhoto = posicao;
      danfe.ExibeResumoCanhoto = resumo;
      const TPreparedReport r = Preparar();
      const TPreparedPage& p = r.Pages.at(0);
      const TReportRect canhoto = p.Find("rliCanhoto")->Box, emitente = p.Find("rliEmitente")->Box;
      // The stub is 57 pixels wide wherever it stands.
      EXPECT_DOUBLE_EQ(canhoto.Width, 57);
      if (posicao == prRodape) {
        // prRodape puts the stub 16 pixels right of the key box. The other positions, prCabecalho
        // included, put the bands 16 pixels right of the stub.
        EXPECT_NEAR(canhoto.Left, p.Find("rliChave")->Box.Right() + 16, 0.01);
      } else {
        EXPECT_NEAR(emitente.Left, canhoto.Right() + 16, 0.01);
      }
      // The dashed cutting line runs between the stub and the bands.
      const TReportRect divisao = p.Find("rliDivisao")->Box;
      // The line falls between the stub and the bands, whichever side the stub is on.
      EXPECT_GT(divisao.Left, std::min(canhoto.Right(), emitente.Right()) - 0.01);
      EXPECT_LT(divisao.Left, std::max(canhoto.Left, emitente.Left));
      // The summary moves the stub's inner frame and date caption 10 pixels further in: 25 instead
      // of 15, and 28 instead of 18.
      EXPECT_NEAR(p.Find("rliCanhoto1")->Box.Left - canhoto.Left, resumo ? 25 : 15, 0.01);
      EXPECT_EQ(p.Find("rllResumo") != nullptr, resumo);
      EXPECT_NEAR(p.Find("rllDataRecebimento")->Box.Left - canhoto.Left, resumo ? 28 : 18, 0.01);
    }
  }
}

struct CasoStatus {
  const char* nome;
  int32_t cStat;
  bool cancelada;
  const char* motivo;  // "" when the key box shows none
  const char* carimbo;  // "" without the stamp band
};

TEST_F(DANFePaisagemTest, StatusNaChaveEOCarimboSoPeloComponenteOuDenegacao) {
  // Statuses 135 and 101 write "NF-e CANCELADA" in the key box, but the stamp appears only when
  // Cancelada is set. Status 302 gives both. Status 0 shows the not-sent message, and 204 shows
  // xMotivo as given.
  const CasoStatus casos[] = {
      {"autorizada", 100, false, "", ""},
      {"cancelada 135", 135, false, "NF-e CANCELADA", ""},
      {"cancelada 101", 101, false, "NF-e CANCELADA", ""},
      {"cancelada pelo componente", 100, true, "NF-e CANCELADA", "NF-e CANCELADA"},
      {"denegada", 302, false, "NF-e DENEGADA", "NF-e DENEGADA"},
      {"nao enviada", 0, false, "NF-E NÃO ENVIADA PARA SEFAZ", ""},
      {"rejeitada", 204, false, "Rejeição: Duplicidade de NF-e", ""},
  };
  for (const CasoStatus& c : casos) {
    SCOPED_TRACE(c.nome);
    nfe.procNFe.cStat = c.cStat;
    nfe.procNFe.xMotivo = "Rejeição: Duplicidade de NF-e";
    danfe.Cancelada = c.cancelada;
    const TPreparedReport r = Preparar();
    // Cleared right away, so the flag cannot reach the next case.
    danfe.Cancelada = false;
    const TPreparedPage& p = r.Pages.at(0);
    EXPECT_EQ(p.Find("rllXmotivo") ? p.Find("rllXmotivo")->Text : "", c.motivo);
    EXPECT_EQ(p.Find("RLLCanceladaDenegada") ? p.Find("RLLCanceladaDenegada")->Text : "", c.carimbo);
    // An unsent note gets no grey line in the footer here.
    EXPECT_EQ(p.Find("rllHomologacao"), nullptr);
    // The variable-data line appears only for authorised, cancelled and denied notes.
    EXPECT_EQ(p.Find("rllDadosVariaveis3") != nullptr, c.cStat == 100 || c.cancelada || c.cStat == 135 ||
                                                           c.cStat == 101 || c.cStat == 302);
  }
}

TEST_F(DANFePaisagemTest, InformacoesComplementaresLongasContinuamNaLarguraDaPagina2) {
  std::string longo;
  for (int i = 1; i <= 150; ++i) longo += "OBSERVACAO" + std::to_string(i) + " ";
  // 150 numbered words and an end marker overflow page 1's box onto a second page.
  nfe.infAdic.infCpl = longo + "FIMDOTEXTO";
  const std::string pdf = Pdf();
  ASSERT_EQ(PaginasPdf(pdf), 2);
  EXPECT_NE(Pagina(pdf, 2).find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_NE(Pagina(pdf, 2).find("FIMDOTEXTO"), std::string::npos);
  const std::string tudo = Executar("pdftotext '" + pdf + "' -");
  // The plain text of the whole PDF holds the first, middle and last words; the trailing space
  // keeps 1 from matching 15 or 150.
  for (int i : {1, 75, 150}) EXPECT_NE(tudo.find("OBSERVACAO" + std::to_string(i) + " "), std::string::npos) << i;
  const TPreparedReport r = Preparar();
  const TPreparedPage& p2 = r.Pages.at(1);
  // The continuation frame's right line meets the key box's right edge within a pixel, so the
  // block takes page 2's full width.
  EXPECT_NEAR(p2.Find("LinhaDCDireita")->Box.Left, p2.Find("rliChave")->Box.Right(), 1.01);
  const TReportRect memo = p2.FindAll("rlmContinuacaoDadosAdicionais").back()->Box;
  // The last memo piece ends above the frame's bottom line.
  EXPECT_LT(memo.Bottom(), p2.Find("LinhaDCInferior")->Box.Top + 0.01);

  // The growing footer holds the whole text on page 1, its frame with it (a
  // text that still leaves the wide page room for its blocks).
  std::string medio;
  for (int i = 1; i <= 80; ++i) medio += "OBSERVACAO" + std::to_string(i) + " ";
  nfe.infAdic.infCpl = medio + "FIMDOTEXTO";
  // With auto-expansion, 80 words stay in the footer's own memo on a single page.
  danfe.ExpandirDadosAdicionaisAuto = true;
  const TPreparedReport e = Preparar();
  ASSERT_EQ(e.Pages.size(), 1u);
  const TPreparedPage& p = e.Pages.at(0);
  EXPECT_EQ(p.Find("rlmContinuacaoDadosAdicionais"), nullptr);
  EXPECT_NE(p.FindAll("rlmDadosAdicionais").back()->Text.find("FIMDOTEXTO"), std::string::npos);
  // The side caption reads "ADIC.".
  EXPECT_EQ(Texto(p, "RLAngleLabel10"), "ADIC.");
  // The frame grows with the memo, its bottom reaching at least the memo's.
  EXPECT_GE(p.Find("RLDraw50")->Box.Bottom(), p.FindAll("rlmDadosAdicionais").back()->Box.Bottom());
}

struct CasoTipo {
  const char* nome;
  TpcnTipoImpressao tipo;
  bool etiqueta;
  double largura, altura;  // points; 0: as long as the content
};

TEST_F(DANFePaisagemTest, OTipoDoDANFeEscolheOLayout) {
  // Landscape wins over the label option. Simplified is 255.1 points wide, and its height follows
  // the content, so it is left unchecked.
  const CasoTipo casos[] = {
      {"paisagem", tiPaisagem, false, 841.9, 595.3},
      {"paisagem vence a etiqueta", tiPaisagem, true, 841.9, 595.3},
      {"retrato", tiRetrato, false, 595.3, 841.9},
      {"simplificado", tiSimplificado, false, 255.1, 0},
  };
  for (const CasoTipo& c : casos) {
    SCOPED_TRACE(c.nome);
    danfe.SetTipoDANFE(c.tipo);
    danfe.Etiqueta = c.etiqueta;
    // Each layout is judged by the page size of the PDF it writes.
    const auto [largura, altura] = TamanhoPaginaPdf(Pdf());
    EXPECT_NEAR(largura, c.largura, 1);
    if (c.altura > 0) {
      EXPECT_NEAR(altura, c.altura, 1);
    }
  }
}

}  // namespace
}  // namespace orv

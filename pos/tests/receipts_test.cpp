// Printed receipts of a stored sale: the A5 receipt and the DAV from their
// templates, checked as PDF (pdftotext -layout, pdfinfo) and through the
// report layer's dump; the thermal documents as their printer receives them;
// the closing report and its summaries.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/printing/receipt_template.h"
#include "pos/screens/closing_report.h"
#include "pos/screens/receipt_memo.h"
#include "pos/printing/dav_printing.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/sale_fixture.h"
#include "pos/tests/scripted_operator.h"
#include "report/report_error.h"
#include "posprinter/printer/pos_printer.h"
#include "report/report_output.h"
#include "report/report_text.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using orv::teste::Saida;

// Keeps printable ASCII bytes 32 to 126 as they are and writes every other byte as \xNN in
// uppercase hex. A failed comparison of two hexed strings then shows control bytes readably. buf
// fits the four characters plus the terminator.
std::string Hex(const std::string& b) {
  std::string out;
  char buf[8];
  for (unsigned char c : b) {
    if (c >= 32 && c < 127) out += static_cast<char>(c);
    else { std::snprintf(buf, sizeof buf, "\\x%02X", c); out += buf; }
  }
  return out;
}
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }
// The pattern is searched anywhere in the text, not matched whole. It is compiled again on every
// call.
bool Casa(const std::string& texto, const std::string& padrao) { return std::regex_search(texto, std::regex(padrao)); }

// The second-copy question of the A5 receipt, shared by the scripts below.
const std::string kMaisUmaVia = "Imprime mais uma via para o cliente ?";

// No two texts of a page overlap and every text lies inside the page's margins.
void VerificarArrumado(const orv::TPreparedReport& r, double margemMM) {
  for (const auto& pagina : r.Pages) {
    // The margin is converted to report pixels and loosened by half a pixel, so text placed
    // exactly on the margin passes.
    const double margem = orv::MMToReportPixels(margemMM) - 0.5;
    const double largura = orv::MMToReportPixels(pagina.WidthMM), altura = orv::MMToReportPixels(pagina.HeightMM);
    std::vector<const orv::TPlacedItem*> textos;
    for (const auto& item : pagina.Items) {
      // Only non-empty text items are checked; lines, images and blank labels may sit anywhere.
      if (item.Kind != orv::pkText || item.Text.empty()) continue;
      EXPECT_GE(item.Box.Left, margem) << item.Text;
      EXPECT_GE(item.Box.Top, margem) << item.Text;
      EXPECT_LE(item.Box.Right(), largura - margem) << item.Text;
      EXPECT_LE(item.Box.Bottom(), altura - margem) << item.Text;
      for (const auto* outro : textos) {
        // Two boxes overlap only if they overlap by more than half a pixel on both axes, so edges
        // that merely touch pass. Each text is compared with every earlier text of the same page
        // only.
        const bool sobrepoe = item.Box.Left < outro->Box.Right() - 0.5 && outro->Box.Left < item.Box.Right() - 0.5 &&
                              item.Box.Top < outro->Box.Bottom() - 0.5 && outro->Box.Top < item.Box.Bottom() - 0.5;
        EXPECT_FALSE(sobrepoe) << "\"" << item.Text << "\" sobre \"" << outro->Text << "\"";
      }
      textos.push_back(&item);
    }
  }
}

// Builds on VendaTest's sale setup. It adds a file-backed printer port, a record of every byte
// string sent to either printer, and helpers to sell and read back PDFs.
class RecibosTest : public VendaTest {
 protected:
  void SetUp() override {
    VendaTest::SetUp();
    // The plain-text model on a file port; each printer's bytes are recorded too.
    Parametro("MODELOPOSPRINTER", "0");
    // The FILE: prefix makes the printer write to a plain file in the test folder, which NaPorta
    // reads back.
    Parametro("PORTAPOSPRINTER", "FILE:" + Porta());
    int32_t numero = 1;
    // The init-capture n = numero++ numbers the first printer 1 and the second 2. That is how
    // TImpressao::impressora tells them apart.
    for (auto* impressora : {Modulo().OrvPosPrinter1.get(), Modulo().OrvPosPrinter2.get()})
      impressora->OnEnviarStringDevice = [this, n = numero++](const std::string& bytes, bool&) {
        Impressoes.push_back({n, bytes});
      };
  }

  std::string Porta() const { return (Pasta() / "impressora.txt").string(); }
  // What the last print wrote to the port.
  std::string NaPorta() const { return LerArquivo(Porta()); }

  // Tests control whether a template exists by removing the files or calling this. Overwriting
  // makes a repeated copy harmless.
  void CopiarModelos() {
    for (const char* modelo : {"ReciboVenda.lrf", "DAV.lrf"})
      fs::copy_file(fs::path(orv::teste::PastaFontes()) / "pos/templates" / modelo, Pasta() / modelo,
                    fs::copy_options::overwrite_existing);
  }

  void Parametro(const std::string& nome, const std::string& valor) {
    // Only an existing CONFIGURACOES row is changed; a name with no row changes nothing.
    Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = '" + valor + "' WHERE NOPARAMETRO = '" + nome + "'");
  }

  // A closed sale of the standard cart (18,00) paid as given.
  int32_t Vender(std::vector<TPagamentoPendente> pagamentos, double troco,
                 int32_t cliente = 0) {
    // The standard cart is added only when the temporary cart is empty. Items a test inserted
    // beforehand with InserirItemTemporario therefore make up the sale instead.
    if (Contar("TEMP_VENDA") == 0) CarrinhoPadrao();
    const int32_t nr = Modulo().ProximoNumeroVenda();
    // The number, payments and change are placed in Estado before GravarFechamento, which records
    // the closing from them.
    Modulo().Estado.NrVendaPagamentos = nr;
    Modulo().Estado.PagamentosPendentes = std::move(pagamentos);
    Modulo().Estado.Troco = troco;
    GravarFechamento(nr, cliente, cliente == 0);
    // Clearing the pending payments keeps one sale's payments out of the next sale.
    Modulo().Estado.PagamentosPendentes.clear();
    return nr;
  }

  // The text of a prepared report as pdftotext -layout reads its PDF, after
  // checking the page count and size with pdfinfo.
  std::string TextoDoPdf(const orv::TPreparedReport& r, const std::string& nome, const std::string& tamanho) {
    const std::string pdf = (Pasta() / nome).string();
    orv::SavePdf(r, pdf);
    const std::string info = Saida("pdfinfo '" + pdf + "'");
    // pdfinfo must report exactly as many pages as the prepared report holds. The page size is
    // matched as a regex, so callers escape parentheses.
    EXPECT_TRUE(Casa(info, "Pages: +" + std::to_string(r.Pages.size()) + "\n")) << info;
    EXPECT_TRUE(Casa(info, "Page size: +" + tamanho)) << info;
    // The trailing "-" sends the extracted text to standard output, which Saida returns.
    return Saida("pdftotext -layout '" + pdf + "' -");
  }

  // One send to a printer: its number (1 or 2) from SetUp's hook, and the exact bytes.
  struct TImpressao {
    int32_t impressora;
    std::string bytes;
  };
  // The reports previewed to the test's operator.
  const std::vector<orv::TPreparedReport>& Relatorios() { return OperadorDoTeste().Relatorios(); }
  // Sends in the order they happened. Tests clear it between cases so that counts refer to one
  // case.
  std::vector<TImpressao> Impressoes;
};


TEST_F(RecibosTest, ReciboA5DaVendaEmPdf) {
  CopiarModelos();
  // 15 in cash plus 5 by PIX against the 18,00 cart leaves 2 in change, which the receipt prints
  // as "Troco R$ 2,00".
  const int32_t nr = Vender({{"DINHEIRO", 15}, {"PIX", 5}}, 2);
  OperadorDoTeste().Roteiro({Relatorio("Recibo de venda"), SimNao("Atenção", kMaisUmaVia, true),
                             Relatorio("Recibo de venda")});  // the second copy on Yes
  Modulo().ImprimirReciboVenda(nr);
  ASSERT_EQ(Relatorios().size(), 2u);
  // 420 x 595 points is A5: 148 mm by 210 mm at 72 points per inch, the same size the dump
  // reports.
  const std::string texto = TextoDoPdf(Relatorios()[0], "recibo.pdf", "420 x 595 pts \\(A5\\)");
  for (const char* parte : {"LANCHONETE DEMO", "RECIBO DE VENDA", "Venda nº 1", "Cliente: CONSUMIDOR FINAL",
                            "Total da venda: R$ 18,00", "Formas de pagamento"})
    EXPECT_TRUE(Contem(texto, parte)) << parte << "\n" << texto;
  // Item rows with their columns, payments and change, amounts as "#,#0.00".
  for (const char* linha : {"1 +REFRIGERANTE LATA 350ML +2 UN +6,50 +13,00\n", "6 +CAFÉ EXPRESSO +1 UN +5,00 +5,00\n",
                            "DINHEIRO +R\\$ 15,00\n", "PIX +R\\$ 5,00\n", "Troco +R\\$ 2,00\n"})
    EXPECT_TRUE(Casa(texto, linha)) << linha << "\n" << texto;
  EXPECT_TRUE(Contem(texto, orv::FormatDateBr(orv::Date(), "dd/mm/yyyy"))) << texto;

  const std::string dump = Relatorios()[0].Dump();
  EXPECT_TRUE(Contem(dump, "page 1/1 148.00x210.00mm")) << dump;
  // The copy printed after Yes must be identical to the first, dump for dump.
  EXPECT_EQ(Relatorios()[1].Dump(), dump);
  VerificarArrumado(Relatorios()[0], 10);
}

// An amount wider than its field is printed whole in a smaller font: cut
// at the field it would show another amount, grown past it it would cover
// the columns beside it. Ordinary amounts keep their font (above).
TEST_F(RecibosTest, ReciboA5ImprimeCadaValorInteiro) {
  CopiarModelos();
  for (const auto& [preco, valor] : std::vector<std::pair<double, std::string>>{
           {123456.78, "123.456,78"}, {9999999999.99, "9.999.999.999,99"}}) {
    SCOPED_TRACE(valor);
    // Inserting before Vender makes this single item the whole cart, priced far past the field's
    // usual width.
    Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, preco);
    const int32_t nr = Vender({{"DINHEIRO", preco}}, 0);
    OperadorDoTeste().Roteiro({Relatorio("Recibo de venda"), SimNao("Atenção", kMaisUmaVia, false)});
    Modulo().ImprimirReciboVenda(nr);
    ASSERT_FALSE(Relatorios().empty());
    const orv::TPreparedReport& recibo = Relatorios().back();
    // Unit price, line total, the sale's total and the payment, each whole in its field.
    std::vector<std::string> comValor;
    for (const auto& item : recibo.Pages.at(0).Items) {
      if (item.Kind != orv::pkText || !Contem(item.Text, valor)) continue;
      comValor.push_back(item.Text);
      EXPECT_LE(orv::TextWidth(item.Font, item.Text), item.Box.Width) << item.Text;
    }
    // The order is unit price, line total, sale total, payment. Each text must also fit its box in
    // whatever font was chosen.
    EXPECT_EQ(comValor, (std::vector<std::string>{valor, valor, "Total da venda: R$ " + valor, "R$ " + valor}));
    VerificarArrumado(recibo, 10);
    // And as the PDF reads: four times whole.
    const std::string texto = TextoDoPdf(recibo, "valor.pdf", "420 x 595 pts \\(A5\\)");
    size_t vezes = 0;
    // Searching again from p + 1 counts every occurrence of the amount. Four occurrences means
    // none was cut or merged.
    for (size_t p = texto.find(valor); p != std::string::npos; p = texto.find(valor, p + 1)) ++vezes;
    EXPECT_EQ(vezes, 4u) << texto;
  }
}

TEST_F(RecibosTest, DescricaoLongaQuebraSemSobreporNoReciboENoDAV) {
  CopiarModelos();
  const std::string longa =
      "BISCOITO RECHEADO SABOR CHOCOLATE COM AVELA PACOTE FAMILIA 400 GRAMAS EMBALAGEM";
  // The product's stored name is lengthened too, so both the cart line and whatever reads PRODUTO
  // carry the long text.
  Executar("UPDATE PRODUTO SET PRODUTO = '" + longa + "' WHERE CDPRODUTO = 2");
  Modulo().InserirItemTemporario(2, longa, "UN", 1, 3);
  const int32_t nr = Vender({{"DINHEIRO", 21}}, 0);
  OperadorDoTeste().Roteiro({Relatorio("Recibo de venda"), SimNao("Atenção", kMaisUmaVia, false)});
  Modulo().ImprimirReciboVenda(nr);
  Parametro("TIPOIMPRESSAODAV", "TIPO_1");
  OperadorDoTeste().Roteiro({Relatorio("DAV"), Pergunta("Atenção", "Deseja imprimir mais uma via ?", false)});
  ImprimirCupomDAV(nr);
  ASSERT_EQ(Relatorios().size(), 2u);
  VerificarArrumado(Relatorios()[0], 10);
  VerificarArrumado(Relatorios()[1], 4);
  for (size_t i = 0; i < 2; ++i) {
    // Widths only: 420 points is the 148 mm A5 page and 227 points is the 80 mm DAV page (80 /
    // 25.4 × 72 ≈ 226.8).
    const std::string texto = TextoDoPdf(Relatorios()[i], "longa" + std::to_string(i) + ".pdf", i == 0 ? "420" : "227");
    EXPECT_TRUE(Casa(texto, "BISCOITO RECHEADO")) << texto;
    EXPECT_TRUE(Casa(texto, "EMBALAGEM")) << texto;
  }
}

TEST_F(RecibosTest, ReciboA5SemSegundaViaNoNao) {
  CopiarModelos();
  const int32_t nr = Vender({{"DINHEIRO", 18}}, 0);
  // Answering No ends after one preview.
  OperadorDoTeste().Roteiro({Relatorio("Recibo de venda"), SimNao("Atenção", kMaisUmaVia, false)});
  Modulo().ImprimirReciboVenda(nr);
  EXPECT_EQ(Relatorios().size(), 1u);
}

TEST_F(RecibosTest, SemModeloOuSemItensAvisaENaoImprime) {
  const int32_t nr = Vender({{"DINHEIRO", 18}}, 0);
  struct TCaso {
    int32_t venda;
    bool comModelo;
    std::string mensagem;
  };
  const std::string pasta = Modulo().PastaDoPrograma();
  // Two failures of one routine: the template is missing, or the sale number has no items. Each
  // shows its message box and aborts before any preview.
  for (const TCaso& c : {TCaso{nr, false, "Arquivo \"ReciboVenda.lrf\" não encontrado em : " + pasta},
                         TCaso{99, true, "A venda 99 não tem itens para imprimir."}}) {
    // Templates are copied only for the second case, and they stay for the rest of the test.
    if (c.comModelo) CopiarModelos();
    TOperadorRoteirizado operador({Caixa(c.mensagem)});
    EXPECT_THROW(Modulo().ImprimirReciboVenda(c.venda), EAbort);
    EXPECT_TRUE(operador.Relatorios().empty());
  }
  // The folder ends in a slash, so the message's folder and file name join without a separator.
  EXPECT_EQ(pasta.back(), '/');
}

TEST_F(RecibosTest, ReciboDePagamentoPorTipo) {
  struct TCaso {
    std::string tipo;
    std::vector<std::string> mensagens;
    bool imprime;
  };
  // An empty type and TIPO_1 each show their message and abort without sending anything. Only
  // TIPO_2 prints.
  for (const TCaso& c : {TCaso{"", {"Falta definição de parâmetro Tipo de recibo de pagamento"}, false},
                         TCaso{"TIPO_1", {"Este tipo de impresso ainda não foi implementado"}, false},
                         TCaso{"TIPO_2", {}, true}}) {
    Parametro("TIPORECIBOPAGAMENTO", c.tipo);
    Impressoes.clear();
    SCOPED_TRACE(c.tipo);
    std::vector<TPasso> roteiro;
    for (const auto& m : c.mensagens) roteiro.push_back(Mensagem("Atenção", m));
    TOperadorRoteirizado operador(roteiro);
    if (c.imprime) Modulo().ImprimirReciboPagamento("MARIA", 1234.5);
    else EXPECT_THROW(Modulo().ImprimirReciboPagamento("MARIA", 1234.5), EAbort);
    ASSERT_EQ(Impressoes.size(), c.imprime ? 1u : 0u);
  }
  // Earlier cases sent nothing, so entry 0 is the TIPO_2 print, and it went to printer 2.
  EXPECT_EQ(Impressoes[0].impressora, 2);
  // The printer is no longer active once the print is done.
  EXPECT_FALSE(Modulo().OrvPosPrinter2->Ativo());
  // The plain-text model drops the tags; the text goes out in code page 850.
  const std::string hoje = orv::FormatDateBr(orv::Date(), "dd/mm/yyyy");
  const std::string impresso = NaPorta();
  EXPECT_EQ(impresso, Impressoes[0].bytes);
  const std::string tracos(48, '-');
  // "</zera>" alone leaves an empty line.
  const std::string esperado =
      "\n            LANCHONETE DEMO             \n"
      "              11222333000181               \n"
      "             PRACA DA SE, 100              \n"
      "              (11) 99999-0000              \n"
      "                 SAO PAULO                 \n" +
      tracos + "\n            RECIBO DE PAGAMENTO            \n" + tracos + "\nData do recebimento : " + hoje;
  // Only the head and the tail are compared; the printed text between them is left unchecked.
  EXPECT_EQ(impresso.substr(0, esperado.size()), esperado);
  const std::string fim = "\nCliente : MARIA\n" + tracos +
                          "\nDeclaramos que recebemos o valor de 1.234,50\n"
                          "Um mil, Duzentos e Trinta e Quatro reais e Cinquenta centavos.\n\n" +
                          tracos + "\n\n\n";
  // Guards the substr below, which needs the print to be longer than the expected tail.
  ASSERT_GT(impresso.size(), fim.size());
  EXPECT_EQ(impresso.substr(impresso.size() - fim.size()), fim);
}

TEST_F(RecibosTest, ConfissaoDeDividaEmEscPos) {
  // Model 1 sends printer commands instead of plain text, so the comparison below is byte for
  // byte.
  Parametro("MODELOPOSPRINTER", "1");
  Modulo().ImprimirConfissaoDivida("JOSÉ", 12.5);
  // Reset, default line spacing, code page 850; bold through ESC !; the tags
  // of a line gone, "</pular_linhas>" with no lines between receipts empty.
  const std::string hoje = orv::FormatDateBr(orv::Date(), "dd/mm/yyyy");
  const std::string t(48, '-');
  const std::string esperado =
      "\x1B@\x1B" "2\x1Bt\x02\n            \x1B!\x00\x1B!\x08LANCHONETE DEMO             \x1B!\x00\n"s +
      "              \x1B!\x00" "11222333000181               \n"s +
      "             \x1B!\x00PRACA DA SE, 100              \n"s +
      "              \x1B!\x00(11) 99999-0000              \n"s +
      "                 \x1B!\x00SAO PAULO                 \n"s + t +
      "\n            \x1B!\x00" "CONFISS\xC7O DE D\xD6VIDA            \n"s + t +
      "\n\n\nDeclaro que sou devedor do estabelecimento \nLANCHONETE DEMONSTRACAO LTDA\n"
      "inscrito sob o CNPJ : 11222333000181\nREF: Compra OU Consumo realizado no dia " + hoje +
      "-hh:nn:ss\nno valor de 12,50\nDoze reais e Cinquenta centavos.\n\n" + t + "\n\n\n\n"
      "Por ser verdade, firmo o presente documento\n\n\n\n" + t + "\nCliente : JOS\x90\n\n\n\nSAO PAULO, " + hoje +
      "\n\n\n";
  // The print carries the current time after the date. It is replaced by a fixed placeholder so
  // the expected text can stay constant.
  const std::string impresso = std::regex_replace(NaPorta(), std::regex("-\\d\\d:\\d\\d:\\d\\d\n"), "-hh:nn:ss\n");
  // Comparing hexed strings makes any differing control or code-page byte readable in the failure
  // output.
  EXPECT_EQ(Hex(impresso), Hex(esperado));
}

TEST_F(RecibosTest, PortaQueNaoAbreAvisaENaoDeixaNadaPelaMetade) {
  Parametro("PORTAPOSPRINTER", "FILE:/pasta-que-nao-existe/impressora.txt");
  try {
    Modulo().ImprimirConfissaoDivida("JOSE", 10);
    ADD_FAILURE() << "imprimiu";
  } catch (const std::exception& e) {
    // The exception must name the port path that failed to open.
    EXPECT_TRUE(Contem(e.what(), "/pasta-que-nao-existe/impressora.txt")) << e.what();
  }
  EXPECT_FALSE(Modulo().OrvPosPrinter2->Ativo());
  // A failed open leaves the printer inactive with an empty buffer, so the failed text cannot ride
  // along on the next print.
  EXPECT_EQ(Modulo().OrvPosPrinter2->Buffer().Count(), 0);
  // The next print on a good port carries only its own text.
  Parametro("PORTAPOSPRINTER", "FILE:" + Porta());
  Modulo().ImprimirConfissaoDivida("ANA", 10);
  EXPECT_TRUE(Contem(NaPorta(), "Cliente : ANA\n"));
  EXPECT_FALSE(Contem(NaPorta(), "JOSE"));
}

TEST_F(RecibosTest, ModeloDaImpressoraQueNaoEInteiroFalhaAntesDeImprimir) {
  // Each of these four values makes the call throw EConvertError.
  for (const char* modelo : {"", "EPSON", "99", "-1"}) {
    Parametro("MODELOPOSPRINTER", modelo);
    EXPECT_THROW(Modulo().ImprimirConfissaoDivida("JOSE", 10), orv::EConvertError) << modelo;
  }
  EXPECT_TRUE(Impressoes.empty());
  // Nothing was sent and the port file was never created, so the failure comes before any output.
  EXPECT_FALSE(fs::exists(Porta()));
}

TEST_F(RecibosTest, DAVTermicoTemSoAsLinhasDaSuaVenda) {
  const int32_t primeira = Vender({{"DINHEIRO", 18}}, 0);
  Modulo().InserirItemTemporario(2, "AGUA MINERAL 500ML", "UN", 3, 3);
  const int32_t segunda = Vender({{"PIX", 9}}, 0);
  QPlainTextEdit mm_cupom;
  // The DAV writes its lines into a buffer and shows them in the memo passed here.
  TCupomDAV cupom(Modulo(), VisorDoMemo(&mm_cupom));
  cupom.ImprimirCupomDAV(primeira);
  cupom.ImprimirCupomDAV(segunda);
  ASSERT_EQ(Impressoes.size(), 2u);
  // The thermal DAV goes to printer 1, unlike the payment receipt.
  EXPECT_EQ(Impressoes[1].impressora, 1);
  // The buffer holds the tagged lines of the last DAV only. The first sale's cash line must be
  // absent.
  const std::vector<std::string> linhas = cupom.mm_cupom;
  auto tem = [&](const std::string& l) { return std::find(linhas.begin(), linhas.end(), l) != linhas.end(); };
  EXPECT_TRUE(tem("Venda Nro : 0000" + std::to_string(segunda)));
  EXPECT_TRUE(tem("<c>3,000 UN  AGUA MINERAL 500ML    3,00      9,00     </c>"));
  EXPECT_TRUE(tem("<c><n>PIX : 9,00</c></n>"));
  EXPECT_FALSE(tem("<c><n>DINHEIRO : 18,00</c></n>"));
  // The screen's memo shows the same buffer.
  EXPECT_EQ(mm_cupom.toPlainText().split('\n').size(), static_cast<qsizetype>(linhas.size()));
  // The memo shows the buffer line for line, tags included.
  EXPECT_EQ(mm_cupom.toPlainText().split('\n').first().toStdString(), "</zera>");
  // What the port received: the second sale only.
  const std::string impresso = NaPorta();
  EXPECT_EQ(impresso, Impressoes[1].bytes);
  EXPECT_TRUE(Contem(impresso, "\n3,000 UN  AGUA MINERAL 500ML    3,00      9,00     \n")) << impresso;
  EXPECT_FALSE(Contem(impresso, "REFRIGERANTE")) << impresso;
  // Tags are stripped before the bytes reach the port.
  EXPECT_FALSE(Contem(impresso, "<c>")) << impresso;
  // The second entry prints the buffer as it stands.
  cupom.ImprimirCupom();
  ASSERT_EQ(Impressoes.size(), 3u);
  EXPECT_EQ(Impressoes[2].bytes, Impressoes[1].bytes);
}

// A reprint days later says when the sale was made: its stored date and the
// time of its first payment, not the time of the reprint.
TEST_F(RecibosTest, ReimpressaoDoDAVTrazADataEAHoraDaVenda) {
  const int32_t nr = Vender({{"DINHEIRO", 10}, {"PIX", 8}}, 0);
  // The sale's stored date and each payment's time are set directly, so the reprint cannot show
  // today's date or the current time.
  Executar("UPDATE VENDAMANUAL SET DATAVENDA = '2026-03-04' WHERE NRVENDA = " + std::to_string(nr));
  Executar("UPDATE FORMA_PAGAMENTO_NA_VENDA SET HORA = '21:02:19' WHERE NRVENDA = " + std::to_string(nr) +
           " AND FORMAPAGAMENTO = 'DINHEIRO'");
  Executar("UPDATE FORMA_PAGAMENTO_NA_VENDA SET HORA = '21:03:40' WHERE NRVENDA = " + std::to_string(nr) +
           " AND FORMAPAGAMENTO = 'PIX'");
  TCupomDAV cupom(Modulo());
  cupom.ImprimirCupomDAV(nr);
  ASSERT_EQ(Impressoes.size(), 1u);
  // The time printed is the earlier payment's (cash), not the later PIX one.
  EXPECT_TRUE(Contem(NaPorta(), "\nData da Venda : 04/03/2026-21:02:19\n")) << NaPorta();
}

TEST_F(RecibosTest, DAVPorParametros) {
  const int32_t nr = Vender({{"DINHEIRO", 18}}, 0);
  const std::string pasta = Modulo().PastaDoPrograma();
  struct TCaso {
    std::string estilo, tipo;
    bool modelos;
    std::vector<TPasso> roteiro;
    size_t impressoes;
    bool para;
  };
  // Every case starts with this question except the empty-style case, which answers it and prints
  // nothing.
  const std::string pergunta = "Deseja imprimir o cupom não fiscal ?";
  const TPasso sim = Pergunta("Atenção", pergunta, true);
  const auto maisUmaVia = [](bool sim) { return Pergunta("Atenção", "Deseja imprimir mais uma via ?", sim); };
  const auto aviso = [](const std::string& texto) { return Mensagem("Atenção", texto); };
  // Each case gives the style, the DAV type, whether templates exist, the operator's script, the
  // expected number of sends, and whether EAbort ends the call. TIPO_2 prints one thermal DAV.
  // TIPO_1 goes through the template and sends no bytes. A missing template or an empty type
  // aborts after a message. TIPO_9 and a No answer end quietly.
  for (const TCaso& c : std::vector<TCaso>{
           {"TERMICA", "TIPO_2", false, {sim}, 1, false},
           {"TERMICA", "TIPO_1", true, {sim, Relatorio("DAV"), maisUmaVia(true), Relatorio("DAV")}, 0, false},
           {"TERMICA", "TIPO_1", true, {sim, Relatorio("DAV"), maisUmaVia(false)}, 0, false},
           {"TERMICA", "TIPO_1", false, {sim, aviso("Arquivo \"DAV.lrf\" não encontrado em : " + pasta)}, 0, true},
           {"TERMICA", "", false, {sim, aviso("Não existe definição no parâmetro TIPO DE DAV")}, 0, true},
           {"TERMICA", "TIPO_9", false, {sim}, 0, false},
           {"TERMICA", "TIPO_2", false, {Pergunta("Atenção", pergunta, false)}, 0, false},
           // A5 prints the A5 receipt and never reads the DAV's kind.
           {"A5", "", true, {sim, Relatorio("Recibo de venda"), SimNao("Atenção", kMaisUmaVia, false)}, 0, false},
           {"", "TIPO_2", false, {sim}, 0, false},
       }) {
    SCOPED_TRACE(c.estilo + "/" + c.tipo);
    // Both templates are removed first so that one case's copies do not leak into the next.
    fs::remove(Pasta() / "DAV.lrf");
    fs::remove(Pasta() / "ReciboVenda.lrf");
    if (c.modelos) CopiarModelos();
    Parametro("ESTILOIMPRESSAORECIBOVENDA", c.estilo);
    Parametro("TIPOIMPRESSAODAV", c.tipo);
    Impressoes.clear();
    TOperadorRoteirizado operador(c.roteiro);
    bool parou = false;
    try {
      ImprimirDAV(nr);
    } catch (const EAbort&) {
      parou = true;
    }
    EXPECT_EQ(Impressoes.size(), c.impressoes);
    EXPECT_EQ(parou, c.para);
  }
}

TEST_F(RecibosTest, DAVDoModeloEmPdf) {
  CopiarModelos();
  Parametro("TIPOIMPRESSAODAV", "TIPO_1");
  const int32_t nr = Vender({{"DINHEIRO", 20}}, 2);
  OperadorDoTeste().Roteiro({Relatorio("DAV"), Pergunta("Atenção", "Deseja imprimir mais uma via ?", false)});
  // Preview, then No to a second copy; TIPO_1 sends the DAV through its template.
  ImprimirCupomDAV(nr);
  ASSERT_EQ(Relatorios().size(), 1u);
  const orv::TPreparedReport& r = Relatorios()[0];
  ASSERT_EQ(r.Pages.size(), 1u);
  // The template page is 80 mm wide, which pdfinfo reports as 227 points.
  EXPECT_DOUBLE_EQ(r.Pages[0].WidthMM, 80);
  const std::string texto = TextoDoPdf(r, "dav.pdf", "227 x");
  for (const char* parte : {"LANCHONETE DEMO", "DOCUMENTO AUXILIAR DE VENDA", "Venda nº 00001", "REFRIGERANTE LATA 350ML",
                            "2 UN x 6,50", "13,00", "TOTAL R$", "18,00", "DINHEIRO", "20,00", "Troco", "2,00",
                            "*** SEM VALOR FISCAL ***"})
    EXPECT_TRUE(Contem(texto, parte)) << parte << "\n" << texto;
  VerificarArrumado(r, 4);
}

TEST_F(RecibosTest, ModeloComErroDizOndeEOQue) {
  // Opens sale 1's data sets so the template parser can check field names against them.
  Modulo().AbrirVendaEFormasImpressao(1);
  struct TCaso {
    std::string texto, erro;
  };
  for (const TCaso& c : std::vector<TCaso>{
           {"pagina largura=80\nbanda titulo altura=5\ntexto x=0 y=0 largura=10 \"[NAOEXISTE]\"",
            "linha 3: campo desconhecido \"NAOEXISTE\" em DataSet_ReciboVenda"},
           {"pagina largura=80\nbanda detalhe dados=Outro altura=5", "linha 2: conjunto de dados desconhecido \"Outro\""},
           {"pagina largura=80\nbanda detalhe altura=5", "linha 2: a banda detalhe precisa de dados="},
           {"pagina largura=80\ntexto x=0 y=0 largura=10 \"a\"", "linha 2: texto fora de uma banda"},
           {"pagina largura=80\nbanda titulo altura=5\ntexto x=0 y=0 largura=dez \"a\"",
            "linha 3: largura=dez não é uma medida válida"},
           {"pagina largura=80\nbanda titulo altura=5\ntexto x=0 y=0 largura=10 \"a", "linha 3: aspas não fechadas"},
           {"relatorio", "linha 1: comando desconhecido \"relatorio\""},
           {"pagina largura=80\nbanda titulo altura=5\ntexto x=0 y=0 largura=10 \"[DataSet_Formas_de_pagamento.XX]\"",
            "linha 3: campo desconhecido \"XX\" em DataSet_Formas_de_pagamento"},
       }) {
    // Each text is rejected with EOrvReportException. The message starts with the template name
    // and then gives the failing line.
    TRelatorioModelo modelo(Modulo().DataSetsDaVenda());
    try {
      modelo.LoadFromText(c.texto, "teste.lrf");
      ADD_FAILURE() << "aceitou: " << c.texto;
    } catch (const orv::EOrvReportException& e) {
      EXPECT_EQ(std::string(e.what()), "Modelo \"teste.lrf\", " + c.erro);
    }
  }
}

TEST_F(RecibosTest, CamposDoModeloComMascarasEConjuntos) {
  const int32_t nr = Vender({{"DINHEIRO", 15}, {"CARTAO DE DEBITO", 5}}, 2);
  Modulo().AbrirVendaEFormasImpressao(nr);
  TRelatorioModelo modelo(Modulo().DataSetsDaVenda());
  // A field may carry a mask after "|". In the title band an unqualified name comes from the
  // receipt data set, and a qualified name reads that data set's current row.
  modelo.LoadFromText(
      "pagina largura=100 altura=0 margens=5\n"
      "banda titulo altura=5\n"
      "texto nome=t x=0 y=0 largura=90 \"[NRVENDA|000] [DATAVENDA|yyyy] [DataSet_Formas_de_pagamento.FORMAPAGAMENTO] [TROCO]\"\n"
      "banda detalhe dados=DataSet_Formas_de_pagamento altura=5\n"
      "texto nome=f x=0 y=0 largura=90 \"[FORMAPAGAMENTO]=[VALOR|#,#0.00] ([DataSet_ReciboVenda.PRODUTO])\"\n"
      "banda sumario altura=5\n"
      "texto nome=s x=0 y=0 largura=90 \"[[sem campo] [CDPRODUTO]\"\n",
      "teste.lrf");
  const orv::TPreparedReport r = modelo.PrepareReport();
  ASSERT_EQ(r.Pages.size(), 1u);
  const auto& p = r.Pages[0];
  // The mask "000" pads the sale number to three digits; this expected value assumes a one-digit
  // number. The title reads the first payment, DINHEIRO, and the change, 2.
  EXPECT_EQ(p.Find("t")->Text, "00" + std::to_string(nr) + " " + orv::FormatDateBr(orv::Date(), "yyyy") + " DINHEIRO 2");
  const auto formas = p.FindAll("f");
  ASSERT_EQ(formas.size(), 2u);
  // The detail band repeats once per payment. The other data set's field stays on its current row,
  // the first product.
  EXPECT_EQ(formas[0]->Text, "DINHEIRO=15,00 (REFRIGERANTE LATA 350ML)");
  EXPECT_EQ(formas[1]->Text, "CARTAO DE DEBITO=5,00 (REFRIGERANTE LATA 350ML)");
  // "[[" prints a literal "[", and CDPRODUTO alone resolves in the receipt data set to product 1.
  EXPECT_EQ(p.Find("s")->Text, "[sem campo] 1");
}

TEST_F(RecibosTest, ResumoDoFechamentoTiraOTrocoDoDinheiro) {
  // 50 in cash with 10 change puts 40 in cash. After cancelling the PIX sale, the remaining sales
  // add 8 in cash and 10 by PIX.
  Vender({{"DINHEIRO", 50}}, 10);
  const int32_t cancelada = Vender({{"PIX", 18}}, 0);
  Vender({{"DINHEIRO", 8}, {"PIX", 10}}, 0);
  Modulo().CancelarVenda(cancelada);
  Modulo().AbrirResumoVenda(orv::Date(), orv::Date());
  const QSqlQueryModel& r = *Modulo().Qry_Resumo_Venda;
  ASSERT_EQ(r.rowCount(), 2);
  std::map<std::string, double> valores;
  for (int i = 0; i < r.rowCount(); ++i) {
    valores[r.record(i).value("FORMAPAGAMENTO").toString().toStdString()] = r.record(i).value("VALOR").toDouble();
    // Every row repeats the period totals. Sold 36 is the two remaining 18,00 carts, cancelled 18
    // is the PIX sale, and QTDE 3 counts all three sales.
    EXPECT_DOUBLE_EQ(r.record(i).value("TOTAL_VENDIDO").toDouble(), 36);
    EXPECT_DOUBLE_EQ(r.record(i).value("TOTAL_CANCELADO").toDouble(), 18);
    EXPECT_EQ(r.record(i).value("QTDE").toInt(), 3);
  }
  EXPECT_DOUBLE_EQ(valores["DINHEIRO"], 48);  // 50 - 10 + 8
  EXPECT_DOUBLE_EQ(valores["PIX"], 10);

  Modulo().AbrirResumoItensVendidos(orv::Date(), orv::Date());
  const QSqlQueryModel& itens = *Modulo().qry_Resumo_Itens_Vendidos;
  ASSERT_EQ(itens.rowCount(), 2);
  for (int i = 0; i < itens.rowCount(); ++i) {
    const QSqlRecord l = itens.record(i);
    // Only the two remaining sales count: product 1 appears twice per cart, giving 4, and the
    // other product once per cart, giving 2.
    EXPECT_DOUBLE_EQ(l.value("QTDE_VENDIDA").toDouble(), l.value("CDPRODUTO").toInt() == 1 ? 4 : 2);
  }

  // Another day, or only cancelled sales: no row.
  Modulo().AbrirResumoVenda(orv::Date() + 1, orv::Date() + 1);
  EXPECT_EQ(Modulo().Qry_Resumo_Venda->rowCount(), 0);
  // Cancelling every sale leaves no row, even for today.
  Executar("UPDATE VENDAMANUAL SET SITUACAO = 'CANCELADA'");
  Modulo().AbrirResumoVenda(orv::Date(), orv::Date());
  EXPECT_EQ(Modulo().Qry_Resumo_Venda->rowCount(), 0);
}

TEST_F(RecibosTest, RelatorioDeFechamentoEmPdf) {
  Vender({{"DINHEIRO", 50}}, 10);
  Vender({{"CARTAO DE CREDITO", 18}}, 0);
  Modulo().AbrirResumoVenda(orv::Date(), orv::Date());
  Modulo().AbrirResumoItensVendidos(orv::Date(), orv::Date());
  Tfrel_fechamento_vendas frel(Modulo());
  EXPECT_EQ(frel.windowTitle().toStdString(), "Fechamento de Vendas");
  // The period captions are set directly, so the report shows this text and not one built from the
  // dates.
  frel.rl_periodo->Caption = frel.rl_periodo1->Caption = "Periodo: 01/03/2026 a 05/03/2026";
  OperadorDoTeste().Roteiro({Relatorio("Fechamento de Vendas"), Relatorio("Fechamento de Vendas")});
  frel.Visualizar(frel.RLResumoVendas);
  frel.Visualizar(frel.RLResumoItensVendidos);
  ASSERT_EQ(Relatorios().size(), 2u);

  const std::string vendas = TextoDoPdf(Relatorios()[0], "resumo.pdf", "215 x");
  for (const char* parte : {"RESUMO DE VENDA", "LANCHONETE DEMO", "CNPJ : 11222333000181", "PRACA DA SE, 100-SE",
                            "01001000", "SAO PAULO-SP", "Periodo: 01/03/2026 a 05/03/2026", "MOVIMENTO",
                            "TOTAL POR FORMA DE PAGAMENTO", "Espécie", "Vendas realizadas : 2"})
    EXPECT_TRUE(Contem(vendas, parte)) << parte << "\n" << vendas;
  // The cash line shows 40 because the 10 change is taken off the 50 paid. Gross and net are both
  // 36 because nothing was cancelled.
  for (const char* linha : {"Venda Bruta +36,00\n", "Vendas canceladas +0,00\n", "TOTAL LÍQUIDO +36,00\n",
                            "DINHEIRO +40,00\n", "CARTAO DE CREDITO +18,00\n"})
    EXPECT_TRUE(Casa(vendas, linha)) << linha << "\n" << vendas;
  VerificarArrumado(Relatorios()[0], 5);

  const std::string itens = TextoDoPdf(Relatorios()[1], "itens.pdf", "215 x");
  for (const char* parte : {"RESUMO DE PRODUTOS VENDIDOS", "REFRIGERANTE LATA 350ML", "CAFÉ EXPRESSO",
                            "Estoque atual :", "Vendido:"})
    EXPECT_TRUE(Contem(itens, parte)) << parte << "\n" << itens;
  // The products report alone fills the issuer lines too (one handler for both).
  EXPECT_TRUE(Contem(itens, "LANCHONETE DEMO")) << itens;
  VerificarArrumado(Relatorios()[1], 5);
}

TEST_F(RecibosTest, RelatorioDeFechamentoSemVendas) {
  // No sale was made, so the summary query opens empty.
  Modulo().AbrirResumoVenda(orv::Date(), orv::Date());
  Tfrel_fechamento_vendas frel(Modulo());
  OperadorDoTeste().Roteiro({Relatorio("Fechamento de Vendas")});
  frel.Visualizar(frel.RLResumoVendas);
  ASSERT_EQ(Relatorios().size(), 1u);
  const orv::TPreparedPage& p = Relatorios()[0].Pages.at(0);
  EXPECT_EQ(p.Find("rl_valor_bruto")->Text, "0,00");
  EXPECT_EQ(p.Find("rl_total_liquido")->Text, "0,00");
  EXPECT_EQ(p.Find("rl_resumo_qtde_vendas")->Text, "Vendas realizadas : 0");
  // The "MOVIMENTO" label still prints while no payment line is placed, so Find returns null for
  // it.
  EXPECT_NE(p.Find("RLLabel2"), nullptr);  // "MOVIMENTO"
  EXPECT_EQ(p.Find("RLDBText1"), nullptr);  // no payment line
}

// The closing report's sums grow with the period's sales: each prints whole
// in its field, ordinary ones in the report's font.
TEST_F(RecibosTest, RelatorioDeFechamentoImprimeCadaSomaInteira) {
  // Each sale brings the period's sum to the next amount; the last step
  // stores what a thousand sales at the cart's bound add up to.
  const struct {
    double venda;  // 0: every stored amount a thousand times
    std::string soma;
  } casos[] = {{12.5, "12,50"},
               {9987.5, "10.000,00"},
               {113456.78, "123.456,78"},
               {9999876543.21, "9.999.999.999,99"},
               {0, "9.999.999.999.990,00"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.soma);
    if (c.venda > 0) {
      Modulo().InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 1, c.venda);
      Vender({{"DINHEIRO", c.venda}}, 0);
    } else {
      // Item totals and payments are multiplied in the database, so no sale has to be entered at
      // that size.
      Executar("UPDATE ITENS_VENDA_MANUAL SET VALORTOTAL = 1000 * VALORTOTAL");
      Executar("UPDATE FORMA_PAGAMENTO_NA_VENDA SET VALOR = 1000 * VALOR");
    }
    Modulo().AbrirResumoVenda(orv::Date(), orv::Date());
    Tfrel_fechamento_vendas frel(Modulo());
    OperadorDoTeste().Roteiro({Relatorio("Fechamento de Vendas")});
    frel.Visualizar(frel.RLResumoVendas);
    ASSERT_FALSE(Relatorios().empty());
    const orv::TPreparedPage& p = Relatorios().back().Pages.at(0);
    for (const char* campo : {"rl_valor_bruto", "rl_total_liquido", "RLDBText2"}) {
      const orv::TPlacedItem* it = p.Find(campo);
      ASSERT_NE(it, nullptr) << campo;
      EXPECT_EQ(it->Text, c.soma) << campo;
      EXPECT_LE(orv::TextWidth(it->Font, it->Text), it->Box.Width) << campo;
      // Only the smallest sum is checked for the report's own font. Larger sums may shrink it as
      // long as they fit.
      if (c.venda == 12.5) {
        EXPECT_EQ(it->Font, orv::TReportFont::Pt("Arial", 8)) << campo;
      }
    }
    VerificarArrumado(Relatorios().back(), 5);
  }
}

// The A5 receipt and the template DAV go through one routine; each keeps its
// template, its preview title and the dialogs of its own kind.
TEST_F(RecibosTest, ReciboEDAVDoModeloCadaUmComSeusDialogos) {
  const int32_t nr = Vender({{"DINHEIRO", 18}}, 0);
  Parametro("TIPOIMPRESSAODAV", "TIPO_1");
  const std::string pasta = Modulo().PastaDoPrograma();
  // The A5 receipt and the template DAV are wrapped into one signature so the same table of cases
  // drives both.
  const std::function<void(int32_t)> recibo = [this](int32_t venda) { Modulo().ImprimirReciboVenda(venda); };
  // A fresh TCupomDAV is built for each call.
  const std::function<void(int32_t)> dav = [this](int32_t venda) { TCupomDAV(Modulo()).ImprimirCupomDAV(venda); };
  const std::string semItens = "A venda 99 não tem itens para imprimir.";
  struct TCaso {
    const char* nome;
    std::function<void(int32_t)> imprimir;
    bool modelos;
    int32_t venda;
    std::vector<TPasso> roteiro;
    double larguraMM;  // of each page previewed
    bool para;
  };
  // The missing-template and no-items failures show a message box for the receipt and an "Atenção"
  // message for the DAV; both abort. The page width is 148 mm for the receipt and 80 mm for the
  // DAV.
  const std::vector<TCaso> casos = {
      {"ReciboSemModelo", recibo, false, nr, {Caixa("Arquivo \"ReciboVenda.lrf\" não encontrado em : " + pasta)}, 0,
       true},
      {"DAVSemModelo", dav, false, nr, {Mensagem("Atenção", "Arquivo \"DAV.lrf\" não encontrado em : " + pasta)}, 0,
       true},
      {"ReciboSemItens", recibo, true, 99, {Caixa(semItens)}, 0, true},
      {"DAVSemItens", dav, true, 99, {Mensagem("Atenção", semItens)}, 0, true},
      {"ReciboDuasVias", recibo, true, nr,
       {Relatorio("Recibo de venda"), SimNao("Atenção", "Imprime mais uma via para o cliente ?", true),
        Relatorio("Recibo de venda")},
       148, false},
      {"ReciboUmaVia", recibo, true, nr,
       {Relatorio("Recibo de venda"), SimNao("Atenção", "Imprime mais uma via para o cliente ?", false)}, 148, false},
      {"DAVDuasVias", dav, true, nr,
       {Relatorio("DAV"), Pergunta("Atenção", "Deseja imprimir mais uma via ?", true), Relatorio("DAV")}, 80, false},
      {"DAVUmaVia", dav, true, nr, {Relatorio("DAV"), Pergunta("Atenção", "Deseja imprimir mais uma via ?", false)},
       80, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove(Pasta() / "DAV.lrf");
    fs::remove(Pasta() / "ReciboVenda.lrf");
    if (c.modelos) CopiarModelos();
    TOperadorRoteirizado operador(c.roteiro);
    bool parou = false;
    try {
      c.imprimir(c.venda);
    } catch (const EAbort&) {
      parou = true;
    }
    EXPECT_EQ(parou, c.para);
    // Aborted cases preview nothing, so their width of 0 is never compared.
    for (const orv::TPreparedReport& r : operador.Relatorios()) EXPECT_DOUBLE_EQ(r.Pages.at(0).WidthMM, c.larguraMM);
  }
}

}  // namespace
}  // namespace pdv::teste

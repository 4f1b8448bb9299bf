// Closing a sale from a workstation's cart, with no window: the payments
// taken, what the operator is asked, one transaction for everything stored,
// and what a refusal or a failure leaves.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <memory>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/sale/item_entry.h"
#include "pos/sale/sale_closing.h"
#include "pos/sale/tests/sale_rules_fixture.h"
#include "posprinter/printer/pos_printer.h"

namespace pdv::teste {
namespace {

// The dialog texts are compared verbatim, spacing before the "?" included.
const std::string kConfirma = "Confirma essa venda ?";
const std::string kDAV = "Deseja imprimir o cupom não fiscal ?";
const std::string kIndicarCliente = "Você deve indicar o cliente para vendas à prazo";

// Runs ConfirmarVenda against a fake window whose callbacks record what the closing asked of them.
// It scripts the payments through the shared state and captures the printers' bytes.
class FechamentoTest : public RegraDeVendaTest {
 protected:
  void SetUp() override {
    RegraDeVendaTest::SetUp();
    // If the base setup failed fatally, the database and module may not be usable, so nothing
    // below runs.
    if (HasFatalFailure()) return;
    // The payment form's part: the payments and the change it takes.
    Tela.FormaPagamento = [this](int32_t nr, double total) {
      // The payment form is faked: it records (sale, total) and writes the sale number and
      // payments into the shared state, where the closing picks them up.
      FormasAbertas.push_back({nr, total});
      TEstadoCompartilhado& estado = Modulo().Estado;
      // The change is written only when positive, so a zero leaves whatever the state already
      // held.
      if (Troco > 0) estado.Troco = Troco;
      estado.NrVendaPagamentos = nr;
      estado.PagamentosPendentes = Pagamentos;
      // A false return stands for the program shutting down during payment; see
      // ProgramaEncerrandoNoPagamentoParaSemPerguntar.
      return !Encerrando;
    };
    Tela.Cliente = [this] { return Cliente; };
    // The customer search writes ClienteEscolhido into the state; 0 stands for a search closed
    // with nobody chosen.
    Tela.BuscarCliente = [this] {
      ++Buscas;
      Modulo().Estado.CodigoCliente = ClienteEscolhido;
    };
    // Mirrors the new-sale reset: empties the temporary cart and forgets the loaded ticket.
    Tela.NovaVenda = [this] {
      ++NovasVendas;
      Modulo().LimparVendaTemporaria();
      Modulo().Estado.ComandaCarregada.clear();
    };
    Tela.DefinirNrVenda = [this](int32_t nr) { NrVenda = nr; };
    Tela.ImprimirNFCe = [this](int32_t nr) { NFCes.push_back(nr); };
    // The plain-text model on a file; each printer's bytes are recorded too.
    Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = '0' WHERE NOPARAMETRO = 'MODELOPOSPRINTER'");
    // Model 0 with a FILE: port makes the receipt printer write to a file that the tests read
    // back.
    Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'FILE:" + (Pasta() / "impressora.txt").string() +
             "' WHERE NOPARAMETRO = 'PORTAPOSPRINTER'");
    int32_t numero = 1;
    // The init-capture n = numero++ is evaluated once per lambda, so the first printer tags its
    // bytes 1 and the second 2.
    for (auto* impressora : {Modulo().OrvPosPrinter1.get(), Modulo().OrvPosPrinter2.get()})
      impressora->OnEnviarStringDevice = [this, n = numero++](const std::string& bytes, bool&) {
        Impressoes.push_back({n, bytes});
      };
    // The default cart has two rows, two of product 1 and one of product 6, totalling 18.
    CarrinhoPadrao();
  }

  // Sets what the next opening of the fake payment form hands over; an empty list means no
  // payment.
  void Pagar(std::vector<TPagamentoPendente> pagamentos, double troco = 0) {
    Pagamentos = std::move(pagamentos);
    Troco = troco;
  }

  // F5 with the operator's answers to come; false when the closing stopped silently.
  bool Fechar(std::vector<TPasso> roteiro) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    // EAbort is the closing's silent stop and yields false. Any other exception escapes and fails
    // the test.
    try {
      ConfirmarVenda(Tela);
    } catch (const EAbort&) {
      return false;
    }
    return true;
  }

  std::string Texto(const std::string& sql) { return Valor(sql).toString().toStdString(); }

  TTelaDoFechamento Tela;
  std::vector<TPagamentoPendente> Pagamentos;
  double Troco = 0;
  bool Encerrando = false;
  std::string Cliente = "CONSUMIDOR FINAL";
  int32_t ClienteEscolhido = 0;
  int Buscas = 0, NovasVendas = 0;
  int32_t NrVenda = 0;
  // The payment form's openings (sale, total) and the NFC-e steps (sale).
  std::vector<std::pair<int32_t, double>> FormasAbertas;
  std::vector<int32_t> NFCes;
  // What reached the receipt printers: printer number and bytes.
  std::vector<std::pair<int32_t, std::string>> Impressoes;
};

// A consumer sale paid with 25 against 18 and change 7, with both questions answered Sim.
TEST_F(FechamentoTest, VendaAoConsumidorComDuasFormasETroco) {
  const double estoque = Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toDouble();
  Pagar({{"DINHEIRO", 20}, {"PIX", 5}}, 7);
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, true)}));
  EXPECT_EQ(Conversa(), (std::vector<std::string>{"Atenção | " + kConfirma + " | &Sim",
                                                  "Atenção | " + kDAV + " | &Sim"}));
  // The form opens once, for sale 1 and the cart total of 18.
  EXPECT_EQ(FormasAbertas, (std::vector<std::pair<int32_t, double>>{{1, 18}}));
  EXPECT_EQ(NFCes, std::vector<int32_t>{1});
  // The three units sold leave stock: two of product 1 and one of product 6, as checked below.
  EXPECT_DOUBLE_EQ(Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toDouble(), estoque - 3);
  // The thermal DAV on the first printer, as written to its port.
  ASSERT_EQ(Impressoes.size(), 1u);
  EXPECT_EQ(Impressoes[0].first, 1);
  // The file and the hook hold the same bytes, so the hook sees exactly what went to the port.
  EXPECT_EQ(LerArquivo(Pasta() / "impressora.txt"), Impressoes[0].second);
  // The sale number is zero-padded to five digits on the DAV.
  EXPECT_NE(Impressoes[0].second.find("Venda Nro : 00001\n"), std::string::npos);
  EXPECT_EQ(NrVenda, 1);
  EXPECT_EQ(NovasVendas, 1);
  EXPECT_EQ(Buscas, 0);
  // sales/items/payments/receivables/cart/tickets/reservations
  const std::string retrato = Retrato();
  // The last field of the snapshot is cut off, so it is not compared here.
  EXPECT_EQ(retrato.substr(0, retrato.rfind('/')), "1/2/2/0/0/0/0");
  EXPECT_EQ(Texto("SELECT SITUACAO FROM VENDAMANUAL WHERE NRVENDA = 1"), "FECHADA");
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM VENDAMANUAL").toInt(), 0);
  EXPECT_DOUBLE_EQ(Valor("SELECT TROCO FROM VENDAMANUAL").toDouble(), 7);
  EXPECT_DOUBLE_EQ(Valor("SELECT TOTALDAVENDA FROM VENDAMANUAL").toDouble(), 18);
  EXPECT_EQ(Texto("SELECT LIST(FORMAPAGAMENTO || '=' || CAST(VALOR AS VARCHAR(20)), ';') FROM "
                  "(SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = 1 ORDER BY CDCONTROLE)"),
            "DINHEIRO=20.00;PIX=5.00");
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1").toDouble(), 118);
  EXPECT_DOUBLE_EQ(Valor("SELECT QTESTOQUE FROM PRODUTO WHERE CDPRODUTO = 6").toDouble(), 499);
  // The pending payments are cleared once they are stored.
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
}

// Não to the confirmation stores nothing and frees the sale number for the next closing.
TEST_F(FechamentoTest, NaoNaConfirmacaoNaoDeixaNada) {
  Pagar({{"DINHEIRO", 20}}, 2);
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, false)}));
  EXPECT_EQ(Conversa(), std::vector<std::string>{"Atenção | " + kConfirma + " | Não"});
  EXPECT_EQ(NovasVendas, 1);  // the new-sale reset empties the cart, as F10 does
  EXPECT_TRUE(NFCes.empty());
  EXPECT_TRUE(Impressoes.empty());
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
  EXPECT_EQ(Contar("VENDAMANUAL") + Contar("FORMA_PAGAMENTO_NA_VENDA") + Contar("NUMERO_VENDA_RESERVADO"), 0);
  // The number goes to the next sale, with none of the refused payments.
  CarrinhoPadrao();
  // Change 0 leaves the state's Troco untouched by the fake form, so TROCO 0 below shows the
  // refused sale's 2 was not kept.
  Pagar({{"CHEQUE", 18}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, false)}));
  // Still sale 1: the refused closing reserved no number.
  EXPECT_EQ(NrVenda, 1);
  EXPECT_EQ(Texto("SELECT LIST(FORMAPAGAMENTO) FROM FORMA_PAGAMENTO_NA_VENDA"), "CHEQUE");
  // The change of the refused sale is not this one's.
  EXPECT_DOUBLE_EQ(Valor("SELECT TROCO FROM VENDAMANUAL").toDouble(), 0);
}

// The payment form closed by Esc (or with nothing above zero): no payment
// taken. "Sim" is refused with the cart kept; "Não" starts a new sale.
TEST_F(FechamentoTest, SemPagamentoNadaEGravado) {
  // Both rounds start from the same cart and pay nothing; only the answer to the confirmation
  // differs.
  const std::string semPagamento = "Nenhuma forma de pagamento foi informada. A venda não foi gravada.";
  struct Caso {
    bool sim;
    std::vector<std::string> conversa;
    int novasVendas, carrinho;
  };
  // With Sim, Fechar returns false and the cart's two rows stay. With Não, Fechar returns true, a
  // new sale starts and the cart is empty.
  for (const Caso& c : {Caso{true, {"Atenção | " + kConfirma + " | &Sim", "Atenção | " + semPagamento + " | OK"}, 0, 2},
                        Caso{false, {"Atenção | " + kConfirma + " | Não"}, 1, 0}}) {
    SCOPED_TRACE(c.sim);
    // Checks that the previous round used up its script. The round's dialogs are counted from
    // vistos on, since the seen dialogs pile up across rounds.
    OperadorDoTeste().Conferir();
    const size_t vistos = Conversa().size();
    NovasVendas = 0;
    const std::string antes = Retrato();
    Pagar({});
    std::vector<TPasso> roteiro{Pergunta("Atenção", kConfirma, c.sim)};
    if (c.sim) roteiro.push_back(Mensagem("Atenção", semPagamento));
    EXPECT_EQ(Fechar(std::move(roteiro)), !c.sim);
    const std::vector<std::string> conversa = Conversa();
    EXPECT_EQ(std::vector<std::string>(conversa.begin() + static_cast<long>(vistos), conversa.end()), c.conversa);
    EXPECT_EQ(NovasVendas, c.novasVendas);
    EXPECT_EQ(Contar("TEMP_VENDA"), c.carrinho);
    EXPECT_EQ(Contar("VENDAMANUAL") + Contar("FORMA_PAGAMENTO_NA_VENDA") + Contar("NUMERO_VENDA_RESERVADO"), 0);
    EXPECT_EQ(Retrato().substr(0, 6), antes.substr(0, 6));  // no sale, item or payment
    EXPECT_TRUE(NFCes.empty());
  }
  // The number is the next sale's, which is paid and stored.
  CarrinhoPadrao();
  Pagar({{"DINHEIRO", 18}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, false)}));
  EXPECT_EQ(NrVenda, 1);
  EXPECT_EQ(Contar("FORMA_PAGAMENTO_NA_VENDA"), 1);
}

// Payments that leave money short, or a method the NFC-e cannot name,
// whatever brought them: refused after the confirmation with nothing stored
// and the cart as it was; the payments go, the number is the next sale's.
TEST_F(FechamentoTest, PagamentosQueNaoFechamAVendaSaoRecusados) {
  // Every refusal message ends with this sentence.
  const std::string naoGravada = " A venda não foi gravada.";
  const std::string longo(61, 'V');
  const auto nomeRecusado = [&](const std::string& nome) {
    return "A forma de pagamento \"" + nome +
           "\" não cabe na NFC-e, que aceita nomes de 2 a 60 caracteres; corrija-a em FormasPagamento.ini." +
           naoGravada;
  };
  struct Caso {
    const char* nome;
    std::vector<TPagamentoPendente> pagamentos;
    std::string mensagem;
  };
  // A short payment is told as the amount missing, in cents. A name outside 2 to 60 characters, or
  // an amount over a sale's maximum, gets its own message.
  const Caso casos[] = {
      {"dinheiro a menos", {{"DINHEIRO", 10}}, "Falta receber R$ 8,00." + naoGravada},
      {"um centavo a menos em duas formas", {{"DINHEIRO", 10}, {"PIX", 7.99}}, "Falta receber R$ 0,01." + naoGravada},
      {"forma de uma letra", {{"V", 18}}, nomeRecusado("V")},
      {"forma de 61 letras", {{"DINHEIRO", 8}, {longo, 10}}, nomeRecusado(longo)},
      {"dinheiro além do que uma venda leva", {{"DINHEIRO", 1e17}},
       "O valor informado é maior que o máximo de uma venda, R$ 9.999.999.999,99: confira o valor digitado." +
           naoGravada},
  };
  // Taken once, so each refused case must leave the database exactly as the first found it.
  const std::string antes = Retrato();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Pagar(c.pagamentos);
    EXPECT_FALSE(Fechar({Pergunta("Atenção", kConfirma, true), Mensagem("Atenção", c.mensagem)}));
    OperadorDoTeste().Conferir();
    // The same snapshot after every case shows no refusal stored or reserved anything.
    EXPECT_EQ(Retrato(), antes);  // nothing stored; the cart's two rows kept
    EXPECT_EQ(Carrinho().size(), 2u);
    EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
    EXPECT_EQ(NovasVendas, 0);
    EXPECT_TRUE(NFCes.empty());
    EXPECT_TRUE(Impressoes.empty());
  }
  // Exactly the total, in two methods, closes it under the same number.
  Pagar({{"DINHEIRO", 10}, {"VA", 8}});
  // Sale 1 again: none of the five refusals took a number.
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, false)}));
  EXPECT_EQ(NrVenda, 1);
  EXPECT_EQ(Texto("SELECT LIST(FORMAPAGAMENTO, ';') FROM "
                  "(SELECT * FROM FORMA_PAGAMENTO_NA_VENDA ORDER BY CDCONTROLE)"),
            "DINHEIRO;VA");
}

// The payment form returns false while the program closes: Fechar stops with EAbort before any
// dialog, and the state's payments are dropped.
TEST_F(FechamentoTest, ProgramaEncerrandoNoPagamentoParaSemPerguntar) {
  const std::string antes = Retrato();
  Pagar({{"DINHEIRO", 20}});
  Encerrando = true;
  EXPECT_FALSE(Fechar({}));
  EXPECT_TRUE(Conversa().empty());
  EXPECT_EQ(Retrato(), antes);
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
  EXPECT_EQ(NovasVendas, 0);
}

TEST_F(FechamentoTest, PrazoDoConsumidorPedeOClienteEGeraAConta) {
  ClienteEscolhido = 2;
  // A stale code in the state must not be used for a credit sale; the search result (2) replaces
  // it.
  Modulo().Estado.CodigoCliente = 1;  // an older choice does not count
  Pagar({{"DINHEIRO", 5.5}, {"PRAZO", 12.5}});
  // For the consumer, a PRAZO payment triggers the notice and the customer search before storing.
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Mensagem("Atenção", kIndicarCliente),
                      Pergunta("Atenção", kDAV, false)}));
  EXPECT_EQ(Conversa(), (std::vector<std::string>{"Atenção | " + kConfirma + " | &Sim",
                                                  "Atenção | " + kIndicarCliente + " | OK",
                                                  "Atenção | " + kDAV + " | Não"}));
  // The NFC-e step runs even though the DAV is declined.
  EXPECT_EQ(NFCes, std::vector<int32_t>{1});
  EXPECT_EQ(Buscas, 1);
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM VENDAMANUAL").toInt(), 2);
  EXPECT_EQ(Contar("CONTAS_RECEBER"), 1);
  // Read back as text, so the stored form of 12,50 is compared, not only its value.
  EXPECT_EQ(Texto("SELECT VALOR_DEVEDOR FROM CONTAS_RECEBER"), "12.5");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_DEVIDO FROM CONTAS_RECEBER").toDouble(), 12.5);
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM CONTAS_RECEBER").toInt(), 2);
  EXPECT_EQ(Valor("SELECT CODVENDA FROM CONTAS_RECEBER").toInt(), 1);
  EXPECT_EQ(Texto("SELECT DESCRICAOLANCAMENTO FROM CONTAS_RECEBER"), "VENDA_LOCAL_PRAZO");
  EXPECT_EQ(Valor("SELECT DATA_COMPRA FROM CONTAS_RECEBER").toDate(), QDate::currentDate());
  EXPECT_TRUE(Impressoes.empty());  // no acknowledgement without the parameter, no DAV on "Não"
}

TEST_F(FechamentoTest, ConfissaoDeDividaSoComOParametro) {
  // With IMPRIMECONFISSAODIVIDA set to S, a credit sale also prints an acknowledgement of the
  // debt.
  Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'S' WHERE NOPARAMETRO = 'IMPRIMECONFISSAODIVIDA'");
  ClienteEscolhido = 1;
  Pagar({{"PRAZO", 18}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Mensagem("Atenção", kIndicarCliente),
                      Pergunta("Atenção", kDAV, true)}));
  // The acknowledgement on the second printer, then the DAV on the first.
  ASSERT_EQ(Impressoes.size(), 2u);
  // The acknowledgement goes first, on the second printer, and carries the credit amount 18,00.
  EXPECT_EQ(Impressoes[0].first, 2);
  EXPECT_NE(Impressoes[0].second.find("no valor de 18,00\n"), std::string::npos) << Impressoes[0].second;
  EXPECT_EQ(Impressoes[1].first, 1);
}

// The search ends with code 0, so the earlier choice of 1 is not used and the credit sale is
// refused with the cart kept.
TEST_F(FechamentoTest, BuscaSemEscolhaCancelaAntesDeGravar) {
  const std::string antes = Retrato();
  Modulo().Estado.CodigoCliente = 1;
  Pagar({{"PRAZO", 18}});
  const std::string nenhum = "Nenhum cliente foi indicado. A venda não foi gravada.";
  EXPECT_FALSE(Fechar({Pergunta("Atenção", kConfirma, true), Mensagem("Atenção", kIndicarCliente),
                       Mensagem("Atenção", nenhum)}));
  EXPECT_EQ(Conversa(), (std::vector<std::string>{"Atenção | " + kConfirma + " | &Sim",
                                                  "Atenção | " + kIndicarCliente + " | OK",
                                                  "Atenção | " + nenhum + " | OK"}));
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(NovasVendas, 0);
  EXPECT_EQ(Contar("TEMP_VENDA"), 2);
}

// A named customer skips the customer notice, the search, the DAV question and the NFC-e. The
// credit goes to the code already in the state.
TEST_F(FechamentoTest, ClienteIdentificadoNaoOfereceReciboNemNFCe) {
  Cliente = "MARIA DA SILVA";
  Modulo().Estado.CodigoCliente = 1;
  Pagar({{"DINHEIRO", 8}, {"PRAZO", 10}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true)}));
  EXPECT_EQ(Conversa(), std::vector<std::string>{"Atenção | " + kConfirma + " | &Sim"});
  EXPECT_TRUE(NFCes.empty());
  EXPECT_EQ(Buscas, 0);
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM VENDAMANUAL").toInt(), 1);
  EXPECT_EQ(Texto("SELECT VALOR_DEVEDOR FROM CONTAS_RECEBER"), "10");
  EXPECT_EQ(NovasVendas, 1);
}

// A sale to a customer chosen in the search, the new-sale reset, and then a
// name typed by hand with part on credit: the debt goes to the customer
// chosen now, never to the last sale's.
TEST_F(FechamentoTest, NovaVendaEsqueceOClienteDaAnterior) {
  // Replaces the reset with EsquecerVendaAnterior and restores the consumer name, as the real
  // new-sale path is meant to.
  Tela.NovaVenda = [this] {
    ++NovasVendas;
    EsquecerVendaAnterior(Modulo());
    Cliente = "CONSUMIDOR FINAL";
  };
  struct Caso {
    int32_t escolhido;
    bool gravada;
  };
  // First round: the credit sale's search chooses nobody and is refused. Second round: it chooses
  // customer 2 and is stored.
  for (const Caso& c : {Caso{0, false}, Caso{2, true}}) {
    SCOPED_TRACE(c.escolhido);
    Cliente = "MARIA DA SILVA";
    Modulo().Estado.CodigoCliente = 1;
    Pagar({{"DINHEIRO", 18}});
    ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true)}));
    // The reset after the first sale must have cleared the stored customer.
    EXPECT_EQ(Modulo().Estado.CodigoCliente, 0);
    const int32_t anterior = NrVenda;

    CarrinhoPadrao();
    Cliente = "JOAO DIGITADO";
    ClienteEscolhido = c.escolhido;
    Pagar({{"DINHEIRO", 8}, {"PRAZO", 10}});
    std::vector<TPasso> roteiro{Pergunta("Atenção", kConfirma, true), Mensagem("Atenção", kIndicarCliente)};
    if (!c.gravada) roteiro.push_back(Mensagem("Atenção", "Nenhum cliente foi indicado. A venda não foi gravada."));
    EXPECT_EQ(Fechar(std::move(roteiro)), c.gravada);
    OperadorDoTeste().Conferir();
    EXPECT_EQ(Contar("VENDAMANUAL", "NRVENDA > " + std::to_string(anterior)), c.gravada ? 1 : 0);
    // Each round stores one all-cash sale to customer 1 first. The stored case is the second
    // round, so two such sales exist by then.
    EXPECT_EQ(Contar("VENDAMANUAL", "CDCLIENTE = 1"), c.gravada ? 2 : 1);  // the sales to MARIA so far
    // The receivables are not cleared between rounds; the count holds because the refused round
    // creates none.
    EXPECT_EQ(Contar("CONTAS_RECEBER", "CDCLIENTE <> " + std::to_string(c.escolhido)), 0);
    EXPECT_EQ(Contar("CONTAS_RECEBER"), c.gravada ? 1 : 0);
    // Whatever the second closing left, each round restarts from an emptied cart refilled with the
    // default rows.
    Modulo().LimparVendaTemporaria();
    CarrinhoPadrao();
  }
}

// C7 and C8 are loaded and sold, but C9 is not: only C9 and its item remain. The sale has the
// cart's two rows plus one row from each loaded ticket.
TEST_F(FechamentoTest, VendaDeComandasRemoveAsCarregadas) {
  for (const char* comanda : {"C7", "C8", "C9"})
    Executar(std::string("INSERT INTO COMANDA (NRCOMANDA) VALUES ('") + comanda + "')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C7', 3, 1)");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C8', 2, 2)");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C9', 2, 2)");
  CarregarComandaNoCarrinho(Modulo(), "C7");
  CarregarComandaNoCarrinho(Modulo(), "C8");
  // The state names only the last ticket loaded, while ComandasNoCarrinho tracks all of them.
  EXPECT_EQ(Modulo().Estado.ComandaCarregada, "C8");
  Pagar({{"DINHEIRO", 40}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, false)}));
  EXPECT_EQ(Texto("SELECT LIST(NRCOMANDA) FROM COMANDA"), "C9");
  EXPECT_EQ(Contar("ITEM_COMANDA"), 1);
  EXPECT_EQ(Contar("ITENS_VENDA_MANUAL"), 4);
  EXPECT_TRUE(Modulo().Estado.ComandasNoCarrinho.empty());
  EXPECT_EQ(Modulo().Estado.ComandaCarregada, "");
}

// Ticket C7 with a coke (product 1) and two waters (product 3), as the
// ticket screens launch them; gives the items' keys.
std::vector<int32_t> AbrirComandaC7(TModuloDadosVendas& m) {
  // The ticket gets a coke (product 1, qty 1) and two waters (product 3, qty 2), one item row
  // each.
  m.AbrirComanda("C7", "MESA 7");
  m.LancarItemComanda("C7", 1, 1);
  m.LancarItemComanda("C7", 3, 2);
  std::vector<int32_t> itens;
  for (const TLinhaItemComanda& i : m.ItensDaComanda("C7")) itens.push_back(i.CDCONTROLE);
  return itens;
}

// Enter on "C7" twice, as the entry box keeps the text: its items go in
// once, the operator is told, and the sale closes with the whole ticket.
TEST_F(FechamentoTest, ComandaEntradaDuasVezesEntraUmaVez) {
  AbrirComandaC7(Modulo());
  double quantidade = 1;
  int32_t codigo = 0;
  std::string barras;
  // EntrarTexto is given the ticket's number as typed text; the callback ignores whatever it
  // passes back.
  const auto entrar = [&] { EntrarTexto(Modulo(), "C7", quantidade, codigo, barras, [](const std::string&) {}); };
  entrar();
  // The second entry must only tell the operator; the cart keeps two default rows plus the
  // ticket's two, four in all.
  OperadorDoTeste().Roteiro({Mensagem("Atenção", "A comanda C7 já está nesta venda.")});
  entrar();
  OperadorDoTeste().Conferir();
  EXPECT_EQ(Contar("TEMP_VENDA"), 4);
  Pagar({{"DINHEIRO", 45}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, false)}));
  // Selling the whole ticket deletes the ticket and its items.
  EXPECT_EQ(Contar("COMANDA") + Contar("ITEM_COMANDA"), 0);
  EXPECT_EQ(Texto("SELECT LIST(CDPRODUTO || 'x' || CAST(QTDE AS INTEGER)) FROM "
                  "(SELECT * FROM ITENS_VENDA_MANUAL ORDER BY CDCONTROLE)"),
            "1x2,6x1,1x1,3x2");
}

// Another terminal (a connection of its own) works on C7 after this one
// loaded it; the closing takes off the ticket exactly what it sold.
struct CasoOutroTerminal {
  // One scenario of a second terminal acting on C7 after this one loaded it into the cart.
  const char* nome;
  // What the other terminal, and then this cashier, do; given the items' keys.
  std::function<void(TModuloDadosVendas& outro, const std::vector<int32_t>& itens)> outro;
  // When true, the cashier deletes the water row from the cart before closing.
  bool retirarAguaDaVenda;
  std::string aviso;           // told after the sale is stored; empty: none
  std::string recusa;          // the closing refused with it; empty: stored
  std::string ficaNaComanda;   // products x quantity left on C7, "" when it is closed
};
// Told when the ticket got items after loading; the sale is still stored.
const std::string kNovos = "A comanda C7 recebeu novos itens depois de carregada nesta venda e continua aberta com eles.";
// Items added elsewhere, or removed from this sale, stay on C7. Items removed or moved elsewhere
// refuse the sale and leave C7 as the other terminal left it.
const CasoOutroTerminal kCasosOutroTerminal[] = {
    {"NadaMudou", nullptr, false, "", "", ""},
    {"GarcomLancaMaisUm", [](TModuloDadosVendas& o, const auto&) { o.LancarItemComanda("C7", 2, 1); }, false,
     kNovos, "", "2x1"},
    {"CaixaRetiraAgua", nullptr, true, "A comanda C7 continua aberta com os itens retirados desta venda.", "",
     "3x2"},
    {"GarcomLancaECaixaRetira", [](TModuloDadosVendas& o, const auto&) { o.LancarItemComanda("C7", 2, 1); },
     true, kNovos, "", "3x2,2x1"},
    {"ItemExcluidoNoOutro", [](TModuloDadosVendas& o, const auto& itens) { o.ExcluirItemComanda(itens[1]); },
     false, "", "Itens da comanda C7 foram retirados em outro terminal. A venda não foi gravada.", "1x1"},
    {"ItemTransferidoNoOutro",
     [](TModuloDadosVendas& o, const auto& itens) {
       o.AbrirComanda("C8", "");
       o.TransferirItemComanda(itens[0], "C8");
     },
     false, "", "Itens da comanda C7 foram retirados em outro terminal. A venda não foi gravada.", "3x2"},
    {"ComandaTransferidaNoOutro",
     [](TModuloDadosVendas& o, const auto&) {
       o.AbrirComanda("C8", "");
       o.TransferirComanda("C7", "C8");
     },
     false, "", "A comanda C7 já foi encerrada em outro terminal. A venda não foi gravada.", ""},
};

// Gives gtest the case name to print for a parameter instead of its raw bytes.
void PrintTo(const CasoOutroTerminal& c, std::ostream* os) { *os << c.nome; }

// Runs the closing once for each entry of kCasosOutroTerminal.
class ComandaEmDoisTerminaisTest : public FechamentoTest,
                                   public ::testing::WithParamInterface<CasoOutroTerminal> {};

TEST_P(ComandaEmDoisTerminaisTest, FechamentoLevaSoOQueVendeu) {
  const CasoOutroTerminal& c = GetParam();
  const std::vector<int32_t> itens = AbrirComandaC7(Modulo());
  // Empties the default cart so the sale holds only C7's two rows, 1x1 and 3x2.
  Modulo().LimparVendaTemporaria();
  CarregarComandaNoCarrinho(Modulo(), "C7");
  if (c.outro) {
    // A second module with its own connection, standing for the other terminal; it is destroyed at
    // the end of the block.
    std::unique_ptr<TModuloDadosVendas> outro = NovoModulo();
    ASSERT_TRUE(outro->Conexao.Connected());
    c.outro(*outro, itens);
  }
  if (c.retirarAguaDaVenda)
    Modulo().ExcluirItemTemporario(Valor("SELECT CDCONTROLE FROM TEMP_VENDA WHERE CDPRODUTO = 3").toInt());
  const std::string antes = Retrato();
  Pagar({{"DINHEIRO", 25}});
  // Script order: the confirmation, then the refusal or the warning shown after storing, then the
  // DAV question only for a stored sale.
  std::vector<TPasso> roteiro{Pergunta("Atenção", kConfirma, true)};
  if (!c.recusa.empty()) roteiro.push_back(Mensagem("Atenção", c.recusa));
  if (!c.aviso.empty()) roteiro.push_back(Mensagem("Atenção", c.aviso));
  if (c.recusa.empty()) roteiro.push_back(Pergunta("Atenção", kDAV, false));
  EXPECT_EQ(Fechar(std::move(roteiro)), c.recusa.empty());
  OperadorDoTeste().Conferir();
  EXPECT_EQ(Texto("SELECT LIST(CDPRODUTO || 'x' || CAST(QTDE AS INTEGER)) FROM "
                  "(SELECT * FROM ITEM_COMANDA WHERE CDCOMANDA = 'C7' ORDER BY CDCONTROLE)"),
            c.ficaNaComanda);
  // The C7 row survives exactly when items remain on it.
  EXPECT_EQ(Contar("COMANDA", "NRCOMANDA = 'C7'"), c.ficaNaComanda.empty() ? 0 : 1);
  if (c.recusa.empty()) {
    EXPECT_EQ(Texto("SELECT LIST(CDPRODUTO || 'x' || CAST(QTDE AS INTEGER)) FROM "
                    "(SELECT * FROM ITENS_VENDA_MANUAL ORDER BY CDCONTROLE)"),
              c.retirarAguaDaVenda ? "1x1" : "1x1,3x2");
    EXPECT_EQ(NovasVendas, 1);
  } else {
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(NovasVendas, 0);
  }
}
// Case names become the test names, so they must remain valid gtest identifiers, with no spaces.
INSTANTIATE_TEST_SUITE_P(Casos, ComandaEmDoisTerminaisTest, ::testing::ValuesIn(kCasosOutroTerminal),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(FechamentoTest, ComandaJaEncerradaEmOutroTerminalDesfazTudo) {
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C7')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C7', 3, 1)");
  CarregarComandaNoCarrinho(Modulo(), "C7");
  // Deleting only the ticket row leaves its item, which is still in the cart.
  Executar("DELETE FROM COMANDA WHERE NRCOMANDA = 'C7'");  // sold on another workstation
  const std::string antes = Retrato();
  Pagar({{"DINHEIRO", 40}});
  const std::string encerrada = "A comanda C7 já foi encerrada em outro terminal. A venda não foi gravada.";
  EXPECT_FALSE(Fechar({Pergunta("Atenção", kConfirma, true), Mensagem("Atenção", encerrada)}));
  EXPECT_EQ(Conversa().back(), "Atenção | " + encerrada + " | OK");
  EXPECT_EQ(Retrato(), antes);
  // The cart keeps its two default rows plus the one row loaded from C7.
  EXPECT_EQ(Contar("TEMP_VENDA"), 3);
  EXPECT_EQ(NovasVendas, 0);
}

TEST_F(FechamentoTest, FalhaDoEstoqueNoMeioDoFechamentoNaoDeixaNadaEOCarrinhoFica) {
  // The stock procedure is made to fail partway through the closing, so the transaction must roll
  // back everything.
  QuebrarProcedimentoDeEstoque();
  const std::string antes = Retrato();
  Pagar({{"DINHEIRO", 20}});
  // The failure is shown as a plain message starting "Ocorreu uma falha : " that names the stock
  // procedure.
  EXPECT_FALSE(Fechar({Pergunta("Atenção", kConfirma, true), Caixa(testing::StartsWith("Ocorreu uma falha : "))}));
  ASSERT_EQ(OperadorDoTeste().Vistos().size(), 2u);
  EXPECT_EQ(OperadorDoTeste().Vistos()[1].tipo, tdShowMessage);
  EXPECT_NE(OperadorDoTeste().Vistos()[1].texto.find("ATUALIZAR_ESTOQUE"), std::string::npos)
      << OperadorDoTeste().Vistos()[1].texto;
  // Nothing from the failed closing remains, and the cart and pending payments are as the rollback
  // leaves them.
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(Contar("TEMP_VENDA"), 2);
  EXPECT_EQ(NovasVendas, 0);
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
}

TEST_F(FechamentoTest, NovaVendaEsqueceAsComandasDoCarrinho) {
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C7')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C7', 3, 1)");
  CarregarComandaNoCarrinho(Modulo(), "C7");
  EXPECT_EQ(Modulo().Estado.ComandasNoCarrinho, std::vector<std::string>{"C7"});
  // Clearing the cart also forgets its loaded tickets, so the next sale does not close C7.
  Modulo().LimparVendaTemporaria();
  EXPECT_TRUE(Modulo().Estado.ComandasNoCarrinho.empty());
  CarrinhoPadrao();
  Pagar({{"DINHEIRO", 20}});
  ASSERT_TRUE(Fechar({Pergunta("Atenção", kConfirma, true), Pergunta("Atenção", kDAV, false)}));
  // C7 was not part of the sale, so it stays open.
  EXPECT_EQ(Contar("COMANDA"), 1);
}

}  // namespace
}  // namespace pdv::teste

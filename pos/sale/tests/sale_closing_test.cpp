// Closing a sale from a workstation's cart: payments, confirmation, one
// transaction for everything stored, and what a refusal or a failure leaves.
#include <gtest/gtest.h>

#include <QDate>
#include <QPushButton>
#include <QTableWidget>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/screens/payment_form.h"
#include "pos/sale/sale_closing.h"
#include "pos/tests/sale_fixture.h"
#include "posprinter/printer/pos_printer.h"

namespace pdv::teste {
namespace {

const std::string kDAV = "Deseja imprimir o cupom não fiscal ?";
// Stands in the dialogs for the sales screen's NFC-e step, which comes last.
const std::string kNFCe = "(NFC-e da venda)";

// The payment form's step: the amounts typed by row, then F10.
TCapturaDialogos::Passo Pagar(std::vector<std::pair<int, std::string>> valores) {
  return [valores](QWidget* w) {
    auto* forma = dynamic_cast<Tfrm_cadforma_pagamento*>(w);
    ASSERT_NE(forma, nullptr) << w->windowTitle().toStdString();
    for (const auto& [linha, texto] : valores)
      forma->ListaFormasdePagamento->item(linha, 1)->setText(QString::fromStdString(texto));
    QMetaObject::invokeMethod(forma->btn_Finalizar, "click", Qt::QueuedConnection);
  };
}

class FechamentoTest : public VendaTest {
 protected:
  void SetUp() override {
    VendaTest::SetUp();
    Tela.FormaPagamento = [](int32_t nrVenda, double total) {
      Tfrm_cadforma_pagamento forma;
      forma.ValorTotal = total;
      forma.NrVenda = nrVenda;
      forma.exec();
      return !forma.Encerrando;
    };
    Tela.Cliente = [this] { return Cliente; };
    Tela.BuscarCliente = [this] {
      ++Buscas;
      Modulo().Estado.CodigoCliente = ClienteEscolhido;
    };
    Tela.NovaVenda = [this] {
      ++NovasVendas;
      Modulo().LimparVendaTemporaria();
      Modulo().Estado.ComandaCarregada.clear();
    };
    Tela.DefinirNrVenda = [this](int32_t nr) { NrVenda = nr; };
    Tela.ImprimirNFCe = [this](int32_t nr) { NFCeDaVenda = nr; };
    // The plain-text model on a file; each printer's bytes are recorded too.
    Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = '0' WHERE NOPARAMETRO = 'MODELOPOSPRINTER'");
    Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'FILE:" + (Pasta() / "impressora.txt").string() +
             "' WHERE NOPARAMETRO = 'PORTAPOSPRINTER'");
    int32_t numero = 1;
    for (auto* impressora : {Modulo().OrvPosPrinter1.get(), Modulo().OrvPosPrinter2.get()})
      impressora->OnEnviarStringDevice = [this, n = numero++](const std::string& bytes, bool&) {
        Impressoes.push_back({n, bytes});
      };
    CarrinhoPadrao();
  }

  // Runs the closing; false when it stopped silently.
  bool Fechar(std::vector<TCapturaDialogos::Passo> passos) {
    TCapturaDialogos dialogos(std::move(passos));
    bool terminou = true;
    try {
      ConfirmarVenda(Tela);
    } catch (const EAbort&) {
      terminou = false;
    }
    Dialogos.clear();
    for (const auto& d : dialogos.Vistos())
      Dialogos.push_back(d.titulo == "Forma de Pagamento" ? d.titulo : d.texto);
    if (NFCeDaVenda != 0) {
      EXPECT_EQ(NFCeDaVenda, NrVenda);
      Dialogos.push_back(kNFCe);
      NFCeDaVenda = 0;
    }
    return terminou;
  }

  std::string Texto(const std::string& sql) { return Valor(sql).toString().toStdString(); }

  TTelaDoFechamento Tela;
  std::string Cliente = "CONSUMIDOR FINAL";
  int32_t ClienteEscolhido = 0;
  int Buscas = 0, NovasVendas = 0;
  int32_t NrVenda = 0;
  int32_t NFCeDaVenda = 0;
  std::vector<std::string> Dialogos;
  // What reached the receipt printers: printer number and bytes.
  std::vector<std::pair<int32_t, std::string>> Impressoes;
};

TEST_F(FechamentoTest, VendaAoConsumidorComDuasFormasETroco) {
  const double estoque = Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toDouble();
  ASSERT_TRUE(Fechar({Pagar({{fDinheiro, "20"}, {fPix, "5"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_DOUBLE_EQ(Valor("SELECT SUM(QTESTOQUE) FROM PRODUTO").toDouble(), estoque - 3);
  EXPECT_EQ(Dialogos, (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?", kDAV, kNFCe}));
  // The thermal DAV on the first printer, as written to its port.
  ASSERT_EQ(Impressoes.size(), 1u);
  EXPECT_EQ(Impressoes[0].first, 1);
  EXPECT_EQ(LerArquivo(Pasta() / "impressora.txt"), Impressoes[0].second);
  EXPECT_NE(Impressoes[0].second.find("Venda Nro : 00001\n"), std::string::npos);
  EXPECT_EQ(NrVenda, 1);
  EXPECT_EQ(NovasVendas, 1);
  EXPECT_EQ(Buscas, 0);
  // sales/items/payments/receivables/cart/tickets/reservations
  const std::string retrato = Retrato();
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
}

TEST_F(FechamentoTest, NaoNaConfirmacaoNaoDeixaNada) {
  ASSERT_TRUE(Fechar({Pagar({{fDinheiro, "20"}}), TCapturaDialogos::Clicar("Não")}));
  EXPECT_EQ(Dialogos, (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?"}));
  EXPECT_EQ(NovasVendas, 1);  // the new-sale reset empties the cart, as F10 does
  EXPECT_EQ(Contar("VENDAMANUAL") + Contar("FORMA_PAGAMENTO_NA_VENDA") + Contar("NUMERO_VENDA_RESERVADO"), 0);
  // The number goes to the next sale.
  CarrinhoPadrao();
  ASSERT_TRUE(Fechar({Pagar({{fCheque, "18"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(NrVenda, 1);
  EXPECT_EQ(Texto("SELECT LIST(FORMAPAGAMENTO) FROM FORMA_PAGAMENTO_NA_VENDA"), "CHEQUE");
}

TEST_F(FechamentoTest, EscNoPagamentoEDepoisNaoNaoDeixaNada) {
  auto esc = [](QWidget* w) { QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection); };
  ASSERT_TRUE(Fechar({esc, TCapturaDialogos::Clicar("Não")}));
  EXPECT_EQ(Contar("VENDAMANUAL") + Contar("FORMA_PAGAMENTO_NA_VENDA") + Contar("NUMERO_VENDA_RESERVADO"), 0);
}

TEST_F(FechamentoTest, PrazoDoConsumidorPedeOClienteEGeraAConta) {
  ClienteEscolhido = 2;
  Modulo().Estado.CodigoCliente = 1;  // an older choice does not count
  ASSERT_TRUE(Fechar({Pagar({{fDinheiro, "5,5"}, {fPrazo, "12,5"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Dialogos, (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?",
                                                "Você deve indicar o cliente para vendas à prazo", kDAV, kNFCe}));
  EXPECT_EQ(Buscas, 1);
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM VENDAMANUAL").toInt(), 2);
  EXPECT_EQ(Contar("CONTAS_RECEBER"), 1);
  EXPECT_EQ(Texto("SELECT VALOR_DEVEDOR FROM CONTAS_RECEBER"), "12.5");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR_DEVIDO FROM CONTAS_RECEBER").toDouble(), 12.5);
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM CONTAS_RECEBER").toInt(), 2);
  EXPECT_EQ(Valor("SELECT CODVENDA FROM CONTAS_RECEBER").toInt(), 1);
  EXPECT_EQ(Texto("SELECT DESCRICAOLANCAMENTO FROM CONTAS_RECEBER"), "VENDA_LOCAL_PRAZO");
  EXPECT_EQ(Valor("SELECT DATA_COMPRA FROM CONTAS_RECEBER").toDate(), QDate::currentDate());
}

TEST_F(FechamentoTest, ConfissaoDeDividaSoComOParametro) {
  Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'S' WHERE NOPARAMETRO = 'IMPRIMECONFISSAODIVIDA'");
  ClienteEscolhido = 1;
  ASSERT_TRUE(Fechar({Pagar({{fPrazo, "18"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Dialogos, (std::vector<std::string>{
                          "Forma de Pagamento", "Confirma essa venda ?", "Você deve indicar o cliente para vendas à prazo",
                          kDAV, kNFCe}));
  // The acknowledgement on the second printer, then the DAV on the first.
  ASSERT_EQ(Impressoes.size(), 2u);
  EXPECT_EQ(Impressoes[0].first, 2);
  EXPECT_NE(Impressoes[0].second.find("no valor de 18,00\n"), std::string::npos) << Impressoes[0].second;
  EXPECT_EQ(Impressoes[1].first, 1);
}

TEST_F(FechamentoTest, BuscaSemEscolhaCancelaAntesDeGravar) {
  const std::string antes = Retrato();
  Modulo().Estado.CodigoCliente = 1;
  EXPECT_FALSE(Fechar({Pagar({{fPrazo, "18"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Dialogos.back(), "Nenhum cliente foi indicado. A venda não foi gravada.");
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(NovasVendas, 0);
  EXPECT_EQ(Contar("TEMP_VENDA"), 2);
}

TEST_F(FechamentoTest, ClienteIdentificadoNaoOfereceReciboNemNFCe) {
  Cliente = "MARIA DA SILVA";
  Modulo().Estado.CodigoCliente = 1;
  ASSERT_TRUE(Fechar({Pagar({{fDinheiro, "8"}, {fPrazo, "10"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Dialogos, (std::vector<std::string>{"Forma de Pagamento", "Confirma essa venda ?"}));
  EXPECT_EQ(Buscas, 0);
  EXPECT_EQ(Valor("SELECT CDCLIENTE FROM VENDAMANUAL").toInt(), 1);
  EXPECT_EQ(Texto("SELECT VALOR_DEVEDOR FROM CONTAS_RECEBER"), "10");
  EXPECT_EQ(NovasVendas, 1);
}

TEST_F(FechamentoTest, ComandasCarregadasSaoRemovidas) {
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C7')");
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C8')");
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C9')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C7', 3, 1)");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C8', 2, 2)");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C9', 2, 2)");
  Modulo().CarregarComanda("C7");
  Modulo().CarregarComanda("C8");
  Modulo().Estado.ComandaCarregada = "C8";
  ASSERT_TRUE(Fechar({Pagar({{fDinheiro, "40"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Texto("SELECT LIST(NRCOMANDA) FROM COMANDA"), "C9");
  EXPECT_EQ(Contar("ITEM_COMANDA"), 1);
  EXPECT_EQ(Contar("ITENS_VENDA_MANUAL"), 4);
  EXPECT_TRUE(Modulo().Estado.ComandasNoCarrinho.empty());
}

TEST_F(FechamentoTest, ComandaJaEncerradaEmOutroTerminalDesfazTudo) {
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C7')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C7', 3, 1)");
  Modulo().CarregarComanda("C7");
  Executar("DELETE FROM COMANDA WHERE NRCOMANDA = 'C7'");  // sold on another workstation
  const std::string antes = Retrato();
  EXPECT_FALSE(Fechar({Pagar({{fDinheiro, "40"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Dialogos.back(), "A comanda C7 já foi encerrada em outro terminal. A venda não foi gravada.");
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(Contar("TEMP_VENDA"), 3);
  EXPECT_EQ(NovasVendas, 0);
}

TEST_F(FechamentoTest, FalhaNoMeioDoFechamentoNaoDeixaNadaEOCarrinhoFica) {
  QuebrarProcedimentoDeEstoque();
  const std::string antes = Retrato();
  EXPECT_FALSE(Fechar({Pagar({{fDinheiro, "20"}}), TCapturaDialogos::Clicar("&Sim")}));
  ASSERT_EQ(Dialogos.size(), 3u);
  EXPECT_EQ(Dialogos[2].rfind("Ocorreu uma falha : ", 0), 0u) << Dialogos[2];
  EXPECT_EQ(Retrato(), antes);
  EXPECT_EQ(Contar("TEMP_VENDA"), 2);
  EXPECT_EQ(NovasVendas, 0);
  EXPECT_TRUE(Modulo().Estado.PagamentosPendentes.empty());
}

TEST_F(FechamentoTest, NovaVendaEsqueceAsComandasDoCarrinho) {
  Executar("INSERT INTO COMANDA (NRCOMANDA) VALUES ('C7')");
  Executar("INSERT INTO ITEM_COMANDA (CDCOMANDA, CDPRODUTO, QTDE) VALUES ('C7', 3, 1)");
  Modulo().CarregarComanda("C7");
  EXPECT_EQ(Modulo().Estado.ComandasNoCarrinho, std::vector<std::string>{"C7"});
  Modulo().LimparVendaTemporaria();
  EXPECT_TRUE(Modulo().Estado.ComandasNoCarrinho.empty());
  CarrinhoPadrao();
  ASSERT_TRUE(Fechar({Pagar({{fDinheiro, "20"}}), TCapturaDialogos::Clicar("&Sim")}));
  EXPECT_EQ(Contar("COMANDA"), 1);
}

}  // namespace
}  // namespace pdv::teste

// Settling receivables in full and in part against a real database.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

// One CONTAS_RECEBER row as Contas reads it. VALOR_DEVEDOR is kept as text so its exact written
// form can be checked, while VALOR_DEVIDO is numeric.
struct TLinhaConta {
  double VALOR_DEVIDO = 0, VALOR_PAGO = 0;
  std::string VALOR_DEVEDOR, QUITADA;
  int32_t CDCLIENTE = 0, CODVENDA = 0;
  QDate DATA_PAGAMENTO, DATA_RECEBIMENTO, DATA_VENCIMENTO;
  std::string SITUACAO;
};

class QuitacaoTest : public BancoDeTesteTest {
 protected:
  // A store-credit receivable of customer 7, sale 41.
  int32_t NovaConta(const std::string& devido) {
    Modulo().ExecutarSQL("INSERT", "CONTAS_RECEBER", {"CDCLIENTE", "CODVENDA", "VALOR_DEVEDOR", "DATA_COMPRA"},
                         {"7", "41", devido, "01.12.2026"}, {});
    return Modulo().ConsultaValor("SELECT MAX(CDCONTROLE) FROM CONTAS_RECEBER", {}).toInt();
  }

  // Rows are ordered by CDCONTROLE, so the original account comes first and the rest created by a
  // partial settlement comes second. The values must follow the struct's field order for the brace
  // initialisation.
  std::vector<TLinhaConta> Contas() {
    QSqlQuery q(Modulo().Conexao.Banco());
    EXPECT_TRUE(q.exec("SELECT VALOR_DEVIDO, VALOR_PAGO, VALOR_DEVEDOR, QUITADA, CDCLIENTE, CODVENDA,"
                       " DATA_PAGAMENTO, DATA_RECEBIMENTO, DATA_VENCIMENTO, SITUACAO FROM CONTAS_RECEBER"
                       " ORDER BY CDCONTROLE"));
    std::vector<TLinhaConta> linhas;
    while (q.next())
      linhas.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString().toStdString(),
                        q.value(3).toString().toStdString(), q.value(4).toInt(), q.value(5).toInt(),
                        q.value(6).toDate(), q.value(7).toDate(), q.value(8).toDate(),
                        q.value(9).toString().toStdString()});
    return linhas;
  }

  // Runs BaixarParcial typing `valor`; what comes after the input box is `depois`.
  void Baixar(int32_t conta, const std::string& valor, std::vector<TPasso> depois) {
    // The input box comes first in the script, followed by the `depois` steps.
    TOperadorRoteirizado operador({ValorPago(valor)});
    operador.Roteiro(std::move(depois));
    // The customer is set to 7 before settling, matching the account's CDCLIENTE.
    Modulo().Estado.CodigoCliente = 7;
    // EAbort is caught so that a run ending with it still reaches the table checks.
    try {
      Modulo().BaixarParcial(conta, 41);
    } catch (const EAbort&) {
    }
  }
  static TPasso ValorPago(const std::string& valor) {
    return Digitar("Digite o valor pago", "Valor pago pelo cliente", valor);
  }
  static TPasso Diferenca(const std::string& resto, bool sim) {
    return SimNao("", "Isso irá gerar uma diferença de \n" + resto + "\nSerá gerado outro valor em aberto ! confirma ?",
                  sim);
  }
};

// A new account starts as CONTA EM ABERTO. Paying it in full marks it TOTALMENTE PAGO and QUITADA
// 'S', with both payment and receipt dated today.
TEST_F(QuitacaoTest, QuitarContaPagaAContaHoje) {
  const int32_t conta = NovaConta("100");
  EXPECT_EQ(Contas().at(0).SITUACAO, "CONTA EM ABERTO");
  Modulo().QuitarConta(conta, 100);
  const auto linhas = Contas();
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].SITUACAO, "TOTALMENTE PAGO");
  EXPECT_DOUBLE_EQ(linhas[0].VALOR_PAGO, 100);
  EXPECT_EQ(linhas[0].QUITADA, "S");
  EXPECT_EQ(linhas[0].DATA_PAGAMENTO, QDate::currentDate());
  EXPECT_EQ(linhas[0].DATA_RECEBIMENTO, QDate::currentDate());
}

// Each rest is owed minus typed, for example 1234.56 - 0.01 = 1234.55. It is stored as the text
// "1234.55" and shown in the question as "1.234,55", with dot thousands and comma decimals. The
// rest becomes a new open row of the same customer and sale, due in 30 days.
TEST_F(QuitacaoTest, BaixaParcialGuardaORestoEmCentavos) {
  struct Caso { std::string devido, digitado; double pago, resto; std::string texto, mensagem; };
  for (const Caso& c : {Caso{"50.30", "20,10", 20.10, 30.20, "30.2", "30,20"},
                        Caso{"100", "60", 60, 40, "40", "40,00"},
                        Caso{"1234.56", "0,01", 0.01, 1234.55, "1234.55", "1.234,55"},
                        // Whole millions as the sale's receivable writes them, never "1e+07".
                        Caso{"10000001", "1", 1, 10000000, "10000000", "10.000.000,00"},
                        Caso{"200000000", "100000000", 100000000, 100000000, "100000000", "100.000.000,00"}}) {
    SCOPED_TRACE(c.digitado);
    // Clears the previous case's rows so each case starts with a single account.
    Modulo().ExecutarSQL("DELETE", "CONTAS_RECEBER", {}, {}, {{"CODVENDA", "41"}});
    const int32_t conta = NovaConta(c.devido);
    Baixar(conta, c.digitado, {Diferenca(c.mensagem, true)});
    const auto linhas = Contas();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].QUITADA, "S");
    EXPECT_EQ(linhas[0].SITUACAO, "PARCIALMENTE PAGO");
    EXPECT_EQ(linhas[1].SITUACAO, "CONTA EM ABERTO");
    EXPECT_DOUBLE_EQ(linhas[0].VALOR_PAGO, c.pago);
    EXPECT_EQ(linhas[1].VALOR_DEVEDOR, c.texto);
    EXPECT_DOUBLE_EQ(linhas[1].VALOR_DEVIDO, c.resto);
    EXPECT_EQ(linhas[1].QUITADA, "N");
    EXPECT_EQ(linhas[1].CDCLIENTE, 7);
    EXPECT_EQ(linhas[1].CODVENDA, 41);
    EXPECT_EQ(linhas[1].DATA_VENCIMENTO, QDate::currentDate().addDays(30));
  }
}

// Paying exactly what is owed settles the account without asking, so no step follows the input
// box.
TEST_F(QuitacaoTest, ValorIgualAoDevidoQuitaSemPerguntar) {
  const int32_t conta = NovaConta("50.30");
  Baixar(conta, "50,30", {});
  const auto linhas = Contas();
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].QUITADA, "S");
  EXPECT_DOUBLE_EQ(linhas[0].VALOR_PAGO, 50.30);
}

// Dot decimals, letters, trailing characters, empty input, negatives and thousand separators get
// the format message. Amounts above 50,30 get the other message. The same account is reused
// because nothing is written in any of these cases.
TEST_F(QuitacaoTest, ValorErradoNaoMudaNada) {
  const int32_t conta = NovaConta("50.30");
  const std::string errado = "Valor informado está errado, tente trocar o ponto pela vírgula !";
  const std::string maior = "Você informou um valor maior que o total do devido";
  struct Caso { std::string digitado, mensagem; };
  for (const Caso& c : {Caso{"20.10", errado}, Caso{"abc", errado}, Caso{"20,1x", errado},
                        Caso{"", errado}, Caso{"-5", errado}, Caso{"1.020,10", errado},
                        Caso{"50,31", maior}, Caso{"1000", maior}}) {
    SCOPED_TRACE(c.digitado);
    Baixar(conta, c.digitado, {Caixa(c.mensagem)});
    const auto linhas = Contas();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].QUITADA, "N");
    EXPECT_DOUBLE_EQ(linhas[0].VALOR_PAGO, 0);
  }
}

// Declining the difference question leaves the single account unsettled.
TEST_F(QuitacaoTest, RespostaNaoNaoMudaNada) {
  const int32_t conta = NovaConta("50.30");
  Baixar(conta, "20,10", {Diferenca("30,20", false)});
  const auto linhas = Contas();
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].QUITADA, "N");
}

// A rest whose text is longer than VALOR_DEVEDOR (10 characters) is refused
// before the question, in words the operator can act on: nothing of the
// settlement is stored, neither the payment nor the rest.
TEST_F(QuitacaoTest, RestoQueNaoCabeNaContaNaoGravaNada) {
  // Each rest needs 11 characters, for example 12345679 - 0.09 = "12345678.91", one more than
  // VALOR_DEVEDOR holds. The 10000000 rest of the partial settlement test fits.
  struct Caso { std::string devido, digitado, resto; };
  for (const Caso& c : {Caso{"12345679", "0,09", "12.345.678,91"}, Caso{"20000000.2", "10000000,19", "10.000.000,01"},
                        Caso{"99999999", "0,01", "99.999.998,99"}}) {
    SCOPED_TRACE(c.resto);
    Modulo().ExecutarSQL("DELETE", "CONTAS_RECEBER", {}, {}, {{"CODVENDA", "41"}});
    const int32_t conta = NovaConta(c.devido);
    Baixar(conta, c.digitado,
           {Caixa("O restante de R$ " + c.resto +
                  " não cabe no campo VALOR_DEVEDOR da conta a receber: nada foi gravado. Informe um valor pago "
                  "maior, que deixe um restante menor.")});
    const auto linhas = Contas();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].QUITADA, "N");
    EXPECT_DOUBLE_EQ(linhas[0].VALOR_PAGO, 0);
    // The refusal leaves no transaction open.
    EXPECT_FALSE(Modulo().Transacao.Active());
  }
}

}  // namespace
}  // namespace pdv::teste

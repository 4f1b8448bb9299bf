// Settling a receivable in full (QuitarConta) and in part (BaixarParcial).
#include <QDate>
#include <QSqlQuery>
#include <charconv>
#include <cmath>
#include <optional>

#include "foundation/util/number_format.h"
#include "pos/data/abort.h"
#include "pos/data/connection.h"
#include "pos/data/operator.h"
#include "pos/data/receivables.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

// The amount as the system reads a number: digits with the system's decimal
// separator only (on a Brazilian system "60.5" is not a number).
std::optional<double> LerValor(const std::string& texto) {
  const QString limpo = QString::fromStdString(texto).trimmed();
  const QChar separador = orv::FormatoNumericoProcesso().DecimalSeparator;
  if (limpo.isEmpty() || (limpo.contains('.') && separador != '.')) return std::nullopt;
  const std::string numero = QString(limpo).replace(separador, '.').toStdString();
  double valor = 0;
  const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor,
                                           std::chars_format::fixed);
  if (erro != std::errc() || fim != numero.data() + numero.size() || !std::isfinite(valor))
    return std::nullopt;
  return valor;
}

double EmCentavos(double valor) { return std::round(valor * 100.0) / 100.0; }

void MarcarQuitada(TTransacao& transacao, int32_t CDCONTROLE, double valorRecebido) {
  transacao.Executar("UPDATE CONTAS_RECEBER SET VALOR_PAGO = ?, DATA_PAGAMENTO = CURRENT_DATE,"
                     " QUITADA = 'S', DATA_RECEBIMENTO = CURRENT_DATE WHERE CDCONTROLE = ?",
                     {valorRecebido, CDCONTROLE});
}

}  // namespace

void TContasReceber::QuitarConta(int32_t CDCONTROLE, double valorRecebido) {
  TTransacaoGuard guarda(FTransacao);
  MarcarQuitada(FTransacao, CDCONTROLE, valorRecebido);
  guarda.Commit();
}

void TContasReceber::BaixarParcial(int32_t CDCONTROLE, int32_t CODVENDA, int32_t CDCLIENTE) {
  const std::optional<double> valor =
      LerValor(InputBox("Digite o valor pago", "Valor pago pelo cliente", "0"));
  // A negative payment would raise the debt: refused like any other bad amount.
  if (!valor || *valor < 0) {
    ShowMessage("Valor informado está errado, tente trocar o ponto pela vírgula !");
    Abort();
  }
  // Compared in cents: the amount due comes back from the database as a
  // binary double (50,30 may read 50.300000000000004).
  const double devido = EmCentavos(
      FConstrutor.ConsultaValor("SELECT VALOR_DEVIDO FROM CONTAS_RECEBER WHERE CDCONTROLE = :CDCONTROLE",
                    {std::to_string(CDCONTROLE)})
          .toDouble());
  const double pago = EmCentavos(*valor);
  if (pago > devido) {
    ShowMessage("Você informou um valor maior que o total do devido");
    Abort();
  }
  if (pago == devido) {
    QuitarConta(CDCONTROLE, pago);
    return;
  }
  const double diferenca = EmCentavos(devido - pago);
  // The rest is kept as text, as a sale's receivable is; a text longer than
  // its column would fail the insert after the question.
  const std::string resto = orv::FloatToString(diferenca, '.');
  if (!FConstrutor.CabeNaColuna("CONTAS_RECEBER", "VALOR_DEVEDOR", resto)) {
    ShowMessage("O restante de R$ " + orv::FormatFloatBr(diferenca, "#,#0.00") +
                " não cabe no campo VALOR_DEVEDOR da conta a receber: nada foi gravado. Informe um valor pago "
                "maior, que deixe um restante menor.");
    Abort();
  }
  if (!PerguntaSimNao("", "Isso irá gerar uma diferença de \n" + orv::FormatFloatBr(diferenca, "#,#0.00") +
                      "\nSerá gerado outro valor em aberto ! confirma ?"))
    return;
  // The payment and the rest are booked together: a failed insert leaves the
  // receivable open as it was.
  TTransacaoGuard guarda(FTransacao);
  MarcarQuitada(FTransacao, CDCONTROLE, pago);
  try {
    QSqlQuery q(FConexao.Banco());
    PrepararOuFalhar(q,
                     "INSERT INTO CONTAS_RECEBER (CDCLIENTE, VALOR_DEVEDOR, CODVENDA, DATA_VENCIMENTO)"
                     " VALUES (:CDCLIENTE, :VALOR_DEVEDOR, :CODVENDA, :DATA_VENCIMENTO)");
    q.bindValue(":CDCLIENTE", CDCLIENTE);
    q.bindValue(":VALOR_DEVEDOR", QString::fromStdString(resto));
    q.bindValue(":CODVENDA", CODVENDA);
    q.bindValue(":DATA_VENCIMENTO", QDate::currentDate().addDays(30));
    ExecutarOuFalhar(q);
  } catch (const std::exception& e) {
    throw orv::Exception(std::string("Erro ao executar SQL: ") + e.what());
  }
  guarda.Commit();
}

}  // namespace pdv

// The data module's payments of a sale and the readers of receivables.
#include <QSqlQuery>

#include "foundation/util/number_format.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

void LerFormaPagamento(const QSqlQuery& q, TFormaPagamento& forma) {
  forma.FORMAPAGAMENTO = CampoTexto(q, "FORMAPAGAMENTO");
  forma.VALOR = CampoNumero(q, "VALOR");
  forma.DATA = CampoData(q, "DATA");
  forma.HORA = CampoHora(q, "HORA");
}

}  // namespace

void TModuloDadosVendas::GravarFormasPagamento() {
  const std::string computador = NomeDoComputador();
  for (const auto& p : Estado.PagamentosPendentes) {
    VerificarTextoParaColuna("FORMA_PAGAMENTO_NA_VENDA", "FORMAPAGAMENTO", p.FORMAPAGAMENTO);
    VerificarTextoParaColuna("FORMA_PAGAMENTO_NA_VENDA", "COMPUTADOR", computador);
  }
  TEscrita escrita(Transacao);
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q, "INSERT INTO FORMA_PAGAMENTO_NA_VENDA (FORMAPAGAMENTO, VALOR, COMPUTADOR,"
                      " NRVENDA) VALUES (:FORMAPAGAMENTO, :VALOR, :COMPUTADOR, :NRVENDA)");
  for (const auto& p : Estado.PagamentosPendentes) {
    q.bindValue(":FORMAPAGAMENTO", QString::fromStdString(p.FORMAPAGAMENTO));
    q.bindValue(":VALOR", p.VALOR);
    q.bindValue(":COMPUTADOR", QString::fromStdString(computador));
    q.bindValue(":NRVENDA", Estado.NrVendaPagamentos);
    ExecutarOuFalhar(q);
  }
  q.finish();
  escrita.Concluir();
}

double TModuloDadosVendas::ValorAPrazoDaVenda(int32_t NRVENDA) {
  QSqlQuery q(Conexao.Banco());
  return AbrirPrimeiraLinha(q, "SELECT COALESCE(VALOR,0) VALOR FROM FORMA_PAGAMENTO_NA_VENDA"
                               " WHERE NRVENDA = :NRVENDA AND FORMAPAGAMENTO='PRAZO'",
                            ":NRVENDA", NRVENDA)
             ? CampoNumero(q, "VALOR")
             : 0.0;
}

void TModuloDadosVendas::LerFormaPagamentoDaVenda(int32_t NRVENDA, TFormaPagamento& forma) {
  QSqlQuery q(Conexao.Banco());
  TFormaPagamento f;
  // In the order stored, so that "the first row" is the first payment typed.
  if (AbrirPrimeiraLinha(q, "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = :NRVENDA"
                            " ORDER BY CDCONTROLE",
                         ":NRVENDA", NRVENDA))
    LerFormaPagamento(q, f);
  forma = f;
}

std::vector<TFormaPagamento> TModuloDadosVendas::FormasPagamentoDaVenda(int32_t NRVENDA) {
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q, "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = :NRVENDA"
                      " ORDER BY CDCONTROLE");
  q.bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  std::vector<TFormaPagamento> formas;
  while (q.next()) LerFormaPagamento(q, formas.emplace_back());
  return formas;
}

void TModuloDadosVendas::LerFormaPagamentoPorControle(int32_t CDCONTROLE, TFormaPagamento& forma) {
  QSqlQuery q(Conexao.Banco());
  TFormaPagamento f;
  if (AbrirPrimeiraLinha(q, "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE CDCONTROLE = :CDCONTROLE",
                         ":CDCONTROLE", CDCONTROLE))
    LerFormaPagamento(q, f);
  forma = f;
}

void TModuloDadosVendas::AbrirFormasPagamentoDaVenda(int32_t NRVENDA) {
  qry_Pesq2 = std::make_unique<QSqlQuery>(Conexao.Banco());
  PrepararOuFalhar(*qry_Pesq2, "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA=:NRVENDA"
                               " ORDER BY CDCONTROLE");
  qry_Pesq2->bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(*qry_Pesq2);
  qry_Pesq2->next();
}

void TModuloDadosVendas::SaldoDevedorCliente(int32_t CDCLIENTE, std::string& saldo) {
  QSqlQuery q(Conexao.Banco());
  const double valor =
      AbrirPrimeiraLinha(q, "SELECT COALESCE(SUM(VALOR_DEVIDO),0) SALDO FROM CONTAS_RECEBER"
                            " WHERE CDCLIENTE = :CDCLIENTE AND (QUITADA IS NULL OR QUITADA <> 'S')",
                         ":CDCLIENTE", CDCLIENTE)
          ? CampoNumero(q, "SALDO")
          : 0.0;
  saldo = orv::FormatFloatBr(valor, "#,#0.00");
}

bool TModuloDadosVendas::ClienteTemDebito(int32_t CDCLIENTE) {
  QSqlQuery q(Conexao.Banco());
  return AbrirPrimeiraLinha(q, "SELECT COALESCE(COUNT(*),0) QT FROM CONTAS_RECEBER "
                               "WHERE CDCLIENTE = :CDCLIENTE AND (VALOR_PAGO IS NULL OR VALOR_PAGO=0)",
                            ":CDCLIENTE", CDCLIENTE) &&
         CampoInteiro(q, "QT") > 0;
}

void TModuloDadosVendas::LerContaReceber(int32_t CDCONTROLE, TContaReceber& conta) {
  QSqlQuery q(Conexao.Banco());
  TContaReceber c;
  if (AbrirPrimeiraLinha(q, "SELECT * FROM CONTAS_RECEBER WHERE CDCONTROLE = :CDCONTROLE",
                         ":CDCONTROLE", CDCONTROLE)) {
    c.CDCONTROLE = CampoInteiro(q, "CDCONTROLE");
    c.CDCLIENTE = CampoInteiro(q, "CDCLIENTE");
    c.DATA_COMPRA = CampoData(q, "DATA_COMPRA");
    c.VALOR_DEVIDO = CampoNumero(q, "VALOR_DEVIDO");
    c.VALOR_PAGO = CampoNumero(q, "VALOR_PAGO");
    c.DATA_PAGAMENTO = CampoData(q, "DATA_PAGAMENTO");
    c.CODVENDA = CampoInteiro(q, "CODVENDA");
    c.DATA_VENCIMENTO = CampoData(q, "DATA_VENCIMENTO");
  }
  conta = c;
}

}  // namespace pdv

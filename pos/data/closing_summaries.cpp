// The closing report's two summaries of a period: sales by payment method and
// products sold.
#include <QDate>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "pos/data/connection.h"
#include "pos/data/sales.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

// Empties the model, then runs `sql` with :DTINICIAL and :DTFINAL bound as dates and hands the
// executed query to the model; a failed prepare or run raises EDatabaseError with the database's
// text.
void AbrirPeriodo(TConexao& conexao, QSqlQueryModel& modelo, const char* sql, double dtinicial,
                  double dtfinal) {
  // Cleared first, so a failure leaves the model empty rather than still showing the previous
  // period.
  modelo.clear();
  QSqlQuery q(conexao.Banco());
  PrepararOuFalhar(q, sql);
  q.bindValue(":DTINICIAL", ParaQDate(dtinicial));
  q.bindValue(":DTFINAL", ParaQDate(dtfinal));
  ExecutarOuFalhar(q);
  AbrirNoModelo(modelo, std::move(q));
}

}  // namespace

// One row per payment method of the period's closed sales, each repeating the period's totals:
// closed sales, cancelled sales (0 when none) and the count of all sales in any situation. A 50
// cash payment on a sale with 8 of change counts as 42.
void TVendas::AbrirResumoVenda(QSqlQueryModel& resumo, double dtinicial, double dtfinal) {
  // Cash is what stayed in the drawer: each cash payment less its sale's change.
  AbrirPeriodo(FConexao, resumo,
               "WITH PERIODO AS (SELECT CAST(:DTINICIAL AS DATE) INICIO, CAST(:DTFINAL AS DATE) FIM"
               "  FROM RDB$DATABASE),"
               " VENDAS AS (SELECT V.NRVENDA, V.SITUACAO, V.TOTALDAVENDA, V.TROCO"
               "  FROM VENDAMANUAL V JOIN PERIODO P ON V.DATAVENDA BETWEEN P.INICIO AND P.FIM)"
               " SELECT DISTINCT"
               "  (SELECT SUM(TOTALDAVENDA) FROM VENDAS WHERE SITUACAO = 'FECHADA') TOTAL_VENDIDO,"
               "  (SELECT COALESCE(SUM(TOTALDAVENDA), 0) FROM VENDAS"
               "    WHERE SITUACAO = 'CANCELADA') TOTAL_CANCELADO,"
               "  (SELECT COUNT(*) FROM VENDAS) QTDE,"
               "  F.FORMAPAGAMENTO,"
               "  CAST(SUM(IIF(F.FORMAPAGAMENTO = 'DINHEIRO', F.VALOR - COALESCE(V.TROCO, 0), F.VALOR))"
               "    AS NUMERIC(18,2)) VALOR"
               " FROM VENDAS V JOIN FORMA_PAGAMENTO_NA_VENDA F ON F.NRVENDA = V.NRVENDA"
               " WHERE V.SITUACAO = 'FECHADA'"
               " GROUP BY F.FORMAPAGAMENTO",
               dtinicial, dtfinal);
}

// One row per product sold in the period's closed sales, with its quantity and value summed; price
// and stock are read from PRODUTO as they stand now, not as they were at the sale.
void TVendas::AbrirResumoItensVendidos(QSqlQueryModel& resumo, double dtinicial, double dtfinal) {
  AbrirPeriodo(FConexao, resumo,
               "SELECT I.CDPRODUTO, P.PRODUTO, SUM(I.QTDE) QTDE_VENDIDA, P.VLPRECOVENDA,"
               "  SUM(I.VALORTOTAL) VALOR, P.QTESTOQUE ESTOQUE_ATUAL"
               " FROM ITENS_VENDA_MANUAL I"
               " JOIN VENDAMANUAL V ON V.NRVENDA = I.CDVENDA"
               " JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO"
               " WHERE V.SITUACAO = 'FECHADA' AND V.DATAVENDA BETWEEN :DTINICIAL AND :DTFINAL"
               " GROUP BY I.CDPRODUTO, P.PRODUTO, P.VLPRECOVENDA, P.QTESTOQUE",
               dtinicial, dtfinal);
}

}  // namespace pdv

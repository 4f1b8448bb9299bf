// The print views of a sale: its rows of V_VENDA_IMPRESSAO and its payments,
// the two datasets of the receipt templates.
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "pos/data/connection.h"
#include "pos/data/sales.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

// The given statement, in the order the rows were stored so that a receipt
// lists items and payments as they were typed.
void AbrirDaVenda(TConexao& conexao, QSqlQueryModel& modelo, const char* sql, int32_t NRVENDA) {
  QSqlQuery q(conexao.Banco());
  PrepararOuFalhar(q, sql);
  q.bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  AbrirNoModelo(modelo, std::move(q));
}

}  // namespace

void TVendas::AbrirVendaImpressao(QSqlQueryModel& venda, int32_t NRVENDA) {
  AbrirDaVenda(FConexao, venda,
               "SELECT * FROM V_VENDA_IMPRESSAO WHERE NRVENDA = :NRVENDA ORDER BY CDCONTROLE_ITEM",
               NRVENDA);
}

void TVendas::AbrirVendaEFormasImpressao(QSqlQueryModel& venda, QSqlQueryModel& formas, int32_t NRVENDA) {
  AbrirVendaImpressao(venda, NRVENDA);
  AbrirDaVenda(FConexao, formas,
               "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = :NRVENDA ORDER BY CDCONTROLE",
               NRVENDA);
}

}  // namespace pdv

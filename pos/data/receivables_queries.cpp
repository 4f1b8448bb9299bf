// The readers of receivables and the receivables list's queries: a
// customer's receivables and the items of a sale.
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "foundation/util/number_format.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/receivables.h"
#include "pos/data/row_record.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

// Title i goes to column i, so titles must follow the SELECT list's order. An empty title leaves
// that column's header as the model already had it, and columns past the list keep theirs.
void Titular(QSqlQueryModel& modelo, const std::vector<const char*>& titulos) {
  for (size_t i = 0; i < titulos.size(); ++i)
    if (*titulos[i]) modelo.setHeaderData(static_cast<int>(i), Qt::Horizontal, QString::fromUtf8(titulos[i]));
}

// Only these columns are read into TContaReceber. Dates go through CampoData into doubles, and
// columns such as QUITADA or MARCADO are not read.
const TCampos<TContaReceber> kCamposContaReceber = {
    {"CDCONTROLE", &TContaReceber::CDCONTROLE}, {"CDCLIENTE", &TContaReceber::CDCLIENTE},
    {"DATA_COMPRA", &TContaReceber::DATA_COMPRA, CampoData},
    {"VALOR_DEVIDO", &TContaReceber::VALOR_DEVIDO}, {"VALOR_PAGO", &TContaReceber::VALOR_PAGO},
    {"DATA_PAGAMENTO", &TContaReceber::DATA_PAGAMENTO, CampoData},
    {"CODVENDA", &TContaReceber::CODVENDA},
    {"DATA_VENCIMENTO", &TContaReceber::DATA_VENCIMENTO, CampoData}};

}  // namespace

// Lists the customer's receivables, newest purchase first. The nine titles cover MARCADO through
// DATA_VENCIMENTO; the five columns after them, QUITADA onward, keep their column names as
// headers.
void TContasReceber::ContasDoCliente(QSqlQueryModel& contas, int32_t CDCLIENTE) {
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q,
                   "SELECT MARCADO, CDCONTROLE, CDCLIENTE, DATA_COMPRA, VALOR_DEVIDO, VALOR_PAGO,"
                   " DATA_PAGAMENTO, CODVENDA, DATA_VENCIMENTO, QUITADA, DESCRICAOLANCAMENTO,"
                   " DATA_RECEBIMENTO, SITUACAO, ESPECIE FROM CONTAS_RECEBER"
                   " WHERE CDCLIENTE=:CDCLIENTE ORDER BY DATA_COMPRA DESC");
  q.bindValue(":CDCLIENTE", CDCLIENTE);
  ExecutarOuFalhar(q);
  AbrirNoModelo(contas, std::move(q));
  Titular(contas, {"Selecionado", "Código", "Cód. cliente", "Data da Compra", "Valor devido",
                   "Valor pago", "Data do pagamento", "Cód. da venda", "Data Vencimento"});
}

// Rows of V_VENDA_IMPRESSAO for one sale, each repeating the sale's and the issuer's data beside
// the item. The parameter is named :CDCONTROLE but carries NRVENDA and is matched against the
// view's NRVENDA. The empty sixteenth title leaves CNPJ's header as it was.
void TContasReceber::AbrirItensDaVenda(QSqlQueryModel& itens, int32_t NRVENDA) {
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q,
                   "SELECT CDPRODUTO, PRODUTO, QTDE, UN, VALORUNITARIO, VALORTOTAL, CDCONTROLE,"
                   " DATAVENDA, NOME, SITUACAO, TOTALDAVENDA, RAZAOSOCIAL, FANTASIA, ENDERECO,"
                   " CIDADE, CNPJ, CELULAR FROM V_VENDA_IMPRESSAO WHERE NRVENDA = :CDCONTROLE");
  q.bindValue(":CDCONTROLE", NRVENDA);
  ExecutarOuFalhar(q);
  AbrirNoModelo(itens, std::move(q));
  Titular(itens, {"Cód.produto", "Produto", "Qtde", "UN", "Valor Unitário", "Valor total", "Controle",
                  "Dt da venda", "Cliente", "Situação", "Total de Venda", "Razão Social",
                  "Nome fantasia", "Endereço", "Cidade", "", "Celular"});
}

// Adds VALOR_DEVIDO over the customer's receivables not marked QUITADA = 'S', with NULL counting
// as open. COALESCE turns "no rows" into 0, and so does a failed first row, before the amount is
// formatted with two decimals.
void TContasReceber::SaldoDevedorCliente(int32_t CDCLIENTE, std::string& saldo) {
  QSqlQuery q(FConexao.Banco());
  const double valor =
      AbrirPrimeiraLinha(q, "SELECT COALESCE(SUM(VALOR_DEVIDO),0) SALDO FROM CONTAS_RECEBER"
                            " WHERE CDCLIENTE = :CDCLIENTE AND (QUITADA IS NULL OR QUITADA <> 'S')",
                         ":CDCLIENTE", CDCLIENTE)
          ? CampoNumero(q, "SALDO")
          : 0.0;
  saldo = orv::FormatFloatBr(valor, "#,#0.00");
}

// True when at least one of the customer's receivables has no payment recorded (VALOR_PAGO NULL or
// 0); QUITADA is not looked at. COUNT is never NULL, so QT is 0 when the customer has none.
bool TContasReceber::ClienteTemDebito(int32_t CDCLIENTE) {
  QSqlQuery q(FConexao.Banco());
  return AbrirPrimeiraLinha(q, "SELECT COALESCE(COUNT(*),0) QT FROM CONTAS_RECEBER "
                               "WHERE CDCLIENTE = :CDCLIENTE AND (VALOR_PAGO IS NULL OR VALOR_PAGO=0)",
                            ":CDCLIENTE", CDCLIENTE) &&
         CampoInteiro(q, "QT") > 0;
}

// The record is filled from a fresh TContaReceber, so an unknown CDCONTROLE gives the caller
// all-zero members instead of its old values. LerCampos only overwrites the members it lists.
void TContasReceber::LerContaReceber(int32_t CDCONTROLE, TContaReceber& conta) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM CONTAS_RECEBER WHERE CDCONTROLE = ?", {CDCONTROLE});
  TContaReceber c;
  if (q.next()) LerCampos(q, kCamposContaReceber, c);
  conta = c;
}


}  // namespace pdv

// The receivables list's queries: a customer's receivables and the items of a sale.
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

void Titular(QSqlQueryModel& modelo, const std::vector<const char*>& titulos) {
  for (size_t i = 0; i < titulos.size(); ++i)
    if (*titulos[i]) modelo.setHeaderData(static_cast<int>(i), Qt::Horizontal, QString::fromUtf8(titulos[i]));
}

}  // namespace

void TModuloDadosVendas::ContasDoCliente(int32_t CDCLIENTE) {
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q,
                   "SELECT MARCADO, CDCONTROLE, CDCLIENTE, DATA_COMPRA, VALOR_DEVIDO, VALOR_PAGO,"
                   " DATA_PAGAMENTO, CODVENDA, DATA_VENCIMENTO, QUITADA, DESCRICAOLANCAMENTO,"
                   " DATA_RECEBIMENTO, SITUACAO, ESPECIE FROM CONTAS_RECEBER"
                   " WHERE CDCLIENTE=:CDCLIENTE ORDER BY DATA_COMPRA DESC");
  q.bindValue(":CDCLIENTE", CDCLIENTE);
  ExecutarOuFalhar(q);
  AbrirNoModelo(*qry_ContasReceber, std::move(q));
  Titular(*qry_ContasReceber, {"Selecionado", "Código", "Cód. cliente", "Data da Compra", "Valor devido",
                               "Valor pago", "Data do pagamento", "Cód. da venda", "Data Vencimento"});
}

void TModuloDadosVendas::AbrirItensDaVenda(int32_t NRVENDA) {
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q,
                   "SELECT CDPRODUTO, PRODUTO, QTDE, UN, VALORUNITARIO, VALORTOTAL, CDCONTROLE,"
                   " DATAVENDA, NOME, SITUACAO, TOTALDAVENDA, RAZAOSOCIAL, FANTASIA, ENDERECO,"
                   " CIDADE, CNPJ, CELULAR FROM V_VENDA_IMPRESSAO WHERE NRVENDA = :CDCONTROLE");
  q.bindValue(":CDCONTROLE", NRVENDA);
  ExecutarOuFalhar(q);
  AbrirNoModelo(*Qry_Itens_da_Venda, std::move(q));
  Titular(*Qry_Itens_da_Venda, {"Cód.produto", "Produto", "Qtde", "UN", "Valor Unitário", "Valor total",
                                "Controle", "Dt da venda", "Cliente", "Situação", "Total de Venda",
                                "Razão Social", "Nome fantasia", "Endereço", "Cidade", "", "Celular"});
}

}  // namespace pdv

// The payments of a sale.
#include <QSqlQuery>

#include "foundation/util/text_utils.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/readers.h"
#include "pos/data/row_record.h"
#include "pos/data/sales.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

const TCampos<TFormaPagamento> kCamposFormaPagamento = {
    {"FORMAPAGAMENTO", &TFormaPagamento::FORMAPAGAMENTO}, {"VALOR", &TFormaPagamento::VALOR},
    {"DATA", &TFormaPagamento::DATA, CampoData}, {"HORA", &TFormaPagamento::HORA, CampoHora}};

}  // namespace

// Length is counted with orv::TamanhoNativeString, not std::string::size, and both ends of the
// kMenorNomeDeForma to kMaiorNomeDeForma range are accepted.
bool NomeDeFormaCabeNaNFCe(const std::string& nome) {
  const int32_t tamanho = orv::TamanhoNativeString(nome);
  return tamanho >= kMenorNomeDeForma && tamanho <= kMaiorNomeDeForma;
}

// Every text is checked against its column before the write opens, so one name that is too long
// raises before any row is inserted; Concluir runs only after the last INSERT has returned.
void TVendas::GravarFormasPagamento(const std::vector<TPagamentoPendente>& pagamentos, int32_t NRVENDA) {
  const std::string computador = TCarrinho::NomeDoComputador();
  for (const auto& p : pagamentos) {
    FConstrutor.VerificarTextoParaColuna("FORMA_PAGAMENTO_NA_VENDA", "FORMAPAGAMENTO", p.FORMAPAGAMENTO);
    FConstrutor.VerificarTextoParaColuna("FORMA_PAGAMENTO_NA_VENDA", "COMPUTADOR", computador);
  }
  TEscrita escrita(FTransacao);
  for (const auto& p : pagamentos)
    FTransacao.Executar("INSERT INTO FORMA_PAGAMENTO_NA_VENDA (FORMAPAGAMENTO, VALOR, COMPUTADOR, NRVENDA)"
                        " VALUES (?, ?, ?, ?)",
                        {QString::fromStdString(p.FORMAPAGAMENTO), p.VALOR, QString::fromStdString(computador),
                         NRVENDA});
  escrita.Concluir();
}

// Only the first 'PRAZO' row is read; a sale without one gives 0.0, and a NULL VALOR also reads as
// 0 through COALESCE.
double TVendas::ValorAPrazoDaVenda(int32_t NRVENDA) {
  QSqlQuery q(FConexao.Banco());
  return AbrirPrimeiraLinha(q, "SELECT COALESCE(VALOR,0) VALOR FROM FORMA_PAGAMENTO_NA_VENDA"
                               " WHERE NRVENDA = :NRVENDA AND FORMAPAGAMENTO='PRAZO'",
                            ":NRVENDA", NRVENDA)
             ? CampoNumero(q, "VALOR")
             : 0.0;
}

void TVendas::LerFormaPagamentoDaVenda(int32_t NRVENDA, TFormaPagamento& forma) {
  // In the order stored, so that "the first row" is the first payment typed.
  QSqlQuery q = FTransacao.Executar(
      "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = ? ORDER BY CDCONTROLE", {NRVENDA});
  // Starting from a default record means a sale with no payment leaves forma reset, not holding
  // the caller's earlier values.
  TFormaPagamento f;
  if (q.next()) LerCampos(q, kCamposFormaPagamento, f);
  forma = f;
}

std::vector<TFormaPagamento> TVendas::FormasPagamentoDaVenda(int32_t NRVENDA) {
  QSqlQuery q = FTransacao.Executar(
      "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = ? ORDER BY CDCONTROLE", {NRVENDA});
  return LerRegistros(q, kCamposFormaPagamento);
}

void TVendas::LerFormaPagamentoPorControle(int32_t CDCONTROLE, TFormaPagamento& forma) {
  QSqlQuery q =
      FTransacao.Executar("SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE CDCONTROLE = ?", {CDCONTROLE});
  TFormaPagamento f;
  if (q.next()) LerCampos(q, kCamposFormaPagamento, f);
  forma = f;
}

// The caller owns the returned query, which is already positioned on the first row by the next()
// below; with no rows it is left invalid, not raised.
std::unique_ptr<QSqlQuery> TVendas::AbrirFormasPagamentoDaVenda(int32_t NRVENDA) {
  auto q = std::make_unique<QSqlQuery>(FConexao.Banco());
  PrepararOuFalhar(*q, "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA=:NRVENDA ORDER BY CDCONTROLE");
  q->bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(*q);
  q->next();
  return q;
}

}  // namespace pdv

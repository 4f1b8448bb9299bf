// The data module's payments of a sale and the readers of receivables.
#include <QSqlQuery>

#include "foundation/util/number_format.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/data/row_record.h"

namespace pdv {

namespace {

const TCampos<TFormaPagamento> kCamposFormaPagamento = {
    {"FORMAPAGAMENTO", &TFormaPagamento::FORMAPAGAMENTO}, {"VALOR", &TFormaPagamento::VALOR},
    {"DATA", &TFormaPagamento::DATA, CampoData}, {"HORA", &TFormaPagamento::HORA, CampoHora}};

const TCampos<TContaReceber> kCamposContaReceber = {
    {"CDCONTROLE", &TContaReceber::CDCONTROLE}, {"CDCLIENTE", &TContaReceber::CDCLIENTE},
    {"DATA_COMPRA", &TContaReceber::DATA_COMPRA, CampoData},
    {"VALOR_DEVIDO", &TContaReceber::VALOR_DEVIDO}, {"VALOR_PAGO", &TContaReceber::VALOR_PAGO},
    {"DATA_PAGAMENTO", &TContaReceber::DATA_PAGAMENTO, CampoData},
    {"CODVENDA", &TContaReceber::CODVENDA},
    {"DATA_VENCIMENTO", &TContaReceber::DATA_VENCIMENTO, CampoData}};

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
  // In the order stored, so that "the first row" is the first payment typed.
  QSqlQuery q = Transacao.Executar(
      "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = ? ORDER BY CDCONTROLE", {NRVENDA});
  TFormaPagamento f;
  if (q.next()) LerCampos(q, kCamposFormaPagamento, f);
  forma = f;
}

std::vector<TFormaPagamento> TModuloDadosVendas::FormasPagamentoDaVenda(int32_t NRVENDA) {
  QSqlQuery q = Transacao.Executar(
      "SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE NRVENDA = ? ORDER BY CDCONTROLE", {NRVENDA});
  return LerRegistros(q, kCamposFormaPagamento);
}

void TModuloDadosVendas::LerFormaPagamentoPorControle(int32_t CDCONTROLE, TFormaPagamento& forma) {
  QSqlQuery q =
      Transacao.Executar("SELECT * FROM FORMA_PAGAMENTO_NA_VENDA WHERE CDCONTROLE = ?", {CDCONTROLE});
  TFormaPagamento f;
  if (q.next()) LerCampos(q, kCamposFormaPagamento, f);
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
  QSqlQuery q = Transacao.Executar("SELECT * FROM CONTAS_RECEBER WHERE CDCONTROLE = ?", {CDCONTROLE});
  TContaReceber c;
  if (q.next()) LerCampos(q, kCamposContaReceber, c);
  conta = c;
}

}  // namespace pdv

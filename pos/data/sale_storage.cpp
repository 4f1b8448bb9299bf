// The data module's sale storage: the sale number, storing and closing a sale
// from the cart, the NFC-e columns of a sale and the sale readers.
#include <QSqlError>
#include <QSqlQuery>

#include "pos/data/abort.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/operator.h"
#include "pos/data/readers.h"
#include "pos/data/row_record.h"
#include "pos/data/sales.h"
#include "pos/data/statement_builder.h"

namespace pdv {
namespace {

// DATAVENDA is read through CampoData; the other columns use the default reader for their member's
// type.
const TCampos<TVendaManual> kCamposVenda = {
    {"CDCONTROLE", &TVendaManual::CDCONTROLE}, {"DATAVENDA", &TVendaManual::DATAVENDA, CampoData},
    {"CDCLIENTE", &TVendaManual::CDCLIENTE}, {"SITUACAO", &TVendaManual::SITUACAO},
    {"PC", &TVendaManual::PC}, {"ARQUIVOXML", &TVendaManual::ARQUIVOXML},
    {"CHAVENFCE", &TVendaManual::CHAVENFCE}, {"PROTOCOLO", &TVendaManual::PROTOCOLO},
    {"EVENTO", &TVendaManual::EVENTO},
    {"NRO_NFCE", &TVendaManual::NRO_NFCE}, {"TROCO", &TVendaManual::TROCO},
    {"TOTALDAVENDA", &TVendaManual::TOTALDAVENDA},
    {"CPF_CONSUMIDOR", &TVendaManual::CPF_CONSUMIDOR},
    {"NOME_CONSUMIDOR", &TVendaManual::NOME_CONSUMIDOR}};

const TCampos<TItemVenda> kCamposItemVenda = {
    {"CDCONTROLE", &TItemVenda::CDCONTROLE}, {"CDVENDA", &TItemVenda::CDVENDA},
    {"CDPRODUTO", &TItemVenda::CDPRODUTO}, {"QTDE", &TItemVenda::QTDE},
    {"VALORUNITARIO", &TItemVenda::VALORUNITARIO}, {"VALORTOTAL", &TItemVenda::VALORTOTAL},
    {"UN", &TItemVenda::UN}};

// True when VENDAMANUAL already holds a sale with this number. finish() releases the result so the
// caller can prepare the same query object again, as ProximoNumeroVenda does.
bool NumeroVendaUsado(QSqlQuery& q, int32_t numero) {
  PrepararOuFalhar(q, "SELECT COUNT(*) QTDE FROM VENDAMANUAL WHERE NRVENDA = :NRVENDA");
  q.bindValue(":NRVENDA", numero);
  ExecutarOuFalhar(q);
  const bool usado = q.next() && CampoInteiro(q, "QTDE") > 0;
  q.finish();
  return usado;
}

// Rows of VENDAS_CONTADAS added up before they are folded into one: a count
// reads at most about this many, and only one closing in so many writes the fold.
constexpr int32_t kParcelasAteJuntar = 100;

// The count of stored sales: the rows VENDAMANUAL's trigger adds to
// VENDAS_CONTADAS added up, and folded into one row when they are many (in a
// writing transaction of their own). When another workstation folds them at
// the same moment this fold fails, and the sum read stands.
int32_t VendasGravadas(TConexao& conexao, TTransacao& transacao) {
  // The count query runs in the shared transaction and is read whether or not a fold follows.
  int32_t parcelas = 0, total = 0;
  {
    QSqlQuery q = transacao.Executar("SELECT COUNT(*) PARCELAS, COALESCE(SUM(QTDE), 0) TOTAL FROM VENDAS_CONTADAS");
    if (q.next()) {
      parcelas = CampoInteiro(q, "PARCELAS");
      total = CampoInteiro(q, "TOTAL");
    }
  }
  // Below 100 rows the sum is returned as is; for example, 37 rows adding up to 512 give 512.
  if (parcelas < kParcelasAteJuntar) return total;
  try {
    // The fold commits in a transaction of its own, apart from FTransacao. The block adds each
    // row's QTDE while deleting that row through the cursor, then inserts one row with the total
    // and returns it; 100 rows of 1 become one row of 100.
    TTransacaoPropria propria(conexao);
    QSqlQuery q = propria.Executar(
        "EXECUTE BLOCK RETURNS (TOTAL INTEGER) AS DECLARE PARCELA INTEGER; BEGIN"
        " TOTAL = 0;"
        " FOR SELECT QTDE FROM VENDAS_CONTADAS INTO :PARCELA AS CURSOR C DO BEGIN"
        "   TOTAL = TOTAL + PARCELA;"
        "   DELETE FROM VENDAS_CONTADAS WHERE CURRENT OF C;"
        " END"
        " INSERT INTO VENDAS_CONTADAS (QTDE) VALUES (:TOTAL);"
        " SUSPEND; END");
    // If the block returns no row, the sum read before stands.
    const int32_t juntado = q.next() ? CampoInteiro(q, "TOTAL") : total;
    propria.Commit();
    return juntado;
  } catch (const EDatabaseError&) {
    return total;
  }
}

}  // namespace

// Drops this computer's stale reservation, then starts at the stored-sale count plus one, skipping
// numbers VENDAMANUAL already holds. If 41 sales are counted, it tries 42, and 43 if 42 is taken.
// tentativas grows with each number tried, skipped ones included, but the error is only thrown
// after a failed insert once it passes 1000.
int32_t TVendas::ProximoNumeroVenda() {
  const QString computador = QString::fromStdString(TCarrinho::NomeDoComputador());
  QSqlQuery q(FConexao.Banco());
  // A reservation left by a closing that never ended (the program stopped).
  PrepararOuFalhar(q, "DELETE FROM NUMERO_VENDA_RESERVADO WHERE COMPUTADOR = :COMPUTADOR");
  q.bindValue(":COMPUTADOR", computador);
  ExecutarOuFalhar(q);
  // The stale reservation's delete is committed before any new reservation is tried.
  FTransacao.Commit();

  int32_t numero = VendasGravadas(FConexao, FTransacao) + 1;
  // Each reservation commits at once: the key of the table is the lock that
  // keeps two workstations off the same number.
  for (int tentativas = 0;; ++tentativas, ++numero) {
    if (NumeroVendaUsado(q, numero)) continue;
    PrepararOuFalhar(q, "INSERT INTO NUMERO_VENDA_RESERVADO (NRVENDA, COMPUTADOR)"
                        " VALUES (:NRVENDA, :COMPUTADOR)");
    q.bindValue(":NRVENDA", numero);
    q.bindValue(":COMPUTADOR", computador);
    // exec() instead of ExecutarOuFalhar: an insert refused because another workstation holds the
    // number is expected, and the loop goes on to the next number.
    if (q.exec()) {
      FTransacao.Commit();
      // The insert may have waited for another workstation's closing that
      // stored this number and dropped its reservation; look again now that
      // its commit is visible.
      if (!NumeroVendaUsado(q, numero)) return numero;
      // The number was stored meanwhile: this reservation is dropped and committed before trying
      // the next number.
      PrepararOuFalhar(q, "DELETE FROM NUMERO_VENDA_RESERVADO WHERE NRVENDA = :NRVENDA");
      q.bindValue(":NRVENDA", numero);
      ExecutarOuFalhar(q);
      FTransacao.Commit();
      continue;
    }
    if (tentativas > 1000) throw EDatabaseError(TextoErro(q.lastError()));
  }
}

// Only this computer's reservation of the number is deleted, so the same number reserved by
// another workstation is left in place.
void TVendas::LiberarNumeroVenda(int32_t NRVENDA) {
  TEscrita escrita(FTransacao);
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, "DELETE FROM NUMERO_VENDA_RESERVADO WHERE NRVENDA = :NRVENDA"
                      " AND COMPUTADOR = :COMPUTADOR");
  q.bindValue(":NRVENDA", NRVENDA);
  q.bindValue(":COMPUTADOR", QString::fromStdString(TCarrinho::NomeDoComputador()));
  ExecutarOuFalhar(q);
  escrita.Concluir();
}

// Both texts are checked against their columns before any write. Within one TEscrita it inserts
// the sale, copies this computer's cart rows from TEMP_VENDA in CDCONTROLE order, empties the
// cart, drops the reservation and closes the sale. The form of payment is this computer's highest
// CODIGO_FORMA_PAGAMENTO.
void TVendas::GravarVendaSemMensagem(int32_t NRVENDA, int32_t CDCLIENTE,
                                     const std::string& SITUACAO,
                                     const std::string& PC, double TROCO) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "SITUACAO", SITUACAO);
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "PC", PC);
  const QString computador = QString::fromStdString(TCarrinho::NomeDoComputador());
  TEscrita escrita(FTransacao);
  const int32_t codigoForma = UltimoCodigoFormaPagamento();
  // A negative change is stored as 0.
  FTransacao.Executar("INSERT INTO VENDAMANUAL (NRVENDA, CDCLIENTE, SITUACAO, PC, CODIGO_FORMA_PAGAMENTO, TROCO)"
                      " VALUES (?, ?, ?, ?, ?, ?)",
                      {NRVENDA, CDCLIENTE, QString::fromStdString(SITUACAO), QString::fromStdString(PC), codigoForma,
                       TROCO > 0 ? TROCO : 0.0});  // NaN fails the test too

  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, "INSERT INTO ITENS_VENDA_MANUAL (CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO,"
                      " VALORTOTAL, UN) SELECT :CDVENDA, CDPRODUTO, QTDE, VALORUNITARIO,"
                      " VALORTOTAL, UN FROM TEMP_VENDA WHERE COMPUTADOR = :COMPUTADOR"
                      " ORDER BY CDCONTROLE");
  q.bindValue(":CDVENDA", NRVENDA);
  q.bindValue(":COMPUTADOR", computador);
  ExecutarOuFalhar(q);

  // Emptying must follow the copy; in the other order no items would be copied.
  PrepararOuFalhar(q, "DELETE FROM TEMP_VENDA WHERE COMPUTADOR = :COMPUTADOR ");
  q.bindValue(":COMPUTADOR", computador);
  ExecutarOuFalhar(q);

  // The sale's reservation ends with the sale.
  PrepararOuFalhar(q, "DELETE FROM NUMERO_VENDA_RESERVADO WHERE NRVENDA = :NRVENDA");
  q.bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  q.finish();

  // FecharVenda and, through it, AtualizarEstoque open their own TEscrita inside this one.
  FecharVenda(NRVENDA);
  escrita.Concluir();
}

// Any exception from storing rolls FTransacao back, shows its text and aborts, so a failed sale
// leaves none of its rows behind in the transaction.
void TVendas::GravarVenda(int32_t NRVENDA, int32_t CDCLIENTE,
                          const std::string& SITUACAO, const std::string& PC,
                          double TROCO) {
  try {
    GravarVendaSemMensagem(NRVENDA, CDCLIENTE, SITUACAO, PC, TROCO);
  } catch (const std::exception& e) {
    FTransacao.Rollback();
    ShowMessage(std::string("Ocorreu uma falha : ") + e.what());
    Abort();
  }
}

// Marks the sale FECHADA, then runs ATUALIZAR_ESTOQUE for it, in that order.
void TVendas::FecharVenda(int32_t NRVENDA) {
  TEscrita escrita(FTransacao);
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, "UPDATE VENDAMANUAL SET SITUACAO = 'FECHADA' WHERE NRVENDA = :NRVENDA");
  q.bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  q.finish();
  AtualizarEstoque(NRVENDA);
  escrita.Concluir();
}

void TVendas::AtualizarEstoque(int32_t NRVENDA) {
  TEscrita escrita(FTransacao);
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, "EXECUTE PROCEDURE ATUALIZAR_ESTOQUE(:CDVENDA)");
  q.bindValue(":CDVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  q.finish();
  escrita.Concluir();
}

// Only SITUACAO changes; unlike FecharVenda, no stock procedure is run.
void TVendas::CancelarVenda(int32_t NRVENDA) {
  TEscrita escrita(FTransacao);
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, "UPDATE VENDAMANUAL SET SITUACAO = 'CANCELADA' WHERE NRVENDA = :NRVENDA");
  q.bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  q.finish();
  escrita.Concluir();
}

// 0 when no sale has this number.
double TVendas::TotalDaVenda(int32_t NRVENDA) {
  QSqlQuery q = FTransacao.Executar("SELECT TOTALDAVENDA FROM VENDAMANUAL WHERE NRVENDA = ?", {NRVENDA});
  return q.next() ? CampoNumero(q, "TOTALDAVENDA") : 0.0;
}

// A fresh TVendaManual is filled, so an unknown number gives the caller a default record.
void TVendas::LerVendaManual(int32_t NRVENDA, TVendaManual& venda) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM VENDAMANUAL WHERE NRVENDA = ?", {NRVENDA});
  TVendaManual v;
  if (q.next()) LerCampos(q, kCamposVenda, v);
  venda = v;
}

void TVendas::LerItemVenda(int32_t CDCONTROLE, TItemVenda& item) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM ITENS_VENDA_MANUAL WHERE CDCONTROLE = ?", {CDCONTROLE});
  TItemVenda i;
  if (q.next()) LerCampos(q, kCamposItemVenda, i);
  item = i;
}

// Every item of the sale in CDCONTROLE order, which is the order of the cart copy; the vector is
// empty when the sale has none.
std::vector<TItemVenda> TVendas::ItensDaVenda(int32_t NRVENDA) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM ITENS_VENDA_MANUAL WHERE CDVENDA = ? ORDER BY CDCONTROLE",
                                   {NRVENDA});
  return LerRegistros(q, kCamposItemVenda);
}

// The highest CONTROLE recorded for this computer, or 0 when AbrirPrimeiraLinha returns no row.
int32_t TVendas::UltimoCodigoFormaPagamento() {
  QSqlQuery q(FConexao.Banco());
  return AbrirPrimeiraLinha(q, "SELECT MAX(CONTROLE) CONTROLE FROM CODIGO_FORMA_PAGAMENTO"
                               " WHERE COMPUTADOR = :COMPUTADOR",
                            ":COMPUTADOR", QString::fromStdString(TCarrinho::NomeDoComputador()))
             ? CampoInteiro(q, "CONTROLE")
             : 0;
}

namespace {

// Sets one text column of one sale. sql must name the value by `parametro` and the sale by
// :NRO_NFCE, which is compared with NRVENDA despite its name.
void GravarColuna(TConexao& conexao, TTransacao& transacao, const char* sql, const char* parametro, int32_t nrVenda,
                  const std::string& valor) {
  TEscrita escrita(transacao);
  QSqlQuery q(conexao.Banco());
  PrepararOuFalhar(q, QString::fromLatin1(sql));
  q.bindValue(QString::fromLatin1(parametro), QString::fromStdString(valor));
  q.bindValue(":NRO_NFCE", nrVenda);
  ExecutarOuFalhar(q);
  q.finish();
  escrita.Concluir();
}

// Rows are found by key and protocol, not by sale number. Every sale with that CHAVENFCE and
// PROTOCOLO takes the value, and when none matches nothing changes.
void GravarColunaDoEvento(TConexao& conexao, TTransacao& transacao, const char* sql, const char* parametro,
                          const std::string& chave, const std::string& protocolo,
                          const std::string& valor) {
  TEscrita escrita(transacao);
  QSqlQuery q(conexao.Banco());
  PrepararOuFalhar(q, QString::fromLatin1(sql));
  q.bindValue(QString::fromLatin1(parametro), QString::fromStdString(valor));
  q.bindValue(":CHAVENFCE", QString::fromStdString(chave));
  q.bindValue(":PROTOCOLO", QString::fromStdString(protocolo));
  ExecutarOuFalhar(q);
  q.finish();
  escrita.Concluir();
}

}  // namespace

// Each of these writers checks the text against its column first, then updates that one column of
// the sale through GravarColuna.
void TVendas::GravarArquivoXML(int32_t NRVENDA, const std::string& arquivo) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "ARQUIVOXML", arquivo);
  GravarColuna(FConexao, FTransacao, "UPDATE VENDAMANUAL SET ARQUIVOXML = :ARQUIVOXML WHERE NRVENDA = :NRO_NFCE",
               ":ARQUIVOXML", NRVENDA, arquivo);
}

void TVendas::GravarXML(int32_t NRVENDA, const std::string& xml) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "XML", xml);
  GravarColuna(FConexao, FTransacao, "UPDATE VENDAMANUAL SET XML = :XML WHERE NRVENDA = :NRO_NFCE", ":XML",
               NRVENDA, xml);
}

void TVendas::GravarProtocolo(int32_t NRVENDA, const std::string& protocolo) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "PROTOCOLO", protocolo);
  GravarColuna(FConexao, FTransacao, "UPDATE VENDAMANUAL SET PROTOCOLO = :PROTOCOLO WHERE NRVENDA = :NRO_NFCE",
               ":PROTOCOLO", NRVENDA, protocolo);
}

void TVendas::GravarChaveNFCe(int32_t NRVENDA, const std::string& chave) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "CHAVENFCE", chave);
  GravarColuna(FConexao, FTransacao, "UPDATE VENDAMANUAL SET CHAVENFCE = :CHAVENFCE WHERE NRVENDA = :NRO_NFCE",
               ":CHAVENFCE", NRVENDA, chave);
}

// EVENTO is set on the sale whose stored key and protocol match.
void TVendas::GravarEvento(const std::string& CHAVENFCE, const std::string& PROTOCOLO,
                           const std::string& valor) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "EVENTO", valor);
  GravarColunaDoEvento(FConexao, FTransacao,
                       "UPDATE VENDAMANUAL SET EVENTO = :EVENTO WHERE CHAVENFCE = :CHAVENFCE"
                       " AND PROTOCOLO=:PROTOCOLO",
                       ":EVENTO", CHAVENFCE, PROTOCOLO, valor);
}

// The value is bound as :RETORNO into RETORNOEVENTOCANCELAMENTO, on the sale with this key and
// protocol.
void TVendas::GravarRetornoCancelamento(const std::string& CHAVENFCE,
                                        const std::string& PROTOCOLO,
                                        const std::string& valor) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "RETORNOEVENTOCANCELAMENTO", valor);
  GravarColunaDoEvento(FConexao, FTransacao,
                       "UPDATE VENDAMANUAL SET RETORNOEVENTOCANCELAMENTO = :RETORNO"
                       " WHERE CHAVENFCE = :CHAVENFCE AND PROTOCOLO=:PROTOCOLO",
                       ":RETORNO", CHAVENFCE, PROTOCOLO, valor);
}

}  // namespace pdv

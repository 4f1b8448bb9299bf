/*
 * Keeps this workstation's cart in TEMP_VENDA, each row tagged with NomeDoComputador, so
 * workstations sharing a database see only their own rows. Each write goes through the shared
 * transaction and commits straight away. Inserts and edits run the amount rules first, then read
 * back the stored QTDE, VALORUNITARIO and the database's VALORTOTAL. Rows are mapped into
 * TItemCarrinho through kCamposItemCarrinho, which both the INSERT's RETURNING and Itens use.
 */
#include "pos/data/cart.h"

#include <unistd.h>

#include <QSqlQuery>
#include <climits>
#include <cstdlib>

#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/row_record.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

std::string NomeDoHost() {
  char nome[HOST_NAME_MAX + 1] = {};
  // Passing one byte less than the buffer leaves its last byte zero, so the name stays terminated
  // even if gethostname truncates it.
  if (gethostname(nome, sizeof nome - 1) != 0) return {};
  return nome;
}

// This maps column names to TItemCarrinho members and is shared by InserirItem's RETURNING and by
// Itens.
const TCampos<TItemCarrinho> kCamposItemCarrinho = {
    {"CDCONTROLE", &TItemCarrinho::CDCONTROLE}, {"CDPRODUTO", &TItemCarrinho::CDPRODUTO},
    {"PRODUTO", &TItemCarrinho::PRODUTO}, {"UN", &TItemCarrinho::UN}, {"QTDE", &TItemCarrinho::QTDE},
    {"VALORUNITARIO", &TItemCarrinho::VALORUNITARIO}, {"VALORTOTAL", &TItemCarrinho::VALORTOTAL}};

}  // namespace

std::string TCarrinho::NomeDoComputador() {
  // COMPUTERNAME wins when it is set and not empty; the host name comes next.
  const char* ambiente = std::getenv("COMPUTERNAME");
  if (ambiente && *ambiente) return ambiente;
  // Without the host name every workstation would share one cart.
  const std::string host = NomeDoHost();
  if (!host.empty()) return host;
  // Any workstation that reaches this fallback shares the same cart rows with every other one that
  // does.
  return "Nome do Computador Indisponível";
}

void TCarrinho::NomeMaquina(std::string& nome) {
  const std::string host = NomeDoHost();
  // On failure `nome` keeps whatever the caller put in it.
  if (!host.empty()) nome = host;
}

void TCarrinho::Limpar() {
  FTransacao.Executar("DELETE FROM TEMP_VENDA WHERE COMPUTADOR = ?",
                      {QString::fromStdString(NomeDoComputador())});
  FTransacao.Commit();
}

TItemCarrinho TCarrinho::InserirItem(int32_t CDPRODUTO, const std::string& PRODUTO, const std::string& UN,
                                     double QTDE, double VALORUNITARIO) {
  // Checked before anything is written, so a refused amount leaves the table and the transaction
  // untouched.
  ConferirLinhaDoCarrinho(QTDE, VALORUNITARIO);
  const std::string computador = NomeDoComputador();
  // Each text is checked against its column before the INSERT, the workstation name included.
  FConstrutor.VerificarTextoParaColuna("TEMP_VENDA", "PRODUTO", PRODUTO);
  FConstrutor.VerificarTextoParaColuna("TEMP_VENDA", "UN", UN);
  FConstrutor.VerificarTextoParaColuna("TEMP_VENDA", "COMPUTADOR", computador);
  QSqlQuery q = FTransacao.Executar(
      "INSERT INTO TEMP_VENDA (CDPRODUTO, PRODUTO, UN, QTDE, VALORUNITARIO, COMPUTADOR)"
      " VALUES (?, ?, ?, ?, ?, ?) RETURNING CDCONTROLE, CDPRODUTO, PRODUTO, UN, QTDE,"
      " VALORUNITARIO, VALORTOTAL",
      {CDPRODUTO, QString::fromStdString(PRODUTO), QString::fromStdString(UN), QTDE, VALORUNITARIO,
       QString::fromStdString(computador)});
  TItemCarrinho item;
  // RETURNING gives the row as stored, with CDCONTROLE and VALORTOTAL from the database; if no row
  // comes back, the item keeps its zero defaults.
  if (q.next()) LerCampos(q, kCamposItemCarrinho, item);
  FTransacao.Commit();
  return item;
}

void TCarrinho::ExcluirItem(int32_t CDCONTROLE) {
  FTransacao.Executar("DELETE FROM TEMP_VENDA WHERE CDCONTROLE = ? AND COMPUTADOR = ?",
                      {CDCONTROLE, QString::fromStdString(NomeDoComputador())});
  FTransacao.Commit();
}

double TCarrinho::Total() {
  QSqlQuery q = FTransacao.Executar("SELECT SUM(VALORTOTAL) TOTAL FROM TEMP_VENDA WHERE COMPUTADOR = ?",
                                    {QString::fromStdString(NomeDoComputador())});
  // With no row fetched the total is 0.0.
  return q.next() ? CampoNumero(q, "TOTAL") : 0.0;
}

std::vector<TItemCarrinho> TCarrinho::Itens(const std::string& computador) {
  // Ordered by key so that the grid keeps the order in which items were added.
  QSqlQuery q = FTransacao.Executar("SELECT * FROM TEMP_VENDA WHERE COMPUTADOR = ? ORDER BY CDCONTROLE",
                                    {QString::fromStdString(computador)});
  return LerRegistros(q, kCamposItemCarrinho);
}

void TCarrinho::AlterarItem(TItemCarrinho& item, double qtde, double valorUnitario) {
  ConferirLinhaDoCarrinho(qtde, valorUnitario);
  // Unlike ExcluirItem, the row is matched by CDCONTROLE alone, not by workstation.
  FTransacao.Executar("UPDATE TEMP_VENDA SET QTDE = ?, VALORUNITARIO = ? WHERE CDCONTROLE = ?",
                      {qtde, valorUnitario, item.CDCONTROLE});
  FTransacao.Commit();
  // The row is read back after the commit so `item` holds the stored QTDE and the database's
  // VALORTOTAL; if the row is gone, `item` keeps its previous values.
  QSqlQuery q = FTransacao.Executar(
      "SELECT QTDE, VALORUNITARIO, VALORTOTAL FROM TEMP_VENDA WHERE CDCONTROLE = ?", {item.CDCONTROLE});
  if (q.next()) {
    item.QTDE = CampoNumero(q, "QTDE");
    item.VALORUNITARIO = CampoNumero(q, "VALORUNITARIO");
    item.VALORTOTAL = CampoNumero(q, "VALORTOTAL");
  }
}

void TCarrinho::ExcluirLinha(int32_t CDCONTROLE) {
  // Any workstation's row with this key is deleted.
  FTransacao.Executar("DELETE FROM TEMP_VENDA WHERE CDCONTROLE = ?", {CDCONTROLE});
  FTransacao.Commit();
}

}  // namespace pdv

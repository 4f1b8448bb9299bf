// The writes and item-window readers of order tickets.
#include <QSqlQuery>

#include "pos/data/amount_rules.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/row_record.h"
#include "pos/data/statement_builder.h"
#include "pos/data/tickets.h"

namespace pdv {

namespace {

const TCampos<TGrupoComanda> kCamposGrupo = {{"CDGRUPO", &TGrupoComanda::CDGRUPO},
                                             {"NOGRUPO", &TGrupoComanda::NOGRUPO}};
const TCampos<TProdutoComanda> kCamposProdutoComanda = {
    {"CDPRODUTO", &TProdutoComanda::cdproduto}, {"PRODUTO", &TProdutoComanda::produto},
    {"VLPRECOVENDA", &TProdutoComanda::vlprecovenda}};
const TCampos<TLinhaItemComanda> kCamposLinhaItemComanda = {
    {"CDCONTROLE", &TLinhaItemComanda::CDCONTROLE}, {"PRODUTO", &TLinhaItemComanda::PRODUTO},
    {"QTDE", &TLinhaItemComanda::QTDE}, {"VALORUNITARIO", &TLinhaItemComanda::VALORUNITARIO},
    {"VALORTOTAL", &TLinhaItemComanda::VALORTOTAL}};

}  // namespace

// Goes through the builder, which checks both texts against the COMANDA columns' widths before
// inserting.
void TComandas::AbrirComanda(const std::string& comanda, const std::string& apelido) {
  FConstrutor.ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {comanda, apelido}, {});
}

// The condition on NRCOMANDA is what lets the builder accept this DELETE.
void TComandas::CancelarComanda(const std::string& comanda) {
  FConstrutor.ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", comanda}});
}

void TComandas::LancarItemComanda(const std::string& comanda, int32_t cdproduto,
                                  int32_t qtde) {
  // The database prices the item from the product; the item must be one the
  // cart can take when the ticket is loaded, or the ticket could not be sold.
  double preco = 0;
  {
    QSqlQuery q = FTransacao.Executar("SELECT VLPRECOVENDA FROM PRODUTO WHERE CDPRODUTO = ?", {cdproduto});
    // For an unknown product the price stays 0, and ConferirLinhaDoCarrinho then judges that
    // value.
    if (q.next()) preco = CampoNumero(q, "VLPRECOVENDA");
  }
  ConferirLinhaDoCarrinho(qtde, preco);
  // The numbers travel as text ("3" for qtde 3), and the database converts them through each
  // placeholder's VARCHAR cast.
  FConstrutor.ExecutarSQL("INSERT", "ITEM_COMANDA", {"CDCOMANDA", "CDPRODUTO", "QTDE"},
              {comanda, std::to_string(cdproduto), std::to_string(qtde)}, {});
}

// Removes the item by its control number alone, whichever ticket holds it.
void TComandas::ExcluirItemComanda(int32_t cdcontrole) {
  FConstrutor.ExecutarSQL("DELETE", "ITEM_COMANDA", {}, {}, {{"CDCONTROLE", std::to_string(cdcontrole)}});
}

void TComandas::TransferirItemComanda(int32_t cdcontrole, const std::string& destino) {
  FConstrutor.ExecutarSQL("UPDATE", "ITEM_COMANDA", {"CDCOMANDA"}, {destino},
              {{"CDCONTROLE", std::to_string(cdcontrole)}});
}

void TComandas::TransferirComanda(const std::string& origem, const std::string& destino) {
  // Onto itself the delete would close the ticket and strand its items.
  if (origem == destino) return;
  // The destination is checked before the transaction starts, so a number too long for CDCOMANDA
  // fails with nothing changed.
  FConstrutor.VerificarTextoParaColuna("ITEM_COMANDA", "CDCOMANDA", destino);
  // Both statements or neither: the items must never end up without their ticket.
  try {
    TTransacaoGuard transacao(FTransacao);
    FTransacao.Executar("UPDATE ITEM_COMANDA SET CDCOMANDA = ? WHERE CDCOMANDA = ?",
                        {QString::fromStdString(destino), QString::fromStdString(origem)});
    FTransacao.Executar("DELETE FROM COMANDA WHERE NRCOMANDA = ?", {QString::fromStdString(origem)});
    // Commit is the last step, so an exception from either statement leaves the block without
    // reaching it.
    transacao.Commit();
  } catch (const std::exception& e) {
    throw orv::Exception(std::string("Erro ao executar SQL: ") + e.what());
  }
}

// Lists only groups marked as serving the bar that also have at least one product with a positive
// group code.
std::vector<TGrupoComanda> TComandas::GruposDoBar() {
  QSqlQuery q = FTransacao.Executar(
      "SELECT CDGRUPO, NOGRUPO FROM GRUPO_PRODUTO WHERE ATENDE_BAR = 'S' AND CDGRUPO IN"
      " (SELECT DISTINCT CDGRUPO FROM PRODUTO WHERE CDGRUPO > 0)");
  return LerRegistros(q, kCamposGrupo);
}

// Lists only the group's active products, with the price shown in the item window.
std::vector<TProdutoComanda> TComandas::ProdutosDoGrupo(int32_t cdgrupo) {
  QSqlQuery q = FTransacao.Executar(
      "SELECT CDPRODUTO, PRODUTO, VLPRECOVENDA FROM PRODUTO WHERE CDGRUPO = ? AND ATIVO = 'S'", {cdgrupo});
  return LerRegistros(q, kCamposProdutoComanda);
}

std::vector<TLinhaItemComanda> TComandas::ItensDaComanda(const std::string& comanda) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM ITEM_COMANDA WHERE CDCOMANDA = ?",
                                   {QString::fromStdString(comanda)});
  return LerRegistros(q, kCamposLinhaItemComanda);
}

double TComandas::TotalDaComanda(const std::string& comanda) {
  const QVariant soma = FConstrutor.ConsultaValor(
      "SELECT SUM(VALORTOTAL) VALOR FROM \"ITEM_COMANDA\" WHERE \"CDCOMANDA\"=:CDCOMANDA", {comanda});
  // SUM over no rows is NULL, and ConsultaValor gives a null value when no row comes back, so an
  // empty or unknown ticket totals 0.
  return soma.isNull() ? 0 : soma.toDouble();
}

}  // namespace pdv

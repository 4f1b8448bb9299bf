// Readers of order tickets and the copy of a ticket into the cart.
#include <QSqlQuery>
#include <algorithm>

#include "pos/data/abort.h"
#include "pos/data/amount_rules.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/operator.h"
#include "pos/data/row_record.h"
#include "pos/data/statement_builder.h"
#include "pos/data/tickets.h"

namespace pdv {

namespace {

// Holds one ITEM_COMANDA row, with each member named after its column.
struct TItemComanda {
  int32_t CDCONTROLE = 0, CDPRODUTO = 0;
  std::string PRODUTO, UN;
  double QTDE = 0, VALORUNITARIO = 0;
};

// LerRegistros fills one TItemComanda per row through these column-to-member pairs.
const TCampos<TItemComanda> kCamposItemComanda = {
    {"CDCONTROLE", &TItemComanda::CDCONTROLE}, {"CDPRODUTO", &TItemComanda::CDPRODUTO}, {"PRODUTO", &TItemComanda::PRODUTO},
    {"UN", &TItemComanda::UN}, {"QTDE", &TItemComanda::QTDE},
    {"VALORUNITARIO", &TItemComanda::VALORUNITARIO}};

}  // namespace

bool TComandas::ComandaAberta(const std::string& comanda) {
  if (!FConstrutor.CabeNaColuna("COMANDA", "NRCOMANDA", comanda)) return false;  // typed, longer than any ticket
  // A ticket counts as open while its COMANDA row exists, because closing or cancelling deletes
  // that row.
  QSqlQuery q = FTransacao.Executar("SELECT COALESCE(COUNT(*),0) QTDE FROM COMANDA WHERE NRCOMANDA = ?",
                                    {QString::fromStdString(comanda)});
  return q.next() && CampoInteiro(q, "QTDE") > 0;
}

void TComandas::ApelidoComanda(const std::string& comanda, std::string& apelido) {
  QSqlQuery q = FTransacao.Executar("SELECT APELIDO FROM COMANDA WHERE NRCOMANDA = ?",
                                    {QString::fromStdString(comanda)});
  // With no row the nickname becomes empty, so the caller's string is always overwritten.
  apelido = q.next() ? CampoTexto(q, "APELIDO") : std::string();
}

std::vector<std::pair<int32_t, int32_t>> TComandas::CarregarComanda(const std::string& comanda) {
  // Read whole first: each cart insert commits, which would end the cursor.
  std::vector<TItemComanda> itens;
  {
    QSqlQuery q = FTransacao.Executar("SELECT * FROM ITEM_COMANDA WHERE CDCOMANDA = ?",
                                     {QString::fromStdString(comanda)});
    itens = LerRegistros(q, kCamposItemComanda);
  }
  // An empty read covers both a ticket that does not exist and one with no items, and both get the
  // same message.
  if (itens.empty()) {
    ShowMessage("Esta comanda não foi aberta ou não existe nenhum ítem lançado!");
    Abort();
  }
  // Every item checked before the first goes in: a ticket stopped halfway
  // would leave rows in the cart that its closing does not know of.
  for (const auto& i : itens) {
    try {
      // A refused item is rethrown with the ticket and the product's name, so the operator learns
      // which item stopped the whole load.
      ConferirLinhaDoCarrinho(i.QTDE, i.VALORUNITARIO);
    } catch (const EValorRecusado& e) {
      throw EValorRecusado("Nenhum item da comanda " + comanda + " foi carregado. " + i.PRODUTO + ": " +
                           e.what());
    }
  }
  std::vector<std::pair<int32_t, int32_t>> copiados;
  for (const auto& i : itens) {
    // Pairs each ticket item's CDCONTROLE with the CDCONTROLE of the cart row that InserirItem
    // created, in the order the items were read.
    copiados.emplace_back(i.CDCONTROLE,
                          FCarrinho.InserirItem(i.CDPRODUTO, i.PRODUTO, i.UN, i.QTDE, i.VALORUNITARIO).CDCONTROLE);
  }
  return copiados;
}

EBaixaDeComanda TComandas::BaixarItensVendidos(const std::string& comanda, const std::vector<int32_t>& vendidos,
                                               const std::vector<int32_t>& carregados) {
  // A ticket already closed elsewhere returns before anything is deleted.
  if (!ComandaAberta(comanda)) return EBaixaDeComanda::FechadaEmOutro;
  const QString nr = QString::fromStdString(comanda);
  std::vector<int32_t> naComanda;
  {
    QSqlQuery q = FTransacao.Executar("SELECT CDCONTROLE FROM ITEM_COMANDA WHERE CDCOMANDA = ?", {nr});
    while (q.next()) naComanda.push_back(CampoInteiro(q, "CDCONTROLE"));
  }
  const auto contem = [](const std::vector<int32_t>& v, int32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  };
  // Every sold item is checked before the first delete, so ItensSumiram leaves the ticket
  // untouched.
  for (int32_t item : vendidos)
    if (!contem(naComanda, item)) return EBaixaDeComanda::ItensSumiram;
  for (int32_t item : vendidos)
    FTransacao.Executar("DELETE FROM ITEM_COMANDA WHERE CDCONTROLE = ? AND CDCOMANDA = ?", {item, nr});
  bool novos = false, retirados = false;
  // Example: with the ticket holding {1,2,3}, vendidos {1} and carregados {1,2}, item 2 was loaded
  // but not sold (retirados) and item 3 was never loaded (novos). The answer is FicouComNovos,
  // because novos is tested first.
  for (int32_t item : naComanda) {
    if (contem(vendidos, item)) continue;
    (contem(carregados, item) ? retirados : novos) = true;
  }
  if (novos) return EBaixaDeComanda::FicouComNovos;
  if (retirados) return EBaixaDeComanda::FicouComRetirados;
  // The ticket row is deleted only when every item left on it was sold.
  FTransacao.Executar("DELETE FROM COMANDA WHERE NRCOMANDA = ?", {nr});
  return EBaixaDeComanda::Encerrada;
}

}  // namespace pdv

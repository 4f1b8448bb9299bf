// Readers of order tickets and the copy of a ticket into the cart.
#include <QSqlQuery>

#include "pos/data/abort.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/operator.h"
#include "pos/data/row_record.h"
#include "pos/data/statement_builder.h"
#include "pos/data/tickets.h"

namespace pdv {

namespace {

struct TItemComanda {
  int32_t CDPRODUTO = 0;
  std::string PRODUTO, UN;
  double QTDE = 0, VALORUNITARIO = 0;
};

const TCampos<TItemComanda> kCamposItemComanda = {
    {"CDPRODUTO", &TItemComanda::CDPRODUTO}, {"PRODUTO", &TItemComanda::PRODUTO},
    {"UN", &TItemComanda::UN}, {"QTDE", &TItemComanda::QTDE},
    {"VALORUNITARIO", &TItemComanda::VALORUNITARIO}};

}  // namespace

bool TComandas::ComandaAberta(const std::string& comanda) {
  if (!FConstrutor.CabeNaColuna("COMANDA", "NRCOMANDA", comanda)) return false;  // typed, longer than any ticket
  QSqlQuery q = FTransacao.Executar("SELECT COALESCE(COUNT(*),0) QTDE FROM COMANDA WHERE NRCOMANDA = ?",
                                    {QString::fromStdString(comanda)});
  return q.next() && CampoInteiro(q, "QTDE") > 0;
}

void TComandas::ApelidoComanda(const std::string& comanda, std::string& apelido) {
  QSqlQuery q = FTransacao.Executar("SELECT APELIDO FROM COMANDA WHERE NRCOMANDA = ?",
                                    {QString::fromStdString(comanda)});
  apelido = q.next() ? CampoTexto(q, "APELIDO") : std::string();
}

void TComandas::CarregarComanda(const std::string& comanda) {
  // Read whole first: each cart insert commits, which would end the cursor.
  std::vector<TItemComanda> itens;
  {
    QSqlQuery q = FTransacao.Executar("SELECT * FROM ITEM_COMANDA WHERE CDCOMANDA = ?",
                                     {QString::fromStdString(comanda)});
    itens = LerRegistros(q, kCamposItemComanda);
  }
  if (itens.empty()) {
    ShowMessage("Esta comanda não foi aberta ou não existe nenhum ítem lançado!");
    Abort();
  }
  for (const auto& i : itens)
    FCarrinho.InserirItem(i.CDPRODUTO, i.PRODUTO, i.UN, i.QTDE, i.VALORUNITARIO);
}

}  // namespace pdv

// The data module's readers of order tickets (COMANDA, ITEM_COMANDA).
#include <QSqlQuery>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/data/operator.h"
#include "pos/data/row_record.h"

namespace pdv {

namespace {

struct TItemComanda {
  int32_t CDPRODUTO = 0;
  std::string PRODUTO, UN;
  double QTDE = 0, VALORUNITARIO = 0, VALORTOTAL = 0;
};

const TCampos<TItemComanda> kCamposItemComanda = {
    {"CDPRODUTO", &TItemComanda::CDPRODUTO}, {"PRODUTO", &TItemComanda::PRODUTO},
    {"UN", &TItemComanda::UN}, {"QTDE", &TItemComanda::QTDE},
    {"VALORUNITARIO", &TItemComanda::VALORUNITARIO}, {"VALORTOTAL", &TItemComanda::VALORTOTAL}};

}  // namespace

bool TModuloDadosVendas::ComandaAberta(const std::string& comanda) {
  if (!CabeNaColuna("COMANDA", "NRCOMANDA", comanda)) return false;  // typed, longer than any ticket
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q, "SELECT COALESCE(COUNT(*),0) QTDE FROM COMANDA WHERE NRCOMANDA=:NRCOMANDA");
  q.bindValue(":NRCOMANDA", QString::fromStdString(comanda));
  ExecutarOuFalhar(q);
  return q.next() && CampoInteiro(q, "QTDE") > 0;
}

void TModuloDadosVendas::ApelidoComanda(const std::string& comanda, std::string& apelido) {
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q, "SELECT APELIDO FROM COMANDA WHERE NRCOMANDA=:NRCOMANDA");
  q.bindValue(":NRCOMANDA", QString::fromStdString(comanda));
  ExecutarOuFalhar(q);
  apelido = q.next() ? CampoTexto(q, "APELIDO") : std::string();
}

void TModuloDadosVendas::CarregarComanda(const std::string& comanda) {
  // Read whole first: each cart insert commits, which would end the cursor.
  std::vector<TItemComanda> itens;
  {
    QSqlQuery q = Transacao.Executar("SELECT * FROM ITEM_COMANDA WHERE CDCOMANDA = ?",
                                     {QString::fromStdString(comanda)});
    itens = LerRegistros(q, kCamposItemComanda);
  }
  if (itens.empty()) {
    ShowMessage("Esta comanda não foi aberta ou não existe nenhum ítem lançado!");
    Abort();
  }
  for (const auto& i : itens)
    InserirItemTemporario(i.CDPRODUTO, i.PRODUTO, i.UN, i.QTDE, i.VALORUNITARIO, i.VALORTOTAL);
  Estado.ComandasNoCarrinho.push_back(comanda);
}

}  // namespace pdv

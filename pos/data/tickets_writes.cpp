// The data module's writes and item-window readers of order tickets.
#include <QSqlQuery>

#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/data/row_record.h"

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

void TModuloDadosVendas::AbrirComanda(const std::string& comanda, const std::string& apelido) {
  ExecutarSQL("INSERT", "COMANDA", {"NRCOMANDA", "APELIDO"}, {comanda, apelido}, {});
}

void TModuloDadosVendas::CancelarComanda(const std::string& comanda) {
  ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", comanda}});
}

void TModuloDadosVendas::LancarItemComanda(const std::string& comanda, int32_t cdproduto,
                                           int32_t qtde) {
  ExecutarSQL("INSERT", "ITEM_COMANDA", {"CDCOMANDA", "CDPRODUTO", "QTDE"},
              {comanda, std::to_string(cdproduto), std::to_string(qtde)}, {});
}

void TModuloDadosVendas::ExcluirItemComanda(int32_t cdcontrole) {
  ExecutarSQL("DELETE", "ITEM_COMANDA", {}, {}, {{"CDCONTROLE", std::to_string(cdcontrole)}});
}

void TModuloDadosVendas::TransferirItemComanda(int32_t cdcontrole, const std::string& destino) {
  ExecutarSQL("UPDATE", "ITEM_COMANDA", {"CDCOMANDA"}, {destino},
              {{"CDCONTROLE", std::to_string(cdcontrole)}});
}

void TModuloDadosVendas::TransferirComanda(const std::string& origem, const std::string& destino) {
  // Onto itself the delete would close the ticket and strand its items.
  if (origem == destino) return;
  VerificarTextoParaColuna("ITEM_COMANDA", "CDCOMANDA", destino);
  // Both statements or neither: the items must never end up without their ticket.
  try {
    TTransacaoGuard transacao(Transacao);
    QSqlQuery mover(Conexao.Banco());
    PrepararOuFalhar(mover, "UPDATE ITEM_COMANDA SET CDCOMANDA = ? WHERE CDCOMANDA = ?");
    mover.addBindValue(QString::fromStdString(destino));
    mover.addBindValue(QString::fromStdString(origem));
    ExecutarOuFalhar(mover);
    mover.finish();
    QSqlQuery fechar(Conexao.Banco());
    PrepararOuFalhar(fechar, "DELETE FROM COMANDA WHERE NRCOMANDA = ?");
    fechar.addBindValue(QString::fromStdString(origem));
    ExecutarOuFalhar(fechar);
    fechar.finish();
    transacao.Commit();
  } catch (const std::exception& e) {
    throw orv::Exception(std::string("Erro ao executar SQL: ") + e.what());
  }
}

std::vector<TGrupoComanda> TModuloDadosVendas::GruposDoBar() {
  QSqlQuery q = Transacao.Executar(
      "SELECT CDGRUPO, NOGRUPO FROM GRUPO_PRODUTO WHERE ATENDE_BAR = 'S' AND CDGRUPO IN"
      " (SELECT DISTINCT CDGRUPO FROM PRODUTO WHERE CDGRUPO > 0)");
  return LerRegistros(q, kCamposGrupo);
}

std::vector<TProdutoComanda> TModuloDadosVendas::ProdutosDoGrupo(int32_t cdgrupo) {
  QSqlQuery q = Transacao.Executar(
      "SELECT CDPRODUTO, PRODUTO, VLPRECOVENDA FROM PRODUTO WHERE CDGRUPO = ? AND ATIVO = 'S'", {cdgrupo});
  return LerRegistros(q, kCamposProdutoComanda);
}

std::vector<TLinhaItemComanda> TModuloDadosVendas::ItensDaComanda(const std::string& comanda) {
  QSqlQuery q = Transacao.Executar("SELECT * FROM ITEM_COMANDA WHERE CDCOMANDA = ?",
                                   {QString::fromStdString(comanda)});
  return LerRegistros(q, kCamposLinhaItemComanda);
}

double TModuloDadosVendas::TotalDaComanda(const std::string& comanda) {
  const QVariant soma = ConsultaValor(
      "SELECT SUM(VALORTOTAL) VALOR FROM \"ITEM_COMANDA\" WHERE \"CDCOMANDA\"=:CDCOMANDA", {comanda});
  return soma.isNull() ? 0 : soma.toDouble();
}

}  // namespace pdv

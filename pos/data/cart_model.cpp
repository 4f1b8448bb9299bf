#include "pos/data/cart_model.h"

#include <QSqlQuery>

#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/data/row_record.h"

namespace pdv {

namespace {

const TCampos<TItemCarrinho> kCamposItemCarrinho = {
    {"CDCONTROLE", &TItemCarrinho::CDCONTROLE}, {"CDPRODUTO", &TItemCarrinho::CDPRODUTO},
    {"PRODUTO", &TItemCarrinho::PRODUTO}, {"UN", &TItemCarrinho::UN}, {"QTDE", &TItemCarrinho::QTDE},
    {"VALORUNITARIO", &TItemCarrinho::VALORUNITARIO}, {"VALORTOTAL", &TItemCarrinho::VALORTOTAL}};

}  // namespace

TCarrinhoModelo::TCarrinhoModelo(TModuloDadosVendas& modulo, QObject* parent)
    : QAbstractTableModel(parent), FModulo(modulo) {}

void TCarrinhoModelo::Abrir(const std::string& computador) {
  // Ordered by key so that the grid keeps the order in which items were added.
  QSqlQuery q = FModulo.Transacao.Executar("SELECT * FROM TEMP_VENDA WHERE COMPUTADOR = ? ORDER BY CDCONTROLE",
                                           {QString::fromStdString(computador)});
  std::vector<TItemCarrinho> itens = LerRegistros(q, kCamposItemCarrinho);
  beginResetModel();
  FItens = std::move(itens);
  FAtivo = true;
  endResetModel();
}

void TCarrinhoModelo::Fechar() {
  beginResetModel();
  FItens.clear();
  FAtivo = false;
  endResetModel();
}

void TCarrinhoModelo::AlterarItem(int linha, double qtde, double valorUnitario) {
  TItemCarrinho& item = FItens.at(static_cast<size_t>(linha));
  {
    QSqlQuery q(FModulo.Conexao.Banco());
    PrepararOuFalhar(q, "UPDATE TEMP_VENDA SET QTDE = :QTDE, VALORUNITARIO = :VALORUNITARIO"
                        " WHERE CDCONTROLE = :OLD_CDCONTROLE");
    q.bindValue(":QTDE", qtde);
    q.bindValue(":VALORUNITARIO", valorUnitario);
    q.bindValue(":OLD_CDCONTROLE", item.CDCONTROLE);
    ExecutarOuFalhar(q);
  }
  FModulo.Transacao.Commit();
  QSqlQuery q(FModulo.Conexao.Banco());
  PrepararOuFalhar(q, "SELECT QTDE, VALORUNITARIO, VALORTOTAL FROM TEMP_VENDA"
                      " WHERE CDCONTROLE = :CDCONTROLE");
  q.bindValue(":CDCONTROLE", item.CDCONTROLE);
  ExecutarOuFalhar(q);
  if (q.next()) {
    item.QTDE = CampoNumero(q, "QTDE");
    item.VALORUNITARIO = CampoNumero(q, "VALORUNITARIO");
    item.VALORTOTAL = CampoNumero(q, "VALORTOTAL");
  }
  Q_EMIT dataChanged(index(linha, colQTDE), index(linha, colVALORTOTAL));
}

void TCarrinhoModelo::ExcluirLinha(int linha) {
  const TItemCarrinho& item = FItens.at(static_cast<size_t>(linha));
  {
    QSqlQuery q(FModulo.Conexao.Banco());
    PrepararOuFalhar(q, "DELETE FROM TEMP_VENDA WHERE CDCONTROLE = :OLD_CDCONTROLE");
    q.bindValue(":OLD_CDCONTROLE", item.CDCONTROLE);
    ExecutarOuFalhar(q);
  }
  FModulo.Transacao.Commit();
  beginRemoveRows(QModelIndex(), linha, linha);
  FItens.erase(FItens.begin() + linha);
  endRemoveRows();
}

int TCarrinhoModelo::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FItens.size());
}

int TCarrinhoModelo::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colQuantidade;
}

QVariant TCarrinhoModelo::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const TItemCarrinho& i = FItens.at(static_cast<size_t>(index.row()));
  switch (index.column()) {
    case colCDCONTROLE: return i.CDCONTROLE;
    case colCDPRODUTO: return i.CDPRODUTO;
    case colPRODUTO: return QString::fromStdString(i.PRODUTO);
    case colUN: return QString::fromStdString(i.UN);
    case colQTDE: return i.QTDE;
    case colVALORUNITARIO: return i.VALORUNITARIO;
    case colVALORTOTAL: return i.VALORTOTAL;
    default: return {};
  }
}

QVariant TCarrinhoModelo::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titulos[] = {"Cont", "Código do Produto", "Descrição", "UN",
                                        "Qtde", "R$ Unitário", "R$ Total"};
  if (section < 0 || section >= colQuantidade) return {};
  return QString::fromUtf8(titulos[section]);
}

Qt::ItemFlags TCarrinhoModelo::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == colQTDE || index.column() == colVALORUNITARIO) f |= Qt::ItemIsEditable;
  return f;
}

bool TCarrinhoModelo::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  if (index.column() != colQTDE && index.column() != colVALORUNITARIO) return false;
  bool ok = false;
  const double numero = value.toDouble(&ok);
  if (!ok) {
    FUltimoErro = "'" + value.toString().toStdString() + "' não é um valor numérico válido";
    return false;
  }
  const TItemCarrinho& i = FItens.at(static_cast<size_t>(index.row()));
  try {
    AlterarItem(index.row(), index.column() == colQTDE ? numero : i.QTDE,
                index.column() == colVALORUNITARIO ? numero : i.VALORUNITARIO);
    FUltimoErro.clear();
    return true;
  } catch (const std::exception& e) {
    FUltimoErro = e.what();
    return false;
  }
}

}  // namespace pdv

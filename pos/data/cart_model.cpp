#include "pos/data/cart_model.h"

#include <cmath>

namespace pdv {

TCarrinhoModelo::TCarrinhoModelo(TCarrinho& carrinho, QObject* parent)
    : QAbstractTableModel(parent), FCarrinho(carrinho) {}

void TCarrinhoModelo::Abrir(const std::string& computador) {
  std::vector<TItemCarrinho> itens = FCarrinho.Itens(computador);
  beginResetModel();
  FItens = std::move(itens);
  FAtivo = true;
  FEmDia = true;
  endResetModel();
}

void TCarrinhoModelo::Fechar() {
  beginResetModel();
  FItens.clear();
  FAtivo = false;
  endResetModel();
}

void TCarrinhoModelo::Acrescentar(const TItemCarrinho& item) {
  const int linha = static_cast<int>(FItens.size());
  beginInsertRows(QModelIndex(), linha, linha);
  FItens.push_back(item);
  endInsertRows();
}

double TCarrinhoModelo::Total() const {
  // In the column's own unit (four decimals), so that no rounding of the
  // doubles adds up over many rows.
  int64_t soma = 0;
  for (const TItemCarrinho& i : FItens) soma += std::llround(i.VALORTOTAL * 10000);
  return static_cast<double>(soma) / 10000;
}

void TCarrinhoModelo::AlterarItem(int linha, double qtde, double valorUnitario) {
  FCarrinho.AlterarItem(FItens.at(static_cast<size_t>(linha)), qtde, valorUnitario);
  Q_EMIT dataChanged(index(linha, colQTDE), index(linha, colVALORTOTAL));
}

void TCarrinhoModelo::ExcluirLinha(int linha) {
  FCarrinho.ExcluirLinha(FItens.at(static_cast<size_t>(linha)).CDCONTROLE);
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

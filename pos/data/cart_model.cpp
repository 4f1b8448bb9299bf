/*
 * Presents the cart's rows to a Qt table view and lets the grid edit the quantity and unit price.
 * FItens mirrors the rows Abrir read. An edit goes to TCarrinho first, which writes it and copies
 * the stored values back into the same FItens entry, and only then is the view told. Refused or
 * failed edits make setData return false and leave the message in FUltimoErro.
 */
#include "pos/data/cart_model.h"

#include <cmath>
#include <limits>

#include "foundation/base/exceptions.h"
#include "pos/data/connection.h"
#include "pos/data/typed_number.h"

namespace pdv {

TCarrinhoModelo::TCarrinhoModelo(TCarrinho& carrinho, const TConexao& conexao, QObject* parent)
    : QAbstractTableModel(parent), FCarrinho(carrinho), FConexao(conexao) {}

void TCarrinhoModelo::Abrir(const std::string& computador) {
  // The rows are read before the reset begins, so a read that throws leaves the model and the view
  // as they were.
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

// The item is appended as given, for example the row InserirItem returned, without reading the
// database again.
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
  // Example: 0.1 + 0.2 is summed as 1000 + 2000 = 3000 and divided back to 0.3, avoiding the drift
  // of adding the doubles directly.
  for (const TItemCarrinho& i : FItens) soma += std::llround(i.VALORTOTAL * 10000);
  return static_cast<double>(soma) / 10000;
}

void TCarrinhoModelo::AlterarItem(int linha, double qtde, double valorUnitario) {
  // at() throws for a row out of range before anything is written; TCarrinho::AlterarItem updates
  // the FItens entry in place.
  FCarrinho.AlterarItem(FItens.at(static_cast<size_t>(linha)), qtde, valorUnitario);
  Q_EMIT dataChanged(index(linha, colQTDE), index(linha, colVALORTOTAL));
}

void TCarrinhoModelo::ExcluirLinha(int linha) {
  // The database row is deleted before the model row, so if the delete throws, the grid keeps the
  // row.
  FCarrinho.ExcluirLinha(FItens.at(static_cast<size_t>(linha)).CDCONTROLE);
  beginRemoveRows(QModelIndex(), linha, linha);
  FItens.erase(FItens.begin() + linha);
  endRemoveRows();
}

int TCarrinhoModelo::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FItens.size());
}

int TCarrinhoModelo::columnCount(const QModelIndex& parent) const {
  // colQuantidade is the column count, and headerData's seven titles follow the same order.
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
  // Sections outside the columns give an empty header.
  if (section < 0 || section >= colQuantidade) return {};
  return QString::fromUtf8(titulos[section]);
}

Qt::ItemFlags TCarrinhoModelo::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Only these two columns are editable, matching the check in setData.
  if (index.column() == colQTDE || index.column() == colVALORUNITARIO) f |= Qt::ItemIsEditable;
  return f;
}

namespace {

// The number of a cell: typed text read as one number; anything else
// becomes NaN, which the cart's rule refuses with its message.
double NumeroDaCelula(const QVariant& valor) {
  // Typed text goes through LerNumeroDigitado; a conversion error becomes NaN, so the amount rule
  // refuses it with its own message.
  if (valor.typeId() == QMetaType::QString) {
    try {
      return LerNumeroDigitado(valor.toString().toStdString());
    } catch (const orv::EConvertError&) {
      return std::numeric_limits<double>::quiet_NaN();
    }
  }
  bool ok = false;
  const double numero = valor.toDouble(&ok);
  // A variant that does not convert to a number also becomes NaN.
  return ok ? numero : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

bool TCarrinhoModelo::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  if (index.column() != colQTDE && index.column() != colVALORUNITARIO) return false;
  const double numero = NumeroDaCelula(value);
  // The column not being edited keeps the row's current value, so each edit changes one amount.
  const TItemCarrinho& i = FItens.at(static_cast<size_t>(index.row()));
  try {
    AlterarItem(index.row(), index.column() == colQTDE ? numero : i.QTDE,
                index.column() == colVALORUNITARIO ? numero : i.VALORUNITARIO);
    FUltimoErro.clear();
    return true;
  } catch (const EValorRecusado& e) {
    // The amount rule's message is kept as is, while other failures are prefixed and name the
    // database through FalhaAoUsar.
    FUltimoErro = e.what();
  } catch (const std::exception& e) {
    FUltimoErro = "O item não foi alterado. " + FalhaAoUsar(FConexao.DatabaseName, e.what());
  }
  return false;
}

}  // namespace pdv

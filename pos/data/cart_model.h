// pos/data/cart_model.h - the cart query of this workstation (qry_Vendas_Temp)
// as a table model for the sales screen's grid. It holds every row read when
// opened, so it stays valid across commits; an edit of QTDE or VALORUNITARIO
// is written at once, committed, and the row's values are read back so that
// the grid shows the total the database computed.
#pragma once
#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

#include "pos/data/cart.h"

namespace pdv {

class TConexao;

class TCarrinhoModelo : public QAbstractTableModel {
 public:
  enum Coluna { colCDCONTROLE, colCDPRODUTO, colPRODUTO, colUN, colQTDE, colVALORUNITARIO,
                colVALORTOTAL, colQuantidade };

  // `conexao` names the database in the messages of a failed edit.
  TCarrinhoModelo(TCarrinho& carrinho, const TConexao& conexao, QObject* parent);

  void Abrir(const std::string& computador);  // reads every row of the workstation
  void Fechar();
  bool Active() const { return FAtivo; }
  const std::vector<TItemCarrinho>& Itens() const { return FItens; }
  // Open and holding the cart as it is: changed since it was read only
  // through itself and Acrescentar.
  bool EmDia() const { return FAtivo && FEmDia; }
  // The cart was changed without it: EmDia stays false until it reads again.
  void Desatualizar() { FEmDia = false; }
  // A row just stored in the cart, shown without reading the others again;
  // only while EmDia.
  void Acrescentar(const TItemCarrinho& item);
  // The rows' VALORTOTAL added up exactly, as the database adds them.
  double Total() const;

  // Writes QTDE and VALORUNITARIO of a row by its CDCONTROLE, commits, and
  // reads back QTDE, VALORUNITARIO and VALORTOTAL; raises on failure.
  void AlterarItem(int linha, double qtde, double valorUnitario);
  // Deletes the row by its CDCONTROLE and commits; raises on failure.
  void ExcluirLinha(int linha);
  // The message of the last edit that setData could not write; empty when it worked.
  const std::string& UltimoErro() const { return FUltimoErro; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Edits of QTDE or VALORUNITARIO, a number or the text typed ("2,5",
  // "1.234,50"), go through AlterarItem. A refused amount or a failure of the
  // database returns false, leaves the row as it was and its message, in
  // Portuguese (the database's own words after it), in UltimoErro.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  TCarrinho& FCarrinho;
  const TConexao& FConexao;
  std::vector<TItemCarrinho> FItens;
  bool FAtivo = false;
  bool FEmDia = false;
  std::string FUltimoErro;
};

}  // namespace pdv

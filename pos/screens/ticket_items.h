// pos/screens/ticket_items.h - Tfrm_cadpedidocomanda, the items of one order
// ticket: group and product buttons to add items, item panels that can be
// dragged onto the board's tiles, deleting an item and cancelling the ticket.
// Each window keeps the ticket it was opened for, so two open windows never
// write to each other's ticket.
#pragma once
#include <QFrame>
#include <QWidget>
#include <string>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pdv {

class TModuloDadosVendas;

// An item panel ("p_" + CDCONTROLE): the drag source the board accepts.
class TPainelItemComanda : public QFrame {
  Q_OBJECT

 public:
  TPainelItemComanda(int32_t cdcontrole, QWidget* parent);
  int32_t CDCONTROLE;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QPoint FInicio;
};

class Tfrm_cadpedidocomanda : public QWidget {
  Q_OBJECT

 public:
  // Reads the data module's Estado.ComandaAtual once: this window's ticket.
  Tfrm_cadpedidocomanda(TModuloDadosVendas& modulo, QWidget* parent = nullptr);

  QLabel* lbl_titulo = nullptr;
  QLabel* lbl_apelido_comanda = nullptr;
  QLabel* lbl_total_da_comanda = nullptr;
  QPushButton* btn_Cancelar_Comanda = nullptr;
  QWidget* pn_grupos = nullptr;
  QWidget* pn_opcoes = nullptr;
  QScrollArea* SB_Itens = nullptr;

  const std::string& Comanda() const { return FComanda; }
  void DefinirApelido(const std::string& apelido);

  // False when there is no group: the message was shown and the window closes.
  bool MontarGrupos();
  void MostrarProdutosDoGrupo(int32_t cdgrupo);
  void LancarItem(int32_t cdproduto);
  void ExcluirItem(int32_t cdcontrole);
  void ListarItens(const std::string& comanda);
  void btn_Cancelar_ComandaClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void AjustarLarguraDaLista();
  void AtualizarTotal(bool temItens);

  TModuloDadosVendas& FModulo;
  const std::string FComanda;
  QVBoxLayout* FListaItens = nullptr;
};

}  // namespace pdv

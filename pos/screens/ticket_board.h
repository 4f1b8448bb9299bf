// pos/screens/ticket_board.h - Tfrm_cadcomanda, the order-ticket board: one
// tile per ticket of "Config.INI" [COMANDAS] QUANTIDADE, opening a ticket
// with a nickname, opening its items window, and moving an item or a whole
// ticket onto another ticket by drag and drop.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <string>

class QLineEdit;
class QScrollArea;
class QGridLayout;
class QStatusBar;
class QFrame;

namespace pdv {

class TModuloDadosVendas;
class Tfrm_cadcomanda;
class Tfrm_cadpedidocomanda;

// The picture of a tile, named for its ticket ("C7"); paints its index,
// starts drags and takes drops for the board.
class TImagemComanda : public QLabel {
  Q_OBJECT

 public:
  TImagemComanda(Tfrm_cadcomanda& quadro, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  Tfrm_cadcomanda& FQuadro;
};

class Tfrm_cadcomanda : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_cadcomanda(TModuloDadosVendas& modulo, QWidget* parent = nullptr);

  QFrame* pn_titulo = nullptr;
  QLineEdit* edt_nrcomanda = nullptr;
  QScrollArea* sb_comandas = nullptr;
  QWidget* fp_comandas = nullptr;  // the tile area
  QFrame* pn_rodape = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  // Where the left button went down on a tile, and whether a whole-ticket drag began.
  QPoint PosicaoMouse;
  bool Arrastando = false;

  void MontarQuadroComandas();
  void DesenharNumeroComanda(QLabel* imagem);
  void ClicarComanda(QLabel* imagem);
  // Enter in edt_nrcomanda.
  void AbrirComandaDigitada();
  // Mouse-down / mouse-move of a tile's picture (X, Y in the picture).
  void ImagemMouseDown(const QPoint& posicao);
  // True when a drag of the picture should begin.
  bool ImagemMouseMove(const QPoint& posicao, bool botaoEsquerdo);
  // Drag-over: item panels of an items window and ticket pictures.
  static bool AceitaArrasto(const QObject* fonte);
  void SoltarSobreComanda(QObject* alvo, QObject* fonte);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Tfrm_cadpedidocomanda* AbrirItens(const std::string& comanda, const std::string& apelido);
  std::string ArquivoImagem() const;

  TModuloDadosVendas& FModulo;
  QGridLayout* FGrade = nullptr;
};

// The sales screen's ticket picture: shows the board modally, maximised.
void AbrirQuadroComandas(TModuloDadosVendas& modulo);

}  // namespace pdv

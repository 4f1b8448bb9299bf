// pos/screens/product_list_form.h - Tfrm_ListaProdutos ("Produtos"): finds a
// product by the start of its description or by its bar code. A choice
// (Enter in the grid) sets the data module's Estado.CodigoProdutoAtual and accepts
// the dialog; Esc rejects it and leaves CodigoProdutoAtual alone.
#pragma once
#include <QDialog>
#include <string>

class QLineEdit;
class QTableView;

namespace pdv {

// True when the text is exactly 13 digits "0" to "9".
bool PareceCodigoDeBarras(const std::string& texto);

class Tfrm_ListaProdutos : public QDialog {
 public:
  explicit Tfrm_ListaProdutos(QWidget* parent = nullptr);
  ~Tfrm_ListaProdutos() override;

  QLineEdit* edt_DescricaoProduto = nullptr;
  QTableView* dbg_produtos = nullptr;

  void edt_DescricaoProdutoKeyDown(int& Key);
  void dbg_produtosKeyDown(int& Key);

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;
  void showEvent(QShowEvent* ev) override;

 private:
  void ArrumarColunas();  // the five columns, titled, in the list's order
};

}  // namespace pdv

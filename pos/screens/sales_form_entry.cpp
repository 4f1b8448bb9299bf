// The product entry of the sales screen: Enter in edt_Produto.
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/screens/cart_grid.h"
#include "pos/screens/form_helpers.h"
#include "pos/sale/item_entry.h"
#include "pos/screens/product_list_form.h"
#include "pos/screens/sales_form.h"

namespace pdv {

// Only Return and Enter are handled here; the key is set to 0 before the entry runs.
void Tfrm_CadVendas::edt_ProdutoKeyDown(int& Key, Qt::KeyboardModifiers) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  EntrarProduto();
}

// Needs the database open and any grid edit posted before the product text is read. An empty box
// opens the product list instead. Otherwise EntrarTexto gets the quantity, the typed code and
// barcode fields, and a callback to write back into edt_Produto, and the refresh runs only when it
// reports an addition.
void Tfrm_CadVendas::EntrarProduto() {
  ExigirBancoAberto(*ModuloDadosVendas);
  PostarEdicaoDaGrade();
  const std::string texto = edt_Produto->text().toStdString();
  if (texto.empty()) {
    SelecionarProdutoNaLista();
    return;
  }
  const auto mostrar = [this](const std::string& t) { edt_Produto->setText(QString::fromStdString(t)); };
  if (EntrarTexto(*ModuloDadosVendas, texto, Quantidade, CodigoProdutoDigitado, CodigoBarrasDigitado, mostrar))
    AposAdicionar();
}

void Tfrm_CadVendas::AposAdicionar() {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  m.Qry_Produtos->clear();
  m.AtualizarVendaTemporaria();
  // Selects the cart's last row, column 1, which is where a new item lands after the refresh.
  DBGVendas->setCurrentIndex(ds_VendasTemp->index(ds_VendasTemp->rowCount() - 1, 1));
  AtualizarTotal();
  edt_Produto->clear();
  edt_Produto->setFocus();
}

void Tfrm_CadVendas::SelecionarProdutoNaLista() {
  bool escolheu = false;
  {
    // The list dialog lives in this block, so it is destroyed before AdicionarProdutoEscolhido
    // reads the data module.
    Tfrm_ListaProdutos lista(this);
    escolheu = lista.exec() == QDialog::Accepted;
  }
  // Closed without a choice: nothing is added, whatever an earlier opening chose.
  if (!escolheu) {
    AposAdicionar();
    return;
  }
  edt_Produto->setText(QString::fromStdString(AdicionarProdutoEscolhido(*ModuloDadosVendas)));
  AposAdicionar();
}

}  // namespace pdv

// pos/screens/sales_form.h - Tfrm_CadVendas ("Vendas"), the counter screen:
// the cart grid, the product entry, the customer and consumer of the sale,
// the function keys and the new-sale resets.
#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace orv {
class TOrvMail;
}

namespace pdv {

class TColunasCarrinho;
class TEmissorNFCe;
class TEditorNumerico;

class Tfrm_CadVendas : public QWidget {
 public:
  explicit Tfrm_CadVendas(QWidget* parent = nullptr);
  ~Tfrm_CadVendas() override;

  // Components by their given names; objectName == member name.
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusBar1Painel[3] = {};
  QFrame* pn_titulo = nullptr;                 // Image1, Panel3, Panel6
  QLabel* Image1 = nullptr;
  QFrame* Panel3 = nullptr;                    // hidden
  QFrame* Shape1 = nullptr;
  QLabel* lbl_fechar_venda = nullptr;
  QFrame* Panel6 = nullptr;
  QLabel* lbl_empresa = nullptr;
  QLabel* lbl_endereco = nullptr;
  QFrame* Panel2 = nullptr;
  QGroupBox* gb_da_Grid = nullptr;             // DBGVendas, pn_detalhes_do_item
  QTableView* DBGVendas = nullptr;
  QFrame* pn_detalhes_do_item = nullptr;
  QLabel* pn_csosn = nullptr;
  QLabel* pn_cfop = nullptr;
  QLabel* pn_ncm = nullptr;
  QLabel* pn_qtestoque = nullptr;
  QFrame* Panel4 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* edt_Produto = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* pn_consumidor = nullptr;
  QGroupBox* gb_consumidor = nullptr;
  QLineEdit* edt_Cliente = nullptr;
  QLabel* Label3 = nullptr;
  QGroupBox* gb_cpf = nullptr;
  QLineEdit* edt_Nome_do_consumidor = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* edt_cpf = nullptr;
  QLabel* Label5 = nullptr;
  QFrame* pn_opcoes = nullptr;
  QFrame* Panel1 = nullptr;
  QToolButton* img_comandas = nullptr;
  QFrame* pn_rodape = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLabel* lbl_total_da_venda = nullptr;
  QLabel* pn_finalizar = nullptr;              // hidden
  QGroupBox* GroupBox2 = nullptr;
  QPushButton* btn_listarvendas = nullptr;
  QPushButton* btn_finalizar = nullptr;
  QPushButton* btn_fechar = nullptr;
  QPushButton* btn_enviar_xml = nullptr;
  QFrame* pn_recibo = nullptr;                 // hidden
  QPlainTextEdit* mm_cupom = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* MenuItem1 = nullptr;
  TColunasCarrinho* ds_VendasTemp = nullptr;   // the grid's view of the cart query
  std::unique_ptr<orv::TOrvMail> OrvMail1;     // the month's archive to the accountant
  // The NF-e component (OrvNFe1) and the 80 mm DANFCe (OrvNFeDANFCeFortes1)
  // with what issues a sale's NFC-e; made on first use, once the data module exists.
  TEmissorNFCe& EmissorNFCe();

  // Fields of the form.
  int32_t NrVenda = 0;
  int32_t NumeroNFCe = 0;
  double Quantidade = 1;
  int32_t CodigoProdutoDigitado = 0;
  std::string CodigoBarrasDigitado;

  // Handlers.
  void FormShow();
  void FormKeyUp(int& Key, Qt::KeyboardModifiers Shift);
  void lbl_fechar_vendaClick();  // F10: new sale, customer, consumer and ticket forgotten
  void btn_fecharClick();        // "F10 - Nova venda": new sale, customer and consumer forgotten
  void btn_finalizarClick();
  void pn_finalizarClick();
  void edt_ClienteDblClick();
  void edt_ClienteKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void edt_ProdutoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void DBGVendasKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void MenuItem1Click();
  void ds_VendasTempDataChange();
  // "Enviar XML": the month's archive (pos/nfce/monthly_archive_mail.h).
  void btn_enviar_xmlClick();

  // The closing's NFC-e step, and a stored sale's NFC-e (the sales list).
  void ImprimirNFCe(int32_t NrVenda);
  void EmitirNFCe(int32_t NrVenda);

  // Item entry (the Enter of edt_Produto).
  void SelecionarProdutoNaLista();
  // True when the grid's data set is missing or empty.
  bool GradeVazia() const;
  // Posts a quantity or price being edited in the grid, or shows why it was
  // refused and stops silently: done before anything reads the cart.
  void PostarEdicaoDaGrade();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;  // only routes to handlers
  void showEvent(QShowEvent* ev) override;
  void closeEvent(QCloseEvent* ev) override;

 private:
  void MontarComponentes();
  void LigarCarrinho();
  void LigarEventos();
  void AtualizarTotal();
  void LimparDetalhes();
  void NovaVenda();  // the part of the two resets they share
  // A CPF typed that fails its check: the message, the focus on it, EAbort.
  void ConferirCPF();
  void BuscarCliente(bool focarProduto);
  void EntrarProduto();
  void AposAdicionar();
  void FocoNaGrade(bool dentro);
  int32_t ProdutoDaLinhaAtual() const;
  bool EhDestaJanela(QObject* obj) const;
  TEditorNumerico* FEditor = nullptr;
  std::unique_ptr<TEmissorNFCe> FEmissorNFCe;
  // Keys pressed in this window and not released yet.
  std::set<int> FTeclasPressionadas;
};

extern Tfrm_CadVendas* frm_CadVendas;

// F5, "F5 - Finalizar" and the hidden "Finalizar Venda" panel: the closing
// road (pos/sale/sale_closing.h) with this screen's fields and forms.
void ConfirmarVenda(Tfrm_CadVendas& vendas);

}  // namespace pdv

/*
 * Runs the main sales screen: the product entry, the cart grid with the current item's tax and
 * stock details, the customer fields, the sale total and the option buttons. One application-wide
 * event filter sends this window's key presses to a handler for each control, and the releases of
 * keys pressed here to FormKeyUp, which runs F2, F3, F5, F8 and F10. The grid reads the data
 * module's cart through ds_VendasTemp once LigarCarrinho has attached it on a show. From then on,
 * every reset, edit or removal in the cart, and every move to another row, refreshes the total and
 * the detail panels. Closing the window quits the application.
 */
#include "pos/screens/sales_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "dfe/mail/orv_mail.h"
#include "foundation/util/integer_text.h"
#include "pos/data/abort.h"
#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"
#include "pos/nfce/monthly_archive_mail.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/sale/item_entry.h"
#include "pos/sale/sale_closing.h"
#include "pos/screens/app_helpers.h"
#include "pos/screens/cart_grid.h"
#include "pos/screens/customer_search_form.h"
#include "pos/screens/form_helpers.h"
#include "pos/screens/grid_columns.h"
#include "pos/screens/logo.h"
#include "pos/screens/sales_list_form.h"
#include "pos/screens/ticket_board.h"

namespace pdv {

// closeEvent clears this pointer when it names the closing form. VisorDaTelaDeVendas reads it to
// reach mm_cupom.
Tfrm_CadVendas* frm_CadVendas = nullptr;

namespace {

// The background of the grid's group box while the focus is inside the grid or its editor.
const QColor kAzulCeu(0xA6, 0xCA, 0xF0);

// A unit of six ordinary capitals; a rare wider one is cut, the name is not.
const QString kAmostraUnidadeDoCarrinho = QStringLiteral("PCTCXA");

// Sizes are given in pixels rather than points.
QFont FontePx(int pixels, bool negrito = false) {
  QFont f("Liberation Sans");
  f.setPixelSize(pixels);
  f.setBold(negrito);
  return f;
}

// Without autoFillBackground, the Window colour of a plain frame or label is not painted.
void PintarFundo(QWidget* w, const QColor& cor) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, cor);
  w->setPalette(p);
}

// One of the four equal panels under the grid: CST, CFOP, NCM and available stock.
QLabel* PainelDeDetalhe(QWidget* parent, const char* nome) {
  auto* painel = Criar<QLabel>(parent, nome);
  painel->setFrameShape(QFrame::StyledPanel);
  painel->setFont(FontePx(15, true));
  painel->setMinimumHeight(30);
  painel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return painel;
}

}  // namespace

Tfrm_CadVendas::Tfrm_CadVendas(QWidget* parent) : QWidget(parent) {
  setObjectName("frm_CadVendas");
  setWindowTitle("Vendas");
  MontarComponentes();
  LigarEventos();
  OrvMail1 = CriarOrvMail1();
}

Tfrm_CadVendas::~Tfrm_CadVendas() {
  // The application outlives the form: QWidget's own destructor still moves
  // the focus, and the handler would then run on a form already gone.
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
}

// Builds the screen from top to bottom: the title bar, the body, the footer, the hidden receipt
// memo and the status bar.
void Tfrm_CadVendas::MontarComponentes() {
  auto* janela = new QVBoxLayout(this);
  janela->setContentsMargins(0, 0, 0, 0);
  janela->setSpacing(0);

  // pn_titulo: logo, the hidden "Nova Venda" label, the issuer.
  pn_titulo = Criar<QFrame>(this, "pn_titulo");
  PintarFundo(pn_titulo, QColor(16, 70, 130));
  auto* titulo = new QHBoxLayout(pn_titulo);
  titulo->setContentsMargins(8, 6, 8, 6);
  Image1 = Criar<QLabel>(pn_titulo, "Image1");
  Image1->setPixmap(LogoDoPrograma(150, 60));
  titulo->addWidget(Image1);
  Panel3 = Criar<QFrame>(pn_titulo, "Panel3");
  auto* painel3 = new QVBoxLayout(Panel3);
  Shape1 = Criar<QFrame>(Panel3, "Shape1");
  PintarFundo(Shape1, Qt::green);
  auto* forma = new QVBoxLayout(Shape1);
  lbl_fechar_venda = Criar<QLabel>(Shape1, "lbl_fechar_venda", QString("Nova Venda\n  F10"));
  forma->addWidget(lbl_fechar_venda);
  painel3->addWidget(Shape1);
  // The "Nova Venda" box is hidden but keeps its hover and click handling in eventFilter.
  Panel3->hide();
  titulo->addWidget(Panel3);
  Panel6 = Criar<QFrame>(pn_titulo, "Panel6");
  auto* emitente = new QVBoxLayout(Panel6);
  emitente->setContentsMargins(16, 0, 0, 0);
  lbl_empresa = Criar<QLabel>(Panel6, "lbl_empresa");
  lbl_empresa->setFont(FontePx(24, true));
  lbl_empresa->setStyleSheet("color: white;");
  lbl_endereco = Criar<QLabel>(Panel6, "lbl_endereco");
  lbl_endereco->setFont(FontePx(15));
  lbl_endereco->setStyleSheet("color: #dde8f5;");
  emitente->addWidget(lbl_empresa);
  emitente->addWidget(lbl_endereco);
  // Stretch 1 gives the issuer's name and address all the width left after the logo.
  titulo->addWidget(Panel6, 1);
  janela->addWidget(pn_titulo);

  // Panel2: the entry on top, the grid and the options, the customer below.
  Panel2 = Criar<QFrame>(this, "Panel2");
  auto* corpo = new QVBoxLayout(Panel2);
  corpo->setContentsMargins(6, 6, 6, 6);

  Panel4 = Criar<QFrame>(Panel2, "Panel4");
  auto* entrada = new QHBoxLayout(Panel4);
  entrada->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = Criar<QGroupBox>(Panel4, "GroupBox1");
  auto* produto = new QVBoxLayout(GroupBox1);
  Label1 = Criar<QLabel>(GroupBox1, "Label1", QString("Produto"));
  Label1->setFont(FontePx(15, true));
  edt_Produto = Criar<QLineEdit>(GroupBox1, "edt_Produto");
  edt_Produto->setFont(FontePx(21, true));
  edt_Produto->setMinimumHeight(36);
  UsarMaiusculas(edt_Produto);
  produto->addWidget(Label1);
  produto->addWidget(edt_Produto);
  entrada->addWidget(GroupBox1, 1);
  Label2 = Criar<QLabel>(Panel4, "Label2", QString("pressione a tecla Del para excluir item"));
  Label2->setFont(FontePx(13));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  entrada->addWidget(Label2);
  corpo->addWidget(Panel4);

  auto* meio = new QHBoxLayout;
  gb_da_Grid = Criar<QGroupBox>(Panel2, "gb_da_Grid");
  gb_da_Grid->setAutoFillBackground(true);
  auto* grade = new QVBoxLayout(gb_da_Grid);
  DBGVendas = Criar<QTableView>(gb_da_Grid, "DBGVendas");
  DBGVendas->setFont(FontePx(24));
  DBGVendas->horizontalHeader()->setFont(FontePx(16, true));
  DBGVendas->horizontalHeader()->setStyleSheet(
      "QHeaderView::section { background: #1f4e79; color: white; font-weight: bold;"
      " padding: 4px; border: 0; border-right: 1px solid #6d8fb3; }");
  DBGVendas->horizontalHeader()->setSectionsMovable(true);
  DBGVendas->verticalHeader()->hide();
  DBGVendas->verticalHeader()->setDefaultSectionSize(34);
  DBGVendas->setSelectionBehavior(QAbstractItemView::SelectItems);
  DBGVendas->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGVendas->setTabKeyNavigation(true);
  // Any key typed on a cell starts editing it. With SelectItems, that is the single current cell.
  DBGVendas->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
  DBGVendas->setAlternatingRowColors(true);
  ds_VendasTemp = new TColunasCarrinho(this);
  DBGVendas->setModel(ds_VendasTemp);
  // One numeric editor serves only the quantity and unit price columns; the other columns keep the
  // grid's default delegate.
  FEditor = new TEditorNumerico(DBGVendas);
  DBGVendas->setItemDelegateForColumn(TCarrinhoModelo::colQTDE, FEditor);
  DBGVendas->setItemDelegateForColumn(TCarrinhoModelo::colVALORUNITARIO, FEditor);
  DBGVendas->setContextMenuPolicy(Qt::CustomContextMenu);
  grade->addWidget(DBGVendas, 1);
  pn_detalhes_do_item = Criar<QFrame>(gb_da_Grid, "pn_detalhes_do_item");
  auto* detalhes = new QHBoxLayout(pn_detalhes_do_item);
  detalhes->setContentsMargins(0, 0, 0, 0);
  pn_csosn = PainelDeDetalhe(pn_detalhes_do_item, "pn_csosn");
  pn_cfop = PainelDeDetalhe(pn_detalhes_do_item, "pn_cfop");
  pn_ncm = PainelDeDetalhe(pn_detalhes_do_item, "pn_ncm");
  pn_qtestoque = PainelDeDetalhe(pn_detalhes_do_item, "pn_qtestoque");
  for (QLabel* p : {pn_csosn, pn_cfop, pn_ncm, pn_qtestoque}) detalhes->addWidget(p, 1);
  grade->addWidget(pn_detalhes_do_item);
  meio->addWidget(gb_da_Grid);

  pn_opcoes = Criar<QFrame>(Panel2, "pn_opcoes");
  auto* opcoes = new QVBoxLayout(pn_opcoes);
  Panel1 = Criar<QFrame>(pn_opcoes, "Panel1");
  auto* painel1 = new QVBoxLayout(Panel1);
  img_comandas = Criar<QToolButton>(Panel1, "img_comandas");
  img_comandas->setText("Comandas");
  img_comandas->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  img_comandas->setIconSize(QSize(96, 96));
  img_comandas->setIcon(QIcon(IconeComandas(96)));
  img_comandas->setFont(FontePx(16, true));
  img_comandas->setAutoRaise(true);
  painel1->addWidget(img_comandas, 0, Qt::AlignHCenter);
  opcoes->addWidget(Panel1);
  opcoes->addStretch();
  meio->addWidget(pn_opcoes, 1);
  corpo->addLayout(meio, 1);

  pn_consumidor = Criar<QFrame>(Panel2, "pn_consumidor");
  auto* consumidor = new QHBoxLayout(pn_consumidor);
  consumidor->setContentsMargins(0, 0, 0, 0);
  gb_consumidor = Criar<QGroupBox>(pn_consumidor, "gb_consumidor");
  auto* cliente = new QVBoxLayout(gb_consumidor);
  Label3 = Criar<QLabel>(gb_consumidor, "Label3", QString("Cliente (aperte F8 para indicar o cliente)"));
  // Every new sale puts this text back (see NovaVenda).
  edt_Cliente = Criar<QLineEdit>(gb_consumidor, "edt_Cliente", QString("CONSUMIDOR FINAL"));
  UsarMaiusculas(edt_Cliente);
  cliente->addWidget(Label3);
  cliente->addWidget(edt_Cliente);
  consumidor->addWidget(gb_consumidor, 2);
  gb_cpf = Criar<QGroupBox>(pn_consumidor, "gb_cpf");
  auto* cpf = new QGridLayout(gb_cpf);
  Label4 = Criar<QLabel>(gb_cpf, "Label4", QString(" Nome do consumidor na Nota"));
  edt_Nome_do_consumidor = Criar<QLineEdit>(gb_cpf, "edt_Nome_do_consumidor");
  UsarMaiusculas(edt_Nome_do_consumidor);
  Label5 = Criar<QLabel>(gb_cpf, "Label5", QString("CPF"));
  edt_cpf = Criar<QLineEdit>(gb_cpf, "edt_cpf");
  UsarMaiusculas(edt_cpf);
  cpf->addWidget(Label4, 0, 0);
  cpf->addWidget(edt_Nome_do_consumidor, 1, 0);
  cpf->addWidget(Label5, 0, 1);
  cpf->addWidget(edt_cpf, 1, 1);
  cpf->setColumnStretch(0, 3);
  cpf->setColumnStretch(1, 1);
  consumidor->addWidget(gb_cpf, 3);
  // Line edits get bold text and their labels regular text.
  for (QWidget* w : std::initializer_list<QWidget*>{Label3, edt_Cliente, Label4, edt_Nome_do_consumidor,
                                                    Label5, edt_cpf})
    w->setFont(FontePx(15, qobject_cast<QLineEdit*>(w) != nullptr));
  corpo->addWidget(pn_consumidor);
  janela->addWidget(Panel2, 1);

  // pn_rodape: the total and the options.
  pn_rodape = Criar<QFrame>(this, "pn_rodape");
  auto* rodape = new QHBoxLayout(pn_rodape);
  rodape->setContentsMargins(6, 0, 6, 6);
  GroupBox3 = Criar<QGroupBox>(pn_rodape, "GroupBox3", QString("Total da Venda"));
  GroupBox3->setFont(FontePx(14, true));
  auto* total = new QVBoxLayout(GroupBox3);
  lbl_total_da_venda = Criar<QLabel>(GroupBox3, "lbl_total_da_venda", QString("R$ 0,00"));
  lbl_total_da_venda->setFont(FontePx(29, true));
  lbl_total_da_venda->setStyleSheet("color: #0b3d91;");
  lbl_total_da_venda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_total_da_venda->setMinimumWidth(260);
  total->addWidget(lbl_total_da_venda);
  rodape->addWidget(GroupBox3);
  pn_finalizar = Criar<QLabel>(pn_rodape, "pn_finalizar", QString("Finalizar Venda  F5"));
  PintarFundo(pn_finalizar, Qt::black);
  pn_finalizar->hide();
  rodape->addWidget(pn_finalizar);
  GroupBox2 = Criar<QGroupBox>(pn_rodape, "GroupBox2", QString::fromUtf8("Opções"));
  GroupBox2->setFont(FontePx(14, true));
  auto* botoes = new QHBoxLayout(GroupBox2);
  btn_listarvendas = Criar<QPushButton>(GroupBox2, "btn_listarvendas", QString("F3 - Vendas"));
  btn_finalizar = Criar<QPushButton>(GroupBox2, "btn_finalizar", QString("F5 - Finalizar"));
  btn_fechar = Criar<QPushButton>(GroupBox2, "btn_fechar", QString("F10 - Nova venda"));
  btn_enviar_xml = Criar<QPushButton>(GroupBox2, "btn_enviar_xml", QString("Enviar XML"));
  for (QPushButton* b : {btn_listarvendas, btn_finalizar, btn_fechar, btn_enviar_xml}) {
    b->setFont(FontePx(16, true));
    b->setMinimumHeight(44);
    b->setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the entry
    botoes->addWidget(b);
  }
  rodape->addWidget(GroupBox2, 1);
  janela->addWidget(pn_rodape);

  pn_recibo = Criar<QFrame>(this, "pn_recibo");
  auto* recibo = new QVBoxLayout(pn_recibo);
  mm_cupom = Criar<QPlainTextEdit>(pn_recibo, "mm_cupom");
  mm_cupom->setReadOnly(true);
  // Hidden and disabled, the memo only collects the receipt text written through
  // VisorDaTelaDeVendas.
  mm_cupom->setEnabled(false);
  recibo->addWidget(mm_cupom);
  pn_recibo->hide();
  janela->addWidget(pn_recibo);

  StatusBar1 = Criar<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // Panels of 500, 500 and 200 pixels, in proportion where the screen is narrower.
  const int largurasPaineis[] = {500, 500, 200};
  for (int i = 0; i < 3; ++i) {
    StatusBar1Painel[i] = new QLabel(StatusBar1);
    StatusBar1Painel[i]->setMinimumWidth(0);
    StatusBar1Painel[i]->setMaximumWidth(largurasPaineis[i]);
    StatusBar1->addWidget(StatusBar1Painel[i], largurasPaineis[i]);
  }
  StatusBar1Painel[0]->setText("F3 - Listar vendas");
  janela->addWidget(StatusBar1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  MenuItem1 = new QAction(QString::fromUtf8("Corrigir o preço do ítem"), this);
  MenuItem1->setObjectName("MenuItem1");
  // The action is also added to the form itself, so Shift+F2 works anywhere in the window without
  // opening the menu.
  MenuItem1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
  MenuItem1->setShortcutContext(Qt::WindowShortcut);
  PopupMenu1->addAction(MenuItem1);
  addAction(MenuItem1);
}

void Tfrm_CadVendas::LigarEventos() {
  // The filter sees events of every widget in the application before their targets do.
  // EhDestaJanela then keeps only those of this window.
  qApp->installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_fechar_venda, pn_finalizar, img_comandas})
    w->setAttribute(Qt::WA_Hover);
  // Wraps a callable so that, when the signal fires, it runs through ExecutarHandler.
  auto handler = [](auto metodo) { return [metodo] { ExecutarHandler(metodo); }; };
  connect(btn_listarvendas, &QPushButton::clicked, this, handler([] { AbrirListaVendas(*ModuloDadosVendas); }));
  connect(btn_finalizar, &QPushButton::clicked, this, handler([this] { btn_finalizarClick(); }));
  connect(btn_fechar, &QPushButton::clicked, this, handler([this] { btn_fecharClick(); }));
  connect(btn_enviar_xml, &QPushButton::clicked, this, handler([this] { btn_enviar_xmlClick(); }));
  connect(img_comandas, &QToolButton::clicked, this, handler([] { AbrirQuadroComandas(*ModuloDadosVendas); }));
  connect(MenuItem1, &QAction::triggered, this, handler([this] { MenuItem1Click(); }));
  connect(DBGVendas, &QTableView::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DBGVendas->viewport()->mapToGlobal(p)); });
  // Any focus change in the application recolours the grid: the highlight is on when the new focus
  // is the grid or a widget inside it, such as its cell editor.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
    FocoNaGrade(agora && (agora == DBGVendas || DBGVendas->isAncestorOf(agora)));
  });
  // The cart's data change: every reset, edit, removal and move of the row.
  auto mudou = handler([this] { ds_VendasTempDataChange(); });
  connect(ds_VendasTemp, &QAbstractItemModel::modelReset, this, mudou);
  connect(ds_VendasTemp, &QAbstractItemModel::dataChanged, this, mudou);
  connect(ds_VendasTemp, &QAbstractItemModel::rowsRemoved, this, mudou);
  connect(DBGVendas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, mudou);
  // An edit the grid posted by itself (focus moved, Tab) and the cart refused.
  connect(FEditor, &QAbstractItemDelegate::closeEditor, this, [this] {
    const std::string recusa = FEditor->TomarRecusa();
    if (!recusa.empty()) ModuloDadosVendas->MostrarMensagem("Atenção", recusa);
  }, Qt::QueuedConnection);
}

bool Tfrm_CadVendas::EhDestaJanela(QObject* obj) const {
  // True only for widgets whose top-level window is this form; objects that are not widgets never
  // match.
  return obj->isWidgetType() && static_cast<QWidget*>(obj)->window() == this;
}

bool Tfrm_CadVendas::eventFilter(QObject* obj, QEvent* ev) {
  const QEvent::Type tipo = ev->type();
  // Only key presses and releases, mouse releases, double clicks and hover changes are looked at.
  // Anything else goes straight to its target.
  if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::MouseButtonRelease &&
      tipo != QEvent::MouseButtonDblClick && tipo != QEvent::HoverEnter && tipo != QEvent::HoverLeave)
    return false;
  if (!EhDestaJanela(obj)) {
    // A key pressed in another window (a modal form that closed on it) is not ours.
    if (tipo == QEvent::KeyPress) FTeclasPressionadas.erase(static_cast<QKeyEvent*>(ev)->key());
    return false;
  }
  int key = 0;
  Qt::KeyboardModifiers shift;
  if (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) {
    auto* tecla = static_cast<QKeyEvent*>(ev);
    // Auto-repeat sends release and press pairs while a key is held. The releases are ignored, so
    // only the real release can run a command.
    if (tecla->isAutoRepeat() && tipo == QEvent::KeyRelease) return false;
    key = tecla->key();
    shift = tecla->modifiers();
  }
  const int original = key;
  if (tipo == QEvent::KeyRelease) {
    // Only the release of a key pressed here is a command: the F10 that
    // closed the payment form must not start a new sale on its way up.
    if (FTeclasPressionadas.erase(key) == 0) return false;
    // KeyPreview: the form sees the release before the focused control.
    ExecutarHandler([&] { FormKeyUp(key, shift); });
    // The handlers signal that they consumed a key by setting it to 0, and only then is the event
    // swallowed. FormKeyUp as shown never does this, so releases always reach the focused control.
    return key == 0 && original != 0;
  }
  if (tipo == QEvent::KeyPress) {
    // A set, so repeated presses of a held key are stored once. F5 pressed and released here is
    // inserted, then erased, and FormKeyUp runs once.
    FTeclasPressionadas.insert(key);
    if (obj == edt_Produto)
      ExecutarHandler([&] { edt_ProdutoKeyDown(key, shift); });
    else if (obj == edt_Cliente || obj == edt_Nome_do_consumidor || obj == edt_cpf)
      ExecutarHandler([&] { edt_ClienteKeyDown(key, shift); });
    else if (obj == DBGVendas || DBGVendas->isAncestorOf(static_cast<QWidget*>(obj)))
      ExecutarHandler([&] { DBGVendasKeyDown(key, shift); });
    // For example, Enter in edt_Cliente is zeroed by edt_ClienteKeyDown, so the line edit never
    // receives it.
    return key == 0 && original != 0;
  }
  if (tipo == QEvent::MouseButtonDblClick && obj == edt_Cliente) {
    ExecutarHandler([this] { edt_ClienteDblClick(); });
    // Consumed, so the double click opens the customer search instead of selecting a word.
    return true;
  }
  if (tipo == QEvent::MouseButtonRelease && obj == lbl_fechar_venda)
    ExecutarHandler([this] { lbl_fechar_vendaClick(); });
  else if (tipo == QEvent::MouseButtonRelease && obj == pn_finalizar)
    ExecutarHandler([this] { pn_finalizarClick(); });
  else if ((tipo == QEvent::HoverEnter || tipo == QEvent::HoverLeave) && obj == img_comandas) {
    // The hover icons come from files next to the program. When a file is missing, the current
    // icon stays.
    const QString arquivo = QString::fromStdString(ModuloDadosVendas->ArquivoDoPrograma(
        tipo == QEvent::HoverEnter ? "comanda_on.png" : "comanda_off.png"));
    if (QFile::exists(arquivo)) img_comandas->setIcon(QIcon(arquivo));
  } else if ((tipo == QEvent::HoverEnter || tipo == QEvent::HoverLeave) && obj == lbl_fechar_venda) {
    PintarFundo(Shape1, tipo == QEvent::HoverEnter ? Qt::red : Qt::green);
  } else if ((tipo == QEvent::HoverEnter || tipo == QEvent::HoverLeave) && obj == pn_finalizar) {
    PintarFundo(pn_finalizar, tipo == QEvent::HoverEnter ? Qt::red : Qt::black);
  }
  // Mouse and hover events are always passed on to their targets.
  return false;
}

void Tfrm_CadVendas::showEvent(QShowEvent* ev) {
  QWidget::showEvent(ev);
  // Show events sent by the window system, such as a restore, are skipped. Only a show made by the
  // program runs FormShow, which starts a new sale.
  if (!ev->spontaneous()) ExecutarHandler([this] { FormShow(); });
}

void Tfrm_CadVendas::closeEvent(QCloseEvent* ev) {
  // FormCloseQuery always allows; FormClose ends the program.
  ev->accept();
  // Cleared before deletion, so VisorDaTelaDeVendas stops reaching this form's memo. deleteLater
  // frees the form once control is back in the event loop.
  if (frm_CadVendas == this) frm_CadVendas = nullptr;
  deleteLater();
  QCoreApplication::quit();
}

void Tfrm_CadVendas::LigarCarrinho() {
  // The data module is created after this form: the grid meets its cart here.
  if (ds_VendasTemp->sourceModel() == ModuloDadosVendas->qry_Vendas_Temp) return;
  ds_VendasTemp->setSourceModel(ModuloDadosVendas->qry_Vendas_Temp);
  DBGVendas->setColumnHidden(TCarrinhoModelo::colCDCONTROLE, true);
  // The description takes what the other columns leave, which take only what
  // their titles and widest values need, and wraps a long name over more
  // lines of its row instead of cutting it.
  DBGVendas->horizontalHeader()->setSectionResizeMode(TCarrinhoModelo::colPRODUTO,
                                                      QHeaderView::Stretch);
  DBGVendas->setWordWrap(true);
  // Rows grow to fit a wrapped description but never get shorter than the default height of 34
  // pixels.
  DBGVendas->verticalHeader()->setMinimumSectionSize(DBGVendas->verticalHeader()->defaultSectionSize());
  DBGVendas->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  AjustarLarguras(*DBGVendas, {{TCarrinhoModelo::colCDPRODUTO, 80},
                               {TCarrinhoModelo::colUN, 50, kAmostraUnidadeDoCarrinho},
                               {TCarrinhoModelo::colQTDE, 80},
                               {TCarrinhoModelo::colVALORUNITARIO, 0, kAmostraValor},
                               {TCarrinhoModelo::colVALORTOTAL, 0, kAmostraValor}},
                  false);
}

void Tfrm_CadVendas::FormShow() {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  LigarCarrinho();
  // Each show drops any ticket loaded before it.
  m.Estado.ComandaCarregada.clear();
  if (!m.Conexao.Connected()) {
    // The start has told why, once; each entry tells it again.
    StatusBar1Painel[0]->setText(QString::fromStdString(m.Conexao.DatabaseName));
    edt_Produto->setFocus();
    move(0, 0);
    return;
  }
  TConfiguracoes parametro;
  m.LerParametro("USACOMANDA", parametro);
  // With no screen, a width of 1024 is assumed.
  const int larguraTela = screen() ? screen()->geometry().width() : 1024;
  const bool usaComanda = parametro.valor == "S";
  pn_opcoes->setVisible(usaComanda);
  // The division comes first. A 1366-pixel screen gives 13 × 75 = 975 pixels with tickets and 1300
  // without them.
  gb_da_Grid->setFixedWidth(larguraTela / 100 * (usaComanda ? 75 : 100));
  // No customer is chosen at the start.
  m.Estado.CodigoCliente = 0;
  StatusBar1Painel[0]->setText(QString::fromStdString(m.Conexao.DatabaseName));
  m.LerParametro("AMBIENTE_NFCE", parametro);
  // Only the value "1" means production; any other value, including an empty one, shows
  // homologation.
  StatusBar1Painel[1]->setText(parametro.valor == "1" ? QString::fromUtf8("Ambiente de Produção")
                                                      : QString::fromUtf8("Ambiente de Homologação"));
  m.LerParametro("EMITENTEPADRAONFCE", parametro);
  TEmitente emitente;
  m.LerEmitente(orv::StrToInt(parametro.valor), emitente);
  lbl_empresa->setText(QString::fromStdString(emitente.RAZAOSOCIAL));
  lbl_endereco->setText(QString::fromStdString(emitente.LOGRADOURO + ", " + emitente.NUMERO));
  edt_Produto->setFocus();
  move(0, 0);
  // Ends by starting a new sale, with the cart and customer fields reset.
  btn_fecharClick();
}

// The modifiers are ignored, so Shift+F5, for example, also finishes the sale.
void Tfrm_CadVendas::FormKeyUp(int& Key, Qt::KeyboardModifiers) {
  switch (Key) {
    case Qt::Key_F2: edt_Produto->setFocus(); break;
    case Qt::Key_F3: AbrirListaVendas(*ModuloDadosVendas); break;
    case Qt::Key_F5:
      ExigirBancoAberto(*ModuloDadosVendas);  // else the empty cart would be blamed
      // A refused cell edit shows its reason and calls Abort, which ends F5 before the empty
      // check.
      PostarEdicaoDaGrade();
      if (GradeVazia()) {
        ModuloDadosVendas->MostrarMensagem("Atenção", "Não existe nenhum ítem informado nesta  venda");
      } else {
        // The NFC-e carries the CPF: F5 refuses a wrong one as the button does.
        ConferirCPF();
        // F5 reaches ConfirmarVenda only when the database is open, no cell edit was refused, the
        // cart has items and the CPF passed the check.
        ConfirmarVenda(*this);
      }
      break;
    case Qt::Key_F8: edt_ClienteDblClick(); break;
    case Qt::Key_F10: lbl_fechar_vendaClick(); break;
    default: break;
  }
}

void Tfrm_CadVendas::NovaVenda() {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  // Cancelar runs before EsquecerVendaAnterior.
  FEditor->Cancelar();  // an edit in progress goes with the cart
  EsquecerVendaAnterior(m);
  edt_Produto->clear();
  edt_Produto->setFocus();
  // The last sale's customer never reaches the next one.
  edt_Cliente->setText("CONSUMIDOR FINAL");
  edt_Nome_do_consumidor->clear();
  edt_cpf->clear();
  LimparDetalhes();
  // The total is whatever TotalVendaTemporaria reports once the previous sale is forgotten.
  lbl_total_da_venda->setText(QString::fromStdString(FormatarValor(m.TotalVendaTemporaria())));
}

void Tfrm_CadVendas::lbl_fechar_vendaClick() {
  NovaVenda();
  // F10 and a click on "Nova Venda" also forget the loaded ticket; the button does not.
  ModuloDadosVendas->Estado.ComandaCarregada.clear();
}

void Tfrm_CadVendas::btn_fecharClick() { NovaVenda(); }

void Tfrm_CadVendas::ConferirCPF() {
  // An empty CPF passes. A CPF that fails CPFConfere gets a warning, takes the focus and aborts
  // the caller.
  if (!edt_cpf->text().isEmpty() && !CPFConfere(edt_cpf->text().toStdString())) {
    ModuloDadosVendas->MostrarMensagem("Atenção", "CPF informado não é válido!");
    edt_cpf->setFocus();
    Abort();
  }
}

void Tfrm_CadVendas::btn_finalizarClick() {
  // The button checks the CPF first; pn_finalizarClick alone, reached by a click on the panel,
  // does not.
  ConferirCPF();
  pn_finalizarClick();
}

void Tfrm_CadVendas::pn_finalizarClick() {
  ExigirBancoAberto(*ModuloDadosVendas);
  PostarEdicaoDaGrade();
  if (GradeVazia())
    ModuloDadosVendas->MostrarMensagem("Atenção", "Você não informou nenhum ítem nessa venda!");
  else
    ConfirmarVenda(*this);
}

void Tfrm_CadVendas::BuscarCliente(bool focarProduto) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  {
    // The search dialog sits in its own block, so it is destroyed before the chosen customer is
    // read.
    Tfrm_buscar_cliente busca(this);
    busca.exec();
  }
  TCliente cliente;
  // Whatever code the search left in Estado.CodigoCliente is read back. Closing the search without
  // a choice leaves that code, and the name reloads from it.
  m.LerCliente(m.Estado.CodigoCliente, cliente);
  edt_Cliente->setText(QString::fromStdString(cliente.NOME));
  if (focarProduto) edt_Produto->setFocus();
}

void Tfrm_CadVendas::edt_ClienteDblClick() { BuscarCliente(true); }

void Tfrm_CadVendas::edt_ClienteKeyDown(int& Key, Qt::KeyboardModifiers) {
  // Also serves the consumer-name and CPF fields, but the choice below depends only on
  // edt_Cliente's text.
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  // With a customer name present, Enter moves on to the product. With an empty name it opens the
  // search, and the focus stays where it is.
  if (!edt_Cliente->text().isEmpty()) edt_Produto->setFocus();
  else BuscarCliente(false);
}

bool Tfrm_CadVendas::GradeVazia() const {
  const TCarrinhoModelo* carrinho = ModuloDadosVendas->qry_Vendas_Temp;
  // An inactive cart counts as empty.
  return !carrinho->Active() || carrinho->rowCount() == 0;
}

void Tfrm_CadVendas::PostarEdicaoDaGrade() {
  // Without an open cell editor, there is nothing to post.
  if (!FEditor->EditorAberto()) return;
  FEditor->Postar();
  const std::string recusa = FEditor->TomarRecusa();
  if (!recusa.empty()) {
    ModuloDadosVendas->MostrarMensagem("Atenção", recusa);
    // Abort stops the caller (F5, finishing the sale or correcting a price) once the refusal has
    // been shown.
    Abort();
  }
}

int32_t Tfrm_CadVendas::ProdutoDaLinhaAtual() const {
  const TCarrinhoModelo* carrinho = ModuloDadosVendas->qry_Vendas_Temp;
  const int linha = DBGVendas->currentIndex().row();
  // Returns 0 when the cart is inactive or the current row is outside it.
  if (!carrinho->Active() || linha < 0 || linha >= carrinho->rowCount()) return 0;
  return carrinho->Itens()[static_cast<size_t>(linha)].CDPRODUTO;
}

void Tfrm_CadVendas::DBGVendasKeyDown(int& Key, Qt::KeyboardModifiers) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  const QModelIndex atual = DBGVendas->currentIndex();
  if (Key == Qt::Key_Delete) {
    // Key is left unchanged, so the open editor still receives its own Delete.
    if (FEditor->EditorAberto()) return;  // the editor's own Delete
    Key = 0;
    const TCarrinhoModelo* carrinho = m.qry_Vendas_Temp;
    // With no valid current row, nothing is deleted, but the cart is still reloaded and the total
    // refreshed.
    if (carrinho->Active() && atual.isValid() && atual.row() < carrinho->rowCount())
      m.ExcluirItemTemporario(carrinho->Itens()[static_cast<size_t>(atual.row())].CDCONTROLE);
    m.AbrirVendaTemporaria();
    AtualizarTotal();
    edt_Produto->setFocus();
    return;
  }
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  // A pending edit is posted first, so the stock check below sees the quantity just typed.
  PostarEdicaoDaGrade();
  if (!atual.isValid()) return;
  const int linha = atual.row();
  switch (atual.column()) {
    // Enter walks code, quantity, unit price and back to the code. Enter on the code column
    // returns to the product entry.
    case TCarrinhoModelo::colCDPRODUTO: edt_Produto->setFocus(); break;
    case TCarrinhoModelo::colQTDE: {
      DBGVendas->setCurrentIndex(ds_VendasTemp->index(linha, TCarrinhoModelo::colVALORUNITARIO));
      // The item is copied, so its values survive the deletion below.
      const TItemCarrinho item = m.qry_Vendas_Temp->Itens().at(static_cast<size_t>(linha));
      tProduto produto;
      m.LerProduto(item.CDPRODUTO, produto);
      TConfiguracoes estoqueNegativo;
      m.LerParametro("VENDECOMESTOQUENEGATIVO", estoqueNegativo);
      // For example, a quantity of 5 against a stock of 3 removes the item, but only when
      // VENDECOMESTOQUENEGATIVO is exactly "N". Any other value keeps it.
      if (item.QTDE > produto.QTESTOQUE && estoqueNegativo.valor == "N") {
        m.MostrarMensagem("Atenção",
                          "Você informou uma quantidade deste produto que NÃO tem disponível no estoque");
        m.ExcluirItemTemporario(item.CDCONTROLE);
        m.AbrirVendaTemporaria();
      }
      break;
    }
    case TCarrinhoModelo::colVALORUNITARIO:
      DBGVendas->setCurrentIndex(ds_VendasTemp->index(linha, TCarrinhoModelo::colCDPRODUTO));
      break;
    default: break;
  }
}

void Tfrm_CadVendas::MenuItem1Click() {
  PostarEdicaoDaGrade();
  tProduto produto;
  // The product is the one on the grid's current row, and CorrigirPreco starts from its current
  // sale price as text.
  ModuloDadosVendas->LerProduto(ProdutoDaLinhaAtual(), produto);
  ModuloDadosVendas->CorrigirPreco(produto.CDPRODUTO, FormatarNumero(produto.VLPRECOVENDA));
}

void Tfrm_CadVendas::AtualizarTotal() {
  // The running total comes from TotalDoCarrinho.
  lbl_total_da_venda->setText(QString::fromStdString(FormatarValor(ModuloDadosVendas->TotalDoCarrinho())));
}

void Tfrm_CadVendas::LimparDetalhes() {
  for (QLabel* p : {pn_csosn, pn_cfop, pn_ncm, pn_qtestoque}) p->clear();
}

void Tfrm_CadVendas::ds_VendasTempDataChange() {
  // Until the cart is active, the total and the panels keep their last text.
  if (!ModuloDadosVendas->qry_Vendas_Temp->Active()) return;
  AtualizarTotal();
  tProduto produto;
  // Details of the current row's product. With no valid row, the product code is 0.
  ModuloDadosVendas->LerProduto(ProdutoDaLinhaAtual(), produto);
  pn_csosn->setText(QString::fromStdString("CST : " + produto.CSOSN));
  pn_cfop->setText(QString::fromStdString("CFOP : " + produto.CFOP));
  pn_ncm->setText(QString::fromStdString("NCM : " + produto.NCM));
  pn_qtestoque->setText(QString::fromStdString("Est. Disponivel : " + FormatarNumero(produto.QTESTOQUE)));
}

void Tfrm_CadVendas::FocoNaGrade(bool dentro) {
  // Inside the grid: a sky-blue frame and the tooltip background colour. Outside it: the button
  // colour and a white grid.
  PintarFundo(gb_da_Grid, dentro ? kAzulCeu : palette().color(QPalette::Button));
  QPalette p = DBGVendas->palette();
  p.setColor(QPalette::Base, dentro ? palette().color(QPalette::ToolTipBase) : QColor(Qt::white));
  DBGVendas->setPalette(p);
}

}  // namespace pdv

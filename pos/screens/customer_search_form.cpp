/*
 * A customer search dialog over the data module's shared qry_Clientes: each change of the typed
 * name reruns BuscarClientes, and the grid shows that query. Down, Enter or Return in the name box
 * moves to the grid and makes the first row current. Enter or a double click writes the chosen
 * CDCLIENTE to Estado.CodigoCliente and accepts the dialog. Each row change or query reset checks
 * ClienteTemDebito again to show or hide "Verificar contas". Every handler runs through
 * ExecutarHandler, so an error shows a dialog instead of leaving the event loop.
 */
#include "pos/screens/customer_search_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "pos/data/data_module.h"
#include "pos/screens/form_helpers.h"
#include "pos/screens/receivables_form.h"
#include "pos/screens/quick_customer_form.h"

namespace pdv {

Tfrm_buscar_cliente::Tfrm_buscar_cliente(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_buscar_cliente");
  setWindowTitle("Buscar clientes cadastrados");
  resize(820, 480);
  auto* coluna = new QVBoxLayout(this);
  auto* dica = new QLabel("Digite o nome do cliente e aperte a setinha para baixo para ir para a lista", this);
  coluna->addWidget(dica);
  edt_NomeCliente = Criar<QLineEdit>(this, "edt_NomeCliente");
  edt_NomeCliente->setToolTip(dica->text());
  UsarMaiusculas(edt_NomeCliente);
  QFont entrada = edt_NomeCliente->font();
  entrada.setPixelSize(20);
  edt_NomeCliente->setFont(entrada);
  coluna->addWidget(edt_NomeCliente);

  TModuloDadosVendas& m = *ModuloDadosVendas;
  m.qry_Clientes->clear();  // empty until something is typed
  dbg_Clientes = Criar<QTableView>(this, "dbg_Clientes");
  dbg_Clientes->setToolTip("Selecione o cliente desejado e aperte ENTER");
  dbg_Clientes->setModel(m.qry_Clientes);
  dbg_Clientes->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbg_Clientes->setSelectionMode(QAbstractItemView::SingleSelection);
  dbg_Clientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbg_Clientes->verticalHeader()->hide();
  dbg_Clientes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  dbg_Clientes->horizontalHeader()->setStretchLastSection(true);
  coluna->addWidget(dbg_Clientes, 1);

  auto* rodape = new QHBoxLayout;
  btn_cadastrar_cliente = Criar<QPushButton>(this, "btn_cadastrar_cliente", QString("Cadastrar cliente"));
  btn_contas = Criar<QPushButton>(this, "btn_contas", QString("Verificar contas"));
  // Hidden until the selected customer has a debt; ClienteSelecionadoMudou toggles it.
  btn_contas->hide();
  for (QPushButton* b : {btn_cadastrar_cliente, btn_contas}) {
    // Not auto-default, so Enter typed in the name box or the grid does not press a footer button.
    b->setAutoDefault(false);
    b->setMinimumHeight(36);
    rodape->addWidget(b);
  }
  rodape->addStretch();
  coluna->addLayout(rodape);

  connect(edt_NomeCliente, &QLineEdit::textChanged, this,
          [this] { ExecutarHandler([this] { edt_NomeClienteChange(); }); });
  connect(dbg_Clientes, &QTableView::doubleClicked, this,
          [this] { ExecutarHandler([this] { dbg_ClientesDblClick(); }); });
  connect(dbg_Clientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ExecutarHandler([this] { ClienteSelecionadoMudou(); }); });
  // A new search resets the model without changing the current row, so the button is checked again
  // here as well.
  connect(m.qry_Clientes, &QAbstractItemModel::modelReset, this,
          [this] { ExecutarHandler([this] { ClienteSelecionadoMudou(); }); });
  connect(btn_contas, &QPushButton::clicked, this, [this] { ExecutarHandler([this] { btn_contasClick(); }); });
  connect(btn_cadastrar_cliente, &QPushButton::clicked, this,
          [this] { ExecutarHandler([this] { btn_cadastrar_clienteClick(); }); });
  edt_NomeCliente->installEventFilter(this);
  dbg_Clientes->installEventFilter(this);
}

Tfrm_buscar_cliente::~Tfrm_buscar_cliente() {
  // The query belongs to the data module and outlives the dialog; it is emptied so the next
  // opening starts blank. The check covers a data module that is already gone.
  if (ModuloDadosVendas) ModuloDadosVendas->qry_Clientes->clear();
}

void Tfrm_buscar_cliente::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  // Focus goes to the name box each time the dialog is shown.
  edt_NomeCliente->setFocus();
}

bool Tfrm_buscar_cliente::eventFilter(QObject* obj, QEvent* ev) {
  if (ev->type() != QEvent::KeyPress) return false;
  int key = static_cast<QKeyEvent*>(ev)->key();
  // The handlers take Key by reference and set it to 0 when they use it.
  if (obj == edt_NomeCliente) ExecutarHandler([&] { edt_NomeClienteKeyDown(key); });
  else if (obj == dbg_Clientes) ExecutarHandler([&] { dbg_ClientesKeyDown(key); });
  // Returning true only when a handler zeroed the key keeps the widget from acting on it as well;
  // every other key goes on normally.
  return key == 0;
}

void Tfrm_buscar_cliente::edt_NomeClienteChange() {
  ModuloDadosVendas->BuscarClientes(edt_NomeCliente->text().toStdString());
}

void Tfrm_buscar_cliente::edt_NomeClienteKeyDown(int& Key) {
  if (Key != Qt::Key_Down && Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  // Zeroed so that the line edit and the dialog do not also handle the key.
  Key = 0;
  dbg_Clientes->setFocus();
  // With no current row, the first row is made current so that the next Enter picks it; on an
  // empty list nothing is selected.
  if (!dbg_Clientes->currentIndex().isValid() && ModuloDadosVendas->qry_Clientes->rowCount() > 0)
    dbg_Clientes->setCurrentIndex(ModuloDadosVendas->qry_Clientes->index(0, 0));
}

int32_t Tfrm_buscar_cliente::ClienteSelecionado() const {
  const QModelIndex atual = dbg_Clientes->currentIndex();
  if (!atual.isValid()) return 0;
  // The code is read from the query record of the current row, not from the cell that is shown.
  return ModuloDadosVendas->qry_Clientes->record(atual.row()).value("CDCLIENTE").toInt();
}

void Tfrm_buscar_cliente::dbg_ClientesKeyDown(int& Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
  Key = 0;
  dbg_ClientesDblClick();
}

void Tfrm_buscar_cliente::dbg_ClientesDblClick() {
  // Does nothing when no row is current, so Estado keeps its earlier value.
  if (!dbg_Clientes->currentIndex().isValid()) return;
  ModuloDadosVendas->Estado.CodigoCliente = ClienteSelecionado();
  accept();
}

void Tfrm_buscar_cliente::ClienteSelecionadoMudou() {
  const int32_t cliente = ClienteSelecionado();
  // 0 means no row, and then the debt query is skipped.
  btn_contas->setVisible(cliente != 0 && ModuloDadosVendas->ClienteTemDebito(cliente));
}

void Tfrm_buscar_cliente::btn_contasClick() {
  const QModelIndex atual = dbg_Clientes->currentIndex();
  if (!atual.isValid()) return;
  ModuloDadosVendas->Estado.CodigoCliente = ClienteSelecionado();
  AbrirContasReceber(*ModuloDadosVendas, ModuloDadosVendas->Estado.CodigoCliente,
                     ModuloDadosVendas->qry_Clientes->record(atual.row()).value("NOME").toString().toStdString());
}

void Tfrm_buscar_cliente::btn_cadastrar_clienteClick() {
  // Modal; the search is not run again after it closes.
  Tfrm_cad_cliente cadastro(this);
  cadastro.exec();
}

}  // namespace pdv

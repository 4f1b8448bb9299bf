/*
 * Shows one customer's receivables in one grid and the items of the selected one's sale in a
 * second grid, both over query models owned by the data module. Abrir records the customer, lists
 * the receivables and shows the open total. Every change of the current row reloads the items and
 * shows or hides the settle buttons. A double click toggles a row's mark, and full settlement
 * needs a marked row. Actions run through Executar, which turns errors into messages. done clears
 * the marks and both models however the dialog closes.
 */
#include "pos/screens/receivables_form.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/screens/grid_columns.h"

namespace pdv {

namespace {

// The background of the selected row when its SITUACAO has a colour, so that the red, olive or
// blue text stays readable.
const QColor kFundoContaSelecionada(255, 250, 205);

// Any other text, including an empty one, gives an invalid QColor, and paint then keeps the
// default palette.
QColor CorDaSituacao(const QString& situacao) {
  if (situacao == "CONTA EM ABERTO") return QColor(255, 0, 0);
  if (situacao == "PARCIALMENTE PAGO") return QColor(128, 128, 64);
  if (situacao == "TOTALMENTE PAGO") return QColor(0, 0, 255);
  return {};
}

constexpr int kColunaMarcado = 0;

constexpr int kColunaDevido = 4, kColunaPago = 5;

// Check box in "Selecionado"; the other cells bold, coloured by SITUACAO; the
// selected row on a pale background on which every colour stays readable.
class TDesenhoContas : public TDesenhoGrade {
 public:
  // The base painter receives the devido and pago columns, 4 and 5.
  explicit TDesenhoContas(QObject* parent) : TDesenhoGrade(parent, {kColunaDevido, kColunaPago}) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* estilo, const QModelIndex& indice) const override {
    TDesenhoGrade::initStyleOption(estilo, indice);
    // Only the "Selecionado" check-box column keeps the normal weight.
    if (indice.column() != kColunaMarcado) estilo->font.setBold(true);
  }

 public:
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    if (indice.column() == kColunaMarcado) {
      pintor->fillRect(opcao.rect, opcao.palette.base());
      QStyleOptionButton caixa;
      // A 16 by 16 box centred in the cell, drawn over the cell's base colour. It is checked only
      // when the value is exactly "S".
      caixa.rect = QRect(opcao.rect.center() - QPoint(8, 8), QSize(16, 16));
      caixa.state = QStyle::State_Enabled |
                    (indice.data().toString() == "S" ? QStyle::State_On : QStyle::State_Off);
      QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, pintor);
      return;
    }
    QStyleOptionViewItem estilo(opcao);
    const auto* modelo = qobject_cast<const QSqlQueryModel*>(indice.model());
    // A model that is not a QSqlQueryModel yields an empty situation, and so no colour.
    const QColor cor =
        CorDaSituacao(modelo ? modelo->record(indice.row()).value("SITUACAO").toString() : QString());
    if (cor.isValid()) {
      estilo.palette.setColor(QPalette::Text, cor);
      estilo.palette.setColor(QPalette::HighlightedText, cor);
      // Text and highlighted text share the one colour, so a row keeps its colour when selected;
      // only the highlight is swapped for the pale background.
      estilo.palette.setColor(QPalette::Highlight, kFundoContaSelecionada);
    }
    TDesenhoGrade::paint(pintor, estilo, indice);
  }
};

QPushButton* Botao(QWidget* pai, const char* nome, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(nome);
  return b;
}

}  // namespace

Tfrm_ListacontasReceber::Tfrm_ListacontasReceber(TModuloDadosVendas& modulo, QWidget* parent)
    : QDialog(parent), FModulo(modulo) {
  setObjectName("frm_ListacontasReceber");
  setWindowTitle("Contas à receber");
  resize(1016, 650);
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(4, 4, 4, 4);
  pn_Cliente = new QLabel(this);
  pn_Cliente->setObjectName("pn_Cliente");
  QFont grande = pn_Cliente->font();
  grande.setPointSize(14);
  grande.setBold(true);
  pn_Cliente->setFont(grande);
  pn_Cliente->setAlignment(Qt::AlignCenter);
  coluna->addWidget(pn_Cliente);

  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  // Both grids show models owned by the data module. The form only reads them, and clears them in
  // done.
  DBGrid1->setModel(FModulo.qry_ContasReceber);
  DBGrid1->setItemDelegate(new TDesenhoContas(DBGrid1));
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  DBGrid1->verticalHeader()->hide();
  coluna->addWidget(DBGrid1, 3);
  PopupMenu1 = new QMenu(this);
  Imprimirrecibodestaconta1 = PopupMenu1->addAction("Imprimir recibo desta conta");
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
  connect(Imprimirrecibodestaconta1, &QAction::triggered, this,
          [this] { Executar([this] { Imprimirrecibodestaconta1Click(); }); });
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Executar([this] { DBGrid1DblClick(); }); });
  // Each move to another receivable reloads that sale's items and the visibility of the buttons.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { Executar([this] { ContaSelecionada(); }); });

  auto* titulo = new QLabel("O que foi comprado", this);
  titulo->setFont(grande);
  coluna->addWidget(titulo);
  DBGrid2 = new QTableView(this);
  DBGrid2->setObjectName("DBGrid2");
  DBGrid2->setModel(FModulo.Qry_Itens_da_Venda);
  DBGrid2->setItemDelegate(new TDesenhoGrade(DBGrid2, {4, 5}));
  DBGrid2->verticalHeader()->hide();
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  coluna->addWidget(DBGrid2, 2);

  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel("Total devedor", this));
  lbl_total_devedor = new QLabel(this);
  lbl_total_devedor->setObjectName("lbl_total_devedor");
  lbl_total_devedor->setFont(grande);
  lbl_total_devedor->setStyleSheet("color: rgb(255,0,0);");
  rodape->addWidget(lbl_total_devedor);
  rodape->addStretch();
  btn_baixar_parcial = Botao(this, "btn_baixar_parcial", "Baixar receber valor parcial");
  btn_baixar = Botao(this, "btn_baixar", "Baixar receber referente à venda toda");
  rodape->addWidget(btn_baixar_parcial);
  rodape->addWidget(btn_baixar);
  coluna->addLayout(rodape);
  connect(btn_baixar_parcial, &QPushButton::clicked, this,
          [this] { Executar([this] { btn_baixar_parcialClick(); }); });
  connect(btn_baixar, &QPushButton::clicked, this, [this] { Executar([this] { btn_baixarClick(); }); });
}

// EAbort ends an action silently. Other std::exception errors are shown in a message. Any other
// exception type is not caught here.
template <class F>
void Tfrm_ListacontasReceber::Executar(F&& acao) {
  try {
    acao();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void Tfrm_ListacontasReceber::Abrir(int32_t CDCLIENTE, const std::string& NOME) {
  pn_Cliente->setText(QString::fromStdString(NOME));
  // Stored before Reabrir, which reads the customer code from Estado.
  FModulo.Estado.CodigoCliente = CDCLIENTE;
  // With 0, the first row is selected unless a row has CDCONTROLE 0.
  Reabrir(0);
  std::string saldo;
  // SaldoDevedorCliente fills saldo as text, and that text is shown as it comes.
  FModulo.SaldoDevedorCliente(CDCLIENTE, saldo);
  lbl_total_devedor->setText(QString::fromStdString(saldo));
}

// Reopens the list on the row of CDCONTROLE (the first row when it is not there).
void Tfrm_ListacontasReceber::Reabrir(int32_t CDCONTROLE) {
  FModulo.ContasDoCliente(FModulo.Estado.CodigoCliente);
  // Widths for the first nine columns. Columns from the tenth on are hidden.
  const int larguras[] = {95, 0, 95, 120, 120, 120, 150, 120, 130};
  std::vector<TLarguraColuna> colunas;
  for (int c = 0; c < FModulo.qry_ContasReceber->columnCount(); ++c) {
    DBGrid1->setColumnHidden(c, c >= 9);
    if (c < 9) colunas.push_back({c, larguras[c]});
  }
  // Indexes 4 and 5 of colunas only match columns 4 and 5 because the loop pushes columns in order
  // from 0.
  colunas[kColunaDevido].amostra = colunas[kColunaPago].amostra = kAmostraValor;
  AjustarLarguras(*DBGrid1, colunas);
  // The last matching row wins, and with no match the first row stays. For example, rows with
  // CDCONTROLE 7, 12 and 15 and a target of 12 give linha 1.
  int linha = 0;
  for (int i = 0; i < FModulo.qry_ContasReceber->rowCount(); ++i)
    if (FModulo.qry_ContasReceber->record(i).value("CDCONTROLE").toInt() == CDCONTROLE) linha = i;
  if (FModulo.qry_ContasReceber->rowCount() > 0)
    DBGrid1->setCurrentIndex(FModulo.qry_ContasReceber->index(linha, 1));
  // Called directly, because setCurrentIndex emits no row change when the row index is the same,
  // and is skipped entirely on an empty list.
  ContaSelecionada();
}

QVariant Tfrm_ListacontasReceber::Campo(const char* coluna) const {
  const QModelIndex atual = DBGrid1->currentIndex();
  // With no current row, the result is an invalid QVariant, which reads as 0 or as empty text.
  if (!atual.isValid()) return {};
  return FModulo.qry_ContasReceber->record(atual.row()).value(coluna);
}

void Tfrm_ListacontasReceber::ContaSelecionada() {
  // With no receivable selected, the sale code is 0.
  FModulo.AbrirItensDaVenda(Campo("CODVENDA").toInt());
  const int larguras[] = {80, 300, 0, 40, 120, 120};
  std::vector<TLarguraColuna> colunas;
  for (int c = 0; c < FModulo.Qry_Itens_da_Venda->columnCount(); ++c) {
    DBGrid2->setColumnHidden(c, c >= 6);
    if (c < 6) colunas.push_back({c, larguras[c]});
  }
  colunas[3].amostra = kAmostraUnidade;
  colunas[4].amostra = colunas[5].amostra = kAmostraValor;
  AjustarLarguras(*DBGrid2, colunas);
  // Only "S" counts as settled. An empty field, from no selection, leaves both buttons visible.
  const bool aberta = Campo("QUITADA").toString() != "S";
  btn_baixar->setVisible(aberta);
  btn_baixar_parcial->setVisible(aberta);
}

void Tfrm_ListacontasReceber::DBGrid1DblClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  // The toggled account is stored in Estado.CodigoContaReceber and reused to put the selection
  // back on the same row.
  FModulo.Estado.CodigoContaReceber = Campo("CDCONTROLE").toInt();
  const bool marcado = Campo("MARCADO").toString() == "S";
  FModulo.MarcarContaReceber(FModulo.Estado.CodigoContaReceber, !marcado);
  Reabrir(FModulo.Estado.CodigoContaReceber);
}

void Tfrm_ListacontasReceber::btn_baixarClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  // Only a marked row can be settled in full. Abort ends the action, and Executar swallows it.
  if (Campo("MARCADO").toString() != "S") {
    FModulo.MostrarMensagem("Atenção", "Marque a linha para poder dar baixa, clique 2x no campo Selecionado");
    Abort();
  }
  // The amount due is read before QuitarConta. The receipt then prints that same amount for the
  // customer named by the row's CDCLIENTE.
  const double devido = Campo("VALOR_DEVIDO").toDouble();
  FModulo.QuitarConta(Campo("CDCONTROLE").toInt(), devido);
  TCliente cliente;
  FModulo.LerCliente(Campo("CDCLIENTE").toInt(), cliente);
  FModulo.ImprimirReciboPagamento(cliente.NOME, devido);
  close();
}

void Tfrm_ListacontasReceber::btn_baixar_parcialClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  // The partial settlement is handed to BaixarParcial with the account and sale codes, and the
  // form closes after it returns.
  FModulo.BaixarParcial(Campo("CDCONTROLE").toInt(), Campo("CODVENDA").toInt());
  close();
}

void Tfrm_ListacontasReceber::Imprimirrecibodestaconta1Click() {
  if (!DBGrid1->currentIndex().isValid()) return;
  TCliente cliente;
  FModulo.LerCliente(Campo("CDCLIENTE").toInt(), cliente);
  // The reprinted receipt shows the amount already paid, not the amount due.
  FModulo.ImprimirReciboPagamento(cliente.NOME, Campo("VALOR_PAGO").toDouble());
}

// accept, reject and close all pass through done, so every exit clears the marks and empties both
// shared models.
void Tfrm_ListacontasReceber::done(int resultado) {
  // Marks live only while the form is open: every row's mark is cleared.
  Executar([this] { FModulo.DesmarcarContasReceber(); });
  FModulo.qry_ContasReceber->clear();
  FModulo.Qry_Itens_da_Venda->clear();
  QDialog::done(resultado);
}

void AbrirContasReceber(TModuloDadosVendas& modulo, int32_t CDCLIENTE, const std::string& NOME) {
  // Built on the stack and shown modally, so the form lives only until exec returns.
  Tfrm_ListacontasReceber frm(modulo);
  frm.Abrir(CDCLIENTE, NOME);
  frm.exec();
}

}  // namespace pdv

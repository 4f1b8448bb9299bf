/*
 * A payment dialog where the operator spreads a sale's total over the payment methods from
 * LerFormasPagamento, one editable amount per grid row. The constructor builds the widgets,
 * registers the form as the global instance and as an application-wide event filter, and loads the
 * methods. A non-spontaneous show runs FormShow, which resets every amount to "0,00".
 * ValidarCelula checks each cell as it is set, Enter formats the row and recomputes the totals,
 * and F10 or the button runs FinalizarPagamento's checks before GravarFormasPagamento writes the
 * payments into the data module's state and accepts. FAtualizando keeps the code's own cell writes
 * out of validation, and FCelulaRecusada carries a refusal back to the Enter and F10 paths.
 */
#include "pos/screens/payment_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/util/number_format.h"
#include "pos/data/abort.h"
#include "pos/data/amount_rules.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/sale/payment_rules.h"
#include "pos/screens/app_helpers.h"
#include "pos/screens/grid_columns.h"

namespace pdv {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
Tfrm_cadforma_pagamento* frm_cadforma_pagamento = nullptr;

namespace {

// The mask for every amount the form writes into a cell or a total.
constexpr const char* kMascara = "#,#0.00";
constexpr const char* kValorInvalido = "Por favor, insira um valor numérico válido.";
// Room left on the screen for a window manager's title bar and frame.
constexpr int kBarraDeTitulo = 40;

std::string Formatar(double valor) { return orv::FormatFloatBr(valor, kMascara); }

// A handler's errors as the application shows them; a silent stop shows nothing.
template <typename F>
void Executar(F&& handler) {
  // EAbort is how the form's checks stop after showing their own message. Any other std::exception
  // is shown and the dialog stays open.
  try {
    handler();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

QLabel* Rotulo(QWidget* pai, const char* nome, const QString& texto) {
  auto* l = new QLabel(texto, pai);
  // A null name leaves the label's object name unset, as for the fixed captions.
  if (nome) l->setObjectName(QString::fromLatin1(nome));
  return l;
}

}  // namespace

// Example: "12,5" matches and becomes "12.5", giving 12.5, and ",5" gives 0.5. "abc" or "1,2,3"
// fail the pattern and return false with valor untouched.
bool LerValorDigitado(const std::string& texto, double& valor) {
  // Blanks around, an optional sign, digits with an optional comma part or a comma with digits,
  // then an optional exponent. An empty text never matches.
  static const QRegularExpression numero(R"(^\s*[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?\s*$)");
  QString t = QString::fromStdString(RemoverPontos(texto));
  if (!numero.match(t).hasMatch()) return false;
  t.replace(',', '.');
  bool ok = false;
  valor = t.trimmed().toDouble(&ok);
  return ok;
}

Tfrm_cadforma_pagamento::Tfrm_cadforma_pagamento(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_cadforma_pagamento");
  setWindowTitle(QString::fromUtf8("Forma de Pagamento"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QHBoxLayout;
  titulo->addWidget(Rotulo(this, nullptr, QString::fromUtf8("Nº da Venda")));
  lbl_NumeroVenda = Rotulo(this, "lbl_NumeroVenda", "");
  titulo->addWidget(lbl_NumeroVenda);
  titulo->addStretch();
  raiz->addLayout(titulo);

  auto* painel = new QHBoxLayout;
  auto* imagens = new QVBoxLayout;  // the column of six method pictures
  // Six empty labels are placed in the column beside the grid.
  for (int i = 0; i < 6; ++i) imagens->addWidget(Rotulo(this, nullptr, ""));
  painel->addLayout(imagens);
  // Column 0 holds the method's name and column 1 its amount.
  ListaFormasdePagamento = new QTableWidget(0, 2, this);
  ListaFormasdePagamento->setObjectName("ListaFormasdePagamento");
  ListaFormasdePagamento->horizontalHeader()->hide();
  ListaFormasdePagamento->verticalHeader()->hide();
  ListaFormasdePagamento->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key press opens the editor, so typing a digit on a row starts entering its amount.
  ListaFormasdePagamento->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                          QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed);
  painel->addWidget(ListaFormasdePagamento);
  raiz->addLayout(painel);

  auto* totais = new QVBoxLayout;
  totais->addWidget(Rotulo(this, nullptr, "Valor Total"));
  lbl_valor = Rotulo(this, "lbl_valor", "");
  lbl_valor->setStyleSheet("color: red; font-weight: bold;");
  totais->addWidget(lbl_valor);
  totais->addWidget(Rotulo(this, nullptr, "Valor informado"));
  lbl_valor_digitado = Rotulo(this, "lbl_valor_digitado", "");
  totais->addWidget(lbl_valor_digitado);
  totais->addWidget(Rotulo(this, nullptr, "Troco"));
  lbl_troco = Rotulo(this, "lbl_troco", "");
  lbl_troco->setStyleSheet("color: blue; font-weight: bold;");
  totais->addWidget(lbl_troco);
  raiz->addLayout(totais);

  btn_Finalizar = new QPushButton("F10 - Finalizar", this);
  btn_Finalizar->setObjectName("btn_Finalizar");
  // The button never takes the focus nor answers Enter as a default. Enter therefore reaches
  // eventFilter's grid handling instead of finishing the payment.
  btn_Finalizar->setAutoDefault(false);
  btn_Finalizar->setFocusPolicy(Qt::NoFocus);
  raiz->addWidget(btn_Finalizar);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  raiz->addWidget(StatusBar1);

  // The button and F10 both reach FinalizarPagamento through Executar, so they stop and report
  // errors the same way.
  connect(btn_Finalizar, &QPushButton::clicked, this, [this] { Executar([this] { FinalizarPagamento(); }); });
  connect(ListaFormasdePagamento, &QTableWidget::cellChanged, this,
          [this](int linha, int coluna) { ValidarCelula(linha, coluna); });
  // Key preview: the form sees every key of its controls (and the cell editor) first.
  qApp->installEventFilter(this);

  frm_cadforma_pagamento = this;
  // If the methods cannot be read, this sets Encerrando and asks the application to quit.
  // showEvent then rejects the dialog.
  CarregarFormasPagamento();
}

Tfrm_cadforma_pagamento::~Tfrm_cadforma_pagamento() {
  // The filter was installed on qApp, so it has to be removed from there before the form goes
  // away.
  qApp->removeEventFilter(this);
  if (frm_cadforma_pagamento == this) frm_cadforma_pagamento = nullptr;
}

void Tfrm_cadforma_pagamento::CarregarFormasPagamento() {
  // An empty optional is reported to the operator as the missing "FormasPagamento.ini".
  const std::optional<std::vector<std::string>> nomes = LerFormasPagamento(*ModuloDadosVendas);
  if (!nomes) {
    ModuloDadosVendas->MostrarMensagem("Atenção", "Arquivo \"FormasPagamento.ini\" não encontrado !");
    Encerrando = true;
    QCoreApplication::quit();
    return;
  }
  // Guards the cellChanged signals that filling the rows may raise, so ValidarCelula ignores them.
  FAtualizando = true;
  ListaFormasdePagamento->setRowCount(static_cast<int>(nomes->size()));
  for (size_t i = 0; i < nomes->size(); ++i) {
    auto* celulaNome = new QTableWidgetItem(QString::fromStdString((*nomes)[i]));
    celulaNome->setFlags(Qt::ItemIsEnabled);  // names are never selected nor edited
    ListaFormasdePagamento->setItem(static_cast<int>(i), 0, celulaNome);
    // The amount cell starts empty. FormShow's ZerarValores writes "0,00" into it.
    ListaFormasdePagamento->setItem(static_cast<int>(i), 1, new QTableWidgetItem());
  }
  FAtualizando = false;
  AjustarGrade();
}

void Tfrm_cadforma_pagamento::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  if (Encerrando) {
    // Queued, so reject runs after the show has completed rather than inside it.
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
    return;
  }
  // Only a show requested by the program resets the form. A window-system show, such as a restore,
  // keeps the amounts typed.
  if (!ev->spontaneous()) FormShow();
}

void Tfrm_cadforma_pagamento::AjustarGrade() {
  // 200 and 100 pixels at least; wide enough for the longest name and an
  // amount of 99.999,99, so no scroll bar hides the amounts.
  QTableWidget& grade = *ListaFormasdePagamento;
  AjustarLarguras(grade, {{0, 200}, {1, 100, kAmostraValor}});
  grade.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The two columns, the frame on both sides and room for a vertical scroll bar.
  grade.setMinimumWidth(grade.columnWidth(0) + grade.columnWidth(1) + 2 * grade.frameWidth() +
                        grade.verticalScrollBar()->sizeHint().width());
  // Every method whole, as many as the screen has room for beside the rest
  // of the form and its title bar; the list scrolls through the others.
  int linhas = 2 * grade.frameWidth();
  for (int i = 0; i < grade.rowCount(); ++i) linhas += grade.rowHeight(i);
  // Cleared first, so a minimum set by an earlier call does not enter the layout's size hint
  // measured next.
  grade.setMinimumHeight(0);
  const int resto = layout()->sizeHint().height() - grade.sizeHint().height() + kBarraDeTitulo;
  // With no screen the limit equals the whole list, so every row is shown.
  const int tela = screen() ? screen()->availableGeometry().height() : linhas + resto;
  // Example: 10 rows of 30 plus a frame of 1 on each side give 302. With 250 used by the rest and
  // a 500-pixel screen, the grid gets 250 and scrolls. A negative room is clamped to 0.
  grade.setMinimumHeight(std::max(0, std::min(linhas, tela - resto)));
}

void Tfrm_cadforma_pagamento::FormShow() {
  AjustarGrade();
  // Starts in the amount column of the first method, ready for typing.
  if (ListaFormasdePagamento->rowCount() > 0) ListaFormasdePagamento->setCurrentCell(0, 1);
  ListaFormasdePagamento->setFocus();
  lbl_NumeroVenda->setText(QString::number(NrVenda));
  lbl_valor->setText(QString::fromStdString(Formatar(ValorTotal)));
  lbl_valor_digitado->setText("0,00");
  ZerarValores();
}

void Tfrm_cadforma_pagamento::ZerarValores() {
  FAtualizando = true;
  for (int i = 0; i < ListaFormasdePagamento->rowCount(); ++i)
    ListaFormasdePagamento->item(i, 1)->setText("0,00");
  FAtualizando = false;
}

double Tfrm_cadforma_pagamento::SomaValores() const {
  double soma = 0;
  for (int i = 0; i < ListaFormasdePagamento->rowCount(); ++i) {
    double valor = 0;
    // A cell that does not read as a number adds nothing. "10,00", "" and "5,50" sum to 15.5.
    if (LerValorDigitado(ListaFormasdePagamento->item(i, 1)->text().toStdString(), valor))
      soma += valor;
  }
  return soma;
}

// A row counts once its trimmed text is neither empty nor exactly "0,00". "0" or "0,0" therefore
// count as informed, and missing items are skipped.
bool Tfrm_cadforma_pagamento::TemFormaInformada(const QTableWidget& grade, int coluna) {
  for (int i = 0; i < grade.rowCount(); ++i) {
    const QTableWidgetItem* celula = grade.item(i, coluna);
    if (!celula) continue;
    // Trimmed of blanks and control characters.
    const QString texto = celula->text().trimmed();
    if (!texto.isEmpty() && texto != "0,00") return true;
  }
  return false;
}

void Tfrm_cadforma_pagamento::ValidarCelula(int linha, int coluna) {
  // Skips the code's own writes and the name column.
  if (FAtualizando || coluna != 1) return;
  QTableWidgetItem* celula = ListaFormasdePagamento->item(linha, coluna);
  double valor = 0;
  std::string recusa;
  // A negative amount would lower the sum paid: refused like a text.
  if (!LerValorDigitado(celula->text().toStdString(), valor) || valor < 0) {
    recusa = kValorInvalido;
  } else {
    // One the sale's storage could not keep is refused where it is typed.
    try {
      // An accepted amount stays as typed. Formatting waits for Enter, and the totals wait for
      // Enter or F10.
      ConferirValorPago(valor, ValorTotal);
      return;
    } catch (const EValorRecusado& e) {
      recusa = e.what();
    }
  }
  // Read by ConfirmarValorDaLinha and FinalizarPagamento right after FecharEditor commits the
  // editor, whose commit reaches this method before they check the flag.
  FCelulaRecusada = true;
  FAtualizando = true;
  // Emptied under FAtualizando so the clearing is not validated again. The empty cell then fails
  // LerValorDigitado on the next Enter.
  celula->setText("");
  FAtualizando = false;
  ModuloDadosVendas->MostrarMensagem("Atenção", recusa);
}

void Tfrm_cadforma_pagamento::AtualizarTotais() {
  const double soma = SomaValores();
  lbl_valor_digitado->setText(QString::fromStdString(Formatar(soma)));
  // Negative when the amounts fall short. With a total of 50 and 30 typed, it is -20.
  Troco = soma - ValorTotal;
  lbl_troco->setText(QString::fromStdString(Formatar(Troco)));
}

// Finds the open cell editor among the viewport's line edits. commitData and closeEditor are
// QAbstractItemView slots called by name; the commit writes the text into the cell and fires
// cellChanged.
void Tfrm_cadforma_pagamento::FecharEditor() {
  // The amount being typed counts as set into its cell.
  for (QLineEdit* editor : ListaFormasdePagamento->viewport()->findChildren<QLineEdit*>()) {
    if (!editor->isVisible()) continue;
    QMetaObject::invokeMethod(ListaFormasdePagamento, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(ListaFormasdePagamento, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

void Tfrm_cadforma_pagamento::ConfirmarValorDaLinha() {
  // Cleared first, so only a refusal raised by this commit counts.
  FCelulaRecusada = false;
  FecharEditor();
  if (FCelulaRecusada) return;  // refused as it was set, its message shown
  const int linha = ListaFormasdePagamento->currentRow();
  if (linha < 0) return;
  QTableWidgetItem* celula = ListaFormasdePagamento->item(linha, 1);
  double valor = 0;
  if (!LerValorDigitado(celula->text().toStdString(), valor)) {
    // A cell an earlier refusal emptied: the cell, the row and the totals stay.
    ModuloDadosVendas->MostrarMensagem("Atenção", kValorInvalido);
    return;
  }
  FAtualizando = true;
  celula->setText(QString::fromStdString(Formatar(valor)));
  FAtualizando = false;
  // Wraps to the first method after the last. With 3 rows, Enter on row 2 moves to row 0.
  const int proxima = linha + 1 < ListaFormasdePagamento->rowCount() ? linha + 1 : 0;
  ListaFormasdePagamento->setCurrentCell(proxima, 1);
  AtualizarTotais();
}

void Tfrm_cadforma_pagamento::FinalizarPagamento() {
  FCelulaRecusada = false;
  FecharEditor();
  // Abort stops the handler here, and Executar swallows the EAbort. Each later check follows the
  // same pattern: message first, then Abort.
  if (FCelulaRecusada) Abort();  // the operator corrects it before anything is handed over
  if (!TemFormaInformada(*ListaFormasdePagamento, 1)) {
    ModuloDadosVendas->MostrarMensagem("Atenção",
                                       "Voce deve informar pelo menos uma forma de pagamento!");
    Abort();
  }
  // The change of what is in the cells now, not of the last Enter.
  AtualizarTotais();
  try {
    // A total the rules refuse shows the exception's message and stops before anything is written.
    ConferirTotalPago(SomaValores(), ValorTotal);
  } catch (const EValorRecusado& e) {
    ModuloDadosVendas->MostrarMensagem("Atenção", e.what());
    Abort();
  }
  // Money short with no receivable booked for it would be lost.
  if (const std::string falta = FaltaReceber(ValorTotal, Pagamentos()); !falta.empty()) {
    ModuloDadosVendas->MostrarMensagem("Atenção", falta);
    Abort();
  }
  GravarFormasPagamento();
}

// Keeps the grid's order. Rows with an empty name, an unreadable amount, or zero or less are left
// out, so "0,00" rows never become payments.
std::vector<TPagamentoPendente> Tfrm_cadforma_pagamento::Pagamentos() const {
  std::vector<TPagamentoPendente> pagamentos;
  for (int i = 0; i < ListaFormasdePagamento->rowCount(); ++i) {
    const std::string nome = ListaFormasdePagamento->item(i, 0)->text().toStdString();
    double valor = 0;
    if (nome.empty() || !LerValorDigitado(ListaFormasdePagamento->item(i, 1)->text().toStdString(), valor) ||
        !(valor > 0))
      continue;
    pagamentos.push_back({nome, valor});
  }
  return pagamentos;
}

void Tfrm_cadforma_pagamento::GravarFormasPagamento() {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  // Written only when positive. Otherwise the state's Troco keeps whatever it held.
  if (Troco > 0) m.Estado.Troco = Troco;
  m.Estado.NrVendaPagamentos = NrVenda;
  m.Estado.PagamentosPendentes = Pagamentos();
  // Tells the caller the dialog closed through this path rather than Esc or the close button.
  Gravado = true;
  accept();
}

bool Tfrm_cadforma_pagamento::eventFilter(QObject* obj, QEvent* ev) {
  // The filter sees every key of the application, so it handles only key presses aimed at widgets
  // inside this window.
  if (ev->type() != QEvent::KeyPress || !obj->isWidgetType() ||
      static_cast<QWidget*>(obj)->window() != this)
    return false;
  auto* tecla = static_cast<QKeyEvent*>(ev);
  switch (tecla->key()) {
    case Qt::Key_Escape:
      // Esc leaves Gravado false and stores nothing.
      reject();
      return true;
    case Qt::Key_F10:
      Executar([this] { FinalizarPagamento(); });
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The cell editor sits inside the grid's viewport, so Enter while typing is caught here too.
      // Returning true keeps the editor's own Enter handling from running.
      if (obj == ListaFormasdePagamento || ListaFormasdePagamento->isAncestorOf(static_cast<QWidget*>(obj))) {
        Executar([this] { ConfirmarValorDaLinha(); });
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace pdv

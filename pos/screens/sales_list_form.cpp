/*
 * A modal dialog that lists stored sales by date range and situation, and acts on the sale in the
 * current row. Enter in the start date moves to the end date. Enter in the end date, or any change
 * of situation, runs FiltrarVendas. FiltrarVendas has the data module reopen qry_ListaVendas and
 * binds it to the grid. The buttons read the current row through Campo, and every handler runs
 * inside Executar. The destructor detaches the model before the module closes the list.
 */
#include "pos/screens/sales_list_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "foundation/base/exceptions.h"
#include "foundation/util/date_time.h"
#include "foundation/util/number_format.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/screens/closing_report.h"
#include "pos/screens/grid_columns.h"
#include "pos/screens/receipt_memo.h"

namespace pdv {

namespace {

// Positions in the model the grid shows: the situation text is compared here, and the value column
// is bolded and sized.
constexpr int kColunaSituacao = 3;
constexpr int kColunaValor = 4;

// Situation white on blue (FECHADA) or red (CANCELADA); the rest black on
// white, selected or not; the value with "#,#0.00".
class TDesenhoVendas : public TDesenhoGrade {
 public:
  explicit TDesenhoVendas(QObject* parent) : TDesenhoGrade(parent, {kColunaValor}) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* estilo, const QModelIndex& indice) const override {
    TDesenhoGrade::initStyleOption(estilo, indice);
    // Column 0 and the value column are bold; the value column is also 10 pt.
    if (indice.column() == 0 || indice.column() == kColunaValor) estilo->font.setBold(true);
    if (indice.column() == kColunaValor) estilo->font.setPointSize(10);
  }

 public:
  // Paints each cell itself, so selected rows get no highlight. Only the situation cell changes
  // colour. For example, a row whose text there is "CANCELADA" gets red with white text in column
  // 3, while its other cells stay black on white.
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    QStyleOptionViewItem estilo(opcao);
    initStyleOption(&estilo, indice);
    QColor fundo(Qt::white), letra(Qt::black);
    if (indice.column() == kColunaSituacao) {
      if (estilo.text == "FECHADA") fundo = QColor(0, 0, 255), letra = Qt::white;
      else if (estilo.text == "CANCELADA") fundo = QColor(255, 0, 0), letra = Qt::white;
    }
    pintor->fillRect(estilo.rect, fundo);
    pintor->setPen(letra);
    pintor->setFont(estilo.font);
    // The text is inset 3 px on each side, centred vertically, and keeps the horizontal alignment
    // the style set.
    pintor->drawText(estilo.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | estilo.displayAlignment, estilo.text);
  }
};

QPushButton* Botao(QWidget* pai, const char* nome, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), pai);
  b->setObjectName(nome);
  return b;
}

bool DataEmBranco(const QLineEdit& caixa) {
  // With the mask's blank character as a space, an untouched box reads as slashes and spaces;
  // removing the slashes and trimming leaves nothing, so it counts as blank.
  return caixa.text().remove('/').trimmed().isEmpty();
}

// dd/mm/yyyy, the workstation's short date format.
double LerData(const QLineEdit& caixa) {
  // A day that does not exist, such as 31 in a 30-day month, fails QDate and raises EConvertError,
  // which Executar shows as a message.
  const QString texto = caixa.text();
  const QDate data = QDate::fromString(texto, "dd/MM/yyyy");
  if (!data.isValid())
    throw orv::EConvertError("'" + texto.toStdString() + "' não é uma data válida");
  return orv::EncodeDate(data.year(), data.month(), data.day());
}

}  // namespace

Tfrm_lista_vendas::Tfrm_lista_vendas(TModuloDadosVendas& modulo, QWidget* parent)
    : QDialog(parent), FModulo(modulo) {
  setObjectName("frm_lista_vendas");
  setWindowTitle("Listar as vendas por período");
  resize(1000, 650);
  auto* coluna = new QVBoxLayout(this);
  auto* filtro = new QHBoxLayout;
  // Each date box gets the mask and this dialog as its event filter, so its Enter is handled in
  // eventFilter.
  auto criarData = [this](const char* nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    e->setInputMask("99/99/9999; ");
    e->installEventFilter(this);
    return e;
  };
  edt_dtinicial = criarData("edt_dtinicial");
  edt_dtfinal = criarData("edt_dtfinal");
  cb_situacao = new QComboBox(this);
  cb_situacao->setObjectName("cb_situacao");
  cb_situacao->setEditable(true);
  cb_situacao->addItems({"FECHADA", "CANCELADA"});
  // Starts with no situation chosen, so the filter first runs with an empty situation text.
  cb_situacao->setCurrentIndex(-1);
  filtro->addWidget(new QLabel("Data inicial", this));
  filtro->addWidget(edt_dtinicial);
  filtro->addWidget(new QLabel("Data final", this));
  filtro->addWidget(edt_dtfinal);
  filtro->addWidget(new QLabel("Situação", this));
  filtro->addWidget(cb_situacao);
  filtro->addStretch();
  coluna->addLayout(filtro);

  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setItemDelegate(new TDesenhoVendas(DBGrid1));
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  coluna->addWidget(DBGrid1, 1);

  auto* botoes = new QGridLayout;
  btn_imprimir_nfce = Botao(this, "btn_imprimir_nfce", "Imprimir NFC-e");
  btn_cancelar_nfce = Botao(this, "btn_cancelar_nfce", "Cancelar NFC-e");
  btn_imprimir_dav = Botao(this, "btn_imprimir_dav", "Imprimir DAV");
  btn_cancelar_venda = Botao(this, "btn_cancelar_venda", "Cancelar Venda DAV");
  btn_gerar_nfce = Botao(this, "btn_gerar_nfce", "Gerar NFC-e da venda");
  btn_extrato = Botao(this, "btn_extrato", "Imprimir Extrato de vendas");
  QPushButton* todos[] = {btn_imprimir_nfce, btn_cancelar_nfce, btn_imprimir_dav,
                          btn_cancelar_venda, btn_gerar_nfce, btn_extrato};
  // Places six buttons in two rows of three: for example, i = 4 goes to row 1, column 1.
  // autoDefault is off, so no button becomes the dialog's default by taking focus.
  for (int i = 0; i < 6; ++i) {
    todos[i]->setAutoDefault(false);
    botoes->addWidget(todos[i], i / 3, i % 3);
  }
  coluna->addLayout(botoes);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch();
  rodape->addWidget(new QLabel("Total", this));
  lbl_total = new QLabel(this);
  lbl_total->setObjectName("lbl_total");
  rodape->addWidget(lbl_total);
  coluna->addLayout(rodape);

  MontarJustificativa();
  // The justification group is inserted at index 1 of the column, between the filter row and the
  // grid.
  coluna->insertWidget(1, gb_Justificativa);
  connect(btn_imprimir_nfce, &QPushButton::clicked, this, [this] { Executar([this] { btn_imprimir_nfceClick(); }); });
  connect(btn_cancelar_nfce, &QPushButton::clicked, this, [this] { Executar([this] { btn_cancelar_nfceClick(); }); });
  connect(btn_Ok, &QPushButton::clicked, this, [this] { Executar([this] { btn_OkClick(); }); });
  connect(btn_gerar_nfce, &QPushButton::clicked, this, [this] { Executar([this] { btn_gerar_nfceClick(); }); });
  connect(btn_imprimir_dav, &QPushButton::clicked, this, [this] { Executar([this] { btn_imprimir_davClick(); }); });
  connect(btn_cancelar_venda, &QPushButton::clicked, this,
          [this] { Executar([this] { btn_cancelar_vendaClick(); }); });
  connect(btn_extrato, &QPushButton::clicked, this, [this] { Executar([this] { btn_extratoClick(); }); });
  // The combo is editable, so this fires on every character typed and refilters each time.
  connect(cb_situacao, &QComboBox::currentTextChanged, this, [this] { Executar([this] { FiltrarVendas(); }); });
}

Tfrm_lista_vendas::~Tfrm_lista_vendas() {
  // The grid lets go of qry_ListaVendas before FecharListaVendas acts on it.
  DBGrid1->setModel(nullptr);
  FModulo.FecharListaVendas();
}

template <class F>
void Tfrm_lista_vendas::Executar(F&& acao) {
  // EAbort ends the action without a message; any other std::exception is shown; anything else
  // propagates.
  try {
    acao();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void Tfrm_lista_vendas::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Every time the dialog is shown, both dates are reset to today.
  const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
  edt_dtinicial->setText(hoje);
  edt_dtfinal->setText(hoje);
  edt_dtinicial->setFocus();
}

bool Tfrm_lista_vendas::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // Return or Enter is swallowed in both date boxes, so it never reaches the dialog.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      if (objeto == edt_dtinicial) edt_dtfinal->setFocus();
      if (objeto == edt_dtfinal) Executar([this] { FiltrarVendas(); });
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void Tfrm_lista_vendas::FiltrarVendas() {
  // Runs only when both dates are filled; otherwise just the total label is refreshed. A bad date
  // throws here, before the grid is detached, so the previous list stays on screen.
  if (!DataEmBranco(*edt_dtinicial) && !DataEmBranco(*edt_dtfinal)) {
    const double inicio = LerData(*edt_dtinicial), fim = LerData(*edt_dtfinal);
    DBGrid1->setModel(nullptr);
    // If ListarVendas fails, the grid is left without a model and the module's total is shown
    // before rethrowing.
    try {
      FModulo.ListarVendas(cb_situacao->currentText().toStdString(), inicio, fim);
    } catch (...) {
      lbl_total->setText(QString::fromStdString(orv::FormatFloatBr(FModulo.Estado.TotalVenda, "#,#0.00")));
      throw;
    }
    DBGrid1->setModel(FModulo.qry_ListaVendas);
    // Widths for columns 0 to 10; the value column also gets kAmostraValor as its sample.
    const int larguras[] = {65, 80, 250, 100, 100, 60, 550, 200, 300, 300, 300};
    std::vector<TLarguraColuna> colunas;
    for (int c = 0; c < static_cast<int>(std::size(larguras)); ++c) colunas.push_back({c, larguras[c]});
    colunas[kColunaValor].amostra = kAmostraValor;
    AjustarLarguras(*DBGrid1, colunas);
    if (FModulo.qry_ListaVendas->rowCount() > 0) DBGrid1->setCurrentIndex(FModulo.qry_ListaVendas->index(0, 0));
    edt_dtinicial->setFocus();
  }
  lbl_total->setText(QString::fromStdString(orv::FormatFloatBr(FModulo.Estado.TotalVenda, "#,#0.00")));
}

void Tfrm_lista_vendas::MostrarVendaAtualizada(int32_t NrVenda) {
  // A grid with no current cell gives column -1, which is clamped to 0. If NrVenda is not in the
  // new list, the selection stays where FiltrarVendas left it.
  const int coluna = std::max(DBGrid1->currentIndex().column(), 0);
  FiltrarVendas();
  const QSqlQueryModel* lista = FModulo.qry_ListaVendas;
  if (!lista) return;
  for (int linha = 0; linha < lista->rowCount(); ++linha) {
    if (lista->record(linha).value("NRVENDA").toInt() == NrVenda) {
      DBGrid1->setCurrentIndex(lista->index(linha, coluna));
      return;
    }
  }
}

// Returns an empty QVariant when there is no current row or no query, which callers see as isNull.
QVariant Tfrm_lista_vendas::Campo(const char* coluna) const {
  const QModelIndex atual = DBGrid1->currentIndex();
  if (!atual.isValid() || !FModulo.qry_ListaVendas) return {};
  return FModulo.qry_ListaVendas->record(atual.row()).value(coluna);
}

void Tfrm_lista_vendas::btn_imprimir_davClick() {
  if (Campo("NRVENDA").isNull()) {
    FModulo.MostrarMensagem("Atenção", "Selecione uma venda");
    return;
  }
  // Any situation other than FECHADA, including an empty one, is reported as "Venda cancelada".
  if (Campo("SITUACAO").toString() != "FECHADA") {
    FModulo.MostrarMensagem("Atenção", "Venda cancelada");
    return;
  }
  ImprimirCupomDAV(Campo("NRVENDA").toInt(), VisorDaTelaDeVendas());
}

void Tfrm_lista_vendas::btn_extratoClick() {
  // Reads the dates directly, so a blank or invalid date throws here, unlike FiltrarVendas, which
  // skips blank dates.
  const double inicio = LerData(*edt_dtinicial), fim = LerData(*edt_dtfinal);
  FModulo.AbrirResumoVenda(inicio, fim);
  if (FModulo.Qry_Resumo_Venda->rowCount() == 0) {
    FModulo.MostrarMensagem("Atenção", "Não existe vendas no periodo informado!");
    return;
  }
  Tfrel_fechamento_vendas frel_fechamento_vendas(FModulo);
  const std::string periodo =
      "Periodo: " + edt_dtinicial->text().toStdString() + " a " + edt_dtfinal->text().toStdString();
  frel_fechamento_vendas.rl_periodo->Caption = periodo;
  frel_fechamento_vendas.rl_periodo1->Caption = periodo;
  frel_fechamento_vendas.Visualizar(frel_fechamento_vendas.RLResumoVendas);
  // The items report is opened and shown only if the user answers yes.
  if (FModulo.Pergunta("Atenção", "Deseja obter a lista de produtos vendidos ?")) {
    FModulo.AbrirResumoItensVendidos(inicio, fim);
    frel_fechamento_vendas.Visualizar(frel_fechamento_vendas.RLResumoItensVendidos);
  }
}

void AbrirListaVendas(TModuloDadosVendas& modulo) {
  // On return from exec, the destructor releases the grid's model and closes the list in the
  // module.
  Tfrm_lista_vendas frm(modulo);
  frm.exec();
}

}  // namespace pdv

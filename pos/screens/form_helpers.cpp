/*
 * Shared form helpers: an upper-casing validator, the two number texts the grids show, a maximise
 * that sets the geometry itself, and the handler guard that sends errors to the operator's error
 * dialog.
 */
#include "pos/screens/form_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

#include "foundation/base/exceptions.h"
#include "foundation/util/number_format.h"
#include "pos/data/abort.h"
#include "pos/data/operator.h"

namespace pdv {

QValidator::State TValidadorMaiusculas::validate(QString& input, int&) const {
  // Upper-cases the text in place and accepts anything, so it never blocks typing.
  input = input.toUpper();
  return Acceptable;
}

// The edit is the validator's parent and deletes it.
void UsarMaiusculas(QLineEdit* edit) { edit->setValidator(new TValidadorMaiusculas(edit)); }

std::string FormatarValor(double valor) { return orv::FormatFloatBr(valor, "#,#0.00"); }

std::string FormatarNumero(double valor) { return orv::FloatToString(valor, ','); }

void Maximizar(QWidget& janela) {
  // The geometry is set first, so the window fills the screen's available area even where the
  // maximised state is not applied.
  if (const QScreen* tela = QGuiApplication::primaryScreen()) janela.setGeometry(tela->availableGeometry());
  janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
}

void MostrarErroAplicacao(const std::string& texto) { Operador().MostrarErro(texto); }

void ExecutarHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MostrarErroAplicacao(e.what());
  }
}

}  // namespace pdv

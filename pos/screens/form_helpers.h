// pos/screens/form_helpers.h - small pieces shared by the program's forms:
// creating a named component, upper-case entry, the amount mask, and the
// guard that stands for the application's handling of a handler's errors.
#pragma once
#include <QString>
#include <QValidator>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;

namespace pdv {

// A component of `parent` whose objectName is its member name.
template <typename T, typename... Args>
T* Criar(QWidget* parent, const char* nome, Args&&... args) {
  T* w = new T(std::forward<Args>(args)..., parent);
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

// Turns letters to upper case as they are typed (an edit box's upper-case mode).
class TValidadorMaiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};
void UsarMaiusculas(QLineEdit* edit);

// An amount as the screens show it: mask "#,#0.00" ("1.234,50").
std::string FormatarValor(double valor);
// A number as plain decimal text with ',' ("12,5", "3").
std::string FormatarNumero(double valor);

// Opens a window maximised also where no window manager maximises it (a
// bare X server): its geometry is the screen's available area from the start.
void Maximizar(QWidget& janela);

// Runs a handler as the application runs one: a silent stop (EAbort) ends
// it quietly, any other error is shown in the application's error dialog.
void ExecutarHandler(const std::function<void()>& handler);
// The application's error dialog.
void MostrarErroAplicacao(const std::string& texto);

}  // namespace pdv

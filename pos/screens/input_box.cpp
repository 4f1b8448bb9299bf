/*
 * A one-line text prompt over QInputDialog, parented to the active window.
 */
#include "pos/screens/input_box.h"

#include <QApplication>
#include <QInputDialog>

namespace pdv {

std::string InputBox(const std::string& titulo, const std::string& prompt,
                     const std::string& padrao) {
  // Without a QApplication no dialog can be built, so the default comes back.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return padrao;
  bool ok = false;
  const QString texto =
      QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(titulo),
                            QString::fromStdString(prompt), QLineEdit::Normal,
                            QString::fromStdString(padrao), &ok);
  // Cancel gives back the default, not an empty text.
  return ok ? texto.toStdString() : padrao;
}

}  // namespace pdv

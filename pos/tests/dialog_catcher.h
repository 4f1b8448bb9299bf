// pos/tests/dialog_catcher.h - answers the real modal windows a screen test
// opens (a form shown modally, or the operator in windows, which it installs
// while it lives; tests of rules use pos/tests/scripted_operator.h instead).
// Each window that opens is recorded (title and text) and answered with the
// next step of the script, or with its first button when the script is used
// up. A window that becomes active again (after a message shown over it)
// takes the next step only while steps remain.
//
//   TCapturaDialogos dialogos({"&Sim"});
//   modulo.CorrigirPreco(...);
//   EXPECT_EQ(dialogos.Textos(), (std::vector<std::string>{"..."}));
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "pos/screens/operator_dialogs.h"

namespace pdv::teste {

struct TDialogoVisto {
  std::string titulo, texto;
};

class TCapturaDialogos {
 public:
  // A step: the button's text ("&Sim", "OK", "Confirmar"), or a function that
  // acts on the dialog itself (type in it, close it).
  using Passo = std::function<void(QWidget*)>;

  explicit TCapturaDialogos(std::vector<std::string> botoes = {}) {
    for (auto& b : botoes) FPassos.push_back(Clicar(b));
    Iniciar();
  }
  explicit TCapturaDialogos(std::vector<Passo> passos) : FPassos(std::move(passos)) { Iniciar(); }
  ~TCapturaDialogos() { FTimer.stop(); }

  const std::vector<TDialogoVisto>& Vistos() const { return FVistos; }
  std::vector<std::string> Textos() const {
    std::vector<std::string> t;
    for (const auto& v : FVistos) t.push_back(v.texto);
    return t;
  }

  static Passo Clicar(const std::string& botao) {
    return [botao](QWidget* w) {
      for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (b->text().toStdString() == botao) {
          QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
          return;
        }
      }
      Fechar(w);
    };
  }
  static Passo Digitar(const std::string& texto, const std::string& botao) {
    return [texto, botao](QWidget* w) {
      if (auto* e = w->findChild<QLineEdit*>()) e->setText(QString::fromStdString(texto));
      Clicar(botao)(w);
    };
  }
  // Closes the dialog by its close box.
  static void Fechar(QWidget* w) {
    QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
  }

 private:
  void Iniciar() {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Verificar(); });
    FTimer.start();
  }

  static std::string TextoDe(QWidget* w) {
    if (auto* caixa = qobject_cast<QMessageBox*>(w)) return caixa->text().toStdString();
    std::string texto;
    for (auto* l : w->findChildren<QLabel*>()) {
      if (l->text().isEmpty()) continue;
      if (!texto.empty()) texto += "\n";
      texto += l->text().toStdString();
    }
    return texto;
  }

  void Verificar() {
    QWidget* ativo = QApplication::activeModalWidget();
    if (!ativo || !ativo->isVisible() || ativo == FUltimo) return;
    // A dialog seen before that is active again (the one below a closed
    // message) takes a scripted step only; left alone, it finishes on its own.
    const bool jaVisto = std::any_of(FTratados.begin(), FTratados.end(),
                                     [ativo](const QPointer<QWidget>& w) { return w == ativo; });
    if (jaVisto && FProximo >= FPassos.size()) return;
    FUltimo = ativo;
    FTratados.push_back(ativo);
    FVistos.push_back({ativo->windowTitle().toStdString(), TextoDe(ativo)});
    if (FProximo < FPassos.size()) {
      FPassos[FProximo++](ativo);
    } else {
      auto botoes = ativo->findChildren<QAbstractButton*>();
      if (botoes.isEmpty()) Fechar(ativo);
      else QMetaObject::invokeMethod(botoes.first(), "click", Qt::QueuedConnection);
    }
  }

  std::vector<Passo> FPassos;
  size_t FProximo = 0;
  std::vector<TDialogoVisto> FVistos;
  TOperadorQt FJanelas;
  TOperadorInstalado FInstalado{FJanelas};
  QPointer<QWidget> FUltimo;
  std::vector<QPointer<QWidget>> FTratados;
  QTimer FTimer;
};

}  // namespace pdv::teste

// pos/screens/operator_dialogs.h - the operator in windows: the program's own
// "Atenção" message and question and its price dialog, and the toolkit's
// message box, question box, error dialog, input box and the report preview.
// Installed at start-up; it needs a running QApplication.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "pos/data/operator.h"

class QLineEdit;
class QPushButton;

namespace pdv {

class TOperadorQt : public TOperador {
 public:
  // 400 x 200, centred, bold 12-point text, an "OK" button; a text too long
  // for that wraps (inside long words too) and makes the window taller.
  void MostrarMensagem(const std::string& titulo, const std::string& mensagem) override;
  // The same look with "&Sim" and "Não".
  bool Pergunta(const std::string& titulo, const std::string& pergunta) override;
  void ShowMessage(const std::string& mensagem) override;
  // Yes and No with the question icon.
  bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta) override;
  // The critical icon, titled with the application's name.
  void MostrarErro(const std::string& mensagem) override;
  std::string InputBox(const std::string& titulo, const std::string& prompt,
                       const std::string& padrao) override;
  void CorrigirPreco(const std::string& precoAtual,
                     const std::function<void(double valor)>& confirmar) override;
  // The report layer's preview window.
  void VisualizarRelatorio(const orv::TPreparedReport& relatorio, const std::string& titulo) override;
  void CursorOcupado(bool ocupado) override;
};

// "Informe o Valor": the number typed, read with the system's decimal
// separator, goes to `confirmar`.
class TFormCorrigirPreco : public QDialog {
 public:
  TFormCorrigirPreco(const std::string& precoAtual, std::function<void(double valor)> confirmar);
  QLineEdit* edt_Valor = nullptr;
  QPushButton* btn_Confirmar = nullptr;
  void ConfirmarNovoPreco();

 private:
  std::function<void(double)> FConfirmar;
};

}  // namespace pdv

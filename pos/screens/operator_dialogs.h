// pos/screens/operator_dialogs.h - the dialogs the program builds at run time:
// the "Atenção" message and question, the price dialog, and the toolkit's
// plain message box. Without a running QApplication (benchmarks, command-line
// tools) the texts go to standard error and questions answer "Não".
#pragma once
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace pdv {

class TModuloDadosVendas;

// 400 x 200, centred, bold 12-point text, an "OK" button.
void MostrarMensagemDialogo(const std::string& titulo, const std::string& mensagem);
// The same look with "&Sim" and "Não"; true only on "&Sim".
bool PerguntaDialogo(const std::string& titulo, const std::string& pergunta);
// The toolkit's plain message box (titled with the application's name).
void ShowMessage(const std::string& mensagem);
// The system's question box: Yes and No with the question icon; true on Yes.
bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta);

// "Informe o Valor": changes VLPRECOVENDA of the data module's CodigoProdutoPreco.
class TFormCorrigirPreco : public QDialog {
 public:
  TFormCorrigirPreco(TModuloDadosVendas& modulo, const std::string& precoAtual);
  QLineEdit* edt_Valor = nullptr;
  QPushButton* btn_Confirmar = nullptr;
  void ConfirmarNovoPreco();

 private:
  TModuloDadosVendas& FModulo;
};

void CorrigirPrecoDialogo(TModuloDadosVendas& modulo, const std::string& precoAtual);

}  // namespace pdv

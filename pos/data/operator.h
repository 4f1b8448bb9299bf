// pos/data/operator.h - the operator, as the data layer and the rules reach
// them: messages, questions, the price dialog, the input box, the report
// preview and the busy cursor. The program installs its windows
// (pos/screens/operator_dialogs.h) at start-up and tests a scripted operator.
// With none installed, texts go to standard error, questions answer "Não",
// the input box gives its default text and a preview only names its report.
#pragma once
#include <functional>
#include <string>

namespace orv {
struct TPreparedReport;
}

namespace pdv {

class TOperador {
 public:
  virtual ~TOperador() = default;

  // The program's own message ("OK"); returns when it is closed.
  virtual void MostrarMensagem(const std::string& titulo, const std::string& mensagem) = 0;
  // The program's own question ("&Sim", "Não"); true only on "&Sim".
  virtual bool Pergunta(const std::string& titulo, const std::string& pergunta) = 0;
  // The toolkit's plain message box, titled with the application's name.
  virtual void ShowMessage(const std::string& mensagem) = 0;
  // The system's question box (Yes, No); true only on Yes.
  virtual bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta) = 0;
  // The application's error dialog, shown when a screen's handler fails.
  virtual void MostrarErro(const std::string& mensagem) = 0;
  // The one-line input box: the text typed, `padrao` when it is cancelled.
  virtual std::string InputBox(const std::string& titulo, const std::string& prompt,
                               const std::string& padrao) = 0;
  // "Informe o Valor", holding `precoAtual`, until it is closed. Each number
  // the operator confirms goes to `confirmar`, which asks and writes: when it
  // returns the dialog closes; when it raises, its text is shown and the
  // dialog stays open.
  virtual void CorrigirPreco(const std::string& precoAtual,
                             const std::function<void(double valor)>& confirmar) = 0;
  // Shows a prepared report, from which the operator prints; returns when
  // the preview is closed.
  virtual void VisualizarRelatorio(const orv::TPreparedReport& relatorio,
                                   const std::string& titulo) = 0;
  // The busy cursor on (true) or back to what it was (false); calls nest.
  virtual void CursorOcupado(bool ocupado) = 0;
};

// The installed operator, else the one that writes to standard error.
TOperador& Operador();
// Installs `operador` (nullptr: none) and returns the one it replaces. The
// caller keeps ownership and uninstalls it before destroying it.
TOperador* InstalarOperador(TOperador* operador);

// Installs `operador` while the guard lives, then puts back the one it replaced.
class TOperadorInstalado {
 public:
  explicit TOperadorInstalado(TOperador& operador) : FAnterior(InstalarOperador(&operador)) {}
  ~TOperadorInstalado() { InstalarOperador(FAnterior); }
  TOperadorInstalado(const TOperadorInstalado&) = delete;
  TOperadorInstalado& operator=(const TOperadorInstalado&) = delete;

 private:
  TOperador* FAnterior;
};

// The busy cursor while the guard lives, errors included.
class TCursorOcupado {
 public:
  TCursorOcupado() { Operador().CursorOcupado(true); }
  ~TCursorOcupado() { Operador().CursorOcupado(false); }
  TCursorOcupado(const TCursorOcupado&) = delete;
  TCursorOcupado& operator=(const TCursorOcupado&) = delete;
};

// The toolkit's names, through the installed operator.
void ShowMessage(const std::string& mensagem);
bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta);
std::string InputBox(const std::string& titulo, const std::string& prompt,
                     const std::string& padrao);

}  // namespace pdv

/*
 * Keeps one process-wide pointer to the installed operator, plus a fallback that has no windows.
 * Operador() returns the installed operator when there is one, else the fallback. The free
 * ShowMessage, PerguntaSimNao and InputBox forward to whichever Operador() returns.
 * InstalarOperador swaps the pointer and hands back the previous one, so the caller can restore
 * it.
 */
#include "pos/data/operator.h"

#include <iostream>

namespace pdv {

namespace {

void Escrever(const std::string& titulo, const std::string& texto) {
  // An empty title drops the "titulo: " prefix, so ShowMessage and MostrarErro write only their
  // text.
  std::cerr << (titulo.empty() ? "" : titulo + ": ") << texto << std::endl;
}

// Benchmarks and command-line tools run without windows: nothing waits for
// an answer that cannot come.
class TOperadorSemTela : public TOperador {
 public:
  void MostrarMensagem(const std::string& titulo, const std::string& mensagem) override {
    Escrever(titulo, mensagem);
  }
  bool Pergunta(const std::string& titulo, const std::string& pergunta) override {
    Escrever(titulo, pergunta);
    return false;
  }
  void ShowMessage(const std::string& mensagem) override { Escrever("", mensagem); }
  bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta) override {
    Escrever(titulo, pergunta);
    return false;
  }
  void MostrarErro(const std::string& mensagem) override { Escrever("", mensagem); }
  std::string InputBox(const std::string&, const std::string&, const std::string& padrao) override {
    return padrao;
  }
  void CorrigirPreco(const std::string&, const std::function<void(double)>&) override {
    Escrever("Informe o Valor", "não há tela para corrigir o preço");
  }
  void VisualizarRelatorio(const orv::TPreparedReport&, const std::string& titulo) override {
    Escrever(titulo, "não há tela para visualizar o relatório");
  }
  void CursorOcupado(bool) override {}
};

// This pointer is not owned; nullptr means none is installed, and Operador() then falls back to
// the one without windows.
TOperador* OperadorInstalado = nullptr;

}  // namespace

TOperador& Operador() {
  // Built on first use and kept for the life of the program, so the reference returned below stays
  // valid after any later install or uninstall.
  static TOperadorSemTela semTela;
  return OperadorInstalado ? *OperadorInstalado : semTela;
}

TOperador* InstalarOperador(TOperador* operador) {
  TOperador* anterior = OperadorInstalado;
  OperadorInstalado = operador;
  return anterior;
}

void ShowMessage(const std::string& mensagem) { Operador().ShowMessage(mensagem); }

bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta) {
  return Operador().PerguntaSimNao(titulo, pergunta);
}

std::string InputBox(const std::string& titulo, const std::string& prompt,
                     const std::string& padrao) {
  return Operador().InputBox(titulo, prompt, padrao);
}

}  // namespace pdv

// pos/nfce/tests/nfce_child_operator.h - the operator of a test's child
// process on the NFC-e road: every dialog goes to the standard error (the
// parent reads it when the child fails), every question is answered yes.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "pos/data/operator.h"

namespace pdv::teste {

class TOperadorDoFilho : public TOperador {
 public:
  void MostrarMensagem(const std::string& titulo, const std::string& mensagem) override {
    std::fprintf(stderr, "%s %s\n", titulo.c_str(), mensagem.c_str());
  }
  bool Pergunta(const std::string&, const std::string&) override { return true; }
  void ShowMessage(const std::string& mensagem) override { MostrarMensagem("", mensagem); }
  bool PerguntaSimNao(const std::string&, const std::string&) override { return true; }
  void MostrarErro(const std::string& mensagem) override { MostrarMensagem("Erro", mensagem); }
  std::string InputBox(const std::string&, const std::string&, const std::string& padrao) override {
    return padrao;
  }
  void CorrigirPreco(const std::string&, const std::function<void(double)>&) override {}
  void VisualizarRelatorio(const orv::TPreparedReport&, const std::string&) override {}
  void CursorOcupado(bool) override {}
};

}  // namespace pdv::teste

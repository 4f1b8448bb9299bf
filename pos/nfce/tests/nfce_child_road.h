// pos/nfce/tests/nfce_child_road.h - the NFC-e road of a test's child
// process: every dialog goes to the standard error (the parent reads it
// when the child fails), every question is answered yes, and the data
// module and the issuer work on the parent's copy of the database against
// the stand-in.
#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/nfce_issuer.h"
#include "test_support/file_io.h"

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

// The child's operator installed, the data module opened in `pasta` (see
// Aberta) and the issuer on the stand-in's table of services the parent
// wrote there ("servicos.ini"), printing no DANFCe.
class TEstradaDoFilho {
 public:
  explicit TEstradaDoFilho(const char* pasta) {
    ModuloDadosVendas = &Modulo;
    Modulo.DiretorioPrograma = pasta;
    Modulo.DataModuleCreate();
    FEmissor.emplace(Modulo);  // after the module: it reads the installation's folders
    const std::string servicos = orv::teste::LerArquivo(std::filesystem::path(pasta) / "servicos.ini");
    orv::teste::TSefazSimulada::ConfigurarComTabela(FEmissor->OrvNFe1(), servicos);
    FEmissor->ImprimirDANFCe = [] {};
  }
  ~TEstradaDoFilho() { ModuloDadosVendas = nullptr; }
  TEstradaDoFilho(const TEstradaDoFilho&) = delete;
  TEstradaDoFilho& operator=(const TEstradaDoFilho&) = delete;
  bool Aberta() { return Modulo.Conexao.Connected(); }
  TEmissorNFCe& Emissor() { return *FEmissor; }

  TOperadorDoFilho Operador;
  const TOperadorInstalado Instalado{Operador};
  TModuloDadosVendas Modulo;

 private:
  std::optional<TEmissorNFCe> FEmissor;
};

}  // namespace pdv::teste

// dfe/integrator/orv_integrador.h - TOrvIntegrador: builds a command for the
// fiscal integrator (component, method, parameters), sends it through the
// exchange folders and splits the answer.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "dfe/integrator/integrator_command.h"
#include "foundation/base/component.h"
#include "foundation/base/log.h"
#include "foundation/base/string_list.h"
#include "foundation/xml/xml_generator.h"

namespace orv {

class EIntegradorException : public Exception {
 public:
  using Exception::Exception;
};

using TOrvIntegradorGetNumeroSessao = std::function<void(int32_t& NumeroSessao)>;

// One "Parametro" group of the request.
class TParametro {
 public:
  explicit TParametro(TGerador& AGerador) : FGerador(AGerador) {}
  void GerarParametro(const std::string& ANome, const std::string& AValor);

 private:
  TGerador& FGerador;
};

// The request document around the parameters.
class TMetodo {
 public:
  explicit TMetodo(TGerador& AGerador) : FGerador(AGerador) {}
  void GerarMetodo(int32_t ANumeroSessao, const std::string& ANomeComponente,
                   const std::string& ANomeMetodo, TParametro& AParametro,
                   const TStringList& AParametros);

 private:
  TGerador& FGerador;
};

class TOrvIntegrador : public TOrvComponent {
 public:
  explicit TOrvIntegrador(TComponent* AOwner = nullptr);

  TComandoIntegrador& ComandoIntegrador() { return FComandoIntegrador; }
  std::string NomeMetodo;
  std::string NomeComponente;
  int32_t NumeroSessao = 0;
  TOrvIntegradorGetNumeroSessao OnGetNumeroSessao;
  TStringList Parametros;  // "name=value" lines
  TStringList RespostaCampos;
  std::string ArqLOG;
  TOrvGravarLog OnGravarLog;

  // Stored in the command.
  const std::string& PastaInput() const { return FComandoIntegrador.PastaInput(); }
  void SetPastaInput(const std::string& AValue) { FComandoIntegrador.SetPastaInput(AValue); }
  const std::string& PastaOutput() const { return FComandoIntegrador.PastaOutput(); }
  void SetPastaOutput(const std::string& AValue) { FComandoIntegrador.SetPastaOutput(AValue); }
  const std::string& PastaBackup() const { return FComandoIntegrador.PastaBackup; }
  void SetPastaBackup(const std::string& AValue) { FComandoIntegrador.PastaBackup = AValue; }
  int32_t Timeout() const { return FComandoIntegrador.Timeout; }
  void SetTimeout(int32_t AValue) { FComandoIntegrador.Timeout = AValue; }
  bool ErroTimeout() const { return FComandoIntegrador.ErroTimeout; }

  void ReiniciarComando();
  // "H" before the name in homologation.
  void DefinirNomeMetodo(const std::string& ANomeMetodo, bool AHomologacao);
  // Sends the command and returns the answer; RespostaCampos holds its
  // parts split at "|".
  std::string Enviar(bool AdicionarNumeroSessao = true);
  std::string GerarArquivo();

  // OnGravarLog first; then, unless it took the line, ArqLOG.
  void GravarLog(const std::string& ALinha);

 private:
  [[noreturn]] void Levantar(const std::string& AMensagem);

  TGerador FGerador;
  TComandoIntegrador FComandoIntegrador{this};
  TParametro FParametro{FGerador};
  TMetodo FMetodo{FGerador};
  std::mt19937 FAleatorio{std::random_device{}()};
};

}  // namespace orv

// dfe/integrator/integrator_command.h - one exchange with the fiscal
// integrator: the request file written into its input folder, the wait for
// the answer with the same session number in its output folder.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/util/date_time.h"

namespace orv {

class TOrvIntegrador;

class EComandoIntegradorException : public Exception {
 public:
  using Exception::Exception;
};

// The time and the pauses of the wait, replaceable in tests.
class TRelogioIntegrador {
 public:
  virtual ~TRelogioIntegrador() = default;
  virtual TDateTime Agora();
  virtual void Dormir(int32_t AMilissegundos);
};

// The envelope of an answer.
class TIntegradorResposta {
 public:
  int32_t Identificador = 0;
  std::string Codigo;
  std::string Valor;

  void Limpar();
  // Fills the fields from the "Integrador" group of AResposta, when present.
  void LerResposta(const std::string& AResposta);
};

class TComandoIntegrador {
 public:
  explicit TComandoIntegrador(TOrvIntegrador* AOwner);

  const std::string& PastaInput() const { return FPastaInput; }
  void SetPastaInput(const std::string& AValue);
  const std::string& PastaOutput() const { return FPastaOutput; }
  void SetPastaOutput(const std::string& AValue);
  int32_t Timeout = 30;  // seconds
  std::string Erro;
  bool ErroTimeout = false;
  std::string Resposta;
  TIntegradorResposta IntegradorResposta;
  std::string PastaBackup;  // empty: no copies
  std::shared_ptr<TRelogioIntegrador> Relogio = std::make_shared<TRelogioIntegrador>();

  // Writes AComando as the request and waits for its answer (at least 25 s);
  // returns the answer, or its useful part (PegaResposta) unless the
  // envelope's code is "EE".
  std::string EnviaComando(int32_t numeroSessao, const std::string& Nome,
                           const std::string& Comando, int32_t TimeOutComando = 0);
  // One scan of the output folder: the trimmed answer of that session (its
  // file is then deleted) or empty.
  std::string AguardaArqResposta(int32_t numeroSessao);
  // The "retorno", else "Resposta" content; sets Erro from "Erro"; the whole
  // answer when both are empty.
  std::string PegaResposta(const std::string& Resp);
  void LimparResposta();

 private:
  std::string CriarXml(const std::string& ANomeBase, const std::string& AComando);
  void CopiaBackup(const std::string& ANome, const std::string& AConteudo);
  [[noreturn]] void Levantar(const std::string& AMensagem);
  std::string LerComTentativas(const std::string& AArquivo);

  TOrvIntegrador* FOwner;
  std::string FPastaInput = "C:\\Integrador\\Input\\";
  std::string FPastaOutput = "C:\\Integrador\\Output\\";
};

}  // namespace orv

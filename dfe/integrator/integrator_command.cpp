// dfe/integrator/integrator_command.cpp
#include "dfe/integrator/integrator_command.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dfe/integrator/orv_integrador.h"
#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// One second as a fraction of a day, the unit in which the deadlines below are added to
// Relogio->Agora().
constexpr double kSegundo = 1.0 / 86400.0;

// The name with its extension (from the last '.' of its file part) replaced.
std::string TrocarExtensao(const std::string& ANome, const std::string& AExtensao) {
  // A dot counts as the extension only when it lies after the last slash or backslash. For example
  // "C:\\a.b\\arq" becomes "C:\\a.b\\arq.tmp", while "x\\metodo-42.tmp" becomes
  // "x\\metodo-42.xml".
  const size_t barra = ANome.find_last_of("/\\");
  const size_t ponto = ANome.rfind('.');
  if (ponto != std::string::npos && (barra == std::string::npos || ponto > barra))
    return ANome.substr(0, ponto) + AExtensao;
  return ANome + AExtensao;
}

bool Existe(const std::string& AArquivo) {
  // The error_code overload makes an unreadable path count as absent instead of throwing.
  std::error_code ec;
  return fs::exists(AArquivo, ec);
}

}  // namespace

TDateTime TRelogioIntegrador::Agora() { return Now(); }

void TRelogioIntegrador::Dormir(int32_t AMilissegundos) {
  std::this_thread::sleep_for(std::chrono::milliseconds(AMilissegundos));
}

void TIntegradorResposta::Limpar() {
  Identificador = 0;
  Codigo.clear();
  Valor.clear();
}

// Fields whose tags are missing keep their earlier values, so callers clear first with Limpar. A
// non-numeric Identificador gives 0 through atoi.
void TIntegradorResposta::LerResposta(const std::string& AResposta) {
  const std::string integrador = SeparaDados(AResposta, "Integrador");
  if (integrador.empty()) return;
  const std::string identificador = SeparaDados(integrador, "Identificador");
  if (!identificador.empty()) Identificador = std::atoi(Trim(SeparaDados(identificador, "valor")).c_str());
  const std::string resposta = SeparaDados(integrador, "IntegradorResposta");
  if (!resposta.empty()) {
    Codigo = Trim(SeparaDados(resposta, "Codigo"));
    Valor = Trim(SeparaDados(resposta, "Valor"));
  }
}

TComandoIntegrador::TComandoIntegrador(TOrvIntegrador* AOwner) : FOwner(AOwner) {}

void TComandoIntegrador::SetPastaInput(const std::string& AValue) {
  // The stored value always ends with a delimiter, so the file names built by appending to it form
  // paths inside the folder.
  if (AValue != FPastaInput) FPastaInput = PathWithDelim(AValue);
}

void TComandoIntegrador::SetPastaOutput(const std::string& AValue) {
  if (AValue != FPastaOutput) FPastaOutput = PathWithDelim(AValue);
}

void TComandoIntegrador::LimparResposta() {
  Erro.clear();
  ErroTimeout = false;
  Resposta.clear();
  IntegradorResposta.Limpar();
}

void TComandoIntegrador::Levantar(const std::string& AMensagem) {
  // The message is logged before the throw, so each failed exchange appears in the integrator's
  // log.
  FOwner->GravarLog("EComandoIntegradorException: " + AMensagem);
  throw EComandoIntegradorException(AMensagem);
}

// The content is written under a .tmp name and then renamed to .xml, so the .xml name only appears
// once the whole request is on disk. Returns the .xml path and raises if either step fails.
std::string TComandoIntegrador::CriarXml(const std::string& ANomeBase, const std::string& AComando) {
  const std::string temporario = TrocarExtensao(ANomeBase, ".tmp");
  FOwner->GravarLog("Criando arquivo: " + temporario);
  GravarTextoNoArquivo(temporario, AComando);
  if (!Existe(temporario)) Levantar("Erro ao criar o arquivo: " + temporario);
  CopiaBackup(temporario, AComando);
  const std::string final_ = TrocarExtensao(temporario, ".xml");
  FOwner->GravarLog("Renomeando arquivo: " + temporario + " para: " + final_);
  std::error_code ec;
  fs::rename(temporario, final_, ec);
  if (ec) Levantar("Erro ao renomear o arquivo: " + temporario + " para: " + final_);
  return final_;
}

void TComandoIntegrador::CopiaBackup(const std::string& ANome, const std::string& AConteudo) {
  if (PastaBackup.empty()) return;
  const std::string pasta =
      PathWithDelim(PathWithDelim(PastaBackup) + FormatDateTimeBr(Relogio->Agora(), "yyyymmdd"));
  const size_t barra = ANome.find_last_of("/\\");
  const std::string nome = barra == std::string::npos ? ANome : ANome.substr(barra + 1);
  GravarTextoNoArquivo(pasta + TrocarExtensao(nome, ".xml"), AConteudo, true);
}

std::string TComandoIntegrador::EnviaComando(int32_t numeroSessao, const std::string& Nome,
                                             const std::string& Comando, int32_t TimeOutComando) {
  LimparResposta();
  const std::string sessao = std::to_string(numeroSessao);
  // For example, Nome "Metodo" with session 42 gives "<PastaInput>metodo-42", which becomes
  // "metodo-42.xml" after CriarXml.
  const std::string base = FPastaInput + LowerCase(Nome) + "-" + sessao;
  std::string requisicao = CriarXml(base, Comando);

  // 0 falls back to Timeout, and anything up to 25 becomes 25. So 10 waits 25 s, and 40 waits 40
  // s.
  int32_t segundos = TimeOutComando > 0 ? TimeOutComando : Timeout;
  if (segundos <= 25) segundos = 25;
  const TDateTime limite = Relogio->Agora() + segundos * kSegundo;
  TDateTime proxima_verificacao = Relogio->Agora() + 5 * kSegundo;

  // The first scan runs before any pause, so an answer already waiting returns at once.
  std::string resposta = AguardaArqResposta(numeroSessao);
  while (resposta.empty() && Relogio->Agora() < limite) {
    Relogio->Dormir(100);
    resposta = AguardaArqResposta(numeroSessao);
    if (Relogio->Agora() > proxima_verificacao) {
      proxima_verificacao = Relogio->Agora() + 5 * kSegundo;
      // A request still present after 5 s is replaced under a new name with an HHNNSS suffix, e.g.
      // "metodo-42-101530.xml". The session number inside is unchanged, so the answer still
      // matches.
      if (Existe(requisicao)) {
        // The integrator has not taken it: write it again under a new name.
        FOwner->GravarLog("Apagando arquivo não processado: " + requisicao);
        std::error_code ec;
        fs::remove(requisicao, ec);
        requisicao = CriarXml(base + "-" + FormatDateTimeBr(Relogio->Agora(), "HHNNSS"), Comando);
      }
    }
  }
  // Whatever the outcome, the request file is removed so it cannot be picked up after this call
  // has given up.
  if (Existe(requisicao)) {
    FOwner->GravarLog("Apagando arquivo: " + requisicao);
    std::error_code ec;
    fs::remove(requisicao, ec);
  }
  if (resposta.empty()) {
    // ErroTimeout is set before the throw so callers can tell a timeout from the other exceptions.
    ErroTimeout = true;
    Levantar("Sem Resposta do Integrador");
  }
  CopiaBackup(Nome + "-resposta-" + sessao + ".xml", resposta);
  FOwner->GravarLog("RespostaIntegrador: " + resposta);
  Resposta = resposta;
  IntegradorResposta.LerResposta(resposta);
  return IntegradorResposta.Codigo == "EE" ? resposta : PegaResposta(resposta);
}

// Up to 5 attempts 500 ms apart, about 2 s of pauses in all, for a file that cannot yet be opened
// or read. Returns empty after the fifth failure.
std::string TComandoIntegrador::LerComTentativas(const std::string& AArquivo) {
  for (int32_t tentativa = 1;; ++tentativa) {
    std::ifstream f(AArquivo, std::ios::binary);
    if (f) {
      std::ostringstream s;
      s << f.rdbuf();
      if (!f.bad()) return s.str();
    }
    if (tentativa >= 5) return "";
    Relogio->Dormir(500);
  }
}

std::string TComandoIntegrador::AguardaArqResposta(int32_t numeroSessao) {
  FOwner->GravarLog(FormatDateTimeBr(Relogio->Agora(), "dd/mm/yyyy hh:nn:ss") +
                    " - AguardaArqResposta, sessao: " + std::to_string(numeroSessao));
  TStringList arquivos;
  ListarArquivosDaMascara(FPastaOutput + "*.xml", arquivos);
  Relogio->Dormir(50);
  for (const std::string& arquivo : arquivos.Strings) {
    if (arquivo.find("..") != std::string::npos) continue;
    const std::string texto = LerComTentativas(arquivo);
    // Matching compares the trimmed text with the decimal session number, so 42 matches " 42 " but
    // not "042". Answers of other sessions are left in the folder.
    const std::string valor = Trim(SeparaDados(SeparaDados(texto, "Identificador"), "Valor"));
    if (!valor.empty() && valor == std::to_string(numeroSessao)) {
      std::error_code ec;
      fs::remove(arquivo, ec);
      return Trim(texto);
    }
  }
  return "";
}

// Erro is only ever set here, never cleared; EnviaComando clears it beforehand through
// LimparResposta. An answer with only an "Erro" group returns empty, which Enviar then raises
// using Erro.
std::string TComandoIntegrador::PegaResposta(const std::string& Resp) {
  std::string resultado = SeparaDados(Resp, "retorno");
  if (resultado.empty()) resultado = SeparaDados(Resp, "Resposta");
  const std::string erro = SeparaDados(Resp, "Erro");
  if (!erro.empty()) Erro = erro;
  if (resultado.empty() && Erro.empty()) resultado = Resp;
  return resultado;
}

}  // namespace orv

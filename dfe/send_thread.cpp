// dfe/send_thread.cpp
#include "dfe/send_thread.h"

#include "dfe/backends/http_backend.h"
#include "dfe/dfe_ssl.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

// Runs in the initialiser of FTrava, so bad parameters raise before the back-end is made or any
// thread starts.
std::mutex& TravaDoFacade(TDFeSSL* ssl, const std::string& conteudo, const std::string& url) {
  if (ssl == nullptr || conteudo.empty() || url.empty())
    throw EOrvDFeException("TDFeSendThread, parâmetros inválidos");
  return ssl->Trava();
}

}  // namespace

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AModelo,
                               const std::string& AConteudo, const std::string& AURL,
                               const std::string& ASoapAction, const std::string& AMimeType,
                               const std::string& AAuthorization, bool ALevantarErroHttp)
    : FTrava(TravaDoFacade(ADFeSSL, AConteudo, AURL)),
      FConteudo(AConteudo),
      FURL(AURL),
      FSoapAction(ASoapAction),
      FMimeType(AMimeType),
      FAuthorization(AAuthorization),
      FLevantarErroHttp(ALevantarErroHttp) {
  FClasseHttp = AModelo.NovaInstancia();
  // Started last, after every member is set, since Executar reads them on the new thread.
  FThread = std::thread([this] { Executar(); });
}

TDFeSendThread::~TDFeSendThread() {
  // Joining keeps the thread from outliving the members Executar uses; an abandoned exchange is
  // still waited for here.
  if (FThread.joinable()) FThread.join();
}

void TDFeSendThread::Executar() {
  TResultadoEnvio resultado;
  try {
    // The facade's lock serialises the exchanges of every TDFeSendThread built on the same facade;
    // it is held only around EnviarDados.
    std::lock_guard<std::mutex> trava(FTrava);
    resultado.Resposta = FClasseHttp->EnviarDados(FConteudo, FURL, FSoapAction, FMimeType,
                                                  FAuthorization, FLevantarErroHttp);
  } catch (const std::exception& e) {
    resultado.MensagemErro = e.what();
  }
  // Codes and headers are read even after a failure, outside the facade's lock.
  resultado.HTTPResultCode = FClasseHttp->HTTPResultCode;
  resultado.InternalErrorCode = FClasseHttp->InternalErrorCode;
  resultado.CabecalhoResposta = FClasseHttp->CabecalhoResposta;
  // One publication: a caller that sees the answer also sees its codes.
  std::lock_guard<std::mutex> publicacao(FTravaResultado);
  FResultado = std::move(resultado);
  // Set under FTravaResultado after the result, so once Encerrado is true Resultado is complete.
  FEncerrado.store(true);
}

bool TDFeSendThread::Terminado() const {
  if (FEncerrado.load()) return true;
  std::lock_guard<std::mutex> publicacao(FTravaResultado);
  // Otherwise falls back to the published result, read under its lock.
  return !FResultado.Resposta.empty() || !FResultado.MensagemErro.empty();
}

// Aborting is safe at any moment: a transport aborted before its exchange
// starts ends that exchange at once.
void TDFeSendThread::Abandonar() {
  // Once the thread has ended there is nothing to abort, and the back-end is left alone.
  if (!FEncerrado.load()) FClasseHttp->AbortarRequisicao();
}

TResultadoEnvio TDFeSendThread::Resultado() const {
  std::lock_guard<std::mutex> publicacao(FTravaResultado);
  return FResultado;
}

}  // namespace orv

// dfe/send_thread.h - TDFeSendThread: one exchange of the security facade
// on its own thread, with a back-end of its own, so that the caller can give
// up waiting at a deadline.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/base/string_list.h"

namespace orv {

class TDFeSSL;
class TDFeSSLHttpClass;

// What one exchange of the thread gave, published all at once.
struct TResultadoEnvio {
  std::string Resposta;
  std::string MensagemErro;
  int32_t HTTPResultCode = 0;
  int32_t InternalErrorCode = 0;
  THttpHeader CabecalhoResposta;
};

class TDFeSendThread {
 public:
  // Starts at once. The back-end is a new one of AModelo's class; the
  // facade's Trava is taken around the exchange. Raises "TDFeSendThread,
  // parâmetros inválidos" without a facade, a body or a URL.
  TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AModelo,
                 const std::string& AConteudo, const std::string& AURL,
                 const std::string& ASoapAction, const std::string& AMimeType,
                 const std::string& AAuthorization, bool ALevantarErroHttp);
  // Waits for the thread to end.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // The thread has ended, or has a response or an error.
  bool Terminado() const;
  // True once the thread's function has returned.
  bool Encerrado() const { return FEncerrado.load(); }
  // Aborts a running exchange; its late result is discarded.
  void Abandonar();

  // The exchange's outcome: its codes and headers come with its response
  // or error, never after them; all empty and 0 before it ends.
  TResultadoEnvio Resultado() const;

 private:
  void Executar();

  std::unique_ptr<TDFeSSLHttpClass> FClasseHttp;
  std::mutex& FTrava;
  std::string FConteudo, FURL, FSoapAction, FMimeType, FAuthorization;
  bool FLevantarErroHttp;

  mutable std::mutex FTravaResultado;
  TResultadoEnvio FResultado;
  std::atomic<bool> FEncerrado{false};
  std::thread FThread;
};

}  // namespace orv

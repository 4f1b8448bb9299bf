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

namespace orv {

class TDFeSSL;
class TDFeSSLHttpClass;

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

  std::string Resposta() const;
  std::string MensagemErro() const;
  // The codes of the exchange, once it has ended (0 before).
  int32_t HTTPResultCode() const { return FHTTPResultCode.load(); }
  int32_t InternalErrorCode() const { return FInternalErrorCode.load(); }

 private:
  void Executar();

  std::unique_ptr<TDFeSSLHttpClass> FClasseHttp;
  std::mutex& FTrava;
  std::string FConteudo, FURL, FSoapAction, FMimeType, FAuthorization;
  bool FLevantarErroHttp;

  mutable std::mutex FTravaResultado;
  std::string FResposta;
  std::string FMensagemErro;
  std::atomic<bool> FEncerrado{false};
  std::atomic<int32_t> FHTTPResultCode{0};
  std::atomic<int32_t> FInternalErrorCode{0};
  std::thread FThread;
};

}  // namespace orv

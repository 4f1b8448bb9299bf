/*
 * Sends to a network printer over a nonblocking TCP socket owned by FSocket. Conectar splits the
 * port text into host and port, resolves it with getaddrinfo and tries each address with a
 * nonblocking connect under one shared deadline. EnviaString sends the device's chunks through
 * EnviarEmBlocos; EnviarTudo pushes each chunk out completely, and an optional pause follows it.
 * LeString and Limpar work on the same socket and do nothing useful until Conectar succeeds.
 */
#include "posprinter/device/device_tcp.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "posprinter/device/device.h"

namespace orv {

namespace {
// Sends everything or fails; a peer that takes nothing for `ATimeOut` ms fails.
bool EnviarTudo(int fd, const std::string& ADados, int32_t ATimeOut, int& AErro) {
  size_t feito = 0;
  while (feito < ADados.size()) {
    // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
    const ssize_t n = send(fd, ADados.data() + feito, ADados.size() - feito, MSG_NOSIGNAL);
    if (n > 0) {
      feito += static_cast<size_t>(n);
      continue;
    }
    // An interrupted send is retried at once.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      AErro = errno;
      return false;
    }
    // A zero send or EAGAIN waits for the socket to take more. A wait result of 0 or less is
    // reported as ETIMEDOUT.
    if (EsperarDescritor(fd, POLLOUT, ATimeOut) <= 0) {
      AErro = ETIMEDOUT;
      return false;
    }
  }
  return true;
}
}  // namespace

TOrvDeviceTCP::~TOrvDeviceTCP() { FSocket.Fechar(); }

void TOrvDeviceTCP::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  TOrvDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
  // The first four characters are dropped unchecked; for example, "TCP:printer:9100" gives host
  // "printer".
  const std::string resto = APorta.size() > 4 ? APorta.substr(4) : "";
  const size_t p = resto.find(':');
  FIP = resto.substr(0, p);
  // The port is at most 5 characters after the first colon; "TCP:host" and "TCP:host:" both fall
  // back to 9100.
  FPortaTCP = p == std::string::npos ? "" : resto.substr(p + 1, 5);
  if (FPortaTCP.empty()) FPortaTCP = "9100";
  // Any open socket is closed before the new address is resolved.
  Desconectar(true);
  GravaLog("  IP:" + FIP + ", Porta:" + FPortaTCP + ")");
  FTimeOut = ATimeOutMilissegundos;

  const std::string destino = FIP + ":" + FPortaTCP;
  addrinfo dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* enderecos = nullptr;
  const int rg = getaddrinfo(FIP.c_str(), FPortaTCP.c_str(), &dica, &enderecos);
  if (rg != 0) DoException("Erro ao conectar em " + destino + ": " + gai_strerror(rg));

  int erro = ETIMEDOUT;
  // One deadline covers all addresses, so later ones get only the time that is left.
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(FTimeOut);
  // The loop stops at the first address that connects.
  for (addrinfo* a = enderecos; a && !FSocket.Aberto(); a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      erro = errno;
      continue;
    }
    int r = connect(fd, a->ai_addr, a->ai_addrlen);
    // EINPROGRESS is the normal result of a nonblocking connect. Writability marks its end, and
    // SO_ERROR gives the outcome.
    if (r != 0 && errno == EINPROGRESS) {
      const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(
                             prazo - std::chrono::steady_clock::now()).count();
      // Once the deadline has passed, each further address gets a zero-length wait.
      if (EsperarDescritor(fd, POLLOUT, static_cast<int32_t>(falta > 0 ? falta : 0)) > 0) {
        socklen_t tam = sizeof erro;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tam);
        r = erro == 0 ? 0 : -1;
      } else {
        erro = ETIMEDOUT;
      }
    } else if (r != 0) {
      erro = errno;
    }
    // A connected descriptor passes to FSocket; a failed one is closed here.
    if (r == 0)
      FSocket.Assumir(fd);
    else
      close(fd);
  }
  // The address list is freed before any error is raised.
  freeaddrinfo(enderecos);
  if (!FSocket.Aberto())
    DoException("Erro ao conectar em " + destino + ": " + DescricaoErro(erro));
  // Drops whatever the printer sent before the first request.
  Limpar();
}

void TOrvDeviceTCP::Desconectar(bool IgnorarErros) {
  TOrvDeviceClass::Desconectar(IgnorarErros);
  const int erro = FSocket.Fechar();
  if (erro != 0 && !IgnorarErros)
    DoException("Erro ao fechar a conexão " + FpPorta + ": " + DescricaoErro(erro));
}

void TOrvDeviceTCP::EnviaString(const std::string& AString) {
  GravaLog("  TOrvDeviceTCP.EnviaString");
  // Sending requires a completed Conectar.
  if (!FSocket.Aberto()) DoException("Erro ao enviar dados para: " + FpPorta + ": não conectado");
  EnviarEmBlocos(AString, [this](const std::string& bloco) {
    int erro = 0;
    if (!EnviarTudo(FSocket.Fd(), bloco, FTimeOut, erro))
      DoException("Erro ao enviar dados para: " + FpPorta + ": " + DescricaoErro(erro));
    // The pause matches the chunk's time at FMaxBandwidth bytes per second; for example, a
    // 1000-byte chunk at 500 waits 2000 ms.
    if (FMaxBandwidth > 0)
      std::this_thread::sleep_for(
          std::chrono::milliseconds(static_cast<int64_t>(bloco.size()) * 1000 / FMaxBandwidth));
  });
}

std::string TOrvDeviceTCP::LeString(int32_t ATimeOutMilissegundos, int32_t NumBytes,
                                    const std::string& Terminador) {
  // A closed socket reads as empty rather than raising.
  if (!FSocket.Aberto()) return "";
  return FSocket.Ler(ATimeOutMilissegundos, NumBytes, Terminador);
}

void TOrvDeviceTCP::Limpar() { FSocket.DescartarEntrada(); }

}  // namespace orv

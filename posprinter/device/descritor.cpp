/*
 * Wraps a POSIX descriptor as a non-blocking port whose writes and reads wait through poll up to a
 * deadline instead of blocking. LerFormas holds the three reading forms over a caller's buffer and
 * pulls more bytes through a callback. TOrvDescritor::Ler plugs its own LerPacote into LerFormas,
 * so bytes read past one answer stay in Buffer for the next call. Assumir must come before any
 * read or write, and Fechar drops Buffer along with the descriptor.
 */
#include "posprinter/device/descritor.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace orv {

namespace {
using Relogio = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as "wait forever"; a passed deadline must
// instead return at once.
int32_t Restante(Relogio::time_point prazo) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now()).count();
  return ms > 0 ? static_cast<int32_t>(ms) : 0;
}
}  // namespace

std::string LerFormas(std::string& ABuffer, int32_t ATimeOut, int32_t NumBytes,
                      const std::string& Terminador, const TOrvLerPacote& ALerPacote) {
  // One deadline covers every packet read in this call, so a slow trickle of bytes cannot stretch
  // the wait past ATimeOut.
  const auto prazo = Relogio::now() + std::chrono::milliseconds(ATimeOut);
  std::string result;
  if (NumBytes > 0) {
    const size_t n = static_cast<size_t>(NumBytes);
    // Stops when enough is buffered, time runs out or the source ends; e.g. n = 4 with only "AB"
    // arriving returns "AB" and empties the buffer.
    while (ABuffer.size() < n && Restante(prazo) > 0 && ALerPacote(ABuffer, Restante(prazo))) {
    }
    result = ABuffer.substr(0, n);
    ABuffer.erase(0, result.size());
  } else if (!Terminador.empty()) {
    size_t p;
    while ((p = ABuffer.find(Terminador)) == std::string::npos && Restante(prazo) > 0 &&
           ALerPacote(ABuffer, Restante(prazo))) {
    }
    // Searched again because the loop may have stopped on time or end of stream; when still
    // absent, "" is returned and the buffer is left whole.
    p = ABuffer.find(Terminador);
    if (p != std::string::npos) {
      result = ABuffer.substr(0, p);
      ABuffer.erase(0, p + Terminador.size());
    }
  } else {
    // Waits only when nothing is buffered; the swap returns everything held and leaves the buffer
    // empty.
    if (ABuffer.empty()) ALerPacote(ABuffer, ATimeOut);
    result.swap(ABuffer);
  }
  return result;
}

int EsperarDescritor(int fd, short AEventos, int32_t ATimeOut) {
  const auto prazo = Relogio::now() + std::chrono::milliseconds(ATimeOut < 0 ? 0 : ATimeOut);
  for (;;) {
    pollfd p{fd, AEventos, 0};
    const int r = poll(&p, 1, Restante(prazo));
    // After a signal the retry uses only the time left, not the whole time-out again.
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

std::string DescricaoErro(int AErro) { return std::strerror(AErro); }

void TOrvDescritor::Assumir(int fd) {
  Fechar();
  FFd = fd;
  // Without O_NONBLOCK, read and write could stall past the deadline; a failed F_GETFL leaves the
  // flags as they were.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int TOrvDescritor::Fechar() {
  Buffer.clear();
  if (FFd < 0) return 0;
  const int r = close(FFd);
  FFd = -1;
  return r == 0 ? 0 : errno;
}

ptrdiff_t TOrvDescritor::Escrever(const char* ADados, size_t ATamanho, int32_t ATimeOut) {
  size_t feito = 0;
  while (feito < ATamanho) {
    const ssize_t n = write(FFd, ADados + feito, ATamanho - feito);
    if (n > 0) {
      feito += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A hard error reports the count already written when there is one, otherwise -1 with errno
    // from write.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return feito ? ptrdiff_t(feito) : -1;
    // Each wait starts a fresh ATimeOut, so the limit is on time without progress, not on the
    // whole write.
    const int r = EsperarDescritor(FFd, POLLOUT, ATimeOut);
    if (r <= 0) break;  // nobody takes the bytes: report what went
  }
  return static_cast<ptrdiff_t>(feito);
}

bool TOrvDescritor::LerPacote(std::string& ABuffer, int32_t ATimeOut) {
  // Poll first: a terminal in raw mode reads 0 bytes when nothing is there,
  // which must not be taken for the end of the stream.
  const int r = EsperarDescritor(FFd, POLLIN, ATimeOut);
  // A time-out with nothing read still means the stream may deliver later.
  if (r == 0) return true;
  if (r < 0) return false;
  char bloco[1024];
  for (;;) {
    const ssize_t n = read(FFd, bloco, sizeof bloco);
    if (n > 0) {
      ABuffer.append(bloco, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // Reached on 0 bytes after poll said readable, or on an error other than EINTR/EAGAIN: nothing
    // more can come.
    return false;
  }
}

std::string TOrvDescritor::Ler(int32_t ATimeOut, int32_t NumBytes, const std::string& Terminador) {
  return LerFormas(Buffer, ATimeOut, NumBytes, Terminador,
                   [this](std::string& b, int32_t t) { return LerPacote(b, t); });
}

void TOrvDescritor::DescartarEntrada() {
  Buffer.clear();
  if (FFd < 0) return;
  std::string lixo;
  // Reads with no wait and throws each chunk away; stops when a poll finds nothing (lixo stays
  // empty) or the source ends.
  while (lixo.size() < (1u << 20) && LerPacote(lixo, 0)) {
    if (lixo.empty()) break;
    lixo.clear();
  }
}

}  // namespace orv

// posprinter/device/descritor.h - a non-blocking POSIX descriptor with
// bounded waits and a receive buffer, shared by the serial, TCP and USB
// ports, and the three reading forms they have in common.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// Appends to `ABuffer` what arrives within `ATimeOut` ms; false when nothing
// more can ever come (end of stream or an error), true otherwise (also on a
// time-out with nothing read).
using TOrvLerPacote = std::function<bool(std::string& ABuffer, int32_t ATimeOut)>;

// The three reading forms, within `ATimeOut` ms in all:
// NumBytes > 0: that many bytes (fewer when time runs out);
// else a non-empty `Terminador`: the bytes before it, the terminator dropped
//   (nothing, and the buffer kept, when it does not come in time);
// else whatever is waiting or arrives first.
// Bytes read past what is returned stay in `ABuffer` for the next read.
std::string LerFormas(std::string& ABuffer, int32_t ATimeOut, int32_t NumBytes,
                      const std::string& Terminador, const TOrvLerPacote& ALerPacote);

class TOrvDescritor {
 public:
  TOrvDescritor() = default;
  ~TOrvDescritor() { Fechar(); }
  TOrvDescritor(const TOrvDescritor&) = delete;
  TOrvDescritor& operator=(const TOrvDescritor&) = delete;

  // Takes ownership of `fd` and makes it non-blocking.
  void Assumir(int fd);
  int Fd() const { return FFd; }
  bool Aberto() const { return FFd >= 0; }
  // Closes; the errno of a failed close, else 0.
  int Fechar();

  // Writes what the descriptor takes within `ATimeOut` ms of no progress.
  // Returns the bytes written; -1 with errno set on an error.
  ptrdiff_t Escrever(const char* ADados, size_t ATamanho, int32_t ATimeOut);
  // One read of what is waiting or arrives within `ATimeOut` ms, appended
  // to `ABuffer`. See TOrvLerPacote.
  bool LerPacote(std::string& ABuffer, int32_t ATimeOut);
  std::string Ler(int32_t ATimeOut, int32_t NumBytes, const std::string& Terminador);
  // Drops the buffer and what is waiting now, without waiting.
  void DescartarEntrada();

  std::string Buffer;  // received and not yet returned

 private:
  int FFd = -1;
};

// Waits until `fd` is ready for `AEventos` (poll flags) or `ATimeOut` ms
// pass; the poll result (0 on time-out, -1 on error).
int EsperarDescritor(int fd, short AEventos, int32_t ATimeOut);

// "strerror" of errno, for messages.
std::string DescricaoErro(int AErro);

}  // namespace orv

// Helpers of the device tests: pseudo-terminals, logs, timing.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

namespace orv::teste {

// A pseudo-terminal: the device opens `escravo`; the test plays the printer
// on `mestre` (raw, non-blocking).
class Pty {
 public:
  Pty() {
    char nome[256];
    openpty(&mestre, &FEscravo, nome, nullptr, nullptr);
    escravo = nome;
    termios t{};
    tcgetattr(FEscravo, &t);
    cfmakeraw(&t);
    tcsetattr(FEscravo, TCSANOW, &t);
    fcntl(mestre, F_SETFL, fcntl(mestre, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    close(mestre);
    close(FEscravo);
  }
  void Escrever(const std::string& s) const { (void)!write(mestre, s.data(), s.size()); }
  // What arrives within `ms` (stops early once `esperado` bytes came).
  std::string Ler(int ms, size_t esperado = SIZE_MAX) const {
    std::string r;
    char b[4096];
    for (int passos = 0; passos < ms / 10 && r.size() < esperado; ++passos) {
      pollfd p{mestre, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        const ssize_t n = read(mestre, b, sizeof b);
        if (n > 0) r.append(b, static_cast<size_t>(n));
      }
    }
    return r;
  }
  int mestre = -1;
  std::string escravo;

 private:
  int FEscravo = -1;  // kept open so the master sees no hang-up
};

// The log's texts without the "-- dd/mm hh:nn:ss:zzz " prefix, one a line.
inline std::string TextosDoLog(const std::string& arquivo) {
  std::istringstream in(LerArquivo(arquivo));
  std::string linha, r;
  while (std::getline(in, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    r += (linha.size() > 22 ? linha.substr(22) : linha) + "\n";
  }
  return r;
}

// Milliseconds taken by `f`.
template <typename F>
long long Cronometrar(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               t0)
      .count();
}

}  // namespace orv::teste

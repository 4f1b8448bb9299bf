// posprinter/tests/scripted_printer.h - a printer played on the master side
// of a pseudo-terminal: it records every byte it receives and answers the
// queries it was given a reply for.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "posprinter/tests/device_test_util.h"

namespace orv::teste {

class ImpressoraRoteirizada {
 public:
  // Replies are given up front; the printer starts answering at once.
  ImpressoraRoteirizada(const Pty& pty, std::map<std::string, std::string> respostas)
      : FPty(pty), FRespostas(std::move(respostas)), FThread([this] { Rodar(); }) {}
  ~ImpressoraRoteirizada() {
    FParar = true;
    FThread.join();
  }

  std::string Recebido() const {
    std::lock_guard<std::mutex> trava(FTrava);
    return FRecebido;
  }

 private:
  void Rodar() {
    std::string pendente;
    char b[4096];
    while (!FParar) {
      pollfd p{FPty.mestre, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      const ssize_t n = read(FPty.mestre, b, sizeof b);
      if (n <= 0) continue;
      {
        std::lock_guard<std::mutex> trava(FTrava);
        FRecebido.append(b, static_cast<size_t>(n));
      }
      pendente.append(b, static_cast<size_t>(n));
      // The longest query that ends the pending bytes: "\x1D\x05" is not "\x05".
      const std::string* resposta = nullptr;
      size_t maior = 0;
      for (const auto& [consulta, r] : FRespostas) {
        if (consulta.size() > maior && pendente.size() >= consulta.size() &&
            pendente.compare(pendente.size() - consulta.size(), consulta.size(), consulta) == 0) {
          resposta = &r;
          maior = consulta.size();
        }
      }
      if (resposta) {
        FPty.Escrever(*resposta);
        pendente.clear();
      }
    }
  }

  const Pty& FPty;
  const std::map<std::string, std::string> FRespostas;
  mutable std::mutex FTrava;
  std::string FRecebido;
  std::atomic<bool> FParar{false};
  std::thread FThread;
};

}  // namespace orv::teste

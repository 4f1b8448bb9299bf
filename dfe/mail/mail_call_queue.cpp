// dfe/mail/mail_call_queue.cpp
#include "dfe/mail/mail_call_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace orv {

namespace {

// The Chamada lives on the waiting thread's stack. Its pointer in the queue stays valid because
// that thread blocks on the future until the call is done.
struct Chamada {
  std::function<void()> Funcao;
  std::promise<void> Feita;
};

struct Fila {
  std::mutex Trava;
  std::condition_variable Chegou;
  std::deque<Chamada*> Pendentes;
};

// Never destroyed: a worker may still post while the program exits.
Fila& FilaMail() {
  static Fila* fila = new Fila;
  return *fila;
}

}  // namespace

// This blocks until another thread runs ProcessarChamadasMail, so it must not be called from the
// thread that does so.
void SincronizarChamadaMail(std::function<void()> AChamada) {
  Chamada chamada{std::move(AChamada), {}};
  std::future<void> feita = chamada.Feita.get_future();
  {
    std::lock_guard<std::mutex> trava(FilaMail().Trava);
    FilaMail().Pendentes.push_back(&chamada);
  }
  FilaMail().Chegou.notify_all();
  feita.get();
}

int32_t ProcessarChamadasMail(int32_t AEsperaMs) {
  Fila& fila = FilaMail();
  // The deadline is fixed once, so with 0 the loop returns as soon as the queue is empty. Each
  // call runs outside the lock, and its exception is handed back to the waiter.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(AEsperaMs);
  int32_t executadas = 0;
  for (;;) {
    Chamada* chamada = nullptr;
    {
      std::unique_lock<std::mutex> trava(fila.Trava);
      fila.Chegou.wait_until(trava, limite, [&] { return !fila.Pendentes.empty(); });
      if (fila.Pendentes.empty()) return executadas;
      chamada = fila.Pendentes.front();
      fila.Pendentes.pop_front();
    }
    try {
      chamada->Funcao();
      chamada->Feita.set_value();
    } catch (...) {
      chamada->Feita.set_exception(std::current_exception());
    }
    ++executadas;
  }
}

}  // namespace orv

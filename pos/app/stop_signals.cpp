#include "pos/app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include "pos/screens/sales_form.h"

namespace pdv {

namespace {

// The handler only writes a byte; the loop reads it and closes the screen.
int gPipe[2] = {-1, -1};
bool gEncerramentoPedido = false;

void AoReceberSinal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
}

// exit() ends every loop running, a start-up message's included (quit() does
// nothing before the main loop runs); a loop started later, the main one, is
// skipped through EncerramentoPedido.
void Encerrar() {
  gEncerramentoPedido = true;
  if (frm_CadVendas && frm_CadVendas->isVisible())
    frm_CadVendas->close();  // its own close: ends the loop
  else
    QCoreApplication::exit(0);
}

}  // namespace

bool EncerramentoPedido() { return gEncerramentoPedido; }

void EncerrarPorSinais() {
  if (gPipe[0] < 0) {
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* aviso = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
      char bytes[16];
      while (read(gPipe[0], bytes, sizeof bytes) > 0) {
      }
      Encerrar();
    });
  }
  struct sigaction acao {};
  acao.sa_handler = AoReceberSinal;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &acao, nullptr);
  sigaction(SIGINT, &acao, nullptr);
}

}  // namespace pdv

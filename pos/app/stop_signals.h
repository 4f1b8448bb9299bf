// pos/app/stop_signals.h - SIGTERM and SIGINT end the program the way closing
// the sales screen does: the loop ends, the connection is committed and
// closed, the exit code is 0. Installed as soon as the application exists,
// so a message of the start (a database that cannot be opened) ends too; the
// connection keeps them when the database client would install its own.
#pragma once

namespace pdv {

// Routes SIGTERM and SIGINT to the message loop (also a dialog's own loop);
// call once the application object exists.
void EncerrarPorSinais();

// True once a stop signal was handled: the start then skips the main loop.
bool EncerramentoPedido();

}  // namespace pdv

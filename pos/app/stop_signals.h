// pos/app/stop_signals.h - SIGTERM and SIGINT end the program the way closing
// the sales screen does: the loop ends, the connection is committed and
// closed, the exit code is 0. The database client installs handlers of its
// own for both when it attaches a database, so ours go in after connecting.
#pragma once

namespace pdv {

// Routes SIGTERM and SIGINT to the message loop; call once the database is open.
void EncerrarPorSinais();

}  // namespace pdv

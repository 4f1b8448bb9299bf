// dfe/mail/mail_call_queue.h - calls that the mail worker threads hand to
// the thread owning the components (the program's event loop pumps them).
#pragma once
#include <cstdint>
#include <functional>

namespace orv {

// Runs AChamada on the owning thread and waits until it has run there; an
// exception it raises comes back to the waiting thread.
void SincronizarChamadaMail(std::function<void()> AChamada);

// Runs, on the calling thread, the calls waiting now and those that arrive
// within AEsperaMs; returns how many ran. The owning thread calls it from
// its event loop.
int32_t ProcessarChamadasMail(int32_t AEsperaMs = 0);

}  // namespace orv

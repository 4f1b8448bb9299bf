// pos/data/lock_wait.h - how long a transaction of this program waits for a
// row that another connection holds before it fails with the database's
// lock time-out (which the closing treats as a conflict and retries).
#pragma once

namespace pdv {

constexpr int kEsperaPorBloqueioPadrao = 10;  // seconds
constexpr int kEsperaPorBloqueioMaxima = 3600;

// Applies to every transaction the process starts from now on.
void DefinirEsperaPorBloqueio(int segundos);
int EsperaPorBloqueio();

}  // namespace pdv

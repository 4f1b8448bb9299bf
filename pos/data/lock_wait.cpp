#include "pos/data/lock_wait.h"

#include <ibase.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <vector>

namespace pdv {
namespace {

std::atomic<int> gEsperaPorBloqueio{kEsperaPorBloqueioPadrao};

// One database of a transaction, laid out as the client library reads it
// (a long length so that either width of the field reads the same value).
struct TParteDaTransacao {
  isc_db_handle* banco;
  long tamanho;
  const char* parametros;
};

}  // namespace

void DefinirEsperaPorBloqueio(int segundos) { gEsperaPorBloqueio = segundos; }
int EsperaPorBloqueio() { return gEsperaPorBloqueio; }

}  // namespace pdv

// Qt's Firebird driver starts every transaction with the engine's default
// parameters, which wait for a locked row with no end: one stuck workstation
// would freeze every other at its next closing. This definition stands in for
// the client library's own (the program exports it, see pos/CMakeLists.txt):
// a transaction started without parameters gets the same defaults (snapshot,
// read-write, wait) plus a time limit on lock waits.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transacao,
                                                              short quantos, ...) {
  const uint32_t segundos = static_cast<uint32_t>(pdv::EsperaPorBloqueio());
  const char padrao[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                         isc_tpb_lock_timeout, 4,
                         static_cast<char>(segundos & 0xFF), static_cast<char>((segundos >> 8) & 0xFF),
                         static_cast<char>((segundos >> 16) & 0xFF), static_cast<char>(segundos >> 24)};
  std::vector<pdv::TParteDaTransacao> partes(quantos > 0 ? quantos : 0);
  va_list args;
  va_start(args, quantos);
  for (auto& parte : partes) {
    parte.banco = va_arg(args, isc_db_handle*);
    parte.tamanho = va_arg(args, int);
    parte.parametros = va_arg(args, const char*);
    if (parte.tamanho == 0) {
      parte.tamanho = sizeof padrao;
      parte.parametros = padrao;
    }
  }
  va_end(args);
  return isc_start_multiple(status, transacao, quantos, partes.data());
}

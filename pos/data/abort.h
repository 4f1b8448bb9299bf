// pos/data/abort.h - the silent stop of a handler.
#pragma once
#include "foundation/base/exceptions.h"

namespace pdv {

// Raised by an operation that has already shown its message: every handler
// up the chain stops, and nothing more is shown.
class EAbort : public orv::Exception {
 public:
  EAbort() : orv::Exception("Operação cancelada") {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }

}  // namespace pdv

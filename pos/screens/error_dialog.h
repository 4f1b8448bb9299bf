// pos/screens/error_dialog.h - the application's error dialog for screen
// handlers: Qt's event loop cannot carry an exception, so each handler runs
// through TratarErros, which shows the error's text and stops the handler.
#pragma once
#include <exception>
#include <string>

#include "pos/data/abort.h"
#include "pos/data/operator.h"

namespace pdv {

// Runs `acao`; an EAbort ends it silently, any other error shows its text.
template <class F>
void TratarErros(F&& acao) {
  try {
    acao();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

}  // namespace pdv

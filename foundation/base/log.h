// foundation/base/log.h - the log hook of the fiscal components.
#pragma once
#include <functional>
#include <string>

namespace orv {

// A log line; the handler sets `Tratado` to true when it took care of it
// (an error so handled is not raised).
using TOrvGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

}  // namespace orv

// pos/screens/pending_features.h - the roads that the sales screen opens but
// that are not part of the program yet. Each one, until its own work lands,
// tells the operator that the feature is not available yet and changes
// nothing; wire the real road in its function in pending_features.cpp (and
// remove it from this list).
#pragma once
#include <string>

namespace pdv {

// The message of a feature that is not available yet, titled "Atenção".
void FuncaoIndisponivel(const std::string& funcao);

}  // namespace pdv

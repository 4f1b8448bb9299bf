// pos/screens/input_box.h - the toolkit's one-line input box.
#pragma once
#include <string>

namespace pdv {

// The text the operator typed; the default text when the box is cancelled
// or when no QApplication runs.
std::string InputBox(const std::string& titulo, const std::string& prompt,
                     const std::string& padrao);

}  // namespace pdv

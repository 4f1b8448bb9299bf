// pos/app/application.h - start-up of the point-of-sale program.
#pragma once

namespace pdv {

// Creates the program's windows and data module in their order, before the
// message loop: the splash (the main window, whose timer hands over to the
// sales screen), the sales screen, the data module (which connects), the
// quick customer form. Destroyed in reverse order, the data module's
// connection closing before the process ends.
class TInicioPrograma {
 public:
  TInicioPrograma();
  ~TInicioPrograma();
  TInicioPrograma(const TInicioPrograma&) = delete;
  TInicioPrograma& operator=(const TInicioPrograma&) = delete;
};

// Runs the program until the sales screen closes; returns the exit code (0).
int ExecutarPrograma(int argc, char** argv);

}  // namespace pdv

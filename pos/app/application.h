// pos/app/application.h - start-up of the point-of-sale program.
#pragma once

#include <string>

class QObject;
class QTranslator;

namespace pdv {

// Creates the program's windows and data module in their order, before the
// message loop: the splash (the main window, whose timer hands over to the
// sales screen), the sales screen, the data module (which connects), the
// quick customer form. Destroyed in reverse order, the data module's
// connection closing before the process ends.
class TInicioPrograma {
 public:
  // `pastaDoPrograma`: where "Config.INI" and the other files are read; by
  // default the executable's folder.
  explicit TInicioPrograma(const std::string& pastaDoPrograma = {});
  ~TInicioPrograma();
  TInicioPrograma(const TInicioPrograma&) = delete;
  TInicioPrograma& operator=(const TInicioPrograma&) = delete;
};

// Installs Qt's own Brazilian Portuguese texts (the toolkit's buttons and
// dialogs), owned by `dono`; nullptr when they are not installed.
QTranslator* CarregarTraducoesDoQt(QObject* dono);

// Runs the program until the sales screen closes; returns the exit code (0).
int ExecutarPrograma(int argc, char** argv);

}  // namespace pdv

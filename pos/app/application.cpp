#include "pos/app/application.h"

#include <QApplication>
#include <QLabel>

namespace pdv {

int ExecutarPrograma(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel janela("Orvelin PDV");
  janela.setWindowTitle("Orvelin");
  janela.resize(640, 480);
  janela.show();
  return app.exec();
}

}  // namespace pdv

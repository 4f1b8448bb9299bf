#include "pos/app/application.h"

#include <QApplication>
#include <QLabel>

#include "pos/data/data_module.h"
#include "pos/data/vendor_notice.h"

namespace pdv {

int ExecutarPrograma(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Orvelin");
  TModuloDadosVendas modulo;
  ModuloDadosVendas = &modulo;
  modulo.MostrarAvisoFornecedor = [&modulo](const std::string& cnpj) {
    MostrarAvisoDoFornecedor(modulo, cnpj);
  };
  modulo.DataModuleCreate();
  QLabel janela(QString::fromStdString("Orvelin PDV\n" + modulo.Conexao.DatabaseName));
  janela.setAlignment(Qt::AlignCenter);
  janela.setWindowTitle("Orvelin");
  janela.resize(640, 480);
  janela.show();
  return app.exec();
}

}  // namespace pdv

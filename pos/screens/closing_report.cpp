/*
 * The window of the closing reports; its title is the base TRelatoriosFechamento's Titulo, which
 * is ready before this body runs.
 */
#include "pos/screens/closing_report.h"

namespace pdv {

Tfrel_fechamento_vendas::Tfrel_fechamento_vendas(TModuloDadosVendas& modulo, QWidget* parent)
    : QWidget(parent), TRelatoriosFechamento(modulo) {
  setObjectName("frel_fechamento_vendas");
  setWindowTitle(QString::fromStdString(Titulo));
}

}  // namespace pdv

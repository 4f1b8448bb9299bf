// pos/screens/closing_report.h - Tfrel_fechamento_vendas ("Fechamento de
// Vendas"), the window that holds the closing reports
// (pos/printing/closing_report_layout.h).
#pragma once
#include <QWidget>

#include "pos/printing/closing_report_layout.h"

namespace pdv {

class Tfrel_fechamento_vendas : public QWidget, public TRelatoriosFechamento {
 public:
  explicit Tfrel_fechamento_vendas(TModuloDadosVendas& modulo, QWidget* parent = nullptr);
};

}  // namespace pdv

// The receipt template reader over any text, then the layout of what it
// read, as the program prints "ReciboVenda.lrf" and "DAV.lrf": the two
// datasets are there, with no rows.
#include <QGuiApplication>
#include <QSqlQueryModel>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "pos/printing/receipt_template.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication aplicacao(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const QSqlQueryModel venda, formas;
  pdv::TRelatorioModelo modelo({{"DataSet_ReciboVenda", &venda}, {"DataSet_Formas_de_pagamento", &formas}});
  try {
    modelo.LoadFromText(std::string(reinterpret_cast<const char*>(dados), tamanho), "fuzz.lrf");
    modelo.PrepareReport();
  } catch (const std::exception&) {
  }
  return 0;
}

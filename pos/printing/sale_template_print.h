// pos/printing/sale_template_print.h - a stored sale printed from a report
// template in the program's folder: the A5 sale receipt and the DAV of kind 1.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace pdv {

class TModuloDadosVendas;

// What tells those prints apart: the template, the preview's title and the
// dialogs their operator sees.
struct TImpressoDaVenda {
  std::string Modelo;  // file name, e.g. "ReciboVenda.lrf"
  std::string Titulo;
  std::function<void(const std::string& mensagem)> Avisar;
  std::function<bool()> MaisUmaVia;
};

// Opens the sale's print views, previews the template over them and previews
// it once more when MaisUmaVia answers true. Without the template or without
// items: Avisar with the reason and a silent stop (EAbort), nothing previewed.
void ImprimirModeloDaVenda(TModuloDadosVendas& modulo, int32_t NrVenda, const TImpressoDaVenda& impresso);

}  // namespace pdv

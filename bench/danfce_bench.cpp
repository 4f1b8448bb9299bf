// bench/danfce_bench.cpp - renders the 80 mm DANFCe of a 3-item authorised
// NFC-e to PDF 100 times (layout, QR code and PDF into memory, as the sales
// screen's print after each sale) and prints the time per document. With a
// file name it also writes the last document there, to look at.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "nfe/danfe/danfce_fortes.h"
#include "nfe/document/tests/nfe_corpus.h"

namespace {
constexpr int kVezes = 100;
}

int main(int argc, char** argv) {
  using namespace orv;
  TNFe nfe;
  corpus::NotaNFCe(nfe, 3);
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  corpus::PreencherQRCode(nfe);
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000123456";
  nfe.procNFe.dhRecbto = nfe.ide.dhEmi;

  TOrvNFeDANFCeFortes danfce;
  danfce.MostraPreview = false;
  danfce.MostraStatus = false;
  danfce.FormularioContinuo = true;
  danfce.MargemEsquerda = 0.6;
  danfce.MargemDireita = 0.51;
  danfce.MargemSuperior = 0.8;
  danfce.MargemInferior = 0.8;

  size_t bytes = 0;
  std::string ultimo;
  std::stringstream aquecimento;
  danfce.ImprimirDANFEPDF(aquecimento, &nfe);  // fonts and the GUI application load once
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < kVezes; ++i) {
    std::stringstream pdf;
    danfce.ImprimirDANFEPDF(pdf, &nfe);
    ultimo = pdf.str();
    bytes += ultimo.size();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
  std::printf("DANFCe 80 mm, 3 itens, PDF: %.2f ms por documento (%d documentos, %zu bytes em média)\n",
              ms / kVezes, kVezes, bytes / kVezes);
  if (argc > 1 && !(std::ofstream(argv[1], std::ios::binary) << ultimo)) {
    std::fprintf(stderr, "Não foi possível gravar %s\n", argv[1]);
    return 1;
  }
  return 0;
}

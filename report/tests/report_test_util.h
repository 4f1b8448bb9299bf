// report/tests/report_test_util.h - helpers shared by the report tests.
#pragma once
#include <gtest/gtest.h>
#include <qrencode.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

namespace orv::report_test {

using teste::LerArquivo;
using teste::TPastaTemporaria;

// Standard output of a shell command.
inline std::string Executar(const std::string& comando) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((comando + " 2>/dev/null").c_str(), "r"),
                                             pclose);
  std::string out;
  std::array<char, 4096> buf{};
  size_t n;
  while (pipe && (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// The QR code of `texto` as a module matrix with a quiet zone of `margem` modules.
inline void CarregarQRCode(TReportPicture& pic, const std::string& texto, int margem = 1) {
  QRcode* qr = QRcode_encodeString(texto.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  const int n = qr->width, lado = n + 2 * margem;
  std::vector<uint8_t> modulos(static_cast<size_t>(lado) * lado, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      modulos[static_cast<size_t>(y + margem) * lado + x + margem] = qr->data[y * n + x] & 1;
  QRcode_free(qr);
  pic.LoadModules(lado, lado, modulos);
}

// Page size in points of page `n` as pdfinfo reports it.
inline std::pair<double, double> TamanhoPaginaPdf(const std::string& pdf, int n = 1) {
  const std::string out =
      Executar("pdfinfo -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + pdf + "'");
  const std::string chave =
      "Page" + std::string(n < 10 ? "    " : "   ") + std::to_string(n) + " size:";
  const size_t p = out.find(chave);
  if (p == std::string::npos) return {0, 0};
  double w = 0, h = 0;
  std::sscanf(out.c_str() + p + chave.size(), "%lf x %lf", &w, &h);
  return {w, h};
}

// Number of pages pdfinfo reports; 0 when it cannot read the file.
inline int PaginasPdf(const std::string& pdf) {
  const std::string out = Executar("pdfinfo '" + pdf + "'");
  const size_t p = out.find("Pages:");
  return p == std::string::npos ? 0 : std::atoi(out.c_str() + p + 6);
}

constexpr double kPontosPorPixel = 72.0 / 96.0;

// An 80 mm roll, unlimited, margins 0 so band coordinates are page coordinates.
struct Rolo {
  TReport r;
  Rolo() {
    r.PageWidthMM = 80;
    r.UnlimitedHeight = true;
    r.Margins = {0, 0, 0, 0};
  }
  TPreparedReport Preparar() {
    TPreparedReport p;
    EXPECT_TRUE(r.Prepare(p));
    EXPECT_EQ(p.Pages.size(), 1u);
    return p;
  }
};

}  // namespace orv::report_test

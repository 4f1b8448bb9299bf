// Notes and output helpers of the DANFCe tests: NFC-e notes of the writer's
// corpus, authorised samples read from files, and the poppler and zbar tools
// that read the PDFs back (with the report tests' helpers).
#pragma once
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>

#include "nfe/document/nfe.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/tests/nfe_corpus.h"
#include "report/report_text.h"
#include "report/tests/report_test_util.h"
#include "test_support/build_paths.h"

namespace orv::danfce_teste {

using report_test::Executar;
using report_test::LerArquivo;
using report_test::PaginasPdf;
using report_test::TamanhoPaginaPdf;
using report_test::TPastaTemporaria;

inline std::string TextoPdf(const std::string& pdf) { return Executar("pdftotext -layout '" + pdf + "' -"); }

// The QR codes zbarimg finds on page n rendered at 300 dpi, one a line.
inline std::string QRCodesDaPagina(const std::string& pdf, const std::string& pasta, int n = 1) {
  const std::string base = pasta + "/qr" + std::to_string(n);
  Executar("pdftoppm -r 300 -png -singlefile -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + pdf +
           "' '" + base + "'");
  return Executar("zbarimg --quiet --raw -Sdisable -Sqrcode.enable '" + base + ".png'");
}

// An authorised NFC-e of the corpus, n items, consumer unidentified.
inline void NotaAutorizada(TNFe& nfe, int itens = 3) {
  corpus::NotaNFCe(nfe, itens);
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  corpus::PreencherQRCode(nfe);
  corpus::AssinaturaFicticia(nfe);
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000123456";
  nfe.procNFe.dhRecbto = nfe.ide.dhEmi + 1.0 / 1440;
  nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
}

// A sample file of the shared test data read into the note.
inline void LerAmostra(TNFe& nfe, const std::string& arquivo) {
  TNFeR leitor(nfe);
  leitor.Leitor.Arquivo = LerArquivo(orv::teste::PastaTestdata() + "/samples/nfce/" + arquivo);
  leitor.ReadNFeXml();
}

// The PNG bytes of a plain picture of that size and colour.
inline std::string PngDeUmaImagem(int largura, int altura, Qt::GlobalColor cor) {
  EnsureReportApplication();
  QImage imagem(largura, altura, QImage::Format_RGB32);
  imagem.fill(cor);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace orv::danfce_teste

// bench/qrcode_bench.cpp - encodes a 200-byte DANFCe QR-code URL (UTF-8 with
// byte-order mark, level L, as the DANFCe draws it) 10,000 times with our
// encoder and with libqrencode, and prints both.
#include <qrencode.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "posprinter/qrcode/encoder.h"

namespace {

constexpr int kVezes = 10000;
constexpr int kRodadas = 20;

std::string UrlDANFCe() {
  std::string url =
      "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
      "ConsultaQRCode.aspx?p=35201012345678000190650010000012341000012345|2|2|1|";
  while (url.size() < 200) url += "0123456789ABCDEF"[url.size() % 16];
  return url;
}

template <typename F>
double Segundos(F f) {
  const auto inicio = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

}  // namespace

int main() {
  using namespace orv::qrcode;
  const std::string url = UrlDANFCe();
  const std::u16string texto(url.begin(), url.end());
  const std::string bytes = "\xEF\xBB\xBF" + url;

  long verificacao = 0;  // keeps the work from being optimised away
  double nosso = 0, referencia = 0;
  // Alternating rounds, so that a busy machine weighs on both alike.
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    nosso += Segundos([&] {
      for (int i = 0; i < kVezes / kRodadas; ++i) {
        TQRCode qr;
        TEncoder::Encode(texto, 4, qr, TErrorCorrectionLevel::L());
        verificacao += qr.MaskPattern + qr.Matrix->Get(9, 9);
      }
    });
    referencia += Segundos([&] {
      for (int i = 0; i < kVezes / kRodadas; ++i) {
        QRcode* qr = QRcode_encodeData(static_cast<int>(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_L);
        verificacao += qr->width + (qr->data[9 * qr->width + 9] & 1);
        QRcode_free(qr);
      }
    });
  }

  std::printf("QR code de %zu bytes (UTF-8 com BOM, nível L), %d vezes:\n", bytes.size(), kVezes);
  std::printf("  TEncoder     %8.1f ms  (%6.1f us por símbolo)\n", nosso * 1e3, nosso * 1e6 / kVezes);
  std::printf("  libqrencode  %8.1f ms  (%6.1f us por símbolo)\n", referencia * 1e3, referencia * 1e6 / kVezes);
  std::printf("  razão        %8.2f  (meta: até 2,00)   [%ld]\n", nosso / referencia, verificacao);
  return 0;
}

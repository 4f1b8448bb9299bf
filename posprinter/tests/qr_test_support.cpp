// posprinter/tests/qr_test_support.cpp
#include "posprinter/tests/qr_test_support.h"
#include "test_support/build_paths.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

// Exported by libqrencode but left out of its header: encoding with a given
// mask (-1 chooses).
extern "C" QRcode* QRcode_encodeMask(QRinput* input, int mask);

namespace orv::teste {

// Feeds the data to libqrencode as one segment and encodes it with the given mask. It throws
// runtime_error if the input is refused or no symbol comes back.
TModulos SimboloLibqrencode(const std::string& dados, QRencodeMode modo, int versao, QRecLevel nivel,
                            int mascara) {
  // The unique_ptr frees the input on every path, including both throws.
  std::unique_ptr<QRinput, decltype(&QRinput_free)> entrada(QRinput_new2(versao, nivel), QRinput_free);
  if (!entrada ||
      QRinput_append(entrada.get(), modo, static_cast<int>(dados.size()),
                     reinterpret_cast<const unsigned char*>(dados.data())) != 0)
    throw std::runtime_error("libqrencode recusou os dados");
  std::unique_ptr<QRcode, decltype(&QRcode_free)> simbolo(QRcode_encodeMask(entrada.get(), mascara), QRcode_free);
  if (!simbolo) throw std::runtime_error("libqrencode não gerou o símbolo");
  const int n = simbolo->width;
  TModulos m(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n)));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) m[static_cast<size_t>(y)][static_cast<size_t>(x)] = simbolo->data[y * n + x] & 1;
  return m;
}

qrcode::TErrorCorrectionLevel Nivel(int indice) {
  using qrcode::TErrorCorrectionLevel;
  // Any index other than 1, 2 or 3 falls back to L, negative ones included.
  switch (indice) {
    case 1: return TErrorCorrectionLevel::M();
    case 2: return TErrorCorrectionLevel::Q();
    case 3: return TErrorCorrectionLevel::H();
    default: return TErrorCorrectionLevel::L();
  }
}

QRecLevel NivelQrencode(int indice) {
  static const QRecLevel kNiveis[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  // The index must be 0..3, since it indexes the array directly.
  return kNiveis[indice];
}

std::string GravarPGM(const TModulos& modulos, int escala, int margem, const std::string& nome) {
  const std::string caminho = orv::teste::PastaBuild() + "/posprinter/" + nome + ".pgm";
  // n is the side length with both margins. For example, 21 modules with margem 2 and escala 3
  // give n = 25 and lado = 75 pixels.
  const int n = static_cast<int>(modulos.size()) + 2 * margem;
  const int lado = n * escala;
  std::ofstream f(caminho, std::ios::binary);
  f << "P5\n" << lado << ' ' << lado << "\n255\n";
  for (int py = 0; py < lado; ++py)
    for (int px = 0; px < lado; ++px) {
      // Integer division maps each pixel to its module, and pixels outside the module range stay
      // white.
      const int y = py / escala - margem, x = px / escala - margem;
      const bool escuro = y >= 0 && x >= 0 && y < n - 2 * margem && x < n - 2 * margem &&
                          modulos[static_cast<size_t>(y)][static_cast<size_t>(x)];
      f.put(escuro ? '\0' : '\xFF');
    }
  if (!f) throw std::runtime_error("falha ao gravar " + caminho);
  return caminho;
}

std::string DecodificarComZbar(const std::string& caminho) {
  // The shell runs this. Only the QR reader is enabled, and -Sbinary keeps the decoded bytes
  // unconverted.
  const std::string comando = "zbarimg --raw -q -Sdisable -Sqrcode.enable -Sbinary '" + caminho + "' 2>/dev/null";
  std::unique_ptr<FILE, decltype(&pclose)> p(popen(comando.c_str(), "r"), pclose);
  if (!p) throw std::runtime_error("zbarimg não executou");
  std::string saida;
  char buf[4096];
  size_t lidos;
  while ((lidos = fread(buf, 1, sizeof buf, p.get())) > 0) saida.append(buf, lidos);
  return saida;
}

}  // namespace orv::teste

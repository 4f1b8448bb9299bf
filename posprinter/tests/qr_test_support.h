// posprinter/tests/qr_test_support.h - references for the QR-code tests: the
// independent encoder libqrencode, a PGM writer and the zbarimg decoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <qrencode.h>

#include "posprinter/qrcode/qr_version.h"

namespace orv::teste {

// Rows of modules, true = dark.
using TModulos = std::vector<std::vector<bool>>;

// libqrencode's symbol for one segment with a forced version (the smallest
// that holds the data when 0), level and mask.
TModulos SimboloLibqrencode(const std::string& dados, QRencodeMode modo, int versao, QRecLevel nivel,
                            int mascara);

// Level by index 0..3 = L, M, Q, H, in our form and in libqrencode's.
qrcode::TErrorCorrectionLevel Nivel(int indice);
QRecLevel NivelQrencode(int indice);

// Writes the modules as a binary PGM, `escala` pixels a module, white
// margin of `margem` modules; returns the path.
std::string GravarPGM(const TModulos& modulos, int escala, int margem, const std::string& nome);

// The raw bytes zbarimg reads from the image (empty when it finds nothing).
std::string DecodificarComZbar(const std::string& caminho);

}  // namespace orv::teste

// Code 128 set C: the module rows decode to the same digits with zbarimg.
#include "report/code128.h"

#include <gtest/gtest.h>

#include <fstream>

#include "report/report_error.h"
#include "report/report_picture.h"
#include "report/tests/report_test_util.h"

namespace orv {
namespace {

using report_test::Executar;
using report_test::TPastaTemporaria;

// The row as a grey-map image: 3 pixels a module, a quiet zone of ten
// modules on each side, 60 pixels high.
void GravarPgm(const std::vector<uint8_t>& modulos, const std::string& arquivo) {
  constexpr int kEscala = 3, kMargem = 10, kAltura = 60;
  const int largura = (static_cast<int>(modulos.size()) + 2 * kMargem) * kEscala;
  std::string linha(static_cast<size_t>(largura), '\xFF');
  for (size_t m = 0; m < modulos.size(); ++m)
    if (modulos[m])
      for (int k = 0; k < kEscala; ++k) linha[(kMargem + m) * kEscala + k] = '\0';
  std::ofstream f(arquivo, std::ios::binary);
  f << "P5\n" << largura << " " << kAltura << "\n255\n";
  for (int y = 0; y < kAltura; ++y) f << linha;
}

struct CasoCodigo {
  const char* nome;
  std::string digitos;
};

std::string TodosOsPares() {
  std::string s;
  for (int i = 0; i < 100; ++i) s += std::to_string(i / 10) + std::to_string(i % 10);
  return s;
}

const CasoCodigo kCodigos[] = {
    {"ChaveDeAcesso", "35240112345678000195550010000001231123456786"},
    {"TodosOsPares", TodosOsPares()},  // every symbol of set C
    {"ImparTerminaNoConjuntoB", "12345"},
    {"UmDigito", "7"},
    {"ZerosAEsquerda", "0000"},
};

class Code128Test : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(Code128Test, ZbarimgLeOsMesmosDigitos) {
  const std::vector<uint8_t> modulos = Code128CModules(GetParam().digitos);
  // Start, a symbol per pair (two for an odd last digit), check: 11 modules
  // each; the stop: 13.
  const size_t simbolos = (GetParam().digitos.size() + 1) / 2 + GetParam().digitos.size() % 2 + 2;
  EXPECT_EQ(modulos.size(), simbolos * 11 + 13);
  EXPECT_EQ(modulos.front(), 1);
  EXPECT_EQ(modulos.back(), 1);
  TPastaTemporaria pasta;
  GravarPgm(modulos, pasta / "barras.pgm");
  EXPECT_EQ(Executar("zbarimg -q --raw '" + (pasta / "barras.pgm") + "'"),
            GetParam().digitos + "\n");
}

INSTANTIATE_TEST_SUITE_P(Casos, Code128Test, ::testing::ValuesIn(kCodigos),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(Code128, TextoComAlgoAlemDeDigitosGeraErroClaro) {
  for (const std::string texto : {"3524A112", "3524 0112", "-12", "١٢", "12\n"}) {
    SCOPED_TRACE(texto);
    try {
      Code128CModules(texto);
      FAIL();
    } catch (const EOrvReportException& e) {
      EXPECT_EQ(e.what(),
                "O código de barras Code 128 C aceita somente dígitos: \"" + texto + "\"");
    }
  }
}

TEST(Code128, FiguraTemUmaLinhaDeModulosOuFicaVazia) {
  TReportPicture figura;
  LoadCode128C(figura, "1234");
  ASSERT_TRUE(figura.IsModules());
  EXPECT_EQ(figura.ModuleRows(), 1);
  EXPECT_EQ(figura.ModuleColumns(), 4 * 11 + 13);
  EXPECT_TRUE(Code128CModules("").empty());
  LoadCode128C(figura, "");
  EXPECT_TRUE(figura.Empty());
}

}  // namespace
}  // namespace orv

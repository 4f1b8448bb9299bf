// The tests' ESC/POS reader: it cuts a stream into text and commands and
// finds commands cut short, unknown commands, stray bytes and length fields
// that disagree with their data.
#include <gtest/gtest.h>

#include "test_support/escpos_reader.h"

namespace orv {
namespace {

using teste::Bytes;

// In each case, nome becomes the test's name, so every nome must be unique and made only of
// letters, digits and underscores.
struct CasoLeitor {
  const char* nome;
  std::string bytes;  // hexadecimal
  std::string nomes;  // NomesEscPos
};

// In "QrComTamanhoErrado", the frame of 4 holds "31 43 04 00", but function 67 needs 3 bytes. In
// "QrQuadroCurto", the length 9 announces more than the 4 bytes left. In "StatusEmTempoReal", 1
// stands alone and 8 takes one more byte.
const CasoLeitor kCasosLeitor[] = {
    {"TextoEComandos", "1B 40 41 42 0A 1B 21 08 43 1D 56 00", "ESC @|texto|LF|ESC !|texto|GS V"},
    {"AcentosSaoTexto", "E3 87 0A", "texto|LF"},
    {"CorteParcialComAvanco", "1D 56 42 05", "GS V"},
    {"ComandoCortado", "41 1B 21", "texto|ERRO ESC !: comando incompleto"},
    {"ComandoDesconhecido", "1B 99 00", "ERRO comando desconhecido"},
    {"ByteDeControleSolto", "41 01 42", "texto|ERRO byte de controle solto"},
    {"CodBarrasCurto", "1D 6B 43 05 31 32", "ERRO GS k: dados menores que o tamanho anunciado"},
    {"CodBarrasFuncaoA", "1D 6B 02 31 32 00 41", "GS k|texto"},
    {"CodBarrasFuncaoASemNUL", "1D 6B 02 31 32", "ERRO GS k: GS k sem o NUL final"},
    {"QrComTamanhoErrado", "1D 28 6B 04 00 31 43 04 00", "ERRO GS ( k: GS ( k com tamanho errado"},
    {"QrQuadroCurto", "1D 28 6B 09 00 31 50 30 61", "ERRO GS ( k: dados menores que o tamanho anunciado"},
    {"RasterNaoConfere", "1D 28 4C 0B 00 30 70 30 01 01 31 08 00 02 00 FF", "ERRO GS ( L: GS ( L 112: dados não conferem com a imagem"},
    {"ImagemNVCurta", "1C 71 01 01 00 01 00 00 00", "ERRO FS q: dados menores que o tamanho anunciado"},
    {"BitImageCurta", "1B 2A 21 02 00 FF FF FF", "ERRO ESC *: dados menores que o tamanho anunciado"},
    {"QrDeUmParametroETamanhoDeModulo", "1D 28 6B 03 00 31 41 00 1D 28 6B 03 00 31 42 04", "GS ( k|GS ( k"},
    {"QrNoQuadroDeESC", "1B 28 6B 03 00 31 42 31", "ESC ( k"},
    {"QrEmQuadroLongo", "1D 51 06 04 01 03 00 61 62 63", "GS Q 6"},
    {"StatusEmTempoReal", "10 04 01 10 04 08 01", "DLE EOT|DLE EOT"},
};

class LeitorEscPosTest : public ::testing::TestWithParam<CasoLeitor> {};

TEST_P(LeitorEscPosTest, SeparaComandosEAchaOErro) {
  // The hex text is turned into bytes before reading, and the whole NomesEscPos string, error
  // included, must match.
  EXPECT_EQ(teste::NomesEscPos(Bytes(GetParam().bytes)), GetParam().nomes);
}

// The lambda names each instance after its case and not after an index.
INSTANTIATE_TEST_SUITE_P(Casos, LeitorEscPosTest, ::testing::ValuesIn(kCasosLeitor),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv

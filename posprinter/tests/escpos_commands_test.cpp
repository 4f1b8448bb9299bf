// The shared ESC/POS command builders and the tests' ESC/POS reader, checked
// against bytes worked out from the command set by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "posprinter/escpos/escpos_commands.h"
#include "test_support/escpos_reader.h"

namespace orv {
namespace {

using teste::Bytes;
using teste::EscPosBemFormado;
using teste::Hex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Nine bytes, three three-byte commands, that every symbology with a GS k form gets in front of
// its data when height and width are passed as 0; so 0 picks the defaults. The truncation test
// below relies on this length when it reads the GS k header at offset 9.
const std::string kPadrao = "1D 77 02 1D 68 32 1D 48 00 ";  // width 2, height 50, no text

// One row of the parameterised bar-code tables. The tag picks the symbology, and `mostrar`,
// `altura` and `largura` feed the GS H, GS h and GS w bytes. `nome` becomes the case name, so it
// must stay a valid identifier and be unique within its table.
struct CasoBarras {
  const char* nome;
  std::string tag, codigo;
  bool mostrar;
  int32_t altura, largura;
  std::string esperado;  // hexadecimal
};

// A Code 128 code with no leading '{' gets "{B" in front, or "{A" or "{C" from the tag, and the
// length counts those two bytes: "ABC" goes out as 05 7B 42 41 42 43. <code128c> drops anything
// but digits, pads an odd count with a leading zero and packs pairs. So "12345" becomes 01 23 45,
// sent as 01 17 2D, and "12-34" becomes 12 34, sent as 0C 22. Code11, std and msi have no GS k
// form and go out as plain text with no prefix.
const CasoBarras kCasosBarras[] = {
    {"Ean13", "<ean13>", "789123456789", false, 0, 0, kPadrao + "1D 6B 43 0C 37 38 39 31 32 33 34 35 36 37 38 39"},
    {"Ean8", "<ean8>", "1234567", false, 0, 0, kPadrao + "1D 6B 44 07 31 32 33 34 35 36 37"},
    {"UpcA", "<upca>", "12345678901", false, 0, 0, kPadrao + "1D 6B 41 0B 31 32 33 34 35 36 37 38 39 30 31"},
    {"UpcE", "<upce>", "123456", false, 0, 0, kPadrao + "1D 6B 42 06 31 32 33 34 35 36"},
    {"Code39", "<code39>", "AB-1", false, 0, 0, kPadrao + "1D 6B 45 04 41 42 2D 31"},
    {"Interleaved", "<inter>", "0123", false, 0, 0, kPadrao + "1D 6B 46 04 30 31 32 33"},
    {"Codabar", "<codabar>", "A12B", false, 0, 0, kPadrao + "1D 6B 47 04 41 31 32 42"},
    {"Code93", "<code93>", "X1", false, 0, 0, kPadrao + "1D 6B 48 02 58 31"},
    {"Code128SubconjuntoB", "<code128>", "ABC", false, 0, 0, kPadrao + "1D 6B 49 05 7B 42 41 42 43"},
    {"Code128B", "<code128b>", "ab", false, 0, 0, kPadrao + "1D 6B 49 04 7B 42 61 62"},
    {"Code128A", "<code128a>", "AB", false, 0, 0, kPadrao + "1D 6B 49 04 7B 41 41 42"},
    {"Code128CImparGanhaZero", "<code128c>", "12345", false, 0, 0, kPadrao + "1D 6B 49 05 7B 43 01 17 2D"},
    {"Code128CSoDigitos", "<code128c>", "12-34", false, 0, 0, kPadrao + "1D 6B 49 04 7B 43 0C 22"},
    {"Code128JaComSeletor", "<code128>", "{A12", false, 0, 0, kPadrao + "1D 6B 49 04 7B 41 31 32"},
    {"TagEmMaiusculas", "<EAN8>", "1234567", false, 0, 0, kPadrao + "1D 6B 44 07 31 32 33 34 35 36 37"},
    {"MostrarCodigo", "<ean8>", "1", true, 0, 0, "1D 77 02 1D 68 32 1D 48 02 1D 6B 44 01 31"},
    {"LarguraSete", "<ean8>", "1", false, 0, 7, "1D 77 04 1D 68 32 1D 48 00 1D 6B 44 01 31"},
    {"LarguraNegativa", "<ean8>", "1", false, 0, -3, "1D 77 01 1D 68 32 1D 48 00 1D 6B 44 01 31"},
    {"Altura300", "<ean8>", "1", false, 300, 0, "1D 77 02 1D 68 FF 1D 48 00 1D 6B 44 01 31"},
    {"Altura80Largura3", "<ean8>", "1", false, 80, 3, "1D 77 03 1D 68 50 1D 48 00 1D 6B 44 01 31"},
    {"Code11ComoTexto", "<code11>", "123", false, 0, 0, "31 32 33"},
    {"StdComoTexto", "<std>", "99", false, 0, 0, "39 39"},
    {"MsiComoTexto", "<msi>", "7", false, 0, 0, "37"},
};

class CodBarrasEscPosTest : public ::testing::TestWithParam<CasoBarras> {};

// Two checks: the exact hex, and that the same bytes read back as well-formed ESC/POS to the
// tests' reader.
TEST_P(CodBarrasEscPosTest, MontaOComandoDaSimbologia) {
  const CasoBarras& c = GetParam();
  const std::string cmd = ComandoCodBarrasEscPosEpson(c.tag, c.codigo, c.mostrar, c.altura, c.largura);
  // Sizes are kept in range rather than rejected. Width 7 comes out as 4 and -3 as 1, height 300
  // as 255 (FF), and 0 for either takes the defaults. The data is not padded here: EAN-8 "1" goes
  // out with length 01.
  EXPECT_EQ(Hex(cmd), c.esperado);
  EXPECT_TRUE(EscPosBemFormado(cmd));
}

// The fourth argument names each instance after its row, e.g.
// Casos/CodBarrasEscPosTest.MontaOComandoDaSimbologia/Ean13.
INSTANTIATE_TEST_SUITE_P(Casos, CodBarrasEscPosTest, ::testing::ValuesIn(kCasosBarras),
                         [](const auto& i) { return std::string(i.param.nome); });

// This builder sends Code 128 data as given, with no "{B" or "{A" added, so "ABC" under <code128b>
// has length 03. <code128c> still packs digit pairs, and the other symbologies come out as from
// the Epson builder.
const CasoBarras kCasosSem128ABC[] = {
    {"Code128BSemSeletor", "<code128b>", "ABC", false, 0, 0, kPadrao + "1D 6B 49 03 41 42 43"},
    {"Code128ASemSeletor", "<code128a>", "AB", false, 0, 0, kPadrao + "1D 6B 49 02 41 42"},
    {"Code128SemSeletor", "<code128>", "x", false, 0, 0, kPadrao + "1D 6B 49 01 78"},
    {"Code128ComChaveEnviaTudo", "<code128>", "{A12", false, 0, 0, kPadrao + "1D 6B 49 04 7B 41 31 32"},
    {"Code128CMantemEmpacotamento", "<code128c>", "1234", false, 0, 0, kPadrao + "1D 6B 49 04 7B 43 0C 22"},
    {"Ean8Igual", "<ean8>", "1234567", false, 0, 0, kPadrao + "1D 6B 44 07 31 32 33 34 35 36 37"},
    {"Code11ComoTexto", "<code11>", "12", false, 0, 0, "31 32"},
};

class CodBarrasSem128ABCTest : public ::testing::TestWithParam<CasoBarras> {};

TEST_P(CodBarrasSem128ABCTest, DeixaOSubconjuntoParaAImpressora) {
  const CasoBarras& c = GetParam();
  const std::string cmd = ComandoCodBarrasEscPosNo128ABC(c.tag, c.codigo, c.mostrar, c.altura, c.largura);
  EXPECT_EQ(Hex(cmd), c.esperado);
  EXPECT_TRUE(EscPosBemFormado(cmd));
}

INSTANTIATE_TEST_SUITE_P(Casos, CodBarrasSem128ABCTest, ::testing::ValuesIn(kCasosSem128ABC),
                         [](const auto& i) { return std::string(i.param.nome); });

// The length travels in one byte: a longer code is cut so that the command
// stays whole instead of announcing a wrapped length.
TEST(CodBarrasEscPos, DadosAlemDe255BytesSaoCortados) {
  // 260 bytes, five more than a single length byte can announce.
  const std::string codigo(260, 'A');
  for (const std::string& cmd : {ComandoCodBarrasEscPosEpson("<code128>", codigo, false, 0, 0),
                                 ComandoCodBarrasEscPosNo128ABC("<code128>", codigo, false, 0, 0)}) {
    // Bytes 0 to 8 are the kPadrao prefix, so GS k starts at offset 9 and its length byte sits at
    // offset 12. The 255 data bytes that follow make 13 + 255 in all.
    EXPECT_EQ(Hex(cmd.substr(9, 3)), "1D 6B 49");
    EXPECT_EQ(static_cast<uint8_t>(cmd[12]), 255);
    EXPECT_EQ(cmd.size(), 13u + 255u);
    EXPECT_TRUE(EscPosBemFormado(cmd));
  }
}

// The first call shows how the arguments map. Model 2 gives 32 in the first command, size 4 gives
// 04, and level 0 gives 30. The store command's length is the data plus 3: pL 06 for "abc".
TEST(QrCodeEscPos, CincoComandosGSk) {
  EXPECT_EQ(Hex(escpos::QrCode(2, 4, 0, "abc")),
            "1D 28 6B 04 00 31 41 32 00 "
            "1D 28 6B 03 00 31 43 04 "
            "1D 28 6B 03 00 31 45 30 "
            "1D 28 6B 06 00 31 50 30 61 62 63 "
            "1D 28 6B 03 00 31 51 30");
  // Model 1, size 16 and level 3 become 31, 10 and 33. Only the first 26 bytes are compared, up to
  // the GS that opens the store command.
  EXPECT_EQ(Hex(escpos::QrCode(1, 16, 3, "").substr(0, 26)),
            "1D 28 6B 04 00 31 41 31 00 1D 28 6B 03 00 31 43 10 1D 28 6B 03 00 31 45 33 1D");
  const std::string longo(300, 'x');
  // The three setup commands take 9 + 8 + 8 = 25 bytes, so the store command starts at offset 25.
  // Its length 300 + 3 = 303 needs both pL and pH.
  const std::string cmd = escpos::QrCode(2, 4, 1, longo);
  EXPECT_EQ(Hex(cmd.substr(25, 8)), "1D 28 6B 2F 01 31 50 30");  // 303 = 01 2F
  EXPECT_TRUE(EscPosBemFormado(cmd));
}

// Drawers 0 and 1 both pulse pin 00 and drawer 2 pulses pin 01. The on and off times go out as
// single bytes: 50 as 32, 200 as C8 and 10 and 20 as 0A and 14.
TEST(GavetaEscPos, PinoPeloNumeroDaGaveta) {
  EXPECT_EQ(Hex(escpos::Gaveta(1, 50, 200)), "1B 70 00 32 C8");
  EXPECT_EQ(Hex(escpos::Gaveta(0, 50, 200)), "1B 70 00 32 C8");
  EXPECT_EQ(Hex(escpos::Gaveta(2, 10, 20)), "1B 70 01 0A 14");
}

TEST(LogoEscPos, ModoLegado) {
  // KeyCodeLegado turns the characters '0' to '9' into the numbers 0 to 9 and leaves any other
  // value as it is.
  EXPECT_EQ(KeyCodeLegado('0'), 0);
  EXPECT_EQ(KeyCodeLegado('7'), 7);
  EXPECT_EQ(KeyCodeLegado('9'), 9);
  EXPECT_EQ(KeyCodeLegado('A'), 'A');
  EXPECT_EQ(KeyCodeLegado(32), 32);
  // FS p takes the key code as its image number. Its mode byte follows the two factors as these
  // four calls show: (1,1) gives 00, (2,1) 01, (1,4) 02 and (1,3) 03.
  EXPECT_EQ(Hex(escpos::ImprimirLogoLegado(KeyCodeLegado('7'), 1, 1)), "1C 70 07 00");
  EXPECT_EQ(Hex(escpos::ImprimirLogoLegado(KeyCodeLegado(32), 2, 1)), "1C 70 20 01");
  EXPECT_EQ(Hex(escpos::ImprimirLogoLegado(1, 1, 4)), "1C 70 01 02");
  EXPECT_EQ(Hex(escpos::ImprimirLogoLegado(1, 3, 2)), "1C 70 01 03");
}

TEST(LogoEscPos, ModoKeyCodes) {
  // GS ( L lengths count everything after pL pH. Printing takes 6 bytes (30 45 kc1 kc2 x y) and
  // erasing takes 4.
  EXPECT_EQ(Hex(escpos::ImprimirLogoKeyCodes(32, 32, 1, 1)), "1D 28 4C 06 00 30 45 20 20 01 01");
  EXPECT_EQ(Hex(escpos::ApagarLogoKeyCodes(48, 49)), "1D 28 4C 04 00 30 42 30 31");
  // Storing takes 12 bytes besides the raster, 14 here for two raster bytes. Width 8 and height 2
  // land as 08 00 and 02 00.
  const std::string gravar = escpos::GravarLogoKeyCodes(48, 49, Bytes("AA 55"), 8, 2);
  EXPECT_EQ(Hex(gravar), "1D 28 4C 0E 00 30 43 30 30 31 01 08 00 02 00 31 AA 55 01");
  EXPECT_TRUE(EscPosBemFormado(gravar));
}

TEST(LogoEscPos, CorpoAcimaDe65535BytesUsaGS8L) {
  // 8200 rows of 8 bytes make 65600 bytes. With 12 header bytes the body is 65612, past the 65535
  // that GS ( L's two-byte length holds, so the builder switches to GS 8 L. Its four-byte length
  // is built here byte by byte, low byte first.
  const std::string raster(8200 * 8, '\xFF');  // 64 x 8200 dots
  const std::string cmd = escpos::GravarLogoKeyCodes(32, 32, raster, 64, 8200);
  const size_t corpo = 12 + raster.size();
  ASSERT_GT(corpo, 65535u);
  EXPECT_EQ(Hex(cmd.substr(0, 7)), "1D 38 4C " + Hex(std::string{static_cast<char>(corpo & 0xFF),
                                                                  static_cast<char>((corpo >> 8) & 0xFF),
                                                                  static_cast<char>(corpo >> 16), '\0'}));
  // 7 header bytes (1D 38 4C and the four length bytes) plus the body.
  EXPECT_EQ(cmd.size(), 7 + corpo);
  EXPECT_TRUE(EscPosBemFormado(cmd));
  // Exactly 65535 bytes still fit, so GraficoNV stays on GS ( L with length FF FF.
  EXPECT_EQ(Hex(escpos::GraficoNV(std::string(65535, '0')).substr(0, 5)), "1D 28 4C FF FF");
}

TEST(ImagemEscPos, RasterNoBufferDeGraficos) {
  // The raster is stored into the graphics buffer behind a 10-byte header (30 70 30 01 01 31 xL xH
  // yL yH) and then printed with GS ( L 02 00 30 32. The store length 0C is 10 plus the two raster
  // bytes.
  const std::string cmd = escpos::ImprimirImagemRaster(Bytes("FF 81"), 8, 2);
  EXPECT_EQ(Hex(cmd), "1D 28 4C 0C 00 30 70 30 01 01 31 08 00 02 00 FF 81 1D 28 4C 02 00 30 32");
  EXPECT_TRUE(EscPosBemFormado(cmd));
  // 70000 raster bytes + 10 = 70010 = 0x01117A, too much for two bytes, so the length goes out
  // through GS 8 L as 7A 11 01 00.
  const std::string grande = escpos::ImprimirImagemRaster(std::string(70000, '\x0F'), 560, 1000);
  EXPECT_EQ(Hex(grande.substr(0, 7)), "1D 38 4C 7A 11 01 00");  // 70010 bytes
  EXPECT_TRUE(EscPosBemFormado(grande));
}

TEST(ImagemEscPos, FaixasDe24PontosComOuSemLF) {
  // The raster is cut into 24-dot bands, each sent as ESC * 33 with three bytes per column. An LF
  // follows each band only when the last argument is true.
  const std::string raster24(24, '\xFF');  // 8 x 24, all printed
  EXPECT_EQ(Hex(escpos::BandasImagemBits(raster24, 8, 24, true)),
            "1B 2A 21 08 00 " + Hex(std::string(24, '\xFF')) + " 0A");
  EXPECT_EQ(Hex(escpos::BandasImagemBits(raster24, 8, 24, false)),
            "1B 2A 21 08 00 " + Hex(std::string(24, '\xFF')));

  // 8 x 30: the second band holds rows 25 to 30, the rest blank.
  std::string raster30(30, '\0');
  // At width 8 each row takes one byte, so byte 24 is row 25 and 0x80 is its leftmost dot.
  raster30[24] = '\x80';  // row 25, column 1
  const std::string duas = escpos::BandasImagemBits(raster30, 8, 30, true);
  // Skips the first band: 5 header bytes, 24 data bytes for 8 columns, and its LF.
  const std::string segunda = duas.substr(5 + 24 + 1);
  // The dot lands in the top bit of column 1's first byte. Rows 31 to 48 of the band are sent as
  // zeros, so the short band keeps the full 24 data bytes.
  EXPECT_EQ(Hex(segunda.substr(0, 8)), "1B 2A 21 08 00 80 00 00");
  EXPECT_EQ(segunda.size(), 5u + 24u + 1u);
  EXPECT_TRUE(EscPosBemFormado(duas));
}

TEST(ImagemEscPos, LarguraForaDoMultiploDe8AnunciaAsColunasEnviadas) {
  // Rows are padded to whole bytes, but the band announces 10 columns (0A 00), not 16, and carries
  // 10 x 3 = 30 data bytes.
  const std::string raster(2 * 24, '\xFF');  // 10 dots wide: 2 bytes a row
  const std::string cmd = escpos::BandasImagemBits(raster, 10, 24, false);
  EXPECT_EQ(Hex(cmd.substr(0, 5)), "1B 2A 21 0A 00");
  EXPECT_EQ(cmd.size(), 5u + 30u);
  EXPECT_TRUE(EscPosBemFormado(cmd));
}

TEST(ImagemEscPos, ImagemVaziaNaoTemFaixas) {
  // Zero height gives no band and no LF at all.
  EXPECT_EQ(escpos::BandasImagemBits("", 0, 0, true), "");
}

TEST(LogoLegadoEscPos, GravaComoImagemNVNumero1) {
  // 8 x 2: top-left and bottom-right dots; one column byte each, top dot in bit 7.
  const std::string cmd = ComandoGravarLogoColumnStr(Bytes("80 01"), 8, 2, 1);
  // FS q with image 1, then 08 00 and 01 00. Column 1 carries the top dot in bit 7 (80), and
  // column 8 carries the second-row dot in bit 6 (40).
  EXPECT_EQ(Hex(cmd.substr(0, 15)), "1C 71 01 08 00 01 00 80 00 00 00 00 00 00 40");
  // 7 header bytes and 8 x 1 x 8 = 64 data bytes, so everything from byte 15 on is zero padding.
  EXPECT_EQ(cmd.size(), 7u + 8u * 1u * 8u);
  EXPECT_EQ(cmd.substr(15), std::string(56, '\0'));
  EXPECT_TRUE(EscPosBemFormado(cmd));

  // A single blank dot still gets 8 zero data bytes.
  EXPECT_EQ(Hex(ComandoGravarLogoColumnStr(std::string(1, '\0'), 1, 1, 1)),
            "1C 71 01 01 00 01 00 00 00 00 00 00 00 00 00");
}

TEST(LogoLegadoEscPos, SoAceitaAPosicao1) {
  // Any image number other than 1 is refused with this exact message.
  EXPECT_THAT([] { ComandoGravarLogoColumnStr(Bytes("80"), 8, 1, 2); },
              ThrowsMessage<EPosPrinterException>(
                  StrEq("OrvPosPrinter gravando Logo em modo Legado (FS q), somente aceita a posição \"1\"")));
}

TEST(KeyCodes, ValoresEntre32e126) {
  // Both ends of 32..126 pass while 31 and 127 throw. The message names whichever argument label
  // is passed in.
  EXPECT_NO_THROW(ValidarKeyCode(32, "KeyCode1"));
  EXPECT_NO_THROW(ValidarKeyCode(126, "KeyCode1"));
  EXPECT_THAT([] { ValidarKeyCode(31, "KeyCode1"); },
              ThrowsMessage<EPosPrinterException>(StrEq("KeyCode1 deve estar entre 32 a 126")));
  EXPECT_THAT([] { ValidarKeyCode(127, "KeyCode2"); },
              ThrowsMessage<EPosPrinterException>(StrEq("KeyCode2 deve estar entre 32 a 126")));
}

TEST(FonteEscPos, BitsDoModoDeImpressao) {
  // Each flag sets one bit of ESC !'s byte, in argument order 01, 08, 10, 20, 80. All five
  // together give B9.
  EXPECT_EQ(Hex(escpos::ModoImpressao(false, false, false, false, false)), "1B 21 00");
  EXPECT_EQ(Hex(escpos::ModoImpressao(true, false, false, false, false)), "1B 21 01");
  EXPECT_EQ(Hex(escpos::ModoImpressao(false, true, false, false, false)), "1B 21 08");
  EXPECT_EQ(Hex(escpos::ModoImpressao(false, false, true, false, false)), "1B 21 10");
  EXPECT_EQ(Hex(escpos::ModoImpressao(false, false, false, true, false)), "1B 21 20");
  EXPECT_EQ(Hex(escpos::ModoImpressao(false, false, false, false, true)), "1B 21 80");
  EXPECT_EQ(Hex(escpos::ModoImpressao(true, true, true, true, true)), "1B 21 B9");
}

struct CasoCheque {
  const char* nome;
  std::string resposta, esperado;
};

// Replies start with "_" or "7*" and a status byte. 0x40 and 0x01 are accepted, while 0x60 and
// 0x20 give "". The line is taken from '=' on with spaces dropped, so "=5 6" gives "=56". Without
// '=' every digit is kept, and a reply opening with '=' is taken whole. An unknown, empty or
// two-byte reply gives "".
const CasoCheque kCasosCheque[] = {
    {"SublinhadoComStatusBom", "_\x40 <001> 234 <567>  8901 =23 ", "=23"},
    {"SublinhadoComFalha", "_\x60 <001> 234 =23", ""},
    {"SeteAsteriscoComStatusBom", "7*\x01 12 34 =5 6", "=56"},
    {"SeteAsteriscoComFalha", "7*\x20 12=5", ""},
    {"IgualLinhaDireta", "= 12 34 ", "=1234"},
    {"SemIgualFicaInteira", "_\x40 12 34", "1234"},
    {"Desconhecida", "X12=34", ""},
    {"Vazia", "", ""},
    {"CurtaDemais", "7*", ""},
};

class ChequeEscPosTest : public ::testing::TestWithParam<CasoCheque> {};

TEST_P(ChequeEscPosTest, LinhaCMC7DaResposta) {
  EXPECT_EQ(escpos::CMC7DaResposta(GetParam().resposta), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ChequeEscPosTest, ::testing::ValuesIn(kCasosCheque),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoStatus {
  const char* nome;
  // The order of ConsultasStatus() is pinned by ConsultasEmOrdem below; `retorno` is the single
  // byte the printer answers.
  size_t consulta;  // index in ConsultasStatus()
  uint8_t retorno;
  std::vector<TOrvPosTipoStatus> esperado;
};

// Query 0's 0x12 differs from the good 0x16 only in 0x04, which marks the drawer open, while in
// query 1 that same bit set means the cover is open. Query 2 needs both bits of 0x0C for low
// paper: 0x1E sets both, 0x16 only one. Query 3's 0x08 gives four slip flags and query 4's 0x60
// gives stMICR.
const CasoStatus kCasosStatus[] = {
    {"ImpressoraOk", 0, 0x16, {}},
    {"GavetaAberta", 0, 0x12, {stGavetaAberta}},
    {"OffLineErroImprimindo", 0, 0x7E, {stOffLine, stErro, stImprimindo}},
    {"OffLineTudoBem", 1, 0x12, {}},
    {"TampaAberta", 1, 0x16, {stTampaAberta}},
    {"SemPapelEErro", 1, 0x72, {stSemPapel, stErro}},
    {"PapelBom", 2, 0x12, {}},
    {"PoucoPapel", 2, 0x1E, {stPoucoPapel}},
    {"UmSoBitDePoucoPapel", 2, 0x16, {}},
    {"FimDoPapel", 2, 0x72, {stSemPapel}},
    {"SlipPresente", 3, 0x64, {}},
    {"SlipAusente", 3, 0x08, {stSlip, stAguardandoSlip, stTOF, stBOF}},
    {"MICRAusente", 4, 0x60, {stMICR}},
    {"MICRPresente", 4, 0x44, {stTOF}},
};

class StatusEscPosTest : public ::testing::TestWithParam<CasoStatus> {};

TEST_P(StatusEscPosTest, BitsDoRetornoViramCondicoes) {
  const CasoStatus& c = GetParam();
  // Starting from an empty status, the decoded set must equal the listed flags exactly. An extra
  // flag fails the case as much as a missing one.
  TOrvPosPrinterStatus status;
  escpos::ConsultasStatus().at(c.consulta).Decodificar(c.retorno, status);
  TOrvPosPrinterStatus esperado;
  for (TOrvPosTipoStatus s : c.esperado) esperado.set(s);
  EXPECT_EQ(status, esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, StatusEscPosTest, ::testing::ValuesIn(kCasosStatus),
                         [](const auto& i) { return std::string(i.param.nome); });

// Five queries in a fixed order: DLE EOT 1, 2, 4, 5, then DLE EOT 8 1. Only the last two are
// marked SoComCheque; the printer tests show they go out only when a cheque unit is reported.
TEST(StatusEscPos, ConsultasEmOrdem) {
  std::string comandos;
  std::string cheque;
  for (const auto& c : escpos::ConsultasStatus()) {
    comandos += Hex(c.Comando) + ";";
    cheque += c.SoComCheque ? "S" : "N";
  }
  EXPECT_EQ(comandos, "10 04 01;10 04 02;10 04 04;10 04 05;10 04 08 01;");
  EXPECT_EQ(cheque, "NNNSS");
}

}  // namespace
}  // namespace orv

// The ESC/POS model through the printer component: tagged text printed to a
// FILE: port gives the exact command bytes, and every output reads as
// well-formed ESC/POS. Status, information and cheques against a printer
// played on a pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/dfe/base64.h"
#include "posprinter/bitmap.h"
#include "posprinter/device/device.h"
#include "posprinter/escpos/escpos_epson.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/tests/device_test_util.h"
#include "test_support/escpos_reader.h"
#include "posprinter/tests/scripted_printer.h"

namespace orv {
namespace {

using teste::Bytes;
using teste::EscPosBemFormado;
using teste::Hex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// ESC 2 (default spacing) and ESC t 2 (page 850): sent ahead of the first
// bytes after activation.
const std::string kInicio = "1B 32 1B 74 02";

// `vezes` copies of `hex` joined by single spaces, the layout Hex uses; zero copies give "".
std::string Repetir(const std::string& hex, int vezes) {
  std::string r;
  for (int i = 0; i < vezes; ++i) r += (r.empty() ? "" : " ") + hex;
  return r;
}

// Joins the non-empty parts with one space, so an empty expectation after kInicio leaves no
// trailing space.
std::string Juntar(std::initializer_list<std::string> partes) {
  std::string r;
  for (const std::string& p : partes)
    if (!p.empty()) r += (r.empty() ? "" : " ") + p;
  return r;
}

// The model on a FILE: port inside a fresh temporary folder, so each instance writes its own
// cupom.prn.
class EscPosArquivo {
 public:
  EscPosArquivo() {
    impressora.SetModelo(ppEscPosEpson);
    impressora.SetPorta("FILE:" + Arquivo());
  }
  std::string Arquivo() const { return pasta / "cupom.prn"; }
  // Everything the port received for `texto`.
  std::string Imprimir(const std::string& texto) {
    // Activation happens once per instance, so kInicio shows up only before the first print. The
    // result is whatever the file holds after this call.
    if (!impressora.Ativo()) impressora.Ativar();
    impressora.Imprimir(texto);
    return teste::LerArquivo(Arquivo());
  }
  teste::TPastaTemporaria pasta;
  TOrvPosPrinter impressora;
};

// --- Tagged text -> bytes ---------------------------------------------------------

struct CasoTag {
  const char* nome;
  std::string texto;
  std::string esperado;  // hexadecimal, after kInicio
};

// Width 2, height 50, no text, without kPadrao's trailing space, because Juntar adds the
// separators.
const std::string kBarrasPadrao = "1D 77 02 1D 68 32 1D 48 00";

// Each attribute tag resends ESC ! with every active bit: <n><e> gives 08 then 28, and each close
// drops one bit. While <in> is on, GS B 01 follows every ESC !. Blocks fill a 48-column line: "AB"
// centred gets 23 spaces on each side, and right-aligned gets 46 in front. A condensed line holds
// 48 / 0.75 = 64 dashes. Codes are adjusted before the builder: the 13th EAN-13 digit is dropped,
// <inter> "123" becomes "0123", and EAN-8 "1" becomes "0000001". A QR size of 40 is cut to 16.
const CasoTag kCasosTags[] = {
    // Fonts: ESC ! carries every attribute at once; inverse is GS B.
    {"Negrito", "<n>A</n>", "1B 21 08 41 1B 21 00"},
    {"Expandido", "<e>A</e>", "1B 21 20 41 1B 21 00"},
    {"AlturaDupla", "<a>A</a>", "1B 21 10 41 1B 21 00"},
    {"Sublinhado", "<s>A</s>", "1B 21 80 41 1B 21 00"},
    {"Condensado", "<c>A</c>", "1B 21 01 41 1B 21 00"},
    {"NegritoEExpandido", "<n><e>A</e></n>", "1B 21 08 1B 21 28 41 1B 21 08 1B 21 00"},
    {"TodosEFonteNormal", "<c><n><s><a><e>X</fn>", "1B 21 01 1B 21 09 1B 21 89 1B 21 99 1B 21 B9 58 1B 21 00"},
    {"Invertido", "<in>A</in>", "1D 42 01 41 1D 42 00"},
    {"InvertidoMantidoNoNegrito", "<in><n>A</n></in>", "1D 42 01 1B 21 08 1D 42 01 41 1B 21 00 1D 42 01 1D 42 00"},
    {"FonteBEFonteA", "</fb>A</fa>", "1B 4D 01 41 1B 4D 00"},
    {"ItalicoNaoSuportado", "<i>A</i>", "41"},
    {"TagsEmMaiusculas", "<N>A</N>", "1B 21 08 41 1B 21 00"},
    // Alignment.
    {"Alinhamentos", "</ce>A</ad>B</ae>", "1B 61 01 41 1B 61 02 42 1B 61 00"},
    {"BlocoCentralizado", "<ce>AB</ce>", Juntar({Repetir("20", 23), "41 42", Repetir("20", 23)})},
    {"BlocoADireita", "<ad>AB</ad>", Juntar({Repetir("20", 46), "41 42"})},
    // Bar codes, every kind, with the component's adjustment of the code.
    {"Ean13", "<ean13>7891234567895</ean13>", kBarrasPadrao + " 1D 6B 43 0C 37 38 39 31 32 33 34 35 36 37 38 39"},
    {"Ean8", "<ean8>1234567</ean8>", kBarrasPadrao + " 1D 6B 44 07 31 32 33 34 35 36 37"},
    {"UpcA", "<upca>12345678901</upca>", kBarrasPadrao + " 1D 6B 41 0B 31 32 33 34 35 36 37 38 39 30 31"},
    {"UpcE", "<upce>123456</upce>", kBarrasPadrao + " 1D 6B 42 06 31 32 33 34 35 36"},
    {"Code39", "<code39>AB-1</code39>", kBarrasPadrao + " 1D 6B 45 04 41 42 2D 31"},
    {"Interleaved", "<inter>123</inter>", kBarrasPadrao + " 1D 6B 46 04 30 31 32 33"},
    {"Codabar", "<codabar>A12B</codabar>", kBarrasPadrao + " 1D 6B 47 04 41 31 32 42"},
    {"Code93", "<code93>X1</code93>", kBarrasPadrao + " 1D 6B 48 02 58 31"},
    {"Code128", "<code128>Ab</code128>", kBarrasPadrao + " 1D 6B 49 04 7B 42 41 62"},
    {"Code128A", "<code128a>AB</code128a>", kBarrasPadrao + " 1D 6B 49 04 7B 41 41 42"},
    {"Code128B", "<code128b>ab</code128b>", kBarrasPadrao + " 1D 6B 49 04 7B 42 61 62"},
    {"Code128C", "<code128c>12345</code128c>", kBarrasPadrao + " 1D 6B 49 05 7B 43 01 17 2D"},
    {"StdComoTexto", "<std>123</std>", "31 32 33"},
    {"Code11ComoTexto", "<code11>123</code11>", "31 32 33"},
    {"MsiNaoSuportado", "<msi>123</msi>", "31 32 33"},
    {"BarrasConfiguradas",
     "<barra_largura>3</barra_largura><barra_altura>80</barra_altura><barra_mostrar>1</barra_mostrar><ean8>1</ean8>",
     "1D 77 03 1D 68 50 1D 48 02 1D 6B 44 07 30 30 30 30 30 30 31"},
    // QR code.
    {"QrPadrao", "<qrcode>abc</qrcode>",
     "1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 30 "
     "1D 28 6B 06 00 31 50 30 61 62 63 1D 28 6B 03 00 31 51 30"},
    {"QrConfigurado",
     "<qrcode_tipo>1</qrcode_tipo><qrcode_largura>6</qrcode_largura><qrcode_error>3</qrcode_error><qrcode>x</qrcode>",
     "1D 28 6B 04 00 31 41 31 00 1D 28 6B 03 00 31 43 06 1D 28 6B 03 00 31 45 33 "
     "1D 28 6B 04 00 31 50 30 78 1D 28 6B 03 00 31 51 30"},
    {"QrLarguraLimitada", "<qrcode_largura>40</qrcode_largura><qrcode>x</qrcode>",
     "1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 10 1D 28 6B 03 00 31 45 30 "
     "1D 28 6B 04 00 31 50 30 78 1D 28 6B 03 00 31 51 30"},
    // Images: the default key codes (32, 32) select GS ( L; KeyCode2 0 the bit-image bands.
    {"ImagemKeyCode", "<bmp>0000000011111111</bmp>",
     "1D 28 4C 0C 00 30 70 30 01 01 31 10 00 01 00 00 FF 1D 28 4C 02 00 30 32"},
    {"ImagemDuasLinhas", "<bmp>1000000001\n0111111110</bmp>",
     "1D 28 4C 0E 00 30 70 30 01 01 31 0A 00 02 00 80 40 7F 80 1D 28 4C 02 00 30 32"},
    {"ImagemLegada", "<logo_kc2>0</logo_kc2><bmp>1000000011</bmp>",
     Juntar({"1B 33 10 1B 2A 21 0A 00 80 00 00", Repetir("00", 21), "80 00 00 80 00 00 0A 1B 32"})},
    // Logos.
    {"LogoKeyCodesPadrao", "</logo>", "1D 28 4C 06 00 30 45 20 20 01 01"},
    {"LogoKeyCodesConfigurado",
     "<logo_kc1>48</logo_kc1><logo_kc2>49</logo_kc2><logo_fatorx>2</logo_fatorx></logo>",
     "1D 28 4C 06 00 30 45 30 31 02 01"},
    {"LogoLegadoPorDigito", "<logo_kc2>0</logo_kc2><logo_kc1>55</logo_kc1></logo>", "1C 70 07 00"},
    {"LogoLegadoAmpliado", "<logo_kc2>0</logo_kc2><logo_fatorx>2</logo_fatorx><logo_fatory>3</logo_fatory></logo>",
     "1C 70 20 03"},
    {"LogoIgnorado", "<logo_imprimir>0</logo_imprimir></logo>A", "41"},
    // Drawer, cut, beep.
    {"Gaveta", "</abre_gaveta>", "1B 70 00 32 C8"},
    {"GavetaDois", "<abre_gaveta>2</abre_gaveta>", "1B 70 01 32 C8"},
    {"GavetaNaoNumerica", "<abre_gaveta>x</abre_gaveta>", "1B 70 00 32 C8"},
    {"Corte", "</corte>", Juntar({Repetir("20 0A", 21), "1D 56 00"})},
    {"CorteTotal", "</corte_total>", Juntar({Repetir("20 0A", 21), "1D 56 00"})},
    {"CorteParcial", "</corte_parcial>", Juntar({Repetir("20 0A", 21), "1D 56 01"})},
    {"Beep", "</beep>", "1B 28 41 05 00 61 64 01 32 32"},
    // Page mode.
    {"ModoPagina", "<mp>A</mp_imprimir></mp>", "1B 4C 41 1B 0C 1B 0C 1B 53"},
    {"RegiaoModoPagina",
     "<mp_direcao>1</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo><mp_largura>500</mp_largura>"
     "<mp_altura>300</mp_altura><mp_espaco>30</mp_espaco></mp_configurar>",
     "1B 54 03 1B 33 1E 1B 57 0A 00 14 00 F4 01 2C 01"},
    {"RegiaoSemEspaco", "<mp_direcao>2</mp_direcao></mp_configurar>",
     "1B 54 02 1B 32 1B 57 00 00 00 00 00 00 00 00"},
    {"PosicaoModoPagina", "<mp_pos>10,20</mp_pos>", "1B 24 0A 00 1D 24 14 00"},
    // Reset, lines.
    {"Reset", "</reset>A", "1B 40 41"},
    {"PularLinha", "A</lf>B\n", "41 20 0A 42 0A"},
    {"LinhaCondensada", "<c></linha_simples></c>", Juntar({"1B 21 01", Repetir("2D", 64), "1B 21 00"})},
};

// In the image rows each 10-dot row takes two bytes, so "1000000001" packs to 80 40 and
// "0111111110" to 7F 80. With KeyCode2 0 the same kind of row goes out instead as 10 columns of 3
// bytes between ESC 3 16 and ESC 2. Page mode's ESC W takes four two-byte values, with 500 as F4
// 01 and 300 as 2C 01.
class EscPosTagsTest : public ::testing::TestWithParam<CasoTag> {};

TEST_P(EscPosTagsTest, TextoComTagsViraBytesExatos) {
  // A fresh printer per case, so the output is always kInicio followed by the row's bytes.
  EscPosArquivo e;
  const std::string saida = e.Imprimir(GetParam().texto);
  EXPECT_EQ(Hex(saida), Juntar({kInicio, GetParam().esperado}));
  EXPECT_TRUE(EscPosBemFormado(saida));
}

INSTANTIATE_TEST_SUITE_P(Casos, EscPosTagsTest, ::testing::ValuesIn(kCasosTags),
                         [](const auto& i) { return std::string(i.param.nome); });

// Every combination of the five ESC ! attributes, with and without inverse:
// the last font command before the text carries all of them at once.
TEST(EscPosEpson, CadaCombinacaoDeFonte) {
  struct Atributo { const char* tag; uint8_t bit; };
  // The five ESC ! tags with the bit each one sets.
  const Atributo kAtributos[] = {{"<c>", 0x01}, {"<n>", 0x08}, {"<a>", 0x10}, {"<e>", 0x20}, {"<s>", 0x80}};
  for (int invertido = 0; invertido < 2; ++invertido) {
    // Masks 1 to 31 cover every non-empty subset. Mask 0 is left out because with no attribute no
    // ESC ! comes before the text.
    for (int mascara = 1; mascara < 32; ++mascara) {
      std::string texto = invertido ? "<in>" : "";
      uint8_t n = 0;
      for (int i = 0; i < 5; ++i) {
        if (!(mascara & (1 << i))) continue;
        texto += kAtributos[i].tag;
        n |= kAtributos[i].bit;
      }
      EscPosArquivo e;
      const std::string saida = e.Imprimir(texto + "X");
      // For example, <c><a><s> gives n = 01 | 10 | 80 = 91, and with inverse the tail is 1B 21 91
      // 1D 42 01 58.
      const std::string fim = std::string("\x1B!", 2) + static_cast<char>(n) +
                              (invertido ? std::string("\x1D" "B\x01") : std::string()) + "X";
      // Only the tail is compared, since the earlier ESC ! commands depend on the order the tags
      // open.
      EXPECT_EQ(Hex(saida.substr(saida.size() - fim.size())), Hex(fim)) << texto;
      EXPECT_TRUE(EscPosBemFormado(saida)) << texto;
    }
  }
}

// --- Code pages ----------------------------------------------------------------------

struct CasoPagina {
  const char* nome;
  TOrvPosPaginaCodigo pagina;
  std::string esperado;  // the whole output of "ação"
};

// "ação" is a, ç, ã, o. Pages 437 and 852 send '?' (3F) for ã, and 1252 and UTF-8 send their own
// bytes. UTF-8 and pcNone get no ESC t at all, and pcNone replaces the accented letters with plain
// ones.
const CasoPagina kCasosPagina[] = {
    {"Cp437", pc437, "1B 32 1B 74 00 61 87 3F 6F"},
    {"Cp850", pc850, "1B 32 1B 74 02 61 87 C6 6F"},
    {"Cp852", pc852, "1B 32 1B 74 12 61 87 3F 6F"},
    {"Cp860", pc860, "1B 32 1B 74 03 61 87 84 6F"},
    {"Cp1252", pc1252, "1B 32 1B 74 10 61 E7 E3 6F"},
    {"Utf8SemComando", pcUTF8, "1B 32 61 C3 A7 C3 A3 6F"},
    {"NenhumaSemAcentos", pcNone, "1B 32 61 63 61 6F"},
};

class EscPosPaginaTest : public ::testing::TestWithParam<CasoPagina> {};

TEST_P(EscPosPaginaTest, ComandoDaPaginaETextoConvertido) {
  EscPosArquivo e;
  // Set before the first print, because the ESC t goes out with the bytes that follow activation.
  // The whole output is compared here, prefix included.
  e.impressora.PaginaDeCodigo = GetParam().pagina;
  const std::string saida = e.Imprimir("ação");
  EXPECT_EQ(Hex(saida), GetParam().esperado);
  EXPECT_TRUE(EscPosBemFormado(saida));
}

INSTANTIATE_TEST_SUITE_P(Casos, EscPosPaginaTest, ::testing::ValuesIn(kCasosPagina),
                         [](const auto& i) { return std::string(i.param.nome); });

// "</zera>" carries the initialisation itself, so nothing goes in front.
TEST(EscPosEpson, ZeraComEspacoEntreLinhas) {
  EscPosArquivo e;
  e.impressora.EspacoEntreLinhas = 30;
  // ESC @ is followed by ESC 3 1E (30) instead of ESC 2, then ESC t 02 and the text, with no
  // kInicio in front.
  EXPECT_EQ(Hex(e.Imprimir("</zera>A")), "1B 40 1B 33 1E 1B 74 02 41");
  EscPosArquivo padrao;
  // With the default spacing the reset carries ESC 2.
  EXPECT_EQ(Hex(padrao.Imprimir("</zera>")), "1B 40 1B 32 1B 74 02");
}

TEST(EscPosEpson, KeyCodesForaDaFaixa) {
  EscPosArquivo e;
  // KeyCode1 is checked first: with both out of range the message names KeyCode1, and with only
  // KeyCode2 at 127 it names KeyCode2.
  EXPECT_THAT([&] { e.Imprimir("<logo_kc1>10</logo_kc1><logo_kc2>20</logo_kc2></logo>"); },
              ThrowsMessage<EPosPrinterException>(StrEq("KeyCode1 deve estar entre 32 a 126")));
  EXPECT_THAT([&] { e.Imprimir("<logo_kc1>40</logo_kc1><logo_kc2>127</logo_kc2></logo>"); },
              ThrowsMessage<EPosPrinterException>(StrEq("KeyCode2 deve estar entre 32 a 126")));
}

// A whole receipt in one go: every piece reads as ESC/POS.
TEST(EscPosEpson, CupomCompletoBemFormado) {
  EscPosArquivo e;
  // Most tag families in one stream; only well-formedness is checked, not the bytes.
  const std::string saida = e.Imprimir(
      "</zera></ce><e><n>LOJA</n></e>\n</ae><c>Item 1  x  2,00</c>\n</linha_dupla>\n"
      "<ad>Total: 2,00</ad>\n<code128c>0123456789</code128c><qrcode>https://exemplo/q?p=1</qrcode>"
      "<bmp>0101010101</bmp></logo></abre_gaveta></beep></corte_parcial>");
  EXPECT_TRUE(EscPosBemFormado(saida));
}

// --- Images from files and streams ------------------------------------------------------

std::string BMPDeTeste(int32_t largura, int32_t altura) {
  // A 1-bit bitmap with one black dot per row at column y % largura, so 8 x 2 has dots at (0,0)
  // and (1,1).
  TOrvBitmap bmp(largura, altura, pf1bit);
  for (int32_t y = 0; y < altura; ++y) bmp.SetPixel(y % largura, y, 0x000000);  // a black diagonal
  std::ostringstream s;
  // The BMP file's bytes, used both as a file on disk and Base64-encoded.
  bmp.SaveToStream(s);
  return s.str();
}

TEST(EscPosEpson, ImagemDeArquivoEDeBase64) {
  EscPosArquivo e;
  const std::string arq = e.pasta / "logo.bmp";
  teste::GravarArquivo(arq, BMPDeTeste(8, 2));
  // 80 and 40 are the two diagonal dots, and 08 00 02 00 the width and height.
  const std::string esperado = "1D 28 4C 0C 00 30 70 30 01 01 31 08 00 02 00 80 40 1D 28 4C 02 00 30 32";
  EXPECT_EQ(Hex(e.Imprimir("<bmp>" + arq + "</bmp>")), Juntar({kInicio, esperado}));
  EscPosArquivo b64;
  // Base64 text inside <bmp> yields the same command as a file name.
  const std::string saida = b64.Imprimir("<bmp>" + CodificarBase64(BMPDeTeste(8, 2)) + "</bmp>");
  EXPECT_EQ(Hex(saida), Juntar({kInicio, esperado}));
}

TEST(EscPosEpson, ImagemDeArquivoVaziaNoModoLegadoSoAjustaOEspaco) {
  EscPosArquivo e;
  e.impressora.ConfigLogo.KeyCode2 = 0;
  TOrvPosPrinterClass& modelo = e.impressora.ModeloClasse();
  // Called on the model directly, so no kInicio. With KeyCode2 0 a blank name yields only the
  // spacing pair ESC 3 16 and ESC 2, with no band.
  EXPECT_EQ(Hex(modelo.ComandoImprimirImagemArquivo("  ")), "1B 33 10 1B 32");
  e.impressora.ConfigLogo.KeyCode2 = 32;
  // With KeyCode2 32 an empty name still yields the store and print pair, with width and height 0.
  EXPECT_EQ(Hex(modelo.ComandoImprimirImagemArquivo("")),
            "1D 28 4C 0A 00 30 70 30 01 01 31 00 00 00 00 1D 28 4C 02 00 30 32");
}

// --- Operations the tags do not reach -----------------------------------------------------

TEST(EscPosEpson, TabelaENomeDoModelo) {
  TOrvPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  TOrvPosPrinterClass& m = p.ModeloClasse();
  EXPECT_EQ(m.Name, "EscPosEpson");
  // Tags in this list go out as plain text or nothing, as the Msi and Italico cases above show.
  EXPECT_EQ(m.TagsNaoSuportadas.Strings, (std::vector<std::string>{"<msi>", "<i>", "</i>"}));
  EXPECT_DOUBLE_EQ(m.RazaoColunaFonte.Condensada, 0.75);
  EXPECT_DOUBLE_EQ(m.RazaoColunaFonte.Expandida, 2.0);
  EXPECT_EQ(Hex(m.Cmd.Zera), "1B 40");
  EXPECT_EQ(Hex(m.Cmd.FonteNormal), "1B 21 00");
  // The table keeps SI and DC2 for condensed, although <c> goes out through ESC ! bit 01.
  EXPECT_EQ(Hex(m.Cmd.LigaCondensado + m.Cmd.DesligaCondensado), "0F 12");
  EXPECT_EQ(m.Cmd.LigaItalico + m.Cmd.DesligaItalico, "");
  EXPECT_EQ(Hex(m.ComandoEspacoEntreLinhas(30)), "1B 33 1E");
  EXPECT_EQ(Hex(m.ComandoFonte(ftNormal, true)), "");
  // No page command for UTF-8 or none, matching the code-page cases.
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pcUTF8) + m.ComandoPaginaCodigo(pcNone)), "");
  EXPECT_EQ(Hex(m.ComandoGaveta(0)), "1B 70 00 32 C8");
}

TEST(EscPosEpson, Cheques) {
  TOrvPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  // dynamic_cast of a reference throws std::bad_cast if the model is not a TOrvEscPosEpson.
  auto& m = dynamic_cast<TOrvEscPosEpson&>(p.ModeloClasse());
  const std::string lerCMC7 = "1B 3D 01 1B 66 00 00 1B 4A 00 1C 28 66 08 00 00 FF 01 01 02 01 03 00 1C 61 30 01";
  const std::string alimentar = "1D 28 47 02 00 30 04 1D 28 47 02 00 54 01";
  // The wait time 9 goes out as 5A = 90, ten times the argument.
  EXPECT_EQ(Hex(m.ComandoEsperaCheque(9)), "1B 3D 01 1B 66 00 5A 1B 4A 00");
  EXPECT_EQ(Hex(m.ComandoLerCMC7()), lerCMC7);
  // Loading with CMC7 reading is the read command followed by the feed pair. Without reading, the
  // wait command for the same time comes first instead.
  EXPECT_EQ(Hex(m.ComandoCarregaCheque(true, 9)), lerCMC7 + " " + alimentar);
  EXPECT_EQ(Hex(m.ComandoCarregaCheque(false, 9)), "1B 3D 01 1B 66 00 5A 1B 4A 00 " + alimentar);
  EXPECT_EQ(Hex(m.ComandoEjetarCheque()), "10 05 03 18 1B 53 1C 61 32 0C");
  for (const std::string& cmd : {m.ComandoCarregaCheque(true, 9), m.ComandoCarregaCheque(false, 1),
                                 m.ComandoEjetarCheque()})
    EXPECT_TRUE(EscPosBemFormado(cmd));
}

TEST(EscPosEpson, GravarEApagarLogo) {
  TOrvPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  TOrvPosPrinterClass& m = p.ModeloClasse();
  p.ConfigLogo.KeyCode1 = 48;
  p.ConfigLogo.KeyCode2 = 49;
  // Key codes 48 and 49 store through GS ( L, byte for byte as GravarLogoKeyCodes.
  EXPECT_EQ(Hex(m.ComandoGravarLogoRasterStr(Bytes("AA 55"), 8, 2)),
            "1D 28 4C 0E 00 30 43 30 30 31 01 08 00 02 00 31 AA 55 01");
  EXPECT_EQ(Hex(m.ComandoApagarLogo()), "1D 28 4C 04 00 30 42 30 31");

  // KeyCode2 0 switches to FS q, where KeyCode1 '1' selects image 1. Erasing then stores a blank 1
  // x 1 image with 8 zero bytes.
  p.ConfigLogo.KeyCode2 = 0;
  p.ConfigLogo.KeyCode1 = '1';
  const std::string gravar = m.ComandoGravarLogoRasterStr(Bytes("80 01"), 8, 2);
  EXPECT_EQ(Hex(gravar.substr(0, 15)), "1C 71 01 08 00 01 00 80 00 00 00 00 00 00 40");
  EXPECT_EQ(Hex(m.ComandoApagarLogo()), "1C 71 01 01 00 01 00 " + Repetir("00", 8));
  p.ConfigLogo.KeyCode1 = '2';
  EXPECT_THAT([&] { m.ComandoGravarLogoRasterStr(Bytes("80"), 8, 1); },
              ThrowsMessage<EPosPrinterException>(
                  StrEq("OrvPosPrinter gravando Logo em modo Legado (FS q), somente aceita a posição \"1\"")));

  // Erasing validates the key codes too, KeyCode1 first.
  p.ConfigLogo.KeyCode1 = 10;
  p.ConfigLogo.KeyCode2 = 20;
  EXPECT_THAT([&] { m.ComandoApagarLogo(); },
              ThrowsMessage<EPosPrinterException>(StrEq("KeyCode1 deve estar entre 32 a 126")));
}

// --- Talking to the printer --------------------------------------------------------------

class EscPosPtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.SetModelo(ppEscPosEpson);
    p.SetPorta(pty.escravo);
    // 150 ms, so a request the scripted printer leaves unanswered costs only that wait.
    p.Device().SetTimeOut(150);
  }
  // pty is declared before p, so p is destroyed first, while the terminal it opened still exists.
  teste::Pty pty;
  TOrvPosPrinter p;
};

TOrvPosPrinterStatus Conjunto(std::initializer_list<TOrvPosTipoStatus> membros) {
  TOrvPosPrinterStatus s;
  for (TOrvPosTipoStatus m : membros) s.set(m);
  return s;
}

TEST_F(EscPosPtyTest, StatusDasTresConsultas) {
  // Each pair answers a request with bytes. 1D 49 32's answer 02 reports no cheque unit, so only
  // the first three status queries go out. Query 0's 0x12 means drawer open, query 1's 0x16 cover
  // open, and query 2's 0x7E both paper flags.
  teste::ImpressoraRoteirizada impressora(pty, {{Bytes("10 04 01"), Bytes("12")},   // drawer open
                                               {Bytes("10 04 02"), Bytes("16")},   // cover open
                                               {Bytes("10 04 04"), Bytes("7E")},   // paper out and low
                                               {Bytes("1D 49 42"), std::string("EPSON\0", 6)},
                                               {Bytes("1D 49 44"), std::string("1\0", 2)},
                                               {Bytes("1D 49 32"), Bytes("02")}});  // cutter, no cheque
  TOrvPosPrinterStatus status;
  // ConsultarStatus opens the port itself, which Ativo() confirms afterwards.
  p.ModeloClasse().ConsultarStatus(status);
  EXPECT_EQ(status, Conjunto({stGavetaAberta, stTampaAberta, stPoucoPapel, stSemPapel}));
  EXPECT_TRUE(p.Ativo());
  // The three queries reach the printer first, in table order.
  EXPECT_EQ(Hex(impressora.Recebido().substr(0, 9)), "10 04 01 10 04 02 10 04 04");
}

TEST_F(EscPosPtyTest, StatusComEstacaoDeCheque) {
  // 0x0A reports a cheque unit, so the last two queries go out as well. The first three answers
  // are the good values, and only the 0x08 answer adds flags, its four slip flags; 0x64 to DLE EOT
  // 8 1 adds none.
  teste::ImpressoraRoteirizada impressora(pty, {{Bytes("10 04 01"), Bytes("16")},
                                               {Bytes("10 04 02"), Bytes("12")},
                                               {Bytes("10 04 04"), Bytes("12")},
                                               {Bytes("1D 49 42"), std::string("EPSON\0", 6)},
                                               {Bytes("1D 49 44"), std::string("1\0", 2)},
                                               {Bytes("1D 49 32"), Bytes("0A")},  // cheque unit
                                               {Bytes("10 04 05"), Bytes("08")},
                                               {Bytes("10 04 08 01"), Bytes("64")}});
  TOrvPosPrinterStatus status;
  p.ModeloClasse().ConsultarStatus(status);
  EXPECT_EQ(status, Conjunto({stSlip, stAguardandoSlip, stTOF, stBOF}));
}

TEST_F(EscPosPtyTest, SemRespostaNaoAcrescentaNada) {
  // With no answers every read times out and the status stays empty, with no error flag.
  teste::ImpressoraRoteirizada impressora(pty, {});
  TOrvPosPrinterStatus status;
  p.ModeloClasse().ConsultarStatus(status);
  EXPECT_EQ(status, TOrvPosPrinterStatus());
}

TEST(EscPosEpson, StatusComPortaQueNaoAbreDaErroDeLeitura) {
  teste::TPastaTemporaria pasta;
  TOrvPosPrinter p;
  p.SetModelo(ppEscPosEpson);
  // A path under a folder that does not exist cannot be opened. No exception follows:
  // stErroLeitura is added and the flag set before the call is kept.
  p.SetPorta("FILE:" + (pasta / "nao/existe.prn"));
  TOrvPosPrinterStatus status;
  status.set(stPoucoPapel);
  EXPECT_NO_THROW(p.ModeloClasse().ConsultarStatus(status));
  EXPECT_EQ(status, Conjunto({stPoucoPapel, stErroLeitura}));
}

TEST_F(EscPosPtyTest, LerInfo) {
  // Answers are cut at their NUL and trimmed, and "_1.02 " comes out as 1.02 without the
  // underscore. 0x4A sets all four feature lines to 1.
  teste::ImpressoraRoteirizada impressora(pty, {{Bytes("1D 49 42"), std::string("EPSON\0", 6)},
                                               {Bytes("1D 49 41"), std::string("_1.02 \0", 7)},
                                               {Bytes("1D 49 43"), std::string("TM-T20\0", 7)},
                                               {Bytes("1D 49 44"), std::string(" X3Y4 \0", 7)},
                                               {Bytes("1D 49 32"), Bytes("4A")}});
  p.Ativar();
  EXPECT_EQ(p.ModeloClasse().LerInfo(),
            "Fabricante=EPSON\r\nFirmware=1.02\r\nModelo=TM-T20\r\nSerial=X3Y4\r\n"
            "Guilhotina=1\r\nCheque=1\r\n MICR=1\r\nAutenticacao=1\r\n");
}

TEST_F(EscPosPtyTest, LerInfoSerialSemTerminador) {
  // A serial with no NUL is still read whole. Firmware and model get no answer and their lines are
  // left out. 00 gives 0 for every feature.
  teste::ImpressoraRoteirizada impressora(pty, {{Bytes("1D 49 42"), std::string("EPSON\0", 6)},
                                               {Bytes("1D 49 44"), "SN77"},
                                               {Bytes("1D 49 32"), Bytes("00")}});
  p.Ativar();
  EXPECT_EQ(p.ModeloClasse().LerInfo(),
            "Fabricante=EPSON\r\nSerial=SN77\r\nGuilhotina=0\r\nCheque=0\r\n MICR=0\r\nAutenticacao=0\r\n");
}

TEST_F(EscPosPtyTest, LeituraCheque) {
  // The FS b reply goes through the same parsing as CMC7DaResposta: prefix "_", status 0x40
  // accepted, and the line taken from '=' on.
  teste::ImpressoraRoteirizada impressora(pty, {{Bytes("1C 62"), std::string("_\x40 <12> 34 =567 ") + '\0'}});
  p.Ativar();
  EXPECT_EQ(p.ModeloClasse().LeituraCheque(), "=567");
}

}  // namespace
}  // namespace orv

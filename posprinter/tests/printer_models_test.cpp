// The printer models other than plain ESC/POS: one tagged receipt, and per
// model the bytes each of its fragments must give; the whole receipt printed
// through a FILE: port; logos and their key-code errors. ESC/POS-family
// output is also read back by the tests' ESC/POS reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

#include "posprinter/device/device.h"
#include "posprinter/models/esc_daruma.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/tests/device_test_util.h"
#include "test_support/escpos_reader.h"

namespace orv {
namespace {

using teste::Bytes;
using teste::EscPosBemFormado;
using teste::Hex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// --- The receipt -------------------------------------------------------------
//
// Printed with 10 columns, one line between receipts and the default
// settings otherwise (code page 850, line spacing 0, bar codes 0/0/no text,
// QR type 2 width 4 level 0, drawer 50/200 ms, page region all 0).

struct Trecho {
  // nome is the key into every model's table and the suffix of the test name; texto is the tagged
  // input.
  const char* nome;
  const char* texto;
};

// The receipt in order. ReciboInteiro prints the fragments joined, so "</zera>" puts the reset and
// initialisation at the very start.
const Trecho kRecibo[] = {
    {"Zera", "</zera>"},
    {"Negrito", "<n>N</n>"},
    {"Condensado", "<c>C</c>"},
    {"Expandido", "<e>E</e>"},
    {"AlturaDupla", "<a>A</a>"},
    {"Sublinhado", "<s>S</s>"},
    {"Italico", "<i>I</i>"},
    {"Invertido", "<in>V</in>"},
    {"FonteB", "</fb>B</fa>"},
    {"FonteNormal", "</fn>"},
    {"Alinhamento", "</ce>c</ad>d</ae>e"},
    {"Centro", "<ce>meio</ce>"},
    {"Linha", "</linha_simples>"},
    {"Ean13", "<ean13>789012345678</ean13>"},
    {"Code128", "<code128>AB12</code128>"},
    {"Code128C", "<code128c>1234</code128c>"},
    {"QrCode", "<qrcode>http://a.b</qrcode>"},
    {"Gaveta", "</abre_gaveta>"},
    {"Gaveta2", "<abre_gaveta>2</abre_gaveta>"},
    {"Beep", "</beep>"},
    {"CorteTotal", "</corte_total>"},
    {"CorteParcial", "</corte_parcial>"},
    {"ModoPagina", "<mp>P</mp>"},
    {"RegiaoPagina", "</mp_configurar>"},
};

// Expected bytes in hexadecimal; text written with T().
using Tabela = std::map<std::string, std::string>;

// Hex of plain text, so table entries can mix raw bytes with readable text.
std::string T(const std::string& texto) { return Hex(texto); }
// Joins the non-empty parts with one space, so an empty part, such as a command a model lacks,
// leaves no double space. J({"", ""}) gives "".
std::string J(std::initializer_list<std::string> partes) {
  std::string r;
  for (const std::string& p : partes)
    if (!p.empty()) r += (r.empty() ? "" : " ") + p;
  return r;
}
// Appends the hex n times through J, and n of 0 or less gives "". Example: Vezes("2D", 3) is "2D
// 2D 2D".
std::string Vezes(const std::string& hex, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r = J({r, hex});
  return r;
}
// Takes the base by value, so the shared table is left untouched. Keys in mudancas replace or add
// entries, and every other fragment keeps the base bytes.
Tabela Com(Tabela base, const Tabela& mudancas) {
  for (const auto& [k, v] : mudancas) base[k] = v;
  return base;
}

// At 10 columns, "meio" (4 characters) gets 3 spaces on each side.
const std::string kCentro = T("   meio   ");
// One byte for each of the 10 columns.
const std::string kLinha = Vezes("2D", 10);
const std::string kBarras = "1D 77 02 1D 68 32 1D 48 00";  // width 2, height 50, no text
const std::string kDadosQr = T("http://a.b");

// ESC/POS as the variants start from it.
const Tabela kEscPos = {
    {"Zera", "1B 40 1B 32 1B 74 02"},
    {"Negrito", J({"1B 21 08", T("N"), "1B 21 00"})},
    {"Condensado", J({"1B 21 01", T("C"), "1B 21 00"})},
    {"Expandido", J({"1B 21 20", T("E"), "1B 21 00"})},
    {"AlturaDupla", J({"1B 21 10", T("A"), "1B 21 00"})},
    {"Sublinhado", J({"1B 21 80", T("S"), "1B 21 00"})},
    {"Italico", T("I")},
    {"Invertido", J({"1D 42 01", T("V"), "1D 42 00"})},
    {"FonteB", J({"1B 4D 01", T("B"), "1B 4D 00"})},
    {"FonteNormal", "1B 21 00"},
    {"Alinhamento", J({"1B 61 01", T("c"), "1B 61 02", T("d"), "1B 61 00", T("e")})},
    {"Centro", kCentro},
    {"Linha", kLinha},
    {"Ean13", J({kBarras, "1D 6B 43 0C", T("789012345678")})},
    {"Code128", J({kBarras, "1D 6B 49 06", T("{BAB12")})},
    {"Code128C", J({kBarras, "1D 6B 49 04 7B 43 0C 22"})},
    {"QrCode", J({"1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 30",
                  "1D 28 6B 0D 00 31 50 30", kDadosQr, "1D 28 6B 03 00 31 51 30"})},
    {"Gaveta", "1B 70 00 32 C8"},
    {"Gaveta2", "1B 70 01 32 C8"},
    {"Beep", "1B 28 41 05 00 61 64 01 32 32"},
    {"CorteTotal", "20 0A 1D 56 00"},
    {"CorteParcial", "20 0A 1D 56 01"},
    {"ModoPagina", J({"1B 4C", T("P"), "1B 0C 1B 53"})},
    {"RegiaoPagina", "1B 54 00 1B 32 1B 57 00 00 00 00 00 00 00 00"},
};

// --- Models with their own command languages ---------------------------------

const Tabela kEpsonP2 = {
    {"Zera", "1B 40 0F 1B 32"},  // no code-page command
    {"Negrito", J({"1B 47", T("N"), "1B 48"})},
    {"Condensado", J({"0F", T("C"), "12"})},
    {"Expandido", J({"1B 57 31", T("E"), "1B 57 30"})},
    {"AlturaDupla", T("A")},
    {"Sublinhado", J({"1B 2D 01", T("S"), "1B 2D 00"})},
    {"Italico", J({"1B 34", T("I"), "1B 35"})},
    {"Invertido", T("V")},
    {"FonteB", J({"0F", T("B"), "12"})},
    {"FonteNormal", "0F"},
    {"Alinhamento", T("cde")},
    {"Centro", T("meio")},  // "<ce>" unsupported: the content stays unpadded
    {"Linha", kLinha},
    {"Ean13", T("789012345678")},
    {"Code128", T("AB12")},
    {"Code128C", T("1234")},
    {"QrCode", T("http://a.b")},
    {"Gaveta", ""},
    {"Gaveta2", T("2")},
    {"Beep", ""},
    {"CorteTotal", ""},
    {"CorteParcial", ""},
    {"ModoPagina", T("P")},
    {"RegiaoPagina", ""},
};

// The QR command carries the module width doubled (the default 4 goes out as 08) and the data
// length as two bytes, low first (0A 00). Code 128 gets no subset prefix, and code128c comes out
// as the plain digits.
const Tabela kBematech = {
    {"Zera", "1B 40 1D F9 20 00 1B 32 1B 74 02"},
    {"Negrito", J({"1B 45", T("N"), "1B 46"})},
    {"Condensado", J({"1B 0F", T("C"), "1B 48"})},
    {"Expandido", J({"1B 57 01", T("E"), "1B 57 00"})},
    {"AlturaDupla", J({"1B 64 01", T("A"), "1B 64 00"})},
    {"Sublinhado", J({"1B 2D 01", T("S"), "1B 2D 00"})},
    {"Italico", J({"1B 34", T("I"), "1B 35"})},
    {"Invertido", T("V")},
    {"FonteB", J({"1B 0F", T("B"), "1B 48"})},
    {"FonteNormal", "1B 21 00 1B 48 1B 35"},
    {"Alinhamento", J({"1B 61 01", T("c"), "1B 61 02", T("d"), "1B 61 00", T("e")})},
    {"Centro", kCentro},
    {"Linha", kLinha},
    {"Ean13", J({kBarras, "1D 6B 43 0C", T("789012345678")})},
    {"Code128", J({kBarras, "1D 6B 49 04", T("AB12")})},  // no subset selector
    {"Code128C", T("1234")},
    {"QrCode", J({"1D 6B 51 00 08 00 01 0A 00", kDadosQr})},
    {"Gaveta", "1B 76 C8"},
    {"Gaveta2", "1B 80 C8"},
    {"Beep", "1B 28 41 04 00 01 02 01 00"},
    {"CorteTotal", "20 0A 1B 77"},
    {"CorteParcial", "20 0A 1B 6D"},
    {"ModoPagina", T("P")},
    {"RegiaoPagina", ""},
};

// Elgin is Bematech with its own QR command, whose data ends in a 00 byte, and one drawer command
// used for both drawers.
const Tabela kElgin = Com(kBematech, {
    {"QrCode", J({"1D 6F 00 04 00 02 1D 6B 0B 4C 41 2C", kDadosQr, "00"})},
    {"Gaveta", "1B 76 6E C8"},
    {"Gaveta2", "1B 76 6E C8"},
});

// Two prefix bytes, thirty 58s, the 31 and nine more 58s make 42 bytes, the size ComandoTem42Bytes
// checks. The 31 sits at index 32.
const std::string kConfiguraDaruma1 = J({"1B C6", Vezes("58", 30), "31", Vezes("58", 9)});

// The reset carries no code-page command. The QR header is the data length + 2 (0C 00), then width
// 04 and level 00. Bar codes end in a 00 byte, and each pair of drawers and cuts gives the same
// bytes.
const Tabela kDaruma = {
    // Not yet configured: the configuration goes with the initialisation.
    {"Zera", J({"1B 40", kConfiguraDaruma1, "1B 32"})},
    {"Negrito", J({"1B 45", T("N"), "1B 46"})},
    {"Condensado", J({"1B 0F", T("C"), "12"})},
    {"Expandido", J({"1B 57 01", T("E"), "1B 57 00"})},
    {"AlturaDupla", J({"1B 77 01", T("A"), "1B 77 00"})},
    {"Sublinhado", J({"1B 2D 01", T("S"), "1B 2D 00"})},
    {"Italico", J({"1B 34 01", T("I"), "1B 34 00"})},
    {"Invertido", T("V")},
    {"FonteB", J({"1B 0F", T("B"), "14"})},
    {"FonteNormal", "1B 21 00 12"},
    {"Alinhamento", J({"1B 6A 01", T("c"), "1B 6A 02", T("d"), "1B 6A 00", T("e")})},
    {"Centro", kCentro},
    {"Linha", kLinha},
    {"Ean13", J({"1B 62 01 02 32 00", T("789012345678"), "00"})},
    {"Code128", J({"1B 62 05 02 32 00", T("AB12"), "00"})},
    {"Code128C", T("1234")},
    {"QrCode", J({"1B 81 0C 00 04 00", kDadosQr})},
    {"Gaveta", "1B 70"},
    {"Gaveta2", "1B 70"},
    {"Beep", "07"},
    {"CorteTotal", "20 0A 1B 6D"},
    {"CorteParcial", "20 0A 1B 6D"},
    {"ModoPagina", T("P")},
    {"RegiaoPagina", ""},
};

// --- ESC/POS variants ----------------------------------------------------------

const Tabela kDiebold = Com(kEscPos, {
    {"Italico", J({"1B 34", T("I"), "1B 35"})},
    {"Code128", J({kBarras, "1D 6B 49 04", T("AB12")})},
    {"Code128C", T("1234")},
    // ESC ( k, aligned left while the text is.
    {"QrCode", J({"1B 28 6B 03 00 31 42 30 1B 28 6B 03 00 31 43 04 1B 28 6B 03 00 31 45 30",
                  "1B 28 6B 0D 00 31 50 30", kDadosQr, "1B 28 6B 03 00 31 51 30"})},
});

// CustomPos sets italic through the same style byte as bold (40). It has no beep, page mode or
// page region, and its cut commands differ from ESC/POS.
const Tabela kCustomPos = Com(kEscPos, {
    {"Italico", J({"1B 21 40", T("I"), "1B 21 00"})},
    {"QrCode", J({"1D 28 6B 03 00 31 41 00 1D 28 6B 03 00 31 42 04 1D 28 6B 03 00 31 45 00",
                  "1D 28 6B 0D 00 31 50 31", kDadosQr, "1D 28 6B 03 00 31 51 31"})},
    {"Beep", ""},
    {"CorteTotal", "20 0A 1B 69"},
    {"CorteParcial", "20 0A 1B 6D"},
    {"ModoPagina", T("P")},
    {"RegiaoPagina", ""},
});

// Star puts 1C 2E before the code page in the reset and has its own drawer and beep commands, with
// the same bytes for both drawers.
const Tabela kStar = Com(kEscPos, {
    {"Zera", "1B 40 1B 32 1C 2E 1B 74 02"},
    {"Gaveta", "10 14 01 00 06"},
    {"Gaveta2", "10 14 01 00 06"},
    {"Beep", "1B 1D 07 01 02 05"},
});

// ZJiang uses one QR command with width 04 and length 0A 00, sends the partial-cut bytes even for
// the full cut, and has no page mode.
const Tabela kZJiang = Com(kEscPos, {
    {"QrCode", J({"1B 5A 00 4C 04 0A 00", kDadosQr})},
    {"Beep", "1B 42 01 03"},
    {"CorteTotal", "20 0A 1D 56 01"},
    {"ModoPagina", T("P")},
    {"RegiaoPagina", ""},
});

// GPrinter differs from ESC/POS only in the beep, which is the same as ZJiang's.
const Tabela kGPrinter = Com(kEscPos, {{"Beep", "1B 42 01 03"}});

// Datecs has its own QR command with width 04 and length 0A 00, and a single-byte beep.
const Tabela kDatecs = Com(kEscPos, {
    {"QrCode", J({"1D 53 00 1D 51 06 04 01 0A 00", kDadosQr})},
    {"Beep", "07"},
});

// Sunmi adds 1B 4D 00 to the reset, sets font B through bit 0 of the style byte instead of ESC M,
// and sends 00 00 in its QR model command.
const Tabela kSunmi = Com(kEscPos, {
    {"Zera", "1B 40 1B 4D 00 1B 32 1C 2E 1B 74 02"},
    {"FonteB", J({"1B 21 01", T("B"), "1B 21 00"})},
    {"QrCode", J({"1D 28 6B 04 00 31 41 00 00 1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 30",
                  "1D 28 6B 0D 00 31 50 30", kDadosQr, "1D 28 6B 03 00 31 51 30"})},
    {"Beep", "1B 1D 07 31 02 05"},
});

// One model under test: its enum value, the Name its class must report, its expected table, and
// whether its output must also pass EscPosBemFormado.
struct Modelo {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  const char* nomeModelo;  // TOrvPosPrinterClass::Name
  const Tabela* tabela;
  bool familiaEscPos;  // read back by the ESC/POS reader
};

// The four models with their own command languages are not run through the ESC/POS reader; the
// seven variants are.
const Modelo kModelos[] = {
    {"EpsonP2", ppEscEpsonP2, "EscEpsonP2", &kEpsonP2, false},
    {"Bematech", ppEscBematech, "EscBematech", &kBematech, false},
    {"Elgin", ppEscVox, "EscElgin", &kElgin, false},
    {"Daruma", ppEscDaruma, "EscDaruma", &kDaruma, false},
    {"Diebold", ppEscDiebold, "EscDiebold", &kDiebold, true},
    {"CustomPos", ppCustomPos, "EscCustomPos", &kCustomPos, true},
    {"Star", ppEscPosStar, "EscPosStar", &kStar, true},
    {"ZJiang", ppEscZJiang, "EscZJiang", &kZJiang, true},
    {"GPrinter", ppEscGPrinter, "EscGPrinter", &kGPrinter, true},
    {"Datecs", ppEscDatecs, "EscDatecs", &kDatecs, true},
    {"Sunmi", ppEscSunmi, "EscSunmi", &kSunmi, true},
};

// A printer of the model on a FILE: port.
class ImpressoraModelo {
 public:
  // Output goes to a file in a fresh temporary folder. Ten columns make kCentro and kLinha ten
  // wide.
  explicit ImpressoraModelo(TOrvPosPrinterModelo m) {
    p.SetModelo(m);
    p.SetPorta("FILE:" + Arquivo());
    p.ColunasFonteNormal = 10;
    p.LinhasEntreCupons = 1;
  }
  std::string Arquivo() const { return pasta / "cupom.prn"; }
  std::string Saida() const { return teste::LerArquivo(Arquivo()); }
  // pasta is declared before p, so the printer and its file port are destroyed before the folder
  // is removed.
  teste::TPastaTemporaria pasta;
  TOrvPosPrinter p;
};

// --- One row per model and fragment of the receipt ----------------------------------

struct CasoTrecho {
  const Modelo* modelo;
  const Trecho* trecho;
};

// Every model paired with every fragment: 11 x 24 = 264 cases. The pointers refer to static
// arrays, so they stay valid for the whole run.
std::vector<CasoTrecho> TodosOsTrechos() {
  std::vector<CasoTrecho> casos;
  for (const Modelo& m : kModelos)
    for (const Trecho& t : kRecibo) casos.push_back({&m, &t});
  return casos;
}

// Prints the model and the tagged text, so a failing case shows its input.
void PrintTo(const CasoTrecho& c, std::ostream* os) { *os << c.modelo->nome << " " << c.trecho->texto; }
void PrintTo(const Modelo& m, std::ostream* os) { *os << m.nome; }

class TrechoDoRecibo : public ::testing::TestWithParam<CasoTrecho> {};

TEST_P(TrechoDoRecibo, DaOsBytesDoModelo) {
  const Modelo& m = *GetParam().modelo;
  const Trecho& t = *GetParam().trecho;
  ImpressoraModelo imp(m.modelo);
  const std::string bytes = imp.p.DecodificarTagsFormatacao(t.texto);
  // at() throws if a table lacks a fragment, so every table must hold all 24 names; Com keeps the
  // base's.
  EXPECT_EQ(Hex(bytes), m.tabela->at(t.nome)) << t.texto;
  if (m.familiaEscPos) {
    EXPECT_TRUE(EscPosBemFormado(bytes)) << t.texto;
  }
}

INSTANTIATE_TEST_SUITE_P(Modelos, TrechoDoRecibo, ::testing::ValuesIn(TodosOsTrechos()),
                         [](const auto& i) {
                           // Test names such as Daruma_Ean13.
                           return std::string(i.param.modelo->nome) + "_" + i.param.trecho->nome;
                         });

// --- The whole receipt through the port --------------------------------------------

class ReciboInteiro : public ::testing::TestWithParam<Modelo> {};

TEST_P(ReciboInteiro, ChegaAImpressoraComAInicializacao) {
  const Modelo& m = GetParam();
  ImpressoraModelo imp(m.modelo);
  // Checked first, so a wrong class shows up before the long byte comparison.
  EXPECT_EQ(imp.p.ModeloClasse().Name, m.nomeModelo);
  std::string texto, esperado;
  // The expected output is each fragment's hex in receipt order, joined with J so empty fragments
  // leave no trace.
  for (const Trecho& t : kRecibo) {
    texto += t.texto;
    esperado = J({esperado, m.tabela->at(t.nome)});
  }
  imp.p.Ativar();
  imp.p.Imprimir(texto);
  // The receipt starts with its own reset and initialisation, so nothing is
  // put in front of it.
  EXPECT_EQ(Hex(imp.Saida()), esperado);
  if (m.familiaEscPos) {
    EXPECT_TRUE(EscPosBemFormado(imp.Saida()));
  }
}

TEST_P(ReciboInteiro, PrimeiroEnvioLevaAInicializacaoDoModelo) {
  const Modelo& m = GetParam();
  ImpressoraModelo imp(m.modelo);
  imp.p.Ativar();
  imp.p.Imprimir("ok");
  // "</zera>" is the reset followed by the initialisation.
  const std::string zera = m.tabela->at("Zera");
  // Cmd.Zera is the model's bare reset, and the tabled Zera fragment must begin with it.
  const std::string reset = Hex(imp.p.ModeloClasse().Cmd.Zera);
  // rfind from position 0 can only match at the start, so this asserts a prefix.
  ASSERT_EQ(zera.rfind(reset, 0), 0u);
  // The first print carries the initialisation without the reset; the +1 skips the space after the
  // reset's hex.
  EXPECT_EQ(Hex(imp.Saida()), J({zera.substr(reset.size() + 1), T("ok")}));
}

INSTANTIATE_TEST_SUITE_P(Modelos, ReciboInteiro, ::testing::ValuesIn(kModelos),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Selection by the stored ordinal -------------------------------------------------

TEST(SelecaoDeModelo, OrdinalGravadoEscolheOModelo) {
  TOrvPosPrinter p;
  for (const Modelo& m : kModelos) {
    // Goes through uint8_t as a stored ordinal would, and must still pick the same class.
    p.SetModelo(static_cast<TOrvPosPrinterModelo>(static_cast<uint8_t>(m.modelo)));
    EXPECT_EQ(p.ModeloClasse().Name, m.nomeModelo) << int(m.modelo);
  }
  // Pins two ordinals, so a stored 4 or 12 keeps naming the Elgin and Sunmi models.
  EXPECT_EQ(static_cast<int>(ppEscVox), 4);
  EXPECT_EQ(static_cast<int>(ppEscSunmi), 12);
}

TEST(SelecaoDeModelo, RazoesDeColunas) {
  TOrvPosPrinter p;
  p.SetModelo(ppEscDaruma);
  EXPECT_DOUBLE_EQ(p.ModeloClasse().RazaoColunaFonte.Condensada, 0.8421);
  // The 48 normal columns divided by the condensed ratio: 48 / 0.8421 = 57.0004, giving 57.
  EXPECT_EQ(p.ColunasEmCondensado(), 57);  // 48 / 0.8421
  p.SetModelo(ppEscBematech);
  EXPECT_DOUBLE_EQ(p.ModeloClasse().RazaoColunaFonte.Condensada, 0.75);
  EXPECT_DOUBLE_EQ(p.ModeloClasse().RazaoColunaFonte.Expandida, 2.0);
}

// --- Settings that change the commands ---------------------------------------------------

struct CasoComando {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  std::string texto;
  std::string esperado;  // hexadecimal
};

// Bematech level 2 width 6 sends 02 and 0C (6 doubled), then the length 01 00 for "x". Daruma
// sends bar width 9 as 05, height 20 as 32 (50) and 250 as C8 (200), sends UPC-E only as text, and
// maps QR width 1 to 03 and 9 to 07. ZJiang caps width 12 at 08, Datecs caps 16 at 0E (14) and
// sends level 3 as 04, and CustomPos raises width 1 to 02.
const CasoComando kCasosComando[] = {
    // Bematech: drawer by the longer pulse; QR level and doubled width.
    {"BematechGaveta2TempoMaior", ppEscBematech,
     "<abre_gaveta>2</abre_gaveta>", "1B 80 C8"},
    {"BematechQrNivelELargura", ppEscBematech,
     "<qrcode_error>2</qrcode_error><qrcode_largura>6</qrcode_largura><qrcode>x</qrcode>",
     J({"1D 6B 51 02 0C 00 01 01 00", T("x")})},
    {"BematechCode128BSemSeletor", ppEscBematech, "<code128b>ABC</code128b>",
     J({kBarras, "1D 6B 49 03", T("ABC")})},
    // Elgin: QR levels by letter.
    {"ElginQrNivelH", ppEscVox, "<qrcode_error>3</qrcode_error><qrcode_tipo>1</qrcode_tipo><qrcode>x</qrcode>",
     J({"1D 6F 00 04 00 01 1D 6B 0B 48 41 2C", T("x"), "00"})},
    // Daruma: bar widths and heights kept in range; QR size and level.
    {"DarumaBarrasLimitadas", ppEscDaruma,
     "<barra_largura>9</barra_largura><barra_altura>20</barra_altura><barra_mostrar>1</barra_mostrar>"
     "<ean8>1234567</ean8>",
     J({"1B 62 02 05 32 01", T("1234567"), "00"})},
    {"DarumaBarrasAltas", ppEscDaruma, "<barra_altura>250</barra_altura><code39>A</code39>",
     J({"1B 62 06 02 C8 00", T("A"), "00"})},
    {"DarumaMsi", ppEscDaruma, "<msi>12</msi>", J({"1B 62 0A 02 32 00", T("12"), "00"})},
    {"DarumaUpceComoTexto", ppEscDaruma, "<upce>123</upce>", T("123")},
    {"DarumaQrPequeno", ppEscDaruma,
     "<qrcode_largura>1</qrcode_largura><qrcode_error>1</qrcode_error><qrcode>x</qrcode>",
     J({"1B 81 03 00 03 4D", T("x")})},
    {"DarumaQrLargo", ppEscDaruma, "<qrcode_largura>9</qrcode_largura><qrcode_error>3</qrcode_error><qrcode>x</qrcode>",
     J({"1B 81 03 00 07 48", T("x")})},
    // Diebold: the QR code follows the alignment.
    {"DieboldQrCentralizado", ppEscDiebold, "</ce><qrcode>x</qrcode>",
     J({"1B 61 01 1B 28 6B 03 00 31 42 31 1B 28 6B 03 00 31 43 04 1B 28 6B 03 00 31 45 30",
        "1B 28 6B 04 00 31 50 30", T("x"), "1B 28 6B 03 00 31 51 30"})},
    // CustomPos: the error level goes as a byte; width at least 2; type 1.
    {"CustomPosQrNivel2", ppCustomPos,
     "<qrcode_error>2</qrcode_error><qrcode_largura>1</qrcode_largura><qrcode_tipo>1</qrcode_tipo><qrcode>x</qrcode>",
     J({"1D 28 6B 03 00 31 41 01 1D 28 6B 03 00 31 42 02 1D 28 6B 03 00 31 45 02",
        "1D 28 6B 04 00 31 50 31", T("x"), "1D 28 6B 03 00 31 51 31"})},
    {"CustomPosNegritoItalico", ppCustomPos, "<n><i>x</i></n>",
     J({"1B 21 08 1B 21 48", T("x"), "1B 21 08 1B 21 00"})},
    {"CustomPosInvertidoNoItalico", ppCustomPos, "<in><i>x",
     J({"1D 42 01 1B 21 40 1D 42 01", T("x")})},
    // ZJiang: QR width at most 8, levels by letter.
    {"ZJiangQrLargo", ppEscZJiang, "<qrcode_largura>12</qrcode_largura><qrcode_error>2</qrcode_error><qrcode>x</qrcode>",
     J({"1B 5A 00 51 08 01 00", T("x")})},
    // Datecs: QR width at most 14, level + 1.
    {"DatecsQrLargo", ppEscDatecs, "<qrcode_largura>16</qrcode_largura><qrcode_error>3</qrcode_error><qrcode>x</qrcode>",
     J({"1D 53 00 1D 51 06 0E 04 01 00", T("x")})},
    // Sunmi: font B alone is bit 0; with bold, 09; italic is unsupported.
    {"SunmiFonteB", ppEscSunmi, "</fb>", "1B 21 01"},
    {"SunmiFonteBENegrito", ppEscSunmi, "</fb><n>x</n></fa>", J({"1B 21 01 1B 21 09", T("x"), "1B 21 01 1B 21 00"})},
};

class ComandoDoModelo : public ::testing::TestWithParam<CasoComando> {};

TEST_P(ComandoDoModelo, DaOsBytesEsperados) {
  const CasoComando& c = GetParam();
  ImpressoraModelo imp(c.modelo);
  // Only the decoded bytes are compared; the file port is not read.
  const std::string bytes = imp.p.DecodificarTagsFormatacao(c.texto);
  EXPECT_EQ(Hex(bytes), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ComandoDoModelo, ::testing::ValuesIn(kCasosComando),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ComandoDoModelo, StarGavetaComSinalInvertidoEPagina437) {
  ImpressoraModelo imp(ppEscPosStar);
  imp.p.ConfigGaveta.SinalInvertido = true;
  imp.p.ConfigGaveta.TempoOFF = 30;
  // With the signal inverted and TempoOFF 30, the last two bytes become 01 00 instead of the
  // default 00 06.
  EXPECT_EQ(Hex(imp.p.DecodificarTagsFormatacao("</abre_gaveta>")), "10 14 01 01 00");
  // Page 437 is selected as 00 after the 1C 2E prefix.
  EXPECT_EQ(Hex(imp.p.ModeloClasse().ComandoPaginaCodigo(pc437)), "1C 2E 1B 74 00");
  // Without an ESC/POS page the Kanji-off command still goes.
  EXPECT_EQ(Hex(imp.p.ModeloClasse().ComandoPaginaCodigo(pcUTF8)), "1C 2E");
}

TEST(ComandoDoModelo, BematechPaginas) {
  ImpressoraModelo imp(ppEscBematech);
  TOrvPosPrinterClass& m = imp.p.ModeloClasse();
  // Only 437, 860 and UTF-8 give a command; 852, 1252 and pcNone give nothing.
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pc437)), "1B 74 03");
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pc860)), "1B 74 04");
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pcUTF8)), "1B 74 08");
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pc852)), "");
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pc1252)), "");
  EXPECT_EQ(Hex(m.ComandoPaginaCodigo(pcNone)), "");
}

TEST(ComandoDoModelo, DarumaQrLongoSobeTamanhoENivel) {
  ImpressoraModelo imp(ppEscDaruma);
  imp.p.ConfigQRCode.SetLarguraModulo(3);
  // 300 bytes, over the 256 limit.
  const std::string codigo(300, 'a');
  const std::string bytes = imp.p.ModeloClasse().ComandoQrCode(codigo);
  // The width rises from 3 to 4 and the level from 0 to 4D. The length 2E 01 is 302, the data plus
  // 2, low byte first.
  EXPECT_EQ(Hex(bytes.substr(0, 6)), "1B 81 2E 01 04 4D");
  EXPECT_EQ(bytes.substr(6), codigo);
  // Exactly 256 bytes is not "longer".
  EXPECT_EQ(Hex(imp.p.ModeloClasse().ComandoQrCode(std::string(256, 'a')).substr(0, 6)),
            "1B 81 02 01 03 00");
}

// --- Logos ------------------------------------------------------------------------

struct CasoLogo {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  uint8_t kc1, kc2, fx, fy;
  std::string esperado;  // hexadecimal, or the error's text
  bool erro;
};

// The default key codes are 32 and 32.
const CasoLogo kCasosLogo[] = {
    {"BematechPadrao", ppEscBematech, 32, 32, 1, 1, "1C 70 01 00", false},
    {"BematechLegado", ppEscBematech, '1', 0, 1, 1, "1C 70 01 00", false},
    {"BematechNumeroDosDois", ppEscBematech, '0', '5', 2, 2, "1C 70 05 03", false},
    {"BematechNaoNumero", ppEscBematech, 'A', 'B', 1, 2, "1C 70 01 02", false},
    {"ElginPadrao", ppEscVox, 32, 32, 2, 1, "1C 70 01 01", false},
    {"DarumaPadrao", ppEscDaruma, 32, 32, 1, 1, "16 08 16 09", false},
    {"EpsonP2Padrao", ppEscEpsonP2, 32, 32, 1, 1, "", false},
    {"DieboldPadrao", ppEscDiebold, 32, 32, 1, 1, "1D 30 39 00", false},
    {"DieboldAte9", ppEscDiebold, '1', '2', 1, 1, "1D 30 39 09", false},
    {"Diebold3", ppEscDiebold, '0', '3', 1, 1, "1D 30 39 03", false},
    {"CustomPosPadrao", ppCustomPos, 32, 32, 1, 1, "Custom apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"CustomPosLegado", ppCustomPos, 1, 0, 1, 1, "1C 70 01 00", false},
    {"ZJiangPadrao", ppEscZJiang, 32, 32, 1, 1, "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"ZJiangKeyCode2", ppEscZJiang, 1, 5, 1, 1, "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"ZJiangLegado", ppEscZJiang, 1, 0, 1, 2, "1C 70 01 02", false},
    {"DatecsPadrao", ppEscDatecs, 32, 32, 1, 1, "EscDatecs apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"DatecsLegado", ppEscDatecs, 1, 0, 2, 1, "1C 70 01 01", false},
    {"StarPadrao", ppEscPosStar, 32, 32, 1, 1, "1D 28 4C 06 00 30 45 20 20 01 01", false},
    {"GPrinterForaDaFaixa", ppEscGPrinter, 10, 40, 1, 1, "KeyCode1 deve estar entre 32 a 126", true},
    {"SunmiNaoSuportado", ppEscSunmi, 32, 32, 1, 1, "", false},
};

class LogoDoModelo : public ::testing::TestWithParam<CasoLogo> {};

TEST_P(LogoDoModelo, ImprimeOuRecusa) {
  const CasoLogo& c = GetParam();
  ImpressoraModelo imp(c.modelo);
  imp.p.ConfigLogo.KeyCode1 = c.kc1;
  imp.p.ConfigLogo.KeyCode2 = c.kc2;
  // For Bematech, Elgin, CustomPos, ZJiang and Datecs, the last byte follows the factors: 1x1 is
  // 00, 2x1 01, 1x2 02, 2x2 03. The byte before it comes from the key codes: Bematech '0','5'
  // gives 05, and Diebold '1','2' gives 09 and '0','3' gives 03.
  imp.p.ConfigLogo.FatorX = c.fx;
  imp.p.ConfigLogo.FatorY = c.fy;
  // Error rows must throw EPosPrinterException with exactly the stored text. The others must
  // decode "</logo>" to the stored hex, which is empty for EpsonP2 and Sunmi.
  if (c.erro) {
    EXPECT_THAT([&] { imp.p.DecodificarTagsFormatacao("</logo>"); },
                ThrowsMessage<EPosPrinterException>(StrEq(c.esperado)));
  } else {
    EXPECT_EQ(Hex(imp.p.DecodificarTagsFormatacao("</logo>")), c.esperado);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, LogoDoModelo, ::testing::ValuesIn(kCasosLogo),
                         [](const auto& i) { return std::string(i.param.nome); });

// Storing and erasing a logo: models call these among themselves.
struct CasoGravarLogo {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  uint8_t kc1, kc2;
  std::string gravar, apagar;  // expected start of the bytes (hexadecimal), or the error
  bool erro;
};

// FS q of one image, 8 x 8 dots (one column of 8 bytes) / 1 x 1 dot.
const std::string kGravarLegado8x8 = "1C 71 01 08 00 01 00";
const std::string kApagarLegado = J({"1C 71 01 01 00 01 00", Vezes("00", 8)});

// Elgin gives Bematech's message. Key code '1' as a character is refused where the number 1 is
// accepted. CustomPos refuses both commands even with 1/0. Diebold sends key codes 48 and 49 as 30
// 31. Sunmi and Daruma return empty strings.
const CasoGravarLogo kCasosGravarLogo[] = {
    {"BematechPadrao", ppEscBematech, 32, 32, "Bematech apenas aceitas KeyCode1=1, KeyCode2=0",
     "Bematech apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"BematechLegadoComoCaractere", ppEscBematech, '1', 0,
     "Bematech apenas aceitas KeyCode1=1, KeyCode2=0",
     "Bematech apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"BematechLegado", ppEscBematech, 1, 0, kGravarLegado8x8, kApagarLegado, false},
    {"ElginPadrao", ppEscVox, 32, 32, "Bematech apenas aceitas KeyCode1=1, KeyCode2=0",
     "Bematech apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"CustomPos", ppCustomPos, 1, 0, "Comando GravarLogoRasterStr ainda não suportado na CustomPos",
     "Comando ApagarLogo ainda não suportado na CustomPos", true},
    {"ZJiangPadrao", ppEscZJiang, 32, 32, "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0",
     "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"ZJiangLegado", ppEscZJiang, 1, 0, kGravarLegado8x8, kApagarLegado, false},
    {"DatecsPadrao", ppEscDatecs, 32, 32, "EscDatecs apenas aceitas KeyCode1=1, KeyCode2=0",
     "EscDatecs apenas aceitas KeyCode1=1, KeyCode2=0", true},
    {"DieboldKeyCodes", ppEscDiebold, 48, 49, "1D 28 4C 14 00 30 43 30 30 31 01 08 00 08 00 31",
     "1D 28 4C 04 00 30 42 30 31", false},
    {"SunmiVazio", ppEscSunmi, 1, 0, "", "", false},
    {"DarumaVazio", ppEscDaruma, 1, 0, "", "", false},
};

class GravarLogoDoModelo : public ::testing::TestWithParam<CasoGravarLogo> {};

TEST_P(GravarLogoDoModelo, GravaApagaOuRecusa) {
  const CasoGravarLogo& c = GetParam();
  ImpressoraModelo imp(c.modelo);
  imp.p.ConfigLogo.KeyCode1 = c.kc1;
  imp.p.ConfigLogo.KeyCode2 = c.kc2;
  TOrvPosPrinterClass& m = imp.p.ModeloClasse();
  const std::string raster(8, '\xFF');  // 8 x 8 dots, all set
  if (c.erro) {
    EXPECT_THAT([&] { m.ComandoGravarLogoRasterStr(raster, 8, 8); },
                ThrowsMessage<EPosPrinterException>(StrEq(c.gravar)));
    EXPECT_THAT([&] { m.ComandoApagarLogo(); },
                ThrowsMessage<EPosPrinterException>(StrEq(c.apagar)));
    // Error rows check only that both commands throw.
    return;
  }
  const std::string gravar = Hex(m.ComandoGravarLogoRasterStr(raster, 8, 8));
  // Only the start of the store command is compared, so the raster bytes after the header are not
  // pinned down.
  EXPECT_EQ(gravar.substr(0, c.gravar.size()), c.gravar);
  // The erase command is compared whole.
  EXPECT_EQ(Hex(m.ComandoApagarLogo()), c.apagar);
}

INSTANTIATE_TEST_SUITE_P(Casos, GravarLogoDoModelo, ::testing::ValuesIn(kCasosGravarLogo),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Images -------------------------------------------------------------------------

struct CasoImagem {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  std::string esperado;  // hexadecimal
};

// An 8 x 24 raster with every dot set is one band of 8 columns of FF FF FF,
// between line spacing 16 (ESC 3 16) and the default spacing (ESC 2).
const std::string kBanda = J({"1B 33 10 1B 2A 21 08 00", Vezes("FF", 24)});

// Bematech and CustomPos add 0A after the band, while Star and Sunmi do not. EpsonP2 and Daruma
// print nothing. ZJiang sends one block with width 08 00, height 18 00 (24) and length 22 00, that
// is 24 data bytes plus 10.
const CasoImagem kCasosImagem[] = {
    {"BematechComLf", ppEscBematech, J({kBanda, "0A 1B 32"})},
    {"CustomPosComLf", ppCustomPos, J({kBanda, "0A 1B 32"})},
    {"StarSemLf", ppEscPosStar, J({kBanda, "1B 32"})},
    {"SunmiSemLf", ppEscSunmi, J({kBanda, "1B 32"})},
    {"EpsonP2Nada", ppEscEpsonP2, ""},
    {"DarumaNada", ppEscDaruma, ""},
    // The default key codes select the raster graphics of ESC/POS.
    {"ZJiangRaster", ppEscZJiang,
     J({"1D 28 4C 22 00 30 70 30 01 01 31 08 00 18 00", Vezes("FF", 24), "1D 28 4C 02 00 30 32"})},
};

class ImagemDoModelo : public ::testing::TestWithParam<CasoImagem> {};

TEST_P(ImagemDoModelo, ImprimeOsPontos) {
  ImpressoraModelo imp(GetParam().modelo);
  // 24 bytes at 8x24 are one byte for each row of 8 dots.
  const std::string bytes =
      imp.p.ModeloClasse().ComandoImprimirImagemRasterStr(std::string(24, '\xFF'), 8, 24);
  EXPECT_EQ(Hex(bytes), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ImagemDoModelo, ::testing::ValuesIn(kCasosImagem),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Daruma's configuration --------------------------------------------------------

TEST(DarumaConfiguracao, SoEmPortasQueRespondem) {
  ImpressoraModelo imp(ppEscDaruma);
  imp.p.Ativar();  // a FILE: port: nothing is asked or sent
  auto& daruma = dynamic_cast<TOrvEscDaruma&>(imp.p.ModeloClasse());
  // No replies came from the file, so the model is still unconfigured.
  EXPECT_FALSE(daruma.Configurado);
  EXPECT_EQ(imp.Saida(), "");
  imp.p.Imprimir("x");
  // The configuration, with the default character 31, goes in front of the first print, then 1B 32
  // and the text.
  EXPECT_EQ(Hex(imp.Saida()), J({kConfiguraDaruma1, "1B 32", T("x")}));
}

TEST(DarumaConfiguracao, ComandoTem42Bytes) {
  TOrvPosPrinter p;
  p.SetModelo(ppEscDaruma);
  auto& daruma = dynamic_cast<TOrvEscDaruma&>(p.ModeloClasse());
  // 2 + 30 + 1 + 9 bytes. The character '0' lands at index 32 as 30.
  EXPECT_EQ(daruma.ComandoConfiguraDaruma('0').size(), 42u);
  EXPECT_EQ(Hex(daruma.ComandoConfiguraDaruma('0')),
            J({"1B C6", Vezes("58", 30), "30", Vezes("58", 9)}));
}

}  // namespace
}  // namespace orv

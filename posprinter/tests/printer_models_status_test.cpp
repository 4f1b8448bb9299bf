// The models' status and identification queries against a printer played on
// a pseudo-terminal, and Daruma's configuration on activation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <ostream>
#include <thread>

#include "posprinter/device/device.h"
#include "posprinter/models/esc_daruma.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/tests/device_test_util.h"
#include "test_support/escpos_reader.h"
#include "posprinter/tests/scripted_printer.h"

namespace orv {
namespace {

using namespace std::string_literals;
using teste::Hex;
using ::testing::HasSubstr;

using Respostas = std::map<std::string, std::string>;

// The members of a status set in member order, ", " between them.
std::string Nomes(const TOrvPosPrinterStatus& s) {
  std::string r;
  // Walks every bit from 0 up to and including kUltimoTipoStatus, so names come out in enum order.
  // An empty set gives "".
  for (int i = 0; i <= kUltimoTipoStatus; ++i)
    if (s.test(static_cast<size_t>(i)))
      r += (r.empty() ? "" : ", ") + TOrvPosTipoStatusNome(static_cast<TOrvPosTipoStatus>(i));
  return r;
}

// A printer of the model on the slave side of a pseudo-terminal.
class ImpressoraNaPty {
 public:
  // The script is bound to the pty. The printer is then given the model and pointed at the pty's
  // slave side.
  ImpressoraNaPty(TOrvPosPrinterModelo m, Respostas respostas)
      : roteiro(pty, std::move(respostas)) {
    p.SetModelo(m);
    p.SetPorta(pty.escravo);
  }
  // Order matters: roteiro is initialised from pty and members are built in declaration order,
  // then destroyed in reverse, so the printer goes first and the pty last.
  teste::Pty pty;
  teste::ImpressoraRoteirizada roteiro;
  TOrvPosPrinter p;
};

// --- Status -------------------------------------------------------------------

struct CasoStatus {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  // Replies keyed by the query bytes the model sends. Rows with an empty map stand for a printer
  // that answers nothing.
  Respostas respostas;
  std::string esperado;
};

// The ESC/POS queries the variants inherit: paper out (DLE EOT 2, bit 5).
const Respostas kEscPosSemPapel = {
    {"\x10\x04\x01", "\x16"}, {"\x10\x04\x02", "\x32"}, {"\x10\x04\x04", "\x12"}};

// Bematech answers one query with five bytes, and a single byte or no reply reads as
// stErroLeitura. Elgin with no reply reports no status. Daruma asks two queries and each reply
// adds its own statuses, so answering only the second still gives stOffLine and stTampaAberta. The
// ESC/POS variants share kEscPosSemPapel and must each give stSemPapel alone. Replies holding zero
// bytes use the s suffix so the string does not stop at the first zero.
const CasoStatus kCasosStatus[] = {
    {"BematechPronta", ppEscBematech, {{"\x1D\xF8\x31", "\x00\x90\x00\x00\x00"s}}, ""},
    {"BematechSemPapelTampaAberta", ppEscBematech, {{"\x1D\xF8\x31", "\x0C\x26\x00\x00\x00"s}},
     "stPoucoPapel, stSemPapel, stGavetaAberta, stImprimindo, stOffLine, stTampaAberta"},
    {"BematechErro", ppEscBematech, {{"\x1D\xF8\x31", "\x10\xD0\x00\x00\x00"s}}, "stErro, stImprimindo"},
    {"BematechUmByte", ppEscBematech, {{"\x1D\xF8\x31", "\x00"s}}, "stErroLeitura"},
    {"BematechMuda", ppEscBematech, {}, "stErroLeitura"},
    {"ElginPronta", ppEscVox, {{"\x05", "\x09"}}, ""},
    {"ElginTudo", ppEscVox, {{"\x05", "\x16"}},
     "stPoucoPapel, stSemPapel, stGavetaAberta, stOffLine, stTampaAberta"},
    {"ElginMuda", ppEscVox, {}, ""},
    {"DarumaPronta", ppEscDaruma, {{"\x05", "\x10"}, {"\x1D\x05", "\x10"}}, ""},
    {"DarumaTudo", ppEscDaruma, {{"\x05", "\xA9"}, {"\x1D\x05", "\x83"}},
     "stErro, stPoucoPapel, stSemPapel, stGavetaAberta, stImprimindo, stOffLine, stTampaAberta"},
    {"DarumaCadaConsultaSeuByte", ppEscDaruma, {{"\x05", "\x01"}, {"\x1D\x05", "\x90"}},
     "stGavetaAberta, stImprimindo, stOffLine"},
    {"DarumaSoASegunda", ppEscDaruma, {{"\x1D\x05", "\x08"}}, "stOffLine, stTampaAberta"},
    {"StarPronta", ppEscPosStar, {{"\x1D\x72\x01", "\x00"s}, {"\x1D\x72\x02", "\x00"s}}, ""},
    {"StarPoucoPapel", ppEscPosStar, {{"\x1D\x72\x01", "\x02"}, {"\x1D\x72\x02", "\x00"s}},
     "stPoucoPapel"},
    {"StarSemPapelGaveta", ppEscPosStar, {{"\x1D\x72\x01", "\x0C"}, {"\x1D\x72\x02", "\x01"}},
     "stSemPapel, stGavetaAberta"},
    {"DieboldEscPos", ppEscDiebold, kEscPosSemPapel, "stSemPapel"},
    {"CustomPosEscPos", ppCustomPos, kEscPosSemPapel, "stSemPapel"},
    {"ZJiangEscPos", ppEscZJiang, kEscPosSemPapel, "stSemPapel"},
    {"GPrinterEscPos", ppEscGPrinter, kEscPosSemPapel, "stSemPapel"},
    {"DatecsEscPos", ppEscDatecs, kEscPosSemPapel, "stSemPapel"},
    {"SunmiEscPos", ppEscSunmi, kEscPosSemPapel, "stSemPapel"},
};

// Lets gtest print a row by its name rather than as raw bytes.
void PrintTo(const CasoStatus& c, std::ostream* os) { *os << c.nome; }

class StatusDoModelo : public ::testing::TestWithParam<CasoStatus> {};

TEST_P(StatusDoModelo, LeOsBitsDoModelo) {
  ImpressoraNaPty imp(GetParam().modelo, GetParam().respostas);
  // Status is read without calling Ativar, and afterwards the printer must not be left active.
  EXPECT_EQ(Nomes(imp.p.LerStatusImpressora()), GetParam().esperado);
  EXPECT_FALSE(imp.p.Ativo());
}

INSTANTIATE_TEST_SUITE_P(Casos, StatusDoModelo, ::testing::ValuesIn(kCasosStatus),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Identification -----------------------------------------------------------------

struct CasoInfo {
  const char* nome;
  TOrvPosPrinterModelo modelo;
  Respostas respostas;
  std::string esperado;
};

// Daruma's settings: 9th character the cutter, 12th the columns ("2" = 34),
// 40th the code page.
const std::string kAjustesDaruma = "00000000" "1" "00" "2" + std::string(27, '0') + "3";

// Bematech trims the serial's leading spaces, and a different third status byte turns Guilhotina
// to 0. Daruma reports Fabricante and Colunas=48 even with no replies. Star gives nothing without
// a firmware reply, even though the maker query is answered. Datecs splits one space-padded reply
// into model and firmware. CustomPos shows an unknown model byte 0x06 as "[ACK]". Sunmi's NT311
// gives Guilhotina=1 and V2 gives 0.
const CasoInfo kCasosInfo[] = {
    {"Bematech", ppEscBematech,
     {{"\x1D\xF9\x27\x00"s, "MP-4200 TH"}, {"\x1D\xF9\x27\x01", "  1234567"},
      {"\x1D\xF9\x27\x03", "1.5"}, {"\x1D\xF8\x31", "\x00\x90\x00\x00\x00"s}},
     "Modelo=MP-4200 TH\r\nSerial=1234567\r\nFirmware=1.5\r\nGuilhotina=1\r\n"},
    {"BematechSemGuilhotina", ppEscBematech,
     {{"\x1D\xF9\x27\x00"s, "MP-100S TH"}, {"\x1D\xF8\x31", "\x00\x90\x04\x00\x00"s}},
     "Modelo=MP-100S TH\r\nGuilhotina=0\r\n"},
    {"Daruma", ppEscDaruma,
     {{"\x1B\xC7", "1.23\r"}, {"\x1B\xC3", "20001\r"}, {"\x1B\xE5", kAjustesDaruma + "\r"}},
     "Fabricante=Daruma\r\nFirmware=1.23\r\nModelo=20001\r\nGuilhotina=1\r\nColunas=34\r\nCodPage=3\r\n"},
    {"DarumaMuda", ppEscDaruma, {}, "Fabricante=Daruma\r\nColunas=48\r\n"},
    {"Diebold", ppEscDiebold, {}, "Fabricante=Diebold\r\n"},
    {"CustomPosQ3X", ppCustomPos,
     {{"\x1D\x49\x03", "1.02"}, {"\x1D\x49\x01", "\x8E"}, {"\x1D\x49\xFF", "\x02\x29"},
      {"\x1D\x49\x02", "\x02"}},
     "Fabricante=CUSTOM\r\nFirmware=1.02\r\nModelo=Q3X\r\nGuilhotina=1\r\n"},
    {"CustomPosKube", ppCustomPos,
     {{"\x1D\x49\x03", "2.00"}, {"\x1D\x49\x01", "_"}, {"\x1D\x49\x05", "\xA6"},
      {"\x1D\x49\x02", "\x00"s}},
     "Fabricante=CUSTOM\r\nFirmware=2.00\r\nModelo=KUBE II ETH\r\nGuilhotina=0\r\n"},
    {"CustomPosDesconhecida", ppCustomPos, {{"\x1D\x49\x01", "\x06"}},
     "Fabricante=CUSTOM\r\nModelo=[ACK]\r\n"},
    {"Star", ppEscPosStar,
     {{"\x1D\x49\x41", "1.0\0"s}, {"\x1D\x49\x42", "STAR\0"s}, {"\x1D\x49\x43", "TSP100\0"s},
      {"\x1D\x49\x44", "123\0"s}, {"\x1D\x49\x32", "\x0A"}},
     "Firmware=1.0\r\nFabricante=STAR\r\nModelo=TSP100\r\nSerial=123\r\nGuilhotina=1\r\n"
     "Cheque=1\r\n MICR=1\r\n"},
    {"StarSemFirmware", ppEscPosStar, {{"\x1D\x49\x42", "STAR\0"s}}, ""},
    {"SunmiComGuilhotina", ppEscSunmi,
     {{"\x1D\x49\x41", "1.0\0"s}, {"\x1D\x49\x42", "SUNMI\0"s}, {"\x1D\x49\x43", "NT311\0"s}},
     "Firmware=1.0\r\nFabricante=SUNMI\r\nModelo=NT311\r\nGuilhotina=1\r\n"},
    {"SunmiSemGuilhotina", ppEscSunmi,
     {{"\x1D\x49\x41", "1.0\0"s}, {"\x1D\x49\x42", "SUNMI\0"s}, {"\x1D\x49\x43", "V2\0"s},
      {"\x1D\x49\x44", "S1\0"s}},
     "Firmware=1.0\r\nFabricante=SUNMI\r\nModelo=V2\r\nSerial=S1\r\nGuilhotina=0\r\n"},
    {"Datecs", ppEscDatecs,
     {{"\x1B\x5A", "EP-50" + std::string(17, ' ') + "1.0"}, {"\x1B\x4E", " 9876 "}},
     "Fabricante=Datecs\r\nFirmware=1.0\r\nModelo=EP-50\r\nSerial=9876\r\nGuilhotina=0\r\n"},
};

// Names the row in gtest output.
void PrintTo(const CasoInfo& c, std::ostream* os) { *os << c.nome; }

class InfoDoModelo : public ::testing::TestWithParam<CasoInfo> {};

TEST_P(InfoDoModelo, LeAIdentificacao) {
  ImpressoraNaPty imp(GetParam().modelo, GetParam().respostas);
  // The whole text is compared, so the order of the lines matters as much as their values.
  EXPECT_EQ(imp.p.LerInfoImpressora(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, InfoDoModelo, ::testing::ValuesIn(kCasosInfo),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(InfoDoModelo, DieboldNaoPerguntaNada) {
  ImpressoraNaPty imp(ppEscDiebold, {});
  imp.p.LerInfoImpressora();
  // Diebold's information needs no query, so not one byte may reach the script.
  EXPECT_EQ(imp.roteiro.Recebido(), "");
}

// --- Daruma: configuration on activation ------------------------------------------------

struct CasoConfiguracao {
  const char* nome;
  std::string modelo, ajustes;
  char caractere;
  double razao;
  int32_t colunas;
};

// Per Daruma model reply: its settings, the character expected at index 32 of the configuration,
// the condensed ratio and the normal columns. "20000" gives 0.8421 and 52. "20001", with "2" in
// the 12th settings place, gives 0.75 and 34. A non-numeric model keeps 0.8421 and 48.
const CasoConfiguracao kCasosConfiguracao[] = {
    {"Modelo20000", "20000", "00000000100" "1", '1', 0.8421, 52},
    {"Modelo20001", "20001", kAjustesDaruma, '0', 0.75, 34},
    {"ModeloNaoNumerico", "DR700", "", '1', 0.8421, 48},
};

void PrintTo(const CasoConfiguracao& c, std::ostream* os) { *os << c.nome; }

class ConfiguracaoDaruma : public ::testing::TestWithParam<CasoConfiguracao> {};

TEST_P(ConfiguracaoDaruma, AoAtivarLeAImpressoraEConfigura) {
  const CasoConfiguracao& c = GetParam();
  ImpressoraNaPty imp(ppEscDaruma, {{"\x1B\xC7", "1.0\r"}, {"\x1B\xC3", c.modelo + "\r"},
                                    {"\x1B\xE5", c.ajustes + "\r"}});
  // Activation asks for firmware, model and settings over the pty and configures the model from
  // the replies.
  imp.p.Ativar();
  // A reference dynamic_cast throws std::bad_cast if the model is not the Daruma class, which
  // fails the test here.
  auto& daruma = dynamic_cast<TOrvEscDaruma&>(imp.p.ModeloClasse());
  EXPECT_TRUE(daruma.Configurado);
  EXPECT_DOUBLE_EQ(daruma.RazaoColunaFonte.Condensada, c.razao);
  EXPECT_EQ(imp.p.ColunasFonteNormal, c.colunas);
  const std::string configuracao = daruma.ComandoConfiguraDaruma(c.caractere);
  // Index 32 comes right after the two prefix bytes and thirty fill bytes of the configuration
  // command, and holds the character passed in.
  EXPECT_EQ(configuracao.substr(32, 1), std::string(1, c.caractere));

  // Configured: the first print carries no configuration.
  imp.p.Imprimir("x");
  // Gives the script time to read what was written to the pty before Recebido() is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Both sides are hex, so a mismatch prints readable bytes. The configuration must be followed
  // directly by "\x1B\x32" and the printed "x".
  EXPECT_THAT(Hex(imp.roteiro.Recebido()), HasSubstr(Hex(configuracao + "\x1B\x32x")));
}

INSTANTIATE_TEST_SUITE_P(Casos, ConfiguracaoDaruma, ::testing::ValuesIn(kCasosConfiguracao),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ConfiguracaoDaruma, AtivarDeNovoConfiguraDeNovo) {
  // Only the model query is answered here.
  ImpressoraNaPty imp(ppEscDaruma, {{"\x1B\xC3", "20001\r"}});
  imp.p.Ativar();
  auto& daruma = dynamic_cast<TOrvEscDaruma&>(imp.p.ModeloClasse());
  EXPECT_TRUE(daruma.Configurado);
  imp.p.Desativar();
  teste::TPastaTemporaria pasta;
  imp.p.SetPorta("FILE:" + (pasta / "x.prn"));
  imp.p.Ativar();
  // The second Ativar clears Configurado, so the configuration made over the pty does not carry
  // over to the file port.
  EXPECT_FALSE(daruma.Configurado);  // a file port cannot be asked
}

}  // namespace
}  // namespace orv

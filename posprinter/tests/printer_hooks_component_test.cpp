// The printer component on "DLL" ports: the brand chosen from the port and
// the libraries beside the program, and ESC/POS through the hooks, against
// the stand-in libraries.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "posprinter/device/device.h"
#include "posprinter/hooks/elgin_usb_printer.h"
#include "posprinter/hooks/epson_usb_printer.h"
#include "posprinter/printer/pos_printer.h"
#include "test_support/escpos_reader.h"
#include "posprinter/tests/vendor_standin.h"

namespace orv {
namespace {

using teste::EscPosBemFormado;
using teste::StandIn;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One row: the port text and the name of the hook class expected for it.
struct CasoMarca { const char* nome; std::string porta, classe; };
const CasoMarca kCasosMarca[] = {
    // Both libraries are beside the test program: the first registered wins.
    {"SemMarcaPegaAPrimeira", "DLL", "TElginUSBPrinter"},
    {"Epson", "DLL:EPSON", "TEpsonUSBPrinter"},
    {"ElginEmMinusculas", "dll:elgin", "TElginUSBPrinter"},
};
class HookDaPorta : public ::testing::TestWithParam<CasoMarca> {};
TEST_P(HookDaPorta, EscolheAMarca) {
  StandIn elgin(CBibliotecaElgin), epson(CBibliotecaEpson);
  TOrvPosPrinter p;
  p.SetPorta(GetParam().porta);
  p.Ativar();
  // Whatever the brand, the printer ends up with the ppEscPosEpson model and a connected hook
  // whose port reads "USB".
  ASSERT_NE(p.Hook(), nullptr);
  EXPECT_EQ(p.Hook()->NomeClasse(), GetParam().classe);
  EXPECT_EQ(p.Modelo(), ppEscPosEpson);
  EXPECT_TRUE(p.Hook()->HookConectado());
  EXPECT_EQ(p.Hook()->Porta, "USB");
}
INSTANTIATE_TEST_SUITE_P(Casos, HookDaPorta, ::testing::ValuesIn(kCasosMarca),
                         [](const auto& i) { return std::string(i.param.nome); });

// Ativar throws for a brand that has no registered hook, and the message names the brand. The
// printer then stays inactive.
TEST(HookDaPorta, MarcaSemHookRegistrado) {
  TOrvPosPrinter p;
  p.SetPorta("DLL:BEMATECH");
  EXPECT_THAT([&] { p.Ativar(); }, ThrowsMessage<EPosPrinterException>(
                                       StrEq("Marca BEMATECH, não tem suporte em modo USB")));
  EXPECT_FALSE(p.Ativo());
}

// The tag output passes through the library as well-formed ESC/POS. The port opens as "USB", and
// Desativar closes it through the library.
TEST(HookDaPorta, ElginImprimeEFechaPelaBiblioteca) {
  StandIn lib(CBibliotecaElgin);
  TOrvPosPrinter p;
  p.SetPorta("DLL:ELGIN");
  p.Ativar();
  p.Imprimir("<n>Cupom</n></corte>");
  EXPECT_TRUE(EscPosBemFormado(lib.Escritos()));
  EXPECT_THAT(lib.Escritos(), HasSubstr("\x1B!\x08" "Cupom\x1B!"));
  p.Desativar();
  EXPECT_THAT(lib.Registro(), HasSubstr("PrtPortOpenW(USB)\n"));
  EXPECT_THAT(lib.Registro(), HasSubstr("PrtPortClose()\n"));
}

// LerInfoImpressora runs without Ativar. Model and serial come from the library's LeModelo and
// LeNumeroSerie, while the firmware reads as "A".
TEST(HookDaPorta, EpsonRespondeAIdentificacaoPelaBiblioteca) {
  StandIn lib(CBibliotecaEpson);
  lib.Texto("LeModelo", "TM-T20");
  lib.Texto("LeNumeroSerie", "X5ZF01");
  TOrvPosPrinter p;
  p.SetPorta("DLL:EPSON");
  const std::string info = p.LerInfoImpressora();
  EXPECT_THAT(info, HasSubstr("Fabricante=EPSON\r\n"));
  EXPECT_THAT(info, HasSubstr("Firmware=A\r\n"));
  EXPECT_THAT(info, HasSubstr("Modelo=TM-T20\r\n"));
  EXPECT_THAT(info, HasSubstr("Serial=X5ZF01\r\n"));
  EXPECT_EQ(lib.Escritos(), "");  // the queries never reach the printer
}

// Status is read without Ativar, and the scripted Le_Status return of 32 shows up as the no-paper
// flag with no read error.
TEST(HookDaPorta, EpsonSemPapelPeloStatusDaBiblioteca) {
  StandIn lib(CBibliotecaEpson);
  lib.Retorno("Le_Status", 32);
  lib.Retorno("Le_Status_Gaveta", 2);  // drawer closed
  TOrvPosPrinter p;
  p.SetPorta("DLL:EPSON");
  const TOrvPosPrinterStatus s = p.LerStatusImpressora();
  EXPECT_TRUE(s.test(stSemPapel));
  EXPECT_FALSE(s.test(stGavetaAberta));
  EXPECT_FALSE(s.test(stErroLeitura));
}

}  // namespace
}  // namespace orv

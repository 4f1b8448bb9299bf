// Vendor-library printer hooks against the stand-in libraries built beside
// this test program: calls and bytes recorded, results scripted.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "posprinter/hooks/elgin_usb_printer.h"
#include "posprinter/hooks/epson_usb_printer.h"
#include "posprinter/hooks/hook_registry.h"
#include "posprinter/tests/vendor_standin.h"

namespace orv {
namespace {

using teste::StandIn;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// --- Base hook ---------------------------------------------------------------

TEST(PosPrinterHook, BaseSoConectaDepoisDeInicializada) {
  // The base hook's brand is "NONE" and its model ppEscPosEpson. Abrir before Inicializar throws,
  // and so does WriteData before Abrir.
  TOrvPosPrinterHook h;
  EXPECT_EQ(h.NomeMarca, "NONE");
  EXPECT_EQ(h.ModeloPosPrinter, ppEscPosEpson);
  EXPECT_THAT([&] { h.Abrir("USB"); },
              ThrowsMessage<EOrvPosPrinterHook>(StrEq("TOrvPosPrinterHook não foi inicializada")));
  EXPECT_THAT([&] { h.WriteData("x"); },
              ThrowsMessage<EOrvPosPrinterHook>(StrEq("Não conectado a impressora NONE")));
  h.Inicializar();
  // Any "dll:" port is recorded as "USB".
  h.Abrir("dll:qualquer");
  EXPECT_TRUE(h.HookConectado());
  EXPECT_EQ(h.Porta, "USB");
  // The base hook has nothing to read, so ReadData returns empty.
  EXPECT_EQ(h.ReadData(10, 100), "");
  // Finalizar undoes both steps: the hook is disconnected, no longer initialised, and its port is
  // cleared.
  h.Finalizar();
  EXPECT_FALSE(h.HookConectado());
  EXPECT_FALSE(h.HookInicializado());
  EXPECT_EQ(h.Porta, "");
}

// Elgin: the port text reaches the library in UTF-16, "USB"/"DLL" ports as "USB".
struct CasoPorta { const char* nome; std::string porta, esperada; };
// Only "usb" and "DLL..." ports are rewritten to "USB". Accented text and a four-byte UTF-8
// character, which needs a surrogate pair in UTF-16, must come back unchanged from the library's
// record.
const CasoPorta kCasosPorta[] = {
    {"Usb", "usb", "USB"},
    {"DllComMarca", "DLL:ELGIN", "USB"},
    {"Caminho", "/dev/usb/lp0", "/dev/usb/lp0"},
    {"NomeComAcento", "Impressão 1", "Impressão 1"},
    {"ForaDoBmp", "porta \xF0\x9F\x96\xA8", "porta \xF0\x9F\x96\xA8"},
};
class PortaElgin : public ::testing::TestWithParam<CasoPorta> {};
// Registro lists each library call in order. Inicializar calls PrtPrinterCreatorW with "i7", and
// Abrir calls PrtPortOpenW.
TEST_P(PortaElgin, ChegaABibliotecaEmUtf16) {
  StandIn lib(CBibliotecaElgin);
  TElginUSBPrinter h;
  h.Inicializar();
  h.Abrir(GetParam().porta);
  EXPECT_EQ(h.Porta, GetParam().esperada);
  EXPECT_EQ(lib.Registro(),
            "PrtPrinterCreatorW(i7)\nPrtPortOpenW(" + GetParam().esperada + ")\n");
}
INSTANTIATE_TEST_SUITE_P(Casos, PortaElgin, ::testing::ValuesIn(kCasosPorta),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Elgin -------------------------------------------------------------------

class ElginTest : public ::testing::Test {
 protected:
  StandIn lib{CBibliotecaElgin};
};

// The second Inicializar and second Abrir add no calls. The written bytes contain a NUL, so
// PrtDirectIO(7, 0) shows the full length was sent rather than a C string. Each read calls
// PrtDirectIO(0, 1024), and the scripted text is returned only once.
TEST_F(ElginTest, EscreveELeBytesPelaBiblioteca) {
  {
    TElginUSBPrinter h;
    EXPECT_EQ(h.NomeMarca, "ELGIN");
    EXPECT_FALSE(h.HookInicializado());
    h.Inicializar();
    EXPECT_TRUE(h.HookInicializado());
    h.Inicializar();  // once only
    h.Abrir("DLL");
    h.Abrir("DLL");
    EXPECT_TRUE(h.HookConectado());
    const std::string bytes("\x1B@Ol\xE1\0\n", 7);
    h.WriteData(bytes);
    EXPECT_EQ(lib.Escritos(), bytes);
    lib.Texto("PrtDirectIO", std::string("\x12\0\x7F", 3));
    EXPECT_EQ(h.ReadData(1, 10), std::string("\x12\0\x7F", 3));
    EXPECT_EQ(h.ReadData(1, 10), "");
  }  // the destructor closes the port
  EXPECT_EQ(lib.Registro(),
            "PrtPrinterCreatorW(i7)\n"
            "PrtPortOpenW(USB)\n"
            "PrtDirectIO(7, 0)\n"
            "PrtDirectIO(0, 1024)\n"
            "PrtDirectIO(0, 1024)\n"
            "PrtPortClose()\n");
}

// Each read asks for at most 1024 bytes, whatever the caller requests: 1500 scripted bytes come
// back as 1024 and then 476.
TEST_F(ElginTest, LeituraTrazNoMaximo1024Bytes) {
  TElginUSBPrinter h;
  h.Inicializar();
  h.Abrir("USB");
  lib.Texto("PrtDirectIO", std::string(1500, 'x'));
  EXPECT_EQ(h.ReadData(2000, 10).size(), 1024u);
  EXPECT_EQ(h.ReadData(2000, 10).size(), 476u);
}

// The library answers the count written; a receipt it did not take whole
// must not pass for printed.
TEST_F(ElginTest, EscritaQueABibliotecaRecusaFalha) {
  TElginUSBPrinter h;
  h.Inicializar();
  h.Abrir("USB");
  // Any return other than the 3 bytes sent (-1, 0 or 2) throws with that count, and the hook stays
  // connected after the failure.
  for (const int32_t retorno : {-1, 0, 2}) {
    lib.Retorno("PrtDirectIO", retorno);
    EXPECT_THAT([&] { h.WriteData("abc"); },
                ThrowsMessage<Exception>(StrEq("Erro ao Enviar Dados para porta USB da impressora "
                                               "ELGIN: PrtDirectIO retornou " +
                                               std::to_string(retorno) + " para 3 bytes")));
  }
  lib.Retorno("PrtDirectIO", 3);
  EXPECT_NO_THROW(h.WriteData("abc"));
  EXPECT_TRUE(h.HookConectado());
}

// A nonzero creator return (-3 here) is reported by number and leaves the hook uninitialised.
// Inicializar can be called again and succeeds once the library returns 0.
TEST_F(ElginTest, FalhaAoCriarInstanciaDeixaNaoInicializada) {
  lib.Retorno("PrtPrinterCreatorW", -3);
  TElginUSBPrinter h;
  EXPECT_THAT([&] { h.Inicializar(); },
              ThrowsMessage<EOrvPosPrinterHook>(
                  StrEq("Erro ao criar instância do Objeto da impressora ELGIN: -3")));
  EXPECT_FALSE(h.HookInicializado());
  EXPECT_THAT([&] { h.Abrir("USB"); },
              ThrowsMessage<EOrvPosPrinterHook>(StrEq("TElginUSBPrinter não foi inicializada")));
  lib.Retorno("PrtPrinterCreatorW", 0);
  h.Inicializar();
  EXPECT_TRUE(h.HookInicializado());
}

// A nonzero PrtPortOpenW return leaves no port and no connection, so later writes are refused.
TEST_F(ElginTest, FalhaAoAbrirDeixaDesconectadaSemPorta) {
  lib.Retorno("PrtPortOpenW", 4);
  TElginUSBPrinter h;
  h.Inicializar();
  EXPECT_THAT([&] { h.Abrir("USB"); },
              ThrowsMessage<Exception>(StrEq("Erro ao Abrir porta USB da impressora ELGIN")));
  EXPECT_FALSE(h.HookConectado());
  EXPECT_EQ(h.Porta, "");
  EXPECT_THAT([&] { h.WriteData("x"); },
              ThrowsMessage<EOrvPosPrinterHook>(StrEq("Não conectado a impressora ELGIN")));
}

// A failed close keeps the connection, so Fechar can be retried and succeeds once the library
// returns 0.
TEST_F(ElginTest, FalhaAoFecharMantemConectada) {
  TElginUSBPrinter h;
  h.Inicializar();
  h.Abrir("USB");
  lib.Retorno("PrtPortClose", 1);
  EXPECT_THAT([&] { h.Fechar(); },
              ThrowsMessage<Exception>(StrEq("Erro ao Fechar a porta USB da impressora ELGIN")));
  EXPECT_TRUE(h.HookConectado());
  lib.Retorno("PrtPortClose", 0);
  h.Fechar();
  EXPECT_FALSE(h.HookConectado());
}

// A hook whose library lacks a function, or is not there at all.
class ElginComBiblioteca : public TElginUSBPrinter {
 public:
  // NomeBiblioteca is set before Inicializar, so the named file is loaded instead of the default
  // library.
  explicit ElginComBiblioteca(const std::string& arquivo) { NomeBiblioteca = arquivo; }
};

struct CasoBiblioteca { const char* nome; std::string arquivo, mensagem; };
// The message names the first function that could not be resolved. For the incomplete library that
// is PrtPortClose; for a missing file it is PrtPrinterCreatorW, the first one looked up.
const CasoBiblioteca kCasosBiblioteca[] = {
    {"FuncaoAusente", "libHprtPrinterIncompleta.so",
     "Erro ao carregar a função: PrtPortClose na Biblioteca: libHprtPrinterIncompleta.so"},
    {"BibliotecaAusente", "libNaoInstalada.so",
     "Erro ao carregar a função: PrtPrinterCreatorW na Biblioteca: libNaoInstalada.so"},
};
class CarregarFuncao : public ::testing::TestWithParam<CasoBiblioteca> {};
TEST_P(CarregarFuncao, FalhaComAMensagemDaBiblioteca) {
  ElginComBiblioteca h(GetParam().arquivo);
  EXPECT_THAT([&] { h.Inicializar(); },
              ThrowsMessage<EOrvPosPrinterHook>(StrEq(GetParam().mensagem)));
  EXPECT_FALSE(h.HookInicializado());
  // The failed load gave its references back.
  const std::string caminho = CaminhoBibliotecaHook(GetParam().arquivo);
  // With RTLD_NOLOAD, dlopen returns null unless the library is already loaded, so a failed
  // Inicializar must release the handle it opened.
  EXPECT_EQ(dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Casos, CarregarFuncao, ::testing::ValuesIn(kCasosBiblioteca),
                         [](const auto& i) { return std::string(i.param.nome); });

// The temporary dlopen adds a reference, and dlclose gives it back. Null after the scope therefore
// shows that the hook's destructor released its own reference.
TEST(PosPrinterHook, FinalizarLiberaABiblioteca) {
  const std::string caminho = CaminhoBibliotecaHook(CBibliotecaEpson);
  {
    TEpsonUSBPrinter h;
    h.Inicializar();
    void* carregada = dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(carregada, nullptr);
    dlclose(carregada);
  }
  EXPECT_EQ(dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// --- Epson -------------------------------------------------------------------

class EpsonTest : public ::testing::Test {
 protected:
  // "DLL:EPSON" opens the library port as "USB", as the registry entry IniciaPorta(USB) shows.
  void SetUp() override {
    h.Inicializar();
    h.Abrir("DLL:EPSON");
  }
  StandIn lib{CBibliotecaEpson};
  TEpsonUSBPrinter h;
};

TEST_F(EpsonTest, ComandosVaoParaAImpressora) {
  EXPECT_EQ(h.NomeMarca, "EPSON");
  h.WriteData("\x1B@texto\n");
  h.Fechar();
  EXPECT_EQ(lib.Escritos(), "\x1B@texto\n");
  // ComandoTX gets the byte count of the data written, which is 8 for "\x1B@texto\n".
  EXPECT_EQ(lib.Registro(), "IniciaPorta(USB)\nComandoTX(8)\nFechaPorta()\n");
}

// One status row: the query written, the library function to script (if any) with its return, the
// slip flag text, and the answer expected from ReadData.
struct CasoStatus {
  const char* nome;
  std::string consulta;
  const char* funcao;  // scripted library function, or null
  int32_t retorno;
  std::string slip;    // the slip flags the library fills in
  std::string resposta;
};
const CasoStatus kCasosStatus[] = {
    {"GavetaComSinal", "\x10\x04\x01", "Le_Status_Gaveta", 2, "", "\x04"},
    {"GavetaSemSinal", "\x10\x04\x01", "Le_Status_Gaveta", 0, "", std::string(1, '\0')},
    {"StatusZero", "\x10\x04\x02", "Le_Status", 0, "", "\x40"},
    {"Status9", "\x10\x04\x02", "Le_Status", 9, "", "\x04"},
    {"Status32SemPapel", "\x10\x04\x02", "Le_Status", 32, "", "\x20"},
    {"Status5Sensor", "\x10\x04\x04", "Le_Status", 5, "", "\x04"},
    {"Status32Sensor", "\x10\x04\x04", "Le_Status", 32, "", "\x40"},
    {"Status7Sensor", "\x10\x04\x04", "Le_Status", 7, "", std::string(1, '\0')},
    {"SlipTodos", "\x10\x04\x05", nullptr, 0, "111 ", "\x0E"},
    {"SlipNenhum", "\x10\x04\x05", nullptr, 0, "000 ", "\x66"},
    {"SlipEmBranco", "\x10\x04\x05", "Le_Status_Slip", 0, "", "\x66"},
    // What a failed call wrote is not read.
    {"SlipQueFalhou", "\x10\x04\x05", "Le_Status_Slip", 0, "111 ", "\x66"},
    {"OutraConsulta", std::string("\x10\x04\x08\x01", 4), nullptr, 0, "", std::string(1, '\0')},
};
class StatusEpson : public ::testing::TestWithParam<CasoStatus> {
 protected:
  StandIn lib{CBibliotecaEpson};
};
// The slip text is scripted in every row, even when empty. A return is scripted only when funcao
// is set, and the answer is given once and never reaches the printer.
TEST_P(StatusEpson, RespondeOByteDeStatus) {
  const auto& c = GetParam();
  if (c.funcao != nullptr) lib.Retorno(c.funcao, c.retorno);
  lib.Texto("Le_Status_Slip", c.slip);
  TEpsonUSBPrinter h;
  h.Inicializar();
  h.Abrir("USB");
  h.WriteData(c.consulta);
  EXPECT_EQ(h.ReadData(1, 100), c.resposta);
  EXPECT_EQ(h.ReadData(1, 100), "");  // answered once
  EXPECT_EQ(lib.Escritos(), "");      // nothing reached the printer
}
INSTANTIATE_TEST_SUITE_P(Casos, StatusEpson, ::testing::ValuesIn(kCasosStatus),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoInfo { const char* nome; std::string pedido, modelo, resposta; };
const CasoInfo kCasosInfo[] = {
    {"Fabricante", "\x1D\x49\x42", "TM-T20", "_EPSON"},
    {"Firmware", "\x1D\x49\x41", "TM-T20", "A"},
    {"Modelo", "\x1D\x49\x43", "  TM-T20X  ", "TM-T20X"},
    {"TipoComum", "\x1D\x49\x32", "TM-T20", "\x02"},
    {"TipoH6000", "\x1D\x49\x32", "TM-H6000IV", "\x0A"},
    {"Serie", "\x1D\x49\x44", "TM-T20", "X5ZF012345"},
    {"OutroPedido", "\x1D\x49\x45", "TM-T20", ""},
    {"PedidoSemNumero", "\x1D\x49", "TM-T20", ""},
    {"LeituraMICR", "\x1C\x62", "TM-T20", ""},
};
class InfoEpson : public ::testing::TestWithParam<CasoInfo> {
 protected:
  StandIn lib{CBibliotecaEpson};
};
// Identification is answered from the library, not the printer. Model and serial come back
// trimmed, and the type answer depends on the model (H6000 models differ). An unknown or truncated
// request, or any other command, gives an empty answer.
TEST_P(InfoEpson, RespondeAIdentificacao) {
  lib.Texto("LeModelo", GetParam().modelo);
  lib.Texto("LeNumeroSerie", "  X5ZF012345");
  TEpsonUSBPrinter h;
  h.Inicializar();
  h.Abrir("USB");
  h.WriteData(GetParam().pedido);
  EXPECT_EQ(h.ReadData(0, 100), GetParam().resposta);
  EXPECT_EQ(h.ReadData(0, 100), "");
  EXPECT_EQ(lib.Escritos(), "");
}
INSTANTIATE_TEST_SUITE_P(Casos, InfoEpson, ::testing::ValuesIn(kCasosInfo),
                         [](const auto& i) { return std::string(i.param.nome); });

// The model is read from the library only once and then reused, so two queries produce a single
// LeModelo call.
TEST_F(EpsonTest, ModeloLidoUmaSoVez) {
  lib.Texto("LeModelo", "TM-T88V");
  for (int i = 0; i < 2; ++i) {
    h.WriteData("\x1D\x49\x43");
    EXPECT_EQ(h.ReadData(0, 0), "TM-T88V");
  }
  EXPECT_EQ(lib.Registro(), "IniciaPorta(USB)\nLeModelo()\n");
}

// A return of 0 from LeModelo gives an empty answer and is not cached, so the next query asks the
// library again.
TEST_F(EpsonTest, ModeloQueFalhouEhPedidoDeNovo) {
  lib.Retorno("LeModelo", 0);
  h.WriteData("\x1D\x49\x43");
  EXPECT_EQ(h.ReadData(0, 0), "");
  lib.Retorno("LeModelo", 1);
  lib.Texto("LeModelo", "TM-T20");
  h.WriteData("\x1D\x49\x43");
  EXPECT_EQ(h.ReadData(0, 0), "TM-T20");
}

// When LeNumeroSerie returns 0, its scripted text is ignored and the answer is empty.
TEST_F(EpsonTest, SerieQueFalhaFicaVazia) {
  lib.Retorno("LeNumeroSerie", 0);
  lib.Texto("LeNumeroSerie", "ABC");
  h.WriteData("\x1D\x49\x44");
  EXPECT_EQ(h.ReadData(0, 0), "");
}

// The status query is written after the identification request, yet its answer is read first.
TEST_F(EpsonTest, ConsultaDeStatusVemAntesDaIdentificacao) {
  lib.Retorno("Le_Status", 32);
  h.WriteData("\x1D\x49\x42");
  h.WriteData("\x10\x04\x02");
  EXPECT_EQ(h.ReadData(1, 0), "\x20");
  EXPECT_EQ(h.ReadData(1, 0), "_EPSON");
}

struct CasoFalhaEpson { const char* nome; const char* funcao; std::string mensagem; };
const CasoFalhaEpson kCasosFalhaEpson[] = {
    {"Abrir", "IniciaPorta", "Erro ao Abrir porta USB da impressora EPSON"},
    {"Enviar", "ComandoTX", "Erro ao Enviar Dados para porta USB da impressora EPSON"},
    {"Fechar", "FechaPorta", "Erro ao Fechar a porta USB da impressora EPSON"},
};
class FalhaEpson : public ::testing::TestWithParam<CasoFalhaEpson> {
 protected:
  StandIn lib{CBibliotecaEpson};
};
// Each library function is made to return 0, and only a return of 1 counts as success. passos
// stops at the first throw, so later steps do not run.
TEST_P(FalhaEpson, BibliotecaQueNaoRetorna1Falha) {
  const auto& c = GetParam();
  lib.Retorno(c.funcao, 0);
  TEpsonUSBPrinter h;
  h.Inicializar();
  const auto passos = [&] {
    h.Abrir("USB");
    h.WriteData("x");
    h.Fechar();
  };
  EXPECT_THAT(passos, ThrowsMessage<Exception>(StrEq(c.mensagem)));
  // A failed open leaves no port; a failed close keeps it.
  EXPECT_EQ(h.HookConectado(), std::string(c.funcao) != "IniciaPorta");
  // Success is restored before h is destroyed, because in the FechaPorta case the hook is still
  // connected.
  lib.Retorno(c.funcao, 1);
}
INSTANTIATE_TEST_SUITE_P(Casos, FalhaEpson, ::testing::ValuesIn(kCasosFalhaEpson),
                         [](const auto& i) { return std::string(i.param.nome); });

// --- Registry ----------------------------------------------------------------

TEST(RegistroHooks, ElginAntesDeEpsonSemRepeticao) {
  // Registering Epson again adds no second entry, and Elgin stays in first place.
  RegistrarClasseHook(ClasseHook<TEpsonUSBPrinter>());
  const auto& r = ClassesHookRegistradas();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[0].Brand(), "ELGIN");
  EXPECT_EQ(r[1].Brand(), "EPSON");
  EXPECT_EQ(std::count_if(r.begin(), r.end(),
                          [](const auto& c) { return c.Brand() == "EPSON"; }),
            1);
}

TEST(RegistroHooks, BibliotecasAoLadoDoPrograma) {
  EXPECT_TRUE(TElginUSBPrinter::BibliotecaDisponivel());
  EXPECT_TRUE(TEpsonUSBPrinter::BibliotecaDisponivel());
  // With both there, a port without a brand takes the first registered.
  EXPECT_EQ(PrimeiraMarcaHookDisponivel(), "ELGIN");
}

// Supplies the static Brand and BibliotecaDisponivel that ClasseHook is given. Its library is
// never available.
class HookDeTeste : public TOrvPosPrinterHook {
 public:
  HookDeTeste() { NomeMarca = "TESTE"; }
  static std::string Brand() { return "TESTE"; }
  static bool BibliotecaDisponivel() { return false; }
};

// Criar builds a hook of the registered class, and ClasseHookDaMarca returns null for an unknown
// brand.
TEST(RegistroHooks, MarcaRegistradaCriaSeuHook) {
  RegistrarClasseHook(ClasseHook<HookDeTeste>());
  const TOrvPosPrinterHookClass* c = ClasseHookDaMarca("TESTE");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Criar()->NomeMarca, "TESTE");
  ASSERT_NE(ClasseHookDaMarca("EPSON"), nullptr);
  EXPECT_NE(dynamic_cast<TEpsonUSBPrinter*>(ClasseHookDaMarca("EPSON")->Criar().get()), nullptr);
  EXPECT_EQ(ClasseHookDaMarca("BEMATECH"), nullptr);
  EXPECT_EQ(ClasseHookDaMarca("epson"), nullptr);  // brands are compared exactly
}

struct CasoMarca { const char* nome; std::string porta, marca; };
const CasoMarca kCasosMarca[] = {
    {"SemMarca", "DLL", ""},
    {"DoisPontosSemMarca", "DLL:", ""},
    {"Epson", "DLL:EPSON", "EPSON"},
    {"MinusculasEEspacos", "dll: elgin ", "ELGIN"},
    {"SoOPrimeiroDoisPontos", "DLL:Marca:X", "MARCA:X"},
};
class MarcaDaPorta : public ::testing::TestWithParam<CasoMarca> {};
// MarcaDaPortaHook takes the text after the first colon, trims it and uppercases it. With no
// colon, or nothing after it, the brand is empty.
TEST_P(MarcaDaPorta, TextoDepoisDoPrimeiroDoisPontos) {
  EXPECT_EQ(MarcaDaPortaHook(GetParam().porta), GetParam().marca);
}
INSTANTIATE_TEST_SUITE_P(Casos, MarcaDaPorta, ::testing::ValuesIn(kCasosMarca),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv

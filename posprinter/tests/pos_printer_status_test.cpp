// Status, information and the exchange over a pseudo-terminal playing the
// printer; the feature cache; vendor hook selection; layout helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "posprinter/bitmap.h"
#include "posprinter/device/device.h"
#include "posprinter/hooks/hook_registry.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/tests/printer_test_util.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The printer behind the pty: each request it receives takes the next
// scripted reply (none once the script is over).
class ImpressoraSimulada {
 public:
  // The reader thread starts at once and runs until the destructor.
  explicit ImpressoraSimulada(const teste::Pty& pty) : FPty(pty) {
    FThread = std::thread([this] { Rodar(); });
  }
  // The loop sees FParar within one 20 ms read; join makes the thread end before the pty reference
  // does.
  ~ImpressoraSimulada() {
    FParar = true;
    FThread.join();
  }
  // Replaces the script and starts again at its first reply; requests already recorded stay in
  // FPedidos.
  void Roteiro(std::vector<std::string> respostas) {
    std::lock_guard<std::mutex> l(FMutex);
    FRespostas = std::move(respostas);
    FProxima = 0;
  }
  // Waits up to a second for a request holding `texto`.
  bool Recebeu(const std::string& texto) {
    // 100 tries, 10 ms apart.
    for (int i = 0; i < 100; ++i) {
      for (const std::string& pedido : Pedidos())
        if (pedido.find(texto) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Returns a copy taken under the lock, so the caller can walk it while the thread keeps
  // appending.
  std::vector<std::string> Pedidos() {
    std::lock_guard<std::mutex> l(FMutex);
    return FPedidos;
  }

 private:
  // Each non-empty read counts as one request and takes the next reply; an empty scripted reply
  // leaves that request unanswered.
  void Rodar() {
    while (!FParar) {
      const std::string pedido = FPty.Ler(20);
      if (pedido.empty()) continue;
      std::lock_guard<std::mutex> l(FMutex);
      FPedidos.push_back(pedido);
      // Past the end of the script requests get no reply, which ConsultarStatus turns into
      // stErroLeitura.
      if (FProxima < FRespostas.size()) FPty.Escrever(FRespostas[FProxima++]);
    }
  }
  // Only a reference: StatusTest declares pty before impressora, so the pty is destroyed after the
  // thread stops.
  const teste::Pty& FPty;
  std::thread FThread;
  std::atomic<bool> FParar{false};
  std::mutex FMutex;
  std::vector<std::string> FRespostas;
  size_t FProxima = 0;
  std::vector<std::string> FPedidos;
};

// Asks one status byte: bit 0 cover open, 1 no paper, 2 off line, 3 error,
// 4 drawer open; no reply is a read error.
class ModeloComStatus : public teste::ModeloLegivel {
 public:
  using ModeloLegivel::ModeloLegivel;
  // Example: the byte 0x03 sets bits 0 and 1, giving stTampaAberta and stSemPapel.
  void ConsultarStatus(TOrvPosPrinterStatus& AStatus) override {
    // Room for a loaded machine: the simulated printer is a thread that may
    // wait its turn; only unanswered requests pay the whole wait.
    const std::string r = PosPrinter->TxRx("\x10\x04\x01", 1, 500);
    if (r.empty()) {
      AStatus.set(stErroLeitura);
      return;
    }
    // The cast keeps bytes above 0x7F from turning negative before the bit tests.
    const uint8_t b = static_cast<uint8_t>(r[0]);
    const TOrvPosTipoStatus bits[] = {stTampaAberta, stSemPapel, stOffLine, stErro,
                                      stGavetaAberta};
    for (int i = 0; i < 5; ++i)
      if (b & (1 << i)) AStatus.set(bits[i]);
  }
  // Counts its calls so tests can see the cache at work; clearing Info first keeps a second read
  // from doubling the entries, and true is logged as Guilhotina=1.
  std::string LerInfo() override {
    ++Leituras;
    Info.Clear();
    AdicionarInfo("Fabricante", PosPrinter->TxRx("\x1DI\x42", 0, 300, true));
    AdicionarInfo("Guilhotina", true);
    AdicionarInfo("Cheque", std::string("1"));
    AdicionarInfo(" MICR", std::string("x"));
    return Info.Text();
  }
  int Leituras = 0;
};

// Members are built in order: pty first, then the printer, the model over it and the simulated
// printer on the same pty, each test getting fresh ones.
class StatusTest : public ::testing::Test {
 protected:
  StatusTest() : modelo(&p), impressora(pty) {
    p.ModeloExterno = &modelo;
    p.SetModelo(ppExterno);
    p.SetPorta(pty.escravo);
    p.OnGravarLog = [this](const std::string& l, bool&) { log.push_back(l); };
  }
  teste::Pty pty;
  TOrvPosPrinter p;
  ModeloComStatus modelo;
  ImpressoraSimulada impressora;
  std::vector<std::string> log;
};

struct CasoVerificar {
  const char* nome;
  char status;
  std::string mensagem;  // empty: prints
};
// Precedence: 0x03 has cover and paper set and the cover message wins; 0x0C has off line and error
// and off line wins; an open drawer alone still prints.
const CasoVerificar kCasosVerificar[] = {
    {"TampaAbertaGanhaDoPapel", 0x03, "Impressora com Tampa Aberta"},
    {"SemPapel", 0x02, "Impressora Sem Papel"},
    {"Desligada", 0x04, "Impressora Desligada"},
    {"DesligadaGanhaDoErro", 0x0C, "Impressora Desligada"},
    {"EmErro", 0x08, "Impressora em Erro"},
    {"GavetaAbertaImprime", 0x10, ""},
    {"TudoBemImprime", 0x00, ""},
};

class VerificarImpressoraTest : public StatusTest,
                                public ::testing::WithParamInterface<CasoVerificar> {};

TEST_P(VerificarImpressoraTest, MensagemDoStatus) {
  impressora.Roteiro({std::string(1, GetParam().status)});
  p.VerificarImpressora = true;
  p.Ativar();
  if (GetParam().mensagem.empty()) {
    EXPECT_NO_THROW(p.Imprimir("ok"));
    EXPECT_TRUE(impressora.Recebeu("ok"));
  } else {
    EXPECT_THAT([&] { p.Imprimir("ok"); },
                ThrowsMessage<EPosPrinterException>(StrEq(GetParam().mensagem)));
  }
  // In every case the first request is the status query, sent before any text.
  EXPECT_EQ(impressora.Pedidos().at(0), "\x10\x04\x01");
}

INSTANTIATE_TEST_SUITE_P(Casos, VerificarImpressoraTest, ::testing::ValuesIn(kCasosVerificar),
                         [](const auto& i) { return std::string(i.param.nome); });

// 0x13 sets bits 0, 1 and 4. The log shows the bytes sent and received, and lists status names in
// an order other than bit order.
TEST_F(StatusTest, StatusLidoEGravadoNoLog) {
  impressora.Roteiro({"\x13"});
  p.Ativar();
  const TOrvPosPrinterStatus s = p.LerStatusImpressora();
  EXPECT_EQ(s.to_ulong(), (1ul << stTampaAberta) | (1ul << stSemPapel) | (1ul << stGavetaAberta));
  EXPECT_THAT(log, ::testing::IsSupersetOf(std::vector<std::string>{
                       "LerStatusImpressora( 1 )", "TX -> [16][4][SOH]", "RX <- [19]",
                       "   stSemPapel, stGavetaAberta, stTampaAberta, "}));
}

// With no script all three tries go unanswered, giving three requests and a read error.
TEST_F(StatusTest, TentativasAteLerSemErro) {
  p.Ativar();
  EXPECT_EQ(p.LerStatusImpressora(3).to_ulong(), 1ul << stErroLeitura);
  EXPECT_EQ(impressora.Pedidos().size(), 3u);

  // The second call stops at its first good answer: one unanswered request plus one answered, five
  // in all.
  impressora.Roteiro({"", "\x02"});  // the first request goes unanswered
  EXPECT_EQ(p.LerStatusImpressora(3).to_ulong(), 1ul << stSemPapel);
  EXPECT_EQ(impressora.Pedidos().size(), 5u);
}

// With SinalInvertido the drawer bit reads backwards: 0 means open and 0x10 closed.
TEST_F(StatusTest, SinalInvertidoDaGaveta) {
  p.ConfigGaveta.SinalInvertido = true;
  impressora.Roteiro({std::string(1, '\0'), "\x10"});
  p.Ativar();
  EXPECT_EQ(p.LerStatusImpressora().to_ulong(), 1ul << stGavetaAberta);
  EXPECT_EQ(p.LerStatusImpressora().to_ulong(), 0ul);
}

// An inactive printer opens the port for the read, sends one request and closes it again.
TEST_F(StatusTest, InativoAtivaLeEVoltaAoEstado) {
  impressora.Roteiro({std::string(1, '\0')});
  EXPECT_EQ(p.LerStatusImpressora().to_ulong(), 0ul);
  EXPECT_FALSE(p.Ativo());
  EXPECT_FALSE(p.Device().Ativo());
  EXPECT_EQ(impressora.Pedidos().size(), 1u);
}

// TemCheque reads the information once and answers later calls from the cache; Desativar and
// Ativar clear it, so Leituras reaches 2.
TEST_F(StatusTest, InformacaoEFuncionalidadesLidasUmaVez) {
  impressora.Roteiro({std::string("EPSON\0", 6)});
  p.Ativar();
  EXPECT_EQ(p.TemCheque(), 1);
  EXPECT_EQ(p.TemCheque(), 1);
  EXPECT_EQ(modelo.Leituras, 1);
  EXPECT_THAT(log, ::testing::Contains(
                       "   Fabricante=EPSON[CR][LF]Guilhotina=1[CR][LF]Cheque=1[CR][LF] MICR=x[CR][LF]"));
  // Activation starts the cache again.
  p.Desativar();
  p.Ativar();
  impressora.Roteiro({std::string("X\0", 2)});
  EXPECT_EQ(p.TemCheque(), 1);
  EXPECT_EQ(modelo.Leituras, 2);
}

// TxRx puts back SendBytesInterval and TimeOut afterwards. A count of 2 takes "AB" of "ABC"; the
// '\r' call returns "ID" without the terminator; an empty request returns empty.
TEST_F(StatusTest, TxRxDevolveOsAjustesDoDispositivo) {
  p.Ativar();
  p.Device().SendBytesInterval = 7;
  impressora.Roteiro({"ABC"});
  EXPECT_EQ(p.TxRx("Q", 2), "AB");
  EXPECT_EQ(p.Device().SendBytesInterval, 7);
  EXPECT_EQ(p.Device().TimeOut(), 300);
  impressora.Roteiro({std::string("ID\r", 3)});
  EXPECT_EQ(p.TxRx("Q", '\r', 500, true), "ID");
  EXPECT_EQ(p.TxRx("", 1, 50), "");  // nothing asked, nothing comes
}

// A file port can only be written: status is stApenasEscrita alone, the port is closed again,
// TemCheque gives -1 and reading information throws naming dtFile.
TEST(StatusArquivo, PortaSoDeEscrita) {
  teste::ImpressoraEmArquivo imp;
  std::vector<std::string> log;
  imp.p.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  imp.p.ConfigGaveta.SinalInvertido = true;
  EXPECT_EQ(imp.p.LerStatusImpressora().to_ulong(), 1ul << stApenasEscrita);
  EXPECT_FALSE(imp.p.Device().Ativo());
  EXPECT_THAT(log, ElementsAre("LerStatusImpressora( 1 )", "   stApenasEscrita, "));
  EXPECT_EQ(imp.p.TemCheque(), -1);
  EXPECT_THAT([&] { imp.p.LerInfoImpressora(); },
              ThrowsMessage<EPosPrinterException>(
                  StrEq("Leitura de Informações não disponível na porta: dtFile")));
}

// --- Vendor hooks --------------------------------------------------------------

struct Gravacoes {
  std::vector<std::string> chamadas;
};
// A function-local static shared by every test; hooks made by the registry record their calls
// here.
Gravacoes& gravacoes() {
  static Gravacoes g;
  return g;
}

// Brand TESTE and model ppTexto; it records each call, and its WriteData passes nothing further
// on.
class HookDeTeste : public TOrvPosPrinterHook {
 public:
  HookDeTeste() {
    NomeMarca = "TESTE";
    ModeloPosPrinter = ppTexto;
  }
  static std::string Brand() { return "TESTE"; }
  static bool BibliotecaDisponivel() { return false; }
  void Inicializar() override {
    gravacoes().chamadas.push_back("Inicializar");
    TOrvPosPrinterHook::Inicializar();
  }
  void Abrir(const std::string& APort) override {
    gravacoes().chamadas.push_back("Abrir(" + APort + ")");
    TOrvPosPrinterHook::Abrir(APort);
  }
  void WriteData(const std::string& AData) override {
    gravacoes().chamadas.push_back("WriteData(" + AData + ")");
  }
};

// Registering the class lets a "DLL:" port find the hook by brand; "teste" matches "TESTE", and
// activation switches the model to the hook's ppTexto.
TEST(Hook, PortaDllEscolheOHookDaMarca) {
  RegistrarClasseHook<HookDeTeste>();
  gravacoes().chamadas.clear();
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  p.ModeloExterno = &m;
  p.SetModelo(ppExterno);
  p.SetPorta("DLL:teste");
  p.Ativar();
  ASSERT_NE(p.Hook(), nullptr);
  EXPECT_EQ(p.Modelo(), ppTexto);  // the hook's model
  p.Imprimir("oi");
  // Order: Inicializar, Abrir with the whole port string, then WriteData with the text, which
  // carries no set-up under the text model.
  EXPECT_THAT(gravacoes().chamadas, ElementsAre("Inicializar", "Abrir(DLL:teste)", "WriteData(oi)"));
  // Another kind of port lets the hook go.
  p.Desativar();
  p.SetPorta("FILE:/dev/null");
  p.Ativar();
  EXPECT_EQ(p.Hook(), nullptr);
}

// The brand is trimmed and upper-cased into the message (" Nada " becomes NADA); Ativar throws and
// the printer stays inactive.
TEST(Hook, MarcaSemHookFalha) {
  TOrvPosPrinter p;
  p.SetPorta("DLL: Nada ");
  EXPECT_THAT([&] { p.Ativar(); },
              ThrowsMessage<EPosPrinterException>(
                  StrEq("Marca NADA, não tem suporte em modo USB")));
  EXPECT_FALSE(p.Ativo());
}

// --- Layout ----------------------------------------------------------------------

TEST(Layout, Colunas) {
  // Condensed is normal/0.75 and expanded normal/2.0: 48 gives 64 and 24, 42 gives 56 and 21; the
  // text model returns the normal count for both.
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);  // ratios 0.75 and 2.0
  p.ModeloExterno = &m;
  p.SetModelo(ppExterno);
  EXPECT_EQ(p.ColunasEmCondensado(), 64);
  EXPECT_EQ(p.ColunasEmExpandido(), 24);
  EXPECT_EQ(p.ColunasDaFonteAtual(), 48);
  p.ColunasFonteNormal = 42;
  EXPECT_EQ(p.ColunasEmCondensado(), 56);
  EXPECT_EQ(p.ColunasEmExpandido(), 21);
  p.SetModelo(ppTexto);
  EXPECT_EQ(p.ColunasEmCondensado(), 42);
  EXPECT_EQ(p.ColunasEmExpandido(), 42);
}

// Three lines take 186 dots by default and 96 with spacing 30; zero lines take none.
TEST(Layout, AlturaDeLinhas) {
  TOrvPosPrinter p;
  EXPECT_EQ(p.AlturaDeLinhasEmPontos(3), 186);
  p.EspacoEntreLinhas = 30;
  EXPECT_EQ(p.AlturaDeLinhasEmPontos(3), 96);
  EXPECT_EQ(p.AlturaDeLinhasEmPontos(0), 0);
}

// The height rises in 32-dot steps with data length: up to 19 bytes 248, 20 bytes 280, 527 bytes
// 664, and 528 to 599 bytes 696.
TEST(Layout, AlturaDoQRCode) {
  TOrvPosPrinter p;
  const struct {
    size_t tamanho;
    int32_t altura;
  } kCasos[] = {{0, 248},   {19, 248},  {20, 280},  {37, 280},  {38, 312},  {89, 344},
                {121, 376}, {153, 408}, {177, 440}, {220, 472}, {261, 504}, {310, 536},
                {365, 568}, {418, 600}, {482, 632}, {527, 664}, {528, 696}, {599, 696}};
  for (const auto& c : kCasos)
    EXPECT_EQ(p.AlturaDoQRCodeEmPontos(std::string(c.tamanho, 'x')), c.altura) << c.tamanho;
  // 600 bytes is over the limit and throws.
  EXPECT_THAT([&] { p.AlturaDoQRCodeEmPontos(std::string(600, 'x')); },
              ThrowsMessage<EPosPrinterException>(StrEq("QRCode muito grande")));
}

TEST(Layout, RegiaoDoModoPaginaImpressaGuardaEEnvia) {
  teste::ImpressoraEmArquivo imp;
  imp.p.EspacoEntreLinhas = 25;
  imp.p.ConfigModoPagina.EspacoEntreLinhas = 9;
  // The spacing tag takes the printer's EspacoEntreLinhas (25), not the page config's 9, and
  // dirTopoParaBaixo is written as 1.
  const std::string tags = imp.p.ConfigurarRegiaoModoPagina(10, 20, 300, 400, dirTopoParaBaixo);
  EXPECT_EQ(tags,
            "<mp_direcao>1</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
            "<mp_altura>300</mp_altura><mp_largura>400</mp_largura><mp_espaco>25</mp_espaco>"
            "</mp_configurar>");
  imp.p.Ativar();
  // Marking the printer as set up keeps the prefix out, so the file holds only {MPCFG}.
  imp.p.Inicializada = true;
  imp.p.Imprimir(tags);
  EXPECT_EQ(imp.Saida(), "{MPCFG}");
  // Printing the tags stores their values back into ConfigModoPagina.
  const TOrvConfigModoPagina& mp = imp.p.ConfigModoPagina;
  EXPECT_EQ(mp.Direcao, dirTopoParaBaixo);
  EXPECT_EQ(mp.Esquerda, 10);
  EXPECT_EQ(mp.Topo, 20);
  EXPECT_EQ(mp.Altura, 300);
  EXPECT_EQ(mp.Largura, 400);
  EXPECT_EQ(mp.EspacoEntreLinhas, 25);
}

TEST(Layout, ArquivoBMPMonocromatico) {
  teste::TPastaTemporaria pasta;
  std::ofstream(pasta / "mono.bmp", std::ios::binary).flush();
  {
    // The inner block closes both streams, so the files are complete before they are checked.
    std::ofstream f(pasta / "mono.bmp", std::ios::binary);
    TOrvBitmap(8, 8, pf1bit).SaveToStream(f);
    std::ofstream g(pasta / "cor.bmp", std::ios::binary);
    TOrvBitmap(8, 8, pf24bit).SaveToStream(g);
  }
  teste::GravarArquivo(pasta / "texto.bmp", "nada disso");
  // True only for the 1-bit bitmap; 24-bit, non-bitmap, missing and blank paths all give false.
  EXPECT_TRUE(TOrvPosPrinter::ArquivoBMPMonocromatico(pasta / "mono.bmp"));
  EXPECT_FALSE(TOrvPosPrinter::ArquivoBMPMonocromatico(pasta / "cor.bmp"));
  EXPECT_FALSE(TOrvPosPrinter::ArquivoBMPMonocromatico(pasta / "texto.bmp"));
  EXPECT_FALSE(TOrvPosPrinter::ArquivoBMPMonocromatico(pasta / "falta.bmp"));
  EXPECT_FALSE(TOrvPosPrinter::ArquivoBMPMonocromatico("  "));
}

}  // namespace
}  // namespace orv

// Printing through a FILE: port: tags to bytes, line breaks, code pages,
// the initialisation prefix, copies, port control, the buffer and the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "posprinter/device/device.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/tag_processor.h"
#include "posprinter/tests/printer_test_util.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One row: the test name suffix, the tag text handed to Imprimir and the exact bytes the output
// file must hold afterwards.
struct CasoImpressao {
  const char* nome;
  std::string entrada, saida;
};

// The plain-text model: formatting vanishes, text, lines and padding stay.
const CasoImpressao kCasosTexto[] = {
    {"TextoSimples", "Cupom 1", "Cupom 1"},
    {"FontesSomem", "<n>A</n><e>B</e><c>C</c><s>D</s><i>E</i><a>F</a><in>G</in></fb>H</fa>",
     "ABCDEFGH"},
    {"AlinhamentoSome", "</ce>x</ad>y</ae>z", "xyz"},
    {"CentroPreenche", "<ce>abc</ce>", "   abc    "},
    {"DireitaPreenche", "<ad>abc</ad>", "       abc"},
    {"EsquerdaPreenche", "<ae>abc</ae>|", "abc       |"},
    {"CentroCorta", "<ce>0123456789AB</ce>", "0123456789"},
    {"PreenchimentoContaBytes", "<ae>ção</ae>|", "\x87\xC6o       |"},
    {"LinhaSimples", "</linha_simples>", "----------"},
    {"LinhaDuplaCondensadaTemAsMesmasColunas", "<c></linha_dupla>", "=========="},
    {"PularLinhas", "</pular_linhas>", " \n \n"},
    {"Lf", "a</lf>b", "a \nb"},
    {"Cr", "a</cr>b", "a\rb"},
    {"CorteAlimentaSemComando", "</corte>", " \n \n"},
    {"CodigoDeBarrasComoTexto", "<ean13>789-1</ean13>", "000000007891"},
    {"QrCodeComoTexto", "<qrcode>http://nfce</qrcode>", "http://nfce"},
    {"QuebrasDeLinha", "a\r\nb\rc\nd\n\re", "a\nb\nc\nd\n\ne"},
    {"TagDesconhecida", "<B>x</B>", "<b>x</b>"},
};

class ImpressaoTextoTest : public ::testing::TestWithParam<CasoImpressao> {};

// With 10 columns every alignment tag fills exactly 10 bytes: centred "abc" gets 3 spaces before
// and 4 after, right-aligned gets 7 before, and longer text is cut to 10. LinhasEntreCupons = 2 is
// why both the skip-lines and the cut tags turn into two " \n" pairs.
TEST_P(ImpressaoTextoTest, GravaOsBytesEsperados) {
  // Passing false leaves the printer on the ppTexto model, as the Modelo tests below check, so no
  // set-up bytes go in front of the text.
  teste::ImpressoraEmArquivo imp(false);
  imp.p.ColunasFonteNormal = 10;
  imp.p.LinhasEntreCupons = 2;
  // Imprimir needs an active printer; without Ativar it throws "Não está Ativo" unless
  // ControlePorta is set.
  imp.p.Ativar();
  // Padding counts bytes, not letters: "ção" is 3 bytes after conversion, so 7 spaces follow it.
  imp.p.Imprimir(GetParam().entrada);
  EXPECT_EQ(imp.Saida(), GetParam().saida);
}

// The lambda names each instance after the row's nome, so a failure reads as
// Casos/ImpressaoTextoTest.GravaOsBytesEsperados/CentroPreenche.
INSTANTIATE_TEST_SUITE_P(Casos, ImpressaoTextoTest, ::testing::ValuesIn(kCasosTexto),
                         [](const auto& i) { return std::string(i.param.nome); });

// A Portuguese line in each code page; what the page lacks becomes '?'.
struct CasoPagina {
  const char* nome;
  TOrvPosPaginaCodigo pagina;
  std::string saida;
};
// pcUTF8 keeps the text as given and pcNone drops the accents ("Pão" becomes "Pao").
const CasoPagina kCasosPagina[] = {
    {"CP850", pc850, "P\xC6" "o de a\x87\xA3" "car \x90 \xE5"},
    {"CP860", pc860, "P\x84" "o de a\x87\xA3" "car \x90 \x99"},
    {"CP437", pc437, "P?o de a\x87\xA3" "car \x90 ?"},
    {"CP852", pc852, "P?o de a\x87\xA3" "car \x90 ?"},
    {"CP1252", pc1252, "P\xE3" "o de a\xE7\xFA" "car \xC9 \xD5"},
    {"UTF8", pcUTF8, "Pão de açúcar É Õ"},
    {"SemPagina", pcNone, "Pao de acucar E O"},
};

class PaginaDeCodigoTest : public ::testing::TestWithParam<CasoPagina> {};

TEST_P(PaginaDeCodigoTest, ConverteOTexto) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.PaginaDeCodigo = GetParam().pagina;
  imp.p.Ativar();
  // The <n> tags vanish in the text model, so only the conversion of the letters reaches the file.
  imp.p.Imprimir("<n>Pão de açúcar É Õ</n>");
  EXPECT_EQ(imp.Saida(), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Paginas, PaginaDeCodigoTest, ::testing::ValuesIn(kCasosPagina),
                         [](const auto& i) { return std::string(i.param.nome); });

// With the fourth argument false the UTF-8 bytes reach the file unchanged, unlike the pc850
// conversion used by default.
TEST(Impressao, SemCodificarPaginaOTextoSegueEmUtf8) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.Ativar();
  imp.p.Imprimir("ção", false, true, false);
  EXPECT_EQ(imp.Saida(), "ção");
}

// The set-up bytes of the readable model with pc850 and no line spacing.
const std::string kInicializa = "{EL0}{PC2}";

// The set-up goes out once per activation, glued in front of the first send; Inicializada stays
// false from Ativar until that send.
TEST(Inicializacao, VaiNaFrenteDoPrimeiroEnvioAposAtivar) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  EXPECT_FALSE(imp.p.Inicializada);
  imp.p.Imprimir("a");
  EXPECT_TRUE(imp.p.Inicializada);
  imp.p.Imprimir("b");
  EXPECT_EQ(imp.Saida(), kInicializa + "ab");
  // A new activation starts a new set-up.
  imp.p.Desativar();
  // Desativar and Ativar clear the flag, so the output starts again with the prefix.
  imp.p.Ativar();
  imp.p.Imprimir("c");
  EXPECT_EQ(imp.Saida(), kInicializa + "c");
}

// Text that already holds the set-up bytes anywhere gets no prefix, and the printer counts as set
// up from then on, so "z" follows bare.
TEST(Inicializacao, TextoQueJaTemOComandoNaoGanhaPrefixo) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  imp.p.Imprimir("x" + kInicializa + "y");
  imp.p.Imprimir("z");
  EXPECT_EQ(imp.Saida(), "x" + kInicializa + "yz");
}

// A reset sent alone goes out without a prefix and leaves Inicializada false, so the prefix comes
// after {Z} on the next send.
TEST(Inicializacao, ResetSozinhoSaiSozinhoEOProximoEnvioEInicializado) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  imp.p.Imprimir("</reset>");
  EXPECT_FALSE(imp.p.Inicializada);
  imp.p.Imprimir("x");
  EXPECT_EQ(imp.Saida(), "{Z}" + kInicializa + "x");
}

// When text follows zera in the same send, the set-up goes between reset and text, and "y" gets no
// second prefix.
TEST(Inicializacao, ZeraJaInicializa) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  imp.p.Imprimir("</zera>x");
  imp.p.Imprimir("y");
  EXPECT_EQ(imp.Saida(), "{Z}" + kInicializa + "xy");
}

// A spacing of 30 puts the byte 30 (0x1E) after {EL} in place of {EL0}, and pc860 gives {PC4}
// where pc850 gives {PC2}.
TEST(Inicializacao, EspacoEntreLinhasEPaginaDoComponente) {
  teste::ImpressoraEmArquivo imp;
  imp.p.EspacoEntreLinhas = 30;
  imp.p.PaginaDeCodigo = pc860;
  imp.p.Ativar();
  imp.p.Imprimir("x");
  EXPECT_EQ(imp.Saida(), "{EL}\x1E{PC4}x");
}

// The text model sends no set-up bytes, yet Inicializada still turns true.
TEST(Inicializacao, TextoSoDeLinhasSemModeloDeTextoNaoTemPrefixo) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.Ativar();
  imp.p.Imprimir("x");
  EXPECT_TRUE(imp.p.Inicializada);
  EXPECT_EQ(imp.Saida(), "x");
}

// The ESC/POS model follows the same rules with real command bytes, and every CR LF, lone CR or LF
// becomes "\n".
TEST(Inicializacao, ModeloEscPos) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.SetModelo(ppEscPosEpson);
  imp.p.Ativar();
  imp.p.Imprimir("</reset>");
  imp.p.Imprimir("a\r\nb\rc\nd");
  // ESC @ alone, then ESC 2 (default spacing) and ESC t 2 (CP850) in front.
  EXPECT_EQ(imp.Saida(), "\x1B@\x1B\x32\x1Bt\x02" "a\nb\nc\nd");
  imp.p.Desativar();
  imp.p.Ativar();
  // After reactivation, text that starts with the set-up bytes is sent without a second copy of
  // them.
  imp.p.Imprimir("\x1B\x32\x1Bt\x02" "e");
  EXPECT_EQ(imp.Saida(), "\x1B\x32\x1Bt\x02" "e");
}

// Every send, as the device got it.
class Envios {
 public:
  // Replaces the printer's OnEnviarStringDevice with a recorder; tratado reports whether the
  // handler dealt with the send, and when true nothing reaches the device, as the
  // OnEnviarStringDevice test shows.
  explicit Envios(TOrvPosPrinter& p, bool tratar = false) {
    p.OnEnviarStringDevice = [this, tratar](const std::string& bytes, bool& tratado) {
      lista.push_back(bytes);
      tratado = tratar;
    };
  }
  // One entry per send, in order, with any set-up prefix included.
  std::vector<std::string> lista;
};

// Each copy is its own send; while the port stays open only the first copy carries the prefix.
TEST(Copias, TresCopiasSoAPrimeiraInicializada) {
  teste::ImpressoraEmArquivo imp;
  Envios envios(imp.p);
  imp.p.Ativar();
  imp.p.Imprimir("ab", false, true, true, 3);
  EXPECT_THAT(envios.lista, ElementsAre(kInicializa + "ab", "ab", "ab"));
  EXPECT_EQ(imp.Saida(), kInicializa + "ababab");
}

// Zero copies sends nothing at all, not even the set-up.
TEST(Copias, ZeroCopiasNaoEnviaNada) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  imp.p.Imprimir("ab", false, true, true, 0);
  EXPECT_EQ(imp.Saida(), "");
}

// Neither active nor under ControlePorta, Imprimir throws, and the buffered line stays where it
// was.
TEST(ControlePorta, InativoSemControleRecusa) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Buffer().Add("linha");
  EXPECT_THAT([&] { imp.p.Imprimir("x"); },
              ThrowsMessage<EPosPrinterException>(StrEq("Não está Ativo")));
  EXPECT_EQ(imp.p.Buffer().Count(), 1);
}

// With ControlePorta the printer activates itself and closes the device after each send;
// afterwards Ativo is true while the device is closed.
TEST(ControlePorta, AtivaImprimeEFechaAPortaACadaEnvio) {
  teste::ImpressoraEmArquivo imp;
  Envios envios(imp.p);
  imp.p.ControlePorta = true;
  imp.p.Imprimir("ab", false, true, true, 3);
  EXPECT_TRUE(imp.p.Ativo());
  EXPECT_FALSE(imp.p.Device().Ativo());
  // Closing a non-serial port forgets the set-up, so every copy has it.
  EXPECT_THAT(envios.lista, ElementsAre(kInicializa + "ab", kInicializa + "ab", kInicializa + "ab"));
  // After the last close the set-up is forgotten again.
  EXPECT_FALSE(imp.p.Inicializada);
}

// On a pty slave the port counts as serial, so closing keeps the set-up and only the first of the
// two copies carries the prefix.
TEST(ControlePorta, PortaSerialGuardaAInicializacao) {
  teste::Pty pty;
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  p.ModeloExterno = &m;
  p.SetModelo(ppExterno);
  p.SetPorta(pty.escravo);
  p.ControlePorta = true;
  Envios envios(p);
  p.Imprimir("ab", false, true, true, 2);
  EXPECT_FALSE(p.Device().Ativo());
  EXPECT_TRUE(p.Inicializada);
  EXPECT_THAT(envios.lista, ElementsAre(kInicializa + "ab", "ab"));
}

// A handled send hands the handler the prefixed bytes with tags already translated, writes nothing
// to the file and logs the call under the handler's name.
TEST(OnEnviarStringDevice, TratadoRecebeOsBytesInicializadosENadaChegaAoDispositivo) {
  teste::ImpressoraEmArquivo imp;
  Envios envios(imp.p, true);
  std::vector<std::string> log;
  imp.p.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  imp.p.Ativar();
  imp.p.Imprimir("<n>x</n>");
  EXPECT_THAT(envios.lista, ElementsAre(kInicializa + "{N}x{/N}"));
  EXPECT_EQ(imp.Saida(), "");
  EXPECT_EQ(log.back(), "OnEnviarStringDevice(" + kInicializa + "{N}x{/N})");
}

// Buffered lines print before the text, joined by "\n" with no break before the text; their tags
// are processed too, and the buffer ends empty.
TEST(Buffer, LinhasVemAntesDoTextoSemQuebraAntesDele) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.Ativar();
  imp.p.Buffer().Add("linha 1");
  imp.p.Buffer().Add("<n>linha 2</n>");
  imp.p.Imprimir("fim");
  EXPECT_EQ(imp.Saida(), "linha 1\nlinha 2fim");
  EXPECT_EQ(imp.p.Buffer().Count(), 0);
}

// With LinhasBuffer 3, adding the fourth line flushes all four at once. SetText splits on CR LF
// and goes over the limit too, and its lines follow the earlier output with no break.
TEST(Buffer, CheioImprimeTudoDeUmaVez) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.LinhasBuffer = 3;
  imp.p.Ativar();
  for (const char* l : {"1", "2", "3"}) imp.p.Buffer().Add(l);
  EXPECT_EQ(imp.Saida(), "");
  imp.p.Buffer().Add("4");
  EXPECT_EQ(imp.Saida(), "1\n2\n3\n4");
  EXPECT_EQ(imp.p.Buffer().Count(), 0);
  imp.p.Buffer().SetText("a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_EQ(imp.Saida(), "1\n2\n3\n4a\nb\nc\nd\ne");
}

// The missing bitmap makes Imprimir throw, yet the buffer is still cleared.
TEST(Buffer, EsvaziadoMesmoQuandoAImpressaoFalha) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.Ativar();
  imp.p.Buffer().Add("<bmp>/nao/ha.bmp</bmp>");
  EXPECT_THROW(imp.p.Imprimir(""), EPosPrinterException);
  EXPECT_EQ(imp.p.Buffer().Count(), 0);
}

// PulaLinha true adds "\n" after the text; with DecodificarTags false "<n>" is printed as plain
// text.
TEST(Impressao, PulaLinhaAcrescentaOPulo) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.Ativar();
  imp.p.Imprimir("a", true);
  imp.p.Imprimir("<n>", false, false);
  EXPECT_EQ(imp.Saida(), "a\n<n>");
}

TEST(Log, LinhasDaImpressao) {
  teste::ImpressoraEmArquivo imp;
  std::vector<std::string> log;
  imp.p.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  imp.p.Ativar();
  // The log holds the call's header, the input with ESC shown as [ESC], each tag translation, the
  // set-up, then one line per copy, the second without the prefix.
  imp.p.Imprimir("<n>\x1B", false, true, true, 2);
  EXPECT_THAT(log, ::testing::IsSupersetOf(std::vector<std::string>{
                       "Imprimir, Copias:2, DecodificarTags:SIM, TraduzirTags:SIM",
                        "<n>[ESC]", "TraduzirTag(<n>) -> {N}",
                        "EnviarStringDevice - Inicializando: " + kInicializa,
                        "EnviarStringDevice(" + kInicializa + "{N}[ESC])",
                        "EnviarStringDevice({N}[ESC])"}));
  log.clear();
  // Both SetTraduzirTags(false) and the false DecodificarTags argument show as NAO in the header.
  imp.p.SetTraduzirTags(false);
  imp.p.Imprimir("x", false, false);
  EXPECT_EQ(log.front(), "Imprimir, Copias:1, DecodificarTags:NAO, TraduzirTags:NAO");
}

// Ativar and Desativar each log one block framed by 80 dashes and stamped with date and time; the
// ATIVAR block also lists model, timeout, port and port type.
TEST(Log, BlocosDeAtivacaoEDesativacao) {
  teste::ImpressoraEmArquivo imp;
  std::vector<std::string> log;
  imp.p.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  imp.p.Ativar();
  imp.p.Desativar();
  ASSERT_EQ(log.size(), 2u);
  const std::string tracos(80, '-');
  EXPECT_THAT(log[0], ::testing::MatchesRegex(
                          "\r\n-{80}\r\nATIVAR - [0-9]{2}/[0-9]{2}/[0-9]{2} "
                          "[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}\r\n"
                          "  - Modelo\\.: Legivel\r\n"
                          "  - TimeOut: 300 milissegundos\r\n"
                          "  - Porta\\.\\.: FILE:.*saida\\.prn\r\n"
                          "  - Tipo\\.\\.\\.: File\r\n-{80}\r\n"));
  EXPECT_THAT(log[1], ::testing::MatchesRegex("\r\n-{80}\r\nDESATIVAR - .{21}\r\n-{80}\r\n"));
}

// With ArqLOG set, lines also go to that file; the regex checks that a printing line is prefixed
// by "-- ", day/month and time to the millisecond.
TEST(Log, ArquivoComTempoSoNasLinhasCronometradas) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.ArqLOG = imp.pasta / "impressora.log";
  imp.p.Ativar();
  imp.p.Imprimir("x");
  const std::string log = teste::LerArquivo(imp.p.ArqLOG);
  EXPECT_THAT(log, HasSubstr("\r\nATIVAR - "));
  EXPECT_THAT(log, ::testing::ContainsRegex(
                       "-- [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} - "
                       "Imprimir, Copias:1, DecodificarTags:SIM, TraduzirTags:SIM\r\n"));
  // A handler that deals with a line keeps it out of the file.
  imp.p.OnGravarLog = [](const std::string&, bool& tratado) { tratado = true; };
  // The handler marks every line as dealt with, so the file stays exactly as it was.
  imp.p.Imprimir("y");
  EXPECT_EQ(teste::LerArquivo(imp.p.ArqLOG), log);
}

// Changing the model on an active printer deactivates it and switches the model.
TEST(Modelo, TrocarComAtivoDesativa) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  imp.p.SetModelo(ppTexto);
  EXPECT_FALSE(imp.p.Ativo());
  EXPECT_EQ(imp.p.Modelo(), ppTexto);
  EXPECT_EQ(imp.p.ModeloClasse().Name, "Texto");
}

// ppExterno without ModeloExterno throws, keeps ppTexto and still leaves the printer inactive.
TEST(Modelo, ExternoSemModeloFalhaEMantemOAnterior) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.Ativar();
  EXPECT_THAT([&] { imp.p.SetModelo(ppExterno); },
              ThrowsMessage<EPosPrinterException>(StrEq("Nenhum Modelo Externo atribuído")));
  EXPECT_EQ(imp.p.Modelo(), ppTexto);
  EXPECT_EQ(imp.p.ModeloClasse().Name, "Texto");
  EXPECT_FALSE(imp.p.Ativo());
}

// ppExterno takes over OnEnviarStringDevice; going back to ppTexto restores the handler set before
// it, so the nullptr assigned in between does not stick and the one send is counted.
TEST(Modelo, SairDoExternoDevolveOOnEnviarStringDevice) {
  teste::ImpressoraEmArquivo imp(false);
  int original = 0;
  imp.p.OnEnviarStringDevice = [&](const std::string&, bool&) { ++original; };
  imp.p.ModeloExterno = &imp.modelo;
  imp.p.SetModelo(ppExterno);
  imp.p.OnEnviarStringDevice = nullptr;  // the external model takes the writes over
  imp.p.SetModelo(ppTexto);
  ASSERT_TRUE(imp.p.OnEnviarStringDevice);
  imp.p.Ativar();
  imp.p.Imprimir("x");
  EXPECT_EQ(original, 1);
}

// SetPorta on an active printer throws and leaves the port unchanged.
TEST(Porta, TrocarComAtivoRecusaEMantemAAnterior) {
  teste::ImpressoraEmArquivo imp;
  const std::string antes = imp.p.Porta();
  imp.p.Ativar();
  EXPECT_THROW(imp.p.SetPorta("FILE:/tmp/outra.prn"), Exception);
  EXPECT_EQ(imp.p.Porta(), antes);
}

// The defaults of a new printer and of the device it creates.
TEST(Porta, CriacaoDoDispositivo) {
  TOrvPosPrinter p;
  EXPECT_EQ(p.Device().Name, "OrvDevice");
  EXPECT_EQ(p.Device().TimeOut(), 300);
  EXPECT_EQ(p.Device().Owner(), &p);
  EXPECT_EQ(p.ColunasFonteNormal, 48);
  EXPECT_EQ(p.LinhasEntreCupons, 21);
  EXPECT_EQ(p.PaginaDeCodigo, pc850);
  EXPECT_TRUE(p.CortaPapel);
  EXPECT_TRUE(p.TraduzirTags());
  EXPECT_FALSE(p.IgnorarTags());
}

}  // namespace
}  // namespace orv

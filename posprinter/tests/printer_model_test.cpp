// The model base: the plain-text model's commands, line feeds, line
// spacing, information lines, QR settings ranges and images from files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "posprinter/bitmap.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/tests/printer_test_util.h"

namespace orv {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One row of the plain-text model table: a label that also names the test, a call made on the
// model, and the exact string that call must return.
struct CasoComando {
  const char* nome;
  std::function<std::string(TOrvPosPrinterClass&)> comando;
  std::string esperado;
};

// Every command the plain-text model answers. Only bar codes, QR codes and line feeds give text,
// and every other command must come back empty. Bar codes and QR codes give just their data, e.g.
// "789" with no symbology. Each line feed is a space and then "\n", so 3 gives " \n \n \n", while
// 0 and -2 give nothing.
const CasoComando kComandosTexto[] = {
    {"CodBarras", [](TOrvPosPrinterClass& m) { return m.ComandoCodBarras("<ean13>", "789"); },
     "789"},
    {"QrCode", [](TOrvPosPrinterClass& m) { return m.ComandoQrCode("http://x"); }, "http://x"},
    {"PuloLinhas3", [](TOrvPosPrinterClass& m) { return m.ComandoPuloLinhas(3); },
     " \n \n \n"},
    {"PuloLinhas0", [](TOrvPosPrinterClass& m) { return m.ComandoPuloLinhas(0); }, ""},
    {"PuloLinhasNegativo", [](TOrvPosPrinterClass& m) { return m.ComandoPuloLinhas(-2); }, ""},
    {"EspacoEntreLinhas0", [](TOrvPosPrinterClass& m) { return m.ComandoEspacoEntreLinhas(0); },
     ""},
    {"EspacoEntreLinhas30", [](TOrvPosPrinterClass& m) { return m.ComandoEspacoEntreLinhas(30); },
     ""},
    {"PaginaCodigo", [](TOrvPosPrinterClass& m) { return m.ComandoPaginaCodigo(pc850); }, ""},
    {"Gaveta", [](TOrvPosPrinterClass& m) { return m.ComandoGaveta(2); }, ""},
    {"Inicializa", [](TOrvPosPrinterClass& m) { return m.ComandoInicializa(); }, ""},
    {"FonteNegrito", [](TOrvPosPrinterClass& m) { return m.ComandoFonte(ftNegrito, true); }, ""},
    {"FonteB", [](TOrvPosPrinterClass& m) { return m.ComandoFonte(ftFonteB, false); }, ""},
    {"ConfiguraModoPagina", [](TOrvPosPrinterClass& m) { return m.ComandoConfiguraModoPagina(); },
     ""},
    {"PosicionaModoPagina",
     [](TOrvPosPrinterClass& m) { return m.ComandoPosicionaModoPagina({10, 20}); }, ""},
    {"CarregaCheque", [](TOrvPosPrinterClass& m) { return m.ComandoCarregaCheque(); }, ""},
    {"EjetarCheque", [](TOrvPosPrinterClass& m) { return m.ComandoEjetarCheque(); }, ""},
    {"LerInfo", [](TOrvPosPrinterClass& m) { return m.LerInfo(); }, ""},
    {"LerCMC7", [](TOrvPosPrinterClass& m) { return m.ComandoLerCMC7(); }, ""},
    {"LeituraCheque", [](TOrvPosPrinterClass& m) { return m.LeituraCheque(); }, ""},
    {"ImagemRaster",
     [](TOrvPosPrinterClass& m) { return m.ComandoImprimirImagemRasterStr("\xFF", 8, 1); }, ""},
    {"Logo", [](TOrvPosPrinterClass& m) { return m.ComandoLogo(); }, ""},
    {"GravarLogo",
     [](TOrvPosPrinterClass& m) { return m.ComandoGravarLogoRasterStr("\xFF", 8, 1); }, ""},
    {"ApagarLogo", [](TOrvPosPrinterClass& m) { return m.ComandoApagarLogo(); }, ""},
};

class ModeloTextoTest : public ::testing::TestWithParam<CasoComando> {};

TEST_P(ModeloTextoTest, DevolveOComandoEsperado) {
  TOrvPosPrinter p;
  // The spacing is non-zero, so an empty EspacoEntreLinhas or Inicializa result here cannot come
  // from a zero spacing.
  p.EspacoEntreLinhas = 30;
  // ASSERT ends the case before the model is used if a new printer does not start on the
  // plain-text model.
  ASSERT_EQ(p.Modelo(), ppTexto);
  EXPECT_EQ(GetParam().comando(p.ModeloClasse()), GetParam().esperado);
}

// Each instance is named after its row, e.g.
// Comandos/ModeloTextoTest.DevolveOComandoEsperado/PuloLinhas3.
INSTANTIATE_TEST_SUITE_P(Comandos, ModeloTextoTest, ::testing::ValuesIn(kComandosTexto),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(ModeloTexto, TabelaTemSoPuloDeLinhaEDePaginaERazoesUm) {
  TOrvPosPrinter p;
  const TOrvPosPrinterClass& m = p.ModeloClasse();
  EXPECT_EQ(m.Name, "Texto");
  // The plain-text table keeps only the line feed and the form feed. Other entries, such as the
  // reset and bold-on, are empty strings.
  EXPECT_EQ(m.Cmd.PuloDeLinha, "\n");
  EXPECT_EQ(m.Cmd.PuloDePagina, "\f");
  EXPECT_EQ(m.Cmd.Zera, "");
  EXPECT_EQ(m.Cmd.LigaNegrito, "");
  // Both ratios are 1, so condensed and expanded text keep the normal column count.
  EXPECT_EQ(m.RazaoColunaFonte.Condensada, 1.0);
  EXPECT_EQ(m.RazaoColunaFonte.Expandida, 1.0);
  // A model built on the base keeps the base ratios.
  TOrvPosPrinterClass base(&p);
  // A model built straight on the printer has condensed 0.75 and expanded 2.0.
  EXPECT_EQ(base.RazaoColunaFonte.Condensada, 0.75);
  EXPECT_EQ(base.RazaoColunaFonte.Expandida, 2.0);
}

TEST(ModeloBase, EspacoEntreLinhasUsaOPadraoParaZeroEOPrefixoComOByte) {
  TOrvPosPrinter p;
  // ModeloLegivel writes its commands as readable tags such as "{EL}" instead of control bytes, so
  // expectations can be read.
  teste::ModeloLegivel m(&p);
  // Zero gives the default-spacing command "{EL0}". A non-zero value is the "{EL}" prefix followed
  // by the value as one byte, so 30 becomes 0x1E.
  EXPECT_EQ(m.ComandoEspacoEntreLinhas(0), "{EL0}");
  EXPECT_EQ(m.ComandoEspacoEntreLinhas(30), "{EL}\x1E");
  // With the prefix cleared, a non-zero spacing gives nothing at all rather than a bare byte.
  m.Cmd.EspacoEntreLinhas.clear();
  EXPECT_EQ(m.ComandoEspacoEntreLinhas(30), "");
}

TEST(ModeloBase, InicializaEEspacoDoComponenteSeguidoDaPaginaDeCodigo) {
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  p.PaginaDeCodigo = pc860;
  // The printer's own spacing comes first ("{EL0}" on a new printer) and the code-page command
  // second; pc860 is "{PC4}" in this table.
  EXPECT_EQ(m.ComandoInicializa(), "{EL0}{PC4}");
  p.EspacoEntreLinhas = 40;
  // 40 is 0x28, written as the single byte after "{EL}".
  EXPECT_EQ(m.ComandoInicializa(), "{EL}\x28{PC4}");
}

TEST(ModeloBase, ComandoFonteConsultaATabela) {
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  // Each font type with its on and off tags. ftNormal has neither, and turning font B off selects
  // font A ("{FA}").
  const struct {
    TOrvPosTipoFonte tipo;
    const char* liga;
    const char* desliga;
  } kCasos[] = {{ftNormal, "", ""},          {ftCondensado, "{C}", "{/C}"},
                {ftExpandido, "{E}", "{/E}"}, {ftNegrito, "{N}", "{/N}"},
                {ftSublinhado, "{S}", "{/S}"}, {ftInvertido, "{IN}", "{/IN}"},
                {ftItalico, "{I}", "{/I}"},   {ftFonteB, "{FB}", "{FA}"},
                {ftAlturaDupla, "{A}", "{/A}"}};
  for (const auto& c : kCasos) {
    // The type is streamed on failure so the failing row can be told apart.
    EXPECT_EQ(m.ComandoFonte(c.tipo, true), c.liga) << c.tipo;
    EXPECT_EQ(m.ComandoFonte(c.tipo, false), c.desliga) << c.tipo;
  }
}

TEST(ModeloBase, AdicionarInfo) {
  TOrvPosPrinter p;
  TOrvPosPrinterClass m(&p);
  // Later replaced by "TM-T88", which keeps this first insertion's place at the top of the output.
  m.AdicionarInfo("Modelo", "  :TM-T20 ");
  // Only spaces, so no "Serial" line appears.
  m.AdicionarInfo("Serial", "   ");
  m.AdicionarInfo("Fabricante", "_EPSON");
  m.AdicionarInfo("Guilhotina", false);
  m.AdicionarInfo(" MICR", true);
  m.AdicionarInfo("Modelo", "TM-T88");
  // A leading "_" is dropped ("_EPSON" gives "EPSON"), booleans are written as 0 or 1, keys keep
  // their spaces (" MICR"), and each line ends in "\r\n".
  EXPECT_EQ(m.Info.Text(), "Modelo=TM-T88\r\nFabricante=EPSON\r\nGuilhotina=0\r\n MICR=1\r\n");
}

TEST(ConfigQRCode, SettersMantemAFaixa) {
  // Each row passes one value to all three setters and gives what each getter must return. Tipo
  // stays within 1..2, LarguraModulo within 1..16 and ErrorLevel within 0..3; e.g. 40 gives 2, 16
  // and 3, and -1 gives 1, 1 and 0.
  const struct {
    int32_t valor, tipo, largura, erro;
  } kCasos[] = {{-1, 1, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 2, 2},
                {3, 2, 3, 3},  {7, 2, 7, 3}, {16, 2, 16, 3}, {40, 2, 16, 3}};
  for (const auto& c : kCasos) {
    // A fresh config for each row, so no clamped value carries over from the row before.
    TOrvConfigQRCode q;
    q.SetTipo(c.valor);
    q.SetLarguraModulo(c.valor);
    q.SetErrorLevel(c.valor);
    EXPECT_EQ(q.Tipo(), c.tipo) << c.valor;
    EXPECT_EQ(q.LarguraModulo(), c.largura) << c.valor;
    EXPECT_EQ(q.ErrorLevel(), c.erro) << c.valor;
  }
  // The defaults with no setter called: type 2, module width 4, level 0.
  TOrvConfigQRCode padrao;
  EXPECT_EQ(padrao.Tipo(), 2);
  EXPECT_EQ(padrao.LarguraModulo(), 4);
  EXPECT_EQ(padrao.ErrorLevel(), 0);
}

TEST(ModeloBase, ImagemDeArquivoVazioPedeORasterVazio) {
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  // A path of only spaces is not an error. It asks for a 0x0 raster and records one image whose
  // raster is empty.
  EXPECT_EQ(m.ComandoImprimirImagemArquivo("  "), "{IMG0x0}");
  ASSERT_EQ(m.Imagens.size(), 1u);
  EXPECT_EQ(m.Imagens[0].raster, "");
}

TEST(ModeloBase, ImagemDeArquivoInexistenteFalha) {
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  // A missing file throws EPosPrinterException, and the message must name the path exactly as it
  // was passed.
  EXPECT_THAT([&] { m.ComandoImprimirImagemArquivo("/nao/existe.bmp"); },
              ThrowsMessage<EPosPrinterException>(
                  StrEq("Arquivo: /nao/existe.bmp não encontrado")));
}

TEST(ModeloBase, ImagemDeArquivoViraRasterInvertido) {
  teste::TPastaTemporaria pasta;
  TOrvBitmap bmp(16, 2);  // white, with a black first column
  bmp.SetPixel(0, 0, 0x000000);
  bmp.SetPixel(0, 1, 0x000000);
  {
    // The stream is scoped, so it is closed and flushed before the model opens the file.
    std::ofstream f(pasta / "img.bmp", std::ios::binary);
    bmp.SaveToStream(f);
  }
  TOrvPosPrinter p;
  teste::ModeloLegivel m(&p);
  // 16 dots wide make two bytes per row, and there are two rows.
  EXPECT_EQ(m.ComandoImprimirImagemArquivo(pasta / "img.bmp"), "{IMG16x2}");
  // Black dots become set bits, with column 0 as the top bit of each row's first byte, so each row
  // is 0x80 0x00. The length 4 keeps the zero bytes in the string.
  EXPECT_EQ(m.Imagens.at(0).raster, std::string("\x80\x00\x80\x00", 4));
}

}  // namespace
}  // namespace orv

// The tag language through a model with readable commands: matching rules,
// fonts and their state, alignment blocks, lines, cuts, bar codes, QR,
// images, page mode, logos, settings tags and unknown or malformed tags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "foundation/dfe/base64.h"
#include "posprinter/bitmap.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/tag_processor.h"
#include "posprinter/tests/printer_test_util.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One row of the table: the test name, the tag text given to Imprimir, and the readable output the
// model must write for it.
struct CasoTag {
  const char* nome;
  std::string entrada, saida;
};

// 10 normal columns (13 condensed, 5 expanded), 2 lines between receipts.
const CasoTag kCasosTags[] = {
    {"NegritoEmMaiusculas", "<N>12</N>", "{N}12{/N}"},
    {"Fontes", "<e>a</e><a>b</a><s>c</s><c>d</c><i>e</i><in>f</in></fb>g</fa></fn>",
     "{E}a{/E}{A}b{/A}{S}c{/S}{C}d{/C}{I}e{/I}{IN}f{/IN}{FB}g{FA}{FN}"},
    {"Alinhamentos", "</ce>a</ad>b</ae>c", "{CE}a{AD}b{AE}c"},
    {"TagDesconhecidaViraMinuscula", "<XYZ>a", "<xyz>a"},
    {"MenorSoltoAntesDeTag", "1 < 2 <n>x", "1 < 2 {N}x"},
    {"MenorSemMaior", "a <n", "a <n"},
    {"TagComMenorDentro", "<<n>>", "<{N}>"},
    {"CeSemFechamentoSomeSoAAbertura", "<ce>abc<n>d", "abc{N}d"},
    {"CeComNegritoContaOsComandos", "<ce><n>ab</n></ce>", "{N}ab{/N} "},
    {"CeLargo", "<ce>ab</ce>", "    ab    "},
    {"CeImpar", "<ce>abc</ce>", "   abc    "},
    {"AdPreencheAEsquerda", "<ad>abc</ad>", "       abc"},
    {"AeCorta", "<ae>abcdefghijkl</ae>", "abcdefghij"},
    {"AeMaiusculas", "<AE>ab</Ae>|", "ab        |"},
    {"PrimeiroFechamentoEncerraOBloco", "<ce>a<ce>b</ce>c</ce>", "    ab    c{CE}"},
    {"CeCondensado", "<c><ce>ab</ce>", "{C}     ab      "},
    {"CeExpandido", "<e><ce>ab</ce>", "{E} ab  "},
    {"IgnorarTags", "<ignorar_tags><n>a</n></ignorar_tags>", "<n>a</n>"},
    {"IgnorarTagsMaiusculas", "<IGNORAR_TAGS><N>a</IGNORAR_TAGS>", "<N>a"},
    {"LinhaSimples", "</linha_simples>", "----------"},
    {"LinhaSimplesCondensada", "<c></linha_simples></c></linha_simples>",
     "{C}-------------{/C}----------"},
    {"LinhaDuplaExpandida", "<e></linha_dupla>", "{E}====="},
    {"LinhaCondensadaEExpandidaUsaCondensada", "<e><c></linha_simples>",
     "{E}{C}-------------"},
    {"FonteNormalVoltaAsColunas", "<c></fn></linha_simples>", "{C}{FN}----------"},
    {"ZeraVoltaAsColunas", "<c></zera></linha_simples>", "{C}{Z}{EL0}{PC2}----------"},
    {"PularLinhas", "</pular_linhas>", " \n \n"},
    {"Lf", "a</lf>b", "a \nb"},
    {"CrFicaDepoisDasQuebras", "a</cr>b", "a\rb"},
    {"CorteTotal", "</corte_total>", " \n \n{CT}"},
    {"CorteParcial", "</corte_parcial>", " \n \n{CP}"},
    {"CortePadraoTotal", "</corte>", " \n \n{CT}"},
    {"Gaveta", "</abre_gaveta>", "{GAV1}"},
    {"GavetaEspecifica", "<abre_gaveta>2</abre_gaveta>", "{GAV2}"},
    {"GavetaInvalidaEUm", "<abre_gaveta>x</abre_gaveta>", "{GAV1}"},
    {"Beep", "</beep>", "{BEEP}"},
    {"Zera", "</zera>", "{Z}{EL0}{PC2}"},
    {"Reset", "</reset>", "{Z}"},
    {"Logo", "</logo>", "{LOGO}"},
    {"LogoDesligado", "<logo_imprimir>0</logo_imprimir></logo>", ""},
    {"LogoReligado", "<logo_imprimir>0</logo_imprimir><logo_imprimir>TRUE</logo_imprimir></logo>",
     "{LOGO}"},
    {"Ean13", "<ean13>123-4567</ean13>", "{BAR<ean13>000001234567}"},
    {"Ean13Longo", "<ean13>78912345678901</ean13>", "{BAR<ean13>789123456789}"},
    {"Ean8", "<ean8>12</ean8>", "{BAR<ean8>0000012}"},
    {"Upca", "<upca>1a</upca>", "{BAR<upca>00000000001}"},
    {"Upce", "<upce>1a2</upce>", "{BAR<upce>12}"},
    {"InterImpar", "<inter>123</inter>", "{BAR<inter>0123}"},
    {"InterPar", "<inter>12</inter>", "{BAR<inter>12}"},
    {"Std", "<std>1x2</std>", "{BAR<std>12}"},
    {"Code11", "<code11>1-2</code11>", "{BAR<code11>12}"},
    {"Msi", "<msi>a9</msi>", "{BAR<msi>9}"},
    {"Code128c", "<code128c>12 34</code128c>", "{BAR<code128c>1234}"},
    {"Code39", "<code39>ab-C 1$%*+./!</code39>", "{BAR<code39>-C 1$%*+./}"},
    {"Code93", "<code93>Aé1</code93>", "{BAR<code93>A1}"},
    {"Codabar", "<codabar>a1x:D$+-./</codabar>", "{BAR<codabar>a1:D$+-./}"},
    {"Code128", "<code128>Ab 1</code128>", "{BAR<code128>Ab 1}"},
    {"Code128a", "<code128a>Ab</code128a>", "{BAR<code128a>Ab}"},
    {"Code128b", "<code128b>Ab</code128b>", "{BAR<code128b>Ab}"},
    {"CodigoDeBarrasMaiusculas", "<EAN8>1</EAN8>", "{BAR<ean8>0000001}"},
    {"QrCode", "<qrcode>http://a?b=1&c=2</qrcode>", "{QRhttp://a?b=1&c=2}"},
    {"ModoPagina", "<mp>x</mp>", "{MP}x{IMPP}{/MP}"},
    {"ModoPaginaImprimir", "</mp_imprimir>", "{IMPP}"},
    {"ModoPaginaConfigurar", "</mp_configurar>", "{MPCFG}"},
    {"PosicaoXY", "<mp_pos>5,7</mp_pos>", "{XY5,7}"},
    {"PosicaoSoX", "<mp_pos>5</mp_pos>", "{XY5,0}"},
    {"PosicaoInvalida", "<mp_pos>a,b</mp_pos>", "{XY0,0}"},
    {"AjustesNaoImprimem",
     "<barra_mostrar>1</barra_mostrar><barra_largura>3</barra_largura>"
     "<barra_altura>80</barra_altura><qrcode_tipo>1</qrcode_tipo>"
     "<qrcode_largura>40</qrcode_largura><qrcode_error>2</qrcode_error>"
     "<mp_direcao>3</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
     "<mp_largura>300</mp_largura><mp_altura>400</mp_altura><mp_espaco>300</mp_espaco>"
     "<logo_kc1>48</logo_kc1><logo_kc2>49</logo_kc2><logo_fatorx>2</logo_fatorx>"
     "<logo_fatory>3</logo_fatory>",
     ""},
    {"BmpVazio", "<bmp>  </bmp>", ""},
    {"BmpDesenho", "<bmp>1000000000000001\n0100000000000010</bmp>", "{IMG16x2}"},
    {"BmpCurtoDeZeros", "<bmp>0000000000</bmp>", "{IMG10x1}"},
    {"QuebrasDeLinha", "a\r\nb\rc\nd", "a\nb\nc\nd"},
    {"QuebraDentroDeBloco", "<ae>a\r\nb</ae>", "a\nb       "},
};

// Each row runs on a fresh fixture, so font, alignment and setting state from one row never
// reaches the next.
class TagsTest : public ::testing::TestWithParam<CasoTag> {
 protected:
  void SetUp() override {
    // At 10 columns, <ce>abc</ce> leaves 7 spaces: 3 go before and 4 after, so the odd space falls
    // on the right. Condensed <ce>ab</ce> leaves 11 spaces, split as 5 and 6. When centring, the
    // readable commands count as characters: {N}ab{/N} fills 9 columns and leaves one space.
    imp.p.ColunasFonteNormal = 10;
    // The cut and </pular_linhas> rows expect exactly two " \n" feeds because of this value.
    imp.p.LinhasEntreCupons = 2;
    imp.p.Ativar();
    imp.p.Inicializada = true;  // no set-up bytes in front: only the tags' own
  }
  // Saida() returns everything the model has written so far, as readable commands.
  teste::ImpressoraEmArquivo imp;
};

// The whole output is compared, so any extra bytes from set-up or any trailing feed would make the
// row fail.
TEST_P(TagsTest, GravaOsBytesEsperados) {
  imp.p.Imprimir(GetParam().entrada);
  EXPECT_EQ(imp.Saida(), GetParam().saida);
}

// The test name comes from nome, so each row needs a distinct nome that is a valid gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Casos, TagsTest, ::testing::ValuesIn(kCasosTags),
                         [](const auto& i) { return std::string(i.param.nome); });

class TagsEstadoTest : public TagsTest {
 protected:
  // Remembers the output length before printing and returns only the part after it. This lets one
  // fixture print several times and check each call on its own while the printer state builds up.
  std::string Imprimir(const std::string& s) {
    const size_t antes = imp.Saida().size();
    imp.p.Imprimir(s);
    return imp.Saida().substr(antes);
  }
};

// FonteStatus() is a bitset indexed by TOrvPosTipoFonte. ftNormal stays set together with every
// other attribute.
TEST_F(TagsEstadoTest, FonteStatusSegueAsTags) {
  auto fonte = [&] { return imp.p.FonteStatus(); };
  // </fb> sets font B. The opening tags set the other attributes, and <a> sets double height.
  Imprimir("<n><c><e><s><i><in><a></fb>");
  // Streaming t on failure prints the number of the attribute whose bit is missing.
  for (TOrvPosTipoFonte t : {ftNormal, ftNegrito, ftCondensado, ftExpandido, ftSublinhado,
                             ftItalico, ftInvertido, ftAlturaDupla, ftFonteB})
    EXPECT_TRUE(fonte().test(t)) << t;
  // </n> clears bold and </fa> clears font B. The other bits are left set.
  Imprimir("</n></fa>");
  EXPECT_FALSE(fonte().test(ftNegrito));
  EXPECT_FALSE(fonte().test(ftFonteB));
  // After </reset>, only the ftNormal bit is left.
  Imprimir("</reset>");
  EXPECT_EQ(fonte().to_ulong(), 1ul << ftNormal);
  // </fn> clears bold and font B as well, so it drops every attribute. Compare </zera> below.
  Imprimir("<n></fb></fn>");
  EXPECT_EQ(fonte().to_ulong(), 1ul << ftNormal);
  // </zera> keeps font B: it is not among the attributes it clears.
  Imprimir("<n></fb></zera>");
  EXPECT_EQ(fonte().to_ulong(), (1ul << ftNormal) | (1ul << ftFonteB));
}

// Alignment is read back as 0 for left, 1 for centre and 2 for right. The same tags inside a block
// write only padding, as the table shows.
TEST_F(TagsEstadoTest, AlinhamentoEModoPagina) {
  Imprimir("</ce>");
  EXPECT_EQ(imp.p.Alinhamento(), 1);
  Imprimir("</ad>");
  EXPECT_EQ(imp.p.Alinhamento(), 2);
  Imprimir("</ae>");
  EXPECT_EQ(imp.p.Alinhamento(), 0);
  // A bare <mp> turns page mode on. </mp> turns it off, and the table shows it first prints the
  // page ({IMPP}).
  Imprimir("<mp>");
  EXPECT_TRUE(imp.p.ModoPaginaLigado());
  Imprimir("</mp>");
  EXPECT_FALSE(imp.p.ModoPaginaLigado());
}

// </reset> writes only {Z} and clears Inicializada. </zera> also sets the line spacing and code
// page ({EL0}{PC2}) and marks the printer initialised again.
TEST_F(TagsEstadoTest, ZeraMarcaInicializadaEResetDesmarca) {
  Imprimir("</reset>");
  EXPECT_FALSE(imp.p.Inicializada);
  Imprimir("</zera>");
  EXPECT_TRUE(imp.p.Inicializada);
}

// Each setting tag only stores its value, and the AjustesNaoImprimem row shows that none of them
// writes anything.
TEST_F(TagsEstadoTest, AjustesGuardamOsValores) {
  Imprimir(
      "<barra_mostrar>1</barra_mostrar><barra_largura>3</barra_largura>"
      "<barra_altura>80</barra_altura><qrcode_tipo>1</qrcode_tipo>"
      "<qrcode_largura>40</qrcode_largura><qrcode_error>2</qrcode_error>"
      "<mp_direcao>3</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
      "<mp_largura>300</mp_largura><mp_altura>400</mp_altura><mp_espaco>300</mp_espaco>"
      "<logo_kc1>48</logo_kc1><logo_kc2>305</logo_kc2><logo_fatorx>2</logo_fatorx>"
      "<logo_fatory>3</logo_fatory>");
  const TOrvPosPrinter& p = imp.p;
  EXPECT_TRUE(p.ConfigBarras.MostrarCodigo);
  EXPECT_EQ(p.ConfigBarras.LarguraLinha, 3);
  EXPECT_EQ(p.ConfigBarras.Altura, 80);
  EXPECT_EQ(p.ConfigQRCode.Tipo(), 1);
  // A module width of 40 is not stored as given: it reads back as 16.
  EXPECT_EQ(p.ConfigQRCode.LarguraModulo(), 16);
  EXPECT_EQ(p.ConfigQRCode.ErrorLevel(), 2);
  EXPECT_EQ(p.ConfigModoPagina.Direcao, dirBaixoParaTopo);
  EXPECT_EQ(p.ConfigModoPagina.Esquerda, 10);
  EXPECT_EQ(p.ConfigModoPagina.Topo, 20);
  EXPECT_EQ(p.ConfigModoPagina.Largura, 300);
  EXPECT_EQ(p.ConfigModoPagina.Altura, 400);
  // Values that only fit in a byte wrap: 300 is stored as 44, and 305 for the second key code as
  // 49.
  EXPECT_EQ(p.ConfigModoPagina.EspacoEntreLinhas, 300 % 256);
  EXPECT_EQ(p.ConfigLogo.KeyCode1, 48);
  EXPECT_EQ(p.ConfigLogo.KeyCode2, 305 % 256);
  EXPECT_EQ(p.ConfigLogo.FatorX, 2);
  EXPECT_EQ(p.ConfigLogo.FatorY, 3);
}

// Spaces around a number are accepted (" 7 " gives 7). Trailing letters ("7a"), repeated signs
// ("+-1"), words and non-boolean text are rejected, and the earlier value stays.
TEST_F(TagsEstadoTest, AjusteComTextoInvalidoMantemOValor) {
  Imprimir("<qrcode_tipo>1</qrcode_tipo><qrcode_tipo>um</qrcode_tipo>"
           "<barra_mostrar>1</barra_mostrar><barra_mostrar>talvez</barra_mostrar>"
           "<barra_altura> 7 </barra_altura><barra_altura>7a</barra_altura>"
           "<mp_topo>5</mp_topo><mp_topo>+-1</mp_topo>");
  EXPECT_EQ(imp.p.ConfigQRCode.Tipo(), 1);
  EXPECT_TRUE(imp.p.ConfigBarras.MostrarCodigo);
  EXPECT_EQ(imp.p.ConfigBarras.Altura, 7);
  EXPECT_EQ(imp.p.ConfigModoPagina.Topo, 5);
  // The direction is the exception: a text that is no number gives 0.
  Imprimir("<mp_direcao>2</mp_direcao><mp_direcao>x</mp_direcao>");
  // dirEsquerdaParaDireita is the value 0, so the direction falls back to it when the text is not
  // a number.
  EXPECT_EQ(imp.p.ConfigModoPagina.Direcao, dirEsquerdaParaDireita);
}

// When a partial cut is chosen, CortaPapel decides whether {CP} follows the feed lines. With the
// defaults, the CortePadraoTotal row gives a full cut.
TEST_F(TagsEstadoTest, CorteParcialSemCortarPapelSoAlimenta) {
  imp.p.TipoCorte = ctParcial;
  imp.p.CortaPapel = false;
  EXPECT_EQ(Imprimir("</corte>"), " \n \n");
  imp.p.CortaPapel = true;
  EXPECT_EQ(Imprimir("</corte>"), " \n \n{CP}");
}

// When translation is off, simple tags and block tags alike reach the output byte for byte.
TEST_F(TagsEstadoTest, TraduzirTagsDesligadoMandaOTextoComoEsta) {
  imp.p.SetTraduzirTags(false);
  EXPECT_EQ(Imprimir("<n>a</n><ce>b</ce>"), "<n>a</n><ce>b</ce>");
}

// In ignore mode, simple tags are removed. A block loses only its own tags and keeps its inner
// tags as raw text, and an unknown tag is written as it stands.
TEST_F(TagsEstadoTest, IgnorarTagsRemoveAsSimplesEDeixaOsBlocosCrus) {
  imp.p.SetIgnorarTags(true);
  EXPECT_EQ(Imprimir("<n>a</n>"), "a");
  EXPECT_EQ(Imprimir("<ce><n>a</n></ce>"), "<n>a</n>");
  EXPECT_EQ(Imprimir("<xyz>"), "<xyz>");
}

// Tags listed as unsupported by the model are dropped. <ce> loses its padding, and <i> sets no
// italic bit. </i> was not listed, so it still writes {/I}.
TEST_F(TagsEstadoTest, TagsSemSuporteDoModeloSomemEBlocosFicamSemPreencher) {
  imp.modelo.TagsNaoSuportadas.Add("<ce>");
  imp.modelo.TagsNaoSuportadas.Add("<i>");
  std::vector<std::string> log;
  // The handler collects every log line, so the test can check that no translation was logged for
  // the dropped tags.
  imp.p.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  EXPECT_EQ(Imprimir("<ce>ab</ce><i>c</i>"), "abc{/I}");
  for (const std::string& l : log) {
    EXPECT_THAT(l, ::testing::Not(HasSubstr("TraduzirTagBloco(<ce>")));
    EXPECT_THAT(l, ::testing::Not(HasSubstr("TraduzirTag(<i>)")));
  }
  EXPECT_EQ(imp.p.FonteStatus().test(ftItalico), false);
  // GetTagsSemSuporte returns the model's own list, not a copy, so entries added to the model
  // later take effect too.
  EXPECT_EQ(&imp.p.GetTagsSemSuporte(), &imp.modelo.TagsNaoSuportadas);
}

// A model that translates some tags itself and sees the pieces.
class ModeloProprio : public teste::ModeloLegivel {
 public:
  using ModeloLegivel::ModeloLegivel;
  // Returning true takes over the tag with the model's text; returning false leaves the default
  // translation. Only <n> is replaced here.
  bool TraduzirTagPropria(const std::string& ATag, std::string& TagTraduzida) override {
    if (ATag != "<n>") return false;
    TagTraduzida = "[BOLD]";
    return true;
  }
  // Only <ce> blocks are replaced here: their content goes between brackets and no padding is
  // added. The expected output shows that an <n> inside the block still comes out as [BOLD].
  bool TraduzirTagBlocoPropria(const std::string& ATag, const std::string& ConteudoBloco,
                               std::string& BlocoTraduzido) override {
    if (ATag != "<ce>") return false;
    BlocoTraduzido = "[" + ConteudoBloco + "]";
    return true;
  }
  // The <s> added before decoding is itself decoded into {S}. The "|fim" added afterwards stays
  // literal and is never reported as a piece.
  void AntesDeDecodificarTags(std::string& s) override { s = "<s>" + s; }
  void DepoisDeDecodificarTags(std::string& s) override { s += "|fim"; }
  // Gets each decoded piece in order: runs of plain text and each translated tag or block arrive
  // separately.
  void ReceberTrechoDecodificado(const std::string& t) override { Trechos.push_back(t); }
  std::vector<std::string> Trechos;
};

// ModeloExterno is assigned between the two SetModelo calls, and only then is ppExterno selected.
TEST(TagsModelo, TraducoesProprias) {
  teste::ImpressoraEmArquivo imp;
  ModeloProprio m(&imp.p);
  imp.p.SetModelo(ppTexto);
  imp.p.ModeloExterno = &m;
  imp.p.SetModelo(ppExterno);
  imp.p.Ativar();
  imp.p.Inicializada = true;
  imp.p.Imprimir("a<n>b<ce>c<n>d</ce>e");
  EXPECT_EQ(imp.Saida(), "{S}a[BOLD]b[c[BOLD]d]e|fim");
  // The model translated <n> itself, yet the printer still records bold in its font state.
  EXPECT_TRUE(imp.p.FonteStatus().test(ftNegrito));
  EXPECT_THAT(m.Trechos, ElementsAre("{S}", "a", "[BOLD]", "b", "[c[BOLD]d]", "e"));
}

// The bitmap is 8x1 at 1 bit per pixel with only pixel (0,0) black. The raster "\x80" shows that
// this pixel lands in the top bit of the first byte.
TEST(TagsImagem, BmpEmBase64EArquivo) {
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  imp.p.Inicializada = true;
  TOrvBitmap bmp(8, 1, pf1bit);
  bmp.SetPixel(0, 0, 0x000000);
  std::ostringstream bytes;
  bmp.SaveToStream(bytes);
  const std::string arquivo = imp.pasta / "logo.bmp";
  teste::GravarArquivo(arquivo, bytes.str());

  // The same bitmap is given once base64-encoded and once as a file path with spaces around it.
  // Both give the same image, so the path is trimmed.
  imp.p.Imprimir("<bmp>" + CodificarBase64(bytes.str()) + "</bmp><bmp> " + arquivo + " </bmp>");
  EXPECT_EQ(imp.Saida(), "{IMG8x1}{IMG8x1}");
  ASSERT_EQ(imp.modelo.Imagens.size(), 2u);
  EXPECT_EQ(imp.modelo.Imagens[0].raster, "\x80");
  EXPECT_EQ(imp.modelo.Imagens[1].raster, "\x80");

  // A path that names no file throws an exception carrying the path.
  EXPECT_THAT([&] { imp.p.Imprimir("<bmp>/nao/ha.bmp</bmp>"); },
              ThrowsMessage<EPosPrinterException>(StrEq("Arquivo: /nao/ha.bmp não encontrado")));
}

// At 6 columns, the block "a\x1B" is two characters wide, so it gets 2 spaces on each side. The
// log shows the escape byte as [ESC].
TEST(TagsLog, TraducoesSaoRegistradas) {
  teste::ImpressoraEmArquivo imp;
  imp.p.ColunasFonteNormal = 6;
  std::vector<std::string> log;
  imp.p.OnGravarLog = [&](const std::string& l, bool& tratado) {
    log.push_back(l);
    tratado = true;
  };
  imp.p.Ativar();
  imp.p.Inicializada = true;
  imp.p.Imprimir("<n><ce>a\x1B</ce>");
  EXPECT_THAT(log, ::testing::IsSupersetOf({"TraduzirTag(<n>) -> {N}",
                                            "TraduzirTagBloco(<ce>, a[ESC]) ->   a[ESC]  "}));
}

// AcharTag ignores case ("</CORTE>" is found) and returns nullptr for an unknown name. Index 0 of
// the vocabulary is <e>.
TEST(TagProcessor, Vocabulario) {
  TOrvPosPrinter p;
  const TOrvTags& tags = p.TagProcessor().Tags;
  ASSERT_NE(tags.AcharTag("</CORTE>"), nullptr);
  EXPECT_EQ(tags.AcharTag("</corte>")->Ajuda, "Efetua Corte, conforme configuração de \"TipoCorte\"");
  EXPECT_EQ(tags.AcharTag("</zera>")->Ajuda,
            "Reseta as configurações de Fonte Alinhamento.<LF>Ajusta Página de Código e Espaço "
            "entre Linhas");
  EXPECT_EQ(tags.AcharTag("<std>")->Ajuda,
            "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre");
  // The second registration of <qrcode> is never found.
  EXPECT_EQ(tags.AcharTag("<qrcode>")->Ajuda, "Cod.Barras QrCode");
  // <qrcode> and <mp_pos> are blocks. <mp> is not a block, even though the table pairs it with
  // </mp>.
  EXPECT_TRUE(tags.AcharTag("<qrcode>")->EhBloco);
  EXPECT_FALSE(tags.AcharTag("<mp>")->EhBloco);
  EXPECT_FALSE(tags.AcharTag("</mp_configurar>")->EhBloco);
  EXPECT_TRUE(tags.AcharTag("<mp_pos>")->EhBloco);
  EXPECT_EQ(tags.AcharTag("<ce>")->Ajuda, "Texto Centralizado");
  EXPECT_EQ(tags.AcharTag("<nada>"), nullptr);
  EXPECT_EQ(tags[0].Nome(), "<e>");

  // SetNome trims spaces, lowercases, and adds the missing angle brackets: "  N " gives "<n>" and
  // "</X" gives "</x>".
  TOrvTag t;
  t.SetNome("  N ");
  EXPECT_EQ(t.Nome(), "<n>");
  t.SetNome("</X");
  EXPECT_EQ(t.Nome(), "</x>");
}

// Random fragments of tags, brackets and bytes: decoding must finish and
// never throw (no image files are named, so no tag can fail).
TEST(TagProcessor, TextoMalFormadoNuncaQuebra) {
  // The pieces include unpaired brackets, block openers without closers, an ESC byte and a NUL
  // byte.
  const std::vector<std::string> pecas = {
      "<", ">", "</", "<ce>", "</ce>", "<n>", "</n>", "<ignorar_tags>", "</ignorar_tags>",
      "<ean13>", "</ean13>", "<qrcode>", "</qrcode>", "<mp_pos>", "</mp_pos>", "<bmp>",
      "</bmp>", "0101010101", "abc", "\r\n", "\x1B", std::string(1, '\0'), "<abre_gaveta>",
      "</abre_gaveta>", "<<", ">>", "<inter>", "</inter>", "</linha_simples>", "<xyz>"};
  // The fixed seed makes all 300 texts the same on every run, and a failing text is printed with
  // the failure.
  std::mt19937 gerador(20);
  teste::ImpressoraEmArquivo imp;
  imp.p.Ativar();
  for (int caso = 0; caso < 300; ++caso) {
    std::string texto;
    // Each text has 0 to 39 pieces, so the empty text is among the cases.
    const int n = static_cast<int>(gerador() % 40);
    for (int i = 0; i < n; ++i) texto += pecas[gerador() % pecas.size()];
    if (texto.find("<bmp>") != std::string::npos) continue;  // would name a file
    // Decoding is called directly, without printing, and Inicializada is never set in this test.
    EXPECT_NO_THROW(imp.p.DecodificarTagsFormatacao(texto)) << texto;
  }
}

}  // namespace
}  // namespace orv

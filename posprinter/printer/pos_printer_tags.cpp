// posprinter/printer/pos_printer_tags.cpp - the component's vocabulary and
// its tag handlers: fonts, alignment, lines, cuts, drawer, bar codes, QR
// codes, images, page mode, logos and the settings tags.
#include <sstream>

#include "foundation/dfe/base64.h"
#include "foundation/util/text_utils.h"
#include "posprinter/images.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/printer/printer_numbers.h"
#include "posprinter/printer/tag_processor.h"

namespace orv {

namespace {

// Wraps a name in double quotes for the help texts.
std::string Aspas(const std::string& s) { return "\"" + s + "\""; }

// Exact, case-sensitive match, so callers pass the lowercased tag. These tags go through
// AjustarCodBarras and then ComandoCodBarras.
bool EhTagCodBarras(const std::string& ATag) {
  static const char* const kTags[] = {
      "<ean8>", "<ean13>",  "<std>",     "<inter>",    "<code11>",   "<code39>",
      "<code93>", "<code128>", "<upca>", "<upce>",     "<codabar>",  "<msi>",
      "<code128a>", "<code128b>", "<code128c>"};
  for (const char* t : kTags)
    if (ATag == t) return true;
  return false;
}

// The font kind and on/off of the font tags, with their state change.
struct TagFonte {
  const char* tag;
  TOrvPosTipoFonte tipo;
  bool ligar;
};
// Shared by TraduzirTag, which updates FFonteStatus, and TraduzirTagTabela, which asks the model
// for the command. "</fa>" turns ftFonteB off and "</fb>" turns it on, so font A is simply font B
// switched off.
const TagFonte kTagsFonte[] = {
    {"<e>", ftExpandido, true},      {"</e>", ftExpandido, false},
    {"<a>", ftAlturaDupla, true},    {"</a>", ftAlturaDupla, false},
    {"<n>", ftNegrito, true},        {"</n>", ftNegrito, false},
    {"<s>", ftSublinhado, true},     {"</s>", ftSublinhado, false},
    {"<c>", ftCondensado, true},     {"</c>", ftCondensado, false},
    {"<i>", ftItalico, true},        {"</i>", ftItalico, false},
    {"</fa>", ftFonteB, false},      {"</fb>", ftFonteB, true},
    {"<in>", ftInvertido, true},     {"</in>", ftInvertido, false},
};

// Linear search. Returns nullptr for any tag that is not a font tag.
const TagFonte* AcharTagFonte(const std::string& ATag) {
  for (const TagFonte& f : kTagsFonte)
    if (ATag == f.tag) return &f;
  return nullptr;
}

}  // namespace

// Each help text sits at the same position in its list as its tag, so a new tag needs its help
// added at the matching index. The last argument marks block tags: false for the first group, true
// for the second.
void TOrvPosPrinter::RegistrarTags() {
  TOrvTags& tags = FTagProcessor->Tags;
  tags.AdicionarTags(
      {"<e>", "</e>", "<a>", "</a>", "<n>", "</n>", "<s>", "</s>", "<c>", "</c>", "<i>", "</i>",
       "</fn>", "</fa>", "</fb>", "<in>", "</in>", "</ae>", "</ce>", "</ad>", "</linha_simples>",
       "</linha_dupla>", "</pular_linhas>", "</logo>", "</corte>", "</corte_parcial>",
       "</corte_total>", "</abre_gaveta>", "</beep>", "</zera>", "</lf>", "</cr>", "</reset>"},
      {"Liga Expandido", "Desliga Expandido", "Liga Altura Dupla", "Desliga Altura Dupla",
       "Liga Negrito", "Desliga Negrito", "Liga Sublinhado", "Desliga Sublinhado",
       "Liga Condensado", "Desliga Condensado", "Liga Italico", "Desliga Italico", "Fonte Normal",
       "Liga Fonte Tipo A (normal)", "Liga Fonte Tipo B (condensada)",
       "Liga Fonte Invertida (Fundo Preto)", "Desliga Fonte Invertida",
       "Liga Alinhamento a Esquerda", "Liga Alinhamento ao Centro", "Liga Alinhamento a Direita",
       "Imprime Linha Simples", "Imprime Linha Dupla",
       "Pula N Linhas de acordo com propriedade do componente",
       "Imprime Logotipo já gravado na Impressora (use utilitário do fabricante)",
       "Efetua Corte, conforme configuração de " + Aspas("TipoCorte"),
       "Efetua Corte Parcial no Papel (não disponivel em alguns modelos)",
       "Efetua Corte Total no papel", "Aciona a abertura da Gaveta de Dinheiro",
       "Emite um Beep na Impressora (não disponivel em alguns modelos)",
       "Reseta as configurações de Fonte Alinhamento.<LF>Ajusta Página de Código e Espaço entre "
       "Linhas",
       "Pula para a própxima linha", "Retorna para o Inicio da Linha",
       "Reseta as configurações de Fonte Alinhamento"},
      false);
  tags.AdicionarTags(
      {"<ad>", "<ae>", "<ce>", "<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>",
       "<code93>", "<code128>", "<upca>", "<upce>", "<codabar>", "<msi>", "<code128a>",
       "<code128b>", "<code128c>", "<qrcode>"},
      {"Texto Alinhado a Direita", "Texto Alinhado a Esquerda", "Texto Centralizado",
       "Cod.Barras EAN8 - 7 numeros e 1 dig.verificador",
       "Cod.Barras EAN13 - 12 numeros e 1 dig.verificador",
       "Cod.Barras " + Aspas("Standard 2 of 5") + " - apenas números, tamanho livre",
       "Cod.Barras " + Aspas("Interleaved 2 of 5") + " - apenas números, tamanho PAR",
       "Cod.Barras Code11 - apenas números, tamanho livre",
       "Cod.Barras Code39 - Aceita: 0..9,A..Z, ,$,%,*,+,-,.,/, tamanho livre",
       "Cod.Barras Code93 - Aceita: 0..9,A..Z,-,., ,$,/,+,%, tamanho livre",
       "Cod.Barras Code128 - Todos os caracteres ASCII, tamanho livre",
       "Cod.Barras UPCA - 11 numeros e 1 dig.verificador",
       "Cod.Barras UPCE - 11 numeros e 1 dig.verificador",
       "Cod.Barras CodaBar - Aceita: 0..9,A..D,a..d,$,+,-,.,/,:, tamanho livre",
       "Cod.Barra MSI - Apenas números, 1 dígito verificador", "Cod.Barras Code128 - Subtipo A",
       "Cod.Barras Code128 - Subtipo B (padrão) = <code128>",
       "Cod.Barras Code128 - Subtipo C (informar valores em BCD)", "Cod.Barras QrCode"},
      true);

  // The remaining tags mix single and block forms. "<mp>", "</mp>", "</mp_imprimir>" and
  // "</mp_configurar>" are single, so each entry carries its own flag.
  struct Avulsa {
    const char* tag;
    std::string ajuda;
    bool bloco;
  };
  const Avulsa avulsas[] = {
      {"<abre_gaveta>", "Abertura de Gaveta Específica (1 ou 2)", true},
      {"<barra_mostrar>",
       "Configura se deve exibir conteudo abaixo do Cod.Barras: 0-NAO; 1-SIM", true},
      {"<barra_largura>", "Configura a Largura das Barras do Cod.Barras: 0 a 5. (0=default)",
       true},
      {"<barra_altura>", "Configura a Altura do Cod.Barras: 0 a 255. (0=default)", true},
      {"<qrcode>", "Imprime QRCode de acordo com " + Aspas("ConfigQRCode"), true},
      {"<qrcode_tipo>", "Configura o Tipo de QRCode: 1,2", true},
      {"<qrcode_largura>", "Configura a Largura do QRCode: 1 a 16", true},
      {"<qrcode_error>", "Configura o Error Level do QRCode: 0 a 3", true},
      {"<bmp>",
       "Imprime Imagem BMP monocromática. Conteúdo pode ser: Path da Imagem, Stream em Base64 "
       "ou AscII Art (0 e 1)",
       true},
      {"<mp>", "Liga Modo de Impressão em Página (em memória)", false},
      {"</mp>", "Desliga Modo de Impressão Página (em memória)", false},
      {"</mp_imprimir>", "Comanda a Impressão da Página na memória", false},
      {"<mp_direcao>",
       "Direção Texto no Modo Página: 0-Esquerda/Direta, 1-Topo/Baixo, 2-Direita/Esquerda, "
       "3-Baixo/Topo",
       true},
      {"<mp_esquerda>", "Posição Inicial Horizontal Modo Página (Esquerda)", true},
      {"<mp_topo>", "Posição Inicial Vertical Modo Página (Topo)", true},
      {"<mp_largura>", "Largura da Região no Modo Página", true},
      {"<mp_altura>", "Altura da Região no Modo Página", true},
      {"<mp_espaco>", "Espaço entre Linhas na Região no Modo Página", true},
      {"</mp_configurar>",
       "Envia a configuração de Coordenadas da Região e direção do Modo Página", false},
      {"<mp_pos>", "Define Posição X,Y no Modo Página", true},
      {"<logo_imprimir>",
       "Configura a Impressão ou não do Logo Tipo: 0-NÃO, 1-SIM (default = 1)", true},
      {"<logo_kc1>", "Configura a posição KC1 do Logo a ser impresso. Ex: 0=48", true},
      {"<logo_kc2>", "Configura a posição KC2 do Logo a ser impresso. Ex: 1=49", true},
      {"<logo_fatorx>", "Configura o aumento Horizonal do Logo, de 1 a 4", true},
      {"<logo_fatory>", "Configura o aumento Vertical do Logo, de 1 a 4", true},
      {"<ignorar_tags>", "Ignora todas as Tags contidas no Bloco", true},
  };
  // One call per tag so each keeps its own block flag.
  for (const Avulsa& a : avulsas) tags.AdicionarTags({a.tag}, {a.ajuda}, a.bloco);
}

// --- Single tags -------------------------------------------------------------------

std::string TOrvPosPrinter::TraduzirTag(const std::string& ATag) {
  // Lowercased so a tag matches whatever case the text used. A tag the model lists as unsupported
  // yields nothing, changes no state and is not logged.
  const std::string tag = LowerCase(ATag);
  TOrvPosPrinterClass& modelo = *FModeloClasse;
  if (modelo.TagsNaoSuportadas.IndexOf(tag) >= 0) return "";

  std::string result;
  // The model may translate the tag itself. Otherwise the shared table is used. The state tracking
  // below runs either way.
  if (!modelo.TraduzirTagPropria(tag, result)) result = TraduzirTagTabela(tag);

  // State follows the translation: font flags, alignment (0 left, 1 centre, 2 right) and page
  // mode. ColunasDaFonteAtual reads this state for lines and padding.
  if (const TagFonte* f = AcharTagFonte(tag)) {
    FFonteStatus.set(f->tipo, f->ligar);
  } else if (tag == "</ae>") {
    FAlinhamento = 0;
  } else if (tag == "</ce>") {
    FAlinhamento = 1;
  } else if (tag == "</ad>") {
    FAlinhamento = 2;
  } else if (tag == "<mp>") {
    FModoPaginaLigado = true;
  } else if (tag == "</mp>") {
    FModoPaginaLigado = false;
  } else if (tag == "</fn>") {
    // "</fn>" clears every flag, ftFonteB included, and leaves only ftNormal.
    FFonteStatus.reset();
    FFonteStatus.set(ftNormal);
  } else if (tag == "</zera>" || tag == "</reset>") {
    // Clears only the listed flags, so ftFonteB, ftNormal and the alignment stay as they were.
    for (TOrvPosTipoFonte t : {ftCondensado, ftExpandido, ftNegrito, ftSublinhado, ftInvertido,
                               ftItalico, ftAlturaDupla})
      FFonteStatus.reset(t);
    // Only "</zera>" sends ComandoInicializa in its translation, so it marks the printer
    // initialised. "</reset>" sends the zeroing alone and clears the mark.
    Inicializada = tag == "</zera>";
  }

  // Logged with translation so the command bytes show by name.
  GravarLog("TraduzirTag(" + tag + ") -> " + result, true, true);
  return result;
}

// Any tag not listed here translates to an empty string.
std::string TOrvPosPrinter::TraduzirTagTabela(const std::string& tag) {
  TOrvPosPrinterClass& m = *FModeloClasse;
  if (const TagFonte* f = AcharTagFonte(tag)) return m.ComandoFonte(f->tipo, f->ligar);
  if (tag == "</fn>") return m.Cmd.FonteNormal;
  if (tag == "</ae>") return m.Cmd.AlinhadoEsquerda;
  if (tag == "</ce>") return m.Cmd.AlinhadoCentro;
  if (tag == "</ad>") return m.Cmd.AlinhadoDireita;
  // The line fills the current font's columns, for example 48 dashes in the normal font. Negative
  // counts become 0 so the string length is never negative.
  if (tag == "</linha_simples>") return std::string(std::max(ColunasDaFonteAtual(), 0), '-');
  if (tag == "</linha_dupla>") return std::string(std::max(ColunasDaFonteAtual(), 0), '=');
  if (tag == "</pular_linhas>") return m.ComandoPuloLinhas(LinhasEntreCupons);
  if (tag == "</logo>") return ConfigLogo.IgnorarLogo ? "" : m.ComandoLogo();
  // Any TipoCorte other than ctTotal gives the partial cut.
  if (tag == "</corte>")
    return TraduzirTagTabela(TipoCorte == ctTotal ? "</corte_total>" : "</corte_parcial>");
  if (tag == "</corte_parcial>")
    return m.ComandoPuloLinhas(LinhasEntreCupons) + (CortaPapel ? m.Cmd.CorteParcial : "");
  if (tag == "</corte_total>")
    return m.ComandoPuloLinhas(LinhasEntreCupons) + (CortaPapel ? m.Cmd.CorteTotal : "");
  if (tag == "</abre_gaveta>") return m.ComandoGaveta(1);
  if (tag == "</beep>") return m.Cmd.Beep;
  // Zeroes the printer and then re-sends the initialisation, which is why TraduzirTag sets
  // Inicializada for this tag.
  if (tag == "</zera>") return m.Cmd.Zera + m.ComandoInicializa();
  if (tag == "</lf>") return m.ComandoPuloLinhas(1);
  if (tag == "</cr>") return "\r";
  if (tag == "</reset>") return m.Cmd.Zera;
  if (tag == "<mp>") return m.Cmd.LigaModoPagina;
  // The page is printed before page mode is left. "</mp_imprimir>" prints but stays in page mode.
  if (tag == "</mp>") return m.Cmd.ImprimePagina + m.Cmd.DesligaModoPagina;
  if (tag == "</mp_imprimir>") return m.Cmd.ImprimePagina;
  if (tag == "</mp_configurar>") return m.ComandoConfiguraModoPagina();
  return "";
}

// --- Block tags --------------------------------------------------------------------

std::string TOrvPosPrinter::TraduzirTagBloco(const std::string& ATag,
                                             const std::string& ConteudoBloco) {
  const std::string tag = LowerCase(ATag);
  TOrvPosPrinterClass& modelo = *FModeloClasse;
  // An unsupported block tag keeps its content, so the text still prints, only unformatted.
  if (modelo.TagsNaoSuportadas.IndexOf(tag) >= 0) return ConteudoBloco;
  std::string result;
  // The model's own translation returns at once and is not logged.
  if (modelo.TraduzirTagBlocoPropria(tag, ConteudoBloco, result)) return result;

  result = TraduzirTagBlocoTabela(tag, ConteudoBloco);
  GravarLog("TraduzirTagBloco(" + tag + ", " + ConteudoBloco + ") -> " + result, true, true);
  return result;
}

std::string TOrvPosPrinter::TraduzirTagBlocoTabela(const std::string& tag,
                                                   const std::string& c) {
  TOrvPosPrinterClass& m = *FModeloClasse;
  // Padding to the current column count places the text. "<ad>" pads on the left, so "Total" in 48
  // columns becomes 43 spaces followed by "Total".
  if (tag == "<ad>") return PadLeftA(c, ColunasDaFonteAtual());
  if (tag == "<ae>") return PadRightA(c, ColunasDaFonteAtual());
  if (tag == "<ce>") return PadCenterA(c, ColunasDaFonteAtual());
  // The content is filtered and filled for the code type before the model builds the command.
  if (EhTagCodBarras(tag)) return m.ComandoCodBarras(tag, AjustarCodBarras(c, tag));
  if (tag == "<qrcode>") return m.ComandoQrCode(c);
  // The content names the drawer. Empty or non-numeric content opens drawer 1.
  if (tag == "<abre_gaveta>") return m.ComandoGaveta(StrToIntDef(c, 1));
  if (tag == "<bmp>") return ProcessarComandoBMP(c);
  if (tag == "<mp_pos>") return ProcessarPosicionaXY(c);
  // The content is returned as it is, with no translation applied here.
  if (tag == "<ignorar_tags>") return c;

  // Settings: they print nothing.
  if (tag == "<barra_mostrar>")
    ConfigBarras.MostrarCodigo = StrToBoolDef(c, ConfigBarras.MostrarCodigo);
  else if (tag == "<barra_largura>")
    ConfigBarras.LarguraLinha = StrToIntDef(c, ConfigBarras.LarguraLinha);
  else if (tag == "<barra_altura>")
    ConfigBarras.Altura = StrToIntDef(c, ConfigBarras.Altura);
  else if (tag == "<qrcode_tipo>")
    ConfigQRCode.SetTipo(StrToIntDef(c, ConfigQRCode.Tipo()));
  else if (tag == "<qrcode_largura>")
    ConfigQRCode.SetLarguraModulo(StrToIntDef(c, ConfigQRCode.LarguraModulo()));
  else if (tag == "<qrcode_error>")
    ConfigQRCode.SetErrorLevel(StrToIntDef(c, ConfigQRCode.ErrorLevel()));
  else if (tag == "<mp_direcao>")
    ConfigModoPagina.Direcao = static_cast<TOrvPosDirecao>(StrToIntDef(c, 0));
  else if (tag == "<mp_esquerda>")
    ConfigModoPagina.Esquerda = StrToIntDef(c, ConfigModoPagina.Esquerda);
  else if (tag == "<mp_topo>")
    ConfigModoPagina.Topo = StrToIntDef(c, ConfigModoPagina.Topo);
  else if (tag == "<mp_largura>")
    ConfigModoPagina.Largura = StrToIntDef(c, ConfigModoPagina.Largura);
  else if (tag == "<mp_altura>")
    ConfigModoPagina.Altura = StrToIntDef(c, ConfigModoPagina.Altura);
  else if (tag == "<mp_espaco>")
    ConfigModoPagina.EspacoEntreLinhas =
        static_cast<uint8_t>(StrToIntDef(c, ConfigModoPagina.EspacoEntreLinhas));
  else if (tag == "<logo_imprimir>")
    ConfigLogo.IgnorarLogo = !StrToBoolDef(c, !ConfigLogo.IgnorarLogo);
  else if (tag == "<logo_kc1>")
    ConfigLogo.KeyCode1 = static_cast<uint8_t>(StrToIntDef(c, ConfigLogo.KeyCode1));
  else if (tag == "<logo_kc2>")
    ConfigLogo.KeyCode2 = static_cast<uint8_t>(StrToIntDef(c, ConfigLogo.KeyCode2));
  else if (tag == "<logo_fatorx>")
    ConfigLogo.FatorX = static_cast<uint8_t>(StrToIntDef(c, ConfigLogo.FatorX));
  else if (tag == "<logo_fatory>")
    ConfigLogo.FatorY = static_cast<uint8_t>(StrToIntDef(c, ConfigLogo.FatorY));
  else
    return c;  // a block tag with no translation keeps its content
  // The settings tags return empty so they print nothing. Unparsable content keeps the current
  // value, except "<mp_direcao>", which falls back to 0. "<logo_imprimir>" is inverted into
  // IgnorarLogo, so content 1 means print the logo.
  return "";
}

std::string TOrvPosPrinter::AjustarCodBarras(const std::string& ABarCode,
                                             const std::string& ABarCodeTag) {
  static const TSetOfChars kCode39 =
      ConjuntoDeCaracteres(" $%*+-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  static const TSetOfChars kCodabar = ConjuntoDeCaracteres("$+-./:0123456789ABCDabcd");
  // Every byte value 0 to 127. Used to filter Code93 content.
  static const TSetOfChars kAscii = [] {
    TSetOfChars s;
    for (size_t i = 0; i < 128; ++i) s.set(i);
    return s;
  }();

  const std::string tag = LowerCase(ABarCodeTag);
  std::string r;
  if (tag == "<upca>") {
    // Digits only, left-filled with zeros to 11 for UPC-A, 12 for EAN-13 and 7 for EAN-8. "12345"
    // as "<ean8>" becomes "0012345".
    r = PadLeftA(OnlyNumber(ABarCode), 11, '0');
  } else if (tag == "<ean13>") {
    r = PadLeftA(OnlyNumber(ABarCode), 12, '0');
  } else if (tag == "<ean8>") {
    r = PadLeftA(OnlyNumber(ABarCode), 7, '0');
  } else if (tag == "<upce>" || tag == "<code128c>" || tag == "<std>" || tag == "<code11>" ||
             tag == "<msi>") {
    r = OnlyNumber(ABarCode);
  } else if (tag == "<inter>") {
    r = OnlyNumber(ABarCode);
    // Interleaved 2 of 5 needs an even length, so an odd one gets a leading zero: "123" becomes
    // "0123".
    if (r.size() % 2 != 0) r.insert(0, 1, '0');
  } else if (tag == "<code39>") {
    r = OnlyCharsInSet(ABarCode, kCode39);
  } else if (tag == "<code93>") {
    r = OnlyCharsInSet(ABarCode, kAscii);
  } else if (tag == "<codabar>") {
    r = OnlyCharsInSet(ABarCode, kCodabar);
  } else {
    // The Code128 tags and any tag not listed here pass through unfiltered.
    r = ABarCode;
  }
  // Longer codes are cut to 255 bytes.
  if (r.size() > 255) r.resize(255);
  return r;
}

std::string TOrvPosPrinter::ProcessarComandoBMP(const std::string& ConteudoBloco) {
  const std::string c = Trim(ConteudoBloco);
  // Blank content prints nothing.
  if (c.empty()) return "";
  TOrvPosPrinterClass& m = *FModeloClasse;
  // The checks run in order: first 10 characters all digits means a 0/1 drawing, then Base64, and
  // anything else is a file path. Content that starts with ten digits is always read as a drawing.
  if (TextoSoDigitos(c.substr(0, 10))) {
    // A drawing of "0" and "1", one text line per dot row.
    TStringList linhas;
    linhas.SetText(c);
    int32_t largura = 0;
    int32_t altura = 0;
    std::string raster;
    AscIIParaRasterStr(linhas, largura, altura, raster);
    // A drawing that produced no raster or no size prints nothing.
    if (raster.empty() || largura <= 0 || altura <= 0) return "";
    return m.ComandoImprimirImagemRasterStr(raster, largura, altura);
  }
  if (TextoEhBase64(c)) {
    // The decoded bytes are wrapped in a stream so the model reads them like a file.
    std::istringstream bmp(DecodificarBase64(c));
    return m.ComandoImprimirImagemStream(bmp);
  }
  return m.ComandoImprimirImagemArquivo(c);
}

std::string TOrvPosPrinter::ProcessarPosicionaXY(const std::string& ConteudoBloco) {
  // "x,y" is split at the first comma, so "100,50" gives (100, 50). Without a comma only X is set.
  // Any part that is not a number becomes 0.
  const size_t virgula = ConteudoBloco.find(',');
  TPoint p;
  if (virgula == std::string::npos) {
    p.X = StrToIntDef(ConteudoBloco, 0);
  } else {
    p.X = StrToIntDef(ConteudoBloco.substr(0, virgula), 0);
    p.Y = StrToIntDef(ConteudoBloco.substr(virgula + 1), 0);
  }
  return FModeloClasse->ComandoPosicionaModoPagina(p);
}

}  // namespace orv

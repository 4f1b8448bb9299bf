/*
 * Escapes and unescapes XML text, detects, reads, adds and removes the XML declaration, cuts a
 * tag's content out of a document by name, and strips HTML tags. SeparaDados searches an
 * optionally upper-cased copy and cuts from the original, retrying once with a namespace prefix
 * found in the text; SeparaDadosArray tries several names in order. StripHTML walks the text with
 * LocalizarProximaTagHTML, turning its 1-based positions back into offsets.
 */
#include "foundation/util/xml_html_text.h"

#include "foundation/util/code_pages.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/text_utils.h"

namespace orv {

const std::string CUTF8DeclaracaoXML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

namespace {

struct Entidade {
  const char* entidade;
  const char* caractere;
};

// Decoded in one pass: what an entity gives is never read again, so a text
// escaped twice ("&amp;lt;") comes out escaped once ("&lt;").
constexpr Entidade kEntidades[] = {
    {"&amp;", "&"},       {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},
    {"&#39;", "'"},       {"&#45;", "-"},       {"&aacute;", "á"},    {"&Aacute;", "Á"},
    {"&acirc;", "â"},     {"&Acirc;", "Â"},     {"&atilde;", "ã"},    {"&Atilde;", "Ã"},
    {"&agrave;", "à"},    {"&Agrave;", "À"},    {"&eacute;", "é"},    {"&Eacute;", "É"},
    {"&ecirc;", "ê"},     {"&Ecirc;", "Ê"},     {"&iacute;", "í"},    {"&Iacute;", "Í"},
    {"&oacute;", "ó"},    {"&Oacute;", "Ó"},    {"&otilde;", "õ"},    {"&Otilde;", "Õ"},
    {"&ocirc;", "ô"},     {"&Ocirc;", "Ô"},     {"&uacute;", "ú"},    {"&Uacute;", "Ú"},
    {"&uuml;", "ü"},      {"&Uuml;", "Ü"},      {"&ccedil;", "ç"},    {"&Ccedil;", "Ç"},
    {"&apos;", "'"}};

constexpr Entidade kEscapes[] = {
    {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};

}  // namespace

std::string ParseText(const std::string& Texto, bool Decode, bool IsUTF8) {
  std::string out;
  if (Decode) {
    const std::string texto = DecodeToString(Texto, IsUTF8);
    out.reserve(texto.size());
    size_t i = 0;
    // Each '&' either matches an entity, the first match in table order winning, and is replaced,
    // or stays as a bare '&' with the scan resuming after it; "a &lt;b &x;" gives "a <b &x;".
    for (size_t p; (p = texto.find('&', i)) != std::string::npos;) {
      out.append(texto, i, p - i);
      i = p + 1;
      const char* troca = "&";
      for (const auto& e : kEntidades) {
        const size_t n = std::char_traits<char>::length(e.entidade);
        if (texto.compare(p, n, e.entidade) == 0) {
          troca = e.caractere;
          i = p + n;
          break;
        }
      }
      out += troca;
    }
    out.append(texto, i, std::string::npos);
  } else {
    // One pass: no escape written holds a character that is escaped.
    out.reserve(Texto.size());
    size_t i = 0;
    // Each of the five bytes is swapped for its kEscapes entity: "<a&'>" gives
    // "&lt;a&amp;&#39;&gt;".
    for (size_t p; (p = Texto.find_first_of("&<>\"'", i)) != std::string::npos; i = p + 1) {
      out.append(Texto, i, p - i);
      for (const auto& e : kEscapes)
        if (e.caractere[0] == Texto[p]) out += e.entidade;
    }
    out.append(Texto, i, std::string::npos);
  }
  return out;
}

bool DeclaracaoXMLemUTF8(const std::string& AXML) {
  // Only the first 50 bytes are read, lower-cased, and "utf-8" must follow "encoding" somewhere
  // inside them.
  const std::string inicio = LowerCase(AXML.substr(0, 50));
  const size_t p = inicio.find("encoding");
  return p != std::string::npos && inicio.find("utf-8", p + 8) != std::string::npos;
}

bool ComecaComBOMUTF8(const std::string& AText) { return AText.rfind("\xEF\xBB\xBF", 0) == 0; }

std::string ConverteXMLtoUTF8(const std::string& AXML) {
  return DeclaracaoXMLemUTF8(AXML) ? AXML : CUTF8DeclaracaoXML + AXML;
}

std::string ConverteXMLtoNativeString(const std::string& AXML) { return AXML; }

std::string ObtemDeclaracaoXML(const std::string& AXML) {
  // The first "<?" up to the next "?>", whatever the instruction's name.
  const size_t inicio = AXML.find("<?");
  if (inicio == std::string::npos) return {};
  const size_t fim = AXML.find("?>", inicio + 2);
  if (fim == std::string::npos) return {};
  return AXML.substr(inicio, fim + 2 - inicio);
}

std::string RemoverDeclaracaoXML(const std::string& AXML, bool aTodas) {
  const std::string declaracao = ObtemDeclaracaoXML(AXML);
  if (declaracao.empty()) return AXML;
  return FastStringReplace(AXML, declaracao, "",
                           aTodas ? TReplaceFlags{rfReplaceAll} : TReplaceFlags{});
}

std::string InserirDeclaracaoXMLSeNecessario(const std::string& AXML,
                                             const std::string& ADeclaracao) {
  // At least four bytes, so that "<?" and "?>" cannot overlap as they would in "<?>".
  const bool declaracaoValida = ADeclaracao.size() >= 4 && ADeclaracao.rfind("<?", 0) == 0 &&
                                ADeclaracao.compare(ADeclaracao.size() - 2, 2, "?>") == 0;
  if (!declaracaoValida || !ObtemDeclaracaoXML(AXML).empty()) return AXML;
  return ADeclaracao + AXML;
}

std::string SeparaDados(const std::string& AString, const std::string& Chave, bool MantemChave,
                        bool PermitePrefixo, bool AIgnoreCase) {
  if (Chave.empty()) return {};
  // AnsiUpperCase keeps byte positions, so the cuts below are taken from
  // AString itself.
  const std::string texto = AIgnoreCase ? AnsiUpperCase(AString) : AString;
  const std::string tag = AIgnoreCase ? AnsiUpperCase(Chave) : Chave;

  size_t abre = std::string::npos;
  // An opening tag is "<" plus the name followed by a blank or '>', so "nNF" skips "<nNFe>" and
  // "<nNF/>".
  for (size_t p = texto.find("<" + tag); p != std::string::npos; p = texto.find("<" + tag, p + 1)) {
    const size_t depois = p + 1 + tag.size();
    if (depois < texto.size() && (texto[depois] == ' ' || texto[depois] == '>')) {
      abre = p;
      break;
    }
  }
  const size_t fecha = texto.find("/" + tag + ">");
  if (abre != std::string::npos && fecha != std::string::npos) {
    if (fecha < abre) return {};  // the end tag comes first
    if (MantemChave) {
      const size_t fim = fecha + tag.size() + 2;
      return fim > abre ? AString.substr(abre, fim - abre) : std::string();
    }
    // Example "<a>xy</a>": abre 0, fecha 6 at "/a>", inicio 3 after the first '>', fim 5, so "xy".
    // With MantemChave the cut ends after the end tag's '>', giving the whole "<a>xy</a>".
    const size_t inicio = texto.find('>', abre) + 1;
    const size_t fim = fecha - 1;  // the '<' of the end tag
    return fim > inicio ? AString.substr(inicio, fim - inicio) : std::string();
  }

  if (!PermitePrefixo) return {};
  // When either tag is missing, the name is looked for after a ':' in the original text; the bytes
  // between the preceding '<' and the ':' are the prefix, and one retry follows with the prefix
  // search turned off. "<ns:nNF>5</ns:nNF>" with "nNF" retries with "ns:nNF" and gives "5".
  const size_t doisPontos = AString.find(":" + Chave);
  if (doisPontos == std::string::npos || doisPontos == 0) return {};
  const size_t menor = AString.rfind('<', doisPontos);
  if (menor == std::string::npos) return {};
  std::string prefixo = AString.substr(menor + 1, doisPontos - menor - 1);
  if (!prefixo.empty() && prefixo[0] == '/') prefixo.erase(0, 1);  // found in an end tag
  if (prefixo.empty()) return {};
  return SeparaDados(AString, prefixo + ":" + Chave, MantemChave, false, AIgnoreCase);
}

std::string SeparaDadosArray(const std::vector<std::string>& AArray, const std::string& AString,
                             bool MantemChave, bool PermitePrefixo, bool AIgnoreCase) {
  for (const std::string& chave : AArray) {
    // Each result is trimmed, so a tag holding only blanks counts as not found and the next name
    // is tried.
    std::string r = Trim(SeparaDados(AString, chave, MantemChave, PermitePrefixo, AIgnoreCase));
    if (!r.empty()) return r;
  }
  return {};
}

void LocalizarProximaTagHTML(const std::string& AText, int32_t AStartPos, std::string& ATag,
                             int32_t& APos) {
  ATag.clear();
  APos = 0;
  const size_t inicio = AStartPos < 1 ? 0 : static_cast<size_t>(AStartPos) - 1;
  size_t abre = AText.find('<', inicio);
  if (abre == std::string::npos) return;
  const size_t fecha = AText.find('>', abre + 1);
  if (fecha == std::string::npos) return;
  // Searching back from the '>' skips a stray '<' in plain text: in "1 < 2<br>" the tag is "<br>"
  // at position 6.
  abre = AText.rfind('<', fecha);  // the last '<' before the '>'
  ATag = LowerCase(AText.substr(abre, fecha + 1 - abre));
  APos = static_cast<int32_t>(abre) + 1;
}

std::string StripHTML(const std::string& AHTMLString) {
  // Each search starts where the last tag ended, so the text is read once;
  // deleting in place and searching again would copy the rest every time.
  std::string out;
  out.reserve(AHTMLString.size());
  std::string tag;
  int32_t pos = 0;
  size_t copiado = 0;
  LocalizarProximaTagHTML(AHTMLString, 1, tag, pos);
  while (pos > 0) {
    const size_t inicio = static_cast<size_t>(pos) - 1;
    out.append(AHTMLString, copiado, inicio - copiado);
    // LowerCase keeps the length, so tag.size() is the span to skip in the original, and the next
    // search starts at that offset, passed 1-based; "a<b>c" gives "ac".
    copiado = inicio + tag.size();
    LocalizarProximaTagHTML(AHTMLString, static_cast<int32_t>(copiado) + 1, tag, pos);
  }
  out.append(AHTMLString, copiado);
  return out;
}

}  // namespace orv

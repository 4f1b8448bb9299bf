// foundation/util/xml_html_text.h - XML and HTML held as text: entities, the
// XML declaration, cutting one element out by its tag name, HTML tags.
//
// Texts are UTF-8 and handled as bytes: invalid UTF-8 passes through
// untouched. Nothing here raises; a marker that is not there gives the empty
// text or leaves the input unchanged, as said per function.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The UTF-8 declaration, 38 bytes.
extern const std::string CUTF8DeclaracaoXML;

// Decode: the text (read as Windows-1252 first when not IsUTF8) with its
// entities &amp; &lt; &gt; &quot; &#39; &#45; &apos; and the accented
// letters (&aacute; ... &Ccedil;) replaced in one pass, so a text escaped
// twice comes out escaped once ("&amp;lt;" gives "&lt;"). Other numeric
// references are left as they are.
// Encode (Decode false, IsUTF8 ignored): & < > " ' become &amp; &lt; &gt;
// &quot; &#39;; nothing else changes.
std::string ParseText(const std::string& Texto, bool Decode = true, bool IsUTF8 = true);

// True when the first 50 bytes, lower-cased, hold "encoding" and after it
// "utf-8".
bool DeclaracaoXMLemUTF8(const std::string& AXML);

// True when the text begins with the bytes EF BB BF.
bool ComecaComBOMUTF8(const std::string& AText);

// AXML when DeclaracaoXMLemUTF8 holds; otherwise CUTF8DeclaracaoXML followed
// by AXML (a declaration AXML already has stays, behind the new one).
std::string ConverteXMLtoUTF8(const std::string& AXML);

// AXML unchanged: UTF-8 is the native form.
std::string ConverteXMLtoNativeString(const std::string& AXML);

// The declaration: from the first "<?" to the first "?>" after it, both
// included, wherever it stands; empty when there is none.
std::string ObtemDeclaracaoXML(const std::string& AXML);

// AXML without the first occurrence of its declaration text (every
// occurrence with aTodas); unchanged when it has none.
std::string RemoverDeclaracaoXML(const std::string& AXML, bool aTodas = false);

// ADeclaracao followed by AXML when AXML has no declaration; AXML unchanged
// when it has one or when ADeclaracao does not begin with "<?" and end with
// "?>".
std::string InserirDeclaracaoXMLSeNecessario(const std::string& AXML,
                                             const std::string& ADeclaracao = CUTF8DeclaracaoXML);

// The content of the first element named Chave (with MantemChave the whole
// element, tags included); attributes of its start tag are not content. The
// name must be followed by a blank or '>' ("nProt" does not match nProtX),
// and the content ends at the first "/" + Chave + ">" of the text. With
// AIgnoreCase the names are compared ignoring case. With PermitePrefixo an
// element not found is looked for again under the namespace prefix that
// stands before the first ":" + Chave of the text ("ns2:cStat"). Empty when
// there is no such element, when it is written "<Chave/>", when its end tag
// is missing, or when Chave is empty.
std::string SeparaDados(const std::string& AString, const std::string& Chave,
                        bool MantemChave = false, bool PermitePrefixo = true,
                        bool AIgnoreCase = true);

// SeparaDados of each name in order, trimmed; the first that is not empty.
std::string SeparaDadosArray(const std::vector<std::string>& AArray, const std::string& AString,
                             bool MantemChave = false, bool PermitePrefixo = true,
                             bool AIgnoreCase = true);

// The next tag at or after AStartPos (1-based; below 1 means 1): from the
// first '<' there to the first '>' after it, starting at the last '<' before
// that '>'. ATag is the tag with its ASCII letters lower-cased and APos its
// 1-based position; an empty tag and 0 when there is no '<' or no '>'.
void LocalizarProximaTagHTML(const std::string& AText, int32_t AStartPos, std::string& ATag,
                             int32_t& APos);

// The text with every tag removed; a '<' that no '>' follows, and the rest of
// the text after it, stay.
std::string StripHTML(const std::string& AHTMLString);

}  // namespace orv

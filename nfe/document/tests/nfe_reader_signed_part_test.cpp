// The note is read from the part its signature covers, as a namespace-aware
// XML reader reads it, alone and when its text is loaded into the list: a
// group outside infNFe, an element or attribute of another namespace, an
// unbound prefix or a name in other letter case never reads as the note's,
// and a document that holds more than one note or another note's protocol
// is refused. Each case is an edit of a signed sample.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/tests/notes_test_owner.h"
#include "nfe/document/writer/nfe_writer.h"

namespace orv {
namespace {

using ::testing::StartsWith;
using ::testing::ThrowsMessage;

// This is the namespace of the NF-e layout. The cases insert, rebind or replace declarations built
// from it.
const std::string kNamespace = "http://www.portalfiscal.inf.br/nfe";
// The sample is a signed note together with its authorization protocol, and it is loaded through
// teste::Amostra.
const std::string kAmostra = "nfe/nfeProc_layout4.compact.xml";

// The note as the writer writes it back: every field read, in one text.
std::string Escrita(TNFe& nfe) {
  // Writing the note back turns every field that was read into one text, so any field read
  // differently from the unchanged sample shows up as a difference in that text.
  TNFeW escritor(nfe);
  escritor.WriteNFeXml();
  return escritor.Gerador.ArquivoFormatoXML;
}

std::string LidaPeloLeitor(const std::string& xml) {
  TNFe nfe;
  // Reads through TNFeR directly, into a fresh note on each call.
  TNFeR leitor(nfe);
  leitor.Leitor.Arquivo = xml;
  leitor.ReadNFeXml();
  return Escrita(nfe);
}

std::string CarregadaNaLista(const std::string& xml) {
  teste::TDonoTeste dono;
  TNotasFiscais notas(&dono);
  // Reads through the list's text loading. A count other than one is returned as a text that
  // cannot match the expected writing, so the case fails with the count in the message instead of
  // indexing an empty list.
  notas.CarregarDeTexto(xml, false);
  if (notas.Count() != 1) return "notas carregadas: " + std::to_string(notas.Count());
  return Escrita(notas[0].NFe);
}

using TLeitura = std::function<std::string(const std::string&)>;
// Every case runs through both paths, so the two must read the same note or refuse it with the
// same message.
const std::pair<const char*, TLeitura> kLeituras[] = {
    {"ReadNFeXml", LidaPeloLeitor},
    {"CarregarDeTexto", CarregadaNaLista},
};

// `texto` put before or after the first `marca`.
std::string Antes(std::string xml, const std::string& marca, const std::string& texto) {
  // A missing mark fails the test and leaves the text as it was. The check that each case differs
  // from the sample then reports it too.
  const size_t p = xml.find(marca);
  EXPECT_NE(p, std::string::npos) << marca;
  return p == std::string::npos ? xml : xml.insert(p, texto);
}
std::string Depois(std::string xml, const std::string& marca, const std::string& texto) {
  const size_t p = xml.find(marca);
  EXPECT_NE(p, std::string::npos) << marca;
  return p == std::string::npos ? xml : xml.insert(p + marca.size(), texto);
}

std::string TrocarTodos(std::string xml, const std::string& de, const std::string& para) {
  EXPECT_NE(xml.find(de), std::string::npos) << de;
  // The search resumes past the inserted text, so a replacement that contains `de` is not replaced
  // again.
  for (size_t p = 0; (p = xml.find(de, p)) != std::string::npos; p += para.size())
    xml.replace(p, de.size(), para);
  return xml;
}

// Every element of the NF-e namespace written with the prefix n; the
// signature keeps its own namespace.
std::string TudoComPrefixo(const std::string& xml) {
  std::string saida;
  size_t p = 0;
  // Each Signature element is copied untouched, and only the text between signatures gets the
  // prefix.
  for (size_t a; (a = xml.find("<Signature", p)) != std::string::npos;) {
    // b points one past "</Signature>", so the copy keeps the closing tag and the next search
    // starts after it.
    const size_t b = xml.find("</Signature>", a) + std::string("</Signature>").size();
    // The regex adds "n:" only after "<" or "</" when a letter follows, so "<?xml" and "<!--" are
    // left as they are.
    saida += std::regex_replace(xml.substr(p, a - p), std::regex("<(/?)([A-Za-z])"), "<$1n:$2");
    saida += xml.substr(a, b - a);
    p = b;
  }
  saida += std::regex_replace(xml.substr(p), std::regex("<(/?)([A-Za-z])"), "<$1n:$2");
  // The default namespace declaration then becomes a declaration of prefix n, so every prefixed
  // name still belongs to the NF-e namespace.
  return TrocarTodos(saida, " xmlns=\"" + kNamespace + "\"", " xmlns:n=\"" + kNamespace + "\"");
}

struct Caso {
  std::string nome;
  std::string xml;
  std::string recusa;  // empty: reads exactly as the unchanged note
};

std::vector<Caso> Casos(const std::string& amostra) {
  std::vector<Caso> casos;
  const std::string maisDeUmProtocolo = "O XML tem mais de um protocolo (protNFe)";
  // Each fake group would change the totals, the items, the emitter or the protocol if it were
  // read as part of the note.
  const std::pair<std::string, std::string> grupos[] = {
      {"total", "<total><ICMSTot><vProd>1.00</vProd><vNF>1.00</vNF></ICMSTot></total>"},
      {"det", "<det nItem=\"9\"><prod><cProd>9</cProd><xProd>FALSO</xProd><vProd>999.00</vProd>"
              "</prod><imposto><vTotTrib>1.00</vTotTrib></imposto></det>"},
      {"emit", "<emit><CNPJ>11222333000181</CNPJ><xNome>OUTRO EMITENTE</xNome></emit>"},
      {"protNFe", "<protNFe versao=\"4.00\"><infProt><chNFe>"
                  "43180906929383000163550010000000261000010301</chNFe><nProt>999999999999999"
                  "</nProt><cStat>110</cStat><xMotivo>Uso Denegado</xMotivo></infProt></protNFe>"},
  };
  for (const auto& [grupo, texto] : grupos) {
    const std::string extra = "<extra>" + texto + "</extra>";
    // Only an extra protNFe is refused, because it is a second protocol in the document. The other
    // groups must simply be ignored.
    const std::string recusa = grupo == "protNFe" ? maisDeUmProtocolo : "";
    // Each group is tried in three places outside the note: before NFe, after NFe and after the
    // real protocol.
    casos.push_back({grupo + " antes de NFe", Antes(amostra, "<NFe>", extra), recusa});
    casos.push_back({grupo + " depois de NFe", Depois(amostra, "</NFe>", extra), recusa});
    casos.push_back({grupo + " depois de protNFe", Depois(amostra, "</protNFe>", extra), recusa});
  }

  // Erasing the namespace declaration's text from the raw text would end
  // this comment early and make what follows it markup.
  const std::string declaracao = " xmlns=\"" + kNamespace + "\"";
  auto comentario = [&](const std::string& marcacao) {
    // With the declaration's text erased, the opening reads "<!-- -->" and the closing reads "<!--
    // x -->", so `marcacao` would sit between two comments as real markup.
    return "<!-- -" + declaracao + "->" + marcacao + "<!-" + declaracao + "- x -->";
  };
  casos.push_back({"comentário com a declaração no nome",
                   Depois(amostra, "<xProd>", comentario("<vProd>0.01</vProd>")), ""});
  casos.push_back({"comentário com a declaração em ICMSTot",
                   Depois(amostra, "<ICMSTot>", comentario("<vNF>0.01</vNF>")), ""});
  // A comment that holds the closing tags of the note and of the process must end neither of them.
  casos.push_back({"comentário com </NFe></nfeProc> no nome",
                   Depois(amostra, "<xProd>", "<!-- </NFe></nfeProc> -->"), ""});

  // Prefix n is bound to the NF-e namespace. The elements are the same ones spelled another way,
  // so the note must read exactly as before.
  const std::string n = " xmlns:n=\"" + kNamespace + "\"";
  const std::string item = "<det nItem=\"1\">";
  casos.push_back({"prefixo num item",
                   TrocarTodos(TrocarTodos(amostra, item, "<n:det" + n + " nItem=\"1\">"),
                               "</det>", "</n:det>"),
                   ""});
  casos.push_back({"prefixo num valor",
                   TrocarTodos(amostra, "<vNF>500.00</vNF>", "<n:vNF" + n + ">500.00</n:vNF>"),
                   ""});
  casos.push_back({"prefixo no total",
                   TrocarTodos(TrocarTodos(amostra, "<total>", "<n:total" + n + ">"), "</total>",
                               "</n:total>"),
                   ""});
  casos.push_back({"prefixo em todo elemento", TudoComPrefixo(amostra), ""});

  const std::string outro = " xmlns=\"urn:outro\"";
  // This element has the same local name in another namespace, so its 999.00 must never be taken
  // for the note's vProd.
  casos.push_back({"vProd de outro namespace",
                   Antes(amostra, "<vProd>", "<vProd" + outro + ">999.00</vProd>"), ""});
  casos.push_back({"ICMSTot de outro namespace",
                   Antes(amostra, "<ICMSTot>",
                         "<ICMSTot" + outro + "><vProd>1.00</vProd><vNF>1.00</vNF></ICMSTot>"),
                   ""});
  casos.push_back({"det de outro namespace",
                   Antes(amostra, "<total>",
                         "<det" + outro + " nItem=\"7\"><prod><cProd>7</cProd><vProd>999.00"
                                          "</vProd></prod></det>"),
                   ""});
  // The attribute x:nItem is in another namespace and must not replace the item's own nItem of 1.
  casos.push_back({"nItem de outro namespace",
                   TrocarTodos(amostra, item,
                               "<det xmlns:x=\"urn:outro\" x:nItem=\"9\" nItem=\"1\">"),
                   ""});
  // A prefix with no declaration makes the XML unreadable. The refusal carries the parser's line
  // and cause and then the advice to fetch the file again.
  casos.push_back({"prefixo sem declaração",
                   TrocarTodos(amostra, item, "<det x:nItem=\"9\" nItem=\"1\">"),
                   "Não foi possível ler o XML da nota: linha 2: Namespace prefix x for nItem on "
                   "det is not defined. Obtenha de novo o arquivo da nota."});

  // These names differ from the note's only in letter case, so they are not the note's elements
  // and must be ignored.
  casos.push_back({"VPROD antes de vProd", Antes(amostra, "<vProd>", "<VPROD>999.00</VPROD>"), ""});
  casos.push_back({"VNF antes de vNF", Antes(amostra, "<vNF>", "<VNF>0.01</VNF>"), ""});

  // All occurrences are renamed, the closing tag included, and the note and its protocol must
  // still read the same.
  casos.push_back({"nfeProc chamado procNFe", TrocarTodos(amostra, "nfeProc", "procNFe"), ""});
  const size_t inicio = amostra.find("<NFe>");
  // The slice copies the whole NFe element; 6 is the length of "</NFe>".
  const std::string nfe = amostra.substr(inicio, amostra.find("</NFe>") + 6 - inicio);
  casos.push_back({"duas NFe num nfeProc", Depois(amostra, "</NFe>", nfe),
                   "O XML tem mais de uma nota (infNFe)"});
  // Only the protocol's key is changed. The refusal names the protocol's key first and the note's
  // key second.
  casos.push_back({"protocolo de outra chave",
                   TrocarTodos(amostra, "<chNFe>43180906929383000163550010000000261000010301",
                               "<chNFe>43180906929383000163550010000000271000010308"),
                   "O protocolo da autorização (protNFe) é da chave "
                   "43180906929383000163550010000000271000010308, não da chave "
                   "43180906929383000163550010000000261000010301 desta nota."});
  return casos;
}

TEST(LeituraDaParteAssinada, LeAMesmaNotaOuRecusa) {
  const std::string amostra = teste::Amostra(kAmostra);
  ASSERT_FALSE(amostra.empty());
  for (const auto& [caminho, ler] : kLeituras) {
    // The unchanged sample read through the same path gives the text that every accepted case must
    // reproduce.
    const std::string esperada = ler(amostra);
    // These two checks make sure the expected text really holds the total and the protocol number,
    // so an empty or partial read cannot pass as "the same note".
    ASSERT_NE(esperada.find("<vNF>500.00</vNF>"), std::string::npos) << caminho;
    ASSERT_NE(esperada.find("<nProt>143180006932433</nProt>"), std::string::npos) << caminho;
    for (const Caso& c : Casos(amostra)) {
      // Every case must actually change the sample, otherwise an edit that did nothing would pass
      // without testing anything.
      ASSERT_NE(c.xml, amostra) << c.nome;
      if (c.recusa.empty()) {
        std::string lida;
        EXPECT_NO_THROW(lida = ler(c.xml)) << caminho << ": " << c.nome;
        EXPECT_EQ(lida, esperada) << caminho << ": " << c.nome;
      } else {
        // The refusal is matched by the start of its message, which leaves room for whatever text
        // follows it.
        EXPECT_THAT([&] { ler(c.xml); }, ThrowsMessage<EOrvNFeException>(StartsWith(c.recusa)))
            << caminho << ": " << c.nome;
      }
    }
  }
}

// A note without protocol takes none from an element that is not nfeProc's.
TEST(LeituraDaParteAssinada, ProtocoloForaDoNfeProcNaoEhDaNota) {
  // This sample is a note without a protocol, so the expected writing has no protNFe.
  const std::string nfe = teste::Amostra("nfe/nfe_layout4.compact.xml");
  const std::string protocolo =
      "<protNFe versao=\"4.00\"><infProt><chNFe>43180906929383000163550010000000261000010301"
      "</chNFe><nProt>143180006932433</nProt><cStat>100</cStat></infProt></protNFe>";
  for (const auto& [caminho, ler] : kLeituras) {
    const std::string esperada = ler(nfe);
    EXPECT_EQ(esperada.find("<protNFe"), std::string::npos) << caminho;
    // A protocol wrapped in an extra element, or placed directly inside NFe before its closing
    // tag, gives the note no protocol on either path.
    EXPECT_EQ(ler(Antes(nfe, "</NFe>", "<extra>" + protocolo + "</extra>")), esperada) << caminho;
    EXPECT_EQ(ler(Antes(nfe, "</NFe>", protocolo)), esperada) << caminho;
  }
}

// Many NVE codes in one item are each read, in one pass over the item.
TEST(LeituraDaParteAssinada, MuitosNVENumItem) {
  std::string nves;
  // The codes cycle through 1000..9999. For i = 99999, 99999 % 9000 = 999, which gives "AA1999".
  for (int i = 0; i < 100000; ++i) nves += "<NVE>AA" + std::to_string(1000 + i % 9000) + "</NVE>";
  // The codes go in before CEST in the sample's only item, so the CEST and vProd after them must
  // still read correctly.
  const std::string xml = Antes(teste::Amostra(kAmostra), "<CEST>", nves);
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.Arquivo = xml;
  ASSERT_TRUE(leitor.ReadNFeXml());
  ASSERT_EQ(nfe.det.Count(), 1);
  const TProd& prod = nfe.det[0].prod;
  ASSERT_EQ(prod.NVE.Count(), 100000);
  EXPECT_EQ(prod.NVE[0].NVE, "AA1000");
  EXPECT_EQ(prod.NVE[99999].NVE, "AA1999");
  EXPECT_EQ(prod.CEST, "1234567");
  EXPECT_EQ(prod.vProd, Currency::FromDouble(500));
}

}  // namespace
}  // namespace orv

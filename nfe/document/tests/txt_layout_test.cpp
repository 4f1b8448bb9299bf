// The TXT templates and the TXT form filled while the writer runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/document/tests/writer_fixture.h"
#include "nfe/document/writer/txt_layout.h"

namespace orv {
namespace {

// Splits a template into lines on the two-character separator "\n\r". Every line, including the
// last, must end with it. For example, "A\n\rB\n\r" gives {"A","B"} and leaves inicio at 6, which
// equals the size.
std::vector<std::string> Linhas(const std::string& modelo) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = modelo.find("\n\r", inicio)) != std::string::npos; inicio = fim + 2)
    linhas.push_back(modelo.substr(inicio, fim - inicio));
  // Any text after the final separator is reported as a failure, but the complete lines are still
  // returned.
  EXPECT_EQ(inicio, modelo.size()) << "text after the last line end";
  return linhas;
}

bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  for (const std::string& l : linhas)
    if (l == linha) return true;
  return false;
}

// Expected shape of one template: its version string, its exact line count and its first line.
struct CasoVersao {
  const char* versao;
  size_t linhas;
  const char* cabecalho;
};
// Versions 4.00 and 3.10 open with a "<B>" tag, the two older ones with "<B01>".
const CasoVersao kVersoes[] = {
    {"4.00", 130, "<B>       NOTA FISCAL|1"},
    {"3.10", 118, "<B>       NOTA FISCAL|1"},
    {"2.00", 105, "<B01>       NOTA FISCAL|1"},
    {"1.10", 87, "<B01>       NOTA FISCAL|1"},
};
class ModeloTXT : public ::testing::TestWithParam<CasoVersao> {};
// For each version, checks the line count, the header, a second line that carries the version and
// the ^ID^ placeholder, and that no line contains a lowercase ASCII letter.
TEST_P(ModeloTXT, LinhasECabecalho) {
  const std::vector<std::string> linhas = Linhas(LoadTxtLayout(GetParam().versao));
  ASSERT_EQ(linhas.size(), GetParam().linhas);
  EXPECT_EQ(linhas[0], GetParam().cabecalho);
  EXPECT_EQ(linhas[1], "<B01>     A|" + std::string(GetParam().versao) + "|^ID^");
  // Any lowercase letter fails, and the message shows the offending line.
  for (const std::string& l : linhas) EXPECT_EQ(l.find_first_of("abcdefghijklmnopqrstuvwxyz"),
                                                std::string::npos) << l;
}
// The test name is built from the version, for example "4.00" becomes "V" + "4" + "00" = "V400",
// since a dot is not allowed in a name.
INSTANTIATE_TEST_SUITE_P(Versoes, ModeloTXT, ::testing::ValuesIn(kVersoes),
                         [](const auto& i) {
                           std::string n = i.param.versao;
                           return "V" + n.substr(0, 1) + n.substr(2);
                         });

TEST(ModeloTXT, VersoesDesconhecidasDaoTextoVazio) {
  // Only exact version strings are known: "4.0" and a trailing space both give empty text just
  // like an unknown version.
  for (const char* v : {"3.00", "4.0", "", "4.00 "}) EXPECT_EQ(LoadTxtLayout(v), "") << v;
}

TEST(ModeloTXT, LinhasCaracteristicas) {
  const std::vector<std::string> v4 = Linhas(LoadTxtLayout("4.00"));
  const std::string m = "\xC2\xA8";  // the placeholder end survives upper-casing
  // Lines that must appear verbatim in the 4.00 template, with every field name followed by the
  // placeholder end.
  for (const std::string& linha :
       {"<B01>     B|CUF" + m + "|CNF" + m + "|NATOP" + m + "|MOD" + m + "|SERIE" + m + "|NNF" +
            m + "|DHEMI" + m + "|DHSAIENT" + m + "|TPNF" + m + "|IDDEST" + m + "|CMUNFG" + m +
            "|TPIMP" + m + "|TPEMIS" + m + "|CDV" + m + "|TPAMB" + m + "|FINNFE" + m +
            "|INDFINAL" + m + "|INDPRES" + m + "|PROCEMI" + m + "|VERPROC" + m + "|DHCONT" + m +
            "|XJUST" + m,
        "<N02>   N02|ORIG" + m + "|CST" + m + "|MODBC" + m + "|VBC" + m + "|PICMS" + m +
            "|VICMS" + m + "|PFCP" + m + "|VFCP" + m,
        std::string("<N01>     N|"), std::string("<Q01>     Q"),
        "<YA01A>YA01|INDPAG" + m + "|TPAG" + m + "|VPAG" + m,
        "<YA04> YA04|CNPJ" + m + "|TBAND" + m + "|CAUT" + m, "<YA09> YA09|VTROCO" + m,
        "<ZC>     ZB|SAFRA" + m + "|REF" + m + "|QTOTMES" + m + "|QTOTANT" + m + "|QTOTGER" + m +
            "|VFOR" + m + "|VTOTDED" + m + "|VLIQFOR" + m,
        "<ZD07> ZD07|IDCSRT" + m + "|HASHCSRT" + m})
    EXPECT_TRUE(Tem(v4, linha)) << linha;

  // Version 3.10 keeps payment and card fields on a single YA line and has no change (vTroco)
  // line.
  const std::vector<std::string> v310 = Linhas(LoadTxtLayout("3.10"));
  EXPECT_TRUE(Tem(v310, "<YA>     YA|TPAG" + m + "|VPAG" + m + "|CARD" + m + "|CNPJ" + m +
                            "|TBAND" + m + "|CAUT" + m));
  EXPECT_FALSE(Tem(v310, "<YA09> YA09|VTROCO" + m));
  const std::vector<std::string> v110 = Linhas(LoadTxtLayout("1.10"));
  bool genero = false;
  // In 1.10, GENERO following EXTIPI is looked for inside any line, not as a whole line.
  for (const std::string& l : v110) genero |= l.find("|EXTIPI" + m + "|GENERO" + m) != l.npos;
  EXPECT_TRUE(genero);
}

// The TXT form is filled only while GerarTXTSimultaneamente is set. Without it, writing the XML
// leaves the form empty.
TEST(FormaTXT, PreenchidaJuntoComOXML) {
  TNFe nfe;
  teste::PreencherNFCe(nfe);
  TNFeW w(nfe);
  w.WriteNFeXml();
  EXPECT_EQ(w.Gerador.ArquivoFormatoTXT, "");
  w.Opcoes.GerarTXTSimultaneamente = true;
  w.WriteNFeXml();
  const std::string& txt = w.Gerador.ArquivoFormatoTXT;
  // rfind with position 0 is a prefix test. The output starts with the header, then the A line
  // with version and Id, then the B line, using "\r\n" line ends and no tags.
  EXPECT_EQ(txt.rfind("NOTA FISCAL|1\r\nA|4.00|" + nfe.infNFe.Id + "\r\nB|35|12345678|VENDA|65|", 0),
            0u)
      << txt;
  EXPECT_NE(txt.find("\r\nH|1|\r\nI|001|SEM GTIN|CAFE|09012100||5102|UN|"), std::string::npos);
}

}  // namespace
}  // namespace orv

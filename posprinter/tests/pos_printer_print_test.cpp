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

TEST_P(ImpressaoTextoTest, GravaOsBytesEsperados) {
  teste::ImpressoraEmArquivo imp(false);
  imp.p.ColunasFonteNormal = 10;
  imp.p.LinhasEntreCupons = 2;
  imp.p.Ativar();
  imp.p.Imprimir(GetParam().entrada);
  EXPECT_EQ(imp.Saida(), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Casos, ImpressaoTextoTest, ::testing::ValuesIn(kCasosTexto),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orv

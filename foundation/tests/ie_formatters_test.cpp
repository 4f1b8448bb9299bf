/*
 * Checks the state registration (IE) validation, the validator's length adjustment and the
 * document formatters. ValidarIE returns an empty text for a valid registration and the full
 * message otherwise, so each table row fixes the exact wording of one rule: missing or lowercase
 * UF, stray characters, wrong length, prefix, digit position or check digit. The formatter table
 * computes every obtained value when it is built and compares them afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/validation/document_formatters.h"
#include "foundation/validation/validator.h"

using namespace orv;

namespace {

struct CasoIE {
  const char* nome;
  std::string ie, uf, mensagem;
};

// GoogleTest uses this overload to print a parameter, so a failing row is shown by its name
// instead of raw bytes.
void PrintTo(const CasoIE& c, std::ostream* os) { *os << c.nome; }

// The SP prefix, ready for the reason that follows it.
const std::string kPrefixoSP = "Insc.Estadual inválida para SP ";

// "isento" passes in any case, with blanks and with no UF. The missing UF is reported before bad
// characters. For GO, a wrong check digit is reported before a wrong prefix, and EX expects a
// length of 0.
const CasoIE kCasosIE[] = {
    {"IsentoQualquerCaixa", " isento ", "", ""},
    {"SemUF", "110042490114", "", "Informe a UF no campo Complemento"},
    {"UFMinuscula", "110042490114", "sp", "UF inválido: sp"},
    {"LetraNoMeio", "1100A2490114", "SP", "Caracteres inválidos na Inscrição Estadual"},
    {"SPValida", "110.042.490.114", "SP", ""},
    {"SPRuralValida", "P-01100424.3/002", "SP", ""},
    {"SPSegundaRodada", "110.042.490.115", "SP", kPrefixoSP + "Dígito verificador inválido."},
    {"BAOitoDigitosModulo10", "123456-63", "BA", ""},
    {"MTNoveDigitosPreenchido", "130000019", "MT", ""},
    {"MGDezenasSomadas", "062.307.904/0081", "MG", ""},
    {"RJNoveDigitos", "123456789", "RJ",
     "Insc.Estadual inválida para RJ Tamanho inválido: Esperado 8 caracteres, mas foram "
     "digitados somente 9 caracteres."},
    {"TOPadraoDaTerceiraPosicao", "29123456789", "TO",
     "Insc.Estadual inválida para TO Dígito 3 deveria ser 0,9 "},
    {"EXSemRegra", "123456789", "EX",
     "Insc.Estadual inválida para EX Tamanho inválido: Esperado 0 caracteres, mas foram "
     "digitados somente 9 caracteres."},
    {"GOPrefixoErradoDigitoCerto", "120000008", "GO",
     "Insc.Estadual inválida para GO Prefixo IE Inválido 10 ou 11 / 20 a 29"},
    {"GOPrefixoErradoDigitoErrado", "120000001", "GO",
     "Insc.Estadual inválida para GO Dígito verificador inválido."},
    {"GOFaixaValor10", "101031051", "GO", ""},
    {"APFaixaComC9", "030170011", "AP", ""},
    {"APAbaixoDaFaixaC5", "030000012", "AP", ""},
    {"APAcimaDaFaixaSemC", "030190231", "AP", ""},
    {"PE14Digitos", "18.1.001.0000004-9", "PE", ""},
};

class InscricaoEstadualTest : public ::testing::TestWithParam<CasoIE> {};

TEST_P(InscricaoEstadualTest, DevolveAMensagemEsperada) {
  EXPECT_EQ(ValidarIE(GetParam().ie, GetParam().uf), GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(Casos, InscricaoEstadualTest, ::testing::ValuesIn(kCasosIE),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace

// With AjustarTamanho, the nine RJ digits are cut to eight for the check, yet Documento() keeps
// the text as given. ExibeDigitoCorreto adds the computed digit to the message.
TEST(InscricaoEstadual, AjustarTamanhoCortaEExibeDigito) {
  TOrvValidador v;
  v.TipoDocto = docInscEst;
  v.Complemento = "RJ";
  v.AjustarTamanho = true;
  v.ExibeDigitoCorreto = true;
  v.SetDocumento("781234569");  // cut to 78123456
  v.Validar();
  EXPECT_EQ(v.Documento(), "781234569");
  v.SetDocumento("11004249011");
  v.Complemento = "SP";
  EXPECT_FALSE(v.Validar());  // padded to 011004249011
  EXPECT_NE(v.MsgErro().find(".. Calculado: "), std::string::npos) << v.MsgErro();
}

struct CasoFormato {
  std::string obtido, esperado;
};

TEST(Formatadores, Tabela) {
  const CasoFormato casos[] = {
      {FormatarMascaraNumerica("123", "*****-****"), "00000-0123"},
      {FormatarMascaraNumerica("12345678901", "(**)****-****"), "(23)4567-8901"},
      {FormatarMascaraNumerica("123", ""), ""},
      {FormatarCPF("1234567890"), "012.345.678-90"},
      {FormatarCPF("123456789012"), "123.456.789-01"},
      {FormatarCNPJ("12abc34d000166"), "12.abc.34d/0001-66"},
      {FormatarCNPJouCPF(""), ""},
      {FormatarCNPJouCPF("./-"), ""},
      {FormatarCNPJouCPF("11.222.333/0001-81"), "11.222.333/0001-81"},
      {FormatarCNPJouCPF("52998224725"), "529.982.247-25"},
      {FormatarCEP("1234"), "01234-000"},
      {FormatarCEP("12345"), "12345-000"},
      {FormatarCEP("1234567"), "01234-567"},
      {FormatarCEP("123456789"), "12345-678"},
      {FormatarCEP(int64_t{1310100}), "01310-100"},
      {FormatarIE("IsEnTo", "SP"), "IsEnTo"},
      {FormatarIE("18.1.001.0000004-9", "PE"), "18.1.001.0000004-9"},
      {FormatarIE("110042490114", "sp"), "110.042.490.114"},
      {FormatarIE("P-01100424.3/002", "SP"), "P-01100424.3/002"},
      {FormatarIE("123456789", "XX"), "123456789"},
      {FormatarIE("29123456789", "TO"), "29.12.345678-9"},
      {FormatarFone("0800 123 4567"), "0800-123-4567"},
      {FormatarFone("987654321", "11"), "(11)98765-4321"},
      {FormatarFone("87654321", ""), "8765-4321"},
      {FormatarFone("000"), ""},
      {FormatarFone("5511987654321"), "+55(11)98765-4321"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

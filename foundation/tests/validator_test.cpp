/*
 * Checks the document validators through a table of cases and through the stateful validator
 * object. Each row of kCasos gives a document type, the raw number, an optional complement and the
 * exact message expected, where an empty message means accepted. The parameterized test passes
 * every row to the free ValidarDocumento, so no state carries over between rows. The remaining
 * tests drive one TOrvValidador through SetDocumento then Validar, reading MsgErro after each
 * call: padding and cutting, state between calls, the computed digit in the message, the
 * raise-and-callback path, inputs that must not throw, and Modulo11.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/validation/validator.h"

using namespace orv;

namespace {

// One row of the table; the complement is passed as ValidarDocumento's third argument, and an
// empty mensagem means the number is accepted.
struct Caso {
  const char* nome;
  TOrvValTipoDocto tipo;
  std::string documento;
  std::string complemento;
  std::string mensagem;
};

// Messages are compared whole, so rows that fail for different reasons pin different texts: a
// wrong check digit gives "CPF inválido." while eleven equal digits give "CPF inválido !", and a
// blank or punctuation-only CPF is reported as empty rather than as too short. For CEP rows the
// complement is a state: "SP" narrows the range, an empty one checks only the overall range, and
// lowercase "sp" is refused there even though docUF accepts lowercase.
const Caso kCasos[] = {
    {"CpfValido", docCPF, "123.456.789-09", "", ""},
    {"CpfDigitoErrado", docCPF, "123.456.789-00", "", "CPF inválido."},
    {"CpfRepetido", docCPF, "111.111.111-11", "", "CPF inválido !"},
    {"CpfDezDigitos", docCPF, "1234567890", "", "CPF deve ter 11 dígitos. (Apenas números)"},
    {"CpfComLetra", docCPF, "1234567890A", "", "CPF deve ter 11 dígitos. (Apenas números)"},
    {"CpfVazio", docCPF, "  ", "", "CPF não pode ser vazio."},
    {"CpfSoPontuacao", docCPF, "..-", "", "CPF não pode ser vazio."},
    {"CnpjValido", docCNPJ, "11.222.333/0001-81", "", ""},
    {"CnpjZeros", docCNPJ, "00000000000000", "", "CNPJ inválido."},
    {"CnpjAlfanumerico", docCNPJ, "12.abc.34d/0001-66", "", ""},
    {"CnpjCurto", docCNPJ, "1122233300018", "", "CNPJ deve ter 14 dígitos. (Apenas números)"},
    {"CnpjComSimbolo", docCNPJ, "11222333#00181", "", "CNPJ deve ter 14 dígitos. (Apenas números)"},
    {"CnpjVazio", docCNPJ, "", "", "CNPJ não pode ser vazio."},
    {"UfMinusculaViraMaiuscula", docUF, "ex", "", ""},
    {"UfInvalida", docUF, "XX", "", "UF inválido: XX"},
    {"UfsJuntasPassamPorSubstring", docUF, "SC,SP", "", ""},
    {"CepSP", docCEP, "01310-100", "SP", ""},
    {"CepForaDeSP", docCEP, "20000-000", "SP", "CEP inválido para SP !"},
    {"CepSemUF", docCEP, "20000000", "", ""},
    {"CepAbaixoDeTudo", docCEP, "00999999", "", "CEP inválido !"},
    {"CepUfMinuscula", docCEP, "01310100", "sp", "UF inválido: sp"},
    {"CepUfEX", docCEP, "01310100", "EX", "CEP inválido para EX !"},
    {"CepSeteDigitos", docCEP, "1310100", "", "CEP deve ter 8 dígitos. (Apenas números)"},
    {"GtinValido", docGTIN, "7891234567895", "", ""},
    {"GtinDigitoErrado", docGTIN, "7891234567896", "", "Código GTIN inválido."},
    {"GtinLetra", docGTIN, "78912345X7895", "",
     "Código GTIN inválido, o código GTIN deve conter somente números."},
    {"GtinTamanho", docGTIN, "123456789", "",
     "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
    {"PrefixoBrasil", docPrefixoGTIN, "7891234567895", "", ""},
    {"PrefixoInexistente", docPrefixoGTIN, "1401234567892", "",
     "Prefixo \"140\" do GTIN \"1401234567892\" informado inválido"},
    {"PrefixoGtin8DosSeusDigitos", docPrefixoGTIN, "96385074", "", ""},
    {"PrefixoGtin8Inexistente", docPrefixoGTIN, "14000003", "",
     "Prefixo \"140\" do GTIN \"14000003\" informado inválido"},
    {"EmailCurto", docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
    {"EmailValido", docEmail, "joao@loja.com.br", "", ""},
    {"EmailPontoDepoisDaArroba", docEmail, "joao@.loja.com", "", "e-mail inválido!"},
    {"EmailPontoAntesDaArroba", docEmail, "joao.@loja.com", "", "e-mail inválido!"},
    {"EmailSemPontoDepois", docEmail, "jo.ao@lojacom", "", "e-mail inválido!"},
    {"EmailDuasArrobas", docEmail, "jo@ao@loja.com", "", "e-mail inválido!"},
    {"EmailEspaco", docEmail, "jo ao@loja.com", "", "e-mail inválido!"},
    {"EmailAcento", docEmail, "joão@loja.com", "", "e-mail inválido!"},
    {"CartaoValido16", docCartaoCredito, "4111111111111111", "", ""},
    {"CartaoValido15", docCartaoCredito, "378282246310005", "", ""},
    {"CartaoInvalido", docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido."},
    {"CartaoLetra", docCartaoCredito, "4111x", "", "Cartão deve ter apenas Números"},
    {"PisValido", docPIS, "120.5442.527-5", "", ""},
    {"PisInvalido", docPIS, "12054425270", "", "PIS inválido."},
    {"ChequeValido", docNumCheque, "1234567897", "", ""},
    {"ChequeInvalido", docNumCheque, "1234567890", "", "Número de Cheque inválido."},
    {"SuframaValido", docSuframa, "101580100", "", ""},
    {"SuframaCurto", docSuframa, "10158010", "",
     "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
    {"RenavamValido", docRenavam, "63988657447", "", ""},
    {"RenavamInvalido", docRenavam, "63988657440", "", "RENAVAM inválido."},
    {"CnhValida", docCNH, "02650306461", "", ""},
    {"CnhRepetida", docCNH, "22222222222", "", "C.N.H. não deve conter números repetidos !"},
    {"CnhInvalida", docCNH, "02650306462", "", "C.N.H. Inválida !!"},
    {"PlacaValida", docPlacaMercosul, "abc1d23", "", ""},
    {"PlacaCurta", docPlacaMercosul, "ABC123", "",
     "Placa deve ter 7 dígitos. (Somente letras e números)"},
    {"CnsDefinitivoForma001", docCNS, "100000000060018", "", ""},
    {"CnsProvisorio", docCNS, "898000000000002", "", ""},
    {"CnsComecaCom3", docCNS, "300000000000000", "",
     "O número do Cartão Nacional do SUS informado é inválido!"},
    {"CnsCurto", docCNS, "1234", "", "O número do Cartão Nacional do SUS deve ter 15 dígitos"},
    {"CaepfValido", docCAEPF, "00000000000103", "", ""},
    {"CaepfZeros", docCAEPF, "00000000000000", "", "CAEPF inválido."},
};

// gtest finds this overload by argument-dependent lookup and prints only the row's name in failure
// output instead of the struct's raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class ValidadorTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ValidadorTest, DevolveAMensagemEsperada) {
  const Caso& c = GetParam();
  EXPECT_EQ(ValidarDocumento(c.tipo, c.documento, c.complemento), c.mensagem);
}

// The generator turns nome into the test's name; gtest requires these names to be unique and made
// only of letters, digits and underscores, so a new row needs a fresh name of that form.
INSTANTIATE_TEST_SUITE_P(Casos, ValidadorTest, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace

TEST(Validador, AjustarTamanhoPreencheOuCorta) {
  TOrvValidador v;
  v.SetDocumento("1234567970");  // 01234567970 once padded
  // TipoDocto is never set, so this relies on a new validator checking CPF; without AjustarTamanho
  // the ten digits are refused by length.
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CPF deve ter 11 dígitos. (Apenas números)");
  v.AjustarTamanho = true;
  EXPECT_TRUE(v.Validar()) << v.MsgErro();
  v.SetDocumento("012345679705");  // cut to its first 11 digits
  EXPECT_TRUE(v.Validar()) << v.MsgErro();
  // Cut to 01234567980, one digit away from the accepted value, so the length is fixed but the
  // check digit fails.
  v.SetDocumento("012345679805");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CPF inválido.");
}

TEST(Validador, EstadoEntreChamadas) {
  TOrvValidador v;
  EXPECT_EQ(v.MsgErro(), "");
  v.SetDocumento("52998224725");
  // Setting a new value resets the result, so a stale verdict is never read for the new number.
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "");
  v.SetDocumento("52998224725");  // same value: nothing changes
  EXPECT_EQ(v.MsgErro(), "");
  v.SetDocumento("");
  // PermiteVazio is read by Validar, so setting it after SetDocumento still makes the empty value
  // pass.
  v.PermiteVazio = true;
  EXPECT_TRUE(v.Validar());
}

TEST(Validador, ExibeDigitoCorreto) {
  TOrvValidador v;
  v.ExibeDigitoCorreto = true;
  v.TipoDocto = docCNPJ;
  v.SetDocumento("11.222.333/0001-82");
  EXPECT_FALSE(v.Validar());
  // The message appends the two digits the validator computed, here 81 for a CNPJ ending in 82.
  EXPECT_EQ(v.MsgErro(), "CNPJ inválido... Digito calculado: 81");
  v.TipoDocto = docCPF;
  v.SetDocumento("123.456.789-00");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CPF inválido... Dígito calculado: 09");
}

TEST(Validador, RaiseExceptChamaOnMsgErroAntesEmWindows1252) {
  TOrvValidador v;
  std::string recebida;
  v.OnMsgErro = [&](const std::string& m) { recebida = m; };
  v.RaiseExcept = true;
  v.SetDocumento("111.111.111-11");
  EXPECT_THAT([&] { v.Validar(); },
              ::testing::ThrowsMessage<Exception>(::testing::StrEq("CPF inválido !")));
  // The exception keeps the UTF-8 text, while the callback receives the same message with á as the
  // single Windows-1252 byte 0xE1.
  EXPECT_EQ(recebida, "CPF inv\xE1lido !");
}

TEST(Validador, FuncoesNuncaLevantam) {
  // Empty, letters, a 500-digit run, punctuation only, a malformed UTF-8 pair, and a length-5
  // string built with an explicit size so its embedded NUL is kept.
  const std::string entradas[] = {"", "abc", std::string(500, '9'), "...///---", "\xC3\x28",
                                  std::string("12\0" "34", 5)};
  for (const auto& e : entradas) {
    // Walks every integer from docCPF to docCNS, each with and without a state complement.
    for (int t = docCPF; t <= docCNS; ++t) {
      EXPECT_NO_THROW(ValidarDocumento(static_cast<TOrvValTipoDocto>(t), e, "SP"));
      EXPECT_NO_THROW(ValidarDocumento(static_cast<TOrvValTipoDocto>(t), e, ""));
    }
  }
  EXPECT_EQ(ValidarCNPJouCPF("11.222.333/0001-81"), "");
  EXPECT_EQ(ValidarCNPJouCPF("529.982.247-25"), "");
  EXPECT_EQ(ValidarCPF(""), "CPF não pode ser vazio.");
}

TEST(Validador, Modulo11) {
  // These are the check digits of the CNPJ 11.222.333/0001-81 used above: the twelve base digits
  // give 8, and the thirteen digits with that 8 appended give 1.
  EXPECT_EQ(Modulo11("112223330001"), "8");
  EXPECT_EQ(Modulo11("1122233300018"), "1");
  // With the extra arguments the result is 0, the first check digit of the CPF 123.456.789-09 in
  // the table.
  EXPECT_EQ(Modulo11("123456789", 2, 11), "0");
}

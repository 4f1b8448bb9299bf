// The access key: building, check digit, validity and its fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/access_key.h"
#include "test_support/build_paths.h"

using namespace orv;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// Columns of access_key_cases.tsv.
struct LinhaChave {
  // Fields in file order, one string per tab-separated column, each read as text.
  std::string chave, cUF, AAMM, documento, modelo, serie, nNF, tpEmis, cNF, cDV, dvRecalculado,
      dvConfere;
};

// A missing file yields no rows, which the first test turns into a failure through ASSERT_FALSE.
std::vector<LinhaChave> LerVetoresDeChaves() {
  std::ifstream in(orv::teste::PastaTestdata() + "/vectors/access_key/access_key_cases.tsv");
  std::vector<LinhaChave> linhas;
  std::string linha;
  std::getline(in, linha);  // header
  while (std::getline(in, linha)) {
    std::vector<std::string> c;
    std::stringstream ss(linha);
    std::string campo;
    while (std::getline(ss, campo, '\t')) c.push_back(campo);
    // Rows with fewer than 12 fields, such as a blank trailing line, are skipped.
    if (c.size() < 12) continue;
    linhas.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]});
  }
  return linhas;
}

// Keys whose check digit is right but whose issuer's document is no valid
// CNPJ (made-up numbers in the sources' fixtures), so the key is refused.
const std::set<std::string> kDocumentoInvalido = {
    "43101000012345678901559999999999991999999993",
    "43101012345678901234559999999999991696178050",
    "43101012345678901234559999999999991999999999",
};

// Builds day 15 of 20AA-MM, e.g. "2403" gives 15 March 2024. Only the year and month reach the
// key, so any day would do.
TDateTime DataDoAAMM(const std::string& aamm) {
  return EncodeDate(static_cast<uint16_t>(2000 + std::stoi(aamm.substr(0, 2))),
                    static_cast<uint16_t>(std::stoi(aamm.substr(2, 2))), 15);
}

}  // namespace

TEST(ChaveAcessoVetores, DigitoValidadeECampos) {
  const auto linhas = LerVetoresDeChaves();
  ASSERT_FALSE(linhas.empty());
  for (const auto& l : linhas) {
    SCOPED_TRACE(l.chave);
    int32_t digito = -1;
    // The first 43 characters are the key without its check digit.
    ASSERT_TRUE(DigitoChaveAcessoCalculado(digito, l.chave.substr(0, 43)));
    EXPECT_EQ(std::to_string(digito), l.dvRecalculado);
    const bool dvConfere = l.dvConfere == "yes";
    // A key is valid exactly when its vector says the digit matches and it isn't one of the keys
    // whose issuer document is refused.
    EXPECT_EQ(ChaveAcessoValida(l.chave), dvConfere && !kDocumentoInvalido.count(l.chave));
    EXPECT_EQ(ChaveDFeValida(l.chave), ChaveAcessoValida(l.chave));

    EXPECT_EQ(UFDaChaveAcesso(l.chave), std::stoi(l.cUF));
    EXPECT_EQ(ModeloDaChaveAcesso(l.chave), l.modelo);
    EXPECT_EQ(SerieDaChaveAcesso(l.chave), std::stoi(l.serie));
    EXPECT_EQ(NumeroDaChaveAcesso(l.chave), std::stoi(l.nNF));
    // The extractors also accept the "NFe" prefix in front of the key.
    EXPECT_EQ(NumeroDaChaveAcesso("NFe" + l.chave), std::stoi(l.nNF));
    EXPECT_EQ(TipoEmissaoDaChave(l.chave), std::stoi(l.tpEmis));
    EXPECT_EQ(CodigoNumericoDaChave(l.chave), std::stoi(l.cNF));
    EXPECT_EQ(CodigoNumericoDaChave("NFe" + l.chave), std::stoi(l.cNF));
    EXPECT_EQ(DigitoDaChaveAcesso(l.chave), std::stoi(l.cDV));
    EXPECT_EQ(DocumentoEmitenteDaChave(l.chave), l.documento);
  }
}

TEST(ChaveAcessoVetores, MontarReproduzAsChavesDeDigitoCerto) {
  for (const auto& l : LerVetoresDeChaves()) {
    if (l.dvConfere != "yes") continue;
    SCOPED_TRACE(l.chave);
    // The last argument, -1, keeps the eight-digit code layout, so the row's cNF goes in whole and
    // the vector key must come back.
    EXPECT_EQ(MontarChaveAcessoDFe(std::stoi(l.cUF), DataDoAAMM(l.AAMM), l.documento,
                                   std::stoi(l.modelo), std::stoi(l.serie), std::stoi(l.nNF),
                                   std::stoi(l.tpEmis), std::stoi(l.cNF), -1),
              l.chave);
  }
}

TEST(MontarChaveAcessoDFe, CamposNaOrdemDoLayout) {
  // Field by field: 35 | 2403 | 12345678000195 (punctuation removed) | 65 | 001 | 000001234 | 1 |
  // 12345678 | 5, 44 characters in all.
  EXPECT_EQ(MontarChaveAcessoDFe(35, EncodeDate(2024, 3, 10), "12.345.678/0001-95", 65, 1, 1234,
                                 1, 12345678, -1),
            "35240312345678000195650010000012341123456785");
}

TEST(MontarChaveAcessoDFe, SiteOcupaUmDigitoEOCodigoSete) {
  const std::string chave = MontarChaveAcessoDFe(35, EncodeDate(2024, 3, 10), "12345678000195",
                                                 65, 1, 1234, 1, 2345678, 7);
  // The 7 follows emission type 1, and only the last seven digits, 2345678, of the code remain.
  EXPECT_EQ(chave.substr(0, 43), "3524031234567800019565001000001234172345678");
  int32_t digito = 0;
  DigitoChaveAcessoCalculado(digito, chave.substr(0, 43));
  EXPECT_EQ(DigitoDaChaveAcesso(chave), digito);
}

TEST(MontarChaveAcessoDFe, CodigoNegativoViraZeros) {
  for (int32_t codigo : {-5, -2}) {
    const std::string chave = MontarChaveAcessoDFe(35, EncodeDate(2024, 3, 10), "12345678000195",
                                                   65, 1, 1234, 1, codigo, -1);
    // Characters 35 to 42 are the code field, so a negative code other than -1 fills it with
    // zeros.
    EXPECT_EQ(chave.substr(35, 8), "00000000") << codigo;
  }
}

TEST(MontarChaveAcessoDFe, CodigoZeroOuMenosUmSorteiaUmCodigoAceito) {
  for (int32_t codigo : {0, -1}) {
    const std::string chave = MontarChaveAcessoDFe(35, EncodeDate(2024, 3, 10), "12345678000195",
                                                   65, 1, 1234, 1, codigo, -1);
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_TRUE(CodigoNumericoDFeAceito(CodigoNumericoDaChave(chave), 1234, 8)) << chave;
    EXPECT_TRUE(ChaveAcessoValida(chave)) << chave;
  }
}

TEST(MontarChaveAcessoDFe, NumerosLongosGuardamOsPrimeirosDigitos) {
  const std::string chave = MontarChaveAcessoDFe(35, EncodeDate(2024, 3, 10), "12345678000195",
                                                 65, 12345, 1234567890, 1, 12345678, -1);
  // Series 12345 keeps "123" and number 1234567890 keeps "123456789", so the key stays 44
  // characters long.
  EXPECT_EQ(chave.substr(22, 3), "123");
  EXPECT_EQ(chave.substr(25, 9), "123456789");
  EXPECT_EQ(chave.size(), 44u);
}

TEST(MontarChaveAcessoDFe, CPFFicaComZerosAEsquerda) {
  const std::string chave = MontarChaveAcessoDFe(35, EncodeDate(2024, 3, 10), "529.982.247-25",
                                                 65, 920, 1, 1, 12345678, -1);
  // The 11-digit CPF is padded to the 14-digit document field. Series 920 of model 65 makes the
  // extractor read it back as a CPF.
  EXPECT_EQ(chave.substr(6, 14), "00052998224725");
  EXPECT_EQ(DocumentoEmitenteDaChave(chave), "52998224725");
  EXPECT_TRUE(ChaveAcessoValida(chave));
}

TEST(SortearCodigoNumericoDFe, NuncaDevolveCodigosRecusados) {
  for (int i = 0; i < 2000; ++i) {
    const int32_t codigo = SortearCodigoNumericoDFe(12345678, 8);
    // The first loop's draws are bounded above by 99999999, and each one is accepted for number
    // 12345678 at width 8.
    ASSERT_TRUE(codigo >= 0 && codigo < 99999999) << codigo;
    ASSERT_TRUE(CodigoNumericoDFeAceito(codigo, 12345678, 8)) << codigo;
  }
  for (int i = 0; i < 2000; ++i) {
    const int32_t codigo = SortearCodigoNumericoDFe(5, 1);
    // With width 1 and number 5 every draw lies in 0 to 8 and is never 5.
    ASSERT_TRUE(codigo >= 0 && codigo <= 8 && codigo != 5) << codigo;
  }
}

struct CasoCodigoAceito {
  int32_t codigo, numero, digitos;
  bool aceito;
};
// Each row is codigo, numero, digitos, expected. A code equal to the number is refused, e.g. 42
// against 42. Acceptance also depends on width: 0 is refused at 8 but accepted at 6, and 1234567
// is refused at 7 while 12345678 is accepted there.
const CasoCodigoAceito kCasosCodigoAceito[] = {
    {12345678, 12345678, 8, false}, {0, 1, 8, false},        {11111111, 1, 8, false},
    {99999999, 1, 8, false},        {90123456, 1, 8, false}, {1234567, 1, 8, false},
    {12345679, 1, 8, true},         {1234567, 1, 7, false},  {123456, 1, 7, false},
    {9012345, 1, 7, false},         {12345678, 1, 7, true},  {1111111, 1, 8, true},
    {0, 1, 6, true},                {42, 42, 6, false},
};
TEST(CodigoNumericoDFeAceito, TabelaDeExclusaoPorLargura) {
  for (const auto& c : kCasosCodigoAceito) {
    EXPECT_EQ(CodigoNumericoDFeAceito(c.codigo, c.numero, c.digitos), c.aceito)
        << c.codigo << " " << c.numero << " " << c.digitos;
  }
}

TEST(DigitoChaveAcessoCalculado, ExigeQuarentaETresDigitos) {
  int32_t digito = 7;
  // Each failure also resets digito to 0, so a stale value is never left behind.
  EXPECT_FALSE(DigitoChaveAcessoCalculado(digito, "123"));
  EXPECT_EQ(digito, 0);
  digito = 7;
  EXPECT_FALSE(DigitoChaveAcessoCalculado(digito, std::string(44, '1')));
  EXPECT_EQ(digito, 0);
  // Blanks, dots and a hyphen are accepted, leaving 43 digits, and the digit 5 matches the key
  // built in CamposNaOrdemDoLayout.
  EXPECT_TRUE(CalcularDigitoChaveDFe(digito, "3524 0312.3456-7800019565001000001234112345678"));
  EXPECT_EQ(digito, 5);
}

struct CasoChave {
  const char* nome;
  std::string chave;
  bool valida;
};
// The invalid rows other than DigitoErrado carry a right check digit.
const CasoChave kCasosChave[] = {
    {"Valida", "35240312345678000195650010000012341123456785", true},
    {"ComEspacosEPontos", "3524 0312.3456 7800.0195 6500.1000 0012.3411 2345.6785", true},
    {"ComPrefixoNFe", "NFe35240312345678000195650010000012341123456785", true},
    {"DigitoErrado", "35240312345678000195650010000012341123456784", false},
    {"Curta", "3524031234567800019565001000001234112345678", false},
    {"Longa", "352403123456780001956500100000123411234567850", false},
    {"Vazia", "", false},
    {"UFInvalida", "00240312345678000195650010000012341123456780", false},
    {"MesTreze", "35241312345678000195650010000012341123456788", false},
    {"CNPJInvalido", "35240312345678000196650010000012341123456787", false},
    {"LixoSemDigitos", "abc", false},
};
TEST(ChaveAcessoValida, Casos) {
  for (const auto& c : kCasosChave) {
    EXPECT_EQ(ChaveAcessoValida(c.chave), c.valida) << c.nome;
  }
}

TEST(CodigoUFValido, EstadosNoventaENoventaEUm) {
  for (int32_t uf : {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33,
                     35, 41, 42, 43, 50, 51, 52, 53, 90, 91})
    EXPECT_TRUE(CodigoUFValido(uf)) << uf;
  for (int32_t uf : {0, 1, 10, 18, 34, 92, 99, -35, 353})
    EXPECT_FALSE(CodigoUFValido(uf)) << uf;
}

TEST(AnoMesValido, Casos) {
  // The test expects exactly four digits with a month from 01 to 12, and any two-digit year, 99
  // included.
  EXPECT_TRUE(AnoMesValido("9901"));
  EXPECT_TRUE(AnoMesValido("2412"));
  EXPECT_FALSE(AnoMesValido("2413"));
  EXPECT_FALSE(AnoMesValido("2400"));
  EXPECT_FALSE(AnoMesValido("24 1"));
  EXPECT_FALSE(AnoMesValido("241"));
  EXPECT_FALSE(AnoMesValido("24011"));
  EXPECT_FALSE(AnoMesValido(""));
}

TEST(ExtratoresDaChave, ModeloCinquentaENove) {
  // SAT-CF-e: nine-digit series at 23-31, no emission type, code at 38-43.
  const std::string chave = "35240312345678000195590001234567000001234563";
  // Series 123456 comes from "000123456", and the code 123456 from the characters after the
  // "7000001" run.
  EXPECT_EQ(ModeloDaChaveAcesso(chave), "59");
  EXPECT_EQ(SerieDaChaveAcesso(chave), 123456);
  EXPECT_EQ(TipoEmissaoDaChave(chave), 0);
  EXPECT_EQ(CodigoNumericoDaChave(chave), 123456);
  EXPECT_EQ(DocumentoEmitenteDaChave(chave), "12345678000195");
}

// Key of a CPF issuer "00052998224725" with the given middle fields; the
// code and check digit do not matter to the extractors.
std::string ChaveCPF(const std::string& modelo, const std::string& serie, const std::string& nNF,
                     const std::string& tpEmis) {
  // The layout is cUF+AAMM "352403", the padded CPF, model, series (3), number (9), emission type,
  // code "12345678" and digit "0": 44 characters when the parts have those widths.
  return "352403" "00052998224725" + modelo + serie + nNF + tpEmis + "12345678" "0";
}

TEST(ExtratoresDaChave, ModelosComCodigoDeSeteDigitos) {
  for (const char* modelo : {"62", "66", "99"})
    EXPECT_EQ(CodigoNumericoDaChave(ChaveCPF(modelo, "001", "000001234", "1")), 2345678) << modelo;
  EXPECT_EQ(CodigoNumericoDaChave(ChaveCPF("55", "001", "000001234", "1")), 12345678);
}

TEST(ExtratoresDaChave, DocumentoDoEmitentePorModeloSerieETipo) {
  // 55/65 in series 910-969 and 58 in 920-969 carry a CPF; so do 57 under
  // emission type 3, and 55/65 under it when character 30 is "2".
  const std::string cpf = "52998224725", cnpj = "00052998224725";
  const struct {
    std::string chave, documento;
  } casos[] = {
      {ChaveCPF("55", "910", "000001234", "1"), cpf},
      {ChaveCPF("65", "969", "000001234", "1"), cpf},
      {ChaveCPF("65", "970", "000001234", "1"), cnpj},
      {ChaveCPF("55", "909", "000001234", "1"), cnpj},
      {ChaveCPF("55", "001", "000021234", "3"), cpf},
      {ChaveCPF("55", "920", "000011234", "3"), cnpj},
      {ChaveCPF("57", "001", "000001234", "3"), cpf},
      {ChaveCPF("57", "920", "000001234", "1"), cnpj},
      {ChaveCPF("58", "920", "000001234", "1"), cpf},
      {ChaveCPF("58", "919", "000001234", "1"), cnpj},
      {ChaveCPF("59", "920", "000001234", "1"), cnpj},
      {"35240312345678000195", "12345678000195"},
      {"", ""},
  };
  // For type 3, character 30 is the fifth digit of nNF: "000021234" yields a CPF and "000011234" a
  // CNPJ. A 20-character key still yields its CNPJ, and an empty key an empty document.
  for (const auto& c : casos) EXPECT_EQ(DocumentoEmitenteDaChave(c.chave), c.documento) << c.chave;
}

TEST(ExtratoresDaChave, ChavesCurtasNaoQuebram) {
  // Keys too short for a field yield 0 or an empty string instead of raising. For "12x" the
  // expected digit is 2.
  EXPECT_EQ(ModeloDaChaveAcesso("123"), "");
  EXPECT_EQ(UFDaChaveAcesso(""), 0);
  EXPECT_EQ(SerieDaChaveAcesso("35"), 0);
  EXPECT_EQ(NumeroDaChaveAcesso("3524031234567800019565001"), 0);
  EXPECT_EQ(TipoEmissaoDaChave("35"), 0);
  EXPECT_EQ(DigitoDaChaveAcesso(""), 0);
  EXPECT_EQ(DigitoDaChaveAcesso("NFe"), 0);
  EXPECT_EQ(DigitoDaChaveAcesso("12x"), 2);
  EXPECT_EQ(CodigoNumericoDaChave("3524031234567800019565"), 0);
}

TEST(ExtratoresDaChave, CodigoNumericoSemModeloLevantaErroDeConversao) {
  // Unlike the 22-character key above, which holds the model and yields 0, these texts have no
  // model field, and the code extraction raises on empty text.
  EXPECT_THAT([] { CodigoNumericoDaChave("35240312345678000195"); },
              ThrowsMessage<EConvertError>(StrEq("'' não é um valor inteiro válido")));
  EXPECT_THAT([] { CodigoNumericoDaChave("NFe-3524031234567800019"); },
              ThrowsMessage<EConvertError>(StrEq("'' não é um valor inteiro válido")));
}

TEST(ChaveAcessoEmGrupos, GruposDeQuatro) {
  // Blanks separate groups of four, the "NFe" prefix is dropped, and a final partial group is
  // kept.
  EXPECT_EQ(ChaveAcessoEmGrupos("35240312345678000195650010000012341123456785"),
            "3524 0312 3456 7800 0195 6500 1000 0012 3411 2345 6785");
  EXPECT_EQ(ChaveAcessoEmGrupos("NFe352403123456780001956500100000123411234567851"),
            "3524 0312 3456 7800 0195 6500 1000 0012 3411 2345 6785 1");
  EXPECT_EQ(ChaveAcessoEmGrupos("12345"), "1234 5");
  EXPECT_EQ(ChaveAcessoEmGrupos(""), "");
}

TEST(NumeroDocumentoComPontos, NoveDigitosEmTresGrupos) {
  // Blanks are trimmed and the digits padded to nine. A longer number keeps its first nine digits,
  // shown in dotted groups of three.
  EXPECT_EQ(NumeroDocumentoComPontos("1234"), "000.001.234");
  EXPECT_EQ(NumeroDocumentoComPontos(" 123 "), "000.000.123");
  EXPECT_EQ(NumeroDocumentoComPontos("1234567890"), "123.456.789");
  EXPECT_EQ(NumeroDocumentoComPontos(""), "000.000.000");
}

/*
 * Table-driven tests of the functions that turn enumeration members and codes into printed
 * descriptions. Each case holds a name, a lambda that calls the converter and the expected text;
 * macros stringify the member or code to form that name. Each table becomes its own instantiation
 * of DescricaoTest. The tables cover payment means, freight modality per layout version, process
 * origins and vehicle data, and they include codes the converters do not define.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/conversions/printed_descriptions.h"

using namespace orv;

namespace {

// Case row: the name used for the test, the call that produces the text, and the exact text
// expected.
struct CasoDescricao {
  const char* nome;
  std::function<std::string()> descrever;
  std::string esperado;
};
class DescricaoTest : public ::testing::TestWithParam<CasoDescricao> {};
// Each case compares the full description, so any change in spacing, accents or punctuation fails
// it.
TEST_P(DescricaoTest, TextoImpresso) { EXPECT_EQ(GetParam().descrever(), GetParam().esperado); }
// Test names come from the case's name field, so each name in one table must be unique and usable
// as a test name.
std::string NomeDescricao(const ::testing::TestParamInfo<CasoDescricao>& i) {
  return i.param.nome;
}

// Stringifies the member for the name and passes an empty free text.
#define MEIO(m, texto) {#m, [] { return MeioPagamentoParaDescricao(m, ""); }, texto}
// The last two rows show that the free text replaces the description only for mpOutro; with
// mpDinheiro it is ignored and "Dinheiro" is printed.
const CasoDescricao kMeiosPagamento[] = {
    MEIO(mpDinheiro, "Dinheiro"),
    MEIO(mpCheque, "Cheque"),
    MEIO(mpCartaoCredito, "Cartão de Crédito"),
    MEIO(mpCartaoDebito, "Cartão de Débito"),
    MEIO(mpCartaoLoja, "Cartão da Loja (Private Label)"),
    MEIO(mpValeAlimentacao, "Vale Alimentação"),
    MEIO(mpValeRefeicao, "Vale Refeição"),
    MEIO(mpValePresente, "Vale Presente"),
    MEIO(mpValeCombustivel, "Vale Combustível"),
    MEIO(mpDuplicataMercantil, "Duplicata Mercantil"),
    MEIO(mpBoletoBancario, "Boleto Bancário"),
    MEIO(mpDepositoBancario, "Deposito Bancário"),
    MEIO(mpPixDinamico, "PIX - Dinâmico"),
    MEIO(mpTransferenciaBancaria, "Transferência Bancária"),
    MEIO(mpProgramaFidelidade, "Programa Fidelidade"),
    MEIO(mpSemPagamento, "Sem Pagamento"),
    MEIO(mpRegimeEspecialNFF, "Regime Especial NFF"),
    MEIO(mpOutro, "Outro"),
    MEIO(mpPixEstatico, "PIX - Estático"),
    MEIO(mpCreditoLoja, "Crédito em Loja"),
    MEIO(mpFalhaHardware, "Falha de hardware do sistema emissor"),
    {"OutroComDescricaoLivre", [] { return MeioPagamentoParaDescricao(mpOutro, "Vale Troca"); },
     "Vale Troca"},
    {"DescricaoLivreSoValeParaOutro",
     [] { return MeioPagamentoParaDescricao(mpDinheiro, "Vale Troca"); }, "Dinheiro"},
};
#undef MEIO
INSTANTIATE_TEST_SUITE_P(MeioPagamento, DescricaoTest, ::testing::ValuesIn(kMeiosPagamento),
                         NomeDescricao);

// Names are listed in ordinal order from 0; OperadoraCartaoParaNome is called on each index cast
// to the enumeration.
TEST(OperadoraCartao, NomePorOrdinal) {
  const char* nomes[] = {
      "Visa", "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo", "Hipercard",
      "Aura", "Cabal", "Alelo", "BanesCard", "CalCard", "Credz", "Discover", "GoodCard",
      "GreenCard", "Hiper", "JcB", "Mais", "MaxVan", "Policard", "RedeCompras", "Sodexo",
      "ValeCard", "Verocheque", "VR", "Ticket", "Outros"};
  // Ties the list length to ocOutros + 1, so a member added without a name here stops the test.
  ASSERT_EQ(std::size(nomes), static_cast<size_t>(ocOutros) + 1);
  for (size_t i = 0; i < std::size(nomes); ++i)
    EXPECT_EQ(OperadoraCartaoParaNome(static_cast<TOperadoraCartao>(i)), nomes[i]);
  // ocNenhuma sits at 255, outside the named range, and its name is the empty string.
  EXPECT_EQ(ocNenhuma, 255);
  EXPECT_EQ(OperadoraCartaoParaNome(ocNenhuma), "");
}

// The case name joins member and version, because the same member appears under several versions.
#define FRETE(m, v, texto) {#m "_" #v, [] { return ModalidadeFreteParaDescricao(m, v); }, texto}
// Versions ve200, ve300 and ve310 print "EMITENTE" and "DEST/REM" for codes 0 and 1, while ve400
// prints "REMETENTE" and "DESTINATARIO"; the other members read the same in every version shown.
const CasoDescricao kFretes[] = {
    FRETE(mfContaEmitente, ve310, "0 - EMITENTE"),
    FRETE(mfContaDestinatario, ve310, "1 - DEST/REM"),
    FRETE(mfContaTerceiros, ve310, "2 - TERCEIROS"),
    FRETE(mfProprioRemetente, ve310, "3 - PROP/REMT"),
    FRETE(mfProprioDestinatario, ve310, "4 - PROP/DEST"),
    FRETE(mfSemFrete, ve310, "9 - SEM FRETE"),
    FRETE(mfContaEmitente, ve200, "0 - EMITENTE"),
    FRETE(mfContaDestinatario, ve300, "1 - DEST/REM"),
    FRETE(mfContaEmitente, ve400, "0 - REMETENTE"),
    FRETE(mfContaDestinatario, ve400, "1 - DESTINATARIO"),
    FRETE(mfContaTerceiros, ve400, "2 - TERCEIROS"),
    FRETE(mfProprioRemetente, ve400, "3 - PROP/REMT"),
    FRETE(mfProprioDestinatario, ve400, "4 - PROP/DEST"),
    FRETE(mfSemFrete, ve400, "9 - SEM FRETE"),
};
#undef FRETE
INSTANTIATE_TEST_SUITE_P(ModalidadeFrete, DescricaoTest, ::testing::ValuesIn(kFretes),
                         NomeDescricao);

// Stringifies only the member, so names must not repeat across the converters in this table.
#define DESC(f, m, texto) {#m, [] { return f(m); }, texto}
// Each converter here takes a member and returns a numbered label; toOutros prints code 0 even
// though it is listed last.
const CasoDescricao kPorMembro[] = {
    DESC(OrigemProcessoParaDescricao, opSefaz, "SEFAZ"),
    DESC(OrigemProcessoParaDescricao, opJusticaFederal, "JUSTIÇA FEDERAL"),
    DESC(OrigemProcessoParaDescricao, opJusticaEstadual, "JUSTIÇA ESTADUAL"),
    DESC(OrigemProcessoParaDescricao, opSecexRFB, "SECEX / RFB"),
    DESC(OrigemProcessoParaDescricao, opConfaz, "CONFAZ"),
    DESC(OrigemProcessoParaDescricao, opOutros, "OUTROS"),
    DESC(TipoOperacaoParaDescricao, toVendaConcessionaria, "1-VENDA CONCESSIONÁRIA"),
    DESC(TipoOperacaoParaDescricao, toFaturamentoDireto, "2-FAT. DIRETO CONS. FINAL"),
    DESC(TipoOperacaoParaDescricao, toVendaDireta, "3-VENDA DIRETA"),
    DESC(TipoOperacaoParaDescricao, toOutros, "0-OUTROS"),
    DESC(CondicaoVeiculoParaDescricao, cvAcabado, "1-ACABADO"),
    DESC(CondicaoVeiculoParaDescricao, cvInacabado, "2-INACABADO"),
    DESC(CondicaoVeiculoParaDescricao, cvSemiAcabado, "3-SEMI-ACABADO"),
    DESC(TipoArmaParaDescricao, taUsoPermitido, "0-USO PERMITIDO"),
    DESC(TipoArmaParaDescricao, taUsoRestrito, "1-USO RESTRITO"),
};
// Member-based descriptions run as a separate suite from the code-based vehicle cases.
INSTANTIATE_TEST_SUITE_P(PorMembro, DescricaoTest, ::testing::ValuesIn(kPorMembro),
                         NomeDescricao);

// The name part is given by hand because codes such as -1 or "" cannot be stringified into a valid
// test name.
#define COD(f, nome, c, texto) {#f "_" nome, [] { return f(c); }, texto}
// Known codes print zero-padded labels, and "1" and "01" both give "01-AMARELO". An unknown code
// prints itself followed directly by "NÃO DEFINIDO" or "NÃO DEFINIDA" with no dash, as in "-1NÃO
// DEFINIDO" and "XXNÃO DEFINIDA"; an empty code prints that text alone. CondicaoVINParaDescricao
// accepts only "R" and "N" exactly, so "n" and "R " are undefined.
const CasoDescricao kVeiculos[] = {
    COD(RestricaoVeiculoParaDescricao, "0", 0, "0-NÃO HÁ"),
    COD(RestricaoVeiculoParaDescricao, "1", 1, "1-ALIENAÇÃO FIDUCIÁRIA"),
    COD(RestricaoVeiculoParaDescricao, "2", 2, "2-RESERVA DE DOMICÍLIO"),
    COD(RestricaoVeiculoParaDescricao, "3", 3, "3-RESERVA DE DOMÍNIO"),
    COD(RestricaoVeiculoParaDescricao, "4", 4, "4-PENHOR DE VEÍCULOS"),
    COD(RestricaoVeiculoParaDescricao, "9", 9, "9-OUTRAS"),
    COD(RestricaoVeiculoParaDescricao, "5", 5, "5NÃO DEFINIDO"),
    COD(RestricaoVeiculoParaDescricao, "Menos1", -1, "-1NÃO DEFINIDO"),
    COD(EspecieVeiculoParaDescricao, "1", 1, "01-PASSAGEIRO"),
    COD(EspecieVeiculoParaDescricao, "2", 2, "02-CARGA"),
    COD(EspecieVeiculoParaDescricao, "3", 3, "03-MISTO"),
    COD(EspecieVeiculoParaDescricao, "4", 4, "04-CORRIDA"),
    COD(EspecieVeiculoParaDescricao, "5", 5, "05-TRAÇÃO"),
    COD(EspecieVeiculoParaDescricao, "6", 6, "06-ESPECIAL"),
    COD(EspecieVeiculoParaDescricao, "7", 7, "07-COLEÇÃO"),
    COD(EspecieVeiculoParaDescricao, "0", 0, "0NÃO DEFINIDA"),
    COD(EspecieVeiculoParaDescricao, "8", 8, "8NÃO DEFINIDA"),
    COD(TipoVeiculoParaDescricao, "1", 1, "01-BICICLETA"),
    COD(TipoVeiculoParaDescricao, "2", 2, "02-CICLOMOTOR"),
    COD(TipoVeiculoParaDescricao, "3", 3, "03-MOTONETA"),
    COD(TipoVeiculoParaDescricao, "4", 4, "04-MOTOCICLETA"),
    COD(TipoVeiculoParaDescricao, "5", 5, "05-TRICICLO"),
    COD(TipoVeiculoParaDescricao, "6", 6, "06-AUTOMÓVEL"),
    COD(TipoVeiculoParaDescricao, "7", 7, "07-MICROONIBUS"),
    COD(TipoVeiculoParaDescricao, "8", 8, "08-ONIBUS"),
    COD(TipoVeiculoParaDescricao, "9", 9, "09-BONDE"),
    COD(TipoVeiculoParaDescricao, "10", 10, "10-REBOQUE"),
    COD(TipoVeiculoParaDescricao, "11", 11, "11-SEMI-REBOQUE"),
    COD(TipoVeiculoParaDescricao, "12", 12, "12-CHARRETE"),
    COD(TipoVeiculoParaDescricao, "13", 13, "13-CAMIONETA"),
    COD(TipoVeiculoParaDescricao, "14", 14, "14-CAMINHÃO"),
    COD(TipoVeiculoParaDescricao, "15", 15, "15-CARROÇA"),
    COD(TipoVeiculoParaDescricao, "16", 16, "16-CARRO DE MÃO"),
    COD(TipoVeiculoParaDescricao, "17", 17, "17-CAMINHÃO TRATOR"),
    COD(TipoVeiculoParaDescricao, "18", 18, "18-TRATOR DE RODAS"),
    COD(TipoVeiculoParaDescricao, "19", 19, "19-TRATOR DE ESTEIRAS"),
    COD(TipoVeiculoParaDescricao, "20", 20, "20-TRATOR MISTO"),
    COD(TipoVeiculoParaDescricao, "21", 21, "21-QUADRICICLO"),
    COD(TipoVeiculoParaDescricao, "22", 22, "22-CHASSI/PLATAFORMA"),
    COD(TipoVeiculoParaDescricao, "23", 23, "23-CAMINHONETE"),
    COD(TipoVeiculoParaDescricao, "24", 24, "24-SIDE-CAR"),
    COD(TipoVeiculoParaDescricao, "25", 25, "25-UTILITÁRIO"),
    COD(TipoVeiculoParaDescricao, "26", 26, "26-MOTOR-CASA"),
    COD(TipoVeiculoParaDescricao, "27", 27, "27NÃO DEFINIDO"),
    COD(CorDenatranParaDescricao, "1", "1", "01-AMARELO"),
    COD(CorDenatranParaDescricao, "01", "01", "01-AMARELO"),
    COD(CorDenatranParaDescricao, "2", "2", "02-AZUL"),
    COD(CorDenatranParaDescricao, "3", "3", "03-BEGE"),
    COD(CorDenatranParaDescricao, "4", "4", "04-BRANCA"),
    COD(CorDenatranParaDescricao, "5", "5", "05-CINZA"),
    COD(CorDenatranParaDescricao, "6", "6", "06-DOURADA"),
    COD(CorDenatranParaDescricao, "7", "7", "07-GRENÁ"),
    COD(CorDenatranParaDescricao, "8", "8", "08-LARANJA"),
    COD(CorDenatranParaDescricao, "9", "9", "09-MARROM"),
    COD(CorDenatranParaDescricao, "10", "10", "10-PRATA"),
    COD(CorDenatranParaDescricao, "11", "11", "11-PRETA"),
    COD(CorDenatranParaDescricao, "12", "12", "12-ROSA"),
    COD(CorDenatranParaDescricao, "13", "13", "13-ROXA"),
    COD(CorDenatranParaDescricao, "14", "14", "14-VERDE"),
    COD(CorDenatranParaDescricao, "15", "15", "15-VERMELHA"),
    COD(CorDenatranParaDescricao, "16", "16", "16-FANTASIA"),
    COD(CorDenatranParaDescricao, "17", "17", "17NÃO DEFINIDA"),
    COD(CorDenatranParaDescricao, "Vazio", "", "NÃO DEFINIDA"),
    COD(CorDenatranParaDescricao, "Letras", "XX", "XXNÃO DEFINIDA"),
    COD(CorDenatranParaDescricao, "DigitoELetra", "1a", "1aNÃO DEFINIDA"),
    COD(CombustivelParaDescricao, "1", "1", "01-ÁLCOOL"),
    COD(CombustivelParaDescricao, "2", "2", "02-GASOLINA"),
    COD(CombustivelParaDescricao, "3", "3", "03-DIESEL"),
    COD(CombustivelParaDescricao, "4", "4", "04-GASOGÊNIO"),
    COD(CombustivelParaDescricao, "5", "5", "05-GÁS METANO"),
    COD(CombustivelParaDescricao, "6", "6", "06-ELETRICO/F INTERNA"),
    COD(CombustivelParaDescricao, "7", "7", "07-ELETRICO/F EXTERNA"),
    COD(CombustivelParaDescricao, "8", "8", "08-GASOLINA/GNC"),
    COD(CombustivelParaDescricao, "9", "9", "09-ÁLCOOL/GNC"),
    COD(CombustivelParaDescricao, "10", "10", "10-DIESEL / GNC"),
    COD(CombustivelParaDescricao, "11", "11", "11-VIDE CAMPO OBSERVAÇÃO"),
    COD(CombustivelParaDescricao, "12", "12", "12-ÁLCOOL/GNV"),
    COD(CombustivelParaDescricao, "13", "13", "13-GASOLINA/GNV"),
    COD(CombustivelParaDescricao, "14", "14", "14-DIESEL/GNV"),
    COD(CombustivelParaDescricao, "15", "15", "15-GÁS NATURAL VEICULAR"),
    COD(CombustivelParaDescricao, "16", "16", "16-ÁLCOOL/GASOLINA"),
    COD(CombustivelParaDescricao, "17", "17", "17-GASOLINA/ÁLCOOL/GNV"),
    COD(CombustivelParaDescricao, "18", "18", "18-GASOLINA/ELÉTRICO"),
    COD(CombustivelParaDescricao, "19", "19", "19NÃO DEFINIDO"),
    COD(CombustivelParaDescricao, "Zero", "0", "0NÃO DEFINIDO"),
    COD(CondicaoVINParaDescricao, "R", "R", "R-REMARCADO"),
    COD(CondicaoVINParaDescricao, "N", "N", "N-NORMAL"),
    COD(CondicaoVINParaDescricao, "Minuscula", "n", "NÃO DEFINIDA"),
    COD(CondicaoVINParaDescricao, "ComEspaco", "R ", "NÃO DEFINIDA"),
    COD(CondicaoVINParaDescricao, "Vazio", "", "NÃO DEFINIDA"),
};
#undef COD
// The vehicle cases form a separate suite from the member-based ones; each row names its own
// converter and code.
INSTANTIATE_TEST_SUITE_P(Veiculo, DescricaoTest, ::testing::ValuesIn(kVeiculos),
                         NomeDescricao);

}  // namespace

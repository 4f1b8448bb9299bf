// foundation/conversions/printed_descriptions.cpp
#include "foundation/conversions/printed_descriptions.h"

#include <charconv>
#include <string_view>

#include "foundation/conversions/conversion.h"

namespace orv {

namespace {

// Each entry pairs a printed text with an enum member; the functions below pass these tables to
// EnumeradoParaCodigo with the member to print.
template <typename T>
using Tabela = TEntradaCodigo<T>;

// The text of mpOutro, "Outro", is what MeioPagamentoParaDescricao prints when the free
// description is empty.
constexpr Tabela<TMeioPagamento> kMeiosPagamento[] = {
    {"Dinheiro", mpDinheiro},
    {"Cheque", mpCheque},
    {"Cartão de Crédito", mpCartaoCredito},
    {"Cartão de Débito", mpCartaoDebito},
    {"Cartão da Loja (Private Label)", mpCartaoLoja},
    {"Vale Alimentação", mpValeAlimentacao},
    {"Vale Refeição", mpValeRefeicao},
    {"Vale Presente", mpValePresente},
    {"Vale Combustível", mpValeCombustivel},
    {"Duplicata Mercantil", mpDuplicataMercantil},
    {"Boleto Bancário", mpBoletoBancario},
    {"Deposito Bancário", mpDepositoBancario},
    {"PIX - Dinâmico", mpPixDinamico},
    {"Transferência Bancária", mpTransferenciaBancaria},
    {"Programa Fidelidade", mpProgramaFidelidade},
    {"Sem Pagamento", mpSemPagamento},
    {"Regime Especial NFF", mpRegimeEspecialNFF},
    {"Outro", mpOutro},
    {"PIX - Estático", mpPixEstatico},
    {"Crédito em Loja", mpCreditoLoja},
    {"Falha de hardware do sistema emissor", mpFalhaHardware}};

// By ordinal, ocVisa to ocOutros.
constexpr std::string_view kOperadoras[] = {
    "Visa", "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo", "Hipercard",
    "Aura", "Cabal", "Alelo", "BanesCard", "CalCard", "Credz", "Discover", "GoodCard",
    "GreenCard", "Hiper", "JcB", "Mais", "MaxVan", "Policard", "RedeCompras", "Sodexo",
    "ValeCard", "Verocheque", "VR", "Ticket", "Outros"};
// Keeps exactly one name for each ordinal from ocVisa to ocOutros, so indexing by the operator
// value stays inside the array; a new brand has to be added to the enum and to this list at the
// same position.
static_assert(std::size(kOperadoras) == ocOutros + 1);

// Used for every layout version other than ve400; only the texts of codes 0 and 1 differ from
// kFrete400.
constexpr Tabela<TpcnModalidadeFrete> kFreteAte310[] = {
    {"0 - EMITENTE", mfContaEmitente},     {"1 - DEST/REM", mfContaDestinatario},
    {"2 - TERCEIROS", mfContaTerceiros},   {"3 - PROP/REMT", mfProprioRemetente},
    {"4 - PROP/DEST", mfProprioDestinatario}, {"9 - SEM FRETE", mfSemFrete}};
// Layout 4.00 texts: code 0 prints REMETENTE and code 1 prints DESTINATARIO, while codes 2 to 9
// keep the older wording.
constexpr Tabela<TpcnModalidadeFrete> kFrete400[] = {
    {"0 - REMETENTE", mfContaEmitente},    {"1 - DESTINATARIO", mfContaDestinatario},
    {"2 - TERCEIROS", mfContaTerceiros},   {"3 - PROP/REMT", mfProprioRemetente},
    {"4 - PROP/DEST", mfProprioDestinatario}, {"9 - SEM FRETE", mfSemFrete}};

constexpr Tabela<TOrigemProcesso> kOrigensProcesso[] = {
    {"SEFAZ", opSefaz},          {"JUSTIÇA FEDERAL", opJusticaFederal},
    {"JUSTIÇA ESTADUAL", opJusticaEstadual}, {"SECEX / RFB", opSecexRFB},
    {"CONFAZ", opConfaz},        {"OUTROS", opOutros}};

// Each text starts with the note's code; 0-OUTROS is listed last, after codes 1 to 3.
constexpr Tabela<TpcnTipoOperacao> kTiposOperacao[] = {
    {"1-VENDA CONCESSIONÁRIA", toVendaConcessionaria},
    {"2-FAT. DIRETO CONS. FINAL", toFaturamentoDireto},
    {"3-VENDA DIRETA", toVendaDireta},
    {"0-OUTROS", toOutros}};

constexpr Tabela<TpcnCondicaoVeiculo> kCondicoesVeiculo[] = {
    {"1-ACABADO", cvAcabado}, {"2-INACABADO", cvInacabado}, {"3-SEMI-ACABADO", cvSemiAcabado}};

constexpr Tabela<TpcnTipoArma> kTiposArma[] = {
    {"0-USO PERMITIDO", taUsoPermitido}, {"1-USO RESTRITO", taUsoRestrito}};

// Vehicle codes, keyed by number.
struct TTextoCodigo {
  // The numeric code as it appears in the note; TextoDoCodigo compares it for exact equality.
  int32_t Codigo;
  std::string_view Texto;
};

// Codes 5 to 8 have no entry, so they print as unknown: 5 gives "5NÃO DEFINIDO".
constexpr TTextoCodigo kRestricoes[] = {
    {0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"},
    {3, "3-RESERVA DE DOMÍNIO"}, {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"}};

// Code 0 has no entry and prints with the feminine form, as "0NÃO DEFINIDA".
constexpr TTextoCodigo kEspecies[] = {
    {1, "01-PASSAGEIRO"}, {2, "02-CARGA"}, {3, "03-MISTO"}, {4, "04-CORRIDA"},
    {5, "05-TRAÇÃO"}, {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}};

constexpr TTextoCodigo kTiposVeiculo[] = {
    {1, "01-BICICLETA"}, {2, "02-CICLOMOTOR"}, {3, "03-MOTONETA"}, {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"}, {6, "06-AUTOMÓVEL"}, {7, "07-MICROONIBUS"}, {8, "08-ONIBUS"},
    {9, "09-BONDE"}, {10, "10-REBOQUE"}, {11, "11-SEMI-REBOQUE"}, {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"}, {14, "14-CAMINHÃO"}, {15, "15-CARROÇA"}, {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"}, {19, "19-TRATOR DE ESTEIRAS"},
    {20, "20-TRATOR MISTO"}, {21, "21-QUADRICICLO"}, {22, "22-CHASSI/PLATAFORMA"},
    {23, "23-CAMINHONETE"}, {24, "24-SIDE-CAR"}, {25, "25-UTILITÁRIO"}, {26, "26-MOTOR-CASA"}};

// Code 0 has no entry, and it is also what any non-numeric color text reads as, so such text
// always prints as unknown.
constexpr TTextoCodigo kCores[] = {
    {1, "01-AMARELO"}, {2, "02-AZUL"}, {3, "03-BEGE"}, {4, "04-BRANCA"}, {5, "05-CINZA"},
    {6, "06-DOURADA"}, {7, "07-GRENÁ"}, {8, "08-LARANJA"}, {9, "09-MARROM"}, {10, "10-PRATA"},
    {11, "11-PRETA"}, {12, "12-ROSA"}, {13, "13-ROXA"}, {14, "14-VERDE"}, {15, "15-VERMELHA"},
    {16, "16-FANTASIA"}};

constexpr TTextoCodigo kCombustiveis[] = {
    {1, "01-ÁLCOOL"}, {2, "02-GASOLINA"}, {3, "03-DIESEL"}, {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"}, {6, "06-ELETRICO/F INTERNA"}, {7, "07-ELETRICO/F EXTERNA"},
    {8, "08-GASOLINA/GNC"}, {9, "09-ÁLCOOL/GNC"}, {10, "10-DIESEL / GNC"},
    {11, "11-VIDE CAMPO OBSERVAÇÃO"}, {12, "12-ÁLCOOL/GNV"}, {13, "13-GASOLINA/GNV"},
    {14, "14-DIESEL/GNV"}, {15, "15-GÁS NATURAL VEICULAR"}, {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"}, {18, "18-GASOLINA/ELÉTRICO"}};

// Each vehicle field uses one fixed form of the two; the calls below show which.
constexpr std::string_view kNaoDefinido = "NÃO DEFINIDO";
constexpr std::string_view kNaoDefinida = "NÃO DEFINIDA";

// The text of `codigo`, or `comoVeio` followed by `naoDefinido`.
template <size_t N>
std::string TextoDoCodigo(int32_t codigo, const TTextoCodigo (&tabela)[N],
                          const std::string& comoVeio, std::string_view naoDefinido) {
  // Linear scan where the first equal code wins; none of the tables repeats a code.
  for (const auto& e : tabela)
    if (e.Codigo == codigo) return std::string(e.Texto);
  // No space is inserted: comoVeio "5" gives "5NÃO DEFINIDO", and an empty comoVeio gives the bare
  // text.
  return comoVeio + std::string(naoDefinido);
}

// A whole-text integer, 0 for anything else (empty, letters, trailing characters).
int32_t InteiroOuZero(const std::string& s) {
  int32_t n = 0;
  // from_chars accepts a leading minus but no plus sign or spaces; an error, including a value out
  // of the int32 range, or leftover text such as "7a" yields 0, while "07" reads as 7.
  const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), n);
  return erro == std::errc() && fim == s.data() + s.size() ? n : 0;
}

}  // namespace

std::string MeioPagamentoParaDescricao(TMeioPagamento meio, const std::string& descricao) {
  // The free description is used only for mpOutro; for any other means it is ignored, and mpOutro
  // with an empty one falls back to "Outro".
  if (meio == mpOutro && !descricao.empty()) return descricao;
  return EnumeradoParaCodigo(meio, kMeiosPagamento);
}

std::string OperadoraCartaoParaNome(TOperadoraCartao operadora) {
  // Any ordinal past the end of the list gives empty text instead of reading beyond the array.
  return operadora < std::size(kOperadoras) ? std::string(kOperadoras[operadora]) : std::string();
}

std::string ModalidadeFreteParaDescricao(TpcnModalidadeFrete modalidade, TpcnVersaoDF versao) {
  // Only ve400 selects the newer texts; every other version value prints the older ones.
  return versao == ve400 ? EnumeradoParaCodigo(modalidade, kFrete400)
                         : EnumeradoParaCodigo(modalidade, kFreteAte310);
}

std::string OrigemProcessoParaDescricao(TOrigemProcesso origem) {
  return EnumeradoParaCodigo(origem, kOrigensProcesso);
}
std::string TipoOperacaoParaDescricao(TpcnTipoOperacao tipo) {
  return EnumeradoParaCodigo(tipo, kTiposOperacao);
}
std::string CondicaoVeiculoParaDescricao(TpcnCondicaoVeiculo condicao) {
  return EnumeradoParaCodigo(condicao, kCondicoesVeiculo);
}
std::string TipoArmaParaDescricao(TpcnTipoArma tipo) {
  return EnumeradoParaCodigo(tipo, kTiposArma);
}

std::string RestricaoVeiculoParaDescricao(int32_t codigo) {
  // The integer is turned into text only for the unknown case: 12 gives "12NÃO DEFINIDO".
  return TextoDoCodigo(codigo, kRestricoes, std::to_string(codigo), kNaoDefinido);
}
std::string EspecieVeiculoParaDescricao(int32_t codigo) {
  return TextoDoCodigo(codigo, kEspecies, std::to_string(codigo), kNaoDefinida);
}
std::string TipoVeiculoParaDescricao(int32_t codigo) {
  return TextoDoCodigo(codigo, kTiposVeiculo, std::to_string(codigo), kNaoDefinido);
}
std::string CorDenatranParaDescricao(const std::string& codigo) {
  // The lookup uses the parsed number, while the unknown text keeps the code exactly as given:
  // "07" and "7" both find "07-GRENÁ", and "X" prints "XNÃO DEFINIDA".
  return TextoDoCodigo(InteiroOuZero(codigo), kCores, codigo, kNaoDefinida);
}
std::string CombustivelParaDescricao(const std::string& codigo) {
  // Same scheme as colors, with the masculine form: "00" reads as 0, finds no entry and prints
  // "00NÃO DEFINIDO".
  return TextoDoCodigo(InteiroOuZero(codigo), kCombustiveis, codigo, kNaoDefinido);
}

std::string CondicaoVINParaDescricao(const std::string& condicao) {
  // The match is exact and case-sensitive, so "r" or " R" fall through to the bare undefined text,
  // which unlike the other vehicle fields has no code in front.
  if (condicao == "R") return "R-REMARCADO";
  if (condicao == "N") return "N-NORMAL";
  return std::string(kNaoDefinida);
}

}  // namespace orv

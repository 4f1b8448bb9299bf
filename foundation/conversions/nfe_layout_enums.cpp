// foundation/conversions/nfe_layout_enums.cpp
#include "foundation/conversions/nfe_layout_enums.h"

#include <iterator>
#include <string_view>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/conversion.h"

namespace orv {

namespace {

// A short name for the row type; the first row of each table is what an unlisted code reads as,
// with ok false.
template <typename T>
using Tabela = TEntradaCodigo<T>;

// The empty row comes last: ipNenhum writes the empty text and "" reads ipNenhum with ok true. An
// unlisted "7" reads ipVista with ok false.
constexpr Tabela<TpcnIndicadorPagamento> kIndicadorPagamento[] = {
    {"0", ipVista}, {"1", ipPrazo}, {"2", ipOutras}, {"", ipNenhum}};

// Codes sit one above the ordinals: fnDevolucao writes "4", and "0" is unlisted, so it reads
// fnNormal.
constexpr Tabela<TpcnFinalidadeNFe> kFinalidadeNFe[] = {
    {"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste}, {"4", fnDevolucao}};

constexpr Tabela<TLocalDestinoOperacao> kLocalDestinoOperacao[] = {
    {"1", ldoInterna}, {"2", ldoInterestadual}, {"3", ldoExterior}};

constexpr Tabela<TOperacaoConsumidorFinal> kOperacaoConsumidorFinal[] = {
    {"0", ocfNormal}, {"1", ocfConsumidorFinal}};

// Codes 6 to 8 are unlisted: "6" reads presNaoSeAplica with ok false, while "9" reads presOutros.
constexpr Tabela<TIndicadorPresenca> kIndicadorPresenca[] = {
    {"0", presNaoSeAplica}, {"1", presPresencial}, {"2", presInternet},
    {"3", presTeleatendimento}, {"4", presEntregaDomicilio}, {"5", presForaEstabelecimento},
    {"9", presOutros}};

// With the empty row first, iiSemOperacao is both the value written as nothing and the fallback of
// unlisted codes; only ok tells them apart.
constexpr Tabela<TindIntermed> kIndIntermed[] = {
    {"", iiSemOperacao}, {"0", iiOperacaoSemIntermediador}, {"1", iiOperacaoComIntermediador}};

// Letter codes compare without regard to case, so "2d" reads mrECF with ok true; mrNenhum writes
// the empty text.
constexpr Tabela<TModeloECFReferenciado> kModeloECFReferenciado[] = {
    {"", mrNenhum}, {"2B", mrMaquinaRegistradora}, {"2C", mrPDV}, {"2D", mrECF}};

// An unlisted code reads ieRelevante, not ieNenhum, because the fallback is the first row; "n"
// reads ieNaoRelevante.
constexpr Tabela<TpcnIndEscala> kIndEscala[] = {
    {"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}};

constexpr Tabela<TComposicaoTotalItem> kComposicaoTotalItem[] = {
    {"0", ctiNaoSomaTotal}, {"1", ctiSomaTotal}};

// Codes are text compared whole, not numbers: "10" reads vtiEntradaSaidaFicta, while "01" is
// unlisted and reads vtiMaritima with ok false.
constexpr Tabela<TViaTransporteImportacao> kViaTransporteImportacao[] = {
    {"1", vtiMaritima}, {"2", vtiFluvial}, {"3", vtiLacustre}, {"4", vtiAerea},
    {"5", vtiPostal}, {"6", vtiFerroviaria}, {"7", vtiRodoviaria}, {"8", vtiConduto},
    {"9", vtiMeiosProprios}, {"10", vtiEntradaSaidaFicta}, {"11", vtiCourier},
    {"12", vtiEmMaos}, {"13", vtiReboque}};

constexpr Tabela<TFormaImportacao> kFormaImportacao[] = {
    {"1", fimContaPropria}, {"2", fimContaOrdem}, {"3", fimEncomenda}};

// toOutros is "0" and listed last, so an unlisted code reads toVendaConcessionaria.
constexpr Tabela<TpcnTipoOperacao> kTipoOperacao[] = {
    {"1", toVendaConcessionaria}, {"2", toFaturamentoDireto}, {"3", toVendaDireta},
    {"0", toOutros}};

constexpr Tabela<TpcnCondicaoVeiculo> kCondicaoVeiculo[] = {
    {"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}};

constexpr Tabela<TpcnTipoArma> kTipoArma[] = {{"0", taUsoPermitido}, {"1", taUsoRestrito}};

constexpr Tabela<TindImport> kIndImport[] = {{"0", iiNacional}, {"1", iiImportado}};

// Code "9" for mfSemFrete follows the run 0 to 4; "5" is unlisted and reads mfContaEmitente.
constexpr Tabela<TpcnModalidadeFrete> kModalidadeFrete[] = {
    {"0", mfContaEmitente}, {"1", mfContaDestinatario}, {"2", mfContaTerceiros},
    {"3", mfProprioRemetente}, {"4", mfProprioDestinatario}, {"9", mfSemFrete}};

// Rows are not in code order, since "20" to "22" follow "99". Each code appears once, so the order
// only fixes the fallback, mpDinheiro. "1" is not "01" and reads mpDinheiro with ok false.
constexpr Tabela<TMeioPagamento> kMeioPagamento[] = {
    {"01", mpDinheiro}, {"02", mpCheque}, {"03", mpCartaoCredito}, {"04", mpCartaoDebito},
    {"05", mpCartaoLoja}, {"10", mpValeAlimentacao}, {"11", mpValeRefeicao},
    {"12", mpValePresente}, {"13", mpValeCombustivel}, {"14", mpDuplicataMercantil},
    {"15", mpBoletoBancario}, {"16", mpDepositoBancario}, {"17", mpPixDinamico},
    {"18", mpTransferenciaBancaria}, {"19", mpProgramaFidelidade}, {"90", mpSemPagamento},
    {"98", mpRegimeEspecialNFF}, {"99", mpOutro}, {"20", mpPixEstatico},
    {"21", mpCreditoLoja}, {"22", mpFalhaHardware}};

// Unlisted codes read ocVisa; only the empty code reads ocNenhuma with ok true.
constexpr Tabela<TOperadoraCartao> kOperadoraCartao[] = {
    {"01", ocVisa}, {"02", ocMasterCard}, {"03", ocAmericanExpress}, {"04", ocSorocred},
    {"05", ocDinersClub}, {"06", ocElo}, {"07", ocHipercard}, {"08", ocAura},
    {"09", ocCabal}, {"10", ocAlelo}, {"11", ocBanesCard}, {"12", ocCalCard},
    {"13", ocCredz}, {"14", ocDiscover}, {"15", ocGoodCard}, {"16", ocGreenCard},
    {"17", ocHiper}, {"18", ocJcB}, {"19", ocMais}, {"20", ocMaxVan},
    {"21", ocPolicard}, {"22", ocRedeCompras}, {"23", ocSodexo}, {"24", ocValeCard},
    {"25", ocVerocheque}, {"26", ocVR}, {"27", ocTicket}, {"99", ocOutros},
    {"", ocNenhuma}};

// opOutros is "9"; codes 5 to 8 are unlisted and read opSefaz.
constexpr Tabela<TOrigemProcesso> kOrigemProcesso[] = {
    {"0", opSefaz}, {"1", opJusticaFederal}, {"2", opJusticaEstadual},
    {"3", opSecexRFB}, {"4", opConfaz}, {"9", opOutros}};

// The empty row is first, so taNenhum writes nothing and is the fallback. The other codes are two
// digits with gaps, so "8" reads taNenhum with ok false.
constexpr Tabela<TtpAto> kTpAto[] = {
    {"", taNenhum}, {"08", taTermoAcordo}, {"10", taRegimeEspecial},
    {"12", taAutorizacaoEspecifica}, {"14", taAjusteSNIEF}, {"15", taConvenioICMS}};

// By ordinal.
constexpr std::string_view kTpGuia[] = {"", "1", "2", "3", "4", "5", "6", "7"};
// One code per ordinal up to tpgGuiaFlorestal, so direct indexing stays in range in both
// directions.
static_assert(std::size(kTpGuia) == tpgGuiaFlorestal + 1);

}  // namespace

// Each writer returns the code of the last row listing v; a value with no row gives the empty
// text.
std::string IndicadorPagamentoParaCodigo(TpcnIndicadorPagamento v) {
  return EnumeradoParaCodigo(v, kIndicadorPagamento);
}
// Each reader compares every row and keeps the last match; T is named because it cannot be
// deduced.
TpcnIndicadorPagamento CodigoParaIndicadorPagamento(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnIndicadorPagamento>(ok, codigo, kIndicadorPagamento);
}
std::string FinalidadeNFeParaCodigo(TpcnFinalidadeNFe v) {
  return EnumeradoParaCodigo(v, kFinalidadeNFe);
}
TpcnFinalidadeNFe CodigoParaFinalidadeNFe(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnFinalidadeNFe>(ok, codigo, kFinalidadeNFe);
}
std::string LocalDestinoOperacaoParaCodigo(TLocalDestinoOperacao v) {
  return EnumeradoParaCodigo(v, kLocalDestinoOperacao);
}
TLocalDestinoOperacao CodigoParaLocalDestinoOperacao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TLocalDestinoOperacao>(ok, codigo, kLocalDestinoOperacao);
}
std::string OperacaoConsumidorFinalParaCodigo(TOperacaoConsumidorFinal v) {
  return EnumeradoParaCodigo(v, kOperacaoConsumidorFinal);
}
TOperacaoConsumidorFinal CodigoParaOperacaoConsumidorFinal(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TOperacaoConsumidorFinal>(ok, codigo, kOperacaoConsumidorFinal);
}
std::string IndicadorPresencaParaCodigo(TIndicadorPresenca v) {
  return EnumeradoParaCodigo(v, kIndicadorPresenca);
}
TIndicadorPresenca CodigoParaIndicadorPresenca(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TIndicadorPresenca>(ok, codigo, kIndicadorPresenca);
}
std::string IndIntermedParaCodigo(TindIntermed v) { return EnumeradoParaCodigo(v, kIndIntermed); }
TindIntermed CodigoParaIndIntermed(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TindIntermed>(ok, codigo, kIndIntermed);
}
std::string ModeloECFReferenciadoParaCodigo(TModeloECFReferenciado v) {
  return EnumeradoParaCodigo(v, kModeloECFReferenciado);
}
TModeloECFReferenciado CodigoParaModeloECFReferenciado(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TModeloECFReferenciado>(ok, codigo, kModeloECFReferenciado);
}

std::string IndEscalaParaCodigo(TpcnIndEscala v) { return EnumeradoParaCodigo(v, kIndEscala); }
TpcnIndEscala CodigoParaIndEscala(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnIndEscala>(ok, codigo, kIndEscala);
}
std::string ComposicaoTotalItemParaCodigo(TComposicaoTotalItem v) {
  return EnumeradoParaCodigo(v, kComposicaoTotalItem);
}
TComposicaoTotalItem CodigoParaComposicaoTotalItem(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TComposicaoTotalItem>(ok, codigo, kComposicaoTotalItem);
}
std::string ViaTransporteImportacaoParaCodigo(TViaTransporteImportacao v) {
  return EnumeradoParaCodigo(v, kViaTransporteImportacao);
}
TViaTransporteImportacao CodigoParaViaTransporteImportacao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TViaTransporteImportacao>(ok, codigo, kViaTransporteImportacao);
}
std::string FormaImportacaoParaCodigo(TFormaImportacao v) {
  return EnumeradoParaCodigo(v, kFormaImportacao);
}
TFormaImportacao CodigoParaFormaImportacao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TFormaImportacao>(ok, codigo, kFormaImportacao);
}

// Each writer and reader pair shares one table, so every value with a row reads back from the code
// it writes.
std::string TipoOperacaoParaCodigo(TpcnTipoOperacao v) {
  return EnumeradoParaCodigo(v, kTipoOperacao);
}
TpcnTipoOperacao CodigoParaTipoOperacao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnTipoOperacao>(ok, codigo, kTipoOperacao);
}
std::string CondicaoVeiculoParaCodigo(TpcnCondicaoVeiculo v) {
  return EnumeradoParaCodigo(v, kCondicaoVeiculo);
}
TpcnCondicaoVeiculo CodigoParaCondicaoVeiculo(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnCondicaoVeiculo>(ok, codigo, kCondicaoVeiculo);
}
std::string TipoArmaParaCodigo(TpcnTipoArma v) { return EnumeradoParaCodigo(v, kTipoArma); }
TpcnTipoArma CodigoParaTipoArma(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnTipoArma>(ok, codigo, kTipoArma);
}
std::string IndImportParaCodigo(TindImport v) { return EnumeradoParaCodigo(v, kIndImport); }
TindImport CodigoParaIndImport(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TindImport>(ok, codigo, kIndImport);
}

std::string ModalidadeFreteParaCodigo(TpcnModalidadeFrete v) {
  return EnumeradoParaCodigo(v, kModalidadeFrete);
}
TpcnModalidadeFrete CodigoParaModalidadeFrete(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnModalidadeFrete>(ok, codigo, kModalidadeFrete);
}
std::string MeioPagamentoParaCodigo(TMeioPagamento v) {
  return EnumeradoParaCodigo(v, kMeioPagamento);
}
TMeioPagamento CodigoParaMeioPagamento(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TMeioPagamento>(ok, codigo, kMeioPagamento);
}
std::string OperadoraCartaoParaCodigo(TOperadoraCartao v) {
  return EnumeradoParaCodigo(v, kOperadoraCartao);
}
TOperadoraCartao CodigoParaOperadoraCartao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TOperadoraCartao>(ok, codigo, kOperadoraCartao);
}

std::string OrigemProcessoParaCodigo(TOrigemProcesso v) {
  return EnumeradoParaCodigo(v, kOrigemProcesso);
}
TOrigemProcesso CodigoParaOrigemProcesso(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TOrigemProcesso>(ok, codigo, kOrigemProcesso);
}
std::string TpAtoParaCodigo(TtpAto v) { return EnumeradoParaCodigo(v, kTpAto); }
TtpAto CodigoParaTpAto(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TtpAto>(ok, codigo, kTpAto);
}

// Indexed by ordinal rather than searched: ordinal 0 gives the empty text and tpgGuiaFlorestal
// gives "7". A value past the table gives the empty text.
std::string TpGuiaParaCodigo(TtpGuia v) {
  return v < std::size(kTpGuia) ? std::string(kTpGuia[v]) : std::string();
}

// Unlike the table readers, the match is exact and case-sensitive, with no ok flag. "" reads
// ordinal 0 and "3" reads ordinal 3, while "03" or " 3" are unlisted.
TtpGuia CodigoParaTpGuia(const std::string& codigo) {
  for (size_t i = 0; i < std::size(kTpGuia); ++i)
    if (kTpGuia[i] == codigo) return static_cast<TtpGuia>(i);
  // An unlisted code raises here instead of falling back to a first entry.
  throw EOrvException("Valor string inválido para TtpGuia: " + codigo);
}

}  // namespace orv

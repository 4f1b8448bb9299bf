// foundation/conversions/nfe_layout_enums.h - enumerations of the coded fields
// of the NF-e and NFC-e (layout 4.00), with their converters.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// --- Identification ---------------------------------------------------------

// indPag; ipNenhum has the empty code.
enum TpcnIndicadorPagamento : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
// finNFe.
enum TpcnFinalidadeNFe : uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
// idDest: internal, interstate or foreign operation.
enum TLocalDestinoOperacao : uint8_t { ldoInterna, ldoInterestadual, ldoExterior };
// indFinal.
enum TOperacaoConsumidorFinal : uint8_t { ocfNormal, ocfConsumidorFinal };
// indPres: buyer's presence.
enum TIndicadorPresenca : uint8_t {
  presNaoSeAplica, presPresencial, presInternet, presTeleatendimento, presEntregaDomicilio,
  presForaEstabelecimento, presOutros
};
// indIntermed: sale through an intermediary's platform.
enum TindIntermed : uint8_t {
  iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador
};
// mod of a referenced fiscal coupon.
enum TModeloECFReferenciado : uint8_t { mrNenhum, mrMaquinaRegistradora, mrPDV, mrECF };

// --- Items and import declarations -----------------------------------------

// indEscala: production at relevant scale.
enum TpcnIndEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
// indTot: whether the item's value enters the note's total.
enum TComposicaoTotalItem : uint8_t { ctiSomaTotal, ctiNaoSomaTotal };
// tpViaTransp: international transport route of an import declaration.
enum TViaTransporteImportacao : uint8_t {
  vtiMaritima, vtiFluvial, vtiLacustre, vtiAerea, vtiPostal, vtiFerroviaria, vtiRodoviaria,
  vtiConduto, vtiMeiosProprios, vtiEntradaSaidaFicta, vtiCourier, vtiEmMaos, vtiReboque
};
// tpIntermedio.
enum TFormaImportacao : uint8_t { fimContaPropria, fimContaOrdem, fimEncomenda };

// --- Vehicles, arms and fuel ------------------------------------------------

// tpOp of a new vehicle's sale.
enum TpcnTipoOperacao : uint8_t {
  toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros
};
// condVeic.
enum TpcnCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
// tpArma.
enum TpcnTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };
// indImport of the fuel's origin.
enum TindImport : uint8_t { iiNacional, iiImportado };

// --- Transport and payment --------------------------------------------------

// modFrete.
enum TpcnModalidadeFrete : uint8_t {
  mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
  mfProprioDestinatario, mfSemFrete
};
// tPag: means of payment.
enum TMeioPagamento : uint8_t {
  mpDinheiro, mpCheque, mpCartaoCredito, mpCartaoDebito, mpCartaoLoja, mpValeAlimentacao,
  mpValeRefeicao, mpValePresente, mpValeCombustivel, mpDuplicataMercantil, mpBoletoBancario,
  mpDepositoBancario, mpPixDinamico, mpTransferenciaBancaria, mpProgramaFidelidade,
  mpSemPagamento, mpRegimeEspecialNFF, mpOutro, mpPixEstatico, mpCreditoLoja, mpFalhaHardware
};
// tBand: card brand; ocNenhuma stands for a payment without a brand.
enum TOperadoraCartao : uint8_t {
  ocVisa, ocMasterCard, ocAmericanExpress, ocSorocred, ocDinersClub, ocElo, ocHipercard,
  ocAura, ocCabal, ocAlelo, ocBanesCard, ocCalCard, ocCredz, ocDiscover, ocGoodCard,
  ocGreenCard, ocHiper, ocJcB, ocMais, ocMaxVan, ocPolicard, ocRedeCompras, ocSodexo,
  ocValeCard, ocVerocheque, ocVR, ocTicket, ocOutros,
  ocNenhuma = 255
};

// --- Process references and agricultural transit guides --------------------

// indProc: origin of a referenced process.
enum TOrigemProcesso : uint8_t {
  opSefaz, opJusticaFederal, opJusticaEstadual, opSecexRFB, opConfaz, opOutros
};
// tpAto: kind of concessive act of a referenced process.
enum TtpAto : uint8_t {
  taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica, taAjusteSNIEF,
  taConvenioICMS
};
// tpGuia of an agricultural transit guide.
enum TtpGuia : uint8_t {
  tpgNenhum, tpgGTA, tpgTTA, tpgDTA, tpgATV, tpgPTV, tpgGTV, tpgGuiaFlorestal
};

// --- Printing and writing options (never in the XML) ------------------------

// Base of the approximate-tax percentage printed on the DANFe and DANFCe.
enum TpcnPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
// When an item's discount and surcharge lines are printed.
enum TpcnImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
// Which unit, quantity and value of an item are printed.
enum TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
// Where the payment information is printed.
enum TpcnInformacoesDePagamento : uint8_t { eipNunca, eipAdicionais, eipQuadro };
// In which environments the writer forces the elements tied to rejections 938
// and 906.
enum TForcarGeracaoTag : uint8_t {
  fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre
};

// --- Converters ---------------------------------------------------------------
// An empty-code member (ipNenhum, iiSemOperacao, ...) writes the empty text and
// the empty code reads as it with `ok` true.

std::string IndicadorPagamentoParaCodigo(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento CodigoParaIndicadorPagamento(bool& ok, const std::string& codigo);
std::string FinalidadeNFeParaCodigo(TpcnFinalidadeNFe v);
TpcnFinalidadeNFe CodigoParaFinalidadeNFe(bool& ok, const std::string& codigo);
std::string LocalDestinoOperacaoParaCodigo(TLocalDestinoOperacao v);
TLocalDestinoOperacao CodigoParaLocalDestinoOperacao(bool& ok, const std::string& codigo);
std::string OperacaoConsumidorFinalParaCodigo(TOperacaoConsumidorFinal v);
TOperacaoConsumidorFinal CodigoParaOperacaoConsumidorFinal(bool& ok, const std::string& codigo);
std::string IndicadorPresencaParaCodigo(TIndicadorPresenca v);
TIndicadorPresenca CodigoParaIndicadorPresenca(bool& ok, const std::string& codigo);
std::string IndIntermedParaCodigo(TindIntermed v);
TindIntermed CodigoParaIndIntermed(bool& ok, const std::string& codigo);
std::string ModeloECFReferenciadoParaCodigo(TModeloECFReferenciado v);
TModeloECFReferenciado CodigoParaModeloECFReferenciado(bool& ok, const std::string& codigo);

std::string IndEscalaParaCodigo(TpcnIndEscala v);
TpcnIndEscala CodigoParaIndEscala(bool& ok, const std::string& codigo);
// "0" is the table's first entry, so an unlisted code reads as ctiNaoSomaTotal.
std::string ComposicaoTotalItemParaCodigo(TComposicaoTotalItem v);
TComposicaoTotalItem CodigoParaComposicaoTotalItem(bool& ok, const std::string& codigo);
std::string ViaTransporteImportacaoParaCodigo(TViaTransporteImportacao v);
TViaTransporteImportacao CodigoParaViaTransporteImportacao(bool& ok, const std::string& codigo);
std::string FormaImportacaoParaCodigo(TFormaImportacao v);
TFormaImportacao CodigoParaFormaImportacao(bool& ok, const std::string& codigo);

std::string TipoOperacaoParaCodigo(TpcnTipoOperacao v);
TpcnTipoOperacao CodigoParaTipoOperacao(bool& ok, const std::string& codigo);
std::string CondicaoVeiculoParaCodigo(TpcnCondicaoVeiculo v);
TpcnCondicaoVeiculo CodigoParaCondicaoVeiculo(bool& ok, const std::string& codigo);
std::string TipoArmaParaCodigo(TpcnTipoArma v);
TpcnTipoArma CodigoParaTipoArma(bool& ok, const std::string& codigo);
std::string IndImportParaCodigo(TindImport v);
TindImport CodigoParaIndImport(bool& ok, const std::string& codigo);

std::string ModalidadeFreteParaCodigo(TpcnModalidadeFrete v);
TpcnModalidadeFrete CodigoParaModalidadeFrete(bool& ok, const std::string& codigo);
std::string MeioPagamentoParaCodigo(TMeioPagamento v);
TMeioPagamento CodigoParaMeioPagamento(bool& ok, const std::string& codigo);
std::string OperadoraCartaoParaCodigo(TOperadoraCartao v);
TOperadoraCartao CodigoParaOperadoraCartao(bool& ok, const std::string& codigo);

std::string OrigemProcessoParaCodigo(TOrigemProcesso v);
TOrigemProcesso CodigoParaOrigemProcesso(bool& ok, const std::string& codigo);
std::string TpAtoParaCodigo(TtpAto v);
TtpAto CodigoParaTpAto(bool& ok, const std::string& codigo);
std::string TpGuiaParaCodigo(TtpGuia v);
// Matches exactly (letter case and blanks count); an unlisted code raises
// EOrvException "Valor string inválido para TtpGuia: " followed by the code.
TtpGuia CodigoParaTpGuia(const std::string& codigo);

}  // namespace orv

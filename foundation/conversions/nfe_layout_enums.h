// foundation/conversions/nfe_layout_enums.h - enumerations of the coded fields
// of the NF-e and NFC-e (layout 4.00).
#pragma once
#include <cstdint>

namespace orv {

// tpOp of a new vehicle's sale.
enum TpcnTipoOperacao : uint8_t {
  toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros
};
// condVeic.
enum TpcnCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
// tpArma.
enum TpcnTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };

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

// indProc: origin of a referenced process.
enum TOrigemProcesso : uint8_t {
  opSefaz, opJusticaFederal, opJusticaEstadual, opSecexRFB, opConfaz, opOutros
};

}  // namespace orv

// nfe/document/writer/nfe_writer_payment.cpp - cobr (Y01) with fat and dup,
// and pag (YA01) with detPag and card.
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

void TNFeW::GerarCobr() {
  const TCobr& cobr = NFe.cobr;
  const TFat& fat = cobr.fat;
  // A fatura exists when nFat is non-blank or any of vOrig, vDesc and vLiq is positive. Zero or
  // negative amounts alone do not count.
  const bool temFatura = !Branco(fat.nFat) || fat.vOrig > kZero || fat.vDesc > kZero ||
                         fat.vLiq > kZero;
  // cobr is omitted only when there is neither a fatura nor any dup entry, so a cobr holding only
  // dup groups is possible.
  if (!temFatura && cobr.dup.Count() == 0) return;
  Gerador.EscreverTagGrupo("cobr", "Y01");
  if (temFatura) {
    // The fat fields are passed occurrence 1 only when Opcoes.CamposFatObrigatorios is set and the
    // layout is 4.00 or later. Otherwise they get 0.
    const int32_t occ = Opcoes.CamposFatObrigatorios && Versao() >= 4.00 ? 1 : 0;
    Gerador.EscreverTagGrupo("fat", "Y02");
    Campo(fcTexto, "Y03", "nFat", 1, 60, occ, fat.nFat, "Número da fatura");
    Campo(fcDecimal2, "Y04", "vOrig", 1, 15, occ, fat.vOrig, "Valor Original da Fatura");
    Campo(fcDecimal2, "Y05", "vDesc", 1, 15, occ, fat.vDesc, "Valor do desconto");
    Campo(fcDecimal2, "Y06", "vLiq", 1, 15, occ, fat.vLiq, "Valor Líquido da Fatura");
    Gerador.EscreverTagGrupo("/fat", "");
  }
  // From layout 4.00, nDup and dVenc get occurrence 1. vDup below always gets 1.
  const int32_t occDup = Versao() >= 4.00 ? 1 : 0;
  for (const auto& dup : cobr.dup) {
    Gerador.EscreverTagGrupo("dup", "Y07");
    Campo(fcTexto, "Y08", "nDup", 1, 60, occDup, dup->nDup, "Número da duplicata");
    Campo(fcData, "Y09", "dVenc", 10, 10, occDup, dup->dVenc, "Data de vencimento");
    Campo(fcDecimal2, "Y10", "vDup", 1, 15, 1, dup->vDup, "Valor da duplicata");
    Gerador.EscreverTagGrupo("/dup", "");
  }
  // AlertaLimite receives the dup count and the limit 120 once the loop ends.
  AlertaLimite("Y07", "dup", kNumeroDoItem, cobr.dup.Count(), 120);
  Gerador.EscreverTagGrupo("/cobr", "");
}

void TNFeW::GerarPag() {
  const TpagCollection& pag = NFe.pag;
  // From 4.00 one pag holds every detPag; before, each payment is a pag.
  const bool detalhado = Versao() >= 4.00;
  // The element name for each payment depends on the layout, as does the ID in the loop:
  // detPag/YA01a from 4.00, pag/YA01 before.
  const std::string grupo = detalhado ? "detPag" : "pag";
  // In the detailed layout a single outer pag is opened before the loop. With no payments it then
  // holds only vTroco, while older layouts write nothing.
  if (detalhado) Gerador.EscreverTagGrupo("pag", "YA01");
  for (const auto& item : pag) {
    const TpagCollectionItem& p = *item;
    Gerador.EscreverTagGrupo(grupo, detalhado ? "YA01a" : "YA01");
    // indPag exists only inside detPag.
    if (detalhado)
      Campo(fcTexto, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoParaCodigo(p.indPag),
            "Indicador da forma de pagamento");
    Campo(fcTexto, "YA02", "tPag", 2, 2, 1, MeioPagamentoParaCodigo(p.tPag), "Forma de Pagamento");
    Campo(fcTexto, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    Campo(fcDecimal2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
    Campo(fcData, "YA03a", "dPag", 10, 10, 0, p.dPag,
          "Data de pagamento do Documento de Arrecadação");
    // CNPJPag and UFPag are written as a pair, both with occurrence 1, as soon as either one is
    // filled.
    if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
      Campo(fcTexto, "YA03c", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
      Campo(fcTexto, "YA03d", "UFPag", 2, 2, 1, p.UFPag,
            "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/"
            "recebido");
    }
    // The card group appears only when tpIntegra converts to a non-empty code. The same code is
    // then written as YA04a.
    if (!IntegracaoPagamentoParaCodigo(p.tpIntegra).empty()) {
      Gerador.EscreverTagGrupo("card", "YA04");
      Campo(fcTexto, "YA04a", "tpIntegra", 1, 1, 1, IntegracaoPagamentoParaCodigo(p.tpIntegra),
            "Tipo de Integração para pagamento");
      Campo(fcTexto, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
      Campo(fcTexto, "YA06", "tBand", 2, 2, 0, OperadoraCartaoParaCodigo(p.tBand),
            "Bandeira da Operadora de Cartão");
      Campo(fcTexto, "YA07", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
      Campo(fcTexto, "YA07a", "CNPJReceb", 14, 14, 0, p.CNPJReceb,
            "CNPJ do beneficiário do pagamento");
      Campo(fcTexto, "YA07b", "idTermPag", 0, 40, 0, p.idTermPag,
            "Identificador do terminal de pagamento");
      Gerador.EscreverTagGrupo("/card", "");
    }
    // Closes whichever element was opened for this payment, detPag or pag.
    Gerador.EscreverTagGrupo("/" + grupo, "");
  }
  // vTroco and the closing pag tag come after all detPag entries, and only in the detailed layout.
  if (detalhado) {
    Campo(fcDecimal2, "YA09", "vTroco", 1, 15, 0, pag.vTroco, "Valor do Pagamento");
    Gerador.EscreverTagGrupo("/pag", "");
  }
  // AlertaLimite receives the payment count and the limit 100.
  AlertaLimite("YA01", "pag", "", pag.Count(), 100);
}

}  // namespace orv

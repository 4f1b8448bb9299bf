// nfe/document/rules/nfce_rules.cpp - what a consumer note (model 65) may not
// carry: entry, interstate or taxpayer operations, freight, billing,
// purchase and sugar-cane data.
#include <array>
#include <string_view>

#include "foundation/util/text_utils.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

namespace {

// States that refuse home delivery; none does today, so the entry matches no
// real state.
constexpr std::array<std::string_view, 1> kUFsSemEntregaDomicilio = {"XX"};

// The only entry is "XX", so this returns true only for that literal and rule 785 cannot fire for
// a real state.
bool UFSemEntregaDomicilio(const std::string& UF) {
  for (std::string_view Sigla : kUFsSemEntregaDomicilio)
    if (UF == Sigla) return true;
  return false;
}

// Any one filled carrier field counts as a carrier being informed.
bool TransportadorInformado(const TTransporta& T) {
  return Preenchido(T.CNPJCPF) || Preenchido(T.xNome) || Preenchido(T.IE) ||
         Preenchido(T.xEnder) || Preenchido(T.xMun) || Preenchido(T.UF);
}

}  // namespace

// Called only for model 65 notes. Home delivery (presEntregaDomicilio) is the one presence type
// that relaxes the freight and carrier rules and adds rules 785, 786 and 787.
void RegrasDaNFCe(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TIde& ide = NFe.ide;
  const TpcnTipoEmissao tpEmis = ide.tpEmis;
  const bool EntregaDomicilio = ide.indPres == presEntregaDomicilio;
  const TTransp& Transp = NFe.transp;
  const TFat& Fat = NFe.cobr.fat;
  const TretTransp& Ret = Transp.retTransp;
  const Currency Zero;

  // The limit is ten minutes before the assumed reception, which is itself five minutes after now.
  // With the clock at 12:00, reception is 12:05 and an emission before 11:55 fails. Off-line and
  // other contingency types are exempt.
  Run.Regra(ide.dhEmi < Run.Recebimento - 10.0 / (24 * 60) &&
                (tpEmis == teNormal || tpEmis == teSCAN || tpEmis == teSVCAN ||
                 tpEmis == teSVCRS),
            "704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
  // Any non-zero entry/exit time is rejected on a consumer note.
  Run.Regra(ide.dhSaiEnt != 0, "705-Rejeição: NFC-e com data de entrada/saída");
  Run.Regra(ide.tpNF == tnEntrada, "706-Rejeição: NFC-e para operação de entrada");
  Run.Regra(ide.idDest != ldoInterna,
            "707-NFC-e para operação interestadual ou com o exterior");
  // Only the NFC-e and electronic-message print formats are accepted.
  Run.Regra(ide.tpImp != tiNFCe && ide.tpImp != tiMsgEletronica,
            "709-Rejeição: NFC-e com formato de DANFE inválido");
  Run.Regra(tpEmis == teSCAN, "782-Rejeição: NFC-e não é autorizada pelo SCAN");
  Run.Regra(tpEmis == teSVCAN || tpEmis == teSVCRS,
            "783-Rejeição: NFC-e não é autorizada pela SVC");
  Run.Regra(ide.finNFe != fnNormal, "715-Rejeição: Rejeição: NFC-e com finalidade inválida");
  Run.Regra(ide.indFinal == ocfNormal,
            "716-Rejeição: NFC-e em operação não destinada a consumidor final");
  // Only presential operations or home delivery are accepted.
  Run.Regra(ide.indPres != presPresencial && !EntregaDomicilio,
            "717-Rejeição: NFC-e em operação não presencial");
  Run.Regra(EntregaDomicilio && UFSemEntregaDomicilio(NFe.emit.enderEmit.UF),
            "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
  Run.Regra(ide.NFref.Count() > 0, "708-Rejeição: NFC-e não pode referenciar documento fiscal");
  Run.Regra(Preenchido(NFe.emit.IEST),
            "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
  // A street in either the delivery place or the recipient's address is enough to satisfy this
  // rule.
  Run.Regra(EntregaDomicilio && !Preenchido(NFe.entrega.xLgr) &&
                !Preenchido(NFe.dest.enderDest.xLgr),
            "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
  Run.Regra(NFe.dest.indIEDest != cdNaoContribuinte,
            "789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
  Run.Regra(Preenchido(NFe.dest.IE), "729-Rejeição: NFC-e com informação da IE do destinatário");
  Run.Regra(Preenchido(NFe.dest.ISUF), "730-Rejeição: NFC-e com Inscrição Suframa");
  // Freight, and carrier data, are accepted only for home delivery, which instead requires the
  // carrier's document and name.
  Run.Regra(Transp.modFrete != mfSemFrete && !EntregaDomicilio, "753-Rejeição: NFC-e com Frete");
  Run.Regra(!EntregaDomicilio && TransportadorInformado(Transp.transporta),
            "754-Rejeição: NFC-e com dados do Transportador");
  Run.Regra(EntregaDomicilio &&
                (!Preenchido(Transp.transporta.CNPJCPF) || !Preenchido(Transp.transporta.xNome)),
            "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
  // Any non-zero retention value, a CFOP, or a city code raises 755.
  Run.Regra(Ret.vServ > Zero || Ret.vBCRet > Zero || Ret.pICMSRet > Zero ||
                Ret.vICMSRet > Zero || Preenchido(Ret.CFOP) || Ret.cMunFG > 0,
            "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
  Run.Regra(VeiculoInformado(Transp.veicTransp),
            "756-Rejeição: NFC-e com dados do veículo de Transporte");
  Run.Regra(Transp.reboque.Count() > 0,
            "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
  Run.Regra(Preenchido(Transp.vagao), "758-Rejeição: NFC-e com dados do Vagão de Transporte");
  Run.Regra(Preenchido(Transp.balsa), "759-Rejeição: NFC-e com dados da Balsa de Transporte");
  // Any invoice field or any instalment counts as billing data.
  Run.Regra(Preenchido(Fat.nFat) || Fat.vOrig > Zero || Fat.vDesc > Zero || Fat.vLiq > Zero ||
                NFe.cobr.dup.Count() > 0,
            "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
  Run.Regra(NFe.pag.Count() == 0,
            "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
  // The three purchase fields are trimmed and joined, so the rule fails if any one of them holds
  // text.
  Run.Regra(Preenchido(Trim(NFe.compra.xNEmp) + Trim(NFe.compra.xPed) + Trim(NFe.compra.xCont)),
            "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
  Run.Regra(Preenchido(NFe.cana.safra) || Preenchido(NFe.cana.ref) ||
                NFe.cana.forDia.Count() > 0 || NFe.cana.deduc.Count() > 0,
            "763-Rejeição: NFC-e com dados de aquisição de Cana");
}

}  // namespace orv

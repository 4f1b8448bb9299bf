// nfe/document/writer/nfe_writer_totals.cpp - total (W01): ICMSTot, ISSQNtot
// and retTrib.
#include "foundation/conversions/general_enums.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

// Writes the W01 total group, calling the three sub-writers in the order their groups must appear.
// ICMSTot is always written. ISSQNtot and retTrib each return without output unless one of their
// own checked values is above zero.
void TNFeW::GerarTotal() {
  Gerador.EscreverTagGrupo("total", "W01");
  GerarICMSTot();
  GerarISSQNtot();
  GerarRetTrib();
  Gerador.EscreverTagGrupo("/total", "");
}

// Fields are emitted in call order, which is their tag order inside ICMSTot, so moving a call
// moves the tag. Fields that exist only in later layouts are added by comparing Versao() against
// 3.10 and 4.00.
void TNFeW::GerarICMSTot() {
  const TICMSTot& t = NFe.total.ICMSTot;
  // Fixes what every field here shares: two decimals and a length of 1 to 15. The occ argument is
  // passed on as Campo's occurrence value, 1 or 0 per field.
  auto valor = [&](const char* ID, const char* TAG, int32_t occ, Currency v, const char* desc) {
    Campo(fcDecimal2, ID, TAG, 1, 15, occ, v, desc);
  };
  Gerador.EscreverTagGrupo("ICMSTot", "W02");
  valor("W03", "vBC", 1, t.vBC, "Valor da BC do ICMS");
  valor("W04", "vICMS", 1, t.vICMS, "Valor do ICMS");
  // 3.10 adds vICMSDeson and the three interstate destination/sender values. For a 3.10 document,
  // W04a to W04g are written but vFCP is not, because 3.10 is below 4.00. For a 2.00 document,
  // none of these fields are written.
  if (Versao() >= 3.10) {
    valor("W04a", "vICMSDeson", 1, t.vICMSDeson, "Valor do ICMS Desoneração");
    valor("W04c", "vFCPUFDest", 0, t.vFCPUFDest, "Valor do ICMS");
    valor("W04e", "vICMSUFDest", 0, t.vICMSUFDest, "Valor do ICMS");
    valor("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet, "Valor do ICMS");
  }
  // vFCP sits between vICMSUFRemet and vBCST. It needs its own version test because it belongs to
  // 4.00 only, not to 3.10.
  if (Versao() >= 4.00)
    valor("W04h", "vFCP", 1, t.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  valor("W05", "vBCST", 1, t.vBCST, "Valor da BC do ICMS ST");
  valor("W06", "vST", 1, t.vST, "Valor TOTAL Icms substituição Tributária");
  if (Versao() >= 4.00) {
    valor("W06a", "vFCPST", 1, t.vFCPST, "Valor do FCP retido por Substituição Tributária");
    valor("W06b", "vFCPSTRet", 1, t.vFCPSTRet, "Valor do FCP retido por Substituição Tributária");
    // The single-phase quantities of the totals have two places.
    valor("W06b1", "qBCMono", 0, t.qBCMono, "Quantidade tributada");
    // Each single-phase quantity is followed by its matching ICMS value: qBCMono then vICMSMono,
    // and so on. All six pass occurrence 0, unlike the FCP values just above.
    valor("W06c", "vICMSMono", 0, t.vICMSMono, "Valor do ICMS próprio");
    valor("W06c1", "qBCMonoReten", 0, t.qBCMonoReten, "Quantidade tributada sujeita a retenção");
    valor("W06d", "vICMSMonoReten", 0, t.vICMSMonoReten, "Valor do ICMS com retenção");
    valor("W06d1", "qBCMonoRet", 0, t.qBCMonoRet, "Quantidade tributada retida anteriormente");
    valor("W06e", "vICMSMonoRet", 0, t.vICMSMonoRet, "Valor do ICMS retido anteriormente");
  }
  valor("W07", "vProd", 1, t.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  valor("W08", "vFrete", 1, t.vFrete, "Valor Total do Frete");
  valor("W09", "vSeg", 1, t.vSeg, "Valor Total do Seguro");
  valor("W10", "vDesc", 1, t.vDesc, "Valor do desconto");
  valor("W11", "vII", 1, t.vII, "Valor do Imposto de Importação");
  valor("W12", "vIPI", 1, t.vIPI, "Valor do Imposto sobre Produtos Industrializados");
  // vIPIDevol is inserted between vIPI and vPIS only from 4.00. Older layouts go straight from
  // vIPI to vPIS.
  if (Versao() >= 4.00) valor("W12a", "vIPIDevol", 1, t.vIPIDevol, "Valor do IPI Devolvido");
  valor("W13", "vPIS", 1, t.vPIS, "Valor do PIS");
  valor("W14", "vCOFINS", 1, t.vCOFINS, "Valor do COFINS");
  valor("W15", "vOutro", 1, t.vOutro, "Outras Despesas Acessórias");
  valor("W16", "vNF", 1, t.vNF, "Valor Total do DF-e");
  // vTotTrib is the only field after vNF and, unlike vNF, passes occurrence 0.
  valor("W16a", "vTotTrib", 0, t.vTotTrib, "Valor Aproximado Total de Tributos");
  Gerador.EscreverTagGrupo("/ICMSTot", "");
}

// The whole ISSQNtot group is skipped unless one of vServ, vBC, vISS, vPIS or vCOFINS is above
// zero. For example, totals whose only non-zero value is vDeducao produce no group, because
// vDeducao is not part of the test.
void TNFeW::GerarISSQNtot() {
  const TISSQNtot& t = NFe.total.ISSQNtot;
  if (!(t.vServ > kZero || t.vBC > kZero || t.vISS > kZero || t.vPIS > kZero ||
        t.vCOFINS > kZero))
    return;
  // Unlike ICMSTot's lambda, this one fixes occurrence at 0 for every value field.
  auto valor = [&](const char* ID, const char* TAG, Currency v, const char* desc) {
    Campo(fcDecimal2, ID, TAG, 1, 15, 0, v, desc);
  };
  Gerador.EscreverTagGrupo("ISSQNtot", "W17");
  valor("W18", "vServ", t.vServ,
        "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do "
        "Serviço");
  valor("W19", "vBC", t.vBC, "Valor da BC do ICMS");
  valor("W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço");
  valor("W21", "vPIS", t.vPIS, "Valor do PIS");
  valor("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS");
  if (Versao() >= 3.10) {
    // dCompet is written as a date of exactly 10 characters with occurrence 1. Only the 3.10 and
    // later layouts include it.
    Campo(fcData, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da Prestação do Serviço");
    valor("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
    valor("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
    valor("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
    valor("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
    valor("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
    // The regime enum is converted to its one-character code. When the conversion gives "0", the
    // cRegTrib tag is not written at all.
    const std::string regime = RegimeEspecialISSQNParaCodigo(t.cRegTrib);
    if (regime != "0")
      Campo(fcTexto, "W22g", "cRegTrib", 1, 1, 0, regime,
            "Código do Regime Especial de Tributação");
  }
  Gerador.EscreverTagGrupo("/ISSQNtot", "");
}

// Same gate as ISSQNtot: retTrib is written only if at least one of its seven values is above
// zero. Once written, every value is emitted with occurrence 0.
void TNFeW::GerarRetTrib() {
  const TretTrib& t = NFe.total.retTrib;
  if (!(t.vRetPIS > kZero || t.vRetCOFINS > kZero || t.vRetCSLL > kZero || t.vBCIRRF > kZero ||
        t.vIRRF > kZero || t.vBCRetPrev > kZero || t.vRetPrev > kZero))
    return;
  auto valor = [&](const char* ID, const char* TAG, Currency v, const char* desc) {
    Campo(fcDecimal2, ID, TAG, 1, 15, 0, v, desc);
  };
  Gerador.EscreverTagGrupo("retTrib", "W23");
  valor("W24", "vRetPIS", t.vRetPIS, "Valor Retido do PIS");
  valor("W25", "vRetCOFINS", t.vRetCOFINS, "Valor Retido do COFINS");
  valor("W26", "vRetCSLL", t.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  valor("W27", "vBCIRRF", t.vBCIRRF, "Base de Cálculo do IRRF");
  valor("W28", "vIRRF", t.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  valor("W29", "vBCRetPrev", t.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
  valor("W30", "vRetPrev", t.vRetPrev, "Valor da Retenção da Previdência Social");
  Gerador.EscreverTagGrupo("/retTrib", "");
}

}  // namespace orv

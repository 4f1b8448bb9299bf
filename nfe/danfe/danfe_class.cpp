// nfe/danfe/danfe_class.cpp
#include "nfe/danfe/danfe_class.h"

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/printed_descriptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/document/nfe.h"

namespace orv {

namespace {

// Bounds check shared by every per-item text builder: a negative index or one past the end of det
// makes them return an empty string rather than index det.
bool ItemValido(const TNFe& ANFe, int32_t AItem) { return AItem >= 0 && AItem < ANFe.det.Count(); }

// An empty mask leaves the formatting to FormatFloatBr's default; callers pass FloatMask(3) or
// FloatMask(4) where quantities need fixed decimals.
std::string Fmt(Currency v, const std::string& mascara = "") { return FormatFloatBr(v.ToDouble(), mascara); }

// Adds one reference: the label once, then each text in parentheses,
// separated by a comma.
void AdicionarReferencia(std::string& AResultado, const std::string& ARotulo, const std::string& ATexto) {
  // Example: with an empty result, label "NFe Ref.:" and text "A" give "NFe Ref.:(A)". The same
  // label with "B" gives "NFe Ref.:(A), (B)". Then "CTe Ref.:" with "C" appends ", CTe Ref.:(C)".
  // The find searches the whole result, so a label already present anywhere is not written again.
  if (AResultado.empty())
    AResultado = ARotulo;
  else if (AResultado.find(ARotulo) != std::string::npos)
    AResultado += ", ";
  else
    AResultado += ", " + ARotulo;
  AResultado += "(" + ATexto + ")";
}

}  // namespace

TOrvNFeDANFEClass::TOrvNFeDANFEClass(TComponent* AOwner) : TOrvDFeDANFeReport(AOwner) {
  // By default only these seven vehicle fields are printed; the other vehicle flags stay off until
  // a caller sets them.
  for (TDetVeiculo v : {dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab})
    DetVeiculos.set(v);
  // set() with no argument turns on every flag, so medicine, weapon, fuel and traceability details
  // print all their fields by default.
  DetMedicamentos.set();
  DetArmamentos.set();
  DetCombustiveis.set();
  DetRastros.set();
}

void TOrvNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos AValue) {
  FTributosPercentual = AValue;
  // Switching to any mode other than ptPersonalizado clears the custom percentage, so a stale
  // value cannot survive a mode change.
  if (AValue != ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

void TOrvNFeDANFEClass::SetTributosPercentualPersonalizado(double AValue) {
  // The custom value is kept only when the mode is already ptPersonalizado. Callers must therefore
  // set the mode first; otherwise the value is stored as 0.
  FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? AValue : 0;
}

std::string TOrvNFeDANFEClass::TextoAdicionalProduto(const TNFe& ANFe, int32_t AItem) {
  // The base text comes first, then the approximate taxes. The specific details follow only when
  // enabled, and each detail builder returns an empty string when its group does not apply.
  std::string r = TOrvDFeDANFeReport::TextoAdicionalProduto(ANFe, AItem) + TextoTributosAproximados(ANFe, AItem);
  if (ImprimeDetalhamentoEspecifico)
    r += TextoDetalheVeiculo(ANFe, AItem) + TextoDetalheMedicamento(ANFe, AItem) + TextoDetalheRastro(ANFe, AItem) +
         TextoDetalheArmamento(ANFe, AItem) + TextoDetalheCombustivel(ANFe, AItem);
  return r;
}

std::string TOrvNFeDANFEClass::TextoDetalheVeiculo(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return "";
  const TveicProd& v = ANFe.det[AItem].prod.veicProd;
  // An empty chassi is taken to mean the item has no vehicle data.
  if (v.chassi.empty()) return "";
  const std::string sep = SeparadorDetalhamentos();
  // The array order is the print order. Every description is built even when its flag is off.
  const std::pair<TDetVeiculo, std::string> entradas[] = {
      {dv_tpOp, "TIPO DA OPERAÇÃO: " + TipoOperacaoParaDescricao(v.tpOp)},
      {dv_chassi, "CHASSI: " + v.chassi},
      {dv_cCor, "CÓDIGO DA COR: " + v.cCor},
      {dv_xCor, "NOME DA COR: " + v.xCor},
      {dv_pot, "POTÊNCIA DO MOTOR: " + v.pot},
      {dv_cilin, "CILINDRADAS: " + v.cilin},
      {dv_pesoL, "PESO LÍQUIDO: " + v.pesoL},
      {dv_pesoB, "PESO BRUTO: " + v.pesoB},
      {dv_nSerie, "NÚMERO DE SÉRIE: " + v.nSerie},
      {dv_tpComb, "COMBUSTÍVEL: " + CombustivelParaDescricao(v.tpComb)},
      {dv_nMotor, "NÚMERO DO MOTOR: " + v.nMotor},
      {dv_CMT, "CAP. MÁX. TRAÇÃO: " + v.CMT},
      {dv_dist, "DISTÂNCIA ENTRE EIXOS: " + v.dist},
      {dv_anoMod, "ANO DO MODELO: " + std::to_string(v.anoMod)},
      {dv_anoFab, "ANO DE FABRICAÇÃO: " + std::to_string(v.anoFab)},
      {dv_tpPint, "TIPO DE PINTURA: " + v.tpPint},
      {dv_tpVeic, "TIPO DE VEÍCULO: " + TipoVeiculoParaDescricao(v.tpVeic)},
      {dv_espVeic, "ESPÉCIE DO VEÍCULO: " + EspecieVeiculoParaDescricao(v.espVeic)},
      {dv_VIN, "VIN (CHASSI): " + CondicaoVINParaDescricao(v.VIN)},
      {dv_condVeic, "CONDIÇÃO DO VEÍCULO: " + CondicaoVeiculoParaDescricao(v.condVeic)},
      {dv_cMod, "CÓDIGO MARCA MODELO: " + v.cMod},
      {dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: " + CorDenatranParaDescricao(v.cCorDENATRAN)},
      {dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: " + std::to_string(v.lota)},
      {dv_tpRest, "RESTRIÇÃO: " + RestricaoVeiculoParaDescricao(v.tpRest)},
  };
  // The result starts with a separator and each enabled entry is followed by one. For example,
  // with only chassi and xCor on: sep + "CHASSI: X" + sep + "NOME DA COR: Y" + sep. With every
  // flag off, only the leading separator is returned.
  std::string r = sep;
  for (const auto& [membro, texto] : entradas)
    if (DetVeiculos.test(membro)) r += texto + sep;
  return r;
}

std::string TOrvNFeDANFEClass::TextoDetalheMedicamento(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return "";
  const auto& meds = ANFe.det[AItem].prod.med;
  if (meds.Count() == 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string r = sep;
  for (int32_t i = 0; i < meds.Count(); ++i) {
    const TmedCollectionItem& m = meds[i];
    // For layout version 4 and above, only the ANVISA registration is printed and the lot flags
    // are ignored. Older layouts print lot, quantity and dates according to their flags.
    if (ANFe.infNFe.versao >= 4) {
      r += "Registro ANVISA " + m.cProdANVISA + sep;
    } else {
      if (DetMedicamentos.test(dm_nLote)) r += "LOTE: " + m.nLote + sep;
      if (DetMedicamentos.test(dm_qLote)) r += "QTD: " + Fmt(m.qLote, FloatMask(3)) + sep;
      if (DetMedicamentos.test(dm_dFab)) r += "FAB: " + FormatDateBr(m.dFab) + sep;
      if (DetMedicamentos.test(dm_dVal)) r += "VAL: " + FormatDateBr(m.dVal) + sep;
    }
    // The maximum consumer price is checked for both layouts and is printed only when its flag is
    // on and the value is positive.
    if (DetMedicamentos.test(dm_vPMC) && m.vPMC > Currency()) r += "PMC: R$" + Fmt(m.vPMC) + sep;
  }
  return r;
}

std::string TOrvNFeDANFEClass::TextoDetalheArmamento(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return "";
  const auto& armas = ANFe.det[AItem].prod.arma;
  if (armas.Count() == 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string r = sep;
  // Each weapon gets its own block of enabled fields, always in the same order.
  for (int32_t i = 0; i < armas.Count(); ++i) {
    const TarmaCollectionItem& a = armas[i];
    if (DetArmamentos.test(da_tpArma)) r += "TIPO DE ARMA: " + TipoArmaParaDescricao(a.tpArma) + sep;
    if (DetArmamentos.test(da_nSerie)) r += "No. SÉRIE ARMA: " + a.nSerie + sep;
    if (DetArmamentos.test(da_nCano)) r += "No. SÉRIE CANO: " + a.nCano + sep;
    if (DetArmamentos.test(da_descr)) r += "DESCRIÇÃO ARMA: " + a.descr + sep;
  }
  return r;
}

std::string TOrvNFeDANFEClass::TextoDetalheCombustivel(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return "";
  const TComb& c = ANFe.det[AItem].prod.comb;
  // A non-positive ANP product code is treated as no fuel data, so nothing is printed.
  if (c.cProdANP <= 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string r = sep;
  if (DetCombustiveis.test(dc_cProdANP)) r += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + sep;
  if (DetCombustiveis.test(dc_CODIF) && !c.CODIF.empty()) r += "AUTORIZAÇÃO/CODIF: " + c.CODIF + sep;
  if (DetCombustiveis.test(dc_qTemp) && c.qTemp > Currency())
    r += "QTD. FATURADA TEMP. AMBIENTE: " + Fmt(c.qTemp, FloatMask(4)) + sep;
  if (DetCombustiveis.test(dc_UFCons)) r += "UF DE CONSUMO: " + c.UFCons + sep;
  // The whole CIDE group is skipped unless the taxable quantity is positive, even when its flags
  // are on.
  if (c.CIDE.qBCProd > Currency()) {
    if (DetCombustiveis.test(dc_qBCProd)) r += "BASE DE CÁLCULO CIDE: " + Fmt(c.CIDE.qBCProd, FloatMask(4)) + sep;
    if (DetCombustiveis.test(dc_vAliqProd)) r += "ALÍQUOTA CIDE: " + Fmt(c.CIDE.vAliqProd, FloatMask(4)) + sep;
    if (DetCombustiveis.test(dc_vCIDE)) r += "VALOR CIDE: " + Fmt(c.CIDE.vCIDE) + sep;
  }
  const Tencerrante& e = c.encerrante;
  // The meter-reading block appears only when a nozzle number is positive. Inside it the pump is
  // optional, but the tank and both readings are always printed.
  if (e.nBico > 0) {
    r += "ENCERRANTE" + sep + "BICO: " + std::to_string(e.nBico) + sep;
    if (e.nBomba > 0) r += "BOMBA: " + std::to_string(e.nBomba) + sep;
    r += "TANQUE: " + std::to_string(e.nTanque) + sep + "NO INÍCIO: " + Fmt(e.vEncIni, FloatMask(3)) + sep +
         "NO FINAL: " + Fmt(e.vEncFin, FloatMask(3)) + sep;
  }
  return r;
}

std::string TOrvNFeDANFEClass::TextoDetalheRastro(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return "";
  const auto& rastros = ANFe.det[AItem].prod.rastro;
  // Unlike the other detail builders, this one returns nothing when no flag is set, so no lone
  // separator is emitted.
  if (DetRastros.none() || rastros.Count() == 0) return "";
  const std::string sep = SeparadorDetalhamentos();
  std::string r = sep;
  for (int32_t i = 0; i < rastros.Count(); ++i) {
    const TRastroCollectionItem& x = rastros[i];
    if (DetRastros.test(dr_nLote)) r += "LOTE: " + x.nLote + sep;
    if (DetRastros.test(dr_qLote)) r += "QTD: " + Fmt(x.qLote, FloatMask(3)) + sep;
    if (DetRastros.test(dr_dFab)) r += "FAB: " + FormatDateBr(x.dFab) + sep;
    if (DetRastros.test(dr_dVal)) r += "VAL: " + FormatDateBr(x.dVal) + sep;
    if (DetRastros.test(dr_cAgreg) && !x.cAgreg.empty()) r += "C.AGREGAÇÃO: " + x.cAgreg + sep;
  }
  return r;
}

// Example in percentage mode: a discount of 5 on a unit value of 10 and a quantity of 5 gives 5 *
// 100 / 50 = 10.
double TOrvNFeDANFEClass::ValorDescontoImpresso(Currency ADesconto, double AValorUnitario, double AQuantidade) {
  const double desconto = ADesconto.ToDouble();
  if (!ImprimeDescPorPercentual) return desconto;
  // A zero or negative discount, unit value or quantity yields 0, which also avoids dividing by
  // zero.
  if (desconto > 0 && AValorUnitario > 0 && AQuantidade > 0)
    return desconto * 100 / (AValorUnitario * AQuantidade);
  return 0;
}

std::string TOrvNFeDANFEClass::TextoDocumentosReferenciados(const TNFe& ANFe) {
  const auto& refs = ANFe.ide.NFref;
  if (!ExibeDadosDocReferenciados || refs.Count() == 0) return "";
  std::string r;
  for (int32_t i = 0; i < refs.Count(); ++i) {
    const TNFrefCollectionItem& ref = refs[i];
    if (!ref.refNFe.empty()) {
      // The two characters at offset 20 of the access key pick the label: "59" and "65" get their
      // own labels. Any other value, or a key shorter than 22 characters, falls back to "NFe
      // Ref.:".
      const std::string modelo = ref.refNFe.size() >= 22 ? ref.refNFe.substr(20, 2) : "";
      const std::string rotulo = modelo == "59" ? "CFe-SAT Ref.:" : modelo == "65" ? "NFCe Ref.:" : "NFe Ref.:";
      AdicionarReferencia(r, rotulo, ChaveAcessoEmGrupos(ref.refNFe));
    }
    if (!ref.refCTe.empty()) AdicionarReferencia(r, "CTe Ref.:", ChaveAcessoEmGrupos(ref.refCTe));
    if (ref.refECF.mod != mrNenhum)
      AdicionarReferencia(r, "ECF Ref.:",
                          "modelo: " + ModeloECFReferenciadoParaCodigo(ref.refECF.mod) + " ECF: " + ref.refECF.nECF +
                              " COO: " + ref.refECF.nCOO);
    if (!ref.refNF.CNPJ.empty())
      AdicionarReferencia(r, "NF Ref.:",
                          "série: " + std::to_string(ref.refNF.serie) + " número: " + std::to_string(ref.refNF.nNF) +
                              " emit: " + FormatarCNPJouCPF(ref.refNF.CNPJ) + " modelo: " +
                              std::to_string(ref.refNF.mod));
    if (ref.refNFP.nNF > 0)
      AdicionarReferencia(r, "NFP Ref.:",
                          "série: " + std::to_string(ref.refNFP.serie) + " número: " + std::to_string(ref.refNFP.nNF) +
                              " modelo: " + ref.refNFP.mod + " emit: " + FormatarCNPJouCPF(ref.refNFP.CNPJCPF) +
                              " IE: " + ref.refNFP.IE + " UF: " + CodigoIBGEParaSiglaUF(ref.refNFP.cUF));
  }
  // The separator is added once, only if at least one reference was written.
  if (!r.empty()) r += SeparadorDetalhamentos();
  return r;
}

std::string TOrvNFeDANFEClass::TextoContingencia(const TNFe& ANFe) {
  // The line-break marker is written here as-is; MontarDadosAdicionais later turns every
  // occurrence into CRLF.
  const std::string marca = QuebraLinha();
  switch (ANFe.ide.tpEmis) {
    case teNormal:
      return "";
    case teDPEC:
      return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL" + marca +
             "DATA/HORA INÍCIO: " + (ANFe.ide.dhCont == 0 ? " " : FormatDateTimeBr(ANFe.ide.dhCont)) + marca +
             "MOTIVO CONTINGÊNCIA: " + (ANFe.ide.xJust.empty() ? " " : ANFe.ide.xJust) + marca;
    // Every emission type other than normal and DPEC gets the generic technical-problems notice.
    default:
      return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + marca;
  }
}

double TOrvNFeDANFEClass::PercentualTributos(double AValorTributos, double AValorProdutos, double AValorNF) {
  switch (FTributosPercentual) {
    case ptValorProdutos:
      // Example: taxes of 25 over products of 100 give 25. A non-positive base gives 0 instead of
      // a division.
      return AValorProdutos > 0 ? AValorTributos * 100 / AValorProdutos : 0;
    case ptValorNF:
      return AValorNF > 0 ? AValorTributos * 100 / AValorNF : 0;
    case ptPersonalizado:
      return FTributosPercentualPersonalizado;
  }
  // Reached only for a mode value outside the three cases handled above.
  return 0;
}

std::string TOrvNFeDANFEClass::TextoTributosAproximados(const TNFe& ANFe, int32_t AItem) {
  if (!ExibeTotalTributosItem || !ItemValido(ANFe, AItem)) return "";
  const auto& det = ANFe.det[AItem];
  if (det.imposto.vTotTrib == Currency()) return "";
  const TProd& p = det.prod;
  // The ptValorNF base is the item's product value plus freight, other charges, insurance, IPI and
  // ICMS ST. Every other mode, ptPersonalizado included, uses the product value alone. The custom
  // percentage is not used here.
  const Currency base = FTributosPercentual == ptValorNF
                            ? p.vProd + p.vFrete + p.vOutro + p.vSeg + det.imposto.IPI.vIPI + det.imposto.ICMS.vICMSST
                            : p.vProd;
  std::string r = SeparadorDetalhamentos() + "Val Aprox Tributos: " + Fmt(det.imposto.vTotTrib);
  // Example: taxes of 12 on a base of 100 append " (12%)" as formatted by FormatFloatBr. A zero
  // base omits the percentage entirely.
  if (base != Currency())
    r += " (" + FormatFloatBr(det.imposto.vTotTrib.ToDouble() * 100 / base.ToDouble()) + "%)";
  return r;
}

std::string TOrvNFeDANFEClass::MontarDadosAdicionais(const TNFe& ANFe) {
  const std::string marca = QuebraLinha();
  std::string r;
  // The authorization protocol is printed only for these two contingency types when the processing
  // status is 100.
  if ((ANFe.ide.tpEmis == teContingencia || ANFe.ide.tpEmis == teFSDA) && ANFe.procNFe.cStat == 100)
    r += "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + ANFe.procNFe.nProt + " " + FormatDateTimeBr(ANFe.procNFe.dhRecbto) +
         marca;
  if (!ANFe.dest.ISUF.empty() && ExibeDadosInscricaoSuframa) r += "INSCRIÇÃO SUFRAMA: " + ANFe.dest.ISUF + marca;
  // Payments appear here only when the payment field is set to go to the additional data. For
  // example, two payments produce "Pagamento(s): (first R$x, second R$y)" followed by a separator.
  if (ExibeCampoDePagamento == eipAdicionais && ANFe.pag.Count() > 0) {
    std::string pagamentos;
    for (int32_t i = 0; i < ANFe.pag.Count(); ++i) {
      const TpagCollectionItem& p = ANFe.pag[i];
      const std::string texto = MeioPagamentoParaDescricao(p.tPag, p.xPag) + " R$" + Fmt(p.vPag);
      if (pagamentos.empty())
        pagamentos = "Pagamento(s): (" + texto;
      else
        pagamentos += ", " + texto;
    }
    r += pagamentos + ")" + SeparadorDetalhamentos();
  }
  // The section order is fixed. Each builder returns an empty string when it has nothing to add,
  // so skipped sections leave no gap.
  r += TextoDocumentosReferenciados(ANFe) + TextoInteresseFisco(ANFe) + TextoObservacoesFisco(ANFe) +
       TextoProcessosReferenciados(ANFe) + TextoObservacoesContribuinte(ANFe) +
       TextoInformacoesComplementares(ANFe) + TextoContingencia(ANFe);
  // Every line-break marker written by the sections above becomes CRLF here, so the sections must
  // use the marker rather than literal line breaks.
  return FastStringReplace(r, marca, "\r\n", {rfReplaceAll});
}

bool TOrvNFeDANFEClass::ImprimirDescAcrescItem(double AValor) const {
  switch (ImprimeDescAcrescItem) {
    case idaiNunca:
      return false;
    case idaiComValor:
      return AValor > 0;
    case idaiSempre:
      return true;
  }
  // Any value not handled above prints the discount or surcharge.
  return true;
}

}  // namespace orv

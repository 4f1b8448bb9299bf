// nfe/document/writer/nfe_writer_fuel.cpp - comb (L01) with CIDE, encerrante,
// origComb and the ICMS groups of layouts before 2.00.
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

namespace {
// ANP product code for which layout 4.00 adds the three GLP shares and vPart.
constexpr int32_t kProdutoGLP = 210203001;
const Currency kCem = Currency::FromRaw(1000000);
}  // namespace

// Nothing is written unless cProdANP is positive. Layout 4.00 writes descANP, and, for kProdutoGLP
// only, the shares and vPart. Earlier layouts write the optional pMixGN instead. The rest of the
// group depends on the layout and on the old ICMS values, as decided below.
void TNFeW::GerarComb(const TComb& Comb) {
  if (Comb.cProdANP <= 0) return;
  Gerador.EscreverTagGrupo("comb", "L01");
  Campo(fcInteiro, "L102", "cProdANP", 9, 9, 1, Comb.cProdANP, "Código do produto ANP");
  if (Versao() >= 4.00) {
    Campo(fcTexto, "LA03", "descANP", 2, 95, 1, Comb.descANP, "Descrição do produto conforme ANP");
    if (Comb.cProdANP == kProdutoGLP) {
      // A share of exactly 100 goes with two places and may be left out.
      auto parcela = [&](const std::string& ID, const std::string& TAG, Currency valor,
                         const std::string& descricao) {
        const bool cem = valor == kCem;
        // For example, pGLP equal to kCem is written with two places and is optional. pGLP of 60,
        // or of 0, is written with four places and is required. Both forms use size 1-7.
        Campo(cem ? fcDecimal2 : fcDecimal4, ID, TAG, 1, 7, cem ? 0 : 1, valor, descricao);
      };
      parcela("LA03a", "pGLP", Comb.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
      parcela("LA03b", "pGNn", Comb.pGNn,
              "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
      parcela("LA03c", "pGNi", Comb.pGNi,
              "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
      Campo(fcDecimal2, "LA03d", "vPart", 1, 15, 1, Comb.vPart, "Valor de partida");
    }
  } else {
    Campo(fcDecimal4, "L102a", "pMixGN", 0, 6, 0, Comb.pMixGN, "Percentual de Gás Natural");
  }
  // The trimmed value only decides whether CODIF is written; the value written is the untrimmed
  // one.
  if (!Trim(Comb.CODIF).empty())
    Campo(fcDigitos, "L103", "CODIF", 0, 21, 1, Comb.CODIF,
          "Código de autorização / registro do CODIF");
  // qTemp is written for any non-zero value, negative ones included.
  if (Comb.qTemp != kZero)
    Campo(fcDecimal4, "L104", "qTemp", 1, 16, 1, Comb.qTemp,
          "Quantidade de combustível faturada à temperatura ambiente.");

  // True when any value in the three old ICMS groups is positive. Zero or negative values do not
  // count.
  const bool icmsAntigo =
      Comb.ICMSComb.vBCICMS > kZero || Comb.ICMSComb.vICMS > kZero ||
      Comb.ICMSComb.vBCICMSST > kZero || Comb.ICMSComb.vICMSST > kZero ||
      Comb.ICMSInter.vBCICMSSTDest > kZero || Comb.ICMSInter.vICMSSTDest > kZero ||
      Comb.ICMSCons.vBCICMSSTCons > kZero || Comb.ICMSCons.vICMSSTCons > kZero;
  // Only a layout below 2.00 with some old ICMS value takes the old order: CIDE, then the ICMS
  // groups, with UFCons written inside ICMSCons. Every other case uses the newer order, even a
  // pre-2.00 document whose ICMS values are all zero. The newer order is UFCons, CIDE, encerrante,
  // pBio, then origComb.
  if (Versao() < 2.00 && icmsAntigo) {
    GerarCIDE(Comb.CIDE);
    GerarICMSComb(Comb);
  } else {
    Campo(fcTexto, "L120", "UFCons", 2, 2, 1, Comb.UFCons, "Sigla da UF de consumo");
    if (!SiglaUFValida(Comb.UFCons))
      Alerta("L120", "UFcons", "Sigla da UF de consumo", "Conteúdo inválido");
    GerarCIDE(Comb.CIDE);
    // GerarEncerrante does no check of its own, so this nBico test is the only thing keeping the
    // group out.
    if (Comb.encerrante.nBico > 0) GerarEncerrante(Comb.encerrante);
    Campo(fcDecimal4, "LA17", "pBio", 1, 7, 0, Comb.pBio,
          "Percentual do índice de mistura do Biodiesel");
    GerarOrigComb(Comb);
  }
  Gerador.EscreverTagGrupo("/comb", "");
}

void TNFeW::GerarCIDE(const TCIDE& CIDE) {
  // The group is skipped only when all three values are zero or negative. Once any one is
  // positive, all three are written as required.
  if (CIDE.qBCProd <= kZero && CIDE.vAliqProd <= kZero && CIDE.vCIDE <= kZero) return;
  Gerador.EscreverTagGrupo("CIDE", "L105");
  Campo(fcDecimal4, "L106", "qBCProd", 1, 16, 1, CIDE.qBCProd, "BC da CIDE");
  Campo(fcDecimal4, "L107", "vAliqProd", 1, 15, 1, CIDE.vAliqProd, "Valor da alíquota (em reais)");
  Campo(fcDecimal2, "L108", "vCIDE", 1, 15, 1, CIDE.vCIDE, "Valor da CIDE");
  Gerador.EscreverTagGrupo("/CIDE", "");
}

void TNFeW::GerarEncerrante(const Tencerrante& Enc) {
  Gerador.EscreverTagGrupo("encerrante", "LA11");
  Campo(fcInteiro, "LA12", "nBico", 1, 3, 1, Enc.nBico, "Número de identificação do bico");
  Campo(fcInteiro, "LA13", "nBomba", 1, 3, 0, Enc.nBomba, "Número de identificação da bomba");
  Campo(fcInteiro, "LA14", "nTanque", 1, 3, 1, Enc.nTanque, "Número de identificação do tanque");
  Campo(fcDecimal3, "LA15", "vEncIni", 1, 15, 1, Enc.vEncIni,
        "Valor do Encerrante no início do abastecimento");
  Campo(fcDecimal3, "LA16", "vEncFin", 1, 15, 1, Enc.vEncFin,
        "Valor do Encerrante no final do abastecimento");
  Gerador.EscreverTagGrupo("/encerrante", "");
}

// There is no version check here. This runs only in the newer branch of GerarComb. The limit of 30
// is checked after the loop, so its alert follows any alerts raised by the entries.
void TNFeW::GerarOrigComb(const TComb& Comb) {
  for (const auto& item : Comb.origComb) {
    Gerador.EscreverTagGrupo("origComb", "LA18");
    Campo(fcTexto, "LA19", "indImport", 1, 1, 1, IndImportParaCodigo(item->indImport),
          "indicador de importação");
    Campo(fcInteiro, "LA20", "cUFOrig", 2, 2, 1, item->cUFOrig, "Código IBGE da UF");
    Campo(fcDecimal4, "LA21", "pOrig", 1, 7, 1, item->pOrig, "Percentual originário para a UF");
    Gerador.EscreverTagGrupo("/origComb", "");
  }
  AlertaLimite("LA18", "origComb", "Numero do item", Comb.origComb.Count(), 30);
}

// ICMSComb is always written, with zeros if need be. This happens even when the caller was
// triggered by an ICMSInter or ICMSCons value alone. ICMSInter needs a positive value. ICMSCons
// also opens when UFcons has text.
void TNFeW::GerarICMSComb(const TComb& Comb) {
  Gerador.EscreverTagGrupo("ICMSComb", "L109");
  Campo(fcDecimal2, "L110", "vBCICMS", 1, 15, 1, Comb.ICMSComb.vBCICMS, "BC do ICMS");
  Campo(fcDecimal2, "L111", "vICMS", 1, 15, 1, Comb.ICMSComb.vICMS, "Valor do ICMS");
  Campo(fcDecimal2, "L112", "vBCICMSST", 1, 15, 1, Comb.ICMSComb.vBCICMSST,
        "BC do ICMS ST retido");
  Campo(fcDecimal2, "L113", "vICMSST", 1, 15, 1, Comb.ICMSComb.vICMSST,
        "Valor do ICMS Substituição Tributaria");
  Gerador.EscreverTagGrupo("/ICMSComb", "");

  const TICMSInter& inter = Comb.ICMSInter;
  if (inter.vBCICMSSTDest > kZero || inter.vICMSSTDest > kZero) {
    Gerador.EscreverTagGrupo("ICMSInter", "L114");
    Campo(fcDecimal2, "L115", "vBCICMSSTDest", 1, 15, 1, inter.vBCICMSSTDest,
          "BC do ICMS ST da UF de destino");
    Campo(fcDecimal2, "L116", "vICMSSTDest", 1, 15, 1, inter.vICMSSTDest,
          "Valor do ICMS Substituição Tributaria da UF de Destino");
    Gerador.EscreverTagGrupo("/ICMSInter", "");
  }

  const TICMSCons& cons = Comb.ICMSCons;
  if (cons.vBCICMSSTCons > kZero || cons.vICMSSTCons > kZero || !Trim(cons.UFcons).empty()) {
    Gerador.EscreverTagGrupo("ICMSCons", "L117");
    Campo(fcDecimal2, "L118", "vBCICMSSTCons", 1, 15, 1, cons.vBCICMSSTCons,
          "Valor do ICMS ST da UF de consumo");
    Campo(fcDecimal2, "L119", "vICMSSTCons", 1, 15, 1, cons.vICMSSTCons,
          "Valor do ICMS Substituição Tributaria da UF de Consumo");
    // Here UFCons comes from ICMSCons.UFcons, not from TComb.UFCons, which the newer branch uses.
    Campo(fcTexto, "L120", "UFCons", 2, 2, 1, cons.UFcons, "Sigla da UF de consumo");
    if (!SiglaUFValida(cons.UFcons))
      Alerta("L120", "UFcons", "Sigla da UF de consumo", "Conteúdo inválido");
    Gerador.EscreverTagGrupo("/ICMSCons", "");
  }
}

}  // namespace orv

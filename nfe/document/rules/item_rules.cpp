// nfe/document/rules/item_rules.cpp - the rules on each item, and the sums
// and flags the total rules compare against.
#include <string>

#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/rounding.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

namespace {

// LPG; its three origin percentages must add up to 100.
constexpr int32_t kProdutoANPGLP = 210203001;

// Substring search, as the authority's list is matched.
constexpr const char* kCFOPsNFCe = "XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933,5949";

// The literal "SEM GTIN" after trimming counts as not informed, just like an empty field.
bool GTINInformado(const std::string& GTIN) {
  const std::string Valor = Trim(GTIN);
  return !Valor.empty() && Valor != "SEM GTIN";
}

// Exact match against the listed CFOPs, with no trimming or digit extraction. Items with these
// CFOPs are exempt from rule 873.
bool CFOPSemRastroDeMedicamento(const std::string& CFOP) {
  for (const char* Isento : {"5922", "6922", "5118", "6118", "5119", "6119", "5120", "6120"})
    if (CFOP == Isento) return true;
  return false;
}

// True when CompararComTolerancia reports the two values as unequal within the given tolerance.
bool DifereAlemDe(double A, double B, double Tolerancia) {
  return CompararComTolerancia(A, B, Tolerancia) != 0;
}

// One item under check: its message ending and the shortcuts the rules use.
class TRegrasItem {
 public:
  // The suffix is built once per item, e.g. nItem 3 gives " [nItem: 3]". An item is a service when
  // its trimmed NCM is "00" or it carries a service list code, which waives rule 777 and moves its
  // PIS/COFINS into the service sums.
  TRegrasItem(TExecucaoRegras& ARun, const TDetCollectionItem& ADet)
      : Run(ARun), NFe(ARun.NFe), Det(ADet), prod(ADet.prod), imp(ADet.imposto),
        Sufixo(" [nItem: " + std::to_string(ADet.prod.nItem) + "]"),
        Servico(Trim(ADet.prod.NCM) == "00" || Preenchido(ADet.imposto.ISSQN.cListServ)) {}

  // Somar runs last for every item, whatever failed, because the total rules, run after all items,
  // compare the note's totals against Run.Somas.
  void Executar() {
    Regra(!Servico && Trim(prod.NCM).size() < 8,
          "777-Rejeição: Obrigatória a informação do NCM completo");
    if (NFe.ide.mod == 65) RegrasNFCe();
    RegrasDeValores();
    if (NFe.infNFe.versao >= 4.00) RegrasVersao4();
    Somar();
  }

 private:
  // Only failed rules reach the run, with the item suffix appended to their message.
  void Regra(bool Falhou, const char* Mensagem) {
    if (Falhou) Run.Regra(true, Mensagem + Sufixo);
  }

  void RegrasNFCe() {
    const TICMS& ICMS = imp.ICMS;
    const TSituacaoTributariaICMS CST = ICMS.CST;
    const TSituacaoSimplesNacional CSOSN = ICMS.CSOSN;
    const std::string DigitosCFOP = OnlyNumber(prod.CFOP);
    const Currency Zero;
    Regra(CSOSN == csosn101 || CSOSN == csosn201 || CSOSN == csosn202 || CSOSN == csosn203,
          "383-Rejeição: NFC-e Item com CSOSN indevido");
    Regra(CST == cst10 || CST == cst30 || CST == cst50 || CST == cst51 || CST == cst70,
          "766-Rejeição: NFC-e Item com CST indevido");
    // A substring search, so any run of digits inside the list passes. For example, "5102" and
    // also "102" or "51" are accepted, while an empty CFOP fails.
    Regra(DigitosCFOP.empty() || std::string(kCFOPsNFCe).find(DigitosCFOP) == std::string::npos,
          "725-Rejeição: NFC-e com CFOP inválido");
    Regra(prod.indTot == ctiNaoSomaTotal,
          "774-Rejeição: NFC-e com indicador de item não participante do total");
    Regra(!prod.veicProd.chassi.empty(), "736-Rejeição: NFC-e com grupo de Veículos novos");
    Regra(prod.med.Count() > 0, "737-Rejeição: NFC-e com grupo de Medicamentos");
    Regra(prod.arma.Count() > 0, "738-Rejeição: NFC-e com grupo de Armamentos");
    Regra(!prod.nRECOPI.empty(), "348-Rejeição: NFC-e com grupo RECOPI");
    Regra(CST == cst51, "740-Rejeição: NFC-e com CST 51-Diferimento");
    Regra(CST == cstPart10 || CST == cstPart90,
          "741-Rejeição: NFC-e com Partilha de ICMS entre UF");
    const TIPI& IPI = imp.IPI;
    Regra(!IPI.cEnq.empty() || IPI.vBC != Zero || IPI.qUnid != Zero || IPI.vUnid != Zero ||
              IPI.pIPI != Zero || IPI.vIPI != Zero,
          "742-Rejeição: NFC-e com grupo do IPI");
    const TII& II = imp.II;
    // A CFOP starting with "3" is treated as carrying the import tax group even when all II values
    // are zero.
    Regra(II.vBC > Zero || II.vDespAdu > Zero || II.vII > Zero || II.vIOF > Zero ||
              prod.CFOP.starts_with("3"),
          "743-Rejeição: NFC-e com grupo do II");
    const TPISST& PISST = imp.PISST;
    Regra(PISST.vBC > Zero || PISST.pPIS > Zero || PISST.qBCProd > Zero ||
              PISST.vAliqProd > Zero || PISST.vPIS > Zero,
          "746-Rejeição: NFC-e com grupo do PIS-ST");
    const TCOFINSST& COFINSST = imp.COFINSST;
    Regra(COFINSST.vBC > Zero || COFINSST.pCOFINS > Zero || COFINSST.qBCProd > Zero ||
              COFINSST.vAliqProd > Zero || COFINSST.vCOFINS > Zero,
          "749-Rejeição: NFC-e com grupo da COFINS-ST");
  }

  void RegrasDeValores() {
    const bool Normal = NFe.ide.finNFe == fnNormal;
    const double vProd = prod.vProd.ToDouble();
    // Checked only for normal-purpose notes, with a tolerance of 0.01. Example: qCom 3 × vUnCom
    // 1.333 = 3.999 against vProd 4.00 passes, but against vProd 4.02 it fails.
    Regra(Normal && DifereAlemDe(vProd, prod.qCom * prod.vUnCom, 0.01),
          "629-Rejeição: Valor do Produto difere do produto Valor Unitário de Comercialização "
          "e Quantidade Comercial");
    Regra(Normal && DifereAlemDe(vProd, prod.qTrib * prod.vUnTrib, 0.01),
          "630-Rejeição: Valor do Produto difere do produto Valor Unitário de Tributação e "
          "Quantidade Tributável");
    const TICMS& ICMS = imp.ICMS;
    const bool CSTTributado =
        ICMS.CST == cst00 || ICMS.CST == cst10 || ICMS.CST == cst20 || ICMS.CST == cst70;
    // Applies only to CSTs 00, 10, 20 and 70 on normal notes. Example: vBC 100.00 and pICMS 18
    // expect vICMS 18.00 ± 0.01.
    Regra(CSTTributado && Normal &&
              DifereAlemDe(ICMS.vICMS.ToDouble(),
                           ICMS.vBC.ToDouble() * ICMS.pICMS.ToDouble() / 100, 0.01),
          "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota");
    Regra(ICMS.motDesICMS == mdSuframa && NFe.dest.ISUF.empty(),
          "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM");
    const TISSQN& ISSQN = imp.ISSQN;
    const Currency Zero;
    // Any single ISSQN field being filled without the issuer's municipal registration raises 530.
    Regra(NFe.emit.IM.empty() && (ISSQN.vBC > Zero || ISSQN.vAliq > Zero ||
                                  ISSQN.vISSQN > Zero || ISSQN.cMunFG > 0 ||
                                  !ISSQN.cListServ.empty()),
          "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal");
    Regra(ISSQN.cMunFG > 0 && !CodigoMunicipioValido(ISSQN.cMunFG),
          "287-Rejeição: Código Município do FG - ISSQN: dígito inválido");
  }

  // The GTIN rules treat cEAN and cEANTrib as a pair: each given one must be valid and have a
  // valid prefix, and giving only one of them fails 885 or 886.
  void RegrasVersao4() {
    const bool EAN = GTINInformado(prod.cEAN);
    const bool EANTrib = GTINInformado(prod.cEANTrib);
    Regra(EAN && !GTINValido(prod.cEAN), "611-Rejeição: GTIN (cEAN) inválido");
    Regra(EAN && !PrefixoGTINValido(prod.cEAN), "882-Rejeição: GTIN (cEAN) com prefixo inválido");
    Regra(EAN && !EANTrib,
          "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável");
    Regra(EANTrib && !GTINValido(prod.cEANTrib),
          "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido");
    Regra(EANTrib && !PrefixoGTINValido(prod.cEANTrib),
          "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido");
    Regra(EANTrib && !EAN,
          "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN");
    // Fires only on a blank cEAN. "SEM GTIN" is non-empty, so it passes here while still counting
    // as not informed above.
    Regra(Trim(prod.cEAN).empty(), "889-Rejeição: Obrigatória a informação do GTIN para o produto");
    Regra(prod.indEscala == ieNaoRelevante && prod.CNPJFab.empty(),
          "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado "
          "CNPJ do Fabricante");
    Regra(!prod.CNPJFab.empty() && !CNPJValido(prod.CNPJFab),
          "489-Rejeição: CNPJFab informado inválido (DV ou zeros)");
    const TComb& Comb = prod.comb;
    const bool GLP = Comb.cProdANP == kProdutoANPGLP;
    Regra(GLP && UpperCase(prod.uTrib) != "KG",
          "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado");
    // Sets a note-wide flag for the total rules. Because it lives in the version 4 path, the flag
    // is never set on older-version notes.
    if (!Comb.UFCons.empty() && Comb.UFCons != NFe.emit.enderEmit.UF)
      Run.Somas.CombustivelOutraUF = true;
    for (const auto& Lote : prod.rastro) {
      Regra(Lote->dFab > NFe.ide.dhEmi,
            "877-Rejeição: Data de fabricação maior que a data de processamento");
      Regra(Lote->dVal < Lote->dFab,
            "870-Rejeição: Data de validade incompatível com data de fabricação");
    }
    const TIde& ide = NFe.ide;
    // Each medicine entry with an ANVISA code on an item with no batch data raises 873. This
    // applies only to normal outgoing notes that are not internet or tele-sale and whose CFOP is
    // not exempt.
    for (const auto& Med : prod.med)
      Regra(!Med->cProdANVISA.empty() && prod.rastro.Count() == 0 && ide.finNFe == fnNormal &&
                ide.indPres != presInternet && ide.indPres != presTeleatendimento &&
                !CFOPSemRastroDeMedicamento(prod.CFOP) && ide.tpNF == tnSaida,
            "873-Rejeição: Operação com medicamentos e não informado os campos de "
            "rastreabilidade");
    const Currency Zero;
    Regra(!GLP && (Comb.pGLP > Zero || Comb.pGNn > Zero || Comb.pGNi > Zero),
          "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para "
          "produto diferente de GLP");
    // The three percentages are compared exactly, with no tolerance, so 60 + 30 + 9.99 fails.
    Regra(GLP && Comb.pGLP + Comb.pGNn + Comb.pGNi != Currency::FromRaw(100 * 10000),
          "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi "
          "diferente de 100");
  }

  // Tax values of every item are always added. ICMS, ST, FCP and summed PIS/COFINS-ST values count
  // only for items marked as part of the total. vProd counts only for goods items, or for any item
  // on an adjustment note.
  void Somar() {
    TSomasItens& S = Run.Somas;
    S.vTotTrib += imp.vTotTrib;
    S.vFrete += prod.vFrete;
    S.vSeg += prod.vSeg;
    S.vOutro += prod.vOutro;
    S.vDesc += prod.vDesc;
    S.vII += imp.II.vII;
    S.vIPI += imp.IPI.vIPI;
    S.vIPIDevol += Det.vIPIDevol;
    S.vICMSDeson += imp.ICMS.vICMSDeson;
    (Servico ? S.vPISServicos : S.vPISProdutos) += imp.PIS.vPIS;
    (Servico ? S.vCOFINSServicos : S.vCOFINSProdutos) += imp.COFINS.vCOFINS;
    if (prod.indTot == ctiSomaTotal) {
      const TICMS& ICMS = imp.ICMS;
      S.vBC += ICMS.vBC;
      S.vICMS += ICMS.vICMS;
      S.vBCST += ICMS.vBCST;
      S.vST += ICMS.vICMSST;
      S.vFCP += ICMS.vFCP;
      S.vFCPST += ICMS.vFCPST;
      S.vFCPSTRet += ICMS.vFCPSTRet;
      S.vICMSMonoReten += ICMS.vICMSMonoReten;
      if (imp.PISST.indSomaPISST == spsSoma) S.vPISST += imp.PISST.vPIS;
      if (imp.COFINSST.indSomaCOFINSST == scsSoma) S.vCOFINSST += imp.COFINSST.vCOFINS;
      if (!Servico || NFe.ide.finNFe == fnAjuste) S.vProd += prod.vProd;
    }
    // These flags are only ever set to true, so one matching item marks the whole note.
    if (prod.veicProd.tpOp == toFaturamentoDireto) S.VendaDiretaVeiculo = true;
    if (prod.CFOP.starts_with("3")) S.Importacao = true;
  }

  // References into the run and the item. The object must not outlive either, which RegrasDosItens
  // guarantees by building and running it in one statement.
  TExecucaoRegras& Run;
  const TNFe& NFe;
  const TDetCollectionItem& Det;
  const TProd& prod;
  const TImposto& imp;
  const std::string Sufixo;
  const bool Servico;
};

}  // namespace

void RegrasDosItens(TExecucaoRegras& Run) {
  // Items are checked in collection order, so their messages appear in the error text in the same
  // order.
  for (const auto& Det : Run.NFe.det) TRegrasItem(Run, *Det).Executar();
}

}  // namespace orv

// nfe/document/writer/nfe_writer_taxes.cpp - the imposto body (M01) and the
// item's taxes other than ICMS: IPI (O01), II (P01), PIS/COFINS (Q01/S01),
// PIS ST/COFINS ST (R01/T01), ISSQN (U01), ICMSUFDest (NA01), then
// impostoDevol (U50) and obsItem (VA01).
#include <algorithm>

#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

namespace {

// The names that set PIS and COFINS (and their ST groups) apart.
struct TRotulosContribuicao {
  const char* Grupo;     // "PIS"
  char Letra;            // 'Q': group IDs Q01..Q05
  const char* IDs[6];    // CST, vBC, rate, qBCProd, vAliqProd, value
  const char* TagTaxa;   // "pPIS"
  const char* TagValor;  // "vPIS"
  const char* DescricaoTaxa;
  const char* DescricaoValor;
  // Description passed to Alerta when the Outr group has both rate fields and quantity fields.
  const char* DescricaoAlerta;
  // The ST group.
  char LetraST;
  const char* IDsST[6];  // vBC, rate, qBCProd, vAliqProd, value, indSoma
  // Description of the indSoma field written at IDsST[5].
  const char* DescricaoIndSoma;
  const char* DescricaoAlertaST;
};

// With letter 'Q' the groups get IDs Q01 (PIS), Q02 (Aliq), Q03 (Qtde), Q04 (NT) and Q05 (Outr).
// The CST is Q06, vBC Q07, pPIS Q08, qBCProd Q10, vAliqProd Q11 and vPIS Q09, the value sitting at
// index 5.
constexpr TRotulosContribuicao kPIS = {
    "PIS", 'Q', {"Q06", "Q07", "Q08", "Q10", "Q11", "Q09"}, "pPIS", "vPIS",
    "Alíquota do PIS (em percentual)", "Valor do PIS", "Grupo PIS outras operações",
    'R', {"R02", "R03", "R04", "R05", "R06", "R07"},
    "Indica se o valor do PIS ST compõe o valor total da NF-e", "Grupo PIS outras operações"};
// Same layout as kPIS but with letters S and T. Here the IDs run in index order, so qBCProd is S09
// and the value vCOFINS is S11.
constexpr TRotulosContribuicao kCOFINS = {
    "COFINS", 'S', {"S06", "S07", "S08", "S09", "S10", "S11"}, "pCOFINS", "vCOFINS",
    "Alíquota da COFINS (em percentual)", "Valor do COFINS", "Grupo PIS outras operações",
    'T', {"T02", "T03", "T04", "T05", "T06", "T07"},
    "Indica se o valor da COFINS ST compõe o valor total da NF-e",
    "Grupo de COFINS Substituição Tributária"};

// Plain values taken from PIS, COFINS or their ST counterparts. CST is empty for the ST groups,
// and IndSoma is empty for the non-ST groups.
struct TValoresContribuicao {
  std::string CST;  // code
  Currency vBC, Taxa, Valor, qBCProd, vAliqProd;
  std::string IndSoma;  // ST only: code of the indicator
};

// Builds the Alerta text naming vBC and the rate tag as incompatible with the two quantity tags.
std::string MensagemConflito(const char* TagTaxa, const char* Quantidade, const char* Valor) {
  return std::string("As TAG <vBC> e <") + TagTaxa +
         "> não podem ser informadas em conjunto com as TAG <" + Quantidade + "> e <" + Valor +
         ">";
}

// Compares as strings, so it matches a numeric range only for codes of equal width. For example,
// "07" lies within "04".."09", but a one-character "7" does not.
bool Entre(const std::string& codigo, const char* de, const char* ate) {
  return codigo >= de && codigo <= ate;
}

}  // namespace

// PIS and COFINS, and their ST groups, are written by the same rules.
class TEscritorContribuicao {
 public:
  // Holds references only. The writer, the labels and the values must outlive the object, which
  // each Gerar* call guarantees by using a temporary within one statement.
  TEscritorContribuicao(TNFeW& W, const TRotulosContribuicao& R, const TValoresContribuicao& V)
      : w(W), r(R), v(V) {}

  void Escrever() {
    const bool zerado = v.vBC == kZero && v.Taxa == kZero && v.Valor == kZero &&
                        v.qBCProd == kZero && v.vAliqProd == kZero;
    // CSTs 04 to 09, 49 and 99 are treated as valid without any amounts.
    const bool semValor = Entre(v.CST, "04", "09") || v.CST == "49" || v.CST == "99";
    // Outside model 55, a group whose amounts are all zero is skipped unless its CST is in that
    // set. Model 55 always writes it.
    if (w.NFe.ide.mod != 55 && zerado && !semValor) return;
    const std::string grupo = r.Grupo;
    // The outer group gets Id(1), e.g. "Q01" for PIS.
    w.Gerador.EscreverTagGrupo(grupo, Id(1));
    if (v.CST == "01" || v.CST == "02") {
      Abrir(grupo + "Aliq", 2);
      Aliquota();
    } else if (v.CST == "03") {
      Abrir(grupo + "Qtde", 3);
      Quantidade();
    } else if (Entre(v.CST, "04", "09")) {
      Abrir(grupo + "NT", 4);
    } else {
      // Any CST not handled above goes to Outr. If both rate and quantity fields are set, an
      // Alerta is raised and the quantity form is written.
      const bool porQuantidade = v.vAliqProd + v.qBCProd > kZero;
      if (v.Taxa + v.vBC > kZero && porQuantidade)
        w.Alerta(Id(5), grupo + "Outr", r.DescricaoAlerta,
                 MensagemConflito(r.TagTaxa, "qBCProd", "vAliqProd"));
      Abrir(grupo + "Outr", 5);
      porQuantidade ? Quantidade() : Aliquota();
    }
    // Fechar was set by whichever Abrir ran in the branches above, and every branch calls Abrir.
    w.Gerador.EscreverTagGrupo("/" + Fechar, "");
    w.Gerador.EscreverTagGrupo("/" + grupo, "");
  }

  void EscreverST() {
    const bool porAliquota = v.Taxa + v.vBC > kZero;
    const bool porQuantidade = v.vAliqProd + v.qBCProd > kZero;
    // The ST group is skipped when every amount, including the tax value, is zero or negative.
    if (!(v.vBC > kZero || v.Taxa > kZero || v.qBCProd > kZero || v.vAliqProd > kZero ||
          v.Valor > kZero))
      return;
    const std::string grupo = std::string(r.Grupo) + "ST";
    const std::string id = std::string(1, r.LetraST) + "01";
    if (porAliquota && porQuantidade)
      w.Alerta(id, grupo, r.DescricaoAlertaST, MensagemConflito(r.TagTaxa, "qBCProd", "vAliqProd"));
    // Each form opens its own group with the same ID and closes it through FimST, which also
    // writes the tax value.
    if (porAliquota) {
      w.Gerador.EscreverTagGrupo(grupo, id);
      w.Campo(fcDecimal2, r.IDsST[0], "vBC", 1, 15, 1, v.vBC, "Valor da BC do ICMS");
      w.Percentual(r.IDsST[1], r.TagTaxa, 1, v.Taxa, r.DescricaoTaxa);
      FimST(grupo);
    }
    if (porQuantidade) {
      w.Gerador.EscreverTagGrupo(grupo, id);
      w.Campo(fcDecimal4, r.IDsST[2], "qBCProd", 1, 16, 1, v.qBCProd, "BC da CIDE");
      w.Campo(fcDecimal4, r.IDsST[3], "vAliqProd", 1, 15, 1, v.vAliqProd,
              "Valor da alíquota (em reais)");
      FimST(grupo);
    }
  }

 private:
  // Forms the letter, a zero and n, e.g. 'S' with 3 gives "S03". Only single-digit n fits this
  // pattern.
  std::string Id(int n) const { return std::string(1, r.Letra) + "0" + std::to_string(n); }

  // Records the inner tag so Escrever can close it, then writes the CST as the group's first
  // field.
  void Abrir(const std::string& tag, int n) {
    Fechar = tag;
    w.Gerador.EscreverTagGrupo(tag, Id(n));
    w.Campo(fcTexto, r.IDs[0], "CST", 2, 2, 1, v.CST, "Código da situação tributária ");
  }
  // Rate form: vBC at IDs[1], rate at IDs[2], then the value at IDs[5].
  void Aliquota() {
    w.Campo(fcDecimal2, r.IDs[1], "vBC", 1, 15, 1, v.vBC, "Valor da BC do ICMS");
    w.Percentual(r.IDs[2], r.TagTaxa, 1, v.Taxa, r.DescricaoTaxa);
    ValorDoTributo(r.IDs[5]);
  }
  // Quantity form: qBCProd at IDs[3], vAliqProd at IDs[4], then the value at IDs[5].
  void Quantidade() {
    w.Campo(fcDecimal4, r.IDs[3], "qBCProd", 1, 16, 1, v.qBCProd, "BC da CIDE");
    w.Campo(fcDecimal4, r.IDs[4], "vAliqProd", 1, 15, 1, v.vAliqProd,
            "Valor da alíquota (em reais)");
    ValorDoTributo(r.IDs[5]);
  }
  void ValorDoTributo(const char* id) {
    w.Campo(fcDecimal2, id, r.TagValor, 1, 15, 1, v.Valor, r.DescricaoValor);
  }
  void FimST(const std::string& grupo) {
    ValorDoTributo(r.IDsST[4]);
    // indSoma is written only from 4.00 and only when its code is non-empty. The tag name is built
    // from the group, giving e.g. "indSomaPISST".
    if (w.Versao() >= 4.00 && !v.IndSoma.empty())
      w.Campo(fcTexto, r.IDsST[5], std::string("indSoma") + grupo, 1, 1, 1, v.IndSoma,
              r.DescricaoIndSoma);
    w.Gerador.EscreverTagGrupo("/" + grupo, "");
  }

  TNFeW& w;
  const TRotulosContribuicao& r;
  const TValoresContribuicao& v;
  // Name of the inner group opened by Abrir, which Escrever closes.
  std::string Fechar;
};

void TNFeW::GerarImposto(int32_t i) {
  // i selects the item through NFe.det.ItemNaPosicao, and its prod.CFOP is read for the II
  // decision.
  TDetCollectionItem& det = NFe.det.ItemNaPosicao(i);
  TImposto& imposto = det.imposto;
  Gerador.EscreverTagGrupo("imposto", "M01");
  Campo(fcDecimal2, "M02", "vTotTrib", 1, 15, 0, imposto.vTotTrib,
        "Valor Aproximado Total de Tributos");
  // A service item carries ISSQN in place of ICMS and II.
  const bool servico = !TributacaoISSQNParaCodigo(imposto.ISSQN.cSitTrib).empty() ||
                       (Versao() > 3.00 && !imposto.ISSQN.cListServ.empty());
  if (servico) {
    // Service items get IPI only from 3.00, and never ICMS or II.
    if (Versao() >= 3.00) GerarIPI(imposto.IPI);
    GerarISSQN(imposto.ISSQN);
  } else {
    GerarICMS(imposto.ICMS);
    GerarIPI(imposto.IPI);
    GerarII(imposto.II, det.prod.CFOP);
  }
  // PIS, COFINS and their ST groups are always called, and each one decides for itself whether to
  // write anything.
  GerarPIS(imposto.PIS);
  GerarPISST(imposto.PISST);
  GerarCOFINS(imposto.COFINS);
  GerarCOFINSST(imposto.COFINSST);
  // ICMSUFDest is written only when the sharing percentage pICMSInterPart is positive.
  if (imposto.ICMSUFDest.pICMSInterPart > kZero) GerarICMSUFDest(imposto.ICMSUFDest);
  Gerador.EscreverTagGrupo("/imposto", "");
}

bool TNFeW::RegraForcada(TForcarGeracaoTag Opcao) const {
  // fgtSempre always applies. The other two options apply only when tpAmb matches their
  // environment.
  return Opcao == fgtSempre || (Opcao == fgtSomenteProducao && NFe.ide.tpAmb == taProducao) ||
         (Opcao == fgtSomenteHomologacao && NFe.ide.tpAmb == taHomologacao);
}

bool TNFeW::Regra906() const {
  // True only for a final-consumer operation (code "1") while Opcoes.ForcarGerarTagRejeicao906
  // applies in the current environment.
  return OperacaoConsumidorFinalParaCodigo(NFe.ide.indFinal) == "1" &&
         RegraForcada(Opcoes.ForcarGerarTagRejeicao906);
}

// IPI is taken by non-const reference because an empty cEnq is filled in below, which changes the
// item's data.
void TNFeW::GerarIPI(TIPI& IPI) {
  // The IPI group is written only for model 55.
  if (NFe.ide.mod != 55) return;
  const std::string cst = SituacaoTributariaIPIParaCodigo(IPI.CST);
  // CSTs 00, 49, 50 and 99 go to IPITrib. Any other CST is written as IPINT, and only when
  // Opcoes.GerarTagIPIparaNaoTributado() allows it.
  const bool tributado = IPI.CST == ipi00 || IPI.CST == ipi49 || IPI.CST == ipi50 ||
                         IPI.CST == ipi99;
  if (!Opcoes.GerarTagIPIparaNaoTributado() && !tributado) return;
  // A CST of 00 with an empty cEnq and every amount zero is treated as no IPI at all and skipped.
  if (IPI.cEnq.empty() && cst == "00" && IPI.vBC == kZero && IPI.qUnid == kZero &&
      IPI.vUnid == kZero && IPI.pIPI == kZero && IPI.vIPI == kZero)
    return;
  Gerador.EscreverTagGrupo("IPI", "O01");
  if (Versao() < 4.00)
    Campo(fcTexto, "O02", "clEnq", 1, 5, 0, IPI.clEnq,
          "Classe de enquadramento do IPI para Cigarros e Bebidas");
  Campo(fcTexto, "O03", "CNPJProd", 14, 14, 0, IPI.CNPJProd,
        "CNPJ do produtor da mercadoria, quando diferente do emitente");
  Campo(fcTexto, "O04", "cSelo", 1, 60, 0, IPI.cSelo, "Código do selo");
  Campo(fcInteiro, "O05", "qSelo", 1, 12, 0, IPI.qSelo, "Quantidade de selo de controle");
  // O06: "999" is the code for no specific legal framing; kept in the note.
  if (IPI.cEnq.empty()) IPI.cEnq = "999";
  Campo(fcTexto, "O06", "cEnq", 3, 3, 1, IPI.cEnq, "Código de Enquadramento Legal do IPI");
  const char* descricaoCST = "Código da situação tributária ";
  if (tributado) {
    // The per-unit form is chosen when vUnid plus qUnid is positive. It takes precedence over
    // vBC/pIPI, after an Alerta if both are present.
    const bool porUnidade = IPI.vUnid + IPI.qUnid > kZero;
    if (IPI.pIPI + IPI.vBC > kZero && porUnidade)
      Alerta("O07", "IPITrib", "IPI Tributável", MensagemConflito("pIPI", "qUnid", "vUnid"));
    Gerador.EscreverTagGrupo("IPITrib", "O07");
    Campo(fcTexto, "O09", "CST", 2, 2, 1, cst, descricaoCST);
    if (porUnidade) {
      Campo(fcDecimal4, "O11", "qUnid", 1, 16, 1, IPI.qUnid,
            "Quantidade total na unidade padrão para tributação (somente para os produtos "
            "tributados por unidade)");
      Campo(fcDecimal4, "O12", "vUnid", 1, 15, 1, IPI.vUnid, "Valor por Unidade Tributável");
    } else {
      Campo(fcDecimal2, "O10", "vBC", 1, 15, 1, IPI.vBC, "Valor da BC do ICMS");
      Percentual("O13", "pIPI", 1, IPI.pIPI, "Alíquota do IPI");
    }
    Campo(fcDecimal2, "O14", "vIPI", 1, 15, 1, IPI.vIPI,
          "Valor do Imposto sobre Produtos Industrializados");
    Gerador.EscreverTagGrupo("/IPITrib", "");
  } else {
    Gerador.EscreverTagGrupo("IPINT", "O08");
    Campo(fcTexto, "O09", "CST", 2, 2, 1, cst, descricaoCST);
    Gerador.EscreverTagGrupo("/IPINT", "");
  }
  Gerador.EscreverTagGrupo("/IPI", "");
}

void TNFeW::GerarII(const TII& II, const std::string& CFOP) {
  // CFOPs starting with 3 are imports: the group is due even when zero.
  if (!(II.vBC > kZero || II.vDespAdu > kZero || II.vII > kZero || II.vIOF > kZero ||
        CFOP.rfind('3', 0) == 0))
    return;
  Gerador.EscreverTagGrupo("II", "P01");
  Campo(fcDecimal2, "P02", "vBC", 1, 15, 1, II.vBC, "Valor da BC do ICMS");
  Campo(fcDecimal2, "P03", "vDespAdu", 1, 15, 1, II.vDespAdu, "Valor das despesas aduaneiras");
  Campo(fcDecimal2, "P04", "vII", 1, 15, 1, II.vII, "Valor do Imposto de Importação");
  Campo(fcDecimal2, "P04", "vIOF", 1, 15, 1, II.vIOF,
        "Valor do Imposto sobre operações Financeiras");
  Gerador.EscreverTagGrupo("/II", "");
}

void TNFeW::GerarPIS(const TPIS& PIS) {
  // The aggregate order follows TValoresContribuicao: CST code, vBC, rate, value, qBCProd,
  // vAliqProd, and an empty IndSoma.
  const TValoresContribuicao v{SituacaoTributariaPISParaCodigo(PIS.CST), PIS.vBC, PIS.pPIS,
                               PIS.vPIS, PIS.qBCProd, PIS.vAliqProd, ""};
  TEscritorContribuicao(*this, kPIS, v).Escrever();
}

void TNFeW::GerarCOFINS(const TCOFINS& COFINS) {
  const TValoresContribuicao v{SituacaoTributariaCOFINSParaCodigo(COFINS.CST), COFINS.vBC,
                               COFINS.pCOFINS, COFINS.vCOFINS, COFINS.qBCProd,
                               COFINS.vAliqProd, ""};
  TEscritorContribuicao(*this, kCOFINS, v).Escrever();
}

void TNFeW::GerarPISST(const TPISST& PISST) {
  // ST values carry no CST. IndSoma is the converted code, which FimST writes only when it is
  // non-empty.
  const TValoresContribuicao v{"", PISST.vBC, PISST.pPIS, PISST.vPIS, PISST.qBCProd,
                               PISST.vAliqProd, SomaPISSTParaCodigo(PISST.indSomaPISST)};
  TEscritorContribuicao(*this, kPIS, v).EscreverST();
}

void TNFeW::GerarCOFINSST(const TCOFINSST& COFINSST) {
  const TValoresContribuicao v{"", COFINSST.vBC, COFINSST.pCOFINS, COFINSST.vCOFINS,
                               COFINSST.qBCProd, COFINSST.vAliqProd,
                               SomaCOFINSSTParaCodigo(COFINSST.indSomaCOFINSST)};
  TEscritorContribuicao(*this, kCOFINS, v).EscreverST();
}

void TNFeW::GerarISSQN(const TISSQN& ISSQN) {
  // The group is skipped only when the amounts are all zero or negative, cMunFG is below 1 and
  // cListServ is empty.
  if (ISSQN.vBC <= kZero && ISSQN.vAliq <= kZero && ISSQN.vISSQN <= kZero && ISSQN.cMunFG < 1 &&
      ISSQN.cListServ.empty())
    return;
  Gerador.EscreverTagGrupo("ISSQN", "U01");
  Campo(fcDecimal2, "U02", "vBC", 1, 15, 1, ISSQN.vBC, "Valor da Base de Cálculo do ISSQN");
  Percentual("U03", "vAliq", 1, ISSQN.vAliq, "Alíquota");
  Campo(fcDecimal2, "U04", "vISSQN", 1, 15, 1, ISSQN.vISSQN,
        "Valor do Imposto sobre Serviço de Qualquer Natureza");
  Campo(fcInteiro, "U05", "cMunFG", 7, 7, 1, ISSQN.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(ISSQN.cMunFG))
    Alerta("U05", "cMunFG", "Código do Município FG", kInvalido);
  // From 3.10 the item is written "14.01"; its number is 1401.
  const bool antiga = Versao() < 3.10;
  const std::string& item = ISSQN.cListServ;
  // cListServ is 3 to 4 characters before 3.10 and exactly 5 from 3.10 on.
  Campo(fcTexto, "U06", "cListServ", antiga ? 3 : 5, antiga ? 4 : 5, 1, item,
        "Lista Prestação de Serviços");
  if (Opcoes.ValidarListaServicos() && !item.empty()) {
    // For the newer format, characters 0 to 1 and 3 to 4 are joined, so "14.01" becomes "1401".
    // std::min keeps the second substr from starting past the end, so "14" yields just "14".
    const std::string numero =
        antiga ? item : item.substr(0, 2) + item.substr(std::min<size_t>(3, item.size()), 2);
    int32_t codigo = 0;
    try {
      // A non-numeric item makes std::stoi throw. The exception is swallowed, so codigo stays 0
      // and goes to ItemListaServicoValido.
      codigo = std::stoi(numero);
    } catch (const std::exception&) {
    }
    if (!ItemListaServicoValido(codigo))
      Alerta("U06", "cListServ", "Lista Prestação de Serviços", kInvalido);
  }
  // cSitTrib exists only in layouts from 2.00 up to, but not including, 3.00.
  if (Versao() >= 2.00 && Versao() < 3.00)
    Campo(fcTexto, "U07", "cSitTrib", 1, 1, 1, TributacaoISSQNParaCodigo(ISSQN.cSitTrib),
          "Código de Tributação do ISSQN");
  // Deductions, discounts, indISS, indIncentivo and the other detailed fields exist only from
  // 3.10.
  if (Versao() >= 3.10) {
    Campo(fcDecimal2, "U07", "vDeducao", 1, 15, 0, ISSQN.vDeducao, "Valor da Dedução");
    Campo(fcDecimal2, "U08", "vOutro", 1, 15, 0, ISSQN.vOutro, "Valor Outras Deduções");
    Campo(fcDecimal2, "U09", "vDescIncond", 1, 15, 0, ISSQN.vDescIncond,
          "Valor Desconto Incondicionado");
    Campo(fcDecimal2, "U10", "vDescCond", 1, 15, 0, ISSQN.vDescCond,
          "Valor Desconto Condicionado");
    Campo(fcDecimal2, "U12", "vISSRet", 1, 15, 0, ISSQN.vISSRet, "Valor Retenção ISS");
    Campo(fcTexto, "U13", "indISS", 1, 1, 1, ExigibilidadeISSParaCodigo(ISSQN.indISS),
          "Indicador da Exigibilidade do ISS");
    Campo(fcTexto, "U14", "cServico", 1, 20, 0, ISSQN.cServico, "Código do Serviço");
    Campo(fcInteiro, "U15", "cMun", 1, 7, 0, ISSQN.cMun, "Código IBGE do município");
    Campo(fcInteiro, "U16", "cPais", 1, 4, 0, ISSQN.cPais, "Código do País");
    Campo(fcTexto, "U17", "nProcesso", 1, 30, 0, ISSQN.nProcesso, "Número do Processo");
    Campo(fcTexto, "U18", "indIncentivo", 1, 1, 1,
          IncentivoFiscalISSQNParaCodigo(ISSQN.indIncentivo), "Indicador de Incentivo Fiscal");
  }
  Gerador.EscreverTagGrupo("/ISSQN", "");
}

void TNFeW::GerarICMSUFDest(const TICMSUFDest& D) {
  Gerador.EscreverTagGrupo("ICMSUFDest", "NA01");
  Campo(fcDecimal2, "NA03", "vBCUFDest", 1, 15, 1, D.vBCUFDest,
        "Valor da BC do ICMS na UF do destinatário");
  // The FCP base vBCFCPUFDest exists only from 4.00.
  if (Versao() >= 4.00)
    Campo(fcDecimal2, "NA04", "vBCFCPUFDest", 1, 15, 1, D.vBCFCPUFDest,
          "Valor da BC do ICMS na UF do destinatário");
  Percentual("NA05", "pFCPUFDest", 1, D.pFCPUFDest,
             "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
  Percentual("NA07", "pICMSUFDest", 1, D.pICMSUFDest, "Alíquota interna da UF do destinatário");
  Campo(fcDecimal2, "NA09", "pICMSInter", 1, 5, 1, D.pICMSInter,
        "Alíquota interestadual das UF envolvidas");
  Percentual("NA11", "pICMSInterPart", 1, D.pICMSInterPart,
             "Percentual provisório de partilha entre os Estados");
  Campo(fcDecimal2, "NA13", "vFCPUFDest", 1, 15, 1, D.vFCPUFDest,
        "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
  Campo(fcDecimal2, "NA15", "vICMSUFDest", 1, 15, 1, D.vICMSUFDest,
        "Valor do ICMS de partilha para a UF do destinatário");
  Campo(fcDecimal2, "NA17", "vICMSUFRemet", 1, 15, 1, D.vICMSUFRemet,
        "Valor do ICMS de partilha para a UF do remetente");
  Gerador.EscreverTagGrupo("/ICMSUFDest", "");
}

void TNFeW::GerarImpostoDevol(const TDetCollectionItem& Det) {
  // Written unconditionally whenever called, with the devolution IPI as a nested IPI group (U60).
  Gerador.EscreverTagGrupo("impostoDevol", "U50");
  Campo(fcDecimal2, "U51", "pDevol", 1, 5, 1, Det.pDevol, "Percentual da Mercadoria Devolvida");
  Gerador.EscreverTagGrupo("IPI", "U60");
  Campo(fcDecimal2, "U61", "vIPIDevol", 1, 15, 1, Det.vIPIDevol, "Valor do IPI Devolvido");
  Gerador.EscreverTagGrupo("/IPI", "");
  Gerador.EscreverTagGrupo("/impostoDevol", "");
}

void TNFeW::GerarObsItem(const TDetCollectionItem& Det) {
  // obsItem is omitted when both observation texts are empty.
  if (Det.obsCont.xTexto.empty() && Det.obsFisco.xTexto.empty()) return;
  Gerador.EscreverTagGrupo("obsItem", "VA01");
  // Each observation is written only when its own text is non-empty, passing the group name and
  // its three IDs to GerarObservacao.
  if (!Det.obsCont.xTexto.empty())
    GerarObservacao("obsCont", "VA02", "VA03", "VA04", Det.obsCont.xCampo, Det.obsCont.xTexto);
  if (!Det.obsFisco.xTexto.empty())
    GerarObservacao("obsFisco", "VA05", "VA06", "VA07", Det.obsFisco.xCampo,
                    Det.obsFisco.xTexto);
  Gerador.EscreverTagGrupo("/obsItem", "");
}

}  // namespace orv

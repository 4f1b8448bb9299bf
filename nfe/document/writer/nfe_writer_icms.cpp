// nfe/document/writer/nfe_writer_icms.cpp - the ICMS group (N01): the
// situation group chosen by CST (normal regime, and the single-phase CSTs in
// every regime) or by CSOSN (Simples Nacional), with its fields.
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

namespace {

// Suffix of the situation group's tag ("ICMS" + suffix) for each CST.
std::string SufixoGrupoCST(TSituacaoTributariaICMS CST, double Versao) {
  // The CSTs 40, 41 and 50 share one group, as do the two partilha CSTs. The CSTs mapped to ""
  // give the bare tag "ICMS", nested inside the outer ICMS. Any other CST uses its own code text
  // as the suffix.
  switch (CST) {
    case cst40: case cst41: case cst50: return "40";
    case cstPart10: case cstPart90: return "Part";
    case cstRep41: return "ST";
    case cstRep60: return Versao >= 4.00 ? "ST" : "60";
    case cst45: case cstVazio: case cst91: case cstSN: return "";
    default: return SituacaoTributariaICMSParaCodigo(CST);
  }
}

// A strict comparison: zero and negative values count as absent in every gate in this file.
bool Positivo(Currency v) { return v > kZero; }

}  // namespace

// Built once per item by GerarICMS. It keeps the writer, the item's ICMS and the layout version
// for the whole run. As a friend of TNFeW, it calls the private Campo, Percentual, Versao,
// Regra938 and Regra906.
class TEscritorICMS {
 public:
  TEscritorICMS(TNFeW& W, const TICMS& ICMS) : w(W), i(ICMS), v(W.Versao()) {}

  void Escrever() {
    w.Gerador.EscreverTagGrupo("ICMS", "N01");
    const TSituacaoTributariaICMS cst = i.CST;
    // The single-phase CSTs always take the CST branch, whatever the issuer's regime.
    const bool monofasico = cst == cst02 || cst == cst15 || cst == cst53 || cst == cst61;
    const std::string crt = RegimeTributarioParaCodigo(w.NFe.emit.CRT);
    std::string grupo;
    // The CST branch is used for CRT codes "2" and "3". Any other CRT code takes the CSOSN branch,
    // which ignores i.CST. For example, CRT "1" with CST cst00 writes an ICMSSN group.
    if (monofasico || crt == "2" || crt == "3") {
      grupo = "ICMS" + SufixoGrupoCST(cst, v);
      w.Gerador.EscreverTagGrupo(grupo, "N" + SituacaoTributariaICMSParaIdGrupo(cst));
      Orig(1);
      w.Campo(fcTexto, "N12", "CST", 2, 2, 1, SituacaoTributariaICMSParaCodigo(cst),
              "Código da situação tributária ");
      CamposCST();
    } else {
      grupo = "ICMSSN" + SituacaoSimplesNacionalParaGrupo(i.CSOSN);
      w.Gerador.EscreverTagGrupo(grupo, "N" + SituacaoSimplesNacionalParaIdGrupo(i.CSOSN));
      const std::string csosn = SituacaoSimplesNacionalParaCodigo(i.CSOSN);
      // orig is optional only for these five CSOSNs and required for all others.
      const bool origOpcional = csosn == "102" || csosn == "103" || csosn == "300" ||
                                csosn == "400" || csosn == "900";
      Orig(origOpcional ? 0 : 1);
      w.Campo(fcTexto, "N12a", "CSOSN", 3, 3, 1, csosn,
              "Código de Situação da Operação – Simples Nacional");
      CamposCSOSN();
    }
    // The same grupo string opened above is closed here, so the opening and closing tags always
    // match.
    w.Gerador.EscreverTagGrupo("/" + grupo, "");
    w.Gerador.EscreverTagGrupo("/ICMS", "");
  }

 private:
  void CamposCST() {
    switch (i.CST) {
      case cst00:
        ModBC(); VBC(); PICMS(); VICMS();
        // Unlike FCP(), this writes only pFCP and vFCP, with no vBCFCP. It needs pFCP or vFCP to
        // be positive.
        if (v >= 4.00 && (Positivo(i.pFCP) || Positivo(i.vFCP))) {
          PFCP(1);
          VFCP(1);
        }
        break;
      case cst10:
      case cstPart10: {
        // CST 10 and 10part share one path. partilha adds an optional pRedBC with two fixed places
        // and skips FCP and DesoneracaoST. It writes the state sharing after FCPST.
        const bool partilha = i.CST == cstPart10;
        ModBC(); VBC();
        if (partilha)
          w.Campo(fcDecimal2, "N14", "pRedBC", 1, 5, 0, i.pRedBC, "Percentual da Redução de BC");
        PICMS(); VICMS();
        if (!partilha) FCP(1);
        ST(false);
        FCPST(1);
        if (partilha) Partilha();
        if (!partilha) DesoneracaoST();
        break;
      }
      case cst20:
        ModBC(); PRedBC(1); VBC(); PICMS(); VICMS();
        FCP(1);
        Desoneracao(3.10, false);
        break;
      case cst30:
        ST(false);
        FCPST(1);
        Desoneracao(3.10, false);
        break;
      case cst40:
      case cst41:
      case cst50:
        // Below 3.10, vICMS is optional, and motDesICMS appears only when vICMS is positive. From
        // 3.10 the relief block is used instead, with the IDs of group 40.
        if (v < 3.10) {
          VICMS(0);
          if (Positivo(i.vICMS))
            w.Campo(fcTexto, "N28", "motDesICMS", 1, 1, 0,
                    MotivoDesoneracaoParaCodigo(i.motDesICMS), "Motivo da desoneração do ICMS");
        } else {
          Desoneracao(3.10, true);
        }
        break;
      case cst51:
        // modBC is written only when its code converts to a non-empty text.
        if (!ModalidadeBaseICMSParaCodigo(i.modBC).empty()) ModBC();
        PRedBC(1);
        w.Campo(fcTexto, "N14a", "cBenefRBC", 8, 10, 0, i.cBenefRBC,
                "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");
        VBC(); PICMS();
        w.Campo(fcDecimal2, "N16a", "vICMSOp", 1, 15, 1, i.vICMSOp, "Valor do ICMS");
        w.Percentual("N16b", "pDif", 1, i.pDif, "Percentual do diferimento");
        w.Campo(fcDecimal2, "N16c", "vICMSDif", 1, 15, 1, i.vICMSDif, "Valor do ICMS");
        VICMS();
        FCP(1);
        // The deferred FCP fields appear from 4.00 when any of the three values is positive. In
        // that case pFCPDif and vFCPDif are required and vFCPEfet is optional.
        if (v >= 4.00 && (Positivo(i.pFCPDif) || Positivo(i.vFCPDif) || Positivo(i.vFCPEfet))) {
          w.Percentual("N17d", "pFCPDif", 1, i.pFCPDif,
                       "Percentual do diferimento do ICMS relativo ao Fundo de Combate à "
                       "Pobreza (FCP)");
          w.Campo(fcDecimal2, "N17e", "vFCPDif", 1, 15, 1, i.vFCPDif,
                  "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido");
          w.Campo(fcDecimal2, "N17f", "vFCPEfet", 1, 15, 0, i.vFCPEfet,
                  "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        }
        break;
      case cst60:
        // Below 2.00 only vBCST and vICMSST are written. From 2.00 the retained ST block is
        // written, with pST under N26a. From 4.00 the retained FCP and effective values are added.
        if (v < 2.00) {
          VBCST(); VICMSST();
        } else {
          RetidoST("N26a");
          if (v >= 4.00) {
            FCPSTRet();
            Efetivo();
          }
        }
        break;
      case cst70:
        ModBC(); PRedBC(1); VBC(); PICMS(); VICMS();
        FCP(1);
        ST(false);
        FCPST(1);
        // CST 70 writes its relief from 3.00, while 20, 30 and 90 need 3.10.
        Desoneracao(3.00, false);
        DesoneracaoST();
        break;
      case cst90:
      case cstPart90: {
        const bool partilha = i.CST == cstPart90;
        // CST 90 writes its own ICMS fields only when vBC or vICMS is positive, with pRedBC
        // optional. ST, with pMVAST at two places, needs vBCST or vICMSST. Both FCP blocks are
        // optional. 90part swaps FCP and both reliefs for the state sharing.
        if (Positivo(i.vBC) || Positivo(i.vICMS)) {
          ModBC(); VBC(); PRedBC(0); PICMS(); VICMS();
        }
        if (!partilha) FCP(0);
        if (Positivo(i.vBCST) || Positivo(i.vICMSST)) ST(true);
        FCPST(0);
        if (!partilha) Desoneracao(3.10, false);
        if (partilha) Partilha();
        if (!partilha) DesoneracaoST();
        break;
      }
      case cstRep41:
      case cstRep60:
        Repasse();
        break;
      case cst02:
        QBCMono(1); AdRemICMS(1); VICMSMono(1);
        break;
      case cst15:
        QBCMono(1); AdRemICMS(1); VICMSMono(1);
        w.Campo(fcDecimal4, "N15", "qBCMonoReten", 1, 15, 1, i.qBCMonoReten,
                "Quantidade tributada sujeita a retenção");
        w.Campo(fcDecimal4, "N15", "adRemICMSReten", 1, 5, 1, i.adRemICMSReten,
                "Alíquota ad rem do imposto com retenção ");
        w.Campo(fcDecimal2, "N17", "vICMSMonoReten", 1, 15, 1, i.vICMSMonoReten,
                "Valor do ICMS com retenção");
        // Any non-zero value writes both pRedAdRem and motRedAdRem, negative values included.
        if (i.pRedAdRem != kZero) {
          w.Campo(fcDecimal2, "N17", "pRedAdRem", 1, 5, 1, i.pRedAdRem,
                  "Percentual de redução do valor da alíquota adrem do ICMS");
          w.Campo(fcTexto, "N33b", "motRedAdRem", 1, 1, 1, MotRedAdRemParaCodigo(i.motRedAdRem),
                  "Motivo da redução do adrem");
        }
        break;
      case cst53:
        // Only qBCMono is required for CST 53; every other field is optional.
        QBCMono(1); AdRemICMS(0);
        w.Campo(fcDecimal2, "N17", "vICMSMonoOp", 1, 15, 0, i.vICMSMonoOp,
                "Valor do ICMS da operação");
        w.Campo(fcDecimal4, "N17", "pDif", 1, 15, 0, i.pDif, "Percentual do diferimento");
        w.Campo(fcDecimal2, "N17", "vICMSMonoDif", 1, 15, 0, i.vICMSMonoDif,
                "Valor do ICMS diferido");
        VICMSMono(0);
        break;
      case cst61:
        w.Campo(fcDecimal4, "N15", "qBCMonoRet", 1, 15, 1, i.qBCMonoRet,
                "Quantidade tributada retida anteriormente");
        w.Campo(fcDecimal4, "N15", "adRemICMSRet", 1, 5, 1, i.adRemICMSRet,
                "Alíquota ad rem do imposto retido anteriormente");
        w.Campo(fcDecimal2, "N17", "vICMSMonoRet", 1, 15, 1, i.vICMSMonoRet,
                "Valor do ICMS retido anteriormente");
        break;
      default:  // 45, 80, 81, none, 91, SN: only orig and CST
        break;
    }
  }

  // 201 writes ST, FCPST and credit, and 202 and 203 write the same without credit. 500 writes the
  // retained block with pST under N26.1, adding the retained FCP and effective values from 4.00.
  // 900 follows CST 90, but with pMVAST through Percentual and credit only for a positive pCredSN.
  // Any other CSOSN writes only orig and CSOSN.
  void CamposCSOSN() {
    switch (i.CSOSN) {
      case csosn101:
        Credito();
        break;
      case csosn201:
        ST(false);
        FCPST(1);
        Credito();
        break;
      case csosn202:
      case csosn203:
        ST(false);
        FCPST(1);
        break;
      case csosn500:
        RetidoST("N26.1");
        if (v >= 4.00) {
          FCPSTRet();
          Efetivo();
        }
        break;
      case csosn900:
        if (Positivo(i.vBC) || Positivo(i.vICMS)) {
          ModBC(); VBC(); PRedBC(0); PICMS(); VICMS();
        }
        if (Positivo(i.vBCST) || Positivo(i.vICMSST)) ST(false);
        FCPST(1);
        if (Positivo(i.pCredSN)) Credito();
        break;
      default:  // 102, 103, 300, 400, none
        break;
    }
  }

  // --- Rows ---
  void Orig(int32_t occ) {
    w.Campo(fcTexto, "N11", "orig", 1, 1, occ, OrigemItemNFeParaCodigo(i.orig),
            "Origem da mercadoria");
  }
  void ModBC() {
    w.Campo(fcTexto, "N13", "modBC", 1, 1, 1, ModalidadeBaseICMSParaCodigo(i.modBC),
            "Modalidade de determinação da BC do ICMS");
  }
  void PRedBC(int32_t occ) {
    w.Percentual("N14", "pRedBC", occ, i.pRedBC, "Percentual da Redução de BC");
  }
  void VBC() { w.Campo(fcDecimal2, "N15", "vBC", 1, 15, 1, i.vBC, "Valor da BC do ICMS"); }
  void PICMS() { w.Percentual("N16", "pICMS", 1, i.pICMS, "Alíquota do imposto"); }
  void VICMS(int32_t occ = 1) {
    w.Campo(fcDecimal2, "N17", "vICMS", 1, 15, occ, i.vICMS, "Valor do ICMS");
  }
  void PFCP(int32_t occ) {
    w.Percentual("N17b", "pFCP", occ, i.pFCP,
                 "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  }
  void VFCP(int32_t occ) {
    w.Campo(fcDecimal2, "N17c", "vFCP", 1, 15, occ, i.vFCP,
            "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  }
  void VBCST() { w.Campo(fcDecimal2, "N21", "vBCST", 1, 15, 1, i.vBCST, "Valor da BC do ICMS ST"); }
  void VICMSST() {
    w.Campo(fcDecimal2, "N23", "vICMSST", 1, 15, 1, i.vICMSST,
            "Valor do ICMS Substituição Tributaria");
  }
  void QBCMono(int32_t occ) {
    w.Campo(fcDecimal4, "N15", "qBCMono", 1, 15, occ, i.qBCMono, "Quantidade tributada");
  }
  void AdRemICMS(int32_t occ) {
    w.Campo(fcDecimal4, "N15", "adRemICMS", 1, 5, occ, i.adRemICMS, "Alíquota ad rem do imposto");
  }
  void VICMSMono(int32_t occ) {
    w.Campo(fcDecimal2, "N17", "vICMSMono", 1, 15, occ, i.vICMSMono, "Valor do ICMS próprio");
  }

  // --- Blocks ---
  void FCP(int32_t occ) {
    // Needs 4.00 and any of the three values positive. occ applies to all three fields, so FCP(0)
    // makes the whole block optional.
    if (v < 4.00 || !(Positivo(i.vBCFCP) || Positivo(i.pFCP) || Positivo(i.vFCP))) return;
    w.Campo(fcDecimal2, "N17a", "vBCFCP", 1, 15, occ, i.vBCFCP, "Valor da Base de Cálculo do FCP");
    PFCP(occ);
    VFCP(occ);
  }
  // ST block; situation 90 writes pMVAST with two places.
  void ST(bool MVADuasCasas) {
    // modBCST, vBCST, pICMSST and vICMSST are required. pMVAST and pRedBCST are optional.
    w.Campo(fcTexto, "N18", "modBCST", 1, 1, 1, ModalidadeBaseICMSSTParaCodigo(i.modBCST),
            "Modalidade de determinação da BC do ICMS ST");
    const char* descricaoMVA = "Percentual da margem de valor Adicionado do ICMS ST";
    if (MVADuasCasas)
      w.Campo(fcDecimal2, "N19", "pMVAST", 1, 5, 0, i.pMVAST, descricaoMVA);
    else
      w.Percentual("N19", "pMVAST", 0, i.pMVAST, descricaoMVA);
    w.Percentual("N20", "pRedBCST", 0, i.pRedBCST, "Percentual da Redução de BC do ICMS ST");
    VBCST();
    w.Percentual("N22", "pICMSST", 1, i.pICMSST, "Alíquota do imposto do ICMS ST");
    VICMSST();
  }
  void FCPST(int32_t occ) {
    // Gated like FCP. vFCPST uses ID N23d, and there is no N23c field.
    if (v < 4.00 || !(Positivo(i.vBCFCPST) || Positivo(i.pFCPST) || Positivo(i.vFCPST))) return;
    w.Campo(fcDecimal2, "N23a", "vBCFCPST", 1, 15, occ, i.vBCFCPST,
            "Valor da Base de Cálculo do FCP por Substituição Tributária");
    w.Percentual("N23b", "pFCPST", occ, i.pFCPST,
                 "Percentual do FCP retido por Substituição Tributária");
    w.Campo(fcDecimal2, "N23d", "vFCPST", 1, 15, occ, i.vFCPST,
            "Valor do FCP retido por Substituição Tributária");
  }
  // Relief block; situations 40, 41 and 50 carry their own IDs.
  void Desoneracao(double DesdeVersao, bool IdsDoGrupo40) {
    // Skipped below the given version or when vICMSDeson is not positive. Once the value is
    // written, motDesICMS is required. From 4.00, indDeduzDeson follows as optional.
    if (v < DesdeVersao || !Positivo(i.vICMSDeson)) return;
    w.Campo(fcDecimal2, IdsDoGrupo40 ? "N13a" : "N27a", "vICMSDeson", 1, 15, 1, i.vICMSDeson,
            "Valor do ICMS Desoneração");
    w.Campo(fcTexto, IdsDoGrupo40 ? "N13b" : "N28", "motDesICMS", 1, 2, 1,
            MotivoDesoneracaoParaCodigo(i.motDesICMS), "Motivo da desoneração do ICMS");
    if (v >= 4.00)
      w.Campo(fcTexto, IdsDoGrupo40 ? "N13c" : "N28b", "indDeduzDeson", 1, 1, 0,
              DeducaoDesoneracaoParaCodigo(i.indDeduzDeson), "");
  }
  void DesoneracaoST() {
    if (v < 4.00 || !Positivo(i.vICMSSTDeson)) return;
    w.Campo(fcDecimal2, "N33a", "vICMSSTDeson", 1, 15, 1, i.vICMSSTDeson,
            "Valor do ICMS- ST desonerado");
    w.Campo(fcTexto, "N33b", "motDesICMSST", 1, 2, 1, MotivoDesoneracaoParaCodigo(i.motDesICMSST),
            "Motivo da desoneração do ICMS- ST");
  }
  void RetidoST(const char* IDpST) {
    // Writes when any retained value is positive, or when rule 938 is in force, in which case
    // all-zero values are written too. For example, all zeros with the rule off writes nothing.
    // pST and vICMSSubstituto appear only from 4.00, and vICMSSubstituto is required only under
    // rule 938.
    const bool regra938 = w.Regra938();
    if (!(Positivo(i.vBCSTRet) || Positivo(i.pST) || Positivo(i.vICMSSubstituto) ||
          Positivo(i.vICMSSTRet) || regra938))
      return;
    w.Campo(fcDecimal2, "N26", "vBCSTRet", 1, 15, 1, i.vBCSTRet, "Valor da BC do ICMS ST Retido");
    if (v >= 4.00) {
      w.Percentual(IDpST, "pST", 1, i.pST, "Alíquota suportada pelo Consumidor Final");
      VICMSSubstituto(regra938 ? 1 : 0);
    }
    w.Campo(fcDecimal2, "N27", "vICMSSTRet", 1, 15, 1, i.vICMSSTRet,
            "Valor do ICMS Substituição Tributaria Retido");
  }
  void VICMSSubstituto(int32_t occ) {
    w.Campo(fcDecimal2, "N26b", "vICMSSubstituto", 1, 15, occ, i.vICMSSubstituto,
            "Valor do ICMS Substituto");
  }
  void FCPSTRet() {
    if (v < 4.00 ||
        !(Positivo(i.vBCFCPSTRet) || Positivo(i.pFCPSTRet) || Positivo(i.vFCPSTRet)))
      return;
    w.Campo(fcDecimal2, "N27a", "vBCFCPSTRet", 1, 15, 1, i.vBCFCPSTRet,
            "Valor da Base de Cálculo do FCP por Substituição Tributária");
    w.Percentual("N27b", "pFCPSTRet", 1, i.pFCPSTRet,
                 "Percentual do FCP retido anteriormente por Substituição Tributária");
    w.Campo(fcDecimal2, "N27d", "vFCPSTRet", 1, 15, 1, i.vFCPSTRet,
            "Valor do FCP retido por Substituição Tributária");
  }
  void Efetivo() {
    // Written when any effective value is positive or rule 906 holds. All four fields are then
    // required. There is no version check here; the callers decide that.
    if (!(Positivo(i.pRedBCEfet) || Positivo(i.vBCEfet) || Positivo(i.pICMSEfet) ||
          Positivo(i.vICMSEfet) || w.Regra906()))
      return;
    w.Percentual("N34", "pRedBCEfet", 1, i.pRedBCEfet,
                 "Percentual de redução da base de cálculo efetiva");
    w.Campo(fcDecimal2, "N35", "vBCEfet", 1, 15, 1, i.vBCEfet, "Valor da base de cálculo efetiva");
    w.Percentual("N36", "pICMSEfet", 1, i.pICMSEfet, "Alíquota do ICMS efetiva");
    w.Campo(fcDecimal2, "N37", "vICMSEfet", 1, 15, 1, i.vICMSEfet, "Valor do ICMS efetivo");
  }
  void Credito() {
    // There is no gate: both credit fields are always written as required.
    w.Percentual("N29", "pCredSN", 1, i.pCredSN,
                 "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
    w.Campo(fcDecimal2, "N30", "vCredICMSSN", 1, 15, 1, i.vCredICMSSN,
            "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 "
            "(Simples Nacional)");
  }
  // Sharing between states (10part, 90part).
  void Partilha() {
    // Skipped only when UFST is empty and pBCOp is zero. pBCOp is written before UFST.
    if (i.UFST.empty() && i.pBCOp == kZero) return;
    w.Percentual("N25", "pBCOp", 1, i.pBCOp, "Percentual da BC operação própria");
    w.Campo(fcTexto, "N24", "UFST", 2, 2, 1, i.UFST, "UF para qual é devido o ICMS ST");
  }
  // ST passed on (41rep, 60rep).
  void Repasse() {
    // Rule 938 makes pST and vICMSSubstituto required (from 4.00); otherwise they are optional.
    // The retained FCP trio is optional and needs a positive value. Efetivo runs here at any
    // layout version, while CST 60 and CSOSN 500 call it only from 4.00.
    const int32_t occ938 = w.Regra938() ? 1 : 0;
    w.Campo(fcDecimal2, "N26", "vBCSTRet", 1, 15, 1, i.vBCSTRet, "BC do ICMS ST retido");
    if (v >= 4.00) {
      w.Percentual("N26a", "pST", occ938, i.pST, "Alíquota suportada pelo Consumidor Final");
      VICMSSubstituto(occ938);
    }
    w.Campo(fcDecimal2, "N27", "vICMSSTRet", 1, 15, 1, i.vICMSSTRet,
            "Valor do ICMS Substituição Tributaria Retido");
    if (Positivo(i.vBCFCPSTRet) || Positivo(i.pFCPSTRet) || Positivo(i.vFCPSTRet)) {
      w.Campo(fcDecimal2, "N27a", "vBCFCPSTRet", 1, 15, 0, i.vBCFCPSTRet,
              "Valor da Base de Cálculo do FCP");
      w.Percentual("N27b", "pFCPSTRet", 0, i.pFCPSTRet,
                   "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      w.Campo(fcDecimal2, "N27c", "vFCPSTRet", 1, 15, 0, i.vFCPSTRet,
              "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    }
    w.Campo(fcDecimal2, "N31", "vBCSTDest", 1, 15, 1, i.vBCSTDest,
            "BC do ICMS ST da UF de destino");
    w.Campo(fcDecimal2, "N32", "vICMSSTDest", 1, 15, 1, i.vICMSSTDest,
            "BC do ICMS ST da UF de destino");
    Efetivo();
  }

  TNFeW& w;
  // A reference, so the TICMS must outlive this object. GerarICMS keeps it alive by using a
  // temporary.
  const TICMS& i;
  // Read from Versao() once, at construction, for the whole item.
  const double v;
};

// A new writer is built for each call, so nothing is carried over from one item to the next.
void TNFeW::GerarICMS(const TICMS& ICMS) { TEscritorICMS(*this, ICMS).Escrever(); }

}  // namespace orv

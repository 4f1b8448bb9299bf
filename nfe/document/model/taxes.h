// nfe/document/model/taxes.h - the taxes of an item (imposto). TICMS holds
// the fields of every ICMS situation; the writer picks the group by CST or
// CSOSN.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/conversions/tax_situation_codes.h"

namespace orv {

// Every field has a default: the enumerations start at the values given here and each Currency at
// Currency's own default, so a fresh TICMS can be filled field by field.
class TICMS {
 public:
  TOrigemItemNFe orig = orig0;
  // CST and CSOSN are kept side by side with separate defaults; nothing in this class ties them
  // together, so setting one leaves the other unchanged.
  TSituacaoTributariaICMS CST = cst00;
  TSituacaoSimplesNacional CSOSN = csosnVazio;
  TModalidadeBaseICMS modBC = mbMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TModalidadeBaseICMSST modBCST = mstPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  std::string UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TMotivoDesoneracao motDesICMS = mdTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
  Currency vICMSSubstituto;
  Currency vICMSSTDeson;
  // Defaults to mdTaxi like motDesICMS, but the two are set separately.
  TMotivoDesoneracao motDesICMSST = mdTaxi;
  Currency vFCPDif;
  Currency vFCPEfet;
  Currency pFCPDif;
  Currency adRemICMS;
  Currency vICMSMono;
  Currency adRemICMSReten;
  Currency vICMSMonoReten;
  Currency vICMSMonoDif;
  Currency adRemICMSRet;
  Currency vICMSMonoRet;
  Currency qBCMono;
  Currency qBCMonoReten;
  Currency pRedAdRem;
  TmotRedAdRem motRedAdRem = motTranspColetivo;
  Currency vICMSMonoOp;
  Currency qBCMonoRet;
  TDeducaoDesoneracao indDeduzDeson = ddNenhum;  // empty code
  std::string cBenefRBC;
};

// The text codes start empty and qSelo starts at 0; no length or digit rule is enforced here.
class TIPI {
 public:
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int32_t qSelo = 0;
  std::string cEnq;
  TSituacaoTributariaIPI CST = ipi00;
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
};

class TII {
 public:
  Currency vBC;
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
};

class TPIS {
 public:
  // PIS and COFINS start at pis01 and cof01 respectively, not at an empty code.
  TSituacaoTributariaPIS CST = pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

// Unlike TPIS it has no CST; its only enumeration, indSomaPISST, starts at spsNenhum.
class TPISST {
 public:
  Currency vBC;
  Currency pPIS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
  TSomaPISST indSomaPISST = spsNenhum;
};

class TCOFINS {
 public:
  TSituacaoTributariaCOFINS CST = cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vAliqProd;
  Currency qBCProd;
};

// Matches TPISST field for field, with indSomaCOFINSST starting at scsNenhum.
class TCOFINSST {
 public:
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
  TSomaCOFINSST indSomaCOFINSST = scsNenhum;
};

// cMunFG, cMun and cPais are int32_t starting at 0, so a code written with leading zeros loses
// them here; cListServ and cServico stay text.
class TISSQN {
 public:
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int32_t cMunFG = 0;
  std::string cListServ;
  TTributacaoISSQN cSitTrib = tsqNenhuma;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TExigibilidadeISS indISS = exiExigivel;
  std::string cServico;
  int32_t cMun = 0;
  int32_t cPais = 0;
  std::string nProcesso;
  TIncentivoFiscalISSQN indIncentivo = ifSim;
};

// Interstate sale to a final consumer.
class TICMSUFDest {
 public:
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
};

// Each tax group is a member held by value, so every item carries all nine groups whether or not
// it uses them, and copying a TImposto copies them all.
class TImposto {
 public:
  Currency vTotTrib;  // approximate total of taxes
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
};

}  // namespace orv

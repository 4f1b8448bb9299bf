// nfe/document/model/closing_groups.h - totals, transport, billing, payment
// and additional information of a note.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/document/model/model_list.h"

namespace orv {

// Note totals. vProd, vNF, vBC and vICMS are what the printed-amount test fills and the layouts
// print. The qBCMono quantities are held in Currency like the amounts.
class TICMSTot {
 public:
  Currency vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST,
      vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS,
      vOutro, vNF, vTotTrib, vICMSMono, vICMSMonoReten, vICMSMonoRet, qBCMono, qBCMonoReten,
      qBCMonoRet;
};

// Service (ISSQN) totals. dCompet stays 0 until set. cRegTrib starts as reMicroempresaMunicipal,
// so an untouched group already carries that regime.
class TISSQNtot {
 public:
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  TDateTime dCompet = 0;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TRegimeEspecialISSQN cRegTrib = reMicroempresaMunicipal;
};

// Withheld taxes, each a base or a value in Currency.
class TretTrib {
 public:
  Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};

// Groups the three total blocks. Each block is held by value, so all three always exist inside a
// note's total, filled or not.
class TTotal {
 public:
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
};

class TTransporta {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

// ICMS withheld on the transport service. cMunFG stays 0 until set.
class TretTransp {
 public:
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  std::string CFOP;
  int32_t cMunFG = 0;
};

// veicTransp and each reboque share their members.
class TveicTransp {
 public:
  std::string placa;
  std::string UF;
  std::string RNTC;
};
using TreboqueCollectionItem = TveicTransp;
class TreboqueCollection : public TNFeLista<TreboqueCollectionItem> {};

class TLacresCollectionItem {
 public:
  std::string nLacre;
};
class TLacresCollection : public TNFeLista<TLacresCollectionItem> {};

// One volume of the cargo. Its seals are a nested list owned by the volume.
class TVolCollectionItem {
 public:
  int32_t qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  Currency pesoL;
  Currency pesoB;
  TLacresCollection lacres;
};
class TVolCollection : public TNFeLista<TVolCollectionItem> {};

class TTransp {
 public:
  // The freight mode starts as mfContaEmitente, so an untouched note carries that mode.
  TpcnModalidadeFrete modFrete = mfContaEmitente;
  TTransporta transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection vol;
  TreboqueCollection reboque;
  std::string vagao;
  std::string balsa;
};

// Invoice header: original, discount and net amounts.
class TFat {
 public:
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};

// One installment with its number, due date (0 until set) and amount.
class TDupCollectionItem {
 public:
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
class TDupCollection : public TNFeLista<TDupCollectionItem> {};

class TCobr {
 public:
  TFat fat;
  TDupCollection dup;
};

// One detPag.
class TpagCollectionItem {
 public:
  // The payment means starts as mpDinheiro, and the integration kind starts as itNenhum.
  TMeioPagamento tPag = mpDinheiro;
  std::string xPag;
  Currency vPag;
  TIntegracaoPagamento tpIntegra = itNenhum;
  std::string CNPJ;  // card acquirer
  // No brand: outside the coded members, so no tBand is written.
  TOperadoraCartao tBand = ocNenhuma;
  std::string cAut;
  // ipNenhum by default, so no payment indicator is set until code chooses one.
  TpcnIndicadorPagamento indPag = ipNenhum;
  TDateTime dPag = 0;
  std::string CNPJPag;
  std::string UFPag;
  std::string CNPJReceb;
  std::string idTermPag;
};
// The change belongs to the payment group as a whole, not to a single detPag, so it sits on the
// list beside its items.
class TpagCollection : public TNFeLista<TpagCollectionItem> {
 public:
  Currency vTroco;  // change given
};

class TobsContCollectionItem {
 public:
  std::string xCampo;
  std::string xTexto;
};
class TobsContCollection : public TNFeLista<TobsContCollectionItem> {};

class TobsFiscoCollectionItem {
 public:
  std::string xCampo;
  std::string xTexto;
};
class TobsFiscoCollection : public TNFeLista<TobsFiscoCollectionItem> {};

class TprocRefCollectionItem {
 public:
  std::string nProc;
  TOrigemProcesso indProc = opSefaz;
  TtpAto tpAto = taNenhum;
};
class TprocRefCollection : public TNFeLista<TprocRefCollectionItem> {};

// Additional information: the fiscal and complementary free texts, plus three owned lists of
// observations and referenced processes.
class TInfAdic {
 public:
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

}  // namespace orv

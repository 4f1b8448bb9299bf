// nfe/document/model/items.h - the items of a note (det): product, taxes and
// the item's observations.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "nfe/document/model/model_list.h"
#include "nfe/document/model/product_groups.h"
#include "nfe/document/model/taxes.h"

namespace orv {

class TProd {
 public:
  std::string cProd;
  int32_t nItem = 0;  // the "nItem" attribute of det; set by the caller
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  double qCom = 0;
  double vUnCom = 0;
  Currency vProd;
  std::string cEANTrib;
  std::string uTrib;
  double qTrib = 0;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TComposicaoTotalItem indTot = ctiSomaTotal;
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  TNVECollection NVE;
  std::string CEST;
  TpcnIndEscala indEscala = ieNenhum;
  std::string CNPJFab;
  std::string cBenef;
  std::string cBarra;
  std::string cBarraTrib;
  TCredPresumidoCollection gCred;

  // Plain assignment with no check or formatting of the code.
  void AtribuirCFOP(const std::string& Valor) { CFOP = Valor; }
};

class TobsItem {
 public:
  std::string xCampo;
  std::string xTexto;
};

// One det. Unlike TInfAdic's lists, obsCont and obsFisco here are a single field/text pair each.
class TDetCollectionItem {
 public:
  TProd prod;
  TImposto imposto;
  // Held in Currency even though it is a percentage.
  Currency pDevol;     // percentage of goods returned
  Currency vIPIDevol;
  std::string infAdProd;
  TobsItem obsCont;
  TobsItem obsFisco;
};
class TDetCollection : public TNFeLista<TDetCollectionItem> {};

}  // namespace orv

// nfe/document/model/product_groups.h - the groups inside an item's product:
// import declarations, NVE, export, batches, vehicle, medicine, arms, fuel
// and presumed credits.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/document/model/model_list.h"

namespace orv {

// One addition of an import declaration, held in the adi list of TDICollectionItem.
class TAdiCollectionItem {
 public:
  int32_t nAdicao = 0;
  int32_t nSeqAdic = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
class TAdiCollection : public TNFeLista<TAdiCollectionItem> {};

// Import declaration. Its dates stay 0 until set. The transport route starts as vtiMaritima and
// the import form as fimContaPropria, and the declaration owns its additions.
class TDICollectionItem {
 public:
  std::string nDI;
  TDateTime dDI = 0;
  std::string xLocDesemb;
  std::string UFDesemb;
  TDateTime dDesemb = 0;
  TViaTransporteImportacao tpViaTransp = vtiMaritima;
  Currency vAFRMM;
  TFormaImportacao tpIntermedio = fimContaPropria;
  std::string CNPJCPF;  // acquirer or ordering party
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
class TDICollection : public TNFeLista<TDICollectionItem> {};

class TNVECollectionItem {
 public:
  std::string NVE;
};
class TNVECollection : public TNFeLista<TNVECollectionItem> {};

// Export detail of an item: drawback, export registration, the key of the related note and the
// exported quantity.
class TdetExportCollectionItem {
 public:
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  Currency qExport;
};
class TdetExportCollection : public TNFeLista<TdetExportCollectionItem> {};

// One batch with its quantity, manufacturing and expiry dates (0 until set) and an aggregation
// code.
class TRastroCollectionItem {
 public:
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  std::string cAgreg;
};
class TRastroCollection : public TNFeLista<TRastroCollectionItem> {};

// New vehicle data. Measures such as pesoL, pesoB, pot and cilin are kept as text exactly as
// given, while the model years, vehicle type, species, seating and restriction are integers at 0
// until set.
class TveicProd {
 public:
  TpcnTipoOperacao tpOp = toVendaConcessionaria;
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int32_t anoMod = 0;
  int32_t anoFab = 0;
  std::string tpPint;
  int32_t tpVeic = 0;
  int32_t espVeic = 0;
  std::string VIN;
  TpcnCondicaoVeiculo condVeic = cvAcabado;
  std::string cMod;
  std::string cCorDENATRAN;
  int32_t lota = 0;
  int32_t tpRest = 0;
};

// Medicine data: the registration code, an exemption reason, the batch with its dates and the
// maximum consumer price.
class TmedCollectionItem {
 public:
  std::string cProdANVISA;
  std::string xMotivoIsencao;
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Currency vPMC;
};
class TmedCollection : public TNFeLista<TmedCollectionItem> {};

// One weapon with its type (taUsoPermitido by default), serial numbers and description.
class TarmaCollectionItem {
 public:
  TpcnTipoArma tpArma = taUsoPermitido;
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
class TarmaCollection : public TNFeLista<TarmaCollectionItem> {};

// The percentage and the value are doubles, unlike the Currency amounts elsewhere in the item.
class TCredPresumidoCollectionItem {
 public:
  std::string cCredPresumido;
  double pCredPresumido = 0;
  double vCredPresumido = 0;
};
class TCredPresumidoCollection : public TNFeLista<TCredPresumidoCollectionItem> {};

// Fuel.
class TCIDE {
 public:
  // CIDE contribution: quantity base, rate per unit and value.
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
};

class TICMSComb {
 public:
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
};

class TICMSInter {
 public:
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
};

class TICMSCons {
 public:
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  std::string UFcons;
};

// Pump reading: nozzle, pump and tank numbers (0 until set) with the meter readings at the start
// and the end.
class Tencerrante {
 public:
  int32_t nBico = 0;
  int32_t nBomba = 0;
  int32_t nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
};

// One fuel origin: import indicator (iiNacional by default), state code and share percentage.
class TorigCombCollectionItem {
 public:
  TindImport indImport = iiNacional;
  int32_t cUFOrig = 0;
  Currency pOrig;
};
class TorigCombCollection : public TNFeLista<TorigCombCollectionItem> {};

// Fuel group. cProdANP stays 0 until set. The CIDE, ICMS, pump-reading groups and the origin list
// are held by value, so they always exist inside the object.
class TComb {
 public:
  int32_t cProdANP = 0;
  Currency pMixGN;
  std::string descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  std::string CODIF;
  Currency qTemp;
  std::string UFCons;
  TCIDE CIDE;
  TICMSComb ICMSComb;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  Currency pBio;
  TorigCombCollection origComb;
};

}  // namespace orv

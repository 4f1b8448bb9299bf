// nfe/document/model/identification.h - infNFe and the identification group
// (ide) with its referenced documents.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/document/model/model_list.h"

namespace orv {

class TInfNFe {
 public:
  std::string Id;       // "NFe" + the 44-digit access key
  double versao = 0;    // layout version, 4.00
};

// Paper note of model 1/1A.
class TRefNF {
 public:
  int32_t cUF = 0;
  std::string AAMM;
  std::string CNPJ;
  int32_t mod = 0;
  int32_t serie = 0;
  int32_t nNF = 0;
};

// Coupon of a fiscal printer.
class TRefECF {
 public:
  TModeloECFReferenciado mod = mrNenhum;
  std::string nECF;
  std::string nCOO;
};

// Rural producer's note.
class TRefNFP {
 public:
  int32_t cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  std::string mod;
  int32_t serie = 0;
  int32_t nNF = 0;
};

// One referenced document; which part is filled tells its kind.
class TNFrefCollectionItem {
 public:
  std::string refNFe;
  std::string refNFeSig;
  std::string refCTe;
  TRefNF refNF;
  TRefNFP refNFP;
  TRefECF refECF;
};

class TNFrefCollection : public TNFeLista<TNFrefCollectionItem> {};

class TIde {
 public:
  int32_t cUF = 0;
  int32_t cNF = 0;
  std::string natOp;
  TpcnIndicadorPagamento indPag = ipVista;  // layouts before 4.00
  int32_t mod = 0;
  int32_t serie = 0;
  int32_t nNF = 0;
  TDateTime dhEmi = 0;
  TDateTime dhSaiEnt = 0;
  TDateTime hSaiEnt = 0;  // before 3.00 only
  TEntradaSaidaNF tpNF = tnEntrada;
  TLocalDestinoOperacao idDest = ldoInterna;
  int32_t cMunFG = 0;
  TNFrefCollection NFref;
  TpcnTipoImpressao tpImp = tiSemGeracao;
  TpcnTipoEmissao tpEmis = teNormal;
  int32_t cDV = 0;
  TpcnTipoAmbiente tpAmb = taProducao;
  TpcnFinalidadeNFe finNFe = fnNormal;
  TOperacaoConsumidorFinal indFinal = ocfNormal;
  TIndicadorPresenca indPres = presNaoSeAplica;
  TindIntermed indIntermed = iiSemOperacao;
  TAplicativoEmissao procEmi = aeAplicativoContribuinte;
  std::string verProc;
  TDateTime dhCont = 0;
  std::string xJust;
};

}  // namespace orv

// nfe/document/model/other_groups.h - export, purchase, sugar cane, the NFC-e
// supplement, the technical responsible and the agricultural group.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "nfe/document/model/model_list.h"

namespace orv {

class TExporta {
 public:
  std::string UFEmbarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

class TCompra {
 public:
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

// One day's supply of cane within the month.
class TForDiaCollectionItem {
 public:
  int32_t dia = 0;  // written as the attribute "dia"
  Currency qtde;
};
class TForDiaCollection : public TNFeLista<TForDiaCollectionItem> {};

class TDeducCollectionItem {
 public:
  std::string xDed;
  Currency vDed;
};
class TDeducCollection : public TNFeLista<TDeducCollectionItem> {};

// Sugar cane supply. The monthly, previous and overall quantities are doubles, while the supply
// and deduction amounts are Currency.
class TCana {
 public:
  std::string safra;
  std::string ref;  // month/year
  TForDiaCollection forDia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
};

// The NFC-e QR code text and the query URL for the access key.
class TinfNFeSupl {
 public:
  std::string qrCode;
  std::string urlChave;
};

class TinfRespTec {
 public:
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  // Stays 0 until set; hashCSRT pairs with it.
  int32_t idCSRT = 0;
  std::string hashCSRT;
};

class Tdefensivo {
 public:
  std::string nReceituario;
  std::string CPFRespTec;
};

class TguiaTransito {
 public:
  std::string UFGuia;
  // tpgNenhum by default, so no guide type is set until code chooses one.
  TtpGuia tpGuia = tpgNenhum;
  std::string serieGuia;
  std::string nGuia;
};

// Agricultural group: the pesticide prescription and the transit guide, both held by value.
class Tagropecuario {
 public:
  Tdefensivo defensivo;
  TguiaTransito guiaTransito;
};

}  // namespace orv

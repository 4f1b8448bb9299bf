// nfe/document/model/parties.h - the parties of a note: issuer, stamped-form
// issuer, recipient, pick-up and delivery places, authorised XML readers and
// the intermediary.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/util/date_time.h"
#include "nfe/document/model/model_list.h"

namespace orv {

// enderEmit and enderDest share their members.
class TenderEmit {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
  // The postal code and the country and city codes are integers, 0 until set, so a leading zero is
  // not kept in the stored value.
  int32_t CEP = 0;
  int32_t cPais = 0;
  std::string xPais;
  std::string fone;
};
using TenderDest = TenderEmit;

// Issuer. CRT starts as rtRegimeNormal.
class TEmit {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit enderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TRegimeTributario CRT = rtRegimeNormal;  // code "3"
};

// Stamped-form issuer: agency, agent and collection document, with dates at 0 until set.
class TAvulsa {
 public:
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  TDateTime dEmi = 0;
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag = 0;
};

// Recipient. indIEDest starts as cdContribuinte. xNome and CNPJCPF are what the voiding test puts
// into the PDF's document information.
class TDest {
 public:
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest enderDest;
  TContribuinteICMSDest indIEDest = cdContribuinte;
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string email;
};

// retirada and entrega share their members.
class TRetirada {
 public:
  // Pick-up and delivery places share this layout through the TEntrega alias.
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
  int32_t CEP = 0;
  int32_t cPais = 0;
  std::string xPais;
  std::string fone;
  std::string email;
  std::string IE;
};
using TEntrega = TRetirada;

// One party, by CNPJ or CPF, allowed to download the note's XML.
class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
};
class TautXMLCollection : public TNFeLista<TautXMLCollectionItem> {};

// Intermediary of the sale: its CNPJ and its registration id.
class TinfIntermed {
 public:
  std::string CNPJ;
  std::string idCadIntTran;
};

}  // namespace orv

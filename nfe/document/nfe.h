// nfe/document/nfe.h - TNFe: the in-memory model of one NF-e or NFC-e. Plain
// data: every member carries the name of the layout element it holds.
#pragma once
#include "foundation/xml/xml_signature.h"
#include "nfe/document/model/closing_groups.h"
#include "nfe/document/model/identification.h"
#include "nfe/document/model/items.h"
#include "nfe/document/model/other_groups.h"
#include "nfe/document/model/parties.h"
#include "nfe/document/proc_nfe.h"

namespace orv {

class TNFe {
 public:
  TNFe();
  TNFe(const TNFe&) = delete;
  TNFe& operator=(const TNFe&) = delete;

  TInfNFe infNFe;
  TIde ide;
  TEmit emit;
  TAvulsa avulsa;
  TDest dest;
  TRetirada retirada;
  TEntrega entrega;
  TDetCollection det;
  TTotal total;
  TTransp transp;
  TCobr cobr;
  TpagCollection pag;
  TinfIntermed infIntermed;
  TInfAdic infAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TSignature Signature;
  TProcNFe procNFe;
  TautXMLCollection autXML;
  TinfNFeSupl infNFeSupl;
  TinfRespTec infRespTec;
  Tagropecuario agropecuario;
};

}  // namespace orv

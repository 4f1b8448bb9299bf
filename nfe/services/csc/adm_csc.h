// nfe/services/csc/adm_csc.h - the CSC administration request (admCscNFCe)
// and the reader of its answer (retAdmCscNFCe). A CSC value is a secret: it
// goes out and comes back as text, and saved copies show it masked.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/object_list.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layouts.h"

namespace orv {

class TAdmCSCNFCe {
 public:
  std::string Versao;
  TpcnTipoAmbiente tpAmb = taHomologacao;
  TOperacaoCSC indOp = cscConsultar;
  std::string raizCNPJ;
  int32_t idCsc = 0;
  std::string codigoCsc;

  // dadosCsc goes out only with a revocation.
  std::string MontarXml() const;
};

class TRetdadosCscCollectionItem {
 public:
  int32_t idCsc = 0;
  std::string codigoCsc;
};

class TRetdadosCscCollection : public TOrvObjectList<TRetdadosCscCollectionItem> {};

class TRetAdmCSCNFCe {
 public:
  std::string versao;
  TpcnTipoAmbiente tpAmb = taHomologacao;
  TOperacaoCSC indOp = cscConsultar;
  int32_t cStat = 0;
  std::string xMotivo;
  TRetdadosCscCollection dadosCsc;
  std::string XmlRetorno;
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // False for an empty or unreadable answer; what was read stays.
  bool InterpretarResposta();
};

// The text with the content of every codigoCsc element replaced by as many
// "*": what saved copies of the messages show.
std::string MascararCodigoCsc(const std::string& Texto);

}  // namespace orv

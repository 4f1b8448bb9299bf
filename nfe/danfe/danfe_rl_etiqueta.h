// nfe/danfe/danfe_rl_etiqueta.h - TfrlDANFeRLEtiqueta, the label DANFe on a
// 110 mm page as long as its content: issuer with the note's general data,
// the key with its bar code and protocol, the recipient with the status
// messages and the additional information. It fills its bands as the
// simplified DANFe does, but has no items, totals, invoice or tributes.
#pragma once

#include "nfe/danfe/danfe_rl_simplificado.h"

namespace orv {

class TfrlDANFeRLEtiqueta : public TfrlDANFeRLSimplificado {
 public:
  TfrlDANFeRLEtiqueta() = default;

 protected:
  void Montar() override;
  void InicializarDados() override;

 private:
  void RLb02_EmitenteBeforePrint();
};

}  // namespace orv

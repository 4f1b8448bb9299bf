// nfe/document/notes/danfe_printer.h - what the note list asks of the report
// bound to the NF-e component as its DANFE. The reports live above this
// layer and derive from this class.
#pragma once
#include "foundation/conversions/general_enums.h"

namespace orv {

class TNFe;

class TImpressoraDANFe {
 public:
  virtual ~TImpressoraDANFe() = default;

  // Prints the DANFE or DANFCe of the note; with none, the component's notes
  // as the report decides.
  virtual void ImprimirDANFE(TNFe* NFE = nullptr) = 0;
  // The print format, copied into a new note's ide.tpImp.
  virtual TpcnTipoImpressao TipoDANFE() const = 0;
};

}  // namespace orv

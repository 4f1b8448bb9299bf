// nfe/services/component/danfe_report.h - what the NF-e component knows of
// the report bound as its DANFE. The reports live above this layer and
// derive from this class; each side keeps a link to the other.
#pragma once
#include "foundation/base/component.h"
#include "nfe/document/notes/danfe_printer.h"

namespace orv {

class TOrvNFe;

class TRelatorioDANFe : public TOrvComponent, public TImpressoraDANFe {
 public:
  using TOrvComponent::TOrvComponent;

  // The component this report prints for; setting it links the component's
  // DANFE back to the report.
  virtual TOrvNFe* OrvNFe() const = 0;
  virtual void SetOrvNFe(TOrvNFe* AValue) = 0;
};

}  // namespace orv

// dfe/integrator/integrator_component.h - the fiscal integrator component a
// fiscal-document component may be linked to; its file exchange lives with
// its implementation.
#pragma once
#include "foundation/base/component.h"

namespace orv {

class TOrvIntegrador : public TOrvComponent {
 public:
  using TOrvComponent::TOrvComponent;
};

}  // namespace orv

// nfe/document/model/model_list.h - the owning list behind every repeated
// group of the NF-e model.
#pragma once
#include <cstdint>

#include "foundation/base/object_list.h"

namespace orv {

template <typename T>
class TNFeLista : public TOrvObjectList<T> {
 public:
  // Zero-based; an index outside the list raises std::out_of_range.
  T& ItemNaPosicao(int32_t Index) { return (*this)[Index]; }
  const T& ItemNaPosicao(int32_t Index) const { return (*this)[Index]; }

  // A new item, appended and owned by the list.
  T& IncluirItem() { return this->New(); }
};

}  // namespace orv

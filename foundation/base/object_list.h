// foundation/base/object_list.h - owning object list with a sorted flag and
// a binary search that refuses an unsorted list.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base/exceptions.h"

namespace orv {

template <typename T>
class TOrvObjectList {
 public:
  // Returns -1 when the first item sorts before the second, 1 after, 0 equal.
  using TCompare = std::function<int32_t(const T&, const T&)>;

  TOrvObjectList() = default;
  virtual ~TOrvObjectList() = default;
  TOrvObjectList(TOrvObjectList&&) noexcept = default;
  TOrvObjectList& operator=(TOrvObjectList&&) noexcept = default;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Sorted() const { return FSorted; }

  T& operator[](int32_t i) { return *FItems.at(static_cast<size_t>(i)); }
  const T& operator[](int32_t i) const { return *FItems.at(static_cast<size_t>(i)); }
  T& Items(int32_t i) { return (*this)[i]; }
  const T& Items(int32_t i) const { return (*this)[i]; }

  // Appends, taking ownership; clears the sorted flag.
  int32_t Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    FSorted = false;
    return Count() - 1;
  }
  // Creates an item in place and returns it.
  template <typename... Args>
  T& New(Args&&... args) {
    Add(std::make_unique<T>(std::forward<Args>(args)...));
    return *FItems.back();
  }

  // Insert, delete and exchange leave the sorted flag as it was.
  void Insert(int32_t index, std::unique_ptr<T> item) {
    FItems.insert(FItems.begin() + index, std::move(item));
  }
  void Delete(int32_t index) { FItems.erase(FItems.begin() + index); }
  void Exchange(int32_t a, int32_t b) { std::swap(FItems.at(a), FItems.at(b)); }
  void Clear() { FItems.clear(); }

  void Sort(const TCompare& compare) {
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
                       return compare(*a, *b) < 0;
                     });
    FSorted = true;
  }

  // Index of the first item equal to `item`; -1 when none, or with `nearest`
  // the index where it would be inserted. Raises on an unsorted list.
  int32_t BuscaBinaria(const T& item, const TCompare& compare, bool nearest = false) const {
    if (!FSorted)
      throw Exception("Lista de Objetos não foi ordenada por chamada ao método \"Sort\"");
    int32_t low = 0, high = Count() - 1, result = -1;
    while (result == -1 && low <= high) {
      const int32_t middle = (low + high) / 2;
      const int32_t c = compare(item, *FItems[middle]);
      if (c == -1) {
        high = middle - 1;
      } else if (c == 1) {
        low = middle + 1;
      } else {
        result = middle;
        while (low < result && compare(item, *FItems[result - 1]) == 0) --result;
      }
    }
    if (result == -1 && nearest) result = low;
    return result;
  }

  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<T>> FItems;
  bool FSorted = false;
};

}  // namespace orv

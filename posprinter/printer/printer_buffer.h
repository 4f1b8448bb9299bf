// posprinter/printer/printer_buffer.h - the printer's line buffer: a string
// list that tells its owner whenever its content changes, so that a full
// buffer can be printed at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/base/string_list.h"

namespace orv {

// Changes made through these members call OnChange; writing to `Strings`
// directly does not.
class TOrvPosPrinterBuffer : public TStringList {
 public:
  std::function<void()> OnChange;

  int32_t Add(const std::string& s) {
    const int32_t i = TStringList::Add(s);
    Mudou();
    return i;
  }
  void Clear() {
    TStringList::Clear();
    Mudou();
  }
  void Delete(int32_t i) {
    TStringList::Delete(i);
    Mudou();
  }
  void Insert(int32_t i, const std::string& s) {
    TStringList::Insert(i, s);
    Mudou();
  }
  void SetText(const std::string& s) {
    TStringList::SetText(s);
    Mudou();
  }

 private:
  void Mudou() {
    if (OnChange) OnChange();
  }
};

}  // namespace orv

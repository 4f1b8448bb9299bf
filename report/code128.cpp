// report/code128.cpp
#include "report/code128.h"

#include <array>

#include "report/report_error.h"
#include "report/report_picture.h"

namespace orv {

namespace {

// Widths of bar, space, bar, space, bar, space for each symbol value; eleven
// modules each.
constexpr std::array<const char*, 106> kSymbols = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
// Its widths add up to 13 modules, which is where the 13 in the reserve below comes from.
constexpr const char* kStop = "2331112";  // ends with the final bar
// First value of every symbol list; it also starts the check sum with weight 1.
constexpr int kStartC = 105;
constexpr int kCodeB = 100;  // in set C: the next symbol is read in set B

// Evaluated at compile time, so a mistyped width in the table stops the build instead of drawing a
// wrong bar code.
consteval bool ElevenModulesEach() {
  for (const char* s : kSymbols) {
    int n = 0;
    for (const char* c = s; *c; ++c) n += *c - '0';
    if (n != 11) return false;
  }
  return true;
}
static_assert(ElevenModulesEach());

// Alternates dark and light runs, starting dark, e.g. "312" appends 1,1,1,0,1,1.
void AppendWidths(std::vector<uint8_t>& out, const char* widths) {
  uint8_t dark = 1;
  for (const char* w = widths; *w; ++w, dark ^= 1) out.insert(out.end(), *w - '0', dark);
}

}  // namespace

std::vector<uint8_t> Code128CModules(const std::string& digits) {
  // Empty input gives no modules and no error; anything but '0'-'9' raises before any value is
  // built.
  if (digits.empty()) return {};
  for (const char c : digits)
    if (c < '0' || c > '9')
      throw EOrvReportException("O código de barras Code 128 C aceita somente dígitos: \"" +
                                digits + "\"");
  std::vector<int> values{kStartC};
  size_t i = 0;
  // Two digits make one value from 0 to 99, e.g. "12345" gives 12 and 34 and leaves the 5.
  for (; i + 1 < digits.size(); i += 2)
    values.push_back((digits[i] - '0') * 10 + digits[i + 1] - '0');
  if (i < digits.size()) {
    values.push_back(kCodeB);
    // '5' becomes 53 - 32 = 21, the set B value of that digit.
    values.push_back(digits[i] - ' ');  // set B holds ASCII from the blank on
  }
  int check = values.front();
  // Each value is weighted by its position. For "12345": 105 + 1*12 + 2*34 + 3*100 + 4*21 = 569,
  // and 569 % 103 gives a check value of 54.
  for (size_t k = 1; k < values.size(); ++k) check += static_cast<int>(k) * values[k];
  values.push_back(check % 103);

  std::vector<uint8_t> modules;
  modules.reserve(values.size() * 11 + 13);
  // Every value lies in 0..105, so the table index is in range. "12345" gives 6 symbols, 66
  // modules, plus 13 for the stop.
  for (const int v : values) AppendWidths(modules, kSymbols[static_cast<size_t>(v)]);
  AppendWidths(modules, kStop);
  return modules;
}

void LoadCode128C(TReportPicture& picture, const std::string& digits) {
  const std::vector<uint8_t> modules = Code128CModules(digits);
  if (modules.empty()) {
    picture.Clear();
    return;
  }
  // One row as wide as the module count; the module vector is never empty here.
  picture.LoadModules(static_cast<int>(modules.size()), 1, modules);
}

}  // namespace orv

// report/code128.h - Code 128 bar codes of digits (set C, two digits a
// symbol), as the one-row module matrix an image control draws stretched.
//
//   LoadCode128C(rlbCodigoBarras.Picture, chave);   // 44 digits
//   rlbCodigoBarras.Stretch = true;                 // bars over the whole box
//
// Bars only: no human-readable line, no quiet zone (the box's surroundings
// must stay white for about ten modules on each side).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TReportPicture;

// The modules of `digits`, 1 for a dark one: start C, a symbol per pair of
// digits, an odd last digit after a switch to set B, the check symbol and the
// stop. An empty text gives no modules; anything but the digits 0-9 raises
// EOrvReportException.
std::vector<uint8_t> Code128CModules(const std::string& digits);

// Loads those modules into `picture` as one row; an empty text clears it.
void LoadCode128C(TReportPicture& picture, const std::string& digits);

}  // namespace orv

// posprinter/qrcode/qrcode.cpp
#include "posprinter/qrcode/qrcode.h"

#include "posprinter/qrcode/encoder.h"

namespace orv {

void TOrvQRCode::SetData(const std::u16string& value) {
  // Because the same text returns early, changing ErrorCorrectionLevel alone does not re-encode;
  // SetEncoding, SetQuietZone and a failed encoding empty FData so that the next SetData
  // re-encodes.
  if (value == FData) return;
  FData = value;
  Update();
}

void TOrvQRCode::SetEncoding(TQRTextEncoding value) {
  if (value == FEncoding) return;
  FEncoding = value;
  Clear();
}

void TOrvQRCode::SetQuietZone(int32_t value) {
  if (value < 0 || value > 100 || value == FQuietZone) return;
  FQuietZone = value;
  Clear();
}

bool TOrvQRCode::IsDark(int32_t row, int32_t column) const {
  const int32_t r = row - FQuietZone;
  const int32_t c = column - FQuietZone;
  // The symbol's side is Rows minus both quiet zones. Example: side 21 with quiet zone 4 gives
  // Rows 29, and rows 4..24 map to symbol rows 0..20.
  if (r < 0 || c < 0 || r >= FRows - 2 * FQuietZone || c >= FColumns - 2 * FQuietZone) return false;
  // FElements is column-major, so the column picks the outer vector.
  return FElements[static_cast<size_t>(c)][static_cast<size_t>(r)];
}

void TOrvQRCode::Update() {
  using namespace qrcode;
  // Any value above 3 falls through to L.
  const TErrorCorrectionLevel nivel = ErrorCorrectionLevel == 1   ? TErrorCorrectionLevel::M()
                                      : ErrorCorrectionLevel == 2 ? TErrorCorrectionLevel::Q()
                                      : ErrorCorrectionLevel == 3 ? TErrorCorrectionLevel::H()
                                                                  : TErrorCorrectionLevel::L();
  TQRCode qr;
  try {
    TEncoder::Encode(FData, FEncoding, qr, nivel);
  } catch (...) {
    // Empties the object before rethrowing, so no symbol of an earlier text survives a text that
    // does not fit.
    Clear();
    throw;
  }
  FElements.clear();
  if (qr.Matrix) {
    const TByteMatrix& m = *qr.Matrix;
    // Every column is sized to the matrix height and filled only with cells whose value is exactly
    // 1.
    FElements.assign(static_cast<size_t>(m.Width()), std::vector<bool>(static_cast<size_t>(m.Height())));
    for (int32_t x = 0; x < m.Width(); ++x)
      for (int32_t y = 0; y < m.Height(); ++y) FElements[static_cast<size_t>(x)][static_cast<size_t>(y)] = m.Get(x, y) == 1;
  }
  // Without a matrix FElements stays empty and Rows is twice the quiet zone.
  FRows = static_cast<int32_t>(FElements.size()) + 2 * FQuietZone;
  FColumns = FRows;
}

void TOrvQRCode::Clear() {
  FElements.clear();
  FRows = 0;
  FColumns = 0;
  // FData is cleared too, so the next SetData of the same text is not skipped.
  FData.clear();
}

}  // namespace orv

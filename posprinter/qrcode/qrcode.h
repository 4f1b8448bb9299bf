// posprinter/qrcode/qrcode.h - TOrvQRCode, the QR Code (model 2) of a text as
// a matrix of modules with a light quiet zone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "posprinter/qrcode/qr_error.h"

namespace orv {

// How the text becomes the symbol's segment; the ordinal is the encoder's
// option value.
enum TQRTextEncoding : uint8_t {
  qteAuto,          // numeric, else alphanumeric, else ISO-8859-1, else UTF-8 with BOM
  qteNumeric,       // characters other than 0-9 are dropped
  qteAlphanumeric,  // characters outside the 45-character set are dropped (no upper-casing)
  qteISO88591,      // one byte per code unit; code units of 256 and above are dropped
  qteUTF8WithBOM,   // UTF-8 preceded by EF BB BF
  qteUTF8
};

// Indexed first by column, then by row; true = dark module.
using T2DBooleanArray = std::vector<std::vector<bool>>;

// Set Encoding, QuietZone and ErrorCorrectionLevel first, then Data.
class TOrvQRCode {
 public:
  // Stores a different text and encodes it at once; the same text does
  // nothing. Raises EOrvQRCode when it does not fit version 40 at the level;
  // the object is then cleared (no symbol, Data empty).
  void SetData(const std::u16string& value);
  const std::u16string& Data() const { return FData; }

  // Symbol side plus twice the quiet zone; 0 while nothing is encoded.
  int32_t Rows() const { return FRows; }
  int32_t Columns() const { return FColumns; }

  // A different value clears the object (symbol and Data), so that the next
  // SetData encodes even the same text again.
  void SetEncoding(TQRTextEncoding value);
  TQRTextEncoding Encoding() const { return FEncoding; }

  // Light modules on each side, 0..100; other values, and the current one,
  // are ignored; a change clears the object as SetEncoding does.
  void SetQuietZone(int32_t value);
  int32_t QuietZone() const { return FQuietZone; }

  // 0 = L, 1 = M, 2 = Q, 3 = H (anything else reads as L); read at the next
  // encoding.
  uint8_t ErrorCorrectionLevel = 0;

  // The symbol without its quiet zone.
  const T2DBooleanArray& Elements() const { return FElements; }

  // The module at (row, column) counted from the top left of the quiet zone;
  // false in the quiet zone and outside Rows x Columns.
  bool IsDark(int32_t row, int32_t column) const;

 private:
  void Update();
  void Clear();

  std::u16string FData;
  int32_t FRows = 0;
  int32_t FColumns = 0;
  TQRTextEncoding FEncoding = qteAuto;
  int32_t FQuietZone = 4;
  T2DBooleanArray FElements;
};

}  // namespace orv

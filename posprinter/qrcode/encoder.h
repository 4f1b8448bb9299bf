// posprinter/qrcode/encoder.h - turns a text into a QR Code symbol: one
// segment of one mode (numeric, alphanumeric or byte), no ECI designator.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "posprinter/qrcode/bit_array.h"
#include "posprinter/qrcode/byte_matrix.h"
#include "posprinter/qrcode/qr_version.h"

namespace orv::qrcode {

// The standard's segment modes, in the order of their indicators' listing.
enum TMode : uint8_t {
  mdTerminator,
  mdNumeric,
  mdAlphanumeric,
  mdStructuredAppend,
  mdByte,
  mdECI,
  mdKanji,
  mdFNC1FirstPosition,
  mdFNC1SecondPosition,
  mdHanzi
};

int32_t ModeBits(TMode mode);  // the 4-bit mode indicator
// Width of the character count: versions 1-9, 10-26, 27-40.
int32_t CharacterCountBits(TMode mode, int32_t version);

using TByteArray = std::vector<uint8_t>;

struct TBlockPair {
  TByteArray DataBytes;
  TByteArray ErrorCorrectionBytes;
};

// The result of one encoding.
class TQRCode {
 public:
  TMode Mode = mdTerminator;
  TErrorCorrectionLevel ECLevel = TErrorCorrectionLevel::L();
  int32_t Version = 0;
  int32_t MaskPattern = -1;
  std::optional<TByteMatrix> Matrix;
};

// `encodeOptions` is the ordinal of TQRTextEncoding: 0 auto, 1 numeric,
// 2 alphanumeric, 3 ISO-8859-1, 4 UTF-8 with byte-order mark, 5 UTF-8.
class TEncoder {
 public:
  // Fills `qrCode`; raises EOrvQRCode when the text does not fit version 40.
  static void Encode(const std::u16string& content, int32_t encodeOptions, TQRCode& qrCode,
                     const TErrorCorrectionLevel& level);

  // Everything before the mask choice: fills Mode, ECLevel and Version of
  // `qrCode` and returns the final codewords (data then EC, interleaved).
  static TBitArray EncodeCodewords(const std::u16string& content, int32_t encodeOptions, TQRCode& qrCode,
                                   const TErrorCorrectionLevel& level);

  // Mode of the text; in auto mode (0) a byte segment rewrites
  // `encodeOptions` to 3 (every code unit below 256, text not empty) or 4.
  static TMode ChooseMode(const std::u16string& content, int32_t& encodeOptions);
  // The characters of `content` that the mode and option can carry, in order.
  static std::u16string FilterContent(const std::u16string& content, TMode mode, int32_t encodeOptions);
  // The byte-mode bytes of `content` under option 3, 4 or 5 (empty otherwise).
  static std::string ContentBytes(const std::u16string& content, int32_t encodeOptions);
  // Value of an alphanumeric-set character, -1 outside the set.
  static int32_t GetAlphanumericCode(char16_t c);

  static void AppendModeInfo(TMode mode, TBitArray& bits);
  static void AppendLengthInfo(int32_t numLetters, int32_t version, TMode mode, TBitArray& bits);
  // Numeric and alphanumeric take `content`; byte mode takes `bytes`.
  static void AppendBytes(const std::u16string& content, const std::string& bytes, TMode mode, TBitArray& bits);

  // Smallest version whose data codewords hold `numInputBits`; raises
  // EOrvQRCode when even version 40 cannot.
  static int32_t ChooseVersion(int32_t numInputBits, const TErrorCorrectionLevel& level);
  // Terminator, byte alignment and pad codewords EC 11 up to the capacity.
  static void TerminateBits(int32_t numDataBytes, TBitArray& bits);
  static TBitArray InterleaveWithECBytes(const TBitArray& bits, int32_t numTotalBytes, int32_t numDataBytes,
                                         int32_t numRSBlocks);
  // The mask of lowest penalty (the lower one on ties); `matrix` is left
  // holding the symbol built with it.
  static int32_t ChooseMaskPattern(const TBitArray& bits, const TErrorCorrectionLevel& level, int32_t version,
                                   TByteMatrix& matrix);
};

}  // namespace orv::qrcode

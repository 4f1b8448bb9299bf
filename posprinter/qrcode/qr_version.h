// posprinter/qrcode/qr_version.h - error-correction levels and the version
// table of QR Code symbols (ISO/IEC 18004, versions 1 to 40).
#pragma once
#include <cstdint>
#include <vector>

namespace orv::qrcode {

using TIntegerArray = std::vector<int32_t>;

class TErrorCorrectionLevel {
 public:
  // From the 2-bit format code: L 01, M 00, Q 11, H 10.
  static TErrorCorrectionLevel ForBits(int32_t bits);
  static TErrorCorrectionLevel L() { return ForBits(1); }
  static TErrorCorrectionLevel M() { return ForBits(0); }
  static TErrorCorrectionLevel Q() { return ForBits(3); }
  static TErrorCorrectionLevel H() { return ForBits(2); }

  int32_t Bits() const { return FBits; }
  // Index into a version's block sets: L 0, M 1, Q 2, H 3.
  int32_t Ordinal() const;
  char Name() const;  // 'L', 'M', 'Q' or 'H'

 private:
  explicit TErrorCorrectionLevel(int32_t bits) : FBits(bits) {}
  int32_t FBits;
};

// A group of blocks of the same size.
struct TECB {
  int32_t Count;
  int32_t DataCodewords;
};
using TECBArray = std::vector<TECB>;

// The block structure of one level of one version.
struct TECBlocks {
  int32_t ECCodewordsPerBlock;
  TECBArray ECBlocks;  // one or two groups

  int32_t NumBlocks() const;
  int32_t TotalECCodewords() const { return ECCodewordsPerBlock * NumBlocks(); }
};

class TVersion {
 public:
  // The entry of version 1..40 from the standard's table.
  static const TVersion& GetVersionForNumber(int32_t versionNumber);

  int32_t VersionNumber() const { return FVersionNumber; }
  // Alignment-pattern centres; empty for version 1.
  const TIntegerArray& AlignmentPatternCenters() const { return FAlignmentPatternCenters; }
  int32_t TotalCodewords() const { return FTotalCodewords; }
  const TECBlocks& GetECBlocksForLevel(const TErrorCorrectionLevel& level) const;
  // Total codewords minus the level's error-correction codewords.
  int32_t DataCodewords(const TErrorCorrectionLevel& level) const;
  int32_t DimensionForVersion() const { return 17 + 4 * FVersionNumber; }

 private:
  TVersion(int32_t number, TIntegerArray centres, TECBlocks l, TECBlocks m, TECBlocks q, TECBlocks h);
  friend struct TTabelaVersoes;

  int32_t FVersionNumber;
  TIntegerArray FAlignmentPatternCenters;
  TECBlocks FECBlocks[4];
  int32_t FTotalCodewords;
};

}  // namespace orv::qrcode

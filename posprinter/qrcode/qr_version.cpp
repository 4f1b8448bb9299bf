// posprinter/qrcode/qr_version.cpp
#include "posprinter/qrcode/qr_version.h"

#include <stdexcept>

namespace orv::qrcode {
namespace {

// One level of one version: EC codewords per block, then up to two groups of
// (number of blocks, data codewords per block).
struct TLinhaNivel {
  // One level's row: `ec` EC codewords in every block, then `n1` blocks of `d1` data codewords and
  // `n2` blocks of `d2`; a zero `n2` means a single group. Example, version 5 at Q, {18, 2, 15, 2,
  // 16}: 2 blocks of 15 and 2 of 16 data codewords, each followed by 18 EC codewords.
  int32_t ec, n1, d1, n2, d2;
};

// Row i of kTabela describes version i + 1; `centros` are the row and column coordinates combined
// pairwise into alignment-pattern centres.
struct TLinhaVersao {
  TIntegerArray centros;  // ISO/IEC 18004 Annex E
  TLinhaNivel l, m, q, h; // ISO/IEC 18004 table 9
};

// clang-format off
const TLinhaVersao kTabela[40] = {
  {{},                               {7, 1, 19, 0, 0},    {10, 1, 16, 0, 0},   {13, 1, 13, 0, 0},   {17, 1, 9, 0, 0}},
  {{6, 18},                          {10, 1, 34, 0, 0},   {16, 1, 28, 0, 0},   {22, 1, 22, 0, 0},   {28, 1, 16, 0, 0}},
  {{6, 22},                          {15, 1, 55, 0, 0},   {26, 1, 44, 0, 0},   {18, 2, 17, 0, 0},   {22, 2, 13, 0, 0}},
  {{6, 26},                          {20, 1, 80, 0, 0},   {18, 2, 32, 0, 0},   {26, 2, 24, 0, 0},   {16, 4, 9, 0, 0}},
  {{6, 30},                          {26, 1, 108, 0, 0},  {24, 2, 43, 0, 0},   {18, 2, 15, 2, 16},  {22, 2, 11, 2, 12}},
  {{6, 34},                          {18, 2, 68, 0, 0},   {16, 4, 27, 0, 0},   {24, 4, 19, 0, 0},   {28, 4, 15, 0, 0}},
  {{6, 22, 38},                      {20, 2, 78, 0, 0},   {18, 4, 31, 0, 0},   {18, 2, 14, 4, 15},  {26, 4, 13, 1, 14}},
  {{6, 24, 42},                      {24, 2, 97, 0, 0},   {22, 2, 38, 2, 39},  {22, 4, 18, 2, 19},  {26, 4, 14, 2, 15}},
  {{6, 26, 46},                      {30, 2, 116, 0, 0},  {22, 3, 36, 2, 37},  {20, 4, 16, 4, 17},  {24, 4, 12, 4, 13}},
  {{6, 28, 50},                      {18, 2, 68, 2, 69},  {26, 4, 43, 1, 44},  {24, 6, 19, 2, 20},  {28, 6, 15, 2, 16}},
  {{6, 30, 54},                      {20, 4, 81, 0, 0},   {30, 1, 50, 4, 51},  {28, 4, 22, 4, 23},  {24, 3, 12, 8, 13}},
  {{6, 32, 58},                      {24, 2, 92, 2, 93},  {22, 6, 36, 2, 37},  {26, 4, 20, 6, 21},  {28, 7, 14, 4, 15}},
  {{6, 34, 62},                      {26, 4, 107, 0, 0},  {22, 8, 37, 1, 38},  {24, 8, 20, 4, 21},  {22, 12, 11, 4, 12}},
  {{6, 26, 46, 66},                  {30, 3, 115, 1, 116},{24, 4, 40, 5, 41},  {20, 11, 16, 5, 17}, {24, 11, 12, 5, 13}},
  {{6, 26, 48, 70},                  {22, 5, 87, 1, 88},  {24, 5, 41, 5, 42},  {30, 5, 24, 7, 25},  {24, 11, 12, 7, 13}},
  {{6, 26, 50, 74},                  {24, 5, 98, 1, 99},  {28, 7, 45, 3, 46},  {24, 15, 19, 2, 20}, {30, 3, 15, 13, 16}},
  {{6, 30, 54, 78},                  {28, 1, 107, 5, 108},{28, 10, 46, 1, 47}, {28, 1, 22, 15, 23}, {28, 2, 14, 17, 15}},
  {{6, 30, 56, 82},                  {30, 5, 120, 1, 121},{26, 9, 43, 4, 44},  {28, 17, 22, 1, 23}, {28, 2, 14, 19, 15}},
  {{6, 30, 58, 86},                  {28, 3, 113, 4, 114},{26, 3, 44, 11, 45}, {26, 17, 21, 4, 22}, {26, 9, 13, 16, 14}},
  {{6, 34, 62, 90},                  {28, 3, 107, 5, 108},{26, 3, 41, 13, 42}, {30, 15, 24, 5, 25}, {28, 15, 15, 10, 16}},
  {{6, 28, 50, 72, 94},              {28, 4, 116, 4, 117},{26, 17, 42, 0, 0},  {28, 17, 22, 6, 23}, {30, 19, 16, 6, 17}},
  {{6, 26, 50, 74, 98},              {28, 2, 111, 7, 112},{28, 17, 46, 0, 0},  {30, 7, 24, 16, 25}, {24, 34, 13, 0, 0}},
  {{6, 30, 54, 78, 102},             {30, 4, 121, 5, 122},{28, 4, 47, 14, 48}, {30, 11, 24, 14, 25},{30, 16, 15, 14, 16}},
  {{6, 28, 54, 80, 106},             {30, 6, 117, 4, 118},{28, 6, 45, 14, 46}, {30, 11, 24, 16, 25},{30, 30, 16, 2, 17}},
  {{6, 32, 58, 84, 110},             {26, 8, 106, 4, 107},{28, 8, 47, 13, 48}, {30, 7, 24, 22, 25}, {30, 22, 15, 13, 16}},
  {{6, 30, 58, 86, 114},             {28, 10, 114, 2, 115},{28, 19, 46, 4, 47},{28, 28, 22, 6, 23}, {30, 33, 16, 4, 17}},
  {{6, 34, 62, 90, 118},             {30, 8, 122, 4, 123},{28, 22, 45, 3, 46}, {30, 8, 23, 26, 24}, {30, 12, 15, 28, 16}},
  {{6, 26, 50, 74, 98, 122},         {30, 3, 117, 10, 118},{28, 3, 45, 23, 46},{30, 4, 24, 31, 25}, {30, 11, 15, 31, 16}},
  {{6, 30, 54, 78, 102, 126},        {30, 7, 116, 7, 117},{28, 21, 45, 7, 46}, {30, 1, 23, 37, 24}, {30, 19, 15, 26, 16}},
  {{6, 26, 52, 78, 104, 130},        {30, 5, 115, 10, 116},{28, 19, 47, 10, 48},{30, 15, 24, 25, 25},{30, 23, 15, 25, 16}},
  {{6, 30, 56, 82, 108, 134},        {30, 13, 115, 3, 116},{28, 2, 46, 29, 47},{30, 42, 24, 1, 25}, {30, 23, 15, 28, 16}},
  {{6, 34, 60, 86, 112, 138},        {30, 17, 115, 0, 0}, {28, 10, 46, 23, 47},{30, 10, 24, 35, 25},{30, 19, 15, 35, 16}},
  {{6, 30, 58, 86, 114, 142},        {30, 17, 115, 1, 116},{28, 14, 46, 21, 47},{30, 29, 24, 19, 25},{30, 11, 15, 46, 16}},
  {{6, 34, 62, 90, 118, 146},        {30, 13, 115, 6, 116},{28, 14, 46, 23, 47},{30, 44, 24, 7, 25},{30, 59, 16, 1, 17}},
  {{6, 30, 54, 78, 102, 126, 150},   {30, 12, 121, 7, 122},{28, 12, 47, 26, 48},{30, 39, 24, 14, 25},{30, 22, 15, 41, 16}},
  {{6, 24, 50, 76, 102, 128, 154},   {30, 6, 121, 14, 122},{28, 6, 47, 34, 48},{30, 46, 24, 10, 25},{30, 2, 15, 64, 16}},
  {{6, 28, 54, 80, 106, 132, 158},   {30, 17, 122, 4, 123},{28, 29, 46, 14, 47},{30, 49, 24, 10, 25},{30, 24, 15, 46, 16}},
  {{6, 32, 58, 84, 110, 136, 162},   {30, 4, 122, 18, 123},{28, 13, 46, 32, 47},{30, 48, 24, 14, 25},{30, 42, 15, 32, 16}},
  {{6, 26, 54, 82, 110, 138, 166},   {30, 20, 117, 4, 118},{28, 40, 47, 7, 48},{30, 43, 24, 22, 25},{30, 10, 15, 67, 16}},
  {{6, 30, 58, 86, 114, 142, 170},   {30, 19, 118, 6, 119},{28, 18, 47, 31, 48},{30, 34, 24, 34, 25},{30, 20, 15, 61, 16}},
};
// clang-format on

TECBlocks Blocos(const TLinhaNivel& n) {
  // The first group is always kept and the second only when its block count is positive. Example,
  // version 1 at L, {7, 1, 19, 0, 0}: one group of 1 block of 19 data codewords, with 7 EC
  // codewords.
  TECBlocks b{n.ec, {{n.n1, n.d1}}};
  if (n.n2 > 0) b.ECBlocks.push_back({n.n2, n.d2});
  return b;
}

}  // namespace

// Only the four 2-bit codes are accepted, and the constructor is private, so every level holds
// 0..3; Ordinal and Name index fixed arrays with it unchecked.
TErrorCorrectionLevel TErrorCorrectionLevel::ForBits(int32_t bits) {
  if (bits < 0 || bits > 3) throw std::invalid_argument("nível de correção inválido");
  return TErrorCorrectionLevel(bits);
}

int32_t TErrorCorrectionLevel::Ordinal() const {
  // Maps the format code to the table column. Example: H has code 2, kOrdem[2] is 3, so H reads
  // the fourth block set, `h`.
  static constexpr int32_t kOrdem[4] = {1, 0, 3, 2};  // by format code: M, L, H, Q
  return kOrdem[FBits];
}

// Goes through Ordinal, so Q (code 3) gives ordinal 2 and 'Q', not the code's position.
char TErrorCorrectionLevel::Name() const { return "LMQH"[Ordinal()]; }

// Example, version 5 at Q: groups of 2 and 2 blocks give 4.
int32_t TECBlocks::NumBlocks() const {
  int32_t total = 0;
  for (const TECB& g : ECBlocks) total += g.Count;
  return total;
}

TVersion::TVersion(int32_t number, TIntegerArray centres, TECBlocks l, TECBlocks m, TECBlocks q, TECBlocks h)
    : FVersionNumber(number),
      FAlignmentPatternCenters(std::move(centres)),
      FECBlocks{std::move(l), std::move(m), std::move(q), std::move(h)} {
  // The total is taken from the L column alone and stands for all four levels, since a version's
  // levels divide the same codewords. Version 1: 19+7, 16+10, 13+13 and 9+17 all make 26.
  const TECBlocks& b = FECBlocks[0];
  FTotalCodewords = 0;
  for (const TECB& g : b.ECBlocks) FTotalCodewords += g.Count * (g.DataCodewords + b.ECCodewordsPerBlock);
}

// Friend of TVersion so it can call the private constructor; it turns all 40 rows of kTabela into
// TVersion objects in version order.
struct TTabelaVersoes {
  std::vector<TVersion> Versoes;
  TTabelaVersoes() {
    // The vector is filled once and never changed afterwards, so the references
    // GetVersionForNumber hands out stay valid.
    Versoes.reserve(40);
    for (int32_t i = 0; i < 40; ++i) {
      const TLinhaVersao& v = kTabela[i];
      Versoes.push_back(TVersion(i + 1, v.centros, Blocos(v.l), Blocos(v.m), Blocos(v.q), Blocos(v.h)));
    }
  }
};

const TVersion& TVersion::GetVersionForNumber(int32_t versionNumber) {
  // A function-local static: the whole table is built on the first call, before the range check,
  // and its initialisation is thread-safe under C++11.
  static const TTabelaVersoes tabela;
  if (versionNumber < 1 || versionNumber > 40) throw std::invalid_argument("versão de QR Code inválida");
  // Versions count from 1, so version 1 is at index 0.
  return tabela.Versoes[static_cast<size_t>(versionNumber - 1)];
}

const TECBlocks& TVersion::GetECBlocksForLevel(const TErrorCorrectionLevel& level) const {
  // Ordinal is 0..3 for any level, matching the order l, m, q, h in which the constructor stored
  // the block sets.
  return FECBlocks[level.Ordinal()];
}

// Example, version 1 at H: 26 total minus 17 x 1 EC codewords gives 9, the `d1` of that row.
int32_t TVersion::DataCodewords(const TErrorCorrectionLevel& level) const {
  return FTotalCodewords - GetECBlocksForLevel(level).TotalECCodewords();
}

}  // namespace orv::qrcode

// posprinter/qrcode/encoder.cpp
#include "posprinter/qrcode/encoder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "posprinter/qrcode/mask_util.h"
#include "posprinter/qrcode/matrix_util.h"
#include "posprinter/qrcode/qr_error.h"
#include "posprinter/qrcode/reed_solomon.h"
#include "posprinter/qrcode/utf16.h"

namespace orv::qrcode {
namespace {

// Ordinals of the encodeOptions argument; ChooseMode may turn kAuto into kIso88591 or kUtf8ComBOM.
constexpr int32_t kAuto = 0, kNumerico = 1, kAlfanumerico = 2, kIso88591 = 3, kUtf8ComBOM = 4, kUtf8 = 5;

bool EhDigito(char16_t c) { return c >= u'0' && c <= u'9'; }

// False on an empty text, so an empty text never picks numeric or alphanumeric mode and ends in
// byte mode with option 4.
template <typename Pred>
bool TodosNaoVazio(const std::u16string& s, Pred p) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (!p(c)) return false;
  return true;
}

// Digits go in groups of three in 10 bits, with a final pair in 7 bits or a single digit in 4;
// "12345" gives 123 in 10 bits, then 45 in 7. Only digits may reach here, which FilterContent
// guarantees.
void AppendNumericBytes(const std::u16string& content, TBitArray& bits) {
  const size_t n = content.size();
  size_t i = 0;
  for (; i + 3 <= n; i += 3)
    bits.AppendBits((content[i] - u'0') * 100 + (content[i + 1] - u'0') * 10 + (content[i + 2] - u'0'), 10);
  if (n - i == 2)
    bits.AppendBits((content[i] - u'0') * 10 + (content[i + 1] - u'0'), 7);
  else if (n - i == 1)
    bits.AppendBits(content[i] - u'0', 4);
}

// Pairs are packed as first*45+second in 11 bits, and a lone last character in 6; "AC-" gives
// 10*45+12 = 462, then 41.
void AppendAlphanumericBytes(const std::u16string& content, TBitArray& bits) {
  const size_t n = content.size();
  size_t i = 0;
  for (; i + 2 <= n; i += 2)
    bits.AppendBits(TEncoder::GetAlphanumericCode(content[i]) * 45 + TEncoder::GetAlphanumericCode(content[i + 1]),
                    11);
  if (i < n) bits.AppendBits(TEncoder::GetAlphanumericCode(content[i]), 6);
}

}  // namespace

// Indexed by the TMode ordinal, so the table must follow the enum order.
int32_t ModeBits(TMode mode) {
  static constexpr int32_t kBits[] = {0x0, 0x1, 0x2, 0x3, 0x4, 0x7, 0x8, 0x5, 0x9, 0xD};
  return kBits[mode];
}

// Other modes have no count field here and get 0.
int32_t CharacterCountBits(TMode mode, int32_t version) {
  static constexpr int32_t kNumerico[] = {10, 12, 14}, kAlfa[] = {9, 11, 13}, kByte[] = {8, 16, 16},
                           kKanji[] = {8, 10, 12};
  const int32_t faixa = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  switch (mode) {
    case mdNumeric: return kNumerico[faixa];
    case mdAlphanumeric: return kAlfa[faixa];
    case mdByte: return kByte[faixa];
    case mdKanji:
    case mdHanzi: return kKanji[faixa];
    default: return 0;
  }
}

int32_t TEncoder::GetAlphanumericCode(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  switch (c) {
    case u' ': return 36;
    case u'$': return 37;
    case u'%': return 38;
    case u'*': return 39;
    case u'+': return 40;
    case u'-': return 41;
    case u'.': return 42;
    case u'/': return 43;
    case u':': return 44;
    default: return -1;
  }
}

// Options 1 and 2 force their mode even for text outside it, and FilterContent then drops what the
// mode cannot carry; options 3, 4 and 5 always mean byte mode.
TMode TEncoder::ChooseMode(const std::u16string& content, int32_t& encodeOptions) {
  if (encodeOptions == kNumerico) return mdNumeric;
  if (encodeOptions == kAlfanumerico) return mdAlphanumeric;
  if (encodeOptions != kAuto) return mdByte;
  if (TodosNaoVazio(content, EhDigito)) return mdNumeric;
  if (TodosNaoVazio(content, [](char16_t c) { return GetAlphanumericCode(c) >= 0; })) return mdAlphanumeric;
  // Only the auto path reaches here, and it rewrites the caller's option so that FilterContent and
  // ContentBytes agree with it.
  encodeOptions = TodosNaoVazio(content, [](char16_t c) { return c < 256; }) ? kIso88591 : kUtf8ComBOM;
  return mdByte;
}

// Byte mode under a UTF-8 option keeps every code unit, and modes other than these three keep
// nothing.
std::u16string TEncoder::FilterContent(const std::u16string& content, TMode mode, int32_t encodeOptions) {
  std::u16string r;
  r.reserve(content.size());
  for (char16_t c : content) {
    bool mantem = false;
    if (mode == mdNumeric)
      mantem = EhDigito(c);
    else if (mode == mdAlphanumeric)
      mantem = GetAlphanumericCode(c) >= 0;
    else if (mode == mdByte)
      mantem = encodeOptions == kIso88591 ? c < 256 : encodeOptions == kUtf8ComBOM || encodeOptions == kUtf8;
    if (mantem) r.push_back(c);
  }
  return r;
}

std::string TEncoder::ContentBytes(const std::u16string& content, int32_t encodeOptions) {
  switch (encodeOptions) {
    // Each code unit below 256 becomes one byte of the same value; higher units are dropped.
    case kIso88591: {
      std::string r;
      r.reserve(content.size());
      for (char16_t c : content)
        if (c < 256) r.push_back(static_cast<char>(c));
      return r;
    }
    // The UTF-8 byte order mark comes first and counts toward the byte-mode character count.
    case kUtf8ComBOM: return "\xEF\xBB\xBF" + Utf16ParaUtf8(content);
    case kUtf8: return Utf16ParaUtf8(content);
    default: return {};
  }
}

void TEncoder::AppendModeInfo(TMode mode, TBitArray& bits) { bits.AppendBits(ModeBits(mode), 4); }

// The count must fit the width chosen for the version; in byte mode, versions 1-9 have 8 bits, so
// 256 bytes would throw.
void TEncoder::AppendLengthInfo(int32_t numLetters, int32_t version, TMode mode, TBitArray& bits) {
  const int32_t numBits = CharacterCountBits(mode, version);
  if (numLetters >= (1 << numBits)) throw std::logic_error("contagem de caracteres maior que o campo");
  bits.AppendBits(static_cast<uint32_t>(numLetters), numBits);
}

// In byte mode `content` is ignored, and each byte goes in as an unsigned 8-bit value.
void TEncoder::AppendBytes(const std::u16string& content, const std::string& bytes, TMode mode, TBitArray& bits) {
  switch (mode) {
    case mdNumeric: AppendNumericBytes(content, bits); break;
    case mdAlphanumeric: AppendAlphanumericBytes(content, bits); break;
    case mdByte:
      for (char b : bytes) bits.AppendBits(static_cast<uint8_t>(b), 8);
      break;
    default: throw std::logic_error("modo de QR Code não suportado");
  }
}

// Bits are rounded up to whole codewords, so 100 bits need 13; the loop returns the first version
// that holds them, which is also the smallest.
int32_t TEncoder::ChooseVersion(int32_t numInputBits, const TErrorCorrectionLevel& level) {
  const int32_t bytesNecessarios = (numInputBits + 7) / 8;
  for (int32_t v = 1; v <= 40; ++v)
    if (TVersion::GetVersionForNumber(v).DataCodewords(level) >= bytesNecessarios) return v;
  char msg[160];
  std::snprintf(msg, sizeof msg,
                "Texto grande demais para o QR Code: %d bytes de dados; a versão 40 com correção %c comporta %d",
                bytesNecessarios, level.Name(), TVersion::GetVersionForNumber(40).DataCodewords(level));
  throw EOrvQRCode(msg);
}

// The terminator is up to four zero bits, fewer when the data nearly fills the capacity. With 19
// data bytes and 100 bits: 104 after the terminator, already aligned, 13 bytes used, then six pad
// bytes alternating EC and 11.
void TEncoder::TerminateBits(int32_t numDataBytes, TBitArray& bits) {
  const int32_t capacidade = numDataBytes * 8;
  if (bits.Size() > capacidade) throw std::logic_error("dados maiores que a capacidade da versão");
  for (int32_t i = 0; i < 4 && bits.Size() < capacidade; ++i) bits.AppendBit(false);
  while (bits.Size() % 8 != 0) bits.AppendBit(false);
  const int32_t usados = bits.SizeInBytes();
  for (int32_t i = 0; i < numDataBytes - usados; ++i) bits.AppendBits(i % 2 == 0 ? 0xEC : 0x11, 8);
}

// Splits the data into blocks, adds Reed-Solomon bytes per block and interleaves them. With 134
// total bytes, 62 data bytes and 4 blocks: 2 long and 2 short blocks, short ones holding 15 data
// bytes, every block 18 EC bytes.
TBitArray TEncoder::InterleaveWithECBytes(const TBitArray& bits, int32_t numTotalBytes, int32_t numDataBytes,
                                          int32_t numRSBlocks) {
  if (bits.SizeInBytes() != numDataBytes) throw std::logic_error("dados e capacidade divergem");
  const TByteArray dados = bits.ToBytes();
  const int32_t blocosMaiores = numTotalBytes % numRSBlocks;
  const int32_t blocosMenores = numRSBlocks - blocosMaiores;
  const int32_t dadosMenor = numDataBytes / numRSBlocks;
  const int32_t ecPorBloco = numTotalBytes / numRSBlocks - dadosMenor;

  TReedSolomonEncoder rs;
  std::vector<TBlockPair> blocos;
  blocos.reserve(static_cast<size_t>(numRSBlocks));
  size_t inicio = 0;
  size_t maxDados = 0;
  for (int32_t i = 0; i < numRSBlocks; ++i) {
    // The first blocosMenores blocks are the short ones, and the rest take one extra data byte.
    const size_t n = static_cast<size_t>(dadosMenor + (i < blocosMenores ? 0 : 1));
    TByteArray d(dados.begin() + static_cast<std::ptrdiff_t>(inicio),
                 dados.begin() + static_cast<std::ptrdiff_t>(inicio + n));
    TByteArray ec = rs.Encode(d, ecPorBloco);
    blocos.push_back({std::move(d), std::move(ec)});
    inicio += n;
    maxDados = std::max(maxDados, n);
  }

  TBitArray resultado;
  // Data bytes are taken column-wise, byte i of every block in turn; short blocks are skipped at
  // the last index.
  for (size_t i = 0; i < maxDados; ++i)
    for (const TBlockPair& b : blocos)
      if (i < b.DataBytes.size()) resultado.AppendBits(b.DataBytes[i], 8);
  // Every block has the same EC length, so EC bytes interleave without gaps.
  for (int32_t i = 0; i < ecPorBloco; ++i)
    for (const TBlockPair& b : blocos) resultado.AppendBits(b.ErrorCorrectionBytes[static_cast<size_t>(i)], 8);
  return resultado;
}

int32_t TEncoder::ChooseMaskPattern(const TBitArray& bits, const TErrorCorrectionLevel& level, int32_t version,
                                    TByteMatrix& matrix) {
  // Only the format bits and the data depend on the mask: lay the rest and
  // find the data cells once (format cells reserved with mask 0).
  TByteMatrix base(matrix.Width(), matrix.Height());
  TMatrixUtil::ClearMatrix(base);
  TMatrixUtil::EmbedBasicPatterns(version, base);
  TMatrixUtil::EmbedTypeInfo(level, 0, base);
  TMatrixUtil::MaybeEmbedVersionInfo(version, base);
  const std::vector<TMatrixUtil::TCelula> celulas = TMatrixUtil::DataCells(base);

  // The -1 makes the first mask always taken; the strict comparison then keeps the lower mask on
  // ties.
  int32_t melhorMascara = -1;
  int32_t menorPenalidade = 0;
  for (int32_t mascara = 0; mascara < 8; ++mascara) {
    // Each mask starts from a fresh copy of the shared base.
    TByteMatrix m = base;
    TMatrixUtil::EmbedTypeInfo(level, mascara, m);
    TMatrixUtil::PlaceDataBits(celulas, bits, mascara, m);
    const int32_t penalidade = TMaskUtil::CalculateMaskPenalty(m);
    if (melhorMascara < 0 || penalidade < menorPenalidade) {
      melhorMascara = mascara;
      menorPenalidade = penalidade;
      // The best candidate is moved into the caller's matrix, so after the loop it holds the
      // symbol built with the returned mask.
      matrix = std::move(m);
    }
  }
  return melhorMascara;
}

TBitArray TEncoder::EncodeCodewords(const std::u16string& content, int32_t encodeOptions, TQRCode& qrCode,
                                    const TErrorCorrectionLevel& level) {
  // A copy is made because ChooseMode may rewrite the option, and the filter and byte conversion
  // must see the rewritten value.
  int32_t opcoes = encodeOptions;
  const TMode mode = ChooseMode(content, opcoes);
  const std::u16string filtrado = FilterContent(content, mode, opcoes);
  const std::string bytes = mode == mdByte ? ContentBytes(filtrado, opcoes) : std::string();
  // In byte mode the count is of bytes after conversion, so a UTF-8 text counts its encoded length
  // including any byte order mark.
  const int32_t numLetras = static_cast<int32_t>(mode == mdByte ? bytes.size() : filtrado.size());

  TBitArray cabecalho;
  AppendModeInfo(mode, cabecalho);
  TBitArray dados;
  AppendBytes(filtrado, bytes, mode, dados);

  const int32_t semContagem = cabecalho.Size() + dados.Size();
  // Version 40 has the widest count field: a text that does not fit it fits
  // no version, and checking it first makes the error state the real size.
  ChooseVersion(semContagem + CharacterCountBits(mode, 40), level);
  // The count width depends on the version: choose with version 1's width,
  // then again with the width of that first choice.
  const int32_t provisoria = ChooseVersion(semContagem + CharacterCountBits(mode, 1), level);
  // In byte mode the provisional width is 8 bits; if that choice lands on version 10 or more, the
  // width grows to 16 and the version is chosen again with it.
  const int32_t versao = ChooseVersion(semContagem + CharacterCountBits(mode, provisoria), level);

  TBitArray bits = cabecalho;
  AppendLengthInfo(numLetras, versao, mode, bits);
  bits.AppendBitArray(dados);

  const TVersion& v = TVersion::GetVersionForNumber(versao);
  const int32_t numDados = v.DataCodewords(level);
  TerminateBits(numDados, bits);

  qrCode.Mode = mode;
  qrCode.ECLevel = level;
  qrCode.Version = versao;
  return InterleaveWithECBytes(bits, v.TotalCodewords(), numDados, v.GetECBlocksForLevel(level).NumBlocks());
}

void TEncoder::Encode(const std::u16string& content, int32_t encodeOptions, TQRCode& qrCode,
                      const TErrorCorrectionLevel& level) {
  const TBitArray bits = EncodeCodewords(content, encodeOptions, qrCode, level);
  // The symbol is square, with the side length the version gives.
  const int32_t lado = TVersion::GetVersionForNumber(qrCode.Version).DimensionForVersion();
  TByteMatrix matrix(lado, lado);
  // Mask choice fills `matrix`; it is then moved into qrCode, so it is built only once.
  qrCode.MaskPattern = ChooseMaskPattern(bits, level, qrCode.Version, matrix);
  qrCode.Matrix = std::move(matrix);
}

}  // namespace orv::qrcode

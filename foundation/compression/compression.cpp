/*
 * Compresses and decompresses bytes and streams with zlib, writing and parsing gzip and zlib
 * framing itself around raw deflate data. Streams are read whole from their start, the format is
 * taken from the first four bytes, and zip archives are handed to TOrvUnZipper. Inflating raises
 * EDecompressionError on corrupt or cut-short data, and when the output would pass the caller's
 * byte limit. The stream entry points rewind the input to position 0 afterwards and write their
 * output from position 0.
 */
#include "foundation/compression/compression.h"

#include <zlib.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "foundation/compression/stream_bytes.h"
#include "foundation/compression/unzipper.h"

namespace orv {
namespace {

constexpr uint32_t kMascaraGzip = 0x00088B1F;
constexpr uint32_t kMascaraZlib = 0x9C78;
constexpr uint32_t kMascaraZip = 0x04034B50;
constexpr size_t kBloco = 65535;
// Input goes to zlib in pieces of at most 1 GiB so each length fits zlib's 32-bit counters; for
// example, 3 GiB takes three calls.
constexpr size_t kMaxPorChamada = size_t{1} << 30;  // zlib counts in 32 bits

bool TemBits(uint32_t valor, uint32_t mascara) { return (valor & mascara) == mascara; }

// Up to four bytes from `pos`, little-endian; missing bytes count as 0.
uint32_t LerLE32(std::string_view d, size_t pos) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && pos + i < d.size(); ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(d[pos + i])) << (8 * i);
  return v;
}

// Big-endian counterpart of LerLE32, used for the zlib trailer; with fewer than four bytes left it
// returns a smaller value.
uint32_t LerBE32(std::string_view d, size_t pos) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && pos + i < d.size(); ++i)
    v = (v << 8) | static_cast<uint8_t>(d[pos + i]);
  return v;
}

void EscreverLE32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void EscreverBE32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The formats are tested in the order gzip, zlib, zip, and the first mask whose bits are all set
// wins.
TFormatoCompactacao FormatoDosBytes(std::string_view d) {
  const uint32_t magico = LerLE32(d, 0);
  if (TemBits(magico, kMascaraGzip)) return cmpGzip;
  if (TemBits(magico, kMascaraZlib)) return cmpZlib;
  if (TemBits(magico, kMascaraZip)) return cmpZip;
  return cmpDesconhecido;
}

uint32_t Crc32(std::string_view d) {
  // Starts from zlib's initial CRC and carries it across the pieces, so the result matches a
  // single call over all the bytes.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (size_t i = 0; i < d.size(); i += kMaxPorChamada) {
    const size_t n = std::min(kMaxPorChamada, d.size() - i);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(d.data() + i), static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(crc);
}

// Takes a starting value so a running sum can be continued; 1 is the value for no data.
uint32_t Adler32(uint32_t inicial, std::string_view d) {
  uLong a = inicial;
  for (size_t i = 0; i < d.size(); i += kMaxPorChamada) {
    const size_t n = std::min(kMaxPorChamada, d.size() - i);
    a = adler32(a, reinterpret_cast<const Bytef*>(d.data() + i), static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(a);
}

[[noreturn]] void ErroDeInflate(const z_stream& z, int codigo) {
  // Uses zlib's own message when there is one, and otherwise the return code.
  std::string motivo = z.msg ? z.msg : "código " + std::to_string(codigo);
  throw EDecompressionError("Falha ao descompactar: dados corrompidos ou em formato "
                            "desconhecido (" + motivo + ")");
}

class TInflador {
 public:
  explicit TInflador(bool bruto) {
    // Negative window bits select raw deflate, which has no header or trailer.
    if (inflateInit2(&z, bruto ? -MAX_WBITS : MAX_WBITS) != Z_OK) ErroDeInflate(z, Z_MEM_ERROR);
  }
  // Frees the zlib state even when inflating raises partway through.
  ~TInflador() { inflateEnd(&z); }
  TInflador(const TInflador&) = delete;
  TInflador& operator=(const TInflador&) = delete;
  z_stream z{};
};

// Raw deflate data, or zlib-framed data checked by zlib itself, up to its
// end: data that stops before it raises, as does content beyond `limite`.
std::string Inflar(std::string_view dados, bool bruto, size_t limite) {
  TInflador inflador(bruto);
  z_stream& z = inflador.z;
  std::string saida;
  std::string buffer(kBloco, '\0');
  size_t consumido = 0;
  // The loop stops at the end of the deflate stream, so any bytes after it, such as a gzip
  // trailer, are left unread.
  for (int r = Z_OK; r != Z_STREAM_END;) {
    if (z.avail_in == 0 && consumido < dados.size()) {
      const size_t n = std::min(kMaxPorChamada, dados.size() - consumido);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data() + consumido));
      z.avail_in = static_cast<uInt>(n);
      consumido += n;
    }
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    // Z_BUF_ERROR only means no progress could be made this round, so it is not treated as an
    // error.
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) ErroDeInflate(z, r);
    const size_t produzidos = buffer.size() - z.avail_out;
    // Written as a subtraction because saida never grows past limite, so the test itself cannot
    // wrap.
    if (produzidos > limite - saida.size()) ErroLimiteDescompactacao(limite);
    saida.append(buffer.data(), produzidos);
    // All input given and room left, yet no end: the data was cut short.
    if (r != Z_STREAM_END && z.avail_in == 0 && consumido >= dados.size() && z.avail_out != 0)
      throw EDecompressionError(
          "Falha ao descompactar: os dados compactados terminam antes do fim (incompletos)");
  }
  return saida;
}

std::string Deflar(std::string_view dados, int nivel) {
  z_stream z{};
  // Raw deflate; CompactarBytes adds the gzip or zlib framing around it.
  if (deflateInit2(&z, nivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EDecompressionError("Falha ao iniciar a compactação");
  std::string saida;
  std::string buffer(kBloco, '\0');
  size_t consumido = 0;
  int r = Z_OK;
  while (r != Z_STREAM_END) {
    if (z.avail_in == 0 && consumido < dados.size()) {
      const size_t n = std::min(kMaxPorChamada, dados.size() - consumido);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data() + consumido));
      z.avail_in = static_cast<uInt>(n);
      consumido += n;
    }
    // Z_FINISH is used once all input has been handed over, so empty input finishes on the first
    // call. The buffer is emptied into saida on every round until Z_STREAM_END.
    const int flush = consumido >= dados.size() ? Z_FINISH : Z_NO_FLUSH;
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    r = deflate(&z, flush);
    saida.append(buffer.data(), buffer.size() - z.avail_out);
  }
  deflateEnd(&z);
  return saida;
}

// clPadrao and any other value map to zlib's default level.
int NivelZlib(TNivelCompactacao nivel) {
  switch (nivel) {
    case clNenhum: return Z_NO_COMPRESSION;
    case clMaisRapido: return Z_BEST_SPEED;
    case clMaximo: return Z_BEST_COMPRESSION;
    default: return Z_DEFAULT_COMPRESSION;
  }
}

std::string CompactarBytes(std::string_view dados, TNivelCompactacao nivel,
                           TTipoCompactacao tipo) {
  std::string saida;
  if (tipo == tcGzip) {
    // XFL byte: 2 for the best compression, 4 for the fastest, 0 otherwise.
    const char extra = nivel == clMaisRapido ? 4 : nivel == clMaximo ? 2 : 0;
    // ID1 ID2, CM deflate, no flags, no MTIME, XFL, OS unknown.
    saida.assign({'\x1F', '\x8B', '\x08', '\0', '\0', '\0', '\0', '\0', extra, '\xFF'});
    saida += Deflar(dados, NivelZlib(nivel));
    // The trailer holds the CRC-32 of the uncompressed bytes and their size modulo 2^32, both
    // little-endian.
    EscreverLE32(saida, Crc32(dados));
    EscreverLE32(saida, static_cast<uint32_t>(dados.size()));
  } else {
    // These are the same two header bytes that kMascaraZlib matches, whatever the level; the
    // Adler-32 trailer is written big-endian.
    saida.assign({'\x78', '\x9C'});
    saida += Deflar(dados, NivelZlib(nivel));
    EscreverBE32(saida, Adler32(1, dados));
  }
  return saida;
}

// Where the deflate data of a gzip member starts, past the optional header
// fields; may lie beyond the end when the header is cut short.
size_t InicioDosDadosGzip(std::string_view d) {
  // A header shorter than four bytes counts as having no flags.
  const uint8_t flags = d.size() > 3 ? static_cast<uint8_t>(d[3]) : 0;
  size_t pos = 10;
  if (flags & 0x04) {
    // The substring ends two bytes past pos, so only the 16-bit extra-field length is read.
    const size_t tamanho = LerLE32(d.substr(0, std::min(d.size(), pos + 2)), pos);  // 16 bits
    pos += 2 + tamanho;
  }
  for (uint8_t campo : {uint8_t{0x08}, uint8_t{0x10}}) {
    if (!(flags & campo)) continue;
    while (pos < d.size() && d[pos] != '\0') ++pos;
    ++pos;
  }
  if (flags & 0x02) pos += 2;
  return pos;
}

// Inflates `dados` into `saida`; true when the trailer matched, false when
// it did not or when the data has no framing of ours.
bool DescompactarBytes(std::string_view dados, std::string& saida, size_t limite) {
  saida.clear();
  if (dados.empty()) return false;  // nothing compressed, nothing lost
  const uint32_t magico = LerLE32(dados, 0);
  if (TemBits(magico, kMascaraGzip)) {
    // The start is clamped, so a cut-short header leaves empty deflate data, which Inflar then
    // reports as incomplete.
    const size_t inicio = std::min(InicioDosDadosGzip(dados), dados.size());
    saida = Inflar(dados.substr(inicio), true, limite);
    // The CRC and the size are taken from the last eight bytes of the whole input.
    if (dados.size() < 8) return false;
    return Crc32(saida) == LerLE32(dados, dados.size() - 8) &&
           static_cast<uint32_t>(saida.size()) == LerLE32(dados, dados.size() - 4);
  }
  if (TemBits(magico, kMascaraZlib)) {
    // Skips the two header bytes, inflates the rest as raw deflate, then checks the Adler-32 in
    // the last four bytes itself.
    saida = Inflar(dados.substr(std::min<size_t>(2, dados.size())), true, limite);
    return dados.size() >= 4 && Adler32(1, saida) == LerBE32(dados, dados.size() - 4);
  }
  // Other input goes to zlib with its own framing, and zlib raises on bad data. The result is
  // false here because no trailer was compared.
  saida = Inflar(dados, false, limite);
  return false;
}

void EscreverNoInicio(std::ostream& out, const std::string& bytes) {
  // Writing always starts at position 0, and the output is flushed afterwards.
  if (out.tellp() > 0) out.seekp(0, std::ios::beg);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
}

}  // namespace

void ErroLimiteDescompactacao(size_t ALimite) {
  throw EDecompressionError("Falha ao descompactar: o conteúdo passa do limite de " +
                            std::to_string(ALimite) + " bytes");
}

TFormatoCompactacao DetectarFormatoCompactacao(std::istream& AStream) {
  // The read position is restored, so a caller can detect the format and then read the same
  // stream; missing bytes count as zero.
  AStream.clear();
  const std::streampos anterior = AStream.tellg();
  AStream.seekg(0, std::ios::beg);
  char magico[4] = {0, 0, 0, 0};
  AStream.read(magico, 4);
  const std::streamsize lidos = AStream.gcount();
  AStream.clear();
  AStream.seekg(anterior);
  return FormatoDosBytes(std::string_view(magico, static_cast<size_t>(lidos)));
}

std::string DeCompress(const std::string& ABinaryString, size_t ALimite) {
  std::istringstream entrada(ABinaryString);
  return DeCompress(entrada, ALimite);
}

std::string DeCompress(std::istream& AStream, size_t ALimite) {
  // Reads the whole stream from its start, whatever the current position.
  const std::string dados = LerStreamDoInicio(AStream);
  AStream.seekg(0, std::ios::beg);
  const TFormatoCompactacao formato = FormatoDosBytes(dados);
  // TOrvUnZipper writes every entry to one output, under the same limit.
  if (formato == cmpZip) {
    std::istringstream entrada(dados);
    std::ostringstream extraido;
    TOrvUnZipper unzipper;
    unzipper.InputStream = &entrada;
    unzipper.OutputStream = &extraido;
    unzipper.Limite = ALimite;
    unzipper.UnZipAllFiles();
    return extraido.str();
  }
  // zlib checks the trailer of data without our framing itself.
  std::string saida;
  // A failed trailer check raises only for gzip or zlib data. Empty or unrecognised input returns
  // whatever zlib produced.
  if (!DescompactarBytes(dados, saida, ALimite) && formato != cmpDesconhecido)
    throw EDecompressionError(
        "Falha ao descompactar: a soma de verificação ou o tamanho no fim dos dados não "
        "confere com o conteúdo (dados corrompidos ou incompletos)");
  return saida;
}

std::string GZipCompress(const std::string& ABinaryString) {
  std::istringstream entrada(ABinaryString);
  return GZipCompress(entrada);
}

std::string GZipCompress(std::istream& AStream) {
  std::ostringstream saida;
  CompactarStream(AStream, saida, clPadrao, tcGzip);
  return saida.str();
}

void CompactarStream(std::istream& AInput, std::ostream& AOutput, TNivelCompactacao ANivel,
                     TTipoCompactacao ATipo) {
  const std::string dados = LerStreamDoInicio(AInput);
  // The input is read whole from its start and rewound afterwards.
  EscreverNoInicio(AOutput, CompactarBytes(dados, ANivel, ATipo));
  AInput.seekg(0, std::ios::beg);
}

bool DescompactarStream(std::istream& AInput, std::ostream& AOutput, size_t ALimite) {
  const std::string dados = LerStreamDoInicio(AInput);
  std::string saida;
  // Returns the trailer result without raising on a mismatch; zip archives are not sent to the
  // unzipper here.
  const bool conferiu = DescompactarBytes(dados, saida, ALimite);
  EscreverNoInicio(AOutput, saida);
  AInput.seekg(0, std::ios::beg);
  return conferiu;
}

uint32_t CRC32DoStream(std::istream& AStream, int64_t ACount) {
  AStream.clear();
  const std::streampos inicio = AStream.tellg();
  AStream.seekg(0, std::ios::end);
  const int64_t tamanho = AStream.tellg();
  // ACount caps the end position counted from the stream start, and 0 means the end of the stream.
  // Example: at position 10 with ACount 50, bytes 10 to 49 are summed.
  const int64_t fim = ACount == 0 ? tamanho : std::min<int64_t>(ACount, tamanho);
  std::string bytes;
  if (fim > inicio) {
    bytes.resize(static_cast<size_t>(fim - inicio));
    AStream.seekg(inicio);
    AStream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(AStream.gcount()));
  }
  AStream.clear();
  AStream.seekg(inicio);
  return Crc32(bytes);
}

uint32_t Adler32DoStream(uint32_t AInicial, std::istream* AStream, int64_t ACount) {
  // A null stream gives 1, the Adler-32 of no data.
  if (AStream == nullptr) return 1;
  AStream->clear();
  const std::streampos inicio = AStream->tellg();
  AStream->seekg(0, std::ios::end);
  const int64_t tamanho = AStream->tellg();
  // ACount counts from the current position, and 0 means to the end. Example: at position 10 with
  // ACount 50 in a 100-byte stream, bytes 10 to 59 are summed.
  const int64_t quantos = std::min<int64_t>(ACount == 0 ? tamanho : ACount, tamanho - inicio);
  std::string bytes;
  if (quantos > 0) {
    bytes.resize(static_cast<size_t>(quantos));
    AStream->seekg(inicio);
    AStream->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(AStream->gcount()));
  }
  AStream->clear();
  AStream->seekg(inicio);
  return Adler32(AInicial, bytes);
}

}  // namespace orv

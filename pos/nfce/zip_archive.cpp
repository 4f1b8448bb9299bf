/*
 * Writes a zip archive entry by entry into a temporary file named after the archive plus
 * ".parcial", and only a finished archive is renamed onto the final name. Adicionar deflates each
 * entry, or keeps it stored when deflate cannot shrink it, and writes its local header and data at
 * once. Concluir builds the central directory by reading those headers back from the file, adds a
 * zip64 end record when counts or offsets overflow, closes the file and renames it. Every failure
 * goes through Falhar, which closes and deletes the partial file before throwing EZipNaoGravado.
 * The destructor does the same cleanup when Concluir never finished.
 */
#include "pos/nfce/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

namespace pdv {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kCabecalhoLocal = 0x04034b50, kCabecalhoCentral = 0x02014b50, kFimDoDiretorio = 0x06054b50,
                   kFimDoDiretorio64 = 0x06064b50, kLocalizador64 = 0x07064b50;
// General-purpose flag bit 11: entry names are UTF-8.
constexpr uint16_t kNomeUtf8 = 0x0800;
constexpr uint16_t kGuardado = 0, kDeflate = 8;
constexpr uint16_t kVersao = 20, kVersao64 = 45;  // what a reader needs: 2.0, and 4.5 for zip64
// Upper byte of "version made by" set to 3 (Unix), so readers take the external attributes as a
// Unix mode.
constexpr uint16_t kUnix = 3 << 8;
constexpr uint32_t kMaior32 = std::numeric_limits<uint32_t>::max();
constexpr uint16_t kMaior16 = std::numeric_limits<uint16_t>::max();
// Fixed part of a local header before the name; GravarDiretorio reads exactly this many bytes per
// entry.
constexpr size_t kTamanhoLocal = 30;

// Little-endian, as every zip field is: Poe16(s, 0x1234) appends 0x34 then 0x12.
void Poe16(std::string& s, uint64_t v) {
  for (int i = 0; i < 2; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Poe32(std::string& s, uint64_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Poe64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Reads a little-endian field of up to 4 bytes; {0x50, 0x4b} gives 0x4b50.
uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// One deflate stream reset for each entry: zlib's tables are set up once.
struct TGravadorZip::TCompactador {
  TCompactador() {
    // Raw deflate, as zip holds it, at the level the archive always had.
    Pronto = deflateInit2(&Z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~TCompactador() {
    if (Pronto) deflateEnd(&Z);
  }
  // False when zlib failed.
  bool Compactar(const std::string& entrada, std::string& saida) {
    // Resetting keeps zlib's allocated state, and total_out restarts at zero for each entry.
    if (!Pronto || deflateReset(&Z) != Z_OK) return false;
    // deflateBound is the worst case, so a single Z_FINISH call must reach Z_STREAM_END; anything
    // else is a failure.
    saida.resize(deflateBound(&Z, entrada.size()));
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
    Z.avail_in = static_cast<uInt>(entrada.size());
    Z.next_out = reinterpret_cast<Bytef*>(saida.data());
    Z.avail_out = static_cast<uInt>(saida.size());
    if (deflate(&Z, Z_FINISH) != Z_STREAM_END) return false;
    saida.resize(Z.total_out);
    return true;
  }
  z_stream Z{};
  bool Pronto = false;
};

TGravadorZip::TGravadorZip(const std::string& arquivoZip)
    : FArquivo(arquivoZip), FParcial(arquivoZip + ".parcial"), FCompactador(std::make_unique<TCompactador>()) {
  if (!FCompactador->Pronto) throw EZipNaoGravado("Não foi possível iniciar a compactação do arquivo " + FArquivo, 0);
  const std::time_t agora = std::time(nullptr);
  std::tm t{};
  localtime_r(&agora, &t);
  // DOS time counts seconds in 2-second units: 14:30:45 gives 14<<11 | 30<<5 | 22 = 29654.
  FHora = static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
  // DOS years count from 1980, clamped at 0; every entry shares this one timestamp.
  FData = static_cast<uint16_t>(std::max(t.tm_year - 80, 0) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
  // "wb" truncates whatever a stopped run left under the temporary name.
  FSaida = std::fopen(FParcial.c_str(), "wb");
  if (!FSaida) Falhar(std::strerror(errno), errno);
}

TGravadorZip::~TGravadorZip() {
  // After Concluir the file has been renamed, and removing it would delete the archive.
  if (FConcluido) return;
  if (FSaida) std::fclose(FSaida);
  std::error_code ignorado;
  fs::remove(FParcial, ignorado);
}

void TGravadorZip::Falhar(const std::string& motivo, int erro) {
  if (FSaida) std::fclose(FSaida);
  FSaida = nullptr;
  std::error_code ignorado;
  fs::remove(FParcial, ignorado);
  throw EZipNaoGravado("Não foi possível gravar o arquivo " + FArquivo + ": " + motivo, erro);
}

void TGravadorZip::Gravar(const std::string& bytes) {
  if (!FSaida) Falhar("o arquivo já foi fechado", 0);
  // Cleared so a short write that sets no errno is reported as EIO.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), FSaida) != bytes.size())
    Falhar(std::strerror(errno ? errno : EIO), errno ? errno : EIO);
  FPosicao += bytes.size();
}

void TGravadorZip::Adicionar(const std::string& nome, const std::string& conteudo) {
  // The name must fit the 16-bit length field, and it cannot be empty because back() is read next.
  if (nome.empty() || nome.size() >= kMaior16) Falhar("nome de entrada inválido: \"" + nome + "\"", 0);
  const bool pasta = nome.back() == '/';
  // Local headers carry only 32-bit sizes, so every entry must stay below 4 GiB; a folder's
  // content is ignored.
  if (!pasta && conteudo.size() >= kMaior32) Falhar("a entrada \"" + nome + "\" é grande demais", 0);
  std::string compactado;
  uint16_t metodo = kGuardado;
  uint32_t crc = 0;
  if (!pasta) {
    if (!FCompactador->Compactar(conteudo, compactado))
      Falhar("a compactação da entrada \"" + nome + "\" falhou", 0);
    metodo = kDeflate;
    // What deflate cannot shrink is kept as it is.
    if (compactado.size() >= conteudo.size()) {
      compactado = conteudo;
      metodo = kGuardado;
    }
    crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(conteudo.data()),
                                      static_cast<uInt>(conteudo.size())));
  }
  std::string cabecalho;
  Poe32(cabecalho, kCabecalhoLocal);
  Poe16(cabecalho, kVersao);
  Poe16(cabecalho, kNomeUtf8);
  Poe16(cabecalho, metodo);
  Poe16(cabecalho, FHora);
  Poe16(cabecalho, FData);
  Poe32(cabecalho, crc);
  Poe32(cabecalho, compactado.size());
  Poe32(cabecalho, pasta ? 0 : conteudo.size());
  Poe16(cabecalho, nome.size());
  Poe16(cabecalho, 0);
  Gravar(cabecalho + nome);
  Gravar(compactado);
  ++FEntradas;
}

// The directory, one record per entry, from the entries' own headers read
// back from the file: nothing of them is kept in memory meanwhile.
void TGravadorZip::GravarDiretorio() {
  // Flushing lets the second handle read every byte written so far.
  if (std::fflush(FSaida) != 0) Falhar(std::strerror(errno), errno);
  std::FILE* leitura = std::fopen(FParcial.c_str(), "rb");
  if (!leitura) Falhar(std::strerror(errno), errno);
  const uint64_t inicio = FPosicao;
  uint64_t posicao = 0;
  try {
    for (uint64_t i = 0; i < FEntradas; ++i) {
      unsigned char local[kTamanhoLocal];
      if (std::fread(local, 1, sizeof local, leitura) != sizeof local || Le(local, 4) != kCabecalhoLocal)
        Falhar("a entrada " + std::to_string(i + 1) + " não se lê de volta", EIO);
      // Offset 18 holds the compressed size and offset 26 the name length.
      const uint32_t compactado = Le(local + 18, 4);
      std::string nome(Le(local + 26, 2), '\0');
      if (std::fread(nome.data(), 1, nome.size(), leitura) != nome.size() ||
          fseeko(leitura, static_cast<off_t>(compactado), SEEK_CUR) != 0)
        Falhar("a entrada " + std::to_string(i + 1) + " não se lê de volta", EIO);
      // An entry whose header starts at or past 4 GiB gets version 4.5 and a zip64 extra field
      // holding its 64-bit offset.
      const bool pasta = nome.back() == '/', longe = posicao >= kMaior32;
      std::string registro;
      Poe32(registro, kCabecalhoCentral);
      Poe16(registro, kUnix | (longe ? kVersao64 : kVersao));
      Poe16(registro, longe ? kVersao64 : kVersao);
      registro.append(reinterpret_cast<const char*>(local + 6), 22);  // flags to the name's length, as written
      Poe16(registro, longe ? 12 : 0);  // the zip64 field of a far entry
      Poe16(registro, 0);               // comment
      Poe16(registro, 0);               // disk
      Poe16(registro, 0);               // internal attributes
      // Unix mode in the upper 16 bits; folders also get the MS-DOS directory bit 0x10.
      Poe32(registro, pasta ? (040755u << 16 | 0x10) : 0100644u << 16);
      Poe32(registro, longe ? kMaior32 : posicao);
      registro += nome;
      if (longe) {
        Poe16(registro, 0x0001);
        Poe16(registro, 8);
        Poe64(registro, posicao);
      }
      Gravar(registro);
      // The first entry starts at offset 0, so this sum is where the next header begins.
      posicao += kTamanhoLocal + nome.size() + compactado;
    }
  } catch (...) {
    std::fclose(leitura);
    throw;
  }
  std::fclose(leitura);
  const uint64_t tamanho = FPosicao - inicio;
  // 70000 entries exceed 65535, so the zip64 records are written even for a small file.
  const bool zip64 = FEntradas >= kMaior16 || inicio >= kMaior32 || tamanho >= kMaior32;
  std::string fim;
  if (zip64) {
    const uint64_t registro64 = FPosicao;
    Poe32(fim, kFimDoDiretorio64);
    // The record is 56 bytes: 44 after its 4-byte signature and this 8-byte field.
    Poe64(fim, 44);  // the record's size after this field
    Poe16(fim, kUnix | kVersao64);
    Poe16(fim, kVersao64);
    Poe32(fim, 0);
    Poe32(fim, 0);
    Poe64(fim, FEntradas);
    Poe64(fim, FEntradas);
    Poe64(fim, tamanho);
    Poe64(fim, inicio);
    // Locator: disk 0, the zip64 record's offset, and 1 disk in total.
    Poe32(fim, kLocalizador64);
    Poe32(fim, 0);
    Poe64(fim, registro64);
    Poe32(fim, 1);
  }
  Poe32(fim, kFimDoDiretorio);
  Poe16(fim, 0);
  Poe16(fim, 0);
  // The 0xFFFF and 0xFFFFFFFF values send readers to the zip64 record.
  Poe16(fim, zip64 ? kMaior16 : FEntradas);
  Poe16(fim, zip64 ? kMaior16 : FEntradas);
  Poe32(fim, zip64 ? kMaior32 : tamanho);
  Poe32(fim, zip64 ? kMaior32 : inicio);
  Poe16(fim, 0);
  Gravar(fim);
}

void TGravadorZip::Concluir() {
  GravarDiretorio();
  // Cleared first so that Falhar, if fclose fails, does not close the stream again.
  std::FILE* saida = FSaida;
  FSaida = nullptr;
  if (std::fclose(saida) != 0) Falhar(std::strerror(errno), errno);
  std::error_code erro;
  // The final name is replaced only here, so an earlier archive survives every failure before this
  // point.
  fs::rename(FParcial, FArquivo, erro);
  if (erro) Falhar(erro.message(), erro.value());
  FConcluido = true;
}

}  // namespace pdv

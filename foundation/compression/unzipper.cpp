/*
 * Extracts every entry of a zip archive held in InputStream into OutputStream. The whole input is
 * read into memory, wrapped as a libzip buffer source and opened read-only with consistency
 * checks. Entries are then read by index in 64 KiB chunks and written out, with a running total
 * checked against Limite before each write. Every libzip failure becomes an EDecompressionError
 * carrying libzip's message.
 */
#include "foundation/compression/unzipper.h"

#include <zip.h>

#include <memory>
#include <ostream>

#include "foundation/compression/compression.h"
#include "foundation/compression/stream_bytes.h"

namespace orv {
namespace {

struct FecharArquivo {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct DescartarArquivo {
  void operator()(zip_t* z) const { zip_discard(z); }
};

[[noreturn]] void ErroDoZip(const std::string& motivo) {
  throw EDecompressionError("Falha ao ler o arquivo zip: " + motivo);
}

}  // namespace

void TOrvUnZipper::UnZipAllFiles() {
  if (InputStream == nullptr || OutputStream == nullptr)
    ErroDoZip("streams de entrada e saída não informados");
  const std::string dados = LerStreamDoInicio(*InputStream);

  zip_error_t erro;
  zip_error_init(&erro);
  // With the freeing flag 0, libzip reads from dados without owning it. dados is declared before
  // arquivo, so it outlives the archive discarded at scope exit.
  zip_source_t* fonte = zip_source_buffer_create(dados.data(), dados.size(), 0, &erro);
  if (fonte == nullptr) {
    const std::string motivo = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    ErroDoZip(motivo);
  }
  std::unique_ptr<zip_t, DescartarArquivo> arquivo(
      zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro));
  if (!arquivo) {
    // A source that failed to open still belongs to the caller, so it is freed here; once opened,
    // the archive owns it.
    zip_source_free(fonte);
    const std::string motivo = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    ErroDoZip(motivo);
  }
  zip_error_fini(&erro);

  const zip_int64_t entradas = zip_get_num_entries(arquivo.get(), 0);
  char buffer[65536];
  size_t total = 0;
  for (zip_int64_t i = 0; i < entradas; ++i) {
    std::unique_ptr<zip_file_t, FecharArquivo> entrada(
        zip_fopen_index(arquivo.get(), static_cast<zip_uint64_t>(i), 0));
    if (!entrada) ErroDoZip(zip_strerror(arquivo.get()));
    for (;;) {
      const zip_int64_t lidos = zip_fread(entrada.get(), buffer, sizeof buffer);
      if (lidos < 0) ErroDoZip(zip_file_strerror(entrada.get()));
      if (lidos == 0) break;
      // Compared as Limite - total, which cannot underflow because total never passes Limite; the
      // sum total + lidos could wrap.
      if (static_cast<size_t>(lidos) > Limite - total) ErroLimiteDescompactacao(Limite);
      total += static_cast<size_t>(lidos);
      OutputStream->write(buffer, static_cast<std::streamsize>(lidos));
    }
  }
  OutputStream->flush();
}

}  // namespace orv

#include "pos/nfce/zip_archive.h"

#include <zip.h>

#include <filesystem>

#include "foundation/base/exceptions.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falhar(const std::string& arquivoZip, const std::string& motivo) {
  throw orv::Exception("Não foi possível gravar o arquivo " + arquivoZip + ": " + motivo);
}

// Adds one entry; false when libzip refused it (its reason stays in `zip`).
// The bytes are read at zip_close: `conteudo` must outlive it.
bool AdicionarEntrada(zip_t* zip, const std::string& nome, const std::string& conteudo) {
  if (!nome.empty() && nome.back() == '/') return zip_dir_add(zip, nome.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
  zip_source_t* fonte = zip_source_buffer(zip, conteudo.data(), conteudo.size(), 0);
  if (!fonte) return false;
  if (zip_file_add(zip, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(fonte);
    return false;
  }
  return true;
}

}  // namespace

void GravarZip(const std::string& arquivoZip, const TEntradasZip& entradas) {
  const std::string parcial = arquivoZip + ".parcial";
  int erro = 0;
  zip_t* zip = zip_open(parcial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, erro);
    const std::string motivo = zip_error_strerror(&e);
    zip_error_fini(&e);
    Falhar(arquivoZip, motivo);
  }
  for (const auto& [nome, conteudo] : entradas) {
    if (!AdicionarEntrada(zip, nome, conteudo)) {
      const std::string motivo = zip_strerror(zip);
      zip_discard(zip);
      Falhar(arquivoZip, motivo);
    }
  }
  if (zip_close(zip) != 0) {
    const std::string motivo = zip_strerror(zip);
    zip_discard(zip);
    std::error_code ignorado;
    fs::remove(parcial, ignorado);
    Falhar(arquivoZip, motivo);
  }
  std::error_code erroNome;
  fs::rename(parcial, arquivoZip, erroNome);
  if (erroNome) {
    std::error_code ignorado;
    fs::remove(parcial, ignorado);
    Falhar(arquivoZip, erroNome.message());
  }
}

}  // namespace pdv

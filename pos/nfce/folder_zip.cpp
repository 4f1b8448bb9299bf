/*
 * Packs every file and folder under a directory into a zip with libzip, skipping empty regular
 * files and those that orv::NomeDeTemporario recognises. The entries are gathered and sorted
 * first, then written to a ".parcial" file that is renamed onto the target only after zip_close
 * succeeds, so the target is never left half written. Each failure raises orv::Exception naming
 * the target.
 */
#include "pos/nfce/folder_zip.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falhar(const std::string& arquivoZip, const std::string& motivo) {
  throw orv::Exception("Não foi possível gravar o arquivo " + arquivoZip + ": " + motivo);
}

// Adds one entry; false when libzip refused it (its reason stays in `zip`).
bool AdicionarEntrada(zip_t* zip, const fs::path& caminho, const std::string& nome) {
  if (fs::is_directory(caminho)) return zip_dir_add(zip, nome.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
  // The file is read only at zip_close, so it must still exist then.
  zip_source_t* fonte = zip_source_file(zip, caminho.c_str(), 0, 0);  // read at zip_close
  if (!fonte) return false;
  // When the add fails the source is freed here; when it succeeds libzip owns it.
  if (zip_file_add(zip, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(fonte);
    return false;
  }
  return true;
}

// An empty file (a write cut by a power loss) or one a stopped write left.
bool SemDocumento(const fs::directory_entry& entrada) {
  std::error_code erro;
  if (!entrada.is_regular_file(erro)) return false;
  return orv::NomeDeTemporario(entrada.path().filename().string()) || entrada.file_size(erro) == 0;
}

}  // namespace

int32_t CompactarPasta(const std::string& pasta, const std::string& arquivoZip) {
  // Without a trailing '/', so that entry names come out relative to it.
  std::string texto = fs::path(pasta).lexically_normal().string();
  while (texto.size() > 1 && texto.back() == '/') texto.pop_back();
  const fs::path raiz(texto);
  std::vector<fs::path> entradas;
  std::error_code erroPasta;
  for (fs::recursive_directory_iterator it(raiz, erroPasta), fim; !erroPasta && it != fim;
       it.increment(erroPasta))
    if (!SemDocumento(*it)) entradas.push_back(it->path());
  if (erroPasta) Falhar(arquivoZip, erroPasta.message());
  // With nothing to pack, no zip is written and the count is 0.
  if (entradas.empty()) return 0;
  // Sorting puts the entries in path order, so each folder comes before its contents.
  std::sort(entradas.begin(), entradas.end());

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
  for (const fs::path& caminho : entradas) {
    // Example: with root "/dados/xml", the file "/dados/xml/lote/a.xml" is stored as "lote/a.xml".
    if (!AdicionarEntrada(zip, caminho, caminho.lexically_relative(raiz).generic_string())) {
      const std::string motivo = zip_strerror(zip);
      zip_discard(zip);
      Falhar(arquivoZip, motivo);
    }
  }
  // The partial file is removed on this failure, so no half-written zip remains beside the target.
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
  // The count includes folders as well as files.
  return static_cast<int32_t>(entradas.size());
}

}  // namespace pdv

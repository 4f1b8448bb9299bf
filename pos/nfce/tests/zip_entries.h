// pos/nfce/tests/zip_entries.h - a zip archive read back by libzip, which
// checks its consistency, as the accountant's tools would read it.
#pragma once
#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

namespace pdv::teste {

// Name and content of every entry; folders end in '/' and hold "".
inline std::map<std::string, std::string> EntradasDoZip(const std::string& bytes) {
  std::map<std::string, std::string> entradas;
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  zip_t* zip = fonte ? zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro) : nullptr;
  zip_error_fini(&erro);
  if (!zip) {
    if (fonte) zip_source_free(fonte);
    ADD_FAILURE() << "não é um zip válido";
    return entradas;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(zip, i, 0, &st);
    std::string conteudo(st.size, '\0');
    zip_file_t* f = zip_fopen_index(zip, i, 0);
    if (!f || (st.size && zip_fread(f, conteudo.data(), st.size) != static_cast<zip_int64_t>(st.size)))
      ADD_FAILURE() << "a entrada " << st.name << " não se lê";
    if (f) zip_fclose(f);
    entradas[st.name] = conteudo;
  }
  zip_close(zip);
  return entradas;
}

}  // namespace pdv::teste

// foundation/util/file_stamp.cpp
#include "foundation/util/file_stamp.h"

#include <sys/stat.h>

namespace orv {
namespace {

int64_t Nanossegundos(const timespec& t) {
  // Seconds and nanoseconds are joined into one count, so the times compare as single numbers.
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

TSeloArquivo SeloDoArquivo(const std::string& Caminho) {
  struct stat st {};
  // stat follows links, so a link gets the stamp of the file it points to.
  if (Caminho.empty() || ::stat(Caminho.c_str(), &st) != 0) return {};
  TSeloArquivo selo;
  selo.Existe = true;
  selo.Dispositivo = st.st_dev;
  selo.Inode = st.st_ino;
  selo.Tamanho = st.st_size;
  selo.ModificadoNs = Nanossegundos(st.st_mtim);
  selo.AlteradoNs = Nanossegundos(st.st_ctim);
  return selo;
}

}  // namespace orv

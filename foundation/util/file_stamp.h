// foundation/util/file_stamp.h - what tells one state of a file on disk from
// another, for those who keep what they read from a file until it changes.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// A file written again, replaced (renamed over) or removed gets another
// stamp. Two writes of the same size within the file system's clock tick
// may keep the same stamp.
struct TSeloArquivo {
  bool Existe = false;
  uint64_t Dispositivo = 0;
  uint64_t Inode = 0;
  int64_t Tamanho = 0;
  int64_t ModificadoNs = 0;
  int64_t AlteradoNs = 0;  // the inode's change (a rename, a new owner)

  bool operator==(const TSeloArquivo&) const = default;
};

// The file's stamp now; one with Existe false when it cannot be read.
TSeloArquivo SeloDoArquivo(const std::string& Caminho);

}  // namespace orv

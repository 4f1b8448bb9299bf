// pos/nfce/zip_archive.h - a zip archive written entry by entry: each entry
// goes to the disk as it is added, so an archive of any size holds one
// entry in memory at a time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/base/exceptions.h"

namespace pdv {

// The archive could not be written; `Erro` is the system's errno when a
// call of the system failed (ENOSPC for a full disk...), else 0.
class EZipNaoGravado : public orv::Exception {
 public:
  EZipNaoGravado(const std::string& motivo, int erro) : orv::Exception(motivo), Erro(erro) {}
  int Erro;
};

// Written under a temporary name beside its own ("<arquivo>.parcial",
// truncated when a stopped run left one) and renamed into place by
// Concluir: an archive cut short by a failure or a stop never carries the
// final name, and an earlier one of that name stays untouched until then.
// Raises EZipNaoGravado with the reason; the partial file is removed then,
// and when the writer ends without Concluir.
class TGravadorZip {
 public:
  explicit TGravadorZip(const std::string& arquivoZip);
  ~TGravadorZip();
  TGravadorZip(const TGravadorZip&) = delete;
  TGravadorZip& operator=(const TGravadorZip&) = delete;

  // An entry named `nome` ('/' between folders) holding `conteudo`; a name
  // ending in '/' is a folder and `conteudo` is ignored.
  void Adicionar(const std::string& nome, const std::string& conteudo = "");
  // Writes the archive's directory and gives it its name.
  void Concluir();
  uint64_t Entradas() const { return FEntradas; }

 private:
  struct TCompactador;
  [[noreturn]] void Falhar(const std::string& motivo, int erro);
  void Gravar(const std::string& bytes);
  void GravarDiretorio();

  std::string FArquivo, FParcial;
  std::FILE* FSaida = nullptr;
  std::unique_ptr<TCompactador> FCompactador;
  uint64_t FEntradas = 0, FPosicao = 0;
  uint16_t FHora = 0, FData = 0;  // every entry's, in the zip's MS-DOS form
  bool FConcluido = false;
};

}  // namespace pdv

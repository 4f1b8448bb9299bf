// nfe/document/notes/notas_fiscais.h - TNotasFiscais: the NF-e component's
// list of notes. It loads notes from files and texts (several notes in one
// text) and generates, signs, validates and prints them all.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/component.h"
#include "foundation/base/object_list.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/document/notes/notes_owner.h"

namespace orv {

class TNotasFiscais : public TOrvObjectList<NotaFiscal> {
 public:
  // The owner must implement TDonoNotasFiscais; otherwise EOrvNFeException
  // "AOwner deve ser do tipo TOrvNFe".
  explicit TNotasFiscais(TComponent* AOwner);

  TDonoNotasFiscais& Dono() const { return *FDono; }

  NotaFiscal& NovaNota() { return New(*this); }
  // Zero-based; std::out_of_range outside the list.
  NotaFiscal& NotaPorIndice(int32_t Index) { return (*this)[Index]; }

  void GerarTodas();
  void AssinarTodas();
  // Stops at the first note that fails.
  void ValidarTodas();
  // The bound report prints the notes as it decides.
  void ImprimirTodas();
  // Raises "Componente DANFE não associado." without a bound report.
  void ExigirDANFE();

  // Adds the notes of the file, each named after it. Raises EFOpenError when
  // the file cannot be read or is empty, and EOrvNFeException "O arquivo
  // ... tem mais de 4 MiB, ..." for a file above nfereader::kTamanhoMaximoNota,
  // read no further (no note added). True when the list holds a note.
  bool CarregarDeArquivo(const std::string& CaminhoArquivo, bool AGerarNFe);
  // Adds each note of the text, one after the other: each root element that
  // holds an NFe (a bare NFe, an nfeProc or procNFe document), with what
  // precedes it since the note before. A last one that never ends is read
  // all the same, so the reader names what it lacks. A note above
  // nfereader::kTamanhoMaximoNota raises before it is added, as the reader's
  // refusals do after. True when the list holds a note.
  bool CarregarDeTexto(const std::string& AXMLString, bool AGerarNFe);

 private:
  TDonoNotasFiscais* FDono;
};

}  // namespace orv

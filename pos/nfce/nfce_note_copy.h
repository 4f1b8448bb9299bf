// pos/nfce/nfce_note_copy.h - a note's file, the copy of what the database
// holds that the shop keeps and the month's archive mails.
#pragma once
#include <string>

namespace orv {
class NotaFiscal;
}

namespace pdv {

// The bytes of the loaded note's file.
std::string TextoDaCopiaDaNota(const orv::NotaFiscal& nota);

// Writes them to the note's file (its NomeArquivo, the component's own name
// when empty), whole or not at all, unless it holds them already; without
// waiting for the disk, as the database's commit is what keeps the note.
// Raises the reason when the file cannot be written.
void GravarArquivoDaNota(orv::NotaFiscal& nota);

}  // namespace pdv

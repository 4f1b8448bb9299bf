// pos/nfce/nfce_note_copy.h - a note as the database holds it, loaded and
// checked, and its file, the copy the shop keeps and the month's archive
// mails.
#pragma once
#include <string>

namespace orv {
class NotaFiscal;
class TNotasFiscais;
}

namespace pdv {

// The list holds the note of `chave` alone, as the database gave it; else
// it is emptied and this raises.
void ConferirNotaCarregada(orv::TNotasFiscais& notas, const std::string& chave);

// The bytes of the loaded note's file.
std::string TextoDaCopiaDaNota(const orv::NotaFiscal& nota);

// Writes them to the note's file (its NomeArquivo, the component's own name
// when empty), whole or not at all, unless it holds them already; without
// waiting for the disk, as the database's commit is what keeps the note.
// Raises the reason when the file cannot be written.
void GravarArquivoDaNota(orv::NotaFiscal& nota);

}  // namespace pdv

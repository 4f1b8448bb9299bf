/*
 * Checks that a loaded list holds only the note of a given key, turns a loaded note's original XML
 * into its file text, and writes that text to the note's file when the file differs.
 */
#include "pos/nfce/nfce_note_copy.h"

#include "dfe/dfe_component.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/document/notes/notas_fiscais.h"

namespace pdv {

void ConferirNotaCarregada(orv::TNotasFiscais& notas, const std::string& chave) {
  if (notas.Count() == 1 && notas.NotaPorIndice(0).ChaveSomenteDigitos() == chave) return;
  // Emptied before raising, so that no note other than the key's stays loaded.
  notas.Clear();
  throw orv::Exception("O banco de dados não guarda a NFC-e da chave " + chave + ".");
}

std::string TextoDaCopiaDaNota(const orv::NotaFiscal& nota) { return orv::TextoDoArquivoXml(nota.XmlOriginal, true); }

void GravarArquivoDaNota(orv::NotaFiscal& nota) {
  // The filled-in name is stored on the note, so later calls reuse it.
  if (nota.NomeArquivo.empty()) nota.NomeArquivo = nota.CaminhoCompletoArquivo();
  const std::string conteudo = TextoDaCopiaDaNota(nota);
  if (!orv::ArquivoComConteudo(nota.NomeArquivo, conteudo))
    orv::SubstituirArquivo(nota.NomeArquivo, conteudo, true, /*AguardarDisco=*/false);
}

}  // namespace pdv

#include "pos/nfce/nfce_note_copy.h"

#include "dfe/dfe_component.h"
#include "foundation/util/files.h"
#include "nfe/document/notes/nota_fiscal.h"

namespace pdv {

std::string TextoDaCopiaDaNota(const orv::NotaFiscal& nota) { return orv::TextoDoArquivoXml(nota.XmlOriginal, true); }

void GravarArquivoDaNota(orv::NotaFiscal& nota) {
  if (nota.NomeArquivo.empty()) nota.NomeArquivo = nota.CaminhoCompletoArquivo();
  const std::string conteudo = TextoDaCopiaDaNota(nota);
  if (!orv::ArquivoComConteudo(nota.NomeArquivo, conteudo))
    orv::SubstituirArquivo(nota.NomeArquivo, conteudo, true, /*AguardarDisco=*/false);
}

}  // namespace pdv

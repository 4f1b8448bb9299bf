#include "pos/nfce/monthly_archive_notes.h"

#include <filesystem>

#include "nfe/services/component/orv_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_note_copy.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

// Where the note's file belongs in the archived folder `pasta`.
std::string LugarDaNota(const TNotaComProtocolo& nota, const fs::path& pastaDoEmitente, const fs::path& pasta) {
  const fs::path proprio = fs::path(nota.ARQUIVOXML).lexically_normal();
  const fs::path relativo = proprio.lexically_relative(pasta);
  if (!nota.ARQUIVOXML.empty() && !relativo.empty() && *relativo.begin() != "..") return proprio.string();
  // The key: state (2), then year and month (4).
  return (pastaDoEmitente / ("20" + nota.CHAVE.substr(2, 4)) / (nota.CHAVE + "-nfe.xml")).string();
}

}  // namespace

TNotasNaoGravadas GravarNotasDoBanco(TModuloDadosVendas& m, const std::string& pastaDoEmitente,
                                     const std::string& cnpj, const std::string& periodo) {
  const fs::path emitente = fs::path(pastaDoEmitente).lexically_normal();
  const fs::path pasta = periodo.empty() ? emitente : (emitente / periodo).lexically_normal();
  TNotasNaoGravadas falhas;
  orv::TOrvNFe nfe;  // reads each note as the road does before it writes its file
  orv::TNotasFiscais& notas = nfe.ListaNotas();
  const TLeiturasJuntas leituras(m.Conexao);
  for (const TNotaComProtocolo& guardada : m.NotasComProtocolo(cnpj, periodo.empty() ? "" : periodo.substr(2))) {
    try {
      const std::string xml = m.NotaDaVenda(guardada.NRVENDA);
      if (xml.empty()) continue;  // stored before the notes were: its file is all there is
      notas.Clear();
      notas.CarregarDeTexto(xml, false);
      ConferirNotaCarregada(notas, guardada.CHAVE);
      orv::NotaFiscal& nota = notas.NotaPorIndice(0);
      nota.NomeArquivo = LugarDaNota(guardada, emitente, pasta);
      GravarArquivoDaNota(nota);
    } catch (const std::exception& e) {
      if (falhas.Quantas++ == 0) falhas.Primeira = e.what();
    }
  }
  notas.Clear();
  return falhas;
}

}  // namespace pdv

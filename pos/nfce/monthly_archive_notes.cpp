#include "pos/nfce/monthly_archive_notes.h"

#include <exception>
#include <utility>

#include "dfe/dfe_component.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_note_copy.h"

namespace pdv {

namespace {

// Raises unless `xml` is the note of the sale's key with the sale's protocol.
void ConferirNotaComProtocolo(orv::TNotasFiscais& notas, const TNotaDoArquivo& nota, const std::string& xml) {
  notas.Clear();
  notas.CarregarDeTexto(xml, false);
  ConferirNotaCarregada(notas, nota.CHAVE);
  if (notas.NotaPorIndice(0).NFe.procNFe.nProt != nota.PROTOCOLO)
    throw orv::Exception("a nota guardada não traz o protocolo " + nota.PROTOCOLO + " da SEFAZ");
}

// The note with its protocol, as its file holds it.
std::string TextoDaNota(orv::TNotasFiscais& notas, const TNotaDoArquivo& nota) {
  try {
    ConferirNotaComProtocolo(notas, nota, nota.XML);
    return orv::TextoDoArquivoXml(nota.XML, true);
  } catch (const std::exception& e) {
    // A sale stored before its note was kept with its protocol: its file is
    // all there is.
    if (nota.ARQUIVOXML.empty() || nota.XML.find("<protNFe") != std::string::npos) throw;
    try {
      notas.Clear();
      notas.CarregarDeArquivo(nota.ARQUIVOXML, false);
      const std::string xml = notas.Count() == 1 ? notas.NotaPorIndice(0).XmlOriginal : "";
      ConferirNotaComProtocolo(notas, nota, xml);
      return orv::TextoDoArquivoXml(xml, true);
    } catch (const std::exception&) {
      throw orv::Exception(e.what());
    }
  }
}

// The cancellation's file name, after the event's Id, and its bytes.
std::pair<std::string, std::string> Cancelamento(const TNotaDoArquivo& nota) {
  orv::TRetEventoNFe evento;
  evento.XmlRetorno = nota.XMLCANCELAMENTO;
  if (!evento.InterpretarResposta() || evento.InfEvento.chNFe != nota.CHAVE || evento.retEvento.Count() == 0 ||
      evento.retEvento[0].RetInfEvento.nProt.empty())
    throw orv::Exception("o cancelamento guardado com a venda não traz o evento da chave com o protocolo da SEFAZ");
  return {orv::OnlyNumber(evento.InfEvento.Id) + "-procEventoNFe.xml",
          orv::TextoDoArquivoXml(nota.XMLCANCELAMENTO, true)};
}

}  // namespace

TEntradasZip NotasDoArquivoDoMes(TModuloDadosVendas& m, const std::string& cnpj, const std::string& periodo) {
  TEntradasZip entradas;
  orv::TOrvNFe nfe;  // reads each note as the road does
  orv::TNotasFiscais& notas = nfe.ListaNotas();
  for (const TNotaDoArquivo& nota : m.NotasDoArquivo(cnpj, periodo.empty() ? "" : periodo.substr(2))) {
    // The key: state (2), then year and month (4).
    std::string pasta;
    if (periodo.empty()) {
      pasta = "20" + nota.CHAVE.substr(2, 4) + "/";
      entradas[pasta];
    }
    try {
      entradas[pasta + nota.CHAVE + "-nfe.xml"] = TextoDaNota(notas, nota);
      if (nota.XMLCANCELAMENTO.empty()) continue;
      auto [nome, texto] = Cancelamento(nota);
      entradas[pasta + nome] = std::move(texto);
    } catch (const std::exception& e) {
      throw ENotaDoArquivoIlegivel(nota.NRVENDA, nota.CHAVE, e.what());
    }
  }
  return entradas;
}

}  // namespace pdv

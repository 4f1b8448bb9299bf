#include "pos/nfce/monthly_archive_notes.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "dfe/dfe_component.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_note_copy.h"
#include "pos/nfce/nfce_note_settings.h"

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

// The cancellation's file name, after the event's Id, and its bytes;
// raises `falha` unless `xml` is the cancellation of the sale's key with
// the event's protocol the sale holds.
std::pair<std::string, std::string> Cancelamento(const TNotaDoArquivo& nota, const std::string& xml,
                                                 const std::string& falha) {
  orv::TRetEventoNFe evento;
  evento.XmlRetorno = xml;
  if (!evento.InterpretarResposta() || evento.InfEvento.tpEvento != orv::teCancelamento ||
      evento.InfEvento.chNFe != nota.CHAVE || evento.retEvento.Count() == 0 ||
      evento.retEvento[0].RetInfEvento.nProt.empty() ||
      evento.retEvento[0].RetInfEvento.nProt != nota.PROTOCOLOCANCELAMENTO)
    throw orv::Exception(falha);
  return {orv::OnlyNumber(evento.InfEvento.Id) + "-procEventoNFe.xml", orv::TextoDoArquivoXml(xml, true)};
}

// Where the cancellation's copy was written: the events folder of the
// month it was made in, the note's or, at a month's turn, the next one.
std::vector<std::string> ArquivosDoCancelamento(orv::TOrvNFe& nfe, const std::string& cnpj,
                                                const std::string& chave) {
  const std::string nome = "110111" + chave + "01-procEventoNFe.xml";
  const int ano = 2000 + std::stoi(chave.substr(2, 2)), mes = std::stoi(chave.substr(4, 2));
  std::vector<std::string> arquivos;
  for (const orv::TDateTime data : {orv::EncodeDate(ano, mes, 1), orv::EncodeDate(ano + mes / 12, mes % 12 + 1, 1)}) {
    const std::string arquivo =
        orv::PathWithDelim(nfe.Configuracoes().Arquivos().CaminhoEvento(orv::teCancelamento, cnpj, "", data)) + nome;
    if (std::find(arquivos.begin(), arquivos.end(), arquivo) == arquivos.end()) arquivos.push_back(arquivo);
  }
  return arquivos;
}

// The file's bytes, empty when it cannot be read whole; an event is a few
// kilobytes, and a larger file is none.
std::string BytesDoArquivo(const std::string& arquivo) {
  constexpr uintmax_t kMaiorEvento = 1 << 20;
  std::error_code erro;
  const uintmax_t tamanho = std::filesystem::file_size(arquivo, erro);
  if (erro || tamanho > kMaiorEvento) return "";
  std::ifstream f(arquivo, std::ios::binary);
  std::string bytes(tamanho, '\0');
  if (!f.read(bytes.data(), static_cast<std::streamsize>(tamanho))) return "";
  return bytes;
}

// The cancellation an earlier version kept only in its file.
std::pair<std::string, std::string> CancelamentoDoArquivo(const TNotaDoArquivo& nota,
                                                          const std::vector<std::string>& arquivos) {
  for (const std::string& arquivo : arquivos) {
    if (!std::filesystem::is_regular_file(arquivo)) continue;
    const std::string xml = BytesDoArquivo(arquivo);
    auto entrada = Cancelamento(nota, xml,
                                "o arquivo \"" + arquivo + "\" não traz o evento do cancelamento desta chave com o "
                                "protocolo " + nota.PROTOCOLOCANCELAMENTO + " da SEFAZ");
    entrada.second = xml;  // the file's bytes
    return entrada;
  }
  std::string onde;
  for (const std::string& arquivo : arquivos) onde += (onde.empty() ? "\"" : " nem em \"") + arquivo + "\"";
  throw orv::Exception("o arquivo do evento do cancelamento não foi encontrado em " + onde);
}

// One note's entries: the note, then its cancellation's event when it has
// one. The step each note of the archive takes, alone.
class TNotasDoArquivo {
 public:
  TNotasDoArquivo(TModuloDadosVendas& m, const std::string& cnpj) : FModulo(m), FCnpj(cnpj) {}

  std::vector<std::pair<std::string, std::string>> Entradas(const TNotaDoArquivo& nota) {
    const bool soNoArquivo = nota.XMLCANCELAMENTO.empty() && !nota.PROTOCOLOCANCELAMENTO.empty();
    if (soNoArquivo && !FPastasLidas) {
      ConfigurarPastasNFCe(FNFe, LerAjustesNFCe(FModulo));
      FPastasLidas = true;
    }
    try {
      std::vector<std::pair<std::string, std::string>> entradas;
      entradas.emplace_back(nota.CHAVE + "-nfe.xml", TextoDaNota(FNFe.ListaNotas(), nota));
      if (nota.XMLCANCELAMENTO.empty() && !soNoArquivo) return entradas;
      entradas.push_back(soNoArquivo ? CancelamentoDoArquivo(nota, ArquivosDoCancelamento(FNFe, FCnpj, nota.CHAVE))
                                     : Cancelamento(nota, nota.XMLCANCELAMENTO,
                                                    "o cancelamento guardado com a venda não traz o evento da "
                                                    "chave com o protocolo da SEFAZ"));
      return entradas;
    } catch (const std::exception& e) {
      throw ENotaDoArquivoIlegivel(nota.NRVENDA, nota.CHAVE, e.what(), soNoArquivo);
    }
  }

 private:
  TModuloDadosVendas& FModulo;
  const std::string FCnpj;
  orv::TOrvNFe FNFe;  // reads each note as the road does
  bool FPastasLidas = false;
};

}  // namespace

uint64_t NotasDoArquivoDoMes(TModuloDadosVendas& m, const std::string& cnpj, const std::string& periodo,
                             const TEntradaDoArquivo& entrada, const TResolverCancelamento& resolver) {
  TNotasDoArquivo notas(m, cnpj);
  std::set<std::string> pastas;  // a few a year
  uint64_t quantas = 0;
  m.PercorrerNotasDoArquivo(cnpj, periodo.empty() ? "" : periodo.substr(2), [&](const TNotaDoArquivo& lida) {
    // Never taken as valid while its cancellation's outcome is not known.
    TNotaDoArquivo nota = lida;
    if (nota.CANCELAMENTOSEMDESFECHO) {
      if (!resolver) throw ECancelamentoSemDesfecho(nota.NRVENDA, nota.CHAVE);
      resolver(nota);
    }
    // The key: state (2), then year and month (4).
    std::string pasta;
    if (periodo.empty()) {
      pasta = "20" + nota.CHAVE.substr(2, 4) + "/";
      if (pastas.insert(pasta).second) entrada(pasta, "");
    }
    for (const auto& [nome, bytes] : notas.Entradas(nota)) entrada(pasta + nome, bytes);
    ++quantas;
  });
  return quantas;
}

}  // namespace pdv

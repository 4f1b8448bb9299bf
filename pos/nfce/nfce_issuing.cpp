// Issuing a sale's NFC-e: numbered, built, signed, saved with its key in the
// sale's row, loaded back, checked, sent, its protocol stored and printed;
// a pending sale recovered by its key, never with a new number.
#include "foundation/base/exceptions.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/authorisation/nfe_recepcao.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/query/nfe_consulta.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"

namespace pdv {

namespace {

// The status text fits its column; a reason longer than that is cut.
std::string TextoDoEvento(const std::string& motivo) {
  constexpr size_t kLargura = 255;
  if (motivo.size() <= kLargura) return motivo;
  size_t fim = kLargura;
  while (fim > 0 && (static_cast<unsigned char>(motivo[fim]) & 0xC0) == 0x80) --fim;  // whole characters
  return motivo.substr(0, fim);
}

void GravarEventoDaVenda(TModuloDadosVendas& m, int32_t NrVenda, const std::string& motivo) {
  m.GravarEventoDaVenda(NrVenda, TextoDoEvento(motivo));
}

}  // namespace

void TEmissorNFCe::PrepararNFCe(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  ConfigurarNFCe();
  notas.Clear();
  GerarNFCe(NrVenda);
  notas.AssinarTodas();
  orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  nota.SalvarXmlEmArquivo("", "");
  m.GravarArquivoXML(NrVenda, nota.NomeArquivo);
  // The key is known from here on: a lost answer is then recovered by
  // asking the tax authority about this very note.
  m.GravarChaveNFCe(NrVenda, nota.ChaveSomenteDigitos());
  notas.Clear();
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  notas.CarregarDeArquivo(venda.ARQUIVOXML, false);
}

void TEmissorNFCe::ImprimirNFCe(int32_t NrVenda, int32_t& NumeroNFCe) {
  TModuloDadosVendas& m = FModulo;
  NumeroNFCe = 0;
  if (!m.Pergunta("Atenção", "Deseja gerar NFC-e ?")) return;
  if (m.Parametro("NRULTIMANFCE").empty()) {
    m.MostrarMensagem("Atenção", "Não foi definido a última numeração de NFC-e nas configurações");
    Abort();
  }
  try {
    // Refused before a number is taken, which nothing would then void.
    AmbienteNFCe(m);
    ConferirFormasDePagamentoDaNFCe(m, NrVenda);
    NumeroNFCe = m.ConsumirNumeroNFCe();
    m.GravarNumeroNFCe(NrVenda, NumeroNFCe);
    EmitirNFCe(NrVenda);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", std::string("Erro: ") + e.what());
  }
}

void TEmissorNFCe::EmitirNFCe(int32_t NrVenda) {
  TVendaManual venda;
  FModulo.LerVendaManual(NrVenda, venda);
  if (!venda.CHAVENFCE.empty()) {
    if (venda.PROTOCOLO.empty()) RecuperarNFCe(NrVenda);
    return;  // an authorised note is never issued again
  }
  PrepararNFCe(NrVenda);
  AutorizarNota(NrVenda, false);
}

void TEmissorNFCe::RecuperarNFCe(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  try {
    TVendaManual venda;
    m.LerVendaManual(NrVenda, venda);
    ConfigurarNFCe();
    FNFe->ListaNotas().Clear();
    FNFe->ListaNotas().CarregarDeArquivo(venda.ARQUIVOXML, false);
  } catch (const std::exception& e) {
    m.MostrarMensagem("Atenção", std::string("Erro: ") + e.what());
    return;
  }
  AutorizarNota(NrVenda, true);
}

bool TEmissorNFCe::NotaAutorizada() {
  FNFe->ConsultarNotas();
  return orv::TDonoNotasFiscais::CStatIndicaConfirmacao(FNFe->Servicos().ServicoConsultaProtocolo().cStat);
}

void TEmissorNFCe::AutorizarNota(int32_t NrVenda, bool pendente) {
  TModuloDadosVendas& m = FModulo;
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  try {
    // A pending note may have been authorised while its answer was lost.
    bool autorizada = pendente && NotaAutorizada();
    if (!autorizada) {
      nota.VerificarRegrasRejeicao();  // reported in the note; the authority decides
      try {
        FNFe->TransmitirLote(1, false, true, false);
      } catch (const std::exception&) {
        // The answer may be what failed: ask about the note before giving up.
        bool conferida = false;
        try {
          conferida = NotaAutorizada();
        } catch (const std::exception&) {
        }
        if (!conferida) throw;
      }
      autorizada = NotaAutorizada();
    }
    orv::TNFeConsulta& consulta = FNFe->Servicos().ServicoConsultaProtocolo();
    if (!autorizada) throw orv::Exception(consulta.Msg);
    m.GravarProtocolo(NrVenda, consulta.Protocolo);
    m.GravarChaveNFCe(NrVenda, consulta.NFeChave());
    m.GravarXML(NrVenda, nota.LerXmlAssinado());
    GravarEventoDaVenda(m, NrVenda, consulta.XMotivo);
    ImprimirNotaCarregada();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // The authority's reason for refusing the note stays with the sale.
    const orv::TNFeRecepcao& autorizacao = FNFe->Servicos().ServicoAutorizacao();
    std::string motivo = nota.MotivoProtocolo();
    if (motivo.empty() && autorizacao.cStat != 0) motivo = autorizacao.xMotivo;
    try {
      if (!motivo.empty() && !nota.EstaConfirmada()) GravarEventoDaVenda(m, NrVenda, motivo);
    } catch (const std::exception&) {
      // The message below says what went wrong.
    }
    m.MostrarMensagem("Erro: ", e.what());
  }
}

}  // namespace pdv

// pos/nfce/nfce_cancellation.h - the cancellation event of a sale's NFC-e.
#pragma once
#include <cstdint>
#include <string>

namespace orv {
class TOrvNFe;
class TRetEventoNFeCollection;
}

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// What the tax authority answered to a cancellation event.
struct TRetornoCancelamento {
  int32_t cStatLote = 0;    // the batch's status (128: processed)
  int32_t cStatEvento = 0;  // the event's own status
  std::string xMotivo;      // the event's reason text
  std::string nProt;        // the registered event's protocol; empty when refused
  std::string procEvento;   // the registered event with its answer (procEventoNFe); empty when refused
  std::string arquivo;      // the file it goes in
};

// Sends the cancellation (110111) of the note loaded alone in the emitter's
// list as batch `lote`, through its component as configured: one event of
// `chave`, the issuer's `cnpj`, now, the justification and the note's
// `protocolo`. The component writes no file meanwhile. Raises the service's
// message when the batch was not processed, or got no answer.
TRetornoCancelamento EnviarCancelamentoNFCe(TEmissorNFCe& emissor, const std::string& chave,
                                            const std::string& protocolo, const std::string& cnpj, int64_t lote,
                                            const std::string& justificativa);

// The authority refused the event because the note is cancelled already
// (573, a duplicated event; 218 and 420, a note already cancelled).
bool CancelamentoJaRegistrado(int32_t cStatEvento);

// The note's cancellation among the events an answer of the authority
// showed (TRetConsSitNFe's procEventoNFe, each as the authority wrote it) of
// the note `chave`: `retorno` gets the event's status, reason, protocol,
// procEventoNFe and file (in `pastaEventos`), and true; false when none is
// a registered cancellation of that key.
bool CancelamentoDaConsulta(const orv::TRetEventoNFeCollection& eventos, const std::string& chave,
                            const std::string& pastaEventos, TRetornoCancelamento& retorno);

// What the authority's protocol query shows of a note's cancellation.
struct TCancelamentoNaSefaz {
  enum TTipo : uint8_t {
    Registrado,    // a registered cancellation, in Evento
    NaoCancelada,  // authorised, with this note's protocol, and no cancellation shown
    SemResposta,   // the query got no answer, or none that could be read: Causa, Detalhe
    DeOutraNota,   // the answer holds another note's protocol: Protocolo, ChaveRespondida, DigVal
    SemDecisao,    // anything else (cStat, xMotivo), a cancellation without its event among them
  };
  TTipo Tipo = SemDecisao;
  TRetornoCancelamento Evento;  // cStatLote: the query's status
  int32_t cStat = 0;
  std::string xMotivo;
  std::string Causa, Detalhe;
  std::string Protocolo, ChaveRespondida, DigVal;
};

// One protocol query of the note `chave` of the sale `NrVenda`, through the
// emitter's component as set (ConfigurarNFCe): what it shows of the note's
// cancellation, the event's file named in `pastaEventos` (PastaDosEventos);
// the sale's note is left loaded alone in the emitter's list, its protocol
// compared with the answer's. Nothing is stored or shown; the component
// writes no file but the note's copy.
TCancelamentoNaSefaz ConsultarCancelamento(TEmissorNFCe& emissor, int32_t NrVenda, const std::string& chave,
                                           const std::string& pastaEventos);

// The events' folder of the issuer `cnpj`, as the component names it.
std::string PastaDosEventos(orv::TOrvNFe& nfe, const std::string& cnpj);

// Writes the registered event's file, the shop's copy: the reason it could
// not be written, empty when it was (or there is none).
std::string GravarArquivoDoEvento(const TRetornoCancelamento& retorno);

// Stores the answer with the sale `NrVenda`: a registered event is stored
// in one transaction with the CANCELADA mark, the batch's status and the
// event's protocol ("NFC-e cancelada com sucesso!" shown, or `jaRegistrado`'s
// message when a query found it, and true returned); its file is written
// after, and also when the database refuses, which is said with what to do.
// A refusal keeps the batch's status, clears the mark of the cancellation
// sent and shows the reason.
bool RegistrarCancelamento(TModuloDadosVendas& m, int32_t NrVenda, const std::string& chave,
                           const std::string& protocolo, const TRetornoCancelamento& retorno,
                           bool jaRegistrado = false);

// The sale's note cancelled with `justificativa`: the component set afresh
// from the settings, the note as the database holds it (its file written
// again when it can be), its key and protocol and the default issuer's CNPJ,
// the sale marked as having a cancellation sent (committed before the event
// goes), sent as batch 1, the answer registered as above (true: cancelled).
// An answer saying the note is cancelled already asks the authority, and the
// cancellation it shows is registered. A request that got no answer is said
// (the sale keeps the mark: the next try asks again). A sale whose
// cancellation outcome is not known (CancelamentoSemDesfecho) is asked
// about first: the cancellation shown is registered, a note shown
// authorised and not cancelled has its mark cleared and is cancelled as
// above, anything else is said and nothing is sent. A justification the
// authority would refuse (ProblemaDaJustificativa) is said and nothing is
// sent.
bool CancelarNFCeDaVenda(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda,
                         const std::string& justificativa);

}  // namespace pdv

// pos/nfce/nfce_cancellation.h - the cancellation event of a sale's NFC-e.
#pragma once
#include <cstdint>
#include <string>

namespace orv {
class TOrvNFe;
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

// The note's cancellation as the authority's answer to a protocol query of
// `chave` (`retornoWS`) shows it: `retorno` gets the event's status, reason,
// protocol, procEventoNFe and file (in `pastaEventos`), and true; false when
// the answer holds no registered cancellation of that key.
bool CancelamentoDaConsulta(const std::string& retornoWS, const std::string& chave, const std::string& pastaEventos,
                            TRetornoCancelamento& retorno);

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
// A refusal keeps the batch's status and shows the reason.
bool RegistrarCancelamento(TModuloDadosVendas& m, int32_t NrVenda, const std::string& chave,
                           const std::string& protocolo, const TRetornoCancelamento& retorno,
                           bool jaRegistrado = false);

// The sale's note cancelled with `justificativa`: the component set afresh
// from the settings, the note as the database holds it (its file written
// again when it can be), its key and protocol and the default issuer's CNPJ,
// sent as batch 1, the answer registered as above (true: cancelled). An
// answer saying the note is cancelled already asks the authority, and the
// cancellation it shows is registered. A request that got no answer is said
// (the sale as it was: the next try asks again). A justification the
// authority would refuse (ProblemaDaJustificativa) is said and nothing is
// sent.
bool CancelarNFCeDaVenda(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda,
                         const std::string& justificativa);

}  // namespace pdv

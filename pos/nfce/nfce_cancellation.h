// pos/nfce/nfce_cancellation.h - the cancellation event of a sale's NFC-e.
#pragma once
#include <cstdint>
#include <string>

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
// message when the batch was not processed.
TRetornoCancelamento EnviarCancelamentoNFCe(TEmissorNFCe& emissor, const std::string& chave,
                                            const std::string& protocolo, const std::string& cnpj, int64_t lote,
                                            const std::string& justificativa);

// Stores the answer with the note's event; the sale `NrVenda` is marked
// "CANCELADA" only when the event was registered ("NFC-e cancelada com
// sucesso!" is shown and true returned), otherwise the reason is shown.
bool RegistrarCancelamento(TModuloDadosVendas& m, int32_t NrVenda, const std::string& chave,
                           const std::string& protocolo, const TRetornoCancelamento& retorno);

// The sale's note cancelled with `justificativa`: the component set afresh
// from the settings, the note as the database holds it (its file written
// again when it can be), its key and protocol and the default issuer's CNPJ,
// sent as batch 1, the answer registered as above (true: cancelled), then
// the event's file written. A file that cannot be written is said and stops
// nothing. A justification the authority would refuse
// (ProblemaDaJustificativa) is said and nothing is sent.
bool CancelarNFCeDaVenda(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda,
                         const std::string& justificativa);

}  // namespace pdv

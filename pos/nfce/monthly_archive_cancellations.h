// pos/nfce/monthly_archive_cancellations.h - before the month's archive is
// made, the authority asked about each of its notes whose cancellation's
// outcome the sale does not hold, so that none goes as valid.
#pragma once
#include <string>

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// For each sale among the archive's notes of the issuer `cnpj` and
// `periodo` ("AAAAMM", empty: every month) whose cancellation's outcome is
// not known (CancelamentoSemDesfecho), one protocol query through the
// emitter set afresh from the settings: the cancellation it shows is stored
// with the sale (its file written as the shop's copy), the mark cleared
// when it shows the note authorised and not cancelled. Raises
// ECancelamentoSemDesfecho at the first sale it cannot settle (no answer,
// an answer of another note or without a decision, the database refusing
// the event), the sales before it settled; nothing else is shown but a
// copy of the event that could not be written.
void ResolverCancelamentosDoArquivo(TEmissorNFCe& emissor, TModuloDadosVendas& m, const std::string& cnpj,
                                    const std::string& periodo);

}  // namespace pdv

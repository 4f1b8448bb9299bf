// pos/nfce/monthly_archive_cancellations.h - the month's archive asks the
// authority about each of its notes whose cancellation's outcome the sale
// does not hold, so that none goes as valid.
#pragma once
#include <functional>
#include <string>

#include "pos/nfce/monthly_archive_notes.h"

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// The archive's TResolverCancelamento for the issuer `cnpj`: one protocol
// query of the note, through the emitter set afresh from the settings
// before the first. The cancellation it shows is stored with the sale (its
// file written as the shop's copy) and the note then holds it; a note
// shown authorised and not cancelled has its mark cleared and goes alone.
// Raises ECancelamentoSemDesfecho when it cannot settle it (no answer, an
// answer of another note or without a decision, the database refusing the
// event). `situacao` is told which sale is being asked about.
TResolverCancelamento ResolvedorDoArquivo(TEmissorNFCe& emissor, TModuloDadosVendas& m, const std::string& cnpj,
                                          const std::function<void(const std::string&)>& situacao);

}  // namespace pdv

// pos/data/nfce_cancellation_outcome.h - a sale whose note the authority may
// hold cancelled while the sale does not hold the cancellation.
#pragma once
#include <string>

namespace pdv {

// The condition, on a sale's row of VENDAMANUAL named V, that the outcome of
// its note's cancellation is not known: an event was sent whose answer the
// sale never stored (CANCELAMENTOENVIADO), or the authority said the note
// cancelled (its key CANCELADA among the sale's keys) while the sale holds
// no event (no event protocol). Such a note is never taken as valid: ask
// the authority about it and store the cancellation it shows, or clear the
// mark when it shows the note authorised and not cancelled. One look-up of
// the sale's key by its primary key.
inline constexpr const char* kCancelamentoSemDesfecho =
    "(COALESCE(V.CANCELAMENTOENVIADO, '') <> '' OR (COALESCE(V.RETORNOEVENTOCANCELAMENTO, '') = '' AND"
    " EXISTS (SELECT 1 FROM CHAVES_NFCE C WHERE C.NRVENDA = V.NRVENDA AND C.CHAVE = V.CHAVENFCE"
    " AND C.SITUACAO = 'CANCELADA')))";

// What the sales list shows in such a sale's event column.
inline constexpr const char* kCancelamentoSemDesfechoNaLista =
    "Não se sabe se a SEFAZ registrou o cancelamento desta NFC-e: use \"Cancelar NFC-e\"";

// The id of the note `chave`'s cancellation event, sequence 1, as the
// event carries it: what CANCELAMENTOENVIADO holds.
inline std::string IdDoCancelamento(const std::string& chave) { return "ID110111" + chave + "01"; }

}  // namespace pdv

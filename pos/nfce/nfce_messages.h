// pos/nfce/nfce_messages.h - what the operator reads when a sale's NFC-e did
// not reach its end: what happened, what happens next, and the technical
// detail or the authority's code and text whole.
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

// The authority was not reached, or did not answer: `causa` says why
// (CausaDaFalha) and `detalhe` is the transport's own text.
std::string MensagemSemResposta(const std::string& causa, const std::string& detalhe);
// Why a request got no answer, from the transport's codes: the library's
// code (7 refused, 28 time-out, 56 reset, ...) and the HTTP status.
std::string CausaDaFalha(int32_t codigoInterno, int32_t codigoHttp);
// The authority answered without deciding on the note (a busy service, or a
// query that did not say what became of it).
std::string MensagemSemDecisao(int32_t numero, int32_t cStat, const std::string& motivo);
// Refused: the note is built again with the same number on the next try;
// with `numeroDeOutraNota` (539) the sale takes a new number instead.
std::string MensagemRecusa(int32_t numero, int32_t cStat, const std::string& motivo, bool numeroDeOutraNota);
// Denied: stored with its protocol, the number used, no new attempt.
std::string MensagemDenegada(int32_t numero, int32_t cStat, const std::string& motivo,
                             const std::string& protocolo);
// The sale's note was denied before: nothing more to do with it.
std::string MensagemJaDenegada(int32_t numero, const std::string& protocolo);
// Nothing was sent: the note could not be numbered, built, signed or saved.
std::string MensagemNaoGerada(const std::string& detalhe);
// Authorised, but the sale's row could not take it.
std::string MensagemNaoGravada(int32_t numero, const std::string& detalhe);
// Authorised and stored, not printed.
std::string MensagemNaoImpressa(int32_t numero, const std::string& detalhe);

}  // namespace pdv

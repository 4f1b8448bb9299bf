// pos/nfce/nfce_messages.h - what the operator reads when a sale's NFC-e did
// not reach its end: what happened, what happens next, and the technical
// detail or the authority's code and text whole.
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

// The authority was not reached, or did not answer: `causa` says why
// (CausaDaFalha) and `detalhe` is the transport's own text, shown without
// the body of an answer (an envelope says nothing to the operator).
std::string MensagemSemResposta(const std::string& causa, const std::string& detalhe);
// Why a request got no answer, from the transport's codes: the library's
// code (7 refused, 28 time-out, 56 reset, ...) and the HTTP status, with
// the SOAP fault's own text when `erro`, the transport's text, carries one.
std::string CausaDaFalha(int32_t codigoInterno, int32_t codigoHttp, const std::string& erro = "");
// The server's certificate is not one the roots trust (`arquivoCA`, the
// file of CAMINHODOARQUIVOCA; empty: the system's): nothing went out, and
// trying again cannot help until the setting is right.
std::string MensagemServidorNaoReconhecido(const std::string& arquivoCA, const std::string& detalhe);
// The authority answered, but what came could not be read.
std::string MensagemRespostaIlegivel(int32_t numero, const std::string& detalhe);
// A request about the note failed before it went out (its schema, the
// certificate): `detalhe` says why.
std::string MensagemPedidoNaoEnviado(int32_t numero, const std::string& detalhe);
// The authority answered without deciding on the note (a busy service, or a
// query that did not say what became of it).
std::string MensagemSemDecisao(int32_t numero, int32_t cStat, const std::string& motivo);
// The messages of a note the road could not settle name what acts next:
// for a sale still to get its note, "Gerar NFC-e da venda"; for a cancelled
// one (`vendaCancelada`), which never gets a note built, sent or a new
// number, only asking again ("Imprimir NFC-e", "Cancelar NFC-e").

// Refused: the note is built again with the same number on the next try;
// with `numeroDeOutraNota` (539) the sale takes a new number instead. A
// wrong CSC (464) names the issuer's columns of the environment in use
// (`producao`) and the id the note took.
std::string MensagemRecusa(int32_t numero, int32_t cStat, const std::string& motivo, bool numeroDeOutraNota,
                           bool producao = false, const std::string& idCSC = "");
// The number of a cancelled sale's note is another note's: the note was
// never authorised, and the sale gets none.
std::string MensagemNumeroDeOutraNotaSemNota(int32_t numero, int32_t cStat, const std::string& motivo);
// Denied: stored with its protocol, the number used, no new attempt.
std::string MensagemDenegada(int32_t numero, int32_t cStat, const std::string& motivo,
                             const std::string& protocolo);
// The sale's note was denied before: nothing more to do with it.
std::string MensagemJaDenegada(int32_t numero, const std::string& protocolo);
// NRULTIMANFCE was `contador`, behind numbers other sales hold: the sale
// took `numero`, the first free one, and the counter moved there.
std::string MensagemContadorAtrasado(int32_t contador, int32_t numero);
// Nothing was sent: the note could not be numbered, built, signed or saved.
std::string MensagemNaoGerada(const std::string& detalhe);
// What became of a note, to be stored with its sale: the authority's
// decision (its status and text), or that nothing went out (`Motivo`: why).
struct TDesfechoNFCe {
  enum TTipo : uint8_t { Autorizada, Denegada, Cancelada, Recusada, NaoEnviada };
  TTipo Tipo = Autorizada;
  int32_t Numero = 0;
  int32_t cStat = 0;
  std::string Motivo;
};
// The outcome happened but the sale's row could not take it (`detalhe`:
// the database's error): what happened, in its own words, and what the
// next try does from what the row still holds.
std::string MensagemNaoGravada(const TDesfechoNFCe& desfecho, const std::string& detalhe,
                              bool vendaCancelada = false);
// A sale with a number or a note but no key: refused, or never sent, and
// not built again yet; `evento` is what the row keeps of why.
std::string MensagemAindaNaoEmitida(const std::string& evento);
// A sale that is not FECHADA and has no authorised note gets none.
std::string MensagemCanceladaSemNFCe();
// Asking about the note of a cancelled sale, which gets no note built or
// sent: the authority could not be asked (`causa`, CausaDaFalha or why the
// request failed; `detalhe`, the transport's text) and the note's fate is
// not known yet.
std::string MensagemDestinoDesconhecido(int32_t numero, const std::string& causa, const std::string& detalhe);
// The authority does not have it (217, `motivo` its text).
std::string MensagemNaoRecebidaSemNota(int32_t numero, int32_t cStat, const std::string& motivo);
// It answered a status that says nothing of the note's fate.
std::string MensagemConsultaSemDecisaoSemNota(int32_t numero, int32_t cStat, const std::string& motivo);
// "Cancelar Venda DAV" found the sale's note authorised and stored it: the
// note stays valid, cancelled only at the authority.
std::string MensagemVendaCanceladaComNFCe(int32_t numero, const std::string& protocolo);
// Why a cancellation's justification cannot go (the authority takes 15 to
// 255 characters); empty when it can.
std::string ProblemaDaJustificativa(const std::string& justificativa);
// The query about a pending note answered a status that says nothing of its
// fate: the sale stays pending and the next try asks again.
std::string MensagemConsultaSemDecisao(int32_t numero, int32_t cStat, const std::string& motivo);
// The query about `chave`, an earlier note of the sale, answered a status
// that says nothing of its fate: no new note (nor number) while it may be
// the sale's; the next try asks again.
std::string MensagemAnteriorSemDecisao(int32_t numero, const std::string& chave, int32_t cStat,
                                       const std::string& motivo, bool vendaCancelada = false);
// The authority answered about the note of `chave` with protocol
// `protocolo` of another note: of `chaveRespondida` (empty: none named), or of the
// same key with a digest value (`digVal`) that is not the note's. Nothing
// stored; the next try asks again.
std::string MensagemRespostaDeOutraNota(int32_t numero, const std::string& chave, const std::string& protocolo,
                                        const std::string& chaveRespondida, const std::string& digVal,
                                        bool vendaCancelada = false);
// The note was authorised and then cancelled: stored so, no other note;
// without `comEvento` (the answer did not show the event) the sale is an
// open question, which "Cancelar NFC-e" settles.
std::string MensagemCancelada(int32_t numero, int32_t cStat, const std::string& motivo,
                              const std::string& protocolo, bool comEvento);
// The number is held by `chave`, an earlier note of this very sale, which
// the authority does not confirm yet: the sale waits, with no new number.
std::string MensagemNumeroDeChaveDaVenda(int32_t numero, int32_t cStat, const std::string& motivo,
                                         const std::string& chave, bool vendaCancelada = false);
// Another workstation settled the sale's note meanwhile (its protocol).
std::string MensagemResolvidaPorOutra(int32_t numero, const std::string& protocolo);
// Another workstation gave the sale another note meanwhile.
std::string MensagemMudadaPorOutra(int32_t numero, bool vendaCancelada = false);
// The note's file could not be written; the database holds the note.
std::string MensagemCopiaNaoGravada(int32_t numero, const std::string& arquivo, const std::string& detalhe);

// The cancellation was registered and stored with the sale, but the event's
// file could not be written.
std::string MensagemEventoNaoGravado(int32_t numero, const std::string& arquivo, const std::string& detalhe);

// Authorised and stored, not printed.
std::string MensagemNaoImpressa(int32_t numero, const std::string& detalhe);

// The cause of a request never made: the settings (the certificate among
// them) could not be applied.
inline constexpr const char* kConfiguracoesNaoAplicadas =
    "as configurações da NFC-e (parâmetros e certificado digital) não puderam ser aplicadas";

// The cancellation event got no answer (`causa`, CausaSemResposta): the
// authority may have registered it; the sale is as it was.
std::string MensagemCancelamentoSemResposta(int32_t numero, const std::string& causa, const std::string& detalhe);
// The authority registered the cancellation (`protocoloEvento`) but the
// database did not keep it (`detalhe`, its error): the event's file
// `arquivo` was written, or not (`erroArquivo`, why).
std::string MensagemCancelamentoNaoGravado(int32_t numero, const std::string& protocoloEvento,
                                           const std::string& arquivo, const std::string& erroArquivo,
                                           const std::string& detalhe);
// The authority had the cancellation already; it is now stored with the sale.
std::string MensagemCancelamentoJaRegistrado(int32_t numero, const std::string& protocoloEvento);
// The event was refused as already registered (`cStat`, `motivo`), and the
// query that would bring it could not be made (`causa`, `detalhe`).
std::string MensagemCancelamentoNaoConsultado(int32_t numero, int32_t cStat, const std::string& motivo,
                                              const std::string& causa, const std::string& detalhe);
// The event was refused as already registered, but the query
// (`cStatConsulta`, `motivoConsulta`) shows no registered cancellation.
std::string MensagemCancelamentoNaoConfirmado(int32_t numero, int32_t cStat, const std::string& motivo,
                                              int32_t cStatConsulta, const std::string& motivoConsulta);

// The mark of a cancellation sent could not be stored (`detalhe`, the
// database's error): nothing was sent.
std::string MensagemCancelamentoNaoMarcado(int32_t numero, const std::string& detalhe);
// The query about the note's cancellation answered with another note's
// protocol (as MensagemRespostaDeOutraNota): nothing stored.
std::string MensagemCancelamentoDeOutraNota(int32_t numero, const std::string& chave, const std::string& protocolo,
                                            const std::string& chaveRespondida, const std::string& digVal);
// A cancellation whose outcome is not known was asked about, and the query
// (`cStat`, `motivo`) showed neither the registered event nor the note valid.
std::string MensagemCancelamentoSemDesfecho(int32_t numero, int32_t cStat, const std::string& motivo);
// "Imprimir NFC-e" of a note whose cancellation outcome is not known: not
// printed, "Cancelar NFC-e" settles it.
std::string MensagemCancelamentoSemDesfechoNaImpressao(int32_t numero);

}  // namespace pdv

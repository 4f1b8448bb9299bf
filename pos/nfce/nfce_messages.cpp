/*
 * Builds the Portuguese texts an operator reads when a sale's NFC-e, or its cancellation, did not
 * reach a settled end; a few also report successes that need a note, and one checks a cancellation
 * justification. Each public function only concatenates strings, and no state is kept between
 * calls besides constant phrases, so the calls may come in any order. Shared helpers keep the
 * pieces uniform: Nota names the note, Resposta formats the authority's status and text, and
 * Detalhe or DetalheSemCorpo appends the technical text as its own paragraph. CausaDaFalha returns
 * a lowercase phrase made to sit inside the parentheses that other messages put around their
 * causa.
 */
#include "pos/nfce/nfce_messages.h"

#include <algorithm>

#include "foundation/util/fast_replace.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"

namespace pdv {

namespace {

// Starts in lowercase and ends with a period, because it is appended after "A venda foi gravada; "
// or "corrija o problema e " and closes the sentence.
const std::string kEmitirDepois =
    "emita a NFC-e depois pela lista de vendas, em \"Gerar NFC-e da venda\".";

// Turns every CR LF pair into a single LF, so the offsets and trimming done afterwards see one
// line break per line.
std::string SemCR(const std::string& texto) { return orv::FastStringReplace(texto, "\r\n", "\n", {orv::rfReplaceAll}); }

// The transport's and the libraries' texts come with CR LF and blank ends.
std::string Detalhe(const std::string& texto, const std::string& rotulo = "Detalhe técnico") {
  // The two leading newlines set the detail apart as its own paragraph after the operator text.
  // For example, rotulo "Motivo" and texto " falhou\r\n" give "\n\nMotivo: falhou".
  return "\n\n" + rotulo + ": " + orv::Trim(SemCR(texto));
}

// The transport ends its text with the body of an answer, which begins a
// line with '<' (an envelope, a page); empty when there is none.
size_t InicioDoCorpo(const std::string& texto) {
  // Only a '<' that begins a line counts, so a '<' in the middle of the transport's own sentence
  // does not cut it.
  const size_t inicio = texto.find("\n<");
  // For "erro 500\n<html>" the match is at 8, so 9 is returned, the index of '<'. With no match
  // the full size is returned, which leaves the body empty and the prefix whole.
  return inicio == std::string::npos ? texto.size() : inicio + 1;
}

// The detail without that body.
std::string DetalheSemCorpo(const std::string& texto) {
  // The CR removal happens before the search, so the offset found and the cut it makes refer to
  // the same string.
  const std::string semCR = SemCR(texto);
  return Detalhe(semCR.substr(0, InicioDoCorpo(semCR)));
}

// The text of the SOAP fault in the transport's text: faultstring (1.1) or
// Reason (1.2, its Text inside); empty when there is none.
std::string TextoDaFalhaSoap(const std::string& erro) {
  // With no body, the start equals erro.size() and substr yields an empty string, so nothing below
  // can find a fault.
  const std::string corpo = erro.substr(std::min(InicioDoCorpo(erro), erro.size()));
  // Both element names are asked for at once, which covers SOAP 1.1 and 1.2 envelopes without
  // first deciding which version came.
  const std::string falha = orv::SeparaDadosArray({"faultstring", "Reason"}, corpo);
  return orv::Trim(orv::ParseText(orv::StripHTML(falha)));
}

// Capitalised and without a final period, because it opens a sentence that the caller continues
// with ": a SEFAZ será consultada...".
const std::string kGerarDeNovo = "Emita a NFC-e de novo pela lista de vendas, em \"Gerar NFC-e da venda\"";
// The same for a cancelled sale, which is only asked about again.
const std::string kConsultarDeNovo =
    "Consulte a SEFAZ de novo pela lista de vendas, em \"Imprimir NFC-e\" ou \"Cancelar NFC-e\"";

// Puts the status code before its text. For example, 100 and "texto" give "100 - texto".
std::string Resposta(int32_t cStat, const std::string& motivo) {
  return std::to_string(cStat) + " - " + motivo;
}

// Begins with the article "a", so callers write "d" + Nota(n) to form "da NFC-e nº n". For
// example, 12 gives "a NFC-e nº 12".
std::string Nota(int32_t numero) { return "a NFC-e nº " + std::to_string(numero); }

// Lowercase and with no end punctuation; each caller appends "." or a colon clause itself.
const std::string kConsultarDepois =
    "consulte a SEFAZ de novo mais tarde pela lista de vendas, em \"Imprimir NFC-e\" ou \"Cancelar NFC-e\"";

// A cancelled sale gets no note built or sent: only asking again acts on it.
const std::string kNadaParaCancelada = "Nenhuma nota será gerada ou enviada para esta venda cancelada; ";

}  // namespace

// Code 0 means the transport reported no failure of its own. HTTP 0 then means no status arrived
// either, which is a plain communication failure. Any other status is reported with the fault text
// when one was found. For example, (0, 500, a body whose fault reads "X") gives "a SEFAZ respondeu
// com o erro HTTP 500: X".
std::string CausaDaFalha(int32_t codigoInterno, int32_t codigoHttp, const std::string& erro) {
  switch (codigoInterno) {
    case 0: {
      if (codigoHttp == 0) return "falha de comunicação";
      const std::string falha = TextoDaFalhaSoap(erro);
      return "a SEFAZ respondeu com o erro HTTP " + std::to_string(codigoHttp) + (falha.empty() ? "" : ": " + falha);
    }
    case 6:
      return "endereço não encontrado";
    case 7:
      return "conexão recusada";
    case 28:
      return "tempo de espera esgotado";
    case 35:
      return "falha ao estabelecer a conexão segura";
    case 52:
      return "a conexão foi fechada sem resposta";
    case 56:
      return "conexão interrompida";
    case 58:
      return "o certificado digital não pôde ser usado";
    case 60:
      return "o certificado do servidor não é reconhecido";
    // An unlisted code still gives a readable phrase and carries the number itself, so support can
    // look it up.
    default:
      return "falha de comunicação, código " + std::to_string(codigoInterno);
  }
}

std::string MensagemSemResposta(const std::string& causa, const std::string& detalhe) {
  // DetalheSemCorpo drops any answer body, because an envelope or HTML page after the transport's
  // text says nothing to the operator.
  return "Não foi possível falar com a SEFAZ (" + causa + "). A venda foi gravada; " + kEmitirDepois +
         DetalheSemCorpo(detalhe);
}

std::string MensagemServidorNaoReconhecido(const std::string& arquivoCA, const std::string& detalhe) {
  // An empty arquivoCA selects the text about the system's roots and the empty parameter.
  // Otherwise the file is quoted by name, so the operator knows which file to fill or which path
  // to change.
  const std::string raizes =
      arquivoCA.empty()
          ? "pelas autoridades certificadoras do sistema, e o parâmetro CAMINHODOARQUIVOCA está vazio. A venda "
            "foi gravada; informe nesse parâmetro o arquivo das autoridades certificadoras da SEFAZ (ICP-Brasil)"
          : "pelas autoridades certificadoras do arquivo \"" + arquivoCA +
                "\", do parâmetro CAMINHODOARQUIVOCA. A venda foi gravada; ponha nesse arquivo as autoridades "
                "certificadoras da SEFAZ (ICP-Brasil), ou no parâmetro o arquivo que as tem";
  // Here the detail keeps its full text, not the version cut at the body, unlike the messages
  // about failed communication.
  return "Nada foi enviado à SEFAZ: o certificado do servidor dela não é reconhecido " + raizes +
         ", e então emita a NFC-e pela lista de vendas, em \"Gerar NFC-e da venda\"." + Detalhe(detalhe);
}

std::string MensagemRespostaIlegivel(int32_t numero, const std::string& detalhe) {
  // The promise to query by key before resending tells the operator that a retry will not send a
  // duplicate note for an answer that was lost.
  return "A SEFAZ respondeu sobre " + Nota(numero) +
         ", mas a resposta não pôde ser lida. A venda foi gravada; " + kEmitirDepois +
         " A SEFAZ será consultada pela chave antes de a nota ser enviada outra vez." + DetalheSemCorpo(detalhe);
}

std::string MensagemPedidoNaoEnviado(int32_t numero, const std::string& detalhe) {
  // Labels the detail "Motivo", because it holds the reason the request was not built rather than
  // transport output.
  return "O pedido à SEFAZ sobre " + Nota(numero) +
         " não pôde ser montado, e nada foi enviado. A venda foi gravada; corrija o problema e " + kEmitirDepois +
         Detalhe(detalhe, "Motivo");
}

std::string MensagemSemDecisao(int32_t numero, int32_t cStat, const std::string& motivo) {
  // No detail is appended; the status and text are the whole evidence.
  return "A SEFAZ não disse se autorizou " + Nota(numero) + " (" + Resposta(cStat, motivo) +
         "). A venda foi gravada; " + kEmitirDepois;
}

std::string MensagemRecusa(int32_t numero, int32_t cStat, const std::string& motivo, bool numeroDeOutraNota,
                           bool producao, const std::string& idCSC) {
  // Every branch below starts from this sentence, so the status always appears once and first.
  std::string recusa = "A SEFAZ recusou " + Nota(numero) + " (" + Resposta(cStat, motivo) + "). ";
  constexpr int32_t kCSCErrado = 464;
  // A wrong CSC adds guidance about the environment in use. Outside production, the suffix makes
  // the column "IDCSC_HOMOLOGACAO" and the command "definir-segredo CSC_HOMOLOGACAO"; in
  // production both names have no suffix.
  if (cStat == kCSCErrado) {
    const std::string sufixo = producao ? "" : "_HOMOLOGACAO";
    recusa += std::string("O CSC da nota não confere com o que a SEFAZ tem para o emitente: confira o CSC de ") +
              (producao ? "produção" : "homologação") + " do emitente, o identificador na coluna IDCSC" + sufixo +
              " (a nota usou \"" + idCSC + "\") e o código com \"definir-segredo CSC" + sufixo + "\". ";
  }
  // When the number belongs to another note, the same-number ending is never used: the sale gets a
  // new number instead. Any CSC text added above is still kept.
  if (numeroDeOutraNota)
    return recusa + "O número " + std::to_string(numero) +
           " já é de outra nota: a venda foi gravada e receberá um número novo ao emitir a NFC-e de "
           "novo pela lista de vendas, em \"Gerar NFC-e da venda\".";
  return recusa +
         "A venda foi gravada; corrija o que a SEFAZ apontou e emita a NFC-e de novo pela lista de "
         "vendas, em \"Gerar NFC-e da venda\": a nota será gerada outra vez, com o mesmo número.";
}

std::string MensagemNumeroDeOutraNotaSemNota(int32_t numero, int32_t cStat, const std::string& motivo) {
  // Meant for a cancelled sale, so the closing promises no further note at all rather than a
  // retry.
  return "A SEFAZ informa que o número " + std::to_string(numero) + " já é de outra nota (" +
         Resposta(cStat, motivo) + "): " + Nota(numero) +
         " desta venda cancelada não foi autorizada, e nenhuma nota será gerada ou enviada para ela.";
}

std::string MensagemDenegada(int32_t numero, int32_t cStat, const std::string& motivo,
                             const std::string& protocolo) {
  // The protocol is quoted so the stored denial can be matched to the authority's record.
  return "A SEFAZ denegou " + Nota(numero) + " (" + Resposta(cStat, motivo) +
         "). A denegação foi gravada com a venda, protocolo " + protocolo + "; o número " +
         std::to_string(numero) + " fica usado e esta venda não terá outra NFC-e.";
}

std::string MensagemJaDenegada(int32_t numero, const std::string& protocolo) {
  return "A SEFAZ denegou a NFC-e nº " + std::to_string(numero) + " desta venda, protocolo " + protocolo +
         ": o número fica usado e esta venda não terá outra NFC-e.";
}

std::string MensagemContadorAtrasado(int32_t contador, int32_t numero) {
  // Both numbers are shown. For example, contador 10 and numero 14 tell the operator the counter
  // moved from 10 to 14.
  return "O contador de NFC-e (parâmetro NRULTIMANFCE) estava em " + std::to_string(contador) +
         ", atrás de números que outras vendas já têm: esta venda recebeu o número " + std::to_string(numero) +
         ", o primeiro livre, e o contador foi acertado para ele.";
}

std::string MensagemNaoGerada(const std::string& detalhe) {
  return "A NFC-e não foi gerada e nada foi enviado à SEFAZ. A venda foi gravada; corrija o problema e " +
         kEmitirDepois + Detalhe(detalhe, "Motivo");
}

std::string MensagemNaoGravada(const TDesfechoNFCe& d, const std::string& detalhe, bool vendaCancelada) {
  // Formatted once for all outcomes; the Autorizada branch does not use it, since an authorisation
  // needs no status shown.
  const std::string resposta = " (" + Resposta(d.cStat, d.Motivo) + ")";
  // A cancelled sale is only ever queried again, so it gets the query wording instead of the
  // emit-again wording.
  const std::string deNovo = vendaCancelada ? kConsultarDeNovo : kGerarDeNovo;
  // For a sale still open, "sem outro número" promises that the stored number is reused. For a
  // cancelled sale the sentence just ends, since it takes no number.
  const std::string semOutroNumero = vendaCancelada ? "." : ", sem outro número.";
  switch (d.Tipo) {
    case TDesfechoNFCe::Autorizada:
      return "A SEFAZ autorizou " + Nota(d.Numero) + ", mas ela não pôde ser gravada com a venda. " + deNovo +
             ": a SEFAZ será consultada pela chave e a nota, gravada" + semOutroNumero + Detalhe(detalhe);
    case TDesfechoNFCe::Denegada:
      return "A SEFAZ denegou " + Nota(d.Numero) + resposta + ", mas a denegação não pôde ser gravada com a venda. " +
             deNovo + ": a SEFAZ será consultada pela chave e a denegação, gravada; o número " +
             std::to_string(d.Numero) + " fica usado e esta venda não terá outra NFC-e." + Detalhe(detalhe);
    case TDesfechoNFCe::Cancelada:
      return "A SEFAZ informa que " + Nota(d.Numero) + " foi autorizada e depois cancelada" + resposta +
             ", mas isso não pôde ser gravado com a venda. " + deNovo +
             ": a SEFAZ será consultada pela chave e a nota, gravada" + semOutroNumero + Detalhe(detalhe);
    case TDesfechoNFCe::Recusada:
      return "A SEFAZ recusou " + Nota(d.Numero) + resposta + ", mas a recusa não pôde ser gravada com a venda. " +
             deNovo +
             (vendaCancelada ? ": a SEFAZ será consultada pela chave e a recusa, gravada."
                             : ": a SEFAZ será consultada pela chave antes de a nota ser enviada outra vez, e uma "
                               "nova recusa, gravada.") +
             Detalhe(detalhe);
    // NaoEnviada leaves the switch, and so does any value outside the listed ones; both reach the
    // closing text below.
    case TDesfechoNFCe::NaoEnviada:
      break;
  }
  // In this case Motivo holds why nothing was sent, not the authority's text. Both it and the
  // database error are appended as separate paragraphs.
  return "A NFC-e nº " + std::to_string(d.Numero) +
         " não foi enviada à SEFAZ, e isso não pôde ser gravado com a venda. Corrija o problema e emita a NFC-e "
         "de novo pela lista de vendas, em \"Gerar NFC-e da venda\": a SEFAZ será consultada pela chave antes "
         "de a nota ser enviada." +
         Detalhe(d.Motivo, "Motivo") + Detalhe(detalhe);
}

std::string MensagemAindaNaoEmitida(const std::string& evento) {
  // A blank or whitespace-only evento adds nothing, so no empty "Motivo:" label is ever shown.
  return "A NFC-e desta venda não foi autorizada e ainda não foi emitida de novo; use \"Gerar NFC-e da venda\"." +
         (orv::Trim(evento).empty() ? "" : Detalhe(evento, "Motivo"));
}

std::string MensagemCanceladaSemNFCe() {
  // Takes no arguments; the text is the same for every cancelled sale without an authorised note.
  return "Esta venda foi cancelada sem NFC-e autorizada: nenhuma nota será gerada, enviada à SEFAZ ou impressa "
         "para ela.";
}

std::string MensagemDestinoDesconhecido(int32_t numero, const std::string& causa, const std::string& detalhe) {
  // The body of any answer is dropped from the detail. The closing tells the operator that a later
  // query can still store an authorised note.
  return "Não foi possível saber da SEFAZ se ela autorizou " + Nota(numero) + " desta venda cancelada (" + causa +
         "). Nenhuma nota será gerada ou enviada para ela; " + kConsultarDepois +
         ": se a SEFAZ tiver autorizado a nota, ela será gravada com a venda e poderá ser impressa ou cancelada na "
         "SEFAZ." +
         DetalheSemCorpo(detalhe);
}

std::string MensagemNaoRecebidaSemNota(int32_t numero, int32_t cStat, const std::string& motivo) {
  // The status is shown but no retry is offered: the sale stays without a note.
  return "A SEFAZ respondeu que não recebeu " + Nota(numero) + " desta venda cancelada (" + Resposta(cStat, motivo) +
         "). Nenhuma nota será gerada ou enviada para ela.";
}

std::string MensagemConsultaSemDecisaoSemNota(int32_t numero, int32_t cStat, const std::string& motivo) {
  // "d" + Nota forms "da NFC-e nº n". The suggestion to call support with the code covers a status
  // that keeps coming back.
  return "A SEFAZ respondeu à consulta d" + Nota(numero) + " desta venda cancelada com " + Resposta(cStat, motivo) +
         ", sem dizer se a autorizou. Nenhuma nota será gerada ou enviada para ela; " + kConsultarDepois +
         ". Se a resposta se repetir, procure o suporte com este código.";
}

std::string MensagemVendaCanceladaComNFCe(int32_t numero, const std::string& protocolo) {
  // States that the note stays valid after the sale is cancelled, and names the separate action
  // that cancels it at the authority.
  return "A venda foi cancelada, mas a SEFAZ autorizou " + Nota(numero) + " dela, protocolo " + protocolo +
         ", cuja resposta não havia chegado. A nota foi gravada com a venda e continua válida: cancelar a venda "
         "não cancela a NFC-e. Para cancelá-la na SEFAZ, use \"Cancelar NFC-e\" na lista de vendas.";
}

std::string ProblemaDaJustificativa(const std::string& justificativa) {
  // The bounds are inclusive, and the count is taken after trimming, so spaces around the text
  // neither help nor hurt.
  constexpr size_t kMinimo = 15, kMaximo = 255;
  size_t caracteres = 0;
  // Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are skipped. For example,
  // "ção" is five bytes but counts as 3.
  for (const unsigned char c : orv::Trim(justificativa)) caracteres += (c & 0xC0) != 0x80;
  // An empty result means the justification may be sent. An empty or blank input counts 0 and gets
  // the message with "tem 0".
  if (caracteres >= kMinimo && caracteres <= kMaximo) return "";
  return "A justificativa do cancelamento deve ter de 15 a 255 caracteres; a informada tem " +
         std::to_string(caracteres) + ". Nada foi enviado à SEFAZ.";
}

std::string MensagemConsultaSemDecisao(int32_t numero, int32_t cStat, const std::string& motivo) {
  // For a sale still open: the query is repeated on the next attempt rather than the note being
  // sent again.
  return "A SEFAZ respondeu à consulta d" + Nota(numero) + " com " + Resposta(cStat, motivo) +
         ", sem dizer se a autorizou. A venda foi gravada e a nota não foi enviada de novo; emita a NFC-e "
         "depois pela lista de vendas, em \"Gerar NFC-e da venda\": a SEFAZ será consultada outra vez. Se a "
         "resposta se repetir, procure o suporte com este código.";
}

std::string MensagemAnteriorSemDecisao(int32_t numero, const std::string& chave, int32_t cStat,
                                       const std::string& motivo, bool vendaCancelada) {
  // Names the earlier key, because this is about a prior note of the sale, not the one just
  // numbered.
  const std::string consulta = "A SEFAZ respondeu à consulta d" + Nota(numero) + " de chave " + chave +
                               ", uma nota anterior desta venda, com " + Resposta(cStat, motivo) +
                               ", sem dizer se a autorizou. ";
  const std::string suporte = " Se a resposta se repetir, procure o suporte com este código.";
  // A cancelled sale skips the promise of a future note; only the advice to query again and the
  // support line remain.
  if (vendaCancelada) return consulta + kNadaParaCancelada + kConsultarDepois + "." + suporte;
  return consulta +
         "A venda foi gravada e não terá nota nova enquanto a SEFAZ não disser o que houve com essa; " +
         kEmitirDepois + " A SEFAZ será consultada outra vez." + suporte;
}

namespace {

// "com o protocolo P, que é da chave K": whose protocol an answer about the
// note of `chave` holds, when it is not that note's.
std::string ProtocoloDeOutraNota(const std::string& chave, const std::string& protocolo,
                                 const std::string& chaveRespondida, const std::string& digVal) {
  // Checked in order: no key answered, then a different key, then the same key, where the only
  // remaining mismatch is the digest value. A missing key is therefore never compared.
  const std::string deQuem =
      chaveRespondida.empty() ? "que não diz de que nota é"
      : chaveRespondida != chave
          ? "que é da chave " + chaveRespondida
          : "da chave desta nota, mas com o resumo digital (digVal) \"" + digVal +
                "\", que não é o da nota assinada";
  // Returns a clause that both MensagemRespostaDeOutraNota and MensagemCancelamentoDeOutraNota
  // insert after the note's key.
  return "com o protocolo " + protocolo + ", " + deQuem;
}

}  // namespace

std::string MensagemRespostaDeOutraNota(int32_t numero, const std::string& chave, const std::string& protocolo,
                                        const std::string& chaveRespondida, const std::string& digVal,
                                        bool vendaCancelada) {
  // "Nada foi gravado" is left without end punctuation so each branch below can continue the
  // sentence.
  const std::string resposta = "A SEFAZ respondeu sobre " + Nota(numero) + ", de chave " + chave + ", " +
                               ProtocoloDeOutraNota(chave, protocolo, chaveRespondida, digVal) +
                               ": a resposta não é sobre esta nota. Nada foi gravado";
  const std::string suporte = " Se a resposta se repetir, procure o suporte.";
  // The cancelled branch adds a comma clause, while the open branch joins with " e", keeping the
  // sentence grammatical in both cases.
  if (vendaCancelada)
    return resposta + ", e nenhuma nota será gerada ou enviada para esta venda cancelada; " + kConsultarDepois + "." +
           suporte;
  return resposta + " e a venda continua à espera da resposta da SEFAZ; " + kEmitirDepois +
         " A SEFAZ será consultada outra vez." + suporte;
}

std::string MensagemCancelada(int32_t numero, int32_t cStat, const std::string& motivo,
                              const std::string& protocolo, bool comEvento) {
  // Shared start for both cases; comEvento only decides whether the stored note counts as settled.
  const std::string informa = "A SEFAZ informa que " + Nota(numero) + " desta venda foi autorizada e depois cancelada (" +
                              Resposta(cStat, motivo) + "). A nota foi gravada com a venda, protocolo " + protocolo;
  if (comEvento) return informa + "; esta venda não terá outra NFC-e.";
  // Without the event in the answer, the note is stored but does not count as authorised, and
  // "Cancelar NFC-e" is offered to fetch and store the cancellation.
  return informa + ", mas a resposta não trouxe o evento do cancelamento, que a venda ainda não tem: a nota não "
                   "vale como autorizada e esta venda não terá outra NFC-e. Use \"Cancelar NFC-e\" na lista de "
                   "vendas: a SEFAZ será consultada e o cancelamento que ela mostrar, gravado com a venda.";
}

std::string MensagemNumeroDeChaveDaVenda(int32_t numero, int32_t cStat, const std::string& motivo,
                                         const std::string& chave, bool vendaCancelada) {
  // Ends with a space, so both endings can be appended directly.
  const std::string diz = "A SEFAZ diz que o número " + std::to_string(numero) + " já é da chave " + chave +
                          ", uma NFC-e anterior desta mesma venda (" + Resposta(cStat, motivo) +
                          "), mas ainda não confirma essa nota. ";
  if (vendaCancelada) return diz + kNadaParaCancelada + kConsultarDepois + ".";
  // The sale keeps its current number, because the earlier key may still turn out to be the sale's
  // own note.
  return diz + "A venda foi gravada e não receberá número novo; " + kEmitirDepois +
         " A SEFAZ será consultada outra vez.";
}

std::string MensagemResolvidaPorOutra(int32_t numero, const std::string& protocolo) {
  // Tells the operator that this workstation stored nothing, so no conflicting write came from it.
  return "Outra estação já gravou a resposta da SEFAZ sobre " + Nota(numero) + " desta venda, protocolo " +
         protocolo + ". Esta estação não gravou nada; para imprimir a nota, use a lista de vendas.";
}

std::string MensagemMudadaPorOutra(int32_t numero, bool vendaCancelada) {
  return "Outra estação mudou a NFC-e desta venda" +
         (numero > 0 ? " (nº " + std::to_string(numero) + ")" : std::string()) +
         (vendaCancelada ? " enquanto esta consultava a SEFAZ. Esta estação não gravou nada; para saber o que "
                           "houve com a nota, " + kConsultarDepois + "."
                         : " enquanto esta a emitia. Esta estação não gravou nada; confira a venda na lista de "
                           "vendas e, se ela ainda não tiver NFC-e autorizada, emita-a em \"Gerar NFC-e da "
                           "venda\".");
}

std::string MensagemCopiaNaoGravada(int32_t numero, const std::string& arquivo, const std::string& detalhe) {
  // The database copy is the one that counts. The missing file is written again the next time the
  // note is used.
  return "O arquivo \"" + arquivo + "\" d" + Nota(numero) +
         " não pôde ser gravado. A nota está guardada no banco de dados com a venda; o arquivo será gravado de "
         "novo na próxima vez em que a nota for usada." +
         Detalhe(detalhe);
}

std::string MensagemEventoNaoGravado(int32_t numero, const std::string& arquivo, const std::string& detalhe) {
  // Points to PASTAEVENTOSNFCE, because the protocol is already stored and only the folder or its
  // file needs checking.
  return "A SEFAZ registrou o cancelamento d" + Nota(numero) +
         ", e o protocolo dele está gravado com a venda, mas o arquivo \"" + arquivo +
         "\" do evento não pôde ser gravado. Confira a pasta dos eventos (parâmetro PASTAEVENTOSNFCE)." +
         Detalhe(detalhe);
}

std::string MensagemNaoImpressa(int32_t numero, const std::string& detalhe) {
  // The note is settled, so only reprinting is offered.
  return "A NFC-e nº " + std::to_string(numero) +
         " foi autorizada e gravada com a venda, mas não foi impressa. Reimprima-a pela lista de "
         "vendas, em \"Imprimir NFC-e\"." +
         Detalhe(detalhe);
}

namespace {

// Lowercase and ending in a period; it is appended after "; " or "Para gravá-lo, " to finish the
// sentence.
const std::string kCancelarDeNovo =
    "use \"Cancelar NFC-e\" de novo pela lista de vendas: a SEFAZ será consultada e o cancelamento que ela "
    "tiver registrado, gravado com a venda.";

}  // namespace

std::string MensagemCancelamentoSemResposta(int32_t numero, const std::string& causa, const std::string& detalhe) {
  // The sale is unchanged, since the outcome is not known; retrying "Cancelar NFC-e" queries first
  // and stores whatever is registered.
  return "Não foi possível saber se a SEFAZ registrou o cancelamento d" + Nota(numero) + " (" + causa +
         "). A venda continua como estava; " + kCancelarDeNovo + DetalheSemCorpo(detalhe);
}

std::string MensagemCancelamentoNaoGravado(int32_t numero, const std::string& protocoloEvento,
                                           const std::string& arquivo, const std::string& erroArquivo,
                                           const std::string& detalhe) {
  // An empty erroArquivo means the event file was written and is named. Otherwise the file error
  // is shown inline, CR-free and trimmed, while the database error goes in the detail paragraph.
  const std::string copia =
      erroArquivo.empty() ? " O evento foi gravado no arquivo \"" + arquivo + "\"."
                          : " O arquivo \"" + arquivo + "\" do evento também não pôde ser gravado (" +
                                orv::Trim(SemCR(erroArquivo)) + ").";
  return "A SEFAZ registrou o cancelamento d" + Nota(numero) + ", protocolo do evento " + protocoloEvento +
         ", mas o banco de dados não o gravou com a venda, que continua como estava." + copia + " Para gravá-lo, " +
         kCancelarDeNovo + Detalhe(detalhe);
}

std::string MensagemCancelamentoJaRegistrado(int32_t numero, const std::string& protocoloEvento) {
  // Reports a stored cancellation the authority had already registered.
  return "A SEFAZ já tinha registrado o cancelamento d" + Nota(numero) + ", protocolo do evento " + protocoloEvento +
         ". O cancelamento foi gravado com a venda.";
}

std::string MensagemCancelamentoNaoConsultado(int32_t numero, int32_t cStat, const std::string& motivo,
                                              const std::string& causa, const std::string& detalhe) {
  // The detail is cut at the answer body, as for other transport failures; the authority's status
  // explains why a query was needed.
  return "A SEFAZ respondeu ao cancelamento d" + Nota(numero) + " com " + Resposta(cStat, motivo) +
         ", o que indica que ela já o registrou, mas não foi possível consultá-la para gravá-lo com a venda (" +
         causa + "). A venda continua como estava; " + kCancelarDeNovo + DetalheSemCorpo(detalhe);
}

std::string MensagemCancelamentoNaoConfirmado(int32_t numero, int32_t cStat, const std::string& motivo,
                                              int32_t cStatConsulta, const std::string& motivoConsulta) {
  // Shows both statuses, the event's and the query's, so support can compare them.
  return "A SEFAZ respondeu ao cancelamento d" + Nota(numero) + " com " + Resposta(cStat, motivo) +
         ", mas a consulta da nota não mostra cancelamento registrado (" + Resposta(cStatConsulta, motivoConsulta) +
         "). A venda continua como estava; tente de novo mais tarde e, se a resposta se repetir, procure o suporte "
         "com estes códigos.";
}

std::string MensagemCancelamentoNaoMarcado(int32_t numero, const std::string& detalhe) {
  // Nothing was sent, because the mark recording the send was not stored; retrying is therefore
  // harmless.
  return "O cancelamento d" + Nota(numero) + " não foi enviado à SEFAZ: o banco de dados não gravou com a venda que "
         "ele seria enviado. A venda continua como estava; tente de novo e, se o erro se repetir, procure o suporte." +
         Detalhe(detalhe);
}

std::string MensagemCancelamentoDeOutraNota(int32_t numero, const std::string& chave, const std::string& protocolo,
                                            const std::string& chaveRespondida, const std::string& digVal) {
  // Reuses the shared clause about the answering key or digest value, and offers no path to store
  // anything.
  return "A SEFAZ respondeu à consulta do cancelamento d" + Nota(numero) + ", de chave " + chave + ", " +
         ProtocoloDeOutraNota(chave, protocolo, chaveRespondida, digVal) +
         ": a resposta é de outra nota, e nada foi gravado. A venda continua como estava; use \"Cancelar NFC-e\" de "
         "novo mais tarde e, se a resposta se repetir, procure o suporte.";
}

std::string MensagemCancelamentoSemDesfecho(int32_t numero, int32_t cStat, const std::string& motivo) {
  // States that the note does not count as authorised until the query shows either the registered
  // cancellation or the note valid.
  return "Um cancelamento d" + Nota(numero) + " foi enviado sem que se saiba se a SEFAZ o registrou, e a consulta "
         "da nota respondeu " + Resposta(cStat, motivo) +
         ", sem mostrar o cancelamento registrado nem a nota válida. A venda continua como estava e a nota não vale "
         "como autorizada; use \"Cancelar NFC-e\" de novo mais tarde e, se a resposta se repetir, procure o suporte "
         "com este código.";
}

std::string MensagemCancelamentoSemDesfechoNaImpressao(int32_t numero) {
  // Printing is refused while the cancellation outcome is unknown. If the query shows the note
  // valid, the cancellation can be sent again.
  return "Não se sabe se a SEFAZ registrou o cancelamento d" + Nota(numero) +
         " desta venda: a nota não foi impressa. Use \"Cancelar NFC-e\" na lista de vendas: a SEFAZ será "
         "consultada e o cancelamento que ela tiver registrado, gravado com a venda; se ela mostrar a nota válida, "
         "o cancelamento pode ser enviado de novo.";
}

}  // namespace pdv

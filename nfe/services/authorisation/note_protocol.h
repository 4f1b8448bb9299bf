// nfe/services/authorisation/note_protocol.h - what the authorisation, the
// receipt polling and the protocol query do alike to a note of the list
// once the authority answered for it: check the digest, build the processed
// document and save the note.
#pragma once
#include <string>

namespace orv {

class NotaFiscal;
class TNFeWebService;
class TProcDFe;

// Raises EOrvNFeException "DigestValue do documento <key> não confere." when
// the protocol's digest differs from the note's signature digest. An empty
// protocol digest passes. Exato: letters compared as they are and an empty
// note digest differs; otherwise both are compared in upper case and an
// empty note digest passes.
void ConferirDigestValue(const NotaFiscal& Nota, const std::string& digVal, bool Exato);

// The protocol is the note's, as an authorisation's is checked: it names the
// note's key, and its digest, when it gives one, is the note's signature
// digest (ConferirDigestValue's comparison, exact).
bool ProtocoloDaNota(const NotaFiscal& Nota, const TProcDFe& Prot);

// nfeProc of the note text (its declaration dropped) and the protocol
// element, written with the configured options; empty when a part is empty.
std::string MontarNFeProc(TNFeWebService& Servico, const std::string& XmlNota,
                          const std::string& XmlProtocolo, const std::string& Versao);

// Writes the note's XML into the file it came from, when that exists, and
// under its default name unless that was the file written.
void GravarNotaProcessada(TNFeWebService& Servico, NotaFiscal& Nota);

}  // namespace orv

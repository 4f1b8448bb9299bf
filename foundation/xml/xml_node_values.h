// foundation/xml/xml_node_values.h - typed values read from a parsed tree:
// a node by kind, an attribute, a party's CNPJ or CPF, and the codes of the
// writer's environment enumeration.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/conversions/conversion.h"
#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_writer.h"

namespace orv {

class TSignature;

// A node's value: text for the text kinds, int32_t for ncInteiro, int64_t
// for ncInteiro64, double for the decimal kinds and for the date and time
// kinds (a TDateTime), bool for ncLogico.
using TValorNo = std::variant<std::string, int32_t, int64_t, double, bool>;

// The trimmed content of No read as `Tipo`. No null or an empty content
// gives the empty text, 0 or false. Integers take the content's digits only
// (a sign is dropped; 0 when they do not fit). Decimals have no separator
// when No->DecimaisImplicitos. Raises EConvertError for a date that the date
// reader rejects and for an hour or minute that is not a number or a time out
// of range.
TValorNo LerValorDoNo(const TOrvXmlNode* No, TOrvFormatoCampo Tipo);

// The trimmed content of the attribute; empty for none.
std::string LerTextoDoAtributo(const TOrvXmlAttribute* Atributo);

// The text of No's first child named "CNPJ", or of its first child named
// "CPF" when that is blank; empty when neither has text or No is null.
std::string LerCNPJouCPFdoNo(const TOrvXmlNode* No);

// Fills URI, DigestValue, SignatureValue and X509Certificate from a parsed
// Signature node (elements found by local name; a missing one reads as
// empty). Nothing happens when No is null.
void LerDadosAssinatura(const TOrvXmlNode* No, TSignature& Assinatura);

// The generic pair behind the converters below: the scheme of
// EnumeradoParaCodigo / CodigoParaEnumerado (last match wins; an unlisted
// value gives the empty text, an unlisted text the first entry with Ok false;
// texts compared without regard to letter case).
template <typename T>
std::string EnumeradoParaTexto(T Valor,
                               std::span<const TEntradaCodigo<std::type_identity_t<T>>> Tabela) {
  return EnumeradoParaCodigo<T>(Valor, Tabela);
}
template <typename T>
T TextoParaEnumerado(bool& Ok, std::string_view Texto,
                     std::span<const TEntradaCodigo<std::type_identity_t<T>>> Tabela) {
  return CodigoParaEnumerado<T>(Ok, Texto, Tabela);
}

// "1" production, "2" homologation.
std::string TextoDoTipoAmbiente(xmlwriter::TOrvTipoAmbiente Valor);
xmlwriter::TOrvTipoAmbiente TipoAmbienteDoTexto(bool& Ok, const std::string& Texto);

}  // namespace orv

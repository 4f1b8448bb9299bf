// foundation/dfe/signature_template.h - the enveloped XML-DSig Signature
// template that the signing back-ends fill in, and text searches around it.
#pragma once
#include <string>

#include "foundation/conversions/general_enums.h"

namespace orv {

// Identifiers of XML-DSig 1.0, Canonical XML 1.0, RFC 6931 and XML
// Encryption 1.0.
inline constexpr char CDSIGNamespace[] = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr char CDSIGC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr char CDSIGEnveloped[] = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr char CDSIGRSASHA1[] = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr char CDSIGSHA1[] = "http://www.w3.org/2000/09/xmldsig#sha1";
inline constexpr char CDSIGRSASHA256[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr char CDSIGSHA256[] = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr char CDSIGRSASHA512[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr char CDSIGSHA512[] = "http://www.w3.org/2001/04/xmlenc#sha512";

// One line, no blanks between elements: Signature (default namespace
// XML-DSig, then AtributosSignature as given), SignedInfo with the
// canonicalisation, the signature method, one Reference whose URI is "#" +
// URIReferencia (empty when that is empty) with the enveloped-signature and
// Canonical XML transforms, the digest method and an empty DigestValue; an
// empty SignatureValue carrying AtributosSignatureValue; KeyInfo holding an
// empty X509Data/X509Certificate when ComDadosCertificado. dgstSHA256 and
// dgstSHA512 choose RSA-SHA256/SHA-256 and RSA-SHA512/SHA-512, every other
// digest RSA-SHA1/SHA-1. Attribute texts are inserted with no blank added,
// so a non-empty one begins with a blank.
std::string MontarModeloAssinaturaXml(const std::string& URIReferencia, bool ComDadosCertificado,
                                      const std::string& AtributosSignature,
                                      const std::string& AtributosSignatureValue,
                                      TSSLDgst Digest);

// The value of the first AtributoId + "=" (AtributoId empty means "Id") at or
// after the first "<" + NomeElemento (the whole text when NomeElemento is
// empty), between double quotes. Empty when the element or the attribute is
// not there. Raises EOrvDFeException "Não encontrei inicio do URI: aspas
// inicial" when the value does not open with a double quote (single quotes
// included) and "... aspas final" when its closing quote is missing.
std::string LocalizarURIReferencia(const std::string& XML, const std::string& NomeElemento,
                                   const std::string& AtributoId = "");

// True when "<signature" occurs in the lower-cased text.
bool XmlContemAssinatura(const std::string& XML);

// The element NomeElemento with its namespace, for validating it alone: the
// text from its first "<" + NomeElemento + " xmlns" to the next "</" +
// NomeElemento + ">"; otherwise its content (SeparaDados) wrapped in an
// element declaring Namespace (other attributes are lost). The XML
// declaration of the source goes in front. Empty when the element is absent.
std::string IsolarElementoComNamespace(const std::string& XML, const std::string& NomeElemento,
                                       const std::string& Namespace);

}  // namespace orv

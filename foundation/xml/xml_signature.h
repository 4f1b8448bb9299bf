// foundation/xml/xml_signature.h - TSignature: the four values of a fiscal
// document's enveloped XML-DSig Signature element and the writer of that
// element (C14N, RSA-SHA1, SHA-1).
#pragma once
#include <string>

#include "foundation/xml/xml_generator.h"

namespace orv {

class TSignature {
 public:
  TGerador Gerador;             // writes the element; default options
  std::string URI;              // "#" + the signed element's Id, written as given
  std::string DigestValue;      // Base64 SHA-1 of the canonical signed element
  std::string SignatureValue;   // Base64 RSA signature of the canonical SignedInfo
  std::string X509Certificate;  // Base64 DER certificate, one line

  TSignature() = default;
  TSignature(const TSignature&) = delete;
  TSignature& operator=(const TSignature&) = delete;

  // Replaces Gerador.ArquivoFormatoXML with the element; true when the
  // generator's alert list is empty. The list is not cleared, so it holds
  // every alert since creation (a value over 999 characters, as a
  // certificate often is, is written whole but alerted).
  bool MontarXMLAssinatura();

  // Copies the four values; the generator stays.
  void Assign(const TSignature& Source);
};

}  // namespace orv

// dfe/backends/xml_sign_backend.cpp
#include "dfe/backends/xml_sign_backend.h"

#include "dfe/backends/not_supported.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"

namespace orv {

// Every argument is ignored; this base class always raises, naming the concrete class through the
// virtual NomeClasse.
std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&,
                                         const std::string&, const std::string&,
                                         const std::string&, const std::string&,
                                         const std::string&, const std::string&) {
  throw EOrvDFeException(NomeClasse() + ".Assinar, não implementado");
}

// The schema check is refused through LevantarNaoSuportado with the operation and class names.
bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string&) {
  LevantarNaoSuportado("Validar", NomeClasse());
}

// The signature check is refused the same way as Validar.
bool TDFeSSLXmlSignClass::ValidarAssinatura(const std::string&, std::string&, const std::string&,
                                            const std::string&, const std::string&,
                                            const std::string&, const std::string&) {
  LevantarNaoSuportado("ValidarAssinatura", NomeClasse());
}

namespace {
// The value of SignatureMethod's Algorithm under a namespace, lower-cased.
std::string AlgoritmoSob(const std::string& xml, const std::string& ns) {
  // This is a plain text match, so the attribute must follow "SignatureMethod " directly and be
  // double-quoted. Whatever comes after the namespace, up to the closing quote, is returned
  // lower-cased. Empty when either the text or the closing quote is missing.
  const std::string inicio = "SignatureMethod Algorithm=\"" + ns;
  const size_t p = xml.find(inicio);
  if (p == std::string::npos) return "";
  const size_t de = p + inicio.size();
  const size_t ate = xml.find('"', de);
  if (ate == std::string::npos) return "";
  return LowerCase(xml.substr(de, ate - de));
}
}  // namespace

TSSLDgst TDFeSSLXmlSignClass::DigestDaAssinatura(const std::string& SignatureXML) const {
  // The first namespace is tried before the second, which carries the SHA-256 and SHA-512 names.
  // For example, a SignatureMethod whose Algorithm ends the second namespace with "RSA-SHA256"
  // lowers to "rsa-sha256" and gives dgstSHA256.
  std::string algoritmo = AlgoritmoSob(SignatureXML, "http://www.w3.org/2000/09/xmldsig#");
  if (algoritmo.empty())
    algoritmo = AlgoritmoSob(SignatureXML, "http://www.w3.org/2001/04/xmldsig-more#");
  if (algoritmo.empty())
    throw EOrvDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  if (algoritmo == "rsa-sha1") return dgstSHA1;
  if (algoritmo == "rsa-sha256") return dgstSHA256;
  if (algoritmo == "rsa-sha512") return dgstSHA512;
  throw EOrvDFeException("Digest Algorithm, \"" + algoritmo + "\" não suportado");
}

}  // namespace orv

// dfe/backends/libxml2_xml_sign.h - TDFeSSLXmlSignLibXml2, the XML-signature
// back-end over libxml2: enveloped XML-DSig over Canonical XML 1.0, its check
// against the certificate the document carries, and XML Schema validation.
// Digests, signatures and the certificate come from the facade.
#pragma once
#include <string>

#include "dfe/backends/xml_sign_backend.h"

namespace orv {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

  // Set once this object has loaded libxml2 and set its defaults.
  bool LibXml2Preparada = false;

  // Signs `infElement` (its first element of that name; the whole document
  // when docElement holds no id attribute) and appends the Signature to
  // `docElement` (the root when empty), replacing the one found next to the
  // signed element. The result has no line breaks, and an XML declaration
  // only when the input declared UTF-8.
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                      const std::string& infElement, const std::string& SignatureNode,
                      const std::string& SelectionNamespaces, const std::string& IdSignature,
                      const std::string& IdAttr, const std::string& IdSignatureValue) override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
               std::string& MsgErro) override;
  // True when the digest of `infElement` and the signature value both check
  // out against the certificate in the signature (no chain or trust check).
  // The crypto back-end holds no certificate afterwards.
  bool ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                         const std::string& infElement, const std::string& SignatureNode,
                         const std::string& SelectionNamespaces, const std::string& IdSignature,
                         const std::string& IdAttr) override;

  // Whatever it is given: "Signature" in the XML-DSig namespace.
  virtual void AjustarNomeENamespaceAssinatura(std::string& Nome, std::string& Namespace);

  std::string NomeClasse() const override { return "TDFeSSLXmlSignLibXml2"; }

 private:
  // Loads libxml2 and sets the library defaults signing relies on, once.
  void PrepararLibXml2();
};

}  // namespace orv

// dfe/backends/xml_sign_backend.h - the XML-signature back-end of the
// security facade: signing, signature checks and schema validation. This
// base class refuses every operation.
#pragma once
#include <string>

#include "foundation/conversions/general_enums.h"  // TSSLDgst

namespace orv {

class TDFeSSL;

class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : DFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  TDFeSSL& DFeSSL;

  // The signed XML. The arguments: the XML, the container element, the
  // signed element, the signature element's name, its namespace, the
  // attribute text of the signature element, the id attribute's name and
  // the attribute text of SignatureValue.
  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode,
                              const std::string& SelectionNamespaces,
                              const std::string& IdSignature, const std::string& IdAttr,
                              const std::string& IdSignatureValue);
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                       std::string& MsgErro);
  virtual bool ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                 const std::string& infElement, const std::string& SignatureNode,
                                 const std::string& SelectionNamespaces,
                                 const std::string& IdSignature, const std::string& IdAttr);

  // The digest of the signature's SignatureMethod (rsa-sha1, rsa-sha256 or
  // rsa-sha512). Raises when it is missing or another one.
  TSSLDgst DigestDaAssinatura(const std::string& SignatureXML) const;

  virtual std::string NomeClasse() const { return "TDFeSSLXmlSignClass"; }
};

}  // namespace orv

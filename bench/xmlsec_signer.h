// bench/xmlsec_signer.h - libxmlsec1 signing and checking a note with one
// key, the yardstick the signature benchmarks measure themselves against.
// Only benchmarks link libxmlsec1 (with libxml2 itself); the library code
// still opens libxml2 at run time.
#pragma once
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <string>

#include "foundation/dfe/signature_template.h"

namespace bench {

// The note (an NFe without signature) with an empty signature template at
// the end of NFe, as libxmlsec1 fills it.
inline std::string ModeloParaXmlSec(const std::string& nfe) {
  const std::string id = orv::LocalizarURIReferencia(nfe, "infNFe");
  std::string modelo = nfe;
  modelo.insert(modelo.rfind("</NFe>"),
                orv::MontarModeloAssinaturaXml(id, true, "", "", orv::dgstSHA1));
  return modelo;
}

class TXmlSec {
 public:
  // The PEM private key and the PEM certificate that goes with it.
  TXmlSec(const std::string& chavePem, const std::string& certificadoPem) {
    xmlSecInit();
    xmlSecCryptoAppInit(nullptr);
    xmlSecCryptoInit();
    FChave = xmlSecCryptoAppKeyLoad(chavePem.c_str(), xmlSecKeyDataFormatPem, nullptr, nullptr,
                                    nullptr);
    if (FChave != nullptr)
      xmlSecCryptoAppKeyCertLoad(FChave, certificadoPem.c_str(), xmlSecKeyDataFormatPem);
    FGerente = xmlSecKeysMngrCreate();
    xmlSecCryptoAppDefaultKeysMngrInit(FGerente);
  }
  ~TXmlSec() {
    xmlSecKeysMngrDestroy(FGerente);
    if (FChave != nullptr) xmlSecKeyDestroy(FChave);
    xmlSecCryptoShutdown();
    xmlSecCryptoAppShutdown();
    xmlSecShutdown();
  }
  TXmlSec(const TXmlSec&) = delete;
  TXmlSec& operator=(const TXmlSec&) = delete;

  bool ChaveCarregada() const { return FChave != nullptr; }

  // The signed text of a template made by ModeloParaXmlSec; empty when
  // libxmlsec1 fails.
  std::string Assinar(const std::string& modelo) {
    xmlDocPtr doc = LerComId(modelo);
    if (doc == nullptr) return "";
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ctx->signKey = xmlSecKeyDuplicate(FChave);
    std::string r;
    if (xmlSecDSigCtxSign(ctx, NoAssinatura(doc)) == 0) {
      xmlChar* saida = nullptr;
      int tamanho = 0;
      xmlDocDumpMemory(doc, &saida, &tamanho);
      r.assign(reinterpret_cast<const char*>(saida), static_cast<size_t>(tamanho));
      xmlFree(saida);
    }
    xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    return r;
  }

  // The key from the certificate in the document, its chain not checked.
  bool Verificar(const std::string& assinado) {
    xmlDocPtr doc = LerComId(assinado);
    if (doc == nullptr) return false;
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(FGerente);
    ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    const bool ok = xmlSecDSigCtxVerify(ctx, NoAssinatura(doc)) == 0 &&
                    ctx->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    return ok;
  }

 private:
  // libxmlsec1 finds the signed element by its Id attribute.
  static xmlDocPtr LerComId(const std::string& xml) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
    if (doc == nullptr) return nullptr;
    xmlNodePtr inf = xmlSecFindNode(xmlDocGetRootElement(doc), BAD_CAST "infNFe",
                                    BAD_CAST "http://www.portalfiscal.inf.br/nfe");
    xmlAttrPtr id = inf ? xmlHasProp(inf, BAD_CAST "Id") : nullptr;
    if (id == nullptr) {
      xmlFreeDoc(doc);
      return nullptr;
    }
    xmlChar* valor = xmlNodeListGetString(doc, id->children, 1);
    xmlAddID(nullptr, doc, valor, id);
    xmlFree(valor);
    return doc;
  }
  static xmlNodePtr NoAssinatura(xmlDocPtr doc) {
    return xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
  }

  xmlSecKeyPtr FChave = nullptr;
  xmlSecKeysMngrPtr FGerente = nullptr;
};

}  // namespace bench

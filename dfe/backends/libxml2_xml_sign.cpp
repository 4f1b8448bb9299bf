// dfe/backends/libxml2_xml_sign.cpp
#include "dfe/backends/libxml2_xml_sign.h"

#include "dfe/backends/crypt_backend.h"
#include "dfe/backends/libxml2_schema_validation.h"
#include "dfe/backends/libxml2_sign_tree.h"
#include "dfe/certificate_data.h"
#include "dfe/dfe_ssl.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/dfe/signature_template.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/xml_html_text.h"

namespace orv {

using namespace libxml2sign;

namespace {

// Copies exactly `tamanho` bytes from libxml2's buffer. A null pointer or a length of zero or less
// gives an empty string, so an empty dump yields "" instead of raising.
std::string Texto(const xmlChar* s, int tamanho) {
  return s == nullptr || tamanho <= 0
             ? std::string()
             : std::string(reinterpret_cast<const char*>(s), static_cast<size_t>(tamanho));
}

// The node written as text, without formatting.
std::string XmlDoNo(xmlDocPtr documento, xmlNodePtr no) {
  // The buffer is freed only after its bytes are copied into `r`. If the buffer cannot be created,
  // the result is "" rather than an exception.
  xmlBufferPtr buffer = orv::xmlBufferCreate();
  if (buffer == nullptr) return "";
  // Level 0 and format 0 write the node with no added indentation. ValidarAssinatura searches this
  // text with string helpers.
  orv::xmlNodeDump(buffer, documento, no, 0, 0);
  std::string r = Texto(buffer->content, static_cast<int>(buffer->use));
  orv::xmlBufferFree(buffer);
  return r;
}

// The search starts at the signature element, so a same-named element elsewhere in the document is
// never picked. A missing element raises "Node <name> não encontrado".
xmlNodePtr ElementoDoModelo(xmlNodePtr assinatura, const char* nome) {
  xmlNodePtr no = ProcurarElemento(assinatura, nome);
  if (no == nullptr) throw EOrvDFeException(std::string("Node ") + nome + " não encontrado");
  return no;
}

// The template's placeholder content is replaced by `texto`.
void DefinirConteudo(xmlNodePtr no, const std::string& texto) {
  orv::xmlNodeSetContent(no, reinterpret_cast<const xmlChar*>(texto.c_str()));
}

// The canonical form of the whole document without the signature, which
// goes back where it was.
std::string CanonicoSemAssinatura(xmlDocPtr documento, xmlNodePtr assinatura) {
  // Parent and next sibling are saved before unlinking so the node can go back to the same place:
  // before its old next sibling, or as the parent's last child when it had no next sibling.
  xmlNodePtr pai = assinatura->parent;
  xmlNodePtr seguinte = assinatura->next;
  orv::xmlUnlinkNode(assinatura);
  std::string texto;
  try {
    // A null node canonicalizes the whole document, which now lacks the signature. If this raises,
    // the detached node belongs to no tree, so it is freed here before the exception goes on.
    texto = CanonicoDoNo(documento, nullptr);
  } catch (...) {
    orv::xmlFreeNode(assinatura);
    throw;
  }
  if (seguinte != nullptr)
    orv::xmlAddPrevSibling(seguinte, assinatura);
  else
    orv::xmlAddChild(pai, assinatura);
  return texto;
}

// The crypto back-end holds no certificate once a check is over.
class TLiberarCertificado {
 public:
  // The destructor runs on every exit from ValidarAssinatura, including early returns and
  // exceptions. Copying is deleted so the release happens once.
  explicit TLiberarCertificado(TDFeSSL& ssl) : FSSL(ssl) {}
  ~TLiberarCertificado() { FSSL.LiberarCertificado(); }
  TLiberarCertificado(const TLiberarCertificado&) = delete;
  TLiberarCertificado& operator=(const TLiberarCertificado&) = delete;

 private:
  TDFeSSL& FSSL;
};

}  // namespace

void TDFeSSLXmlSignLibXml2::PrepararLibXml2() {
  // The flag is set only after every step succeeds, so a failed initialisation is tried again on
  // the next call.
  if (LibXml2Preparada) return;
  if (!InicializarLibXml2()) throw EOrvDFeException("Erro ao inicializar a Biblioteca LibXML2");
  // These calls set libxml2's global defaults. Entities are expanded in the tree, and the DTD's ID
  // attributes and default attributes are applied, so canonical forms see them.
  orv::xmlSubstituteEntitiesDefault(1);
  orv::__xmlLoadExtDtdDefaultValue(XML_DETECT_IDS | XML_COMPLETE_ATTRS);
  orv::__xmlIndentTreeOutput(1);
  // The signature's method and transform elements are written with an end tag.
  orv::__xmlSaveNoEmptyTags(1);
  LibXml2Preparada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarNomeENamespaceAssinatura(std::string& Nome,
                                                            std::string& Namespace) {
  // The arguments' values are ignored and always overwritten.
  Nome = "Signature";
  Namespace = CDSIGNamespace;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(
    const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
    const std::string& SignatureNode, const std::string& SelectionNamespaces,
    const std::string& IdSignature, const std::string& IdAttr,
    const std::string& IdSignatureValue) {
  PrepararLibXml2();
  // This is read from the original text, before its declaration may be replaced. Both the
  // rewriting below and the output step depend on it.
  const bool declaracaoUTF8 = DeclaracaoXMLemUTF8(ConteudoXML);
  // The result is written without line breaks: they go before the digest,
  // so that what is signed is what is sent.
  std::string xml = ChangeLineBreak(ConteudoXML, "");
  // Without a UTF-8 declaration, any declaration present is swapped for the UTF-8 one for parsing.
  // It is removed again from the result.
  if (!declaracaoUTF8) xml = CUTF8DeclaracaoXML + RemoverDeclaracaoXML(xml);
  // An empty id means the Reference URI is empty and the whole document is digested.
  const std::string id = LocalizarURIReferencia(xml, docElement, IdAttr);

  std::string erro;
  TDocumentoXml documento = InterpretarXml(xml, erro);
  if (documento == nullptr) throw EOrvDFeException(erro);
  xmlDocPtr doc = documento.get();

  std::string nomeAssinatura = SignatureNode, namespaceAssinatura = SelectionNamespaces;
  AjustarNomeENamespaceAssinatura(nomeAssinatura, namespaceAssinatura);
  // Removing an earlier signature before digesting keeps a re-signed document from carrying or
  // digesting the old Signature.
  if (xmlNodePtr antiga =
          LocalizarAssinatura(doc, infElement, nomeAssinatura, namespaceAssinatura)) {
    orv::xmlUnlinkNode(antiga);
    orv::xmlFreeNode(antiga);
  }

  // The digest is taken before the template is inserted, so the new Signature is never part of
  // what is signed.
  const std::string assinado =
      id.empty() ? CanonicoDoNo(doc, nullptr) : CanonicoDoElemento(doc, infElement);
  // The template gets the reference id and the facade's digest algorithm. It is appended to
  // docElement, or to the root when docElement is empty.
  xmlNodePtr assinatura = InserirModelo(
      doc, docElement,
      MontarModeloAssinaturaXml(id, true, IdSignature, IdSignatureValue, DFeSSL.SSLDgst));

  // Order matters: DigestValue is filled before SignedInfo is canonicalized because SignedInfo
  // contains it. The SignatureValue is then computed over that canonical SignedInfo, with the last
  // flag asking for a signature rather than a bare digest.
  DefinirConteudo(ElementoDoModelo(assinatura, "DigestValue"),
                  DFeSSL.CalcHash(assinado, DFeSSL.SSLDgst, fhBase64, false));
  const std::string signedInfo = CanonicoDoNo(doc, ElementoDoModelo(assinatura, "SignedInfo"));
  DefinirConteudo(ElementoDoModelo(assinatura, "SignatureValue"),
                  DFeSSL.CalcHash(signedInfo, DFeSSL.SSLDgst, fhBase64, true));
  // The signer's certificate is embedded so that a check can verify against the document alone.
  DefinirConteudo(ElementoDoModelo(assinatura, "X509Certificate"),
                  DFeSSL.DadosCertificado().CertificadoBase64);

  xmlChar* saida = nullptr;
  int tamanho = 0;
  // libxml2 allocates `saida`, which is released with xmlFree once it has been copied.
  orv::xmlDocDumpMemory(doc, &saida, &tamanho);
  std::string resultado = Texto(saida, tamanho);
  orv::xmlFree(saida);
  // The dump writes a declaration and may add line breaks, so both are stripped to match the
  // signed text.
  if (!declaracaoUTF8) resultado = RemoverDeclaracaoXML(resultado);
  return ChangeLineBreak(resultado, "");
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  PrepararLibXml2();
  return ValidarComSchema(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSLXmlSignLibXml2::ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                              const std::string& infElement,
                                              const std::string& SignatureNode,
                                              const std::string& SelectionNamespaces,
                                              const std::string&, const std::string&) {
  PrepararLibXml2();
  // This is declared before any return so the certificate loaded during the check is always
  // released.
  TLiberarCertificado liberar(DFeSSL);
  MsgErro.clear();

  // On a parse failure, InterpretarXml has already filled MsgErro.
  TDocumentoXml documento = InterpretarXml(ConteudoXML, MsgErro);
  if (documento == nullptr) return false;
  xmlDocPtr doc = documento.get();
  if (orv::xmlDocGetRootElement(doc) == nullptr) {
    MsgErro = "Erro: Falha ao localizar o nó Raiz";
    return false;
  }
  std::string nomeAssinatura = SignatureNode, namespaceAssinatura = SelectionNamespaces;
  AjustarNomeENamespaceAssinatura(nomeAssinatura, namespaceAssinatura);
  xmlNodePtr assinatura = LocalizarAssinatura(doc, infElement, nomeAssinatura, namespaceAssinatura);
  if (assinatura == nullptr) {
    MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }

  const std::string textoAssinatura = XmlDoNo(doc, assinatura);
  // The URI is taken by text search on the serialized signature. When nothing is found, `uri` is
  // empty and the whole-document branch is used.
  const std::string uri = RetornarConteudoEntre(textoAssinatura, "<Reference URI=\"", "\">");
  const std::string digestEsperado = DecodificarBase64(SeparaDados(textoAssinatura, "DigestValue"));
  // The digest algorithm comes from the signature itself, not from the facade's setting.
  const TSSLDgst digest = DigestDaAssinatura(textoAssinatura);

  // With an empty URI, the signing side digested the document before the Signature existed, so the
  // check canonicalizes the document with the Signature detached.
  const std::string assinado =
      uri.empty() ? CanonicoSemAssinatura(doc, assinatura) : CanonicoDoElemento(doc, infElement);
  // A false last flag compares a bare digest, so no certificate is needed yet.
  if (!DFeSSL.ValidarHash(assinado, digest, digestEsperado, false)) {
    MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }

  // Checked against the certificate the signature carries, never the one
  // configured for signing.
  if (!DFeSSL.CarregarCertificadoPublico(SeparaDados(textoAssinatura, "X509Certificate"))) {
    MsgErro = "Erro: Certificado X509 da assinatura ausente ou inválido";
    return false;
  }
  // The SignedInfo of the signature found, not the first one in the document.
  xmlNodePtr signedInfo = ProcurarElemento(assinatura, "SignedInfo");
  // This raises rather than returning false.
  if (signedInfo == nullptr) throw EOrvDFeException("Erro: Falha ao localizar o nó de Assinatura");
  // A true flag checks SignatureValue as a signature over the canonical SignedInfo with the public
  // key of the certificate just loaded.
  return DFeSSL.ValidarHash(CanonicoDoNo(doc, signedInfo), digest,
                            DecodificarBase64(SeparaDados(textoAssinatura, "SignatureValue")),
                            true);
}

}  // namespace orv

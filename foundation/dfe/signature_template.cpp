// foundation/dfe/signature_template.cpp
#include "foundation/dfe/signature_template.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"

namespace orv {
namespace {

std::string ElementoAlgoritmo(const char* nome, const char* uri) {
  return std::string("<") + nome + " Algorithm=\"" + uri + "\" />";
}

}  // namespace

std::string MontarModeloAssinaturaXml(const std::string& URIReferencia, bool ComDadosCertificado,
                                      const std::string& AtributosSignature,
                                      const std::string& AtributosSignatureValue,
                                      TSSLDgst Digest) {
  const char* metodo = CDSIGRSASHA1;
  const char* resumo = CDSIGSHA1;
  if (Digest == dgstSHA256) {
    metodo = CDSIGRSASHA256;
    resumo = CDSIGSHA256;
  } else if (Digest == dgstSHA512) {
    metodo = CDSIGRSASHA512;
    resumo = CDSIGSHA512;
  }
  // The "#" makes a same-document reference to the element whose Id is URIReferencia; an empty
  // value leaves URI="", which in XML-DSig refers to the whole document.
  const std::string uri = URIReferencia.empty() ? "" : "#" + URIReferencia;
  std::string s = std::string("<Signature xmlns=\"") + CDSIGNamespace + "\"" + AtributosSignature + ">";
  s += "<SignedInfo>";
  s += ElementoAlgoritmo("CanonicalizationMethod", CDSIGC14N);
  s += ElementoAlgoritmo("SignatureMethod", metodo);
  s += "<Reference URI=\"" + uri + "\">";
  s += "<Transforms>" + ElementoAlgoritmo("Transform", CDSIGEnveloped) +
       ElementoAlgoritmo("Transform", CDSIGC14N) + "</Transforms>";
  s += ElementoAlgoritmo("DigestMethod", resumo);
  s += "<DigestValue></DigestValue></Reference></SignedInfo>";
  s += "<SignatureValue" + AtributosSignatureValue + "></SignatureValue>";
  s += "<KeyInfo>";
  if (ComDadosCertificado) s += "<X509Data><X509Certificate></X509Certificate></X509Data>";
  s += "</KeyInfo></Signature>";
  return s;
}

std::string LocalizarURIReferencia(const std::string& XML, const std::string& NomeElemento,
                                   const std::string& AtributoId) {
  // Example: NomeElemento "infNFe" and an empty AtributoId search "Id=" from the first "<infNFe",
  // so <infNFe versao="4.00" Id="NFe35..."> gives NFe35.... The match is textual, so any attribute
  // name ending in the same text also matches.
  const std::string atributo = (AtributoId.empty() ? std::string("Id") : AtributoId) + "=";
  size_t inicio = 0;
  if (!NomeElemento.empty()) {
    inicio = XML.find("<" + NomeElemento);
    if (inicio == std::string::npos) return "";
  }
  const size_t pa = XML.find(atributo, inicio);
  if (pa == std::string::npos) return "";
  // The value must open with a double quote right after the '=' (blanks
  // allowed): a quote found further on belongs to another attribute.
  const size_t aberta = XML.find_first_not_of(" \t\r\n", pa + atributo.size());
  if (aberta == std::string::npos || XML[aberta] != '"')
    throw EOrvDFeException("Não encontrei inicio do URI: aspas inicial");
  const size_t fechada = XML.find('"', aberta + 1);
  if (fechada == std::string::npos)
    throw EOrvDFeException("Não encontrei inicio do URI: aspas final");
  // The start and length leave out both quotes, so Id="" gives an empty string, the same result as
  // a missing attribute.
  return XML.substr(aberta + 1, fechada - aberta - 1);
}

bool XmlContemAssinatura(const std::string& XML) {
  // The search is textual and case-insensitive, so "<SignatureValue" also matches, and a prefixed
  // "<ds:Signature" does not.
  return LowerCase(XML).find("<signature") != std::string::npos;
}

std::string IsolarElementoComNamespace(const std::string& XML, const std::string& NomeElemento,
                                       const std::string& Namespace) {
  const std::string declaracao = ObtemDeclaracaoXML(XML);
  const std::string abertura = "<" + NomeElemento + " xmlns";
  const std::string fechamento = "</" + NomeElemento + ">";
  std::string elemento;
  const size_t pa = XML.find(abertura);
  // The closing tag is searched only after a found opening tag, and npos is carried through
  // otherwise, so the single test below covers both a missing opening and a missing closing tag.
  const size_t pf = pa == std::string::npos ? pa : XML.find(fechamento, pa + abertura.size());
  if (pf != std::string::npos) {
    elemento = XML.substr(pa, pf + fechamento.size() - pa);
  } else {
    // Also reached when the opening tag is found but its closing tag is not.
    const std::string conteudo = SeparaDados(XML, NomeElemento);
    if (!conteudo.empty())
      elemento = "<" + NomeElemento + " xmlns=\"" + Namespace + "\">" + conteudo + fechamento;
  }
  // Empty, rather than the declaration alone, when neither search produced an element.
  return elemento.empty() ? "" : declaracao + elemento;
}

}  // namespace orv

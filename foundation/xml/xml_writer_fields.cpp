// foundation/xml/xml_writer_fields.cpp - the typed field nodes of
// TOrvXmlWriter: fields by kind, CNPJ or CPF, and the signature element.
#include "foundation/dfe/signature_template.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/libxml2_binding.h"
#include "foundation/xml/xml_signature.h"
#include "foundation/xml/xml_writer.h"

namespace orv {
namespace {

// The generator's kind for a writable node kind; false for the read-only ones.
bool FormatoDoGerador(TOrvFormatoCampo tipo, TpcnFormatoCampo& formato) {
  // Each writable kind maps to the generator's kind of the same name. The two read-only kinds give
  // false, and so does the final return for any value outside the enumeration.
  switch (tipo) {
    case ncTexto: formato = fcTexto; return true;
    case ncInteiro: formato = fcInteiro; return true;
    case ncInteiro64: formato = fcInteiro64; return true;
    case ncData: formato = fcData; return true;
    case ncDataHora: formato = fcDataHora; return true;
    case ncDigitos: formato = fcDigitos; return true;
    case ncDecimal2: formato = fcDecimal2; return true;
    case ncDecimal3: formato = fcDecimal3; return true;
    case ncDecimal4: formato = fcDecimal4; return true;
    case ncDecimal5: formato = fcDecimal5; return true;
    case ncDecimal6: formato = fcDecimal6; return true;
    case ncDecimal7: formato = fcDecimal7; return true;
    case ncDecimal8: formato = fcDecimal8; return true;
    case ncDecimal10: formato = fcDecimal10; return true;
    case ncHora: formato = fcHora; return true;
    case ncDataCompacta: formato = fcDataCompacta; return true;
    case ncHoraCompacta: formato = fcHoraCompacta; return true;
    case ncDataBR: formato = fcDataBR; return true;
    case ncLogico: formato = fcLogico; return true;
    case ncTextoIntegral: formato = fcTextoIntegral; return true;
    case ncNumeroTexto: formato = fcNumeroTexto; return true;
    case ncDataHoraLivre:
    case ncDataEUA: return false;
  }
  return false;
}

// Signature values are Base64: set as plain text, never through the CDATA
// rule of SetConteudo (a Base64 text may hold the letters "CDATA").
void DefinirTexto(TOrvXmlNode& no, const std::string& texto) {
  // Appends a text node to the element; libxml2 escapes special characters when the tree is saved.
  orv::xmlNodeAddContent(no.NoXml(), reinterpret_cast<const xmlChar*>(texto.c_str()));
}

}  // namespace

std::unique_ptr<TOrvXmlNode> TOrvXmlWriter::CriarNoTipado(
    TOrvFormatoCampo Tipo, const std::string& ID, const std::string& TAG, int32_t Min,
    int32_t Max, int32_t Ocorrencias, const TValorCampo& Valor, const std::string& Descricao,
    bool ParseTextoXML, const std::string& Atributo) {
  // A negative count skips everything, including alerts.
  if (Ocorrencias < 0) return nullptr;
  const std::string id = Trim(ID), tag = Trim(TAG), atributo = Trim(Atributo);
  const TOrvXmlWriterOptions& opcoes = Opcoes();

  TpcnFormatoCampo formato;
  // A read-only kind records a single "invalid" alert and gives no node.
  if (!FormatoDoGerador(Tipo, formato)) {
    RegistrarAlerta(id, tag, Descricao, err_msg_invalido);
    return nullptr;
  }
  TRegrasCampo regras;
  regras.DecimalChar = opcoes.DecimalChar;
  regras.SuprimirDecimais = opcoes.SuprimirDecimais;
  // With 2, a content of one character passes the minimum check. For example, with Min 3, "a"
  // gives no alert but "ab" is reported as too short.
  regras.TamanhoMinimoParaMenor = 2;
  const TCampoFormatado campo = FormatarCampo(formato, Valor, Min, Max, Ocorrencias, regras);
  // Every breach found by FormatarCampo is recorded under the trimmed ID and TAG.
  for (const std::string& alerta : campo.Alertas) RegistrarAlerta(id, tag, Descricao, alerta);

  // Only validating: the alerts above are kept and no node is made.
  if (opcoes.SomenteValidar) return nullptr;
  // An empty field gives a node only when Ocorrencias is exactly 1. Both 0 and counts above 1 give
  // nullptr.
  if (campo.Vazio && Ocorrencias != 1) return nullptr;
  auto no = NovoElemento(tag);
  // A mandatory empty field gives an element with no content and no attribute.
  if (campo.Vazio) return no;
  no->SetConteudo(ParseTextoXML ? FiltrarTexto(campo.Conteudo) : campo.Conteudo);
  if (!atributo.empty()) {
    TSplitResult partes;
    // Splits the attribute on '=': "versao=1.00" gives name "versao" and value "1.00". Text
    // without '=' gives an attribute with an empty value.
    DividirTextoPorDelimitador('=', atributo, partes);
    no->IncluirAtributo(Trim(partes[0]), partes.size() > 1 ? Trim(partes[1]) : "");
  }
  return no;
}

std::unique_ptr<TOrvXmlNode> TOrvXmlWriter::CriarNoCNPJouCPF(const std::string& IDCNPJ,
                                                             const std::string& IDCPF,
                                                             const std::string& Valor,
                                                             bool Obrigatorio,
                                                             bool PreencherZeros) {
  // DecidirCNPJouCPF picks the tag, the padded digits, the maximum length and the two error flags
  // from the digit count.
  const TDocumentoCNPJouCPF doc = DecidirCNPJouCPF(Valor, Obrigatorio, PreencherZeros);
  const std::string& idCampo = doc.EhCPF ? IDCPF : IDCNPJ;
  // A mandatory document is passed as Ocorrencias 1 and an optional one as 0, so an empty optional
  // document gives nullptr.
  auto no = CriarNoTipado(ncTexto, idCampo, doc.Tag, 0, doc.Max, Obrigatorio ? 1 : 0,
                          doc.Digitos, "");
  if (doc.Invalido) RegistrarAlerta(idCampo, doc.Tag, doc.Tag, err_msg_invalido);
  if (doc.QuantidadeInvalida)
    RegistrarAlerta(IDCNPJ + "-" + IDCPF, "CNPJ-CPF", "CNPJ/CPF", err_msg_invalido);
  return no;
}

std::unique_ptr<TOrvXmlNode> TOrvXmlWriter::CriarNoAssinatura(const TSignature& Assinatura) {
  auto filho = [this](TOrvXmlNode& pai, const std::string& nome) {
    // Every child comes from NovoElemento, so it takes the writer's Prefixo. It is handed to pai,
    // and the returned pointer is used to add attributes, text or children.
    return pai.AdotarNo(NovoElemento(nome));
  };
  auto metodo = [&](TOrvXmlNode& pai, const std::string& nome, const char* algoritmo) {
    filho(pai, nome)->IncluirAtributo("Algorithm", algoritmo);
  };

  // Only the root is given CDSIGNamespace; the children are made without a namespace argument.
  auto assinatura = NovoElemento("Signature", CDSIGNamespace);
  TOrvXmlNode* signedInfo = filho(*assinatura, "SignedInfo");
  metodo(*signedInfo, "CanonicalizationMethod", CDSIGC14N);
  metodo(*signedInfo, "SignatureMethod", CDSIGRSASHA1);
  TOrvXmlNode* reference = filho(*signedInfo, "Reference");
  reference->IncluirAtributo("URI", Assinatura.URI);
  TOrvXmlNode* transforms = filho(*reference, "Transforms");
  metodo(*transforms, "Transform", CDSIGEnveloped);
  metodo(*transforms, "Transform", CDSIGC14N);
  metodo(*reference, "DigestMethod", CDSIGSHA1);
  DefinirTexto(*filho(*reference, "DigestValue"), Assinatura.DigestValue);
  DefinirTexto(*filho(*assinatura, "SignatureValue"), Assinatura.SignatureValue);
  TOrvXmlNode* x509Data = filho(*filho(*assinatura, "KeyInfo"), "X509Data");
  DefinirTexto(*filho(*x509Data, "X509Certificate"), Assinatura.X509Certificate);
  return assinatura;
}

}  // namespace orv

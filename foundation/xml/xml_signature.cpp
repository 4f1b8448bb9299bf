// foundation/xml/xml_signature.cpp
#include "foundation/xml/xml_signature.h"

#include "foundation/dfe/signature_template.h"

namespace orv {
namespace {

// Builds the text of a self-closing group, e.g. `DigestMethod Algorithm="uri"/`; the trailing '/'
// makes it an empty tag, so no close tag is written for it later.
std::string ComAlgoritmo(const std::string& elemento, const char* uri) {
  return elemento + " Algorithm=\"" + uri + "\"/";
}

}  // namespace

// The elements are written in XML-DSig order: SignedInfo with its methods and Reference, then
// SignatureValue, then KeyInfo. Each "/Name" call passes an empty ID because it only ends the
// group opened before it.
bool TSignature::MontarXMLAssinatura() {
  Gerador.ArquivoFormatoXML.clear();
  // The self-closing groups below are never closed in the path; start it
  // afresh so that it does not grow with every build of the block.
  Gerador.TagNivel.clear();
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
  // With indentation on, the siblings written as self-closing groups stay on
  // the level of their predecessor.
  Gerador.ListaTagsMesmoNivel = "|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR/"
                                "|/Transforms|/Reference|";

  Gerador.EscreverTagGrupo(std::string("Signature xmlns=\"") + CDSIGNamespace + "\"", "XS01");
  Gerador.EscreverTagGrupo("SignedInfo", "XS02");
  Gerador.EscreverTagGrupo(ComAlgoritmo("CanonicalizationMethod", CDSIGC14N), "XS03");
  Gerador.EscreverTagGrupo(ComAlgoritmo("SignatureMethod", CDSIGRSASHA1), "XS05");
  Gerador.EscreverTagGrupo("Reference URI=\"" + URI + "\"", "XS07");
  Gerador.EscreverTagGrupo("Transforms", "XS10");
  Gerador.EscreverTagGrupo(ComAlgoritmo("Transform", CDSIGEnveloped), "SX12");
  Gerador.EscreverTagGrupo(ComAlgoritmo("Transform", CDSIGC14N), "SX12");
  Gerador.EscreverTagGrupo("/Transforms", "");
  Gerador.EscreverTagGrupo(ComAlgoritmo("DigestMethod", CDSIGSHA1), "XS15");
  // Min 0 and Max 999 bound the value's length; a longer value is still written whole but leaves
  // an alert in ListaDeAlertas.
  Gerador.EscreverCampo(fcTexto, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
  Gerador.EscreverTagGrupo("/Reference", "");
  Gerador.EscreverTagGrupo("/SignedInfo", "");
  Gerador.EscreverCampo(fcTexto, "XS18", "SignatureValue", 0, 999, 1, SignatureValue,
                        "Signature Value", false);
  Gerador.EscreverTagGrupo("KeyInfo", "XS19");
  Gerador.EscreverTagGrupo("X509Data", "XS20");
  Gerador.EscreverCampo(fcTexto, "XS21", "X509Certificate", 0, 999, 1, X509Certificate,
                        "X509 Certificate", false);
  Gerador.EscreverTagGrupo("/X509Data", "");
  Gerador.EscreverTagGrupo("/KeyInfo", "");
  Gerador.EscreverTagGrupo("/Signature", "");
  // Any alert makes this false, including alerts left by earlier builds, since the list is never
  // cleared here.
  return Gerador.ListaDeAlertas.Count() == 0;
}

// A copy onto itself returns at once. Gerador is not copied, so the target keeps its own generator
// and its last built text.
void TSignature::Assign(const TSignature& Source) {
  if (&Source == this) return;
  URI = Source.URI;
  DigestValue = Source.DigestValue;
  SignatureValue = Source.SignatureValue;
  X509Certificate = Source.X509Certificate;
}

}  // namespace orv

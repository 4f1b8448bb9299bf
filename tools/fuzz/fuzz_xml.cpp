// The XML layers over any text: the document (parse, save, canonical form of
// the document and of each element, as the signature does), the tag cutter
// TLeitor the NF-e reader stands on, and the entity decoders.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/dfe/dfe_xml_text.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_c14n.h"
#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_reader.h"
#include "tools/fuzz/libxml2_kept.h"

namespace {

// Returns early when loading throws, since there is then no document to canonicalize or save.
void Documento(const std::string& texto) {
  orv::TOrvXmlDocument documento;
  try {
    documento.CarregarTexto(texto);
  } catch (const std::exception&) {
    return;
  }
  std::string saida;
  // Every canonical form below is written into the same string, so each call works on whatever the
  // one before left there.
  orv::CanonicalizarDocumentoXml(documento.DocumentoXml(), saida, true);
  if (const orv::TOrvXmlNode* raiz = documento.Raiz()) {
    orv::CanonicalizarNoXml(documento.DocumentoXml(), raiz->NoXml(), saida);
    // Only the root's direct children are visited, each canonicalized and then turned back into
    // text on its own.
    for (const orv::TOrvXmlNode* filho : raiz->Filhos()) {
      orv::CanonicalizarNoXml(documento.DocumentoXml(), filho->NoXml(), saida);
      filho->XmlDoNo();
    }
  }
  // A failed save is swallowed, so a throw here never ends the run.
  try {
    documento.SalvarComoTexto();
  } catch (const std::exception&) {
  }
}

void Leitor(const std::string& texto) {
  orv::TLeitor leitor;
  leitor.Arquivo = texto;
  try {
    // Reads at most three det groups and stops at the first one that comes back empty; an item
    // without a prod group skips its typed fields.
    for (int32_t n = 1; n <= 3; ++n) {
      if (leitor.ExtrairGrupo(1, "det", "", n).empty()) break;
      leitor.LerAtributo("nItem", "det");
      leitor.LerCNPJouCPF();
      if (leitor.ExtrairGrupo(2, "prod").empty()) continue;
      leitor.LerCampoTipado(orv::fcTexto, "xProd");
      leitor.LerCampoTipado(orv::fcDecimal2, "vProd");
      leitor.LerCampoTipado(orv::fcDataHora, "dhEmi");
      leitor.LerCampoTipado(orv::fcInteiro, "CFOP");
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

// Always returns 0 once it has tried to keep libxml2 loaded until the leak check.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return ManterLibXml2Carregada(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  // The string takes exactly tamanho bytes, embedded zero bytes included.
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  Documento(texto);
  Leitor(texto);
  orv::DecodificarEntidadesXML(texto);
  orv::ParseText(texto);
  orv::SeparaDadosArray({"nfeResultMsg", "retConsSitNFe"}, texto);
  return 0;
}

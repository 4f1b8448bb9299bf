// nfe/services/distribution/dist_dfe_int.cpp
#include "nfe/services/distribution/dist_dfe_int.h"

#include "foundation/dfe/access_key.h"
#include "foundation/dfe/dfe_xml_text.h"
#include "foundation/util/integer_text.h"

namespace orv {

namespace {

// A text that is no 32-bit number counts as 0.
std::string NumeroNSU(const std::string& Texto) {
  // Example: "123" becomes "000000000000123", and "abc" becomes fifteen zeros.
  return NumeroComZerosFixos(StrToIntDef(Texto, 0), 15);
}

}  // namespace

TDistDFeInt::TDistDFeInt(const std::string& AVersao, bool AGerarcUFAutor,
                         const std::string& ATagChave, const std::string& ATagConsChave,
                         const std::string& ATagGrupoMsg, const std::string& ANameSpace)
    : Versao(AVersao), NameSpace(ANameSpace), TagGrupoMsg(ATagGrupoMsg),
      TagConsChave(ATagConsChave), TagChave(ATagChave), GerarcUFAutor(AGerarcUFAutor) {}

bool TDistDFeInt::MontarXml() {
  TGerador& g = Gerador;
  // The output and the alerts are cleared first, so a second call does not append to the first
  // request.
  g.ArquivoFormatoXML.clear();
  g.ListaDeAlertas.Clear();
  if (!TagGrupoMsg.empty()) g.EscreverTagGrupo(TagGrupoMsg, "");
  // The namespace text is inserted as it is, so it must already be a complete attribute.
  g.EscreverTagGrupo("distDFeInt " + NameSpace + " versao=\"" + Versao + "\"", "");
  g.EscreverCampo(fcTexto, "A03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                  "Identificação do Ambiente");
  // cUFAutor is written only when the constructor asked for it.
  if (GerarcUFAutor) g.EscreverCampo(fcInteiro, "A04", "cUFAutor", 2, 2, 0, cUFAutor, "Sigla da UF");
  g.EscreverCampoCNPJouCPF("A05", "A06", CNPJCPF, true, true);

  // NSU takes precedence over the key, and the key over the last NSU; empty strings count as
  // absent, and the caller trims them.
  if (!NSU.empty()) {
    g.EscreverTagGrupo("consNSU", "");
    g.EscreverCampo(fcTexto, "A10", "NSU", 15, 15, 1, NumeroNSU(NSU), "NSU específico");
    g.EscreverTagGrupo("/consNSU", "");
  } else if (!chDFe.empty()) {
    g.EscreverTagGrupo(TagConsChave, "");
    g.EscreverCampo(fcTexto, "A12", TagChave, 44, 44, 1, chDFe, "Chave do DFe");
    // An invalid key is still written, but the recorded alert makes MontarXml return false.
    if (!ChaveDFeValida(chDFe))
      g.RegistrarAlerta("A12", TagChave, "Chave do DFe", "Chave do DFe inválida");
    g.EscreverTagGrupo("/" + TagConsChave, "");
  } else {
    g.EscreverTagGrupo("distNSU", "");
    g.EscreverCampo(fcTexto, "A08", "ultNSU", 15, 15, 1, NumeroNSU(ultNSU),
                    "Último NSU recebido pela Empresa");
    g.EscreverTagGrupo("/distNSU", "");
  }

  g.EscreverTagGrupo("/distDFeInt", "");
  if (!TagGrupoMsg.empty()) g.EscreverTagGrupo("/" + TagGrupoMsg, "");
  // The result reflects only this call's alerts, because the list was cleared at the start.
  return g.ListaDeAlertas.Count() == 0;
}

}  // namespace orv

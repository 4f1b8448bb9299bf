// nfe/services/messages/cons_stat_serv.cpp
#include "nfe/services/messages/cons_stat_serv.h"

#include "foundation/xml/xml_document.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

std::string TConsStatServ::MontarXml() const {
  // The space before AtributoNamespace is written even when it is empty, and SufixoTag goes on
  // both the opening and the closing tag.
  std::string xml = "<consStatServ" + SufixoTag + " " + AtributoNamespace + " versao=\"" + versao +
                    "\"><tpAmb>" + TipoAmbienteParaCodigo(tpAmb) + "</tpAmb>";
  // With IncluirCUF false, cUF is left out entirely, whatever its value.
  if (IncluirCUF) xml += "<cUF>" + std::to_string(cUF) + "</cUF>";
  return xml + "<xServ>STATUS</xServ></consStatServ" + SufixoTag + ">";
}

bool TRetConsStatServ::InterpretarResposta() {
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    versao = AtributoDoNo(raiz, "versao");
    // The conversion flag is ignored, so an unknown tpAmb code takes the converter's failure value
    // instead of failing the reading.
    bool ok = false;
    tpAmb = CodigoParaTipoAmbiente(ok, TextoDoFilho(raiz, "tpAmb"));
    verAplic = TextoDoFilho(raiz, "verAplic");
    cStat = InteiroDoFilho(raiz, "cStat");
    xMotivo = TextoDoFilho(raiz, "xMotivo");
    cUF = InteiroDoFilho(raiz, "cUF");
    // A date the reader rejects throws EConvertError; that ends the reading as false, and the
    // fields read before it stay.
    dhRecbto = DataHoraDoFilho(raiz, "dhRecbto");
    tMed = InteiroDoFilho(raiz, "tMed");
    dhRetorno = DataHoraDoFilho(raiz, "dhRetorno");
    xObs = TextoDoFilho(raiz, "xObs");
  });
}

}  // namespace orv

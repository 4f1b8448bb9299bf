// nfe/services/voiding/inut_nfe.cpp
#include "nfe/services/voiding/inut_nfe.h"

#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_node_values.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

// Builds the request by plain concatenation, without a declaration or blanks. ID is built before
// the year is shortened, and IntToStrZero(ano, 4).substr(2) gives the same two digits for either
// form: 2024 gives "2024" and then "24", and 24 gives "0024" and then "24". A second call on the
// same object therefore gives the same ID.
std::string TinutNFe::MontarXml(const std::string& NameSpace) {
  // Only the digits are kept, so a formatted CNPJ also works, and the digit count alone picks the
  // CPF case.
  std::string documento = OnlyNumber(CNPJ);
  // Mato Grosso voids the numbers of a CPF issuer too.
  const bool cpf = cUF == 51 && documento.size() == 11;
  // The "000" pads an 11-digit CPF to the width of a 14-digit CNPJ, so the ID keeps one length.
  // For cUF 35, ano 2024, modelo 55, serie 1 and numbers 10 to 20, the ID is "ID3524" + the
  // document + "55001000000010000000020".
  ID = "ID" + IntToStrZero(cUF, 2) + IntToStrZero(ano, 4).substr(2) + (cpf ? "000" : "") +
       documento + IntToStrZero(modelo, 2) + IntToStrZero(serie, 3) + IntToStrZero(nNFIni, 9) +
       IntToStrZero(nNFFin, 9);
  // This runs only after ID is built, so <ano> carries two digits (2024 becomes 24). A year
  // already at or below 2000 is left as it is.
  if (ano > 2000) ano -= 2000;
  const std::string tagDocumento = cpf ? "CPF" : "CNPJ";
  // The justification is escaped: a "&" typed by the user must not make the
  // request malformed.
  return "<inutNFe xmlns=\"" + NameSpace + "\" versao=\"" + Versao + "\"><infInut Id=\"" + ID +
         "\"><tpAmb>" + TipoAmbienteParaCodigo(tpAmb) + "</tpAmb><xServ>INUTILIZAR</xServ><cUF>" +
         std::to_string(cUF) + "</cUF><ano>" + std::to_string(ano) + "</ano><" + tagDocumento +
         ">" + documento + "</" + tagDocumento + "><mod>" + std::to_string(modelo) +
         "</mod><serie>" + std::to_string(serie) + "</serie><nNFIni>" + std::to_string(nNFIni) +
         "</nNFIni><nNFFin>" + std::to_string(nNFFin) + "</nNFFin><xJust>" +
         ParseText(xJust, false) + "</xJust></infInut></inutNFe>";
}

bool TRetInutNFe::InterpretarResposta() {
  // The result is whatever LerRaizDaResposta returns. The lambda only copies values from the
  // parsed tree into the fields.
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    versao = AtributoDoNo(raiz, "versao");
    const TOrvXmlNode* ret = raiz.Filhos().PrimeiroPorNomeLocal("retInutNFe");
    // The answer may wrap infInut in a retInutNFe child or have it directly under the root; the
    // root is searched when no retInutNFe child exists.
    const TOrvXmlNode* inf = (ret ? *ret : raiz).Filhos().PrimeiroPorNomeLocal("infInut");
    // Without infInut, every field except versao keeps its previous value.
    if (!inf) return;
    Id = AtributoDoNo(*inf, "Id");
    bool ok = false;
    // The ok flag is not read, so tpAmb takes whatever the conversion returns for an unknown code.
    tpAmb = CodigoParaTipoAmbiente(ok, TextoDoFilho(*inf, "tpAmb"));
    verAplic = TextoDoFilho(*inf, "verAplic");
    cStat = InteiroDoFilho(*inf, "cStat");
    xMotivo = TextoDoFilho(*inf, "xMotivo");
    cUF = InteiroDoFilho(*inf, "cUF");
    ano = InteiroDoFilho(*inf, "ano");
    CNPJ = LerCNPJouCPFdoNo(inf);
    modelo = InteiroDoFilho(*inf, "mod");
    serie = InteiroDoFilho(*inf, "serie");
    nNFIni = InteiroDoFilho(*inf, "nNFIni");
    nNFFin = InteiroDoFilho(*inf, "nNFFin");
    dhRecbto = DataHoraDoFilho(*inf, "dhRecbto");
    nProt = TextoDoFilho(*inf, "nProt");
    xJust = TextoDoFilho(*inf, "xJust");
  });
}

}  // namespace orv

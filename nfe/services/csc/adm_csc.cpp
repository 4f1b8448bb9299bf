// nfe/services/csc/adm_csc.cpp
#include "nfe/services/csc/adm_csc.h"

#include <regex>

#include "foundation/dfe/dfe_xml_text.h"
#include "foundation/xml/xml_document.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

std::string TAdmCSCNFCe::MontarXml() const {
  // The root element carries the namespace and the versao attribute; tpAmb and indOp are written
  // as their codes.
  std::string xml = "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
                    Versao + "\"><tpAmb>" + TipoAmbienteParaCodigo(tpAmb) + "</tpAmb><indOp>" +
                    OperacaoCSCParaCodigo(indOp) + "</indOp><raizCNPJ>" + raizCNPJ +
                    "</raizCNPJ>";
  // Only a revocation names the CSC to drop, with idCsc padded to six digits, e.g. 7 becomes
  // "000007".
  if (indOp == cscRevogar)
    xml += "<dadosCsc><idCsc>" + NumeroComZerosFixos(idCsc, 6) + "</idCsc><codigoCsc>" +
           codigoCsc + "</codigoCsc></dadosCsc>";
  return xml + "</admCscNFCe>";
}

bool TRetAdmCSCNFCe::InterpretarResposta() {
  // The lambda fills the fields only when the root could be read; the result of LerRaizDaResposta
  // is the method's result.
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    versao = AtributoDoNo(raiz, "versao");
    bool ok = false;
    // The conversion flag is ignored, so an unknown code still gives whatever value the converter
    // returns.
    tpAmb = CodigoParaTipoAmbiente(ok, TextoDoFilho(raiz, "tpAmb"));
    indOp = CodigoParaOperacaoCSC(ok, TextoDoFilho(raiz, "indOp"));
    cStat = InteiroDoFilho(raiz, "cStat");
    xMotivo = TextoDoFilho(raiz, "xMotivo");
    // The list is emptied first so reading a second answer does not add to the first one's items.
    dadosCsc.Clear();
    for (const TOrvXmlNode* no : raiz.Filhos().TodosPorNomeLocal("dadosCsc")) {
      TRetdadosCscCollectionItem& item = dadosCsc.New();
      item.idCsc = InteiroDoFilho(*no, "idCsc");
      item.codigoCsc = TextoDoFilho(*no, "codigoCsc");
    }
  });
}

std::string MascararCodigoCsc(const std::string& Texto) {
  // Group 1 is the start tag, with an optional prefix and attributes; group 2 is the text up to
  // the next "<", which is what gets hidden.
  static const std::regex elemento(R"((<(?:[\w.-]+:)?codigoCsc(?:\s[^>]*)?>)([^<]*))");
  std::string resultado;
  size_t copiado = 0;
  // The text between matches is copied as it is, and each match's content becomes stars of the
  // same length, e.g. "<codigoCsc>AB12</codigoCsc>" becomes "<codigoCsc>****</codigoCsc>".
  for (std::sregex_iterator m(Texto.begin(), Texto.end(), elemento), fim; m != fim; ++m) {
    const size_t inicio = static_cast<size_t>(m->position(2));
    resultado += Texto.substr(copiado, inicio - copiado);
    resultado += std::string(static_cast<size_t>(m->length(2)), '*');
    copiado = inicio + static_cast<size_t>(m->length(2));
  }
  // The tail after the last match, or the whole text when nothing matched, is appended unchanged.
  return resultado + Texto.substr(copiado);
}

}  // namespace orv

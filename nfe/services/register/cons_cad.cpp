// nfe/services/register/cons_cad.cpp
#include "nfe/services/register/cons_cad.h"

#include "foundation/util/text_utils.h"
#include "foundation/xml/xml_document.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

namespace {

// Pads with zeros on the left up to Tamanho: "123" at size 5 gives "00123". Empty input stays
// empty, so an absent CNPJ or CPF is not turned into zeros, and longer values are returned
// unchanged.
std::string ComZerosAEsquerda(const std::string& Valor, size_t Tamanho) {
  if (Valor.empty() || Valor.size() >= Tamanho) return Valor;
  return std::string(Tamanho - Valor.size(), '0') + Valor;
}

// Copies one infCad record into an item. The address fields are read only when an ender child
// exists; otherwise they keep the item's defaults (empty text, 0).
void LerCadastro(const TOrvXmlNode& No, TInfCadCollectionItem& Item) {
  Item.IE = TextoDoFilho(No, "IE");
  Item.CNPJ = ComZerosAEsquerda(TextoDoFilho(No, "CNPJ"), 14);
  Item.CPF = ComZerosAEsquerda(TextoDoFilho(No, "CPF"), 11);
  Item.UF = TextoDoFilho(No, "UF");
  Item.cSit = InteiroDoFilho(No, "cSit");
  Item.indCredNFe = InteiroDoFilho(No, "indCredNFe");
  Item.indCredCTe = InteiroDoFilho(No, "indCredCTe");
  Item.xNome = TextoDoFilho(No, "xNome");
  Item.xFant = TextoDoFilho(No, "xFant");
  Item.xRegApur = TextoDoFilho(No, "xRegApur");
  Item.CNAE = InteiroDoFilho(No, "CNAE");
  Item.dIniAtiv = DataDoFilho(No, "dIniAtiv");
  Item.dUltSit = DataDoFilho(No, "dUltSit");
  Item.dBaixa = DataDoFilho(No, "dBaixa");
  Item.IEUnica = TextoDoFilho(No, "IEUnica");
  Item.IEAtual = TextoDoFilho(No, "IEAtual");
  const TOrvXmlNode* ender = No.Filhos().PrimeiroPorNomeLocal("ender");
  if (!ender) return;
  Item.xLgr = TextoDoFilho(*ender, "xLgr");
  Item.nro = TextoDoFilho(*ender, "nro");
  Item.xCpl = TextoDoFilho(*ender, "xCpl");
  Item.xBairro = TextoDoFilho(*ender, "xBairro");
  Item.cMun = InteiroDoFilho(*ender, "cMun");
  Item.xMun = TextoDoFilho(*ender, "xMun");
  Item.CEP = InteiroDoFilho(*ender, "CEP");
}

}  // namespace

// Only one identification goes out, in the order IE, then CNPJ, then CPF. When all three are empty
// the message carries an empty <CPF></CPF>.
std::string TConsCad::MontarXml() const {
  std::string identificacao;
  if (!IE.empty())
    identificacao = "<IE>" + IE + "</IE>";
  else if (!CNPJ.empty())
    identificacao = "<CNPJ>" + CNPJ + "</CNPJ>";
  else
    identificacao = "<CPF>" + CPF + "</CPF>";
  return "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + Versao +
         "\"><infCons><xServ>CONS-CAD</xServ><UF>" + UF + "</UF>" + identificacao +
         "</infCons></ConsCad>";
}

bool TRetConsCad::InterpretarResposta() {
  // The result is LerRaizDaResposta's own. When infCons is missing, only versao is read, and every
  // other field, InfCad included, keeps its earlier value.
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    versao = AtributoDoNo(raiz, "versao");
    const TOrvXmlNode* infCons = raiz.Filhos().PrimeiroPorNomeLocal("infCons");
    if (!infCons) return;
    CNPJ = ComZerosAEsquerda(TextoDoFilho(*infCons, "CNPJ"), 14);
    CPF = ComZerosAEsquerda(TextoDoFilho(*infCons, "CPF"), 11);
    verAplic = TextoDoFilho(*infCons, "verAplic");
    cStat = InteiroDoFilho(*infCons, "cStat");
    xMotivo = TextoDoFilho(*infCons, "xMotivo");
    UF = TextoDoFilho(*infCons, "UF");
    IE = TextoDoFilho(*infCons, "IE");
    dhCons = DataHoraDoFilho(*infCons, "dhCons");
    cUF = InteiroDoFilho(*infCons, "cUF");
    // Cleared before filling, so reading the same object twice does not pile up records.
    InfCad.Clear();
    // Each infCad child under infCons becomes one new item.
    for (const TOrvXmlNode* no : infCons->Filhos().TodosPorNomeLocal("infCad"))
      LerCadastro(*no, InfCad.New());
  });
}

}  // namespace orv

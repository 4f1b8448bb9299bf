// nfe/services/query/ret_cons_sit.cpp
#include "nfe/services/query/ret_cons_sit.h"

#include <string>
#include <vector>

#include "foundation/xml/xml_document.h"
#include "nfe/services/messages/answer_fields.h"
#include "nfe/services/query/answer_events.h"

namespace orv {

namespace {

// Converts the node's tpAmb child with CodigoParaTipoAmbiente; the success flag it fills is not
// looked at, so the result is whatever that function returns.
TpcnTipoAmbiente Ambiente(const TOrvXmlNode& No) {
  bool ok = false;
  return CodigoParaTipoAmbiente(ok, TextoDoFilho(No, "tpAmb"));
}

// Linear membership test: Em(302, {100, 101, 302}) is true, and an empty list is always false.
bool Em(int32_t valor, std::initializer_list<int32_t> lista) {
  for (int32_t v : lista)
    if (v == valor) return true;
  return false;
}

}  // namespace

// The children always go out in the order tpAmb, xServ, chNFe, with each value joined as it
// stands, for example <consSitNFe xmlns="..."
// versao="4.00"><tpAmb>1</tpAmb><xServ>CONSULTAR</xServ><chNFe>key</chNFe></consSitNFe>.
std::string TConsSitNFe::MontarXml(const std::string& NameSpace) const {
  return "<consSitNFe xmlns=\"" + NameSpace + "\" versao=\"" + Versao + "\"><tpAmb>" +
         TipoAmbienteParaCodigo(tpAmb) + "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + chNFe +
         "</chNFe></consSitNFe>";
}

void TRetConsSitNFe::InterpretarResposta() {
  // Cleared first, so after a successful reading it is empty. An empty XmlRetorno returns before
  // anything else, which leaves every field and the old procEventoNFe as they were.
  ErroLeitura.clear();
  if (XmlRetorno.empty()) return;
  // LerRaizDaResposta parses the text and hands the root to the lambda; on failure it returns
  // false with the reason in ErroLeitura.
  const bool lida = LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    versao = AtributoDoNo(raiz, "versao");
    verAplic = TextoDoFilho(raiz, "verAplic");
    tpAmb = Ambiente(raiz);
    cUF = InteiroDoFilho(raiz, "cUF");
    nRec = TextoDoFilho(raiz, "nRec");
    // A synchronous authorisation answered 103 carries its receipt in infRec.
    if (const TOrvXmlNode* rec = raiz.Filhos().PrimeiroPorNomeLocal("infRec"); rec && nRec.empty())
      nRec = TextoDoFilho(*rec, "nRec");
    cStat = InteiroDoFilho(raiz, "cStat");
    xMotivo = TextoDoFilho(raiz, "xMotivo");
    dhRecbto = DataHoraDoFilho(raiz, "dhRecbto");
    chNFe = TextoDoFilho(raiz, "chNFe");

    // A denied note (110, 301, 302) has its protocol too: its number is used.
    const TOrvXmlNode* prot = raiz.Filhos().PrimeiroPorNomeLocal("protNFe");
    // The protocol group is taken only for the statuses listed here; for any other status
    // XMLprotNFe and protNFe are not written.
    if (prot && Em(cStat, {100, 101, 104, 110, 150, 151, 155, 301, 302})) {
      XMLprotNFe = prot->XmlDoNo();
      if (const TOrvXmlNode* inf = prot->Filhos().PrimeiroPorNomeLocal("infProt"))
        LerInfProt(*inf, protNFe);
    }

    // Only the status is reset, so a cStat of 0 means this reading carried no accepted
    // cancellation group; the other fields keep earlier values.
    retCancNFe.cStat = 0;
    const TOrvXmlNode* canc = raiz.Filhos().PrimeiroPorNomeLocal("infCanc");
    if (canc && Em(cStat, {101, 151, 155})) {
      retCancNFe.tpAmb = Ambiente(*canc);
      retCancNFe.verAplic = TextoDoFilho(*canc, "verAplic");
      retCancNFe.cStat = InteiroDoFilho(*canc, "cStat");
      retCancNFe.xMotivo = TextoDoFilho(*canc, "xMotivo");
      retCancNFe.cUF = InteiroDoFilho(*canc, "cUF");
      retCancNFe.chNFe = TextoDoFilho(*canc, "chNFe");
      retCancNFe.dhRecbto = DataHoraDoFilho(*canc, "dhRecbto");
      retCancNFe.nProt = TextoDoFilho(*canc, "nProt");
    }
  });
  // A fresh collection replaces the old one before the success check, so a failed reading never
  // shows the previous answer's events.
  procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
  if (!lida) return;
  // Each event as the authority wrote it, found by its namespace whatever
  // prefix spells it: kept, its signature still holds.
  std::vector<std::string> eventos;
  // The events are cut from the raw text rather than from the parsed tree; if the cut fails, the
  // collection stays empty and the reason is in ErroLeitura.
  if (!EventosDaResposta(XmlRetorno, eventos, ErroLeitura)) return;
  for (const std::string& xml : eventos) {
    // Each event gets the same cut text in XML and in XmlRetorno, and its own InterpretarResposta
    // fills its fields from it.
    TRetEventoNFe& evento = procEventoNFe->IncluirItem().RetEventoNFe;
    evento.XML = xml;
    evento.XmlRetorno = xml;
    evento.InterpretarResposta();
  }
}

}  // namespace orv

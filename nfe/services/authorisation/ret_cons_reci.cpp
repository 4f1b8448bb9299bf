// nfe/services/authorisation/ret_cons_reci.cpp
#include "nfe/services/authorisation/ret_cons_reci.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/xml_document.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

namespace {

TpcnTipoAmbiente Ambiente(const TOrvXmlNode& No) {
  // The conversion's success flag is not checked.
  bool ok = false;
  return CodigoParaTipoAmbiente(ok, TextoDoFilho(No, "tpAmb"));
}

}  // namespace

bool TConsReciDFe::MontarXml() {
  // Starts from an empty text and alert list. The result is true only when the generator recorded
  // no alert for these fields.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ListaDeAlertas.Clear();
  Gerador.EscreverTagGrupo("consReci" + FTipoDFe + " " + FAtributoNS + " versao=\"" + Versao + "\"",
                           "");
  Gerador.EscreverCampo(fcTexto, "BP03", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
                        "Identificação do Ambiente");
  Gerador.EscreverCampo(fcDigitos, "BP04", "nRec", 15, 15, 1, OnlyNumber(nRec), "Numero do recibo");
  Gerador.EscreverTagGrupo("/consReci" + FTipoDFe, "");
  return Gerador.ListaDeAlertas.Count() == 0;
}

bool TRetConsReciDFe::InterpretarResposta() {
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& documento) {
    const std::string grupo = "retConsReci" + FTipoDFe;
    // The group is accepted either as the root itself or as a direct child, compared without
    // prefix; if it is neither, reading raises.
    const TOrvXmlNode* raiz = documento.NomeSemPrefixo() == grupo
                                  ? &documento
                                  : documento.Filhos().PrimeiroPorNomeLocal(grupo);
    if (!raiz) throw EOrvException("grupo " + grupo + " não encontrado");
    versao = AtributoDoNo(*raiz, "versao");
    tpAmb = Ambiente(*raiz);
    verAplic = TextoDoFilho(*raiz, "verAplic");
    nRec = TextoDoFilho(*raiz, "nRec");
    cStat = InteiroDoFilho(*raiz, "cStat");
    xMotivo = TextoDoFilho(*raiz, "xMotivo");
    cUF = InteiroDoFilho(*raiz, "cUF");
    cMsg = InteiroDoFilho(*raiz, "cMsg");
    xMsg = TextoDoFilho(*raiz, "xMsg");
    // Protocols are read only for 104. Items are appended to ProtDFe, which starts empty only in a
    // fresh answer object.
    if (cStat == 104) {
      for (const TOrvXmlNode* prot : raiz->Filhos().TodosPorNomeLocal("prot" + FTipoDFe)) {
        TProtDFeCollectionItem& item = ProtDFe.IncluirItem();
        // The whole protocol element is kept for building nfeProc; a protocol without infProt
        // keeps only that text.
        item.XMLprotDFe = prot->XmlDoNo();
        const TOrvXmlNode* inf = prot->Filhos().PrimeiroPorNomeLocal("infProt");
        if (!inf) continue;
        item.Id = AtributoDoNo(*inf, "Id");
        LerInfProt(*inf, item);
      }
    }
  });
}

bool TretEnvDFe::InterpretarResposta() {
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    versao = AtributoDoNo(raiz, "versao");
    tpAmb = Ambiente(raiz);
    cUF = InteiroDoFilho(raiz, "cUF");
    verAplic = TextoDoFilho(raiz, "verAplic");
    cStat = InteiroDoFilho(raiz, "cStat");
    xMotivo = TextoDoFilho(raiz, "xMotivo");
    // Receipt fields are set only when infRec is present; otherwise the values already held
    // remain.
    if (const TOrvXmlNode* rec = raiz.Filhos().PrimeiroPorNomeLocal("infRec")) {
      infRec.nRec = TextoDoFilho(*rec, "nRec");
      infRec.dhRecbto = DataHoraDoFilho(*rec, "dhRecbto");
      infRec.tMed = InteiroDoFilho(*rec, "tMed");
    }
  });
}

}  // namespace orv

// nfe/services/events/ret_evento_nfe.cpp
#include "nfe/services/events/ret_evento_nfe.h"

#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_node_values.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

namespace {

// This returns the first direct child with that local name, or null; the callers test dest and
// autXML against null.
const TOrvXmlNode* Filho(const TOrvXmlNode& No, const std::string& Nome) {
  return No.Filhos().PrimeiroPorNomeLocal(Nome);
}

double DecimalDoFilho(const TOrvXmlNode& No, const std::string& Nome, TOrvFormatoCampo Tipo) {
  // The format must make LerValorDoNo hold a double; otherwise std::get throws
  // std::bad_variant_access, which LerRaizDaResposta reports as a reading failure.
  return std::get<double>(LerValorDoNo(Filho(No, Nome), Tipo));
}

template <typename T>
T Codigo(T (*Conversor)(bool&, const std::string&), const TOrvXmlNode& No,
         const std::string& Nome) {
  // The converter's success flag is discarded, so an unknown or missing code yields whatever the
  // converter returns on failure.
  bool ok = false;
  return Conversor(ok, TextoDoFilho(No, Nome));
}

TTipoEventoDFe TipoEvento(const TOrvXmlNode& No) {
  return Codigo(CodigoParaTipoEventoNFe, No, "tpEvento");
}

void LerResposta(const TOrvXmlNode& infEvento, TRetInfEventoCollection& Lista) {
  // The item is appended before any field is read, so an exception partway through leaves a partly
  // filled answer in the list.
  TRetInfEvento& r = Lista.IncluirItem().RetInfEvento;
  // The raw infEvento is kept because TratarResposta places it inside the retEvento of the
  // procEventoNFe.
  r.XML = infEvento.XmlDoNo();
  r.Id = AtributoDoNo(infEvento, "Id");
  r.tpAmb = Codigo(CodigoParaTipoAmbiente, infEvento, "tpAmb");
  r.verAplic = TextoDoFilho(infEvento, "verAplic");
  r.cOrgao = InteiroDoFilho(infEvento, "cOrgao");
  r.cStat = InteiroDoFilho(infEvento, "cStat");
  r.xMotivo = TextoDoFilho(infEvento, "xMotivo");
  r.chNFe = TextoDoFilho(infEvento, "chNFe");
  r.tpEvento = TipoEvento(infEvento);
  r.xEvento = TextoDoFilho(infEvento, "xEvento");
  r.nSeqEvento = InteiroDoFilho(infEvento, "nSeqEvento");
  r.CNPJDest = TextoDoFilho(infEvento, "CNPJDest");
  // A destination given by CPF lands in the same CNPJDest field.
  if (r.CNPJDest.empty()) r.CNPJDest = TextoDoFilho(infEvento, "CPFDest");
  r.emailDest = TextoDoFilho(infEvento, "emailDest");
  r.cOrgaoAutor = InteiroDoFilho(infEvento, "cOrgaoAutor");
  r.dhRegEvento = DataHoraDoFilho(infEvento, "dhRegEvento");
  r.nProt = TextoDoFilho(infEvento, "nProt");
  // Every chNFePend child becomes its own item, in document order.
  for (const TOrvXmlNode* pend : infEvento.Filhos().TodosPorNome("chNFePend"))
    r.chNFePend.IncluirItem().chNFePend = std::get<std::string>(LerValorDoNo(pend, ncTexto));
}

void LerDetalhe(const TOrvXmlNode& det, TDetEvento& d) {
  // Every detail field of every kind is read; those absent from this kind read as empty or zero.
  d.descEvento = TextoDoFilho(det, "descEvento");
  d.xCorrecao = TextoDoFilho(det, "xCorrecao");
  d.AtribuirCondicaoUso(TextoDoFilho(det, "xCondUso"));
  d.nProt = TextoDoFilho(det, "nProt");
  d.xJust = TextoDoFilho(det, "xJust");
  d.cOrgaoAutor = InteiroDoFilho(det, "cOrgaoAutor");
  d.tpAutor = Codigo(CodigoParaAutorEvento, det, "tpAutor");
  d.verAplic = TextoDoFilho(det, "verAplic");
  d.dhEmi = DataHoraDoFilho(det, "dhEmi");
  d.tpNF = Codigo(CodigoParaEntradaSaidaNF, det, "tpNF");
  d.IE = TextoDoFilho(det, "IE");
  d.dhEntrega = DataHoraDoFilho(det, "dhEntrega");
  d.nDoc = TextoDoFilho(det, "nDoc");
  d.xNome = TextoDoFilho(det, "xNome");
  d.latGPS = DecimalDoFilho(det, "latGPS", ncDecimal6);
  d.longGPS = DecimalDoFilho(det, "longGPS", ncDecimal6);
  d.hashComprovante = TextoDoFilho(det, "hashComprovante");
  d.dhHashComprovante = DataHoraDoFilho(det, "dhHashComprovante");
  d.nProtEvento = TextoDoFilho(det, "nProtEvento");
  d.tpAutorizacao = Codigo(CodigoParaAutorizacao, det, "tpAutorizacao");
  d.dhTentativaEntrega = DataHoraDoFilho(det, "dhTentativaEntrega");
  d.nTentativa = InteiroDoFilho(det, "nTentativa");
  d.tpMotivo = Codigo(CodigoParaTpMotivo, det, "tpMotivo");
  d.xJustMotivo = TextoDoFilho(det, "xJustMotivo");
  d.hashTentativaEntrega = TextoDoFilho(det, "hashTentativaEntrega");
  d.dhHashTentativaEntrega = DataHoraDoFilho(det, "dhHashTentativaEntrega");
  if (const TOrvXmlNode* dest = Filho(det, "dest")) {
    d.dest.UF = TextoDoFilho(*dest, "UF");
    d.dest.CNPJCPF = LerCNPJouCPFdoNo(dest);
    d.dest.idEstrangeiro = TextoDoFilho(*dest, "idEstrangeiro");
    d.dest.IE = TextoDoFilho(*dest, "IE");
    // vNF, vICMS and vST are read from inside dest, so without a dest they keep their earlier
    // values.
    d.vNF = Currency::FromDouble(DecimalDoFilho(*dest, "vNF", ncDecimal2));
    d.vICMS = Currency::FromDouble(DecimalDoFilho(*dest, "vICMS", ncDecimal2));
    d.vST = Currency::FromDouble(DecimalDoFilho(*dest, "vST", ncDecimal2));
  }
  // Only the first autXML is read, giving at most one item per call.
  if (const TOrvXmlNode* aut = Filho(det, "autXML"))
    d.autXML.IncluirItem().CNPJCPF = LerCNPJouCPFdoNo(aut);
}

void LerEvento(const TOrvXmlNode* infEvento, TInfEvento& e) {
  // Callers pass Filho's result directly, so a missing infEvento surfaces here as an exception.
  if (!infEvento) throw EOrvException("infEvento não encontrado");
  e.Id = AtributoDoNo(*infEvento, "Id");
  e.cOrgao = InteiroDoFilho(*infEvento, "cOrgao");
  e.tpAmb = Codigo(CodigoParaTipoAmbiente, *infEvento, "tpAmb");
  e.CNPJ = LerCNPJouCPFdoNo(infEvento);
  e.chNFe = TextoDoFilho(*infEvento, "chNFe");
  e.dhEvento = DataHoraDoFilho(*infEvento, "dhEvento");
  e.tpEvento = TipoEvento(*infEvento);
  e.nSeqEvento = InteiroDoFilho(*infEvento, "nSeqEvento");
  e.versaoEvento = TextoDoFilho(*infEvento, "verEvento");
  if (const TOrvXmlNode* det = Filho(*infEvento, "detEvento")) LerDetalhe(*det, e.detEvento);
}

}  // namespace

bool TRetEventoNFe::InterpretarResposta() {
  return LerRaizDaResposta(XmlRetorno, ErroLeitura, [this](const TOrvXmlNode& raiz) {
    auto lerLote = [this](const TOrvXmlNode& no) {
      versao = AtributoDoNo(no, "versao");
      // idLote must read as a 64-bit integer through std::get, unlike the other counters, which
      // are read as int32_t.
      idLote = std::get<int64_t>(LerValorDoNo(Filho(no, "idLote"), ncInteiro64));
      tpAmb = Codigo(CodigoParaTipoAmbiente, no, "tpAmb");
      verAplic = TextoDoFilho(no, "verAplic");
      cOrgao = InteiroDoFilho(no, "cOrgao");
      cStat = InteiroDoFilho(no, "cStat");
      xMotivo = TextoDoFilho(no, "xMotivo");
      for (const TOrvXmlNode* ret : no.Filhos().TodosPorNome("retEvento")) {
        const TOrvXmlNode* inf = Filho(*ret, "infEvento");
        // A retEvento without infEvento aborts the reading; answers appended before it stay.
        if (!inf) throw EOrvException("infEvento não encontrado");
        LerResposta(*inf, retEvento);
      }
    };

    const std::string nome = raiz.NomeSemPrefixo();
    // For a procEventoNFe or envEvento root, the first evento is read into InfEvento and then the
    // batch fields and any retEvento from the root. A root with an unlisted name reads only the
    // signature.
    if (nome == "procEventoNFe" || nome == "envEvento") {
      versao = AtributoDoNo(raiz, "versao");
      const TOrvXmlNode* evento = Filho(raiz, "evento");
      if (!evento) throw EOrvException("evento não encontrado");
      LerEvento(Filho(*evento, "infEvento"), InfEvento);
      lerLote(raiz);
    } else if (nome == "retEnvEvento") {
      lerLote(raiz);
    } else if (nome == "evento") {
      LerEvento(Filho(raiz, "infEvento"), InfEvento);
    }
    // The signature is looked up only among the root's direct children, so for a root evento it is
    // the event's own signature.
    LerDadosAssinatura(raiz.Filhos().PrimeiroPorNome("Signature"), signature);
  });
}

}  // namespace orv

// nfe/services/distribution/ret_dist_dfe_int.cpp
#include "nfe/services/distribution/ret_dist_dfe_int.h"

#include <string_view>
#include <utility>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/files.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/reader/reader_fields.h"

namespace orv {

using namespace nfereader;

namespace {

// The Base64 content of a docZip group, unpacked.
std::string Desempacotar(const std::string& InfZip) {
  // The Base64 text is decoded and then unpacked, with kTamanhoMaximoDocumento passed to UnZip as
  // the size limit for one document.
  return UnZip(DecodificarBase64(InfZip), TRetDistDFeInt::kTamanhoMaximoDocumento);
}

bool EspacoOuFimDeMarca(char c) {
  // These are the characters that may follow "<docZip" in its own start tag, so a longer tag name
  // such as "<docZipX" is not taken as a group.
  return c == '>' || c == ':' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next docZip group from `De` on: from its start tag to the end of the
// first "</docZip>" after it, as the text reader cuts a group; false when
// none is left. The answer is walked once: asking the reader for the n-th
// group searched again from the start, which grew with the square of the
// documents.
bool ProximoDocZip(std::string_view Texto, size_t& De, std::string_view& Grupo) {
  constexpr std::string_view abertura = "<docZip", fechamento = "</docZip>";
  // The search moves on from each rejected match, and the first accepted match ends the scan.
  for (size_t p = Texto.find(abertura, De); p != std::string_view::npos;
       p = Texto.find(abertura, p + 1)) {
    const size_t depois = p + abertura.size();
    // When "<docZip" is the very end of the text the check passes, and the search for the closing
    // tag then fails.
    if (depois < Texto.size() && !EspacoOuFimDeMarca(Texto[depois])) continue;
    const size_t fim = Texto.find(fechamento, depois);
    // A start tag with no closing tag after it ends the walk, even if more start tags follow.
    if (fim == std::string_view::npos) return false;
    // De moves past the closing tag, so the next call starts after this group; e.g. "<docZip
    // a>X</docZip>" ends at 20, which becomes De.
    De = fim + fechamento.size();
    Grupo = Texto.substr(p, De - p);
    return true;
  }
  return false;
}

}  // namespace

TRetDistDFeInt::TRetDistDFeInt(const std::string& ATipoDFe) : TipoDFe(ATipoDFe) {}

bool TRetDistDFeInt::InterpretarResposta() {
  TLeitor& L = Leitor;
  // The raw answer is kept before the check, so XmlRetorno holds it even when the group is not
  // found.
  XmlRetorno = L.Arquivo;
  // Without a retDistDFeInt group nothing is read and false is returned.
  if (!Grupo(L, 1, "retDistDFeInt")) return false;

  versao = L.LerAtributo("versao", "retDistDFeInt");
  tpAmb = Codigo(L, "tpAmb", CodigoParaTipoAmbiente);
  verAplic = Texto(L, "verAplic");
  cStat = Inteiro(L, "cStat");
  xMotivo = Texto(L, "xMotivo");
  dhResp = DataHora(L, "dhResp");
  ultNSU = Texto(L, "ultNSU");
  maxNSU = Texto(L, "maxNSU");

  // The answer group is moved out because L.Grupo is overwritten with each docZip group below.
  const std::string resposta = std::move(L.Grupo);
  size_t de = 0, descompactados = 0;
  for (std::string_view grupo; ProximoDocZip(resposta, de, grupo);) {
    // A new item is appended for each group; the collection is not emptied here.
    TdocZipCollectionItem& item = docZip.New();
    L.Grupo = grupo;
    // Attributes are read from the current docZip group, which has just been placed in L.Grupo.
    item.NSU = L.LerAtributo("NSU", "docZip");
    item.schema = NomeParaSchemaDFe(L.LerAtributo("schema", "docZip"));
    const size_t inicio = grupo.find('>') + 1;  // the group ends with one
    // The packed content is the text between the end of the start tag and the closing tag.
    item.InfZip = grupo.substr(inicio, grupo.rfind("</docZip") - inicio);
    const std::string documento = Desempacotar(item.InfZip);
    // The limit applies to the total unpacked size: with a limit of 100, documents of 60 and 50
    // bytes pass the first check and fail the second.
    descompactados += documento.size();
    if (descompactados > kTamanhoMaximoDocumentos)
      throw EOrvDFeException(
          "Resposta da distribuição recusada: seus documentos descompactados passam juntos do "
          "limite de " + std::to_string(kTamanhoMaximoDocumentos) +
          " bytes (no documento de NSU " + item.NSU + ").");
    LerDocumento(item, documento);
  }
  return true;
}

void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& Item, const std::string& Documento) {
  // A separate reader works over the unpacked document, so the answer reader is left alone.
  TLeitor L;
  L.Arquivo = Documento;
  // Each kind is tried in turn; when more than one matches, the last match sets Item.XML.
  if (Grupo(L, 1, "res" + TipoDFe)) {
    Item.XML = InserirDeclaracaoXMLSeNecessario(L.Grupo);
    LerResumoDocumento(L, Item.resDFe);
  }
  if (Grupo(L, 1, "resEvento")) {
    Item.XML = InserirDeclaracaoXMLSeNecessario(L.Grupo);
    LerResumoEvento(L, Item.resEvento);
  }
  LerDocumentoProcessado(L, Item);
  if (Grupo(L, 1, "procEvento" + TipoDFe)) {
    Item.XML = InserirDeclaracaoXMLSeNecessario(L.Grupo);
    LerEventoProcessado(L, Item.procEvento);
  }
}

void TRetDistDFeInt::LerResumoDocumento(TLeitor& L, TresDFe& R) {
  // The key tag is "ch" followed by the document type, e.g. "chNFe".
  R.chDFe = Texto(L, "ch" + TipoDFe);
  R.CNPJCPF = L.LerCNPJouCPF();
  R.xNome = Texto(L, "xNome");
  R.IE = Texto(L, "IE");
  R.dhEmi = DataHora(L, "dhEmi");
  R.tpNF = Codigo(L, "tpNF", CodigoParaEntradaSaidaNF);
  R.vNF = Valor(L, "vNF");
  R.digVal = Texto(L, "digVal");
  R.dhRecbto = DataHora(L, "dhRecbto");
  R.nProt = Texto(L, "nProt");
  R.cSitDFe = Codigo(L, "cSitNFe", CodigoParaSituacaoResumoNFe);
}

void TRetDistDFeInt::LerResumoEvento(TLeitor& L, TresEvento& R) {
  bool ok = false;
  R.cOrgao = Inteiro(L, "cOrgao");
  R.CNPJCPF = L.LerCNPJouCPF();
  R.chDFe = Texto(L, "ch" + TipoDFe);
  R.dhEvento = DataHora(L, "dhEvento");
  // The type is passed so the event code is read for that kind of document; the flag is ignored.
  R.tpEvento = CodigoParaTipoEventoDFe(ok, Texto(L, "tpEvento"), TipoDFe);
  // The cast keeps the low eight bits, so 256 would become 0.
  R.nSeqEvento = static_cast<uint8_t>(Inteiro(L, "nSeqEvento"));
  R.xEvento = Texto(L, "xEvento");
  R.dhRecbto = DataHora(L, "dhRecbto");
  R.nProt = Texto(L, "nProt");
}

bool TRetDistDFeInt::LerDocumentoProcessado(TLeitor& L, TdocZipCollectionItem& Item) {
  std::string k = TipoDFe;
  // The type is lowercased to build the group names, e.g. "NFe" gives "nfeProc" and "nfeOSProc".
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!Grupo(L, 1, k + "Proc") && !Grupo(L, 1, k + "OSProc") && !Grupo(L, 1, "GTVeProc"))
    return false;
  Item.XML = InserirDeclaracaoXMLSeNecessario(L.Grupo);
  TresDFe& R = Item.resDFe;

  // The key: the Id of the signed document without its prefix.
  Grupo(L, 1, TipoDFe == "CTe" ? "infCte" : "inf" + TipoDFe);
  const std::string atributoId = "Id=\"" + TipoDFe;
  const size_t pos = L.Grupo.find(atributoId);
  // The 44 characters after Id="NFe form the key; when the attribute is missing the key is left as
  // it was.
  if (pos != std::string::npos) R.chDFe = L.Grupo.substr(pos + atributoId.size(), 44);

  if (Grupo(L, 1, "emit")) {
    R.CNPJCPF = L.LerCNPJouCPF();
    R.xNome = Texto(L, "xNome");
    R.IE = Texto(L, "IE");
  }
  if (Grupo(L, 1, "ide")) {
    R.dhEmi = DataHora(L, "dhEmi");
    // When dhEmi is zero, the date-only dEmi is used instead.
    if (R.dhEmi == 0) R.dhEmi = Data(L, "dEmi");
    R.tpNF = Codigo(L, "tpNF", CodigoParaEntradaSaidaNF);
  }
  if (Grupo(L, 1, "total")) R.vNF = Valor(L, "vNF");
  // A zero vNF falls back to vTPrest from the vPrest group.
  if (R.vNF == Currency() && Grupo(L, 1, "vPrest")) R.vNF = Valor(L, "vTPrest");
  if (Grupo(L, 1, "infProt")) {
    R.digVal = Texto(L, "digVal");
    R.dhRecbto = DataHora(L, "dhRecbto");
    R.nProt = Texto(L, "nProt");
    // Statuses 100, 110, 101 and 132 set the situation; any other leaves cSitDFe unchanged.
    switch (Inteiro(L, "cStat")) {
      case 100: R.cSitDFe = snAutorizada; break;
      case 110: R.cSitDFe = snDenegada; break;
      case 101: R.cSitDFe = snCancelada; break;
      case 132: R.cSitDFe = snCodigo4; break;
      default: break;
    }
  }
  return true;
}

void TRetDistDFeInt::LerEventoProcessado(TLeitor& L, TprocEvento& P) {
  bool ok = false;
  P.Id = L.LerAtributo("Id");
  P.cOrgao = Inteiro(L, "cOrgao");
  P.tpAmb = Codigo(L, "tpAmb", CodigoParaTipoAmbiente);
  P.CNPJ = Texto(L, "CNPJ");
  P.chDFe = Texto(L, "ch" + TipoDFe);
  P.dhEvento = DataHora(L, "dhEvento");
  P.tpEvento = CodigoParaTipoEventoDFe(ok, Texto(L, "tpEvento"), TipoDFe);
  P.nSeqEvento = Inteiro(L, "nSeqEvento");
  P.verEvento = Texto(L, "verEvento");

  // The event details are read at level 2, and their CTe, emit and itensAverbados groups at level
  // 3.
  if (Grupo(L, 2, "detEvento")) {
    TprocEvento_DetEvento& d = P.detEvento;
    d.versao = L.LerAtributo("versao", "detEvento");
    d.nProt = Texto(L, "nProt");
    d.xJust = Texto(L, "xJust");
    d.xCorrecao = Texto(L, "xCorrecao");
    d.descEvento = Texto(L, "descEvento");
    d.tpAutor = Inteiro(L, "tpAutor");
    d.verAplic = Texto(L, "verAplic");
    if (Grupo(L, 3, "CTe")) {
      d.CTe.chCTe = Texto(L, "chCTe");
      d.CTe.modal = Codigo(L, "modal", CodigoParaModalResumoCTe);
      d.CTe.dhEmi = DataHora(L, "dhEmi");
      d.CTe.nProt = Texto(L, "nProt");
      d.CTe.dhRecbto = DataHora(L, "dhRecbto");
    }
    if (Grupo(L, 3, "emit")) {
      d.emit.CNPJ = Texto(L, "CNPJ");
      d.emit.IE = Texto(L, "IE");
      d.emit.xNome = Texto(L, "xNome");
    }
    // Groups are read by 1-based index until one is missing, and each one is appended to the list.
    for (int32_t n = 1; Grupo(L, 3, "itensAverbados", n); ++n) {
      TitensAverbadosCollectionItem& item = d.itensAverbados.New();
      item.dhEmbarque = DataHora(L, "dhEmbarque");
      item.dhAverbacao = DataHora(L, "dhAverbacao");
      item.nDue = Texto(L, "nDue");
      item.nItem = Inteiro(L, "nItem");
      item.nItemDue = Inteiro(L, "nItemDue");
      item.qItem = Inteiro(L, "qItem");
      item.motAlteracao = Inteiro(L, "motAlteracao");
    }
  }

  // Either tag name is accepted; when neither is found RetinfEvento keeps its earlier values.
  if (!Grupo(L, 2, "retEvento") && !Grupo(L, 2, "retEvento" + TipoDFe)) return;
  TprocEvento_RetInfEvento& r = P.RetinfEvento;
  r.Id = L.LerAtributo("Id");
  r.tpAmb = Codigo(L, "tpAmb", CodigoParaTipoAmbiente);
  r.verAplic = Texto(L, "verAplic");
  r.cOrgao = Inteiro(L, "cOrgao");
  r.cStat = Inteiro(L, "cStat");
  r.xMotivo = Texto(L, "xMotivo");
  r.chDFe = Texto(L, "ch" + TipoDFe);
  // The flag was already used above; an unknown event code is not reported here either.
  r.tpEvento = CodigoParaTipoEventoDFe(ok, Texto(L, "tpEvento"), TipoDFe);
  r.xEvento = Texto(L, "xEvento");
  r.nSeqEvento = Inteiro(L, "nSeqEvento");
  r.CNPJDest = Texto(L, "CNPJDest");
  r.dhRegEvento = DataHora(L, "dhRegEvento");
  r.nProt = Texto(L, "nProt");
}

}  // namespace orv

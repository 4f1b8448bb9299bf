// nfe/document/reader/nfe_reader.cpp - the document frame, identification,
// parties, closing groups, signature and protocol.
#include "nfe/document/reader/nfe_reader.h"

#include <string_view>
#include <system_error>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/xml_reader.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/reader/reader_fields.h"

namespace orv {

using namespace nfereader;

namespace {

// Country code that LerEndereco puts in cPais when an address gives none or gives zero; LerLocal
// does not apply it.
constexpr int32_t kCodigoPaisBrasil = 1058;

// LerInfNFe takes an Id with no digit as missing, so an empty Id or a bare "NFe" is refused rather
// than kept.
bool TemDigito(const std::string& s) {
  return s.find_first_of("0123456789") != std::string::npos;
}

constexpr std::string_view kInicioCDATA = "<![CDATA[";
constexpr std::string_view kFimCDATA = "]]>";

// Scans each "<![CDATA[" in turn and looks for a "]]>" after it. It answers true at the first
// opening with no end after it. Example: in "a<![CDATA[x]]>b<![CDATA[y", the first section ends,
// the second never does, so the answer is true. The next search starts where the last end was
// found.
bool SecaoCDATASemFechamento(const std::string& Texto) {
  for (size_t p = 0; (p = ProcurarTexto(Texto, kInicioCDATA, p)) != std::string::npos;) {
    p = ProcurarTexto(Texto, kFimCDATA, p + kInicioCDATA.size());
    if (p == std::string::npos) return true;
  }
  return false;
}

// In a text that is no XML, the first item, by its number, whose closing tag
// does not come before the next item or the totals.
void ConferirItensFechados(const std::string& Texto) {
  // The search covers only the text from the first "<det " up to the first "<total". A text with
  // either one missing, or with the totals before the first item, is let through to the generic
  // parser message.
  constexpr std::string_view kInicioItem = "<det ";
  constexpr std::string_view kFimItem = "</det>";
  const size_t inicio = ProcurarTexto(Texto, kInicioItem);
  const size_t total = ProcurarTexto(Texto, "<total");
  if (inicio == std::string::npos || total == std::string::npos || total <= inicio) return;
  const std::string_view itens = std::string_view(Texto).substr(inicio, total - inicio);
  TLeitor tag;
  // For each item start, the item counts as unclosed when no "</det>" follows it, or when another
  // "<det " begins before that end. That second search starts at p + 1 so it skips the current
  // item. Example: "<det nItem="1">…<det nItem="2">…</det>" stops at item 1.
  for (size_t p = 0; (p = ProcurarTexto(itens, kInicioItem, p)) != std::string::npos;) {
    const size_t fim = ProcurarTexto(itens, kFimItem, p);
    if (fim == std::string::npos || ProcurarTexto(itens, kInicioItem, p + 1) < fim) {
      // The start tag up to its '>' is put in a TLeitor only so that LerAtributo can pull nItem
      // out of it for the message.
      tag.Grupo = std::string(itens.substr(p, itens.find('>', p) - p));
      throw EOrvNFeException("Item " + tag.LerAtributo("nItem") + " sem a tag de fechamento " +
                             std::string(kFimItem));
    }
    // The search goes on after this item's closing tag, so a later unclosed item is still found.
    p = fim + kFimItem.size();
  }
}

// A note cut short would read its missing groups and items as absent.
void ConferirFechamentoDaNota(const std::string& Texto) {
  // Only the presence of the closing tag anywhere in the text is checked, not where it stands.
  if (ProcurarTexto(Texto, "</infNFe>") == std::string::npos)
    throw EOrvNFeException("Nota sem a tag de fechamento </infNFe>");
}

}  // namespace

// Only a reference is kept, so the TNFe must outlive this reader and every Ler* call writes
// straight into it.
TNFeR::TNFeR(TNFe& ANFe) : NFe(ANFe) {}

bool TNFeR::ReadNFeXml() {
  // Freed when the reading ends: a loaded note keeps only its model.
  std::vector<TElemento> elementos;
  // Must run first: it parses the text, sets FPartes and points Campos at elementos. Each later
  // call reads through Campos, which is why elementos stays alive until the last one returns.
  LerDocumento(elementos);
  // Must come before the other groups, because Versao() reads the versao set here. The version
  // chooses which fields LerIde, LerDest, LerTotal, LerPag and LerProd read.
  LerInfNFe();
  // ide is read before the items because LerIPI takes its default CST from NFe.ide.tpNF.
  LerIde();
  LerEmit();
  LerAvulsa();
  LerDest();
  LerLocal("retirada", NFe.retirada);
  LerLocal("entrega", NFe.entrega);
  LerAutXML();
  LerItens();
  LerTotal();
  LerTransp();
  LerCobr();
  LerPag();
  LerInfIntermed();
  LerInfAdic();
  LerExporta();
  LerCompra();
  LerCana();
  LerInfRespTec();
  LerAgropecuario();
  // From here Campos leaves infNFe for the signature and then for the protocol part. The infNFe
  // groups must therefore all be read before this point.
  LerAssinatura();
  LerInfNFeSupl();
  LerProtNFe();
  return true;
}

// Parses and checks the document as ReadNFeXml does, but fills only NFe.Signature; every other
// field of NFe keeps its value.
void TNFeR::LerSignature() {
  std::vector<TElemento> elementos;
  LerDocumento(elementos);
  LerAssinatura();
}

// The note is read as a namespace-aware XML reader reads it, from the part
// its signature covers: a group or field elsewhere, of another namespace or
// in another spelling of its name is not the note's.
void TNFeR::LerDocumento(std::vector<TElemento>& Elementos) {
  // The size is checked before any parsing, so an oversized text is refused without being parsed.
  ConferirTamanhoDaNota(Leitor.Arquivo.size(), "O XML da nota");
  std::string erro;
  // Blanks before the declaration, which XML does not allow, were always
  // read past.
  if (!LerDocumentoNota(TrimLeftView(Leitor.Arquivo), Elementos, erro)) RecusarXmlIlegivel(erro);
  // FPartes records where infNFe, the signature, the supplement and the protocol lie, and the
  // namespace they use. Every later Campos.Parte call picks from these parts.
  FPartes = LocalizarPartesNota(Elementos);
  Campos.Documento(Elementos);
  // Runs here, before any field is read, so that ReadNFeXml and LerSignature both refuse a
  // protocol of another key.
  ConferirChaveDoProtocolo();
}

// What a text that is no XML misses is named as the reading of the text
// named it (an unended CDATA section, the note's or an item's closing tag);
// anything else is told as the parser found it.
void TNFeR::RecusarXmlIlegivel(const std::string& Erro) {
  // The checks run in this order, so when a text has several faults, an unended CDATA section is
  // named first, then the note's closing tag, then an item's.
  if (SecaoCDATASemFechamento(Leitor.Arquivo))
    throw EOrvNFeException("Seção <![CDATA[ sem o fechamento ]]>");
  ConferirFechamentoDaNota(Leitor.Arquivo);
  ConferirItensFechados(Leitor.Arquivo);
  // Reached only when none of the text checks names the fault; the parser's own message is then
  // passed on.
  throw EOrvNFeException("Não foi possível ler o XML da nota: " + Erro +
                         ". Obtenha de novo o arquivo da nota.");
}

// A protocol of another note would make this one read as authorised, or as
// denied.
void TNFeR::ConferirChaveDoProtocolo() {
  // A note with no protocol part has nothing to compare.
  if (!Campos.Parte(FPartes.Protocolo, FPartes.Espaco)) return;
  const std::string chave = Texto(Campos, "chNFe");
  // Campos moves back to infNFe because the key to compare is the Id attribute there.
  Campos.Parte(FPartes.InfNFe, FPartes.Espaco);
  // OnlyNumber keeps only the digits, so Id "NFe3519…" compares as "3519…" against the digits of
  // chNFe.
  const std::string daNota = OnlyNumber(Campos.Atributo("Id"));
  // An empty chNFe or an Id without digits skips the comparison. A missing Id is refused later by
  // LerInfNFe.
  if (!chave.empty() && !daNota.empty() && chave != daNota)
    throw EOrvNFeException("O protocolo da autorização (protNFe) é da chave " + chave +
                           ", não da chave " + daNota +
                           " desta nota. Obtenha de novo o arquivo da nota.");
}

void TNFeR::LerInfNFe() {
  Campos.Parte(FPartes.InfNFe, FPartes.Espaco);
  const std::string id = Campos.Atributo("Id");
  if (!TemDigito(id)) throw EOrvNFeException("Não encontrei o atributo: Id");
  NFe.infNFe.Id = id;
  double versao = 0;
  // versao is trimmed and then converted strictly. Any error code, as from an empty or non-numeric
  // attribute, refuses the note instead of reading it as version 0.
  if (TextoParaFloatEstrito(Trim(Campos.Atributo("versao")), versao) != std::errc())
    throw EOrvNFeException("Não encontrei o atributo: versao");
  NFe.infNFe.versao = versao;
}

void TNFeR::LerIde() {
  // A note without ide leaves NFe.ide as it stood.
  if (!Campos.Grupo(1, "ide")) return;
  TIde& ide = NFe.ide;
  ide.cUF = Inteiro(Campos, "cUF");
  ide.cNF = Inteiro(Campos, "cNF");
  // The key builder takes -2 as the code 0, so a rewritten note keeps it.
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = Texto(Campos, "natOp");
  ide.indPag = Codigo(Campos, "indPag", CodigoParaIndicadorPagamento);
  ide.mod = Inteiro(Campos, "mod");
  ide.serie = Inteiro(Campos, "serie");
  ide.nNF = Inteiro(Campos, "nNF");
  // From 3.00 the dates carry their time, in dhEmi and dhSaiEnt. Before 3.00 the date and the exit
  // time come from the separate dEmi, dSaiEnt and hSaiEnt.
  if (Versao() >= 3.00) {
    ide.dhEmi = DataHora(Campos, "dhEmi");
    ide.dhSaiEnt = DataHora(Campos, "dhSaiEnt");
  } else {
    ide.dhEmi = Data(Campos, "dEmi");
    ide.dhSaiEnt = Data(Campos, "dSaiEnt");
    ide.hSaiEnt = Hora(Campos, "hSaiEnt");
  }
  ide.tpNF = Codigo(Campos, "tpNF", CodigoParaEntradaSaidaNF);
  if (Versao() >= 3.00) {
    ide.idDest = Codigo(Campos, "idDest", CodigoParaLocalDestinoOperacao);
    ide.indFinal = Codigo(Campos, "indFinal", CodigoParaOperacaoConsumidorFinal);
    ide.indPres = Codigo(Campos, "indPres", CodigoParaIndicadorPresenca);
  }
  // indIntermed is read only from layout 4.00; an older note keeps the field's previous value.
  if (Versao() >= 4.00) ide.indIntermed = Codigo(Campos, "indIntermed", CodigoParaIndIntermed);
  ide.cMunFG = Inteiro(Campos, "cMunFG");
  ide.tpImp = Codigo(Campos, "tpImp", CodigoParaTipoImpressao);
  ide.tpEmis = Codigo(Campos, "tpEmis", CodigoParaTipoEmissao);
  ide.cDV = Inteiro(Campos, "cDV");
  ide.tpAmb = Codigo(Campos, "tpAmb", CodigoParaTipoAmbiente);
  ide.finNFe = Codigo(Campos, "finNFe", CodigoParaFinalidadeNFe);
  ide.procEmi = Codigo(Campos, "procEmi", CodigoParaAplicativoEmissao);
  ide.verProc = Texto(Campos, "verProc");
  ide.dhCont = DataHora(Campos, "dhCont");
  ide.xJust = Texto(Campos, "xJust");
  LerNFref();
}

void TNFeR::LerNFref() {
  // Cleared first so that reading a second note into the same TNFe does not append to the first
  // one's references.
  NFe.ide.NFref.Clear();
  Campos.CadaGrupo(2, "NFref", [&] {
    TNFrefCollectionItem& ref = NFe.ide.NFref.IncluirItem();
    ref.refNFe = Bruto(Campos, "refNFe");
    ref.refNFeSig = Bruto(Campos, "refNFeSig");
    ref.refCTe = Bruto(Campos, "refCTe");
    // The refNF and refNFP fields are taken only when those groups exist in this NFref. Each one
    // is read through Campos at the NFref level.
    if (Campos.Campo("refNF") != nullptr) {
      ref.refNF.cUF = Inteiro(Campos, "cUF");
      ref.refNF.AAMM = Texto(Campos, "AAMM");
      ref.refNF.CNPJ = Texto(Campos, "CNPJ");
      const std::string mod = Texto(Campos, "mod");
      // mod is kept only when it is all digits and at most 9 long, which fits std::stoi without
      // overflow. Example: "01" gives 1, while "", "AB" or "1234567890" give 55.
      ref.refNF.mod = TextoDigitosNaoVazio(mod) && mod.size() <= 9 ? std::stoi(mod) : 55;
      ref.refNF.serie = Inteiro(Campos, "serie");
      ref.refNF.nNF = Inteiro(Campos, "nNF");
    }
    if (Campos.Campo("refNFP") != nullptr) {
      ref.refNFP.cUF = Inteiro(Campos, "cUF");
      ref.refNFP.AAMM = Texto(Campos, "AAMM");
      ref.refNFP.CNPJCPF = Campos.CNPJouCPF();
      ref.refNFP.IE = Texto(Campos, "IE");
      ref.refNFP.mod = Texto(Campos, "mod");
      ref.refNFP.serie = Inteiro(Campos, "serie");
      ref.refNFP.nNF = Inteiro(Campos, "nNF");
    }
    // refECF is read for every reference; an absent mod gets the converter's fallback.
    ref.refECF.mod = Codigo(Campos, "mod", CodigoParaModeloECFReferenciado);
    ref.refECF.nECF = Texto(Campos, "nECF");
    ref.refECF.nCOO = Texto(Campos, "nCOO");
  });
}

void TNFeR::LerEmit() {
  if (!Campos.Grupo(1, "emit")) return;
  TEmit& emit = NFe.emit;
  emit.CNPJCPF = Campos.CNPJouCPF();
  emit.xNome = Texto(Campos, "xNome");
  emit.xFant = Texto(Campos, "xFant");
  emit.IE = Texto(Campos, "IE");
  emit.IEST = Texto(Campos, "IEST");
  emit.IM = Texto(Campos, "IM");
  emit.CNAE = Texto(Campos, "CNAE");
  // An unknown or absent CRT gets the fallback of CodigoParaRegimeTributario.
  emit.CRT = Codigo(Campos, "CRT", CodigoParaRegimeTributario);
  if (Campos.Grupo(2, "enderEmit")) LerEndereco(emit.enderEmit);
}

// enderEmit or enderDest, the current group; a Brazilian address unless the
// text names another country.
void TNFeR::LerEndereco(TenderEmit& e) {
  e.xLgr = Texto(Campos, "xLgr");
  e.nro = Texto(Campos, "nro");
  e.xCpl = Texto(Campos, "xCpl");
  e.xBairro = Texto(Campos, "xBairro");
  e.cMun = Inteiro(Campos, "cMun");
  e.xMun = Texto(Campos, "xMun");
  e.UF = Texto(Campos, "UF");
  e.CEP = Inteiro(Campos, "CEP");
  e.cPais = Inteiro(Campos, "cPais");
  // Example: a missing cPais reads as 0 and becomes 1058; xPais likewise becomes "BRASIL".
  if (e.cPais == 0) e.cPais = kCodigoPaisBrasil;
  e.xPais = Texto(Campos, "xPais");
  if (e.xPais.empty()) e.xPais = "BRASIL";
  e.fone = Texto(Campos, "fone");
}

void TNFeR::LerAvulsa() {
  if (!Campos.Grupo(1, "avulsa")) return;
  TAvulsa& a = NFe.avulsa;
  a.CNPJ = Texto(Campos, "CNPJ");
  a.xOrgao = Texto(Campos, "xOrgao");
  a.matr = Texto(Campos, "matr");
  a.xAgente = Texto(Campos, "xAgente");
  a.fone = Texto(Campos, "fone");
  a.UF = Texto(Campos, "UF");
  a.nDAR = Texto(Campos, "nDAR");
  a.dEmi = Data(Campos, "dEmi");
  a.vDAR = Valor(Campos, "vDAR");
  a.repEmi = Texto(Campos, "repEmi");
  a.dPag = Data(Campos, "dPag");
}

void TNFeR::LerDest() {
  TDest& dest = NFe.dest;
  if (!Campos.Grupo(1, "dest")) {
    bool ok;
    // Without a dest group the note still gets the indicator of code "9"; the ok flag is not
    // looked at.
    dest.indIEDest = CodigoParaContribuinteICMSDest(ok, "9");
    return;
  }
  dest.CNPJCPF = Campos.CNPJouCPF();
  dest.xNome = Texto(Campos, "xNome");
  dest.IE = Texto(Campos, "IE");
  dest.ISUF = Texto(Campos, "ISUF");
  dest.email = Texto(Campos, "email");
  // idEstrangeiro, indIEDest and IM exist only from 3.00; an older note leaves them unchanged.
  if (Versao() >= 3.00) {
    dest.idEstrangeiro = Texto(Campos, "idEstrangeiro");
    dest.indIEDest = Codigo(Campos, "indIEDest", CodigoParaContribuinteICMSDest);
    dest.IM = Texto(Campos, "IM");
  }
  if (Campos.Grupo(2, "enderDest")) LerEndereco(dest.enderDest);
}

// Serves both retirada and entrega. Unlike LerEndereco, it leaves cPais at 0 and xPais empty when
// they are absent.
void TNFeR::LerLocal(const std::string& Tag, TRetirada& l) {
  if (!Campos.Grupo(1, Tag)) return;
  l.CNPJCPF = Campos.CNPJouCPF();
  l.xNome = Texto(Campos, "xNome");
  l.xLgr = Texto(Campos, "xLgr");
  l.nro = Texto(Campos, "nro");
  l.xCpl = Texto(Campos, "xCpl");
  l.xBairro = Texto(Campos, "xBairro");
  l.cMun = Inteiro(Campos, "cMun");
  l.xMun = Texto(Campos, "xMun");
  l.UF = Texto(Campos, "UF");
  l.CEP = Inteiro(Campos, "CEP");
  l.cPais = Inteiro(Campos, "cPais");
  l.xPais = Texto(Campos, "xPais");
  l.fone = Texto(Campos, "fone");
  l.email = Texto(Campos, "email");
  l.IE = Texto(Campos, "IE");
}

void TNFeR::LerAutXML() {
  NFe.autXML.Clear();
  // Each autXML group at level 1 adds one authorised CNPJ or CPF, in document order.
  Campos.CadaGrupo(1, "autXML", [&] { NFe.autXML.IncluirItem().CNPJCPF = Campos.CNPJouCPF(); });
}

void TNFeR::LerTotal() {
  if (!Campos.Grupo(1, "total")) return;
  // ICMSTot, ISSQNtot and retTrib are each read only when present; they do not depend on one
  // another.
  if (Campos.Grupo(2, "ICMSTot")) {
    TICMSTot& t = NFe.total.ICMSTot;
    t.vBC = Valor(Campos, "vBC");
    t.vICMS = Valor(Campos, "vICMS");
    t.vICMSDeson = Valor(Campos, "vICMSDeson");
    t.vFCPUFDest = Valor(Campos, "vFCPUFDest");
    t.vICMSUFDest = Valor(Campos, "vICMSUFDest");
    t.vICMSUFRemet = Valor(Campos, "vICMSUFRemet");
    t.vFCP = Valor(Campos, "vFCP");
    t.vBCST = Valor(Campos, "vBCST");
    t.vST = Valor(Campos, "vST");
    t.vFCPST = Valor(Campos, "vFCPST");
    t.vFCPSTRet = Valor(Campos, "vFCPSTRet");
    t.qBCMono = Valor(Campos, "qBCMono");
    t.vICMSMono = Valor(Campos, "vICMSMono");
    t.qBCMonoReten = Valor(Campos, "qBCMonoReten");
    t.vICMSMonoReten = Valor(Campos, "vICMSMonoReten");
    t.qBCMonoRet = Valor(Campos, "qBCMonoRet");
    t.vICMSMonoRet = Valor(Campos, "vICMSMonoRet");
    t.vProd = Valor(Campos, "vProd");
    t.vFrete = Valor(Campos, "vFrete");
    t.vSeg = Valor(Campos, "vSeg");
    t.vDesc = Valor(Campos, "vDesc");
    t.vII = Valor(Campos, "vII");
    t.vIPI = Valor(Campos, "vIPI");
    t.vIPIDevol = Valor(Campos, "vIPIDevol");
    t.vPIS = Valor(Campos, "vPIS");
    t.vCOFINS = Valor(Campos, "vCOFINS");
    t.vOutro = Valor(Campos, "vOutro");
    t.vNF = Valor(Campos, "vNF");
    t.vTotTrib = Valor(Campos, "vTotTrib");
  }
  if (Campos.Grupo(2, "ISSQNtot")) {
    TISSQNtot& t = NFe.total.ISSQNtot;
    t.vServ = Valor(Campos, "vServ");
    t.vBC = Valor(Campos, "vBC");
    t.vISS = Valor(Campos, "vISS");
    t.vPIS = Valor(Campos, "vPIS");
    t.vCOFINS = Valor(Campos, "vCOFINS");
    if (Versao() >= 3.00) {
      t.dCompet = Data(Campos, "dCompet");
      t.vDeducao = Valor(Campos, "vDeducao");
      t.vOutro = Valor(Campos, "vOutro");
      t.vDescIncond = Valor(Campos, "vDescIncond");
      t.vDescCond = Valor(Campos, "vDescCond");
      t.vISSRet = Valor(Campos, "vISSRet");
      // Absent means no special regime.
      const std::string regime = Texto(Campos, "cRegTrib");
      bool ok;
      // An absent cRegTrib is read as code "0". Any other text goes through the converter, and its
      // ok flag is ignored.
      t.cRegTrib = CodigoParaRegimeEspecialISSQN(ok, regime.empty() ? "0" : regime);
    }
  }
  if (Campos.Grupo(2, "retTrib")) {
    TretTrib& t = NFe.total.retTrib;
    t.vRetPIS = Valor(Campos, "vRetPIS");
    t.vRetCOFINS = Valor(Campos, "vRetCOFINS");
    t.vRetCSLL = Valor(Campos, "vRetCSLL");
    t.vBCIRRF = Valor(Campos, "vBCIRRF");
    t.vIRRF = Valor(Campos, "vIRRF");
    t.vBCRetPrev = Valor(Campos, "vBCRetPrev");
    t.vRetPrev = Valor(Campos, "vRetPrev");
  }
}

void TNFeR::LerTransp() {
  TTransp& t = NFe.transp;
  // The lists are cleared before the transp check, so a note without transp ends with no trailers
  // or volumes. Its scalar fields are not reset.
  t.reboque.Clear();
  t.vol.Clear();
  if (!Campos.Grupo(1, "transp")) return;
  t.modFrete = Codigo(Campos, "modFrete", CodigoParaModalidadeFrete);
  t.vagao = Texto(Campos, "vagao");
  t.balsa = Texto(Campos, "balsa");
  if (Campos.Grupo(2, "transporta")) {
    t.transporta.CNPJCPF = Campos.CNPJouCPF();
    t.transporta.xNome = Texto(Campos, "xNome");
    t.transporta.IE = Texto(Campos, "IE");
    t.transporta.xEnder = Texto(Campos, "xEnder");
    t.transporta.xMun = Texto(Campos, "xMun");
    t.transporta.UF = Texto(Campos, "UF");
  }
  if (Campos.Grupo(2, "retTransp")) {
    t.retTransp.vServ = Valor(Campos, "vServ");
    t.retTransp.vBCRet = Valor(Campos, "vBCRet");
    t.retTransp.pICMSRet = Valor(Campos, "pICMSRet");
    t.retTransp.vICMSRet = Valor(Campos, "vICMSRet");
    t.retTransp.CFOP = Texto(Campos, "CFOP");
    t.retTransp.cMunFG = Inteiro(Campos, "cMunFG");
  }
  // The one reader serves both veicTransp and each reboque, since they share placa, UF and RNTC.
  auto veiculo = [this](TveicTransp& v) {
    v.placa = Texto(Campos, "placa");
    v.UF = Texto(Campos, "UF");
    v.RNTC = Texto(Campos, "RNTC");
  };
  if (Campos.Grupo(2, "veicTransp")) veiculo(t.veicTransp);
  Campos.CadaGrupo(2, "reboque", [&] { veiculo(t.reboque.IncluirItem()); });
  Campos.CadaGrupo(2, "vol", [&] {
    TVolCollectionItem& vol = t.vol.IncluirItem();
    vol.qVol = Inteiro(Campos, "qVol");
    vol.esp = Texto(Campos, "esp");
    vol.marca = Texto(Campos, "marca");
    vol.nVol = Texto(Campos, "nVol");
    vol.pesoL = Valor(Campos, "pesoL");
    vol.pesoB = Valor(Campos, "pesoB");
    // The seals are the lacres groups at level 3 inside this volume, appended to the new volume's
    // own list.
    Campos.CadaGrupo(3, "lacres",
                     [&] { vol.lacres.IncluirItem().nLacre = Texto(Campos, "nLacre"); });
  });
}

void TNFeR::LerCobr() {
  TCobr& c = NFe.cobr;
  c.dup.Clear();
  if (!Campos.Grupo(1, "cobr")) return;
  if (Campos.Grupo(2, "fat")) {
    c.fat.nFat = Texto(Campos, "nFat");
    c.fat.vOrig = Valor(Campos, "vOrig");
    c.fat.vDesc = Valor(Campos, "vDesc");
    c.fat.vLiq = Valor(Campos, "vLiq");
  }
  Campos.CadaGrupo(2, "dup", [&] {
    TDupCollectionItem& d = c.dup.IncluirItem();
    d.nDup = Texto(Campos, "nDup");
    d.dVenc = Data(Campos, "dVenc");
    d.vDup = Valor(Campos, "vDup");
  });
}

void TNFeR::LerPag() {
  NFe.pag.Clear();
  // Before 3.00 no payments are read, and the list stays cleared.
  if (Versao() < 3.00) return;
  // From 4.00 the payments are the detPag groups of the one pag.
  const bool detPag = Versao() >= 4.00;
  // Example: in 4.00, pag is at level 1, each detPag at 2 and card at 3. In 3.10, each pag at
  // level 1 is one payment and card is at level 2.
  const int32_t nivel = detPag ? 2 : 1;
  if (detPag) {
    if (!Campos.Grupo(1, "pag")) return;
    // vTroco exists only on the single 4.00 pag; a 4.00 note without pag reads no payments at all.
    NFe.pag.vTroco = Valor(Campos, "vTroco");
  }
  Campos.CadaGrupo(nivel, detPag ? "detPag" : "pag", [&] {
    TpagCollectionItem& p = NFe.pag.IncluirItem();
    p.indPag = Codigo(Campos, "indPag", CodigoParaIndicadorPagamento);
    p.tPag = Codigo(Campos, "tPag", CodigoParaMeioPagamento);
    p.xPag = Texto(Campos, "xPag");
    p.vPag = Valor(Campos, "vPag");
    p.dPag = Data(Campos, "dPag");
    p.CNPJPag = Texto(Campos, "CNPJPag");
    p.UFPag = Texto(Campos, "UFPag");
    if (Campos.Grupo(nivel + 1, "card")) {
      p.tpIntegra = Codigo(Campos, "tpIntegra", CodigoParaIntegracaoPagamento);
      p.CNPJ = Texto(Campos, "CNPJ");
      p.tBand = Codigo(Campos, "tBand", CodigoParaOperadoraCartao);
      p.cAut = Texto(Campos, "cAut");
      p.CNPJReceb = Texto(Campos, "CNPJReceb");
      p.idTermPag = Texto(Campos, "idTermPag");
    }
  });
}

void TNFeR::LerInfIntermed() {
  if (!Campos.Grupo(1, "infIntermed")) return;
  NFe.infIntermed.CNPJ = Texto(Campos, "CNPJ");
  NFe.infIntermed.idCadIntTran = Texto(Campos, "idCadIntTran");
}

void TNFeR::LerInfAdic() {
  TInfAdic& a = NFe.infAdic;
  a.obsCont.Clear();
  a.obsFisco.Clear();
  a.procRef.Clear();
  if (!Campos.Grupo(1, "infAdic")) return;
  a.infAdFisco = Texto(Campos, "infAdFisco");
  a.infCpl = Texto(Campos, "infCpl");
  // A generic lambda, because obsCont and obsFisco are distinct list types that share the xCampo
  // attribute and the xTexto field.
  auto observacoes = [this](auto& Lista, const std::string& Tag) {
    Campos.CadaGrupo(2, Tag, [&] {
      auto& o = Lista.IncluirItem();
      o.xCampo = Campos.Atributo("xCampo");
      o.xTexto = Texto(Campos, "xTexto");
    });
  };
  observacoes(a.obsCont, "obsCont");
  observacoes(a.obsFisco, "obsFisco");
  Campos.CadaGrupo(2, "procRef", [&] {
    TprocRefCollectionItem& p = a.procRef.IncluirItem();
    p.nProc = Texto(Campos, "nProc");
    p.indProc = Codigo(Campos, "indProc", CodigoParaOrigemProcesso);
    p.tpAto = Codigo(Campos, "tpAto", CodigoParaTpAto);
  });
}

void TNFeR::LerExporta() {
  if (!Campos.Grupo(1, "exporta")) return;
  TExporta& e = NFe.exporta;
  e.UFEmbarq = Texto(Campos, "UFEmbarq");
  e.xLocEmbarq = Texto(Campos, "xLocEmbarq");
  e.UFSaidaPais = Texto(Campos, "UFSaidaPais");
  e.xLocExporta = Texto(Campos, "xLocExporta");
  e.xLocDespacho = Texto(Campos, "xLocDespacho");
}

void TNFeR::LerCompra() {
  if (!Campos.Grupo(1, "compra")) return;
  NFe.compra.xNEmp = Texto(Campos, "xNEmp");
  NFe.compra.xPed = Texto(Campos, "xPed");
  NFe.compra.xCont = Texto(Campos, "xCont");
}

void TNFeR::LerCana() {
  TCana& c = NFe.cana;
  c.forDia.Clear();
  c.deduc.Clear();
  if (!Campos.Grupo(1, "cana")) return;
  c.safra = Texto(Campos, "safra");
  c.ref = Texto(Campos, "ref");
  c.qTotMes = Decimal(Campos, "qTotMes");
  c.qTotAnt = Decimal(Campos, "qTotAnt");
  c.qTotGer = Decimal(Campos, "qTotGer");
  c.vFor = Valor(Campos, "vFor");
  c.vTotDed = Valor(Campos, "vTotDed");
  c.vLiqFor = Valor(Campos, "vLiqFor");
  Campos.CadaGrupo(2, "forDia", [&] {
    TForDiaCollectionItem& f = c.forDia.IncluirItem();
    // The day is an attribute, not a child element. It goes through InteiroDoCampo, which is given
    // the name "dia".
    f.dia = InteiroDoCampo("dia", Campos.Atributo("dia"));
    f.qtde = Valor(Campos, "qtde");
  });
  Campos.CadaGrupo(2, "deduc", [&] {
    TDeducCollectionItem& d = c.deduc.IncluirItem();
    d.xDed = Texto(Campos, "xDed");
    d.vDed = Valor(Campos, "vDed");
  });
}

void TNFeR::LerInfRespTec() {
  if (!Campos.Grupo(1, "infRespTec")) return;
  TinfRespTec& r = NFe.infRespTec;
  r.CNPJ = Texto(Campos, "CNPJ");
  r.xContato = Texto(Campos, "xContato");
  r.email = Texto(Campos, "email");
  r.fone = Texto(Campos, "fone");
  r.idCSRT = Inteiro(Campos, "idCSRT");
  r.hashCSRT = Texto(Campos, "hashCSRT");
}

// The signature of NFe; a note without one reads empty values.
void TNFeR::LerAssinatura() {
  // Campos moves to the signature part in the signature's own namespace. The three values are
  // taken there before Grupo narrows to Reference, whose URI attribute is read last.
  Campos.Parte(FPartes.Assinatura, TEspaco::Assinatura);
  NFe.Signature.DigestValue = Texto(Campos, "DigestValue");
  NFe.Signature.SignatureValue = Texto(Campos, "SignatureValue");
  NFe.Signature.X509Certificate = Texto(Campos, "X509Certificate");
  Campos.Grupo(1, "SignedInfo");
  Campos.Grupo(2, "Reference");
  NFe.Signature.URI = Campos.Atributo("URI");
}

void TNFeR::LerInfNFeSupl() {
  // Without the supplement, infNFeSupl keeps its previous values.
  if (!Campos.Parte(FPartes.Suplemento, FPartes.Espaco)) return;
  // Written in a CDATA section, which is plain text by now.
  NFe.infNFeSupl.qrCode = Texto(Campos, "qrCode");
  NFe.infNFeSupl.urlChave = Texto(Campos, "urlChave");
}

void TNFeR::LerAgropecuario() {
  if (!Campos.Grupo(1, "agropecuario")) return;
  Tagropecuario& a = NFe.agropecuario;
  // If both groups were present, only defensivo would be read.
  if (Campos.Grupo(2, "defensivo")) {
    a.defensivo.nReceituario = Texto(Campos, "nReceituario");
    a.defensivo.CPFRespTec = Texto(Campos, "CPFRespTec");
  } else if (Campos.Grupo(2, "guiaTransito")) {
    a.guiaTransito.UFGuia = Texto(Campos, "UFGuia");
    a.guiaTransito.tpGuia = CodigoParaTpGuia(Texto(Campos, "tpGuia"));
    a.guiaTransito.serieGuia = Texto(Campos, "serieGuia");
    // nGuia goes through an integer, so leading zeros are dropped. Example: "00123" becomes "123".
    a.guiaTransito.nGuia = std::to_string(Inteiro(Campos, "nGuia"));
  }
}

void TNFeR::LerProtNFe() {
  if (!Campos.Parte(FPartes.Protocolo, FPartes.Espaco)) return;
  TProcNFe& p = NFe.procNFe;
  // The key read here has already been checked against infNFe's Id in ConferirChaveDoProtocolo.
  p.tpAmb = Codigo(Campos, "tpAmb", CodigoParaTipoAmbiente);
  p.verAplic = Texto(Campos, "verAplic");
  p.chNFe = Texto(Campos, "chNFe");
  p.dhRecbto = DataHora(Campos, "dhRecbto");
  p.nProt = Texto(Campos, "nProt");
  p.digVal = Texto(Campos, "digVal");
  p.cStat = Inteiro(Campos, "cStat");
  p.xMotivo = Texto(Campos, "xMotivo");
  p.cMsg = Inteiro(Campos, "cMsg");
  p.xMsg = Texto(Campos, "xMsg");
}

}  // namespace orv

// nfe/document/reader/nfe_reader.cpp - the document frame, identification,
// parties, closing groups, signature and protocol.
#include "nfe/document/reader/nfe_reader.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/xml_content_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/reader/reader_fields.h"

namespace orv {

using namespace nfereader;

namespace {

constexpr int32_t kCodigoPaisBrasil = 1058;

bool TemDigito(const std::string& s) {
  return s.find_first_of("0123456789") != std::string::npos;
}

constexpr std::string_view kInicioCDATA = "<![CDATA[";
constexpr std::string_view kFimCDATA = "]]>";

bool SecaoCDATASemFechamento(const std::string& Texto) {
  for (size_t p = 0; (p = ProcurarTexto(Texto, kInicioCDATA, p)) != std::string::npos;) {
    p = ProcurarTexto(Texto, kFimCDATA, p + kInicioCDATA.size());
    if (p == std::string::npos) return true;
  }
  return false;
}

// While the note is read, Arquivo holds the text of its content; the text
// given comes back however the reading ends.
class TArquivoDeConteudo {
 public:
  TArquivoDeConteudo(std::string& Arquivo, std::string Conteudo)
      : FArquivo(Arquivo), FDado(std::exchange(Arquivo, std::move(Conteudo))) {}
  ~TArquivoDeConteudo() { FArquivo = std::move(FDado); }
  TArquivoDeConteudo(const TArquivoDeConteudo&) = delete;
  TArquivoDeConteudo& operator=(const TArquivoDeConteudo&) = delete;

 private:
  std::string& FArquivo;
  std::string FDado;
};

}  // namespace

TNFeR::TNFeR(TNFe& ANFe) : NFe(ANFe) {}

bool TNFeR::ReadNFeXml() {
  // The fields are cut out of the text of what the XML says: comments,
  // processing instructions, CDATA and the spellings of tags can then not
  // make the note read as another one.
  std::string conteudo, erro;
  // Blanks before the declaration, which XML does not allow, were always
  // read past.
  if (!TextoDoConteudoXml(TrimLeftView(Leitor.Arquivo), conteudo, erro)) RecusarXmlIlegivel(erro);
  TArquivoDeConteudo arquivo(Leitor.Arquivo, std::move(conteudo));
  Leitor.Grupo = Leitor.Arquivo;
  LerInfNFe();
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
  LerSignature();
  LerInfNFeSupl();
  LerAgropecuario();
  LerProtNFe();
  return true;
}

void TNFeR::LerInfNFe() {
  const std::string id = Leitor.LerAtributo("Id", "infNFe");
  if (!TemDigito(id)) throw EOrvNFeException("Não encontrei o atributo: Id");
  NFe.infNFe.Id = id;
  double versao = 0;
  if (TextoParaFloatEstrito(Trim(Leitor.LerAtributo("versao", "infNFe")), versao) != std::errc())
    throw EOrvNFeException("Não encontrei o atributo: versao");
  NFe.infNFe.versao = versao;
  ConferirFechamentoDaNota(Leitor.Arquivo);
}

// A note cut short would read its missing groups and items as absent.
void TNFeR::ConferirFechamentoDaNota(const std::string& Texto) {
  if (ProcurarTexto(Texto, "</infNFe>") == std::string::npos)
    throw EOrvNFeException("Nota sem a tag de fechamento </infNFe>");
}

// What a text that is no XML misses is named as the reading of the text
// named it (an unended CDATA section, the note's or an item's closing tag);
// anything else is told as the parser found it.
void TNFeR::RecusarXmlIlegivel(const std::string& Erro) {
  if (SecaoCDATASemFechamento(Leitor.Arquivo))
    throw EOrvNFeException("Seção <![CDATA[ sem o fechamento ]]>");
  ConferirFechamentoDaNota(Leitor.Arquivo);
  PercorrerItens(Leitor.Arquivo, nullptr);
  throw EOrvNFeException("Não foi possível ler o XML da nota: " + Erro +
                         ". Obtenha de novo o arquivo da nota.");
}

void TNFeR::LerIde() {
  if (!Grupo(Leitor, 1, "ide")) return;
  TIde& ide = NFe.ide;
  ide.cUF = Inteiro(Leitor, "cUF");
  ide.cNF = Inteiro(Leitor, "cNF");
  // The key builder takes -2 as the code 0, so a rewritten note keeps it.
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = Texto(Leitor, "natOp");
  ide.indPag = Codigo(Leitor, "indPag", CodigoParaIndicadorPagamento);
  ide.mod = Inteiro(Leitor, "mod");
  ide.serie = Inteiro(Leitor, "serie");
  ide.nNF = Inteiro(Leitor, "nNF");
  if (Versao() >= 3.00) {
    ide.dhEmi = DataHora(Leitor, "dhEmi");
    ide.dhSaiEnt = DataHora(Leitor, "dhSaiEnt");
  } else {
    ide.dhEmi = Data(Leitor, "dEmi");
    ide.dhSaiEnt = Data(Leitor, "dSaiEnt");
    ide.hSaiEnt = Hora(Leitor, "hSaiEnt");
  }
  ide.tpNF = Codigo(Leitor, "tpNF", CodigoParaEntradaSaidaNF);
  if (Versao() >= 3.00) {
    ide.idDest = Codigo(Leitor, "idDest", CodigoParaLocalDestinoOperacao);
    ide.indFinal = Codigo(Leitor, "indFinal", CodigoParaOperacaoConsumidorFinal);
    ide.indPres = Codigo(Leitor, "indPres", CodigoParaIndicadorPresenca);
  }
  if (Versao() >= 4.00) ide.indIntermed = Codigo(Leitor, "indIntermed", CodigoParaIndIntermed);
  ide.cMunFG = Inteiro(Leitor, "cMunFG");
  ide.tpImp = Codigo(Leitor, "tpImp", CodigoParaTipoImpressao);
  ide.tpEmis = Codigo(Leitor, "tpEmis", CodigoParaTipoEmissao);
  ide.cDV = Inteiro(Leitor, "cDV");
  ide.tpAmb = Codigo(Leitor, "tpAmb", CodigoParaTipoAmbiente);
  ide.finNFe = Codigo(Leitor, "finNFe", CodigoParaFinalidadeNFe);
  ide.procEmi = Codigo(Leitor, "procEmi", CodigoParaAplicativoEmissao);
  ide.verProc = Texto(Leitor, "verProc");
  ide.dhCont = DataHora(Leitor, "dhCont");
  ide.xJust = Texto(Leitor, "xJust");
  LerNFref();
}

void TNFeR::LerNFref() {
  NFe.ide.NFref.Clear();
  for (int32_t n = 1; Grupo(Leitor, 2, "NFref", n); ++n) {
    TNFrefCollectionItem& ref = NFe.ide.NFref.IncluirItem();
    ref.refNFe = Bruto(Leitor, "refNFe");
    ref.refNFeSig = Bruto(Leitor, "refNFeSig");
    ref.refCTe = Bruto(Leitor, "refCTe");
    if (!Texto(Leitor, "refNF").empty()) {
      ref.refNF.cUF = Inteiro(Leitor, "cUF");
      ref.refNF.AAMM = Texto(Leitor, "AAMM");
      ref.refNF.CNPJ = Texto(Leitor, "CNPJ");
      const std::string mod = Texto(Leitor, "mod");
      ref.refNF.mod = TextoDigitosNaoVazio(mod) && mod.size() <= 9 ? std::stoi(mod) : 55;
      ref.refNF.serie = Inteiro(Leitor, "serie");
      ref.refNF.nNF = Inteiro(Leitor, "nNF");
    }
    if (!Texto(Leitor, "refNFP").empty()) {
      ref.refNFP.cUF = Inteiro(Leitor, "cUF");
      ref.refNFP.AAMM = Texto(Leitor, "AAMM");
      ref.refNFP.CNPJCPF = Leitor.LerCNPJouCPF();
      ref.refNFP.IE = Texto(Leitor, "IE");
      ref.refNFP.mod = Texto(Leitor, "mod");
      ref.refNFP.serie = Inteiro(Leitor, "serie");
      ref.refNFP.nNF = Inteiro(Leitor, "nNF");
    }
    ref.refECF.mod = Codigo(Leitor, "mod", CodigoParaModeloECFReferenciado);
    ref.refECF.nECF = Texto(Leitor, "nECF");
    ref.refECF.nCOO = Texto(Leitor, "nCOO");
  }
}

void TNFeR::LerEmit() {
  if (!Grupo(Leitor, 1, "emit")) return;
  TEmit& emit = NFe.emit;
  emit.CNPJCPF = Leitor.LerCNPJouCPF();
  emit.xNome = Texto(Leitor, "xNome");
  emit.xFant = Texto(Leitor, "xFant");
  emit.IE = Texto(Leitor, "IE");
  emit.IEST = Texto(Leitor, "IEST");
  emit.IM = Texto(Leitor, "IM");
  emit.CNAE = Texto(Leitor, "CNAE");
  emit.CRT = Codigo(Leitor, "CRT", CodigoParaRegimeTributario);
  if (Grupo(Leitor, 2, "enderEmit")) LerEndereco(emit.enderEmit);
}

// enderEmit or enderDest, the current group; a Brazilian address unless the
// text names another country.
void TNFeR::LerEndereco(TenderEmit& e) {
  e.xLgr = Texto(Leitor, "xLgr");
  e.nro = Texto(Leitor, "nro");
  e.xCpl = Texto(Leitor, "xCpl");
  e.xBairro = Texto(Leitor, "xBairro");
  e.cMun = Inteiro(Leitor, "cMun");
  e.xMun = Texto(Leitor, "xMun");
  e.UF = Texto(Leitor, "UF");
  e.CEP = Inteiro(Leitor, "CEP");
  e.cPais = Inteiro(Leitor, "cPais");
  if (e.cPais == 0) e.cPais = kCodigoPaisBrasil;
  e.xPais = Texto(Leitor, "xPais");
  if (e.xPais.empty()) e.xPais = "BRASIL";
  e.fone = Texto(Leitor, "fone");
}

void TNFeR::LerAvulsa() {
  if (!Grupo(Leitor, 1, "avulsa")) return;
  TAvulsa& a = NFe.avulsa;
  a.CNPJ = Texto(Leitor, "CNPJ");
  a.xOrgao = Texto(Leitor, "xOrgao");
  a.matr = Texto(Leitor, "matr");
  a.xAgente = Texto(Leitor, "xAgente");
  a.fone = Texto(Leitor, "fone");
  a.UF = Texto(Leitor, "UF");
  a.nDAR = Texto(Leitor, "nDAR");
  a.dEmi = Data(Leitor, "dEmi");
  a.vDAR = Valor(Leitor, "vDAR");
  a.repEmi = Texto(Leitor, "repEmi");
  a.dPag = Data(Leitor, "dPag");
}

void TNFeR::LerDest() {
  TDest& dest = NFe.dest;
  if (!Grupo(Leitor, 1, "dest")) {
    bool ok;
    dest.indIEDest = CodigoParaContribuinteICMSDest(ok, "9");
    return;
  }
  dest.CNPJCPF = Leitor.LerCNPJouCPF();
  dest.xNome = Texto(Leitor, "xNome");
  dest.IE = Texto(Leitor, "IE");
  dest.ISUF = Texto(Leitor, "ISUF");
  dest.email = Texto(Leitor, "email");
  if (Versao() >= 3.00) {
    dest.idEstrangeiro = Texto(Leitor, "idEstrangeiro");
    dest.indIEDest = Codigo(Leitor, "indIEDest", CodigoParaContribuinteICMSDest);
    dest.IM = Texto(Leitor, "IM");
  }
  if (Grupo(Leitor, 2, "enderDest")) LerEndereco(dest.enderDest);
}

void TNFeR::LerLocal(const std::string& Tag, TRetirada& l) {
  if (!Grupo(Leitor, 1, Tag)) return;
  l.CNPJCPF = Leitor.LerCNPJouCPF();
  l.xNome = Texto(Leitor, "xNome");
  l.xLgr = Texto(Leitor, "xLgr");
  l.nro = Texto(Leitor, "nro");
  l.xCpl = Texto(Leitor, "xCpl");
  l.xBairro = Texto(Leitor, "xBairro");
  l.cMun = Inteiro(Leitor, "cMun");
  l.xMun = Texto(Leitor, "xMun");
  l.UF = Texto(Leitor, "UF");
  l.CEP = Inteiro(Leitor, "CEP");
  l.cPais = Inteiro(Leitor, "cPais");
  l.xPais = Texto(Leitor, "xPais");
  l.fone = Texto(Leitor, "fone");
  l.email = Texto(Leitor, "email");
  l.IE = Texto(Leitor, "IE");
}

void TNFeR::LerAutXML() {
  NFe.autXML.Clear();
  for (int32_t n = 1; Grupo(Leitor, 1, "autXML", n); ++n)
    NFe.autXML.IncluirItem().CNPJCPF = Leitor.LerCNPJouCPF();
}

void TNFeR::LerTotal() {
  if (!Grupo(Leitor, 1, "total")) return;
  if (Grupo(Leitor, 2, "ICMSTot")) {
    TICMSTot& t = NFe.total.ICMSTot;
    t.vBC = Valor(Leitor, "vBC");
    t.vICMS = Valor(Leitor, "vICMS");
    t.vICMSDeson = Valor(Leitor, "vICMSDeson");
    t.vFCPUFDest = Valor(Leitor, "vFCPUFDest");
    t.vICMSUFDest = Valor(Leitor, "vICMSUFDest");
    t.vICMSUFRemet = Valor(Leitor, "vICMSUFRemet");
    t.vFCP = Valor(Leitor, "vFCP");
    t.vBCST = Valor(Leitor, "vBCST");
    t.vST = Valor(Leitor, "vST");
    t.vFCPST = Valor(Leitor, "vFCPST");
    t.vFCPSTRet = Valor(Leitor, "vFCPSTRet");
    t.qBCMono = Valor(Leitor, "qBCMono");
    t.vICMSMono = Valor(Leitor, "vICMSMono");
    t.qBCMonoReten = Valor(Leitor, "qBCMonoReten");
    t.vICMSMonoReten = Valor(Leitor, "vICMSMonoReten");
    t.qBCMonoRet = Valor(Leitor, "qBCMonoRet");
    t.vICMSMonoRet = Valor(Leitor, "vICMSMonoRet");
    t.vProd = Valor(Leitor, "vProd");
    t.vFrete = Valor(Leitor, "vFrete");
    t.vSeg = Valor(Leitor, "vSeg");
    t.vDesc = Valor(Leitor, "vDesc");
    t.vII = Valor(Leitor, "vII");
    t.vIPI = Valor(Leitor, "vIPI");
    t.vIPIDevol = Valor(Leitor, "vIPIDevol");
    t.vPIS = Valor(Leitor, "vPIS");
    t.vCOFINS = Valor(Leitor, "vCOFINS");
    t.vOutro = Valor(Leitor, "vOutro");
    t.vNF = Valor(Leitor, "vNF");
    t.vTotTrib = Valor(Leitor, "vTotTrib");
  }
  if (Grupo(Leitor, 2, "ISSQNtot")) {
    TISSQNtot& t = NFe.total.ISSQNtot;
    t.vServ = Valor(Leitor, "vServ");
    t.vBC = Valor(Leitor, "vBC");
    t.vISS = Valor(Leitor, "vISS");
    t.vPIS = Valor(Leitor, "vPIS");
    t.vCOFINS = Valor(Leitor, "vCOFINS");
    if (Versao() >= 3.00) {
      t.dCompet = Data(Leitor, "dCompet");
      t.vDeducao = Valor(Leitor, "vDeducao");
      t.vOutro = Valor(Leitor, "vOutro");
      t.vDescIncond = Valor(Leitor, "vDescIncond");
      t.vDescCond = Valor(Leitor, "vDescCond");
      t.vISSRet = Valor(Leitor, "vISSRet");
      // Absent means no special regime.
      const std::string regime = Texto(Leitor, "cRegTrib");
      bool ok;
      t.cRegTrib = CodigoParaRegimeEspecialISSQN(ok, regime.empty() ? "0" : regime);
    }
  }
  if (Grupo(Leitor, 2, "retTrib")) {
    TretTrib& t = NFe.total.retTrib;
    t.vRetPIS = Valor(Leitor, "vRetPIS");
    t.vRetCOFINS = Valor(Leitor, "vRetCOFINS");
    t.vRetCSLL = Valor(Leitor, "vRetCSLL");
    t.vBCIRRF = Valor(Leitor, "vBCIRRF");
    t.vIRRF = Valor(Leitor, "vIRRF");
    t.vBCRetPrev = Valor(Leitor, "vBCRetPrev");
    t.vRetPrev = Valor(Leitor, "vRetPrev");
  }
}

void TNFeR::LerTransp() {
  TTransp& t = NFe.transp;
  t.reboque.Clear();
  t.vol.Clear();
  if (!Grupo(Leitor, 1, "transp")) return;
  t.modFrete = Codigo(Leitor, "modFrete", CodigoParaModalidadeFrete);
  t.vagao = Texto(Leitor, "vagao");
  t.balsa = Texto(Leitor, "balsa");
  if (Grupo(Leitor, 2, "transporta")) {
    t.transporta.CNPJCPF = Leitor.LerCNPJouCPF();
    t.transporta.xNome = Texto(Leitor, "xNome");
    t.transporta.IE = Texto(Leitor, "IE");
    t.transporta.xEnder = Texto(Leitor, "xEnder");
    t.transporta.xMun = Texto(Leitor, "xMun");
    t.transporta.UF = Texto(Leitor, "UF");
  }
  if (Grupo(Leitor, 2, "retTransp")) {
    t.retTransp.vServ = Valor(Leitor, "vServ");
    t.retTransp.vBCRet = Valor(Leitor, "vBCRet");
    t.retTransp.pICMSRet = Valor(Leitor, "pICMSRet");
    t.retTransp.vICMSRet = Valor(Leitor, "vICMSRet");
    t.retTransp.CFOP = Texto(Leitor, "CFOP");
    t.retTransp.cMunFG = Inteiro(Leitor, "cMunFG");
  }
  auto veiculo = [this](TveicTransp& v) {
    v.placa = Texto(Leitor, "placa");
    v.UF = Texto(Leitor, "UF");
    v.RNTC = Texto(Leitor, "RNTC");
  };
  if (Grupo(Leitor, 2, "veicTransp")) veiculo(t.veicTransp);
  for (int32_t n = 1; Grupo(Leitor, 2, "reboque", n); ++n) veiculo(t.reboque.IncluirItem());
  for (int32_t n = 1; Grupo(Leitor, 2, "vol", n); ++n) {
    TVolCollectionItem& vol = t.vol.IncluirItem();
    vol.qVol = Inteiro(Leitor, "qVol");
    vol.esp = Texto(Leitor, "esp");
    vol.marca = Texto(Leitor, "marca");
    vol.nVol = Texto(Leitor, "nVol");
    vol.pesoL = Valor(Leitor, "pesoL");
    vol.pesoB = Valor(Leitor, "pesoB");
    for (int32_t m = 1; Grupo(Leitor, 3, "lacres", m); ++m)
      vol.lacres.IncluirItem().nLacre = Texto(Leitor, "nLacre");
  }
}

void TNFeR::LerCobr() {
  TCobr& c = NFe.cobr;
  c.dup.Clear();
  if (!Grupo(Leitor, 1, "cobr")) return;
  if (Grupo(Leitor, 1, "fat")) {
    c.fat.nFat = Texto(Leitor, "nFat");
    c.fat.vOrig = Valor(Leitor, "vOrig");
    c.fat.vDesc = Valor(Leitor, "vDesc");
    c.fat.vLiq = Valor(Leitor, "vLiq");
  }
  for (int32_t n = 1; Grupo(Leitor, 1, "dup", n); ++n) {
    TDupCollectionItem& d = c.dup.IncluirItem();
    d.nDup = Texto(Leitor, "nDup");
    d.dVenc = Data(Leitor, "dVenc");
    d.vDup = Valor(Leitor, "vDup");
  }
}

void TNFeR::LerPag() {
  NFe.pag.Clear();
  if (Versao() < 3.00) return;
  std::string repetido = "pag";
  if (Versao() >= 4.00) {
    repetido = "detPag";
    if (Grupo(Leitor, 1, "pag")) NFe.pag.vTroco = Valor(Leitor, "vTroco");
  }
  for (int32_t n = 1; Grupo(Leitor, 1, repetido, n); ++n) {
    TpagCollectionItem& p = NFe.pag.IncluirItem();
    p.indPag = Codigo(Leitor, "indPag", CodigoParaIndicadorPagamento);
    p.tPag = Codigo(Leitor, "tPag", CodigoParaMeioPagamento);
    p.xPag = Texto(Leitor, "xPag");
    p.vPag = Valor(Leitor, "vPag");
    p.dPag = Data(Leitor, "dPag");
    p.CNPJPag = Texto(Leitor, "CNPJPag");
    p.UFPag = Texto(Leitor, "UFPag");
    if (Grupo(Leitor, 2, "card")) {
      p.tpIntegra = Codigo(Leitor, "tpIntegra", CodigoParaIntegracaoPagamento);
      p.CNPJ = Texto(Leitor, "CNPJ");
      p.tBand = Codigo(Leitor, "tBand", CodigoParaOperadoraCartao);
      p.cAut = Texto(Leitor, "cAut");
      p.CNPJReceb = Texto(Leitor, "CNPJReceb");
      p.idTermPag = Texto(Leitor, "idTermPag");
    }
  }
}

void TNFeR::LerInfIntermed() {
  if (!Grupo(Leitor, 1, "infIntermed")) return;
  NFe.infIntermed.CNPJ = Texto(Leitor, "CNPJ");
  NFe.infIntermed.idCadIntTran = Texto(Leitor, "idCadIntTran");
}

void TNFeR::LerInfAdic() {
  TInfAdic& a = NFe.infAdic;
  a.obsCont.Clear();
  a.obsFisco.Clear();
  a.procRef.Clear();
  if (!Grupo(Leitor, 1, "infAdic")) return;
  a.infAdFisco = Texto(Leitor, "infAdFisco");
  a.infCpl = Texto(Leitor, "infCpl");
  auto observacoes = [this](auto& Lista, const std::string& Tag) {
    for (int32_t n = 1; Grupo(Leitor, 2, Tag, n); ++n) {
      auto& o = Lista.IncluirItem();
      o.xCampo = Leitor.LerAtributo("xCampo", Tag);
      o.xTexto = Texto(Leitor, "xTexto");
    }
  };
  observacoes(a.obsCont, "obsCont");
  observacoes(a.obsFisco, "obsFisco");
  for (int32_t n = 1; Grupo(Leitor, 2, "procRef", n); ++n) {
    TprocRefCollectionItem& p = a.procRef.IncluirItem();
    p.nProc = Texto(Leitor, "nProc");
    p.indProc = Codigo(Leitor, "indProc", CodigoParaOrigemProcesso);
    p.tpAto = Codigo(Leitor, "tpAto", CodigoParaTpAto);
  }
}

void TNFeR::LerExporta() {
  if (!Grupo(Leitor, 1, "exporta")) return;
  TExporta& e = NFe.exporta;
  e.UFEmbarq = Texto(Leitor, "UFEmbarq");
  e.xLocEmbarq = Texto(Leitor, "xLocEmbarq");
  e.UFSaidaPais = Texto(Leitor, "UFSaidaPais");
  e.xLocExporta = Texto(Leitor, "xLocExporta");
  e.xLocDespacho = Texto(Leitor, "xLocDespacho");
}

void TNFeR::LerCompra() {
  if (!Grupo(Leitor, 1, "compra")) return;
  NFe.compra.xNEmp = Texto(Leitor, "xNEmp");
  NFe.compra.xPed = Texto(Leitor, "xPed");
  NFe.compra.xCont = Texto(Leitor, "xCont");
}

void TNFeR::LerCana() {
  TCana& c = NFe.cana;
  c.forDia.Clear();
  c.deduc.Clear();
  if (!Grupo(Leitor, 1, "cana")) return;
  c.safra = Texto(Leitor, "safra");
  c.ref = Texto(Leitor, "ref");
  c.qTotMes = Decimal(Leitor, "qTotMes");
  c.qTotAnt = Decimal(Leitor, "qTotAnt");
  c.qTotGer = Decimal(Leitor, "qTotGer");
  c.vFor = Valor(Leitor, "vFor");
  c.vTotDed = Valor(Leitor, "vTotDed");
  c.vLiqFor = Valor(Leitor, "vLiqFor");
  for (int32_t n = 1; Grupo(Leitor, 2, "forDia", n); ++n) {
    TForDiaCollectionItem& f = c.forDia.IncluirItem();
    f.dia = InteiroDoCampo("dia", Leitor.LerAtributo("dia", "forDia"));
    f.qtde = Valor(Leitor, "qtde");
  }
  for (int32_t n = 1; Grupo(Leitor, 2, "deduc", n); ++n) {
    TDeducCollectionItem& d = c.deduc.IncluirItem();
    d.xDed = Texto(Leitor, "xDed");
    d.vDed = Valor(Leitor, "vDed");
  }
}

void TNFeR::LerInfRespTec() {
  if (!Grupo(Leitor, 1, "infRespTec")) return;
  TinfRespTec& r = NFe.infRespTec;
  r.CNPJ = Texto(Leitor, "CNPJ");
  r.xContato = Texto(Leitor, "xContato");
  r.email = Texto(Leitor, "email");
  r.fone = Texto(Leitor, "fone");
  r.idCSRT = Inteiro(Leitor, "idCSRT");
  r.hashCSRT = Texto(Leitor, "hashCSRT");
}

void TNFeR::LerSignature() {
  Leitor.Grupo = Leitor.Arquivo;
  NFe.Signature.URI = Leitor.LerAtributo("URI", "Reference");
  NFe.Signature.DigestValue = Texto(Leitor, "DigestValue");
  NFe.Signature.SignatureValue = Texto(Leitor, "SignatureValue");
  NFe.Signature.X509Certificate = Texto(Leitor, "X509Certificate");
}

void TNFeR::LerInfNFeSupl() {
  if (!Grupo(Leitor, 1, "infNFeSupl")) return;
  // Written in a CDATA section, which is plain text by now.
  NFe.infNFeSupl.qrCode = Texto(Leitor, "qrCode");
  NFe.infNFeSupl.urlChave = Texto(Leitor, "urlChave");
}

void TNFeR::LerAgropecuario() {
  if (!Grupo(Leitor, 1, "agropecuario")) return;
  Tagropecuario& a = NFe.agropecuario;
  if (Grupo(Leitor, 2, "defensivo")) {
    a.defensivo.nReceituario = Texto(Leitor, "nReceituario");
    a.defensivo.CPFRespTec = Texto(Leitor, "CPFRespTec");
  } else if (Grupo(Leitor, 2, "guiaTransito")) {
    a.guiaTransito.UFGuia = Texto(Leitor, "UFGuia");
    a.guiaTransito.tpGuia = CodigoParaTpGuia(Texto(Leitor, "tpGuia"));
    a.guiaTransito.serieGuia = Texto(Leitor, "serieGuia");
    a.guiaTransito.nGuia = std::to_string(Inteiro(Leitor, "nGuia"));
  }
}

void TNFeR::LerProtNFe() {
  if (!Grupo(Leitor, 1, "protNFe")) return;
  TProcNFe& p = NFe.procNFe;
  p.tpAmb = Codigo(Leitor, "tpAmb", CodigoParaTipoAmbiente);
  p.verAplic = Texto(Leitor, "verAplic");
  p.chNFe = Texto(Leitor, "chNFe");
  p.dhRecbto = DataHora(Leitor, "dhRecbto");
  p.nProt = Texto(Leitor, "nProt");
  p.digVal = Texto(Leitor, "digVal");
  p.cStat = Inteiro(Leitor, "cStat");
  p.xMotivo = Texto(Leitor, "xMotivo");
  p.cMsg = Inteiro(Leitor, "cMsg");
  p.xMsg = Texto(Leitor, "xMsg");
}

}  // namespace orv

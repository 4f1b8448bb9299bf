// nfe/document/reader/nfe_reader_items.cpp - the items: product, its groups
// and the taxes. Items are cut out of the text between the first item and
// the totals and numbered by the nItem attribute of their start tag.
#include <string_view>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/reader/reader_fields.h"

namespace orv {

using namespace nfereader;

namespace {

// An item starts with "<det" and a blank, whatever its attributes and their
// quotes; "<detExport" and "<detPag" do not.
constexpr std::string_view kInicioItem = "<det ";
constexpr std::string_view kFimItem = "</det>";

}  // namespace

void TNFeR::LerItens() {
  const std::string arquivo = Leitor.Arquivo;
  NFe.det.Clear();
  PercorrerItens(arquivo, [this](const std::string& Texto, const std::string& Numero) {
    LerItem(Texto, Numero);
  });
  Leitor.Arquivo = arquivo;
}

void TNFeR::PercorrerItens(const std::string& Texto, const TAoItem& AoItem) {
  const size_t inicio = ProcurarTexto(Texto, kInicioItem);
  const size_t total = ProcurarTexto(Texto, "<total");
  if (inicio == std::string::npos || total == std::string::npos || total <= inicio) return;
  const std::string resto = Texto.substr(inicio, total - inicio);

  // Each item is read where it stands; the search goes on after it.
  for (size_t p = 0; (p = ProcurarTexto(resto, kInicioItem, p)) != std::string::npos;) {
    // The number is the one of the item's own start tag.
    Leitor.Grupo = resto.substr(p, resto.find('>', p) - p);
    const std::string numero = Leitor.LerAtributo("nItem");
    // An item that the next one or the totals cut short would lose itself
    // or the next one.
    const size_t fim = ProcurarTexto(resto, kFimItem, p);
    if (fim == std::string::npos || ProcurarTexto(resto, kInicioItem, p + 1) < fim)
      throw EOrvNFeException("Item " + numero + " sem a tag de fechamento " + std::string(kFimItem));
    const std::string texto = resto.substr(p, fim + kFimItem.size() - p);
    p += texto.size();
    if (AoItem) AoItem(texto, numero);
  }
}

void TNFeR::LerItem(const std::string& TextoItem, const std::string& NumeroItem) {
  const int32_t nItem = StrToInt(NumeroItem);
  Leitor.Arquivo = "Item " + TextoItem;
  Leitor.ExtrairGrupo(1, "det", "det");
  TDetCollectionItem& item = NFe.det.IncluirItem();
  item.prod.nItem = nItem;
  item.infAdProd = Texto(Leitor, "infAdProd");
  if (Grupo(Leitor, 2, "prod")) LerProd(item.prod);
  if (Grupo(Leitor, 2, "imposto")) LerImposto(item);
  if (Grupo(Leitor, 2, "impostoDevol")) {
    item.pDevol = Valor(Leitor, "pDevol");
    if (Grupo(Leitor, 3, "IPI")) item.vIPIDevol = Valor(Leitor, "vIPIDevol");
  }
  LerObsItem(item);
}

void TNFeR::LerProd(TProd& p) {
  p.cProd = Texto(Leitor, "cProd");
  p.cEAN = Texto(Leitor, "cEAN");
  p.cBarra = Texto(Leitor, "cBarra");
  p.xProd = Texto(Leitor, "xProd");
  p.NCM = Texto(Leitor, "NCM");
  p.CEST = Texto(Leitor, "CEST");
  if (Versao() >= 4.00) {
    p.indEscala = Codigo(Leitor, "indEscala", CodigoParaIndEscala);
    p.CNPJFab = Texto(Leitor, "CNPJFab");
    p.cBenef = Texto(Leitor, "cBenef");
  }
  p.EXTIPI = Texto(Leitor, "EXTIPI");
  p.AtribuirCFOP(Texto(Leitor, "CFOP"));
  p.uCom = Texto(Leitor, "uCom");
  p.qCom = Decimal(Leitor, "qCom");
  p.vUnCom = Decimal(Leitor, "vUnCom");
  p.vProd = Valor(Leitor, "vProd");
  p.cEANTrib = Texto(Leitor, "cEANTrib");
  p.cBarraTrib = Texto(Leitor, "cBarraTrib");
  p.uTrib = Texto(Leitor, "uTrib");
  p.qTrib = Decimal(Leitor, "qTrib");
  p.vUnTrib = Decimal(Leitor, "vUnTrib");
  p.vFrete = Valor(Leitor, "vFrete");
  p.vSeg = Valor(Leitor, "vSeg");
  p.vDesc = Valor(Leitor, "vDesc");
  p.vOutro = Valor(Leitor, "vOutro");
  p.indTot = Codigo(Leitor, "indTot", CodigoParaComposicaoTotalItem);
  p.xPed = Texto(Leitor, "xPed");
  p.nItemPed = Texto(Leitor, "nItemPed");
  p.nFCI = Texto(Leitor, "nFCI");
  p.nRECOPI = Texto(Leitor, "nRECOPI");

  p.gCred.Clear();
  if (Versao() >= 4.00) {
    for (int32_t n = 1; Grupo(Leitor, 3, "gCred", n); ++n) {
      TCredPresumidoCollectionItem& g = p.gCred.IncluirItem();
      g.cCredPresumido = Texto(Leitor, "cCredPresumido");
      g.pCredPresumido = Decimal(Leitor, "pCredPresumido");
      g.vCredPresumido = Decimal(Leitor, "vCredPresumido");
    }
  }
  p.NVE.Clear();
  for (int32_t n = 1; Grupo(Leitor, 3, "NVE", n); ++n) p.NVE.IncluirItem().NVE = Texto(Leitor, "NVE");
  LerDI(p);
  LerDetExport(p);
  LerRastroEMed(p);
  LerArma(p);
  if (Grupo(Leitor, 3, "veicProd")) LerVeicProd(p.veicProd);
  if (Grupo(Leitor, 3, "comb")) LerComb(p.comb);
}

void TNFeR::LerDI(TProd& p) {
  p.DI.Clear();
  for (int32_t n = 1; Grupo(Leitor, 3, "DI", n); ++n) {
    TDICollectionItem& di = p.DI.IncluirItem();
    di.nDI = Texto(Leitor, "nDI");
    di.dDI = Data(Leitor, "dDI");
    di.xLocDesemb = Texto(Leitor, "xLocDesemb");
    di.UFDesemb = Texto(Leitor, "UFDesemb");
    di.dDesemb = Data(Leitor, "dDesemb");
    di.tpViaTransp = CodigoInteiro(Leitor, "tpViaTransp", CodigoParaViaTransporteImportacao);
    di.vAFRMM = Valor(Leitor, "vAFRMM");
    di.tpIntermedio = CodigoInteiro(Leitor, "tpIntermedio", CodigoParaFormaImportacao);
    di.CNPJCPF = Leitor.LerCNPJouCPF();
    di.UFTerceiro = Texto(Leitor, "UFTerceiro");
    di.cExportador = Texto(Leitor, "cExportador");
    for (int32_t m = 1; Grupo(Leitor, 4, "adi", m); ++m) {
      TAdiCollectionItem& adi = di.adi.IncluirItem();
      adi.nAdicao = Inteiro(Leitor, "nAdicao");
      adi.nSeqAdic = Inteiro(Leitor, "nSeqAdic");
      adi.cFabricante = Texto(Leitor, "cFabricante");
      adi.vDescDI = Valor(Leitor, "vDescDI");
      adi.nDraw = Texto(Leitor, "nDraw");
    }
  }
}

void TNFeR::LerDetExport(TProd& p) {
  p.detExport.Clear();
  for (int32_t n = 1; Grupo(Leitor, 3, "detExport", n); ++n) {
    TdetExportCollectionItem& d = p.detExport.IncluirItem();
    d.nDraw = Texto(Leitor, "nDraw");
    // An absent exportInd reads as empty values.
    Leitor.ExtrairGrupo(4, "exportInd");
    d.nRE = Texto(Leitor, "nRE");
    d.chNFe = Texto(Leitor, "chNFe");
    d.qExport = Valor(Leitor, "qExport");
  }
}

void TNFeR::LerRastroEMed(TProd& p) {
  p.rastro.Clear();
  for (int32_t n = 1; Grupo(Leitor, 3, "rastro", n); ++n) {
    TRastroCollectionItem& r = p.rastro.IncluirItem();
    r.nLote = Texto(Leitor, "nLote");
    r.qLote = Valor(Leitor, "qLote");
    r.dFab = Data(Leitor, "dFab");
    r.dVal = Data(Leitor, "dVal");
    r.cAgreg = Texto(Leitor, "cAgreg");
  }
  p.med.Clear();
  for (int32_t n = 1; Grupo(Leitor, 3, "med", n); ++n) {
    TmedCollectionItem& m = p.med.IncluirItem();
    m.cProdANVISA = Texto(Leitor, "cProdANVISA");
    m.xMotivoIsencao = Texto(Leitor, "xMotivoIsencao");
    m.nLote = Texto(Leitor, "nLote");
    m.qLote = Valor(Leitor, "qLote");
    m.dFab = Data(Leitor, "dFab");
    m.dVal = Data(Leitor, "dVal");
    m.vPMC = Valor(Leitor, "vPMC");
  }
}

void TNFeR::LerArma(TProd& p) {
  p.arma.Clear();
  for (int32_t n = 1; Grupo(Leitor, 3, "arma", n); ++n) {
    TarmaCollectionItem& a = p.arma.IncluirItem();
    a.tpArma = Codigo(Leitor, "tpArma", CodigoParaTipoArma);
    a.nSerie = Texto(Leitor, "nSerie");
    a.nCano = Texto(Leitor, "nCano");
    a.descr = Texto(Leitor, "descr");
  }
}

void TNFeR::LerVeicProd(TveicProd& v) {
  v.tpOp = Codigo(Leitor, "tpOp", CodigoParaTipoOperacao);
  v.chassi = Texto(Leitor, "chassi");
  v.cCor = Texto(Leitor, "cCor");
  v.xCor = Texto(Leitor, "xCor");
  v.pot = Texto(Leitor, "pot");
  v.cilin = Texto(Leitor, "cilin");
  v.pesoL = Texto(Leitor, "pesoL");
  v.pesoB = Texto(Leitor, "pesoB");
  v.nSerie = Texto(Leitor, "nSerie");
  v.tpComb = Texto(Leitor, "tpComb");
  v.nMotor = Texto(Leitor, "nMotor");
  v.CMT = Texto(Leitor, "CMT");
  v.dist = Texto(Leitor, "dist");
  v.anoMod = Inteiro(Leitor, "anoMod");
  v.anoFab = Inteiro(Leitor, "anoFab");
  v.tpPint = Texto(Leitor, "tpPint");
  v.tpVeic = Inteiro(Leitor, "tpVeic");
  v.espVeic = Inteiro(Leitor, "espVeic");
  v.VIN = Texto(Leitor, "VIN");
  v.condVeic = Codigo(Leitor, "condVeic", CodigoParaCondicaoVeiculo);
  v.cMod = Texto(Leitor, "cMod");
  v.cCorDENATRAN = Texto(Leitor, "cCorDENATRAN");
  v.lota = Inteiro(Leitor, "lota");
  v.tpRest = Inteiro(Leitor, "tpRest");
}

void TNFeR::LerComb(TComb& c) {
  c.cProdANP = Inteiro(Leitor, "cProdANP");
  c.pMixGN = Valor(Leitor, "pMixGN");
  c.descANP = Texto(Leitor, "descANP");
  c.pGLP = Valor(Leitor, "pGLP");
  c.pGNn = Valor(Leitor, "pGNn");
  c.pGNi = Valor(Leitor, "pGNi");
  c.vPart = Valor(Leitor, "vPart");
  c.CODIF = Texto(Leitor, "CODIF");
  c.qTemp = Valor(Leitor, "qTemp");
  // Tags compare without regard to case: UFCons and ICMSCons' UFcons are the
  // same first element.
  c.UFCons = Texto(Leitor, "UFCons");
  c.ICMSCons.UFcons = c.UFCons;
  c.pBio = Valor(Leitor, "pBio");
  c.origComb.Clear();
  for (int32_t n = 1; Grupo(Leitor, 4, "origComb", n); ++n) {
    TorigCombCollectionItem& o = c.origComb.IncluirItem();
    o.indImport = Codigo(Leitor, "indImport", CodigoParaIndImport);
    o.cUFOrig = Inteiro(Leitor, "cUFOrig");
    o.pOrig = Valor(Leitor, "pOrig");
  }
  if (Grupo(Leitor, 4, "CIDE")) {
    c.CIDE.qBCProd = Valor(Leitor, "qBCProd");
    c.CIDE.vAliqProd = Valor(Leitor, "vAliqProd");
    c.CIDE.vCIDE = Valor(Leitor, "vCIDE");
  }
  if (Grupo(Leitor, 4, "encerrante")) {
    c.encerrante.nBico = Inteiro(Leitor, "nBico");
    c.encerrante.nBomba = Inteiro(Leitor, "nBomba");
    c.encerrante.nTanque = Inteiro(Leitor, "nTanque");
    c.encerrante.vEncIni = Valor(Leitor, "vEncIni");
    c.encerrante.vEncFin = Valor(Leitor, "vEncFin");
  }
  if (Grupo(Leitor, 4, "ICMSComb")) {
    c.ICMSComb.vBCICMS = Valor(Leitor, "vBCICMS");
    c.ICMSComb.vICMS = Valor(Leitor, "vICMS");
    c.ICMSComb.vBCICMSST = Valor(Leitor, "vBCICMSST");
    c.ICMSComb.vICMSST = Valor(Leitor, "vICMSST");
  }
  if (Grupo(Leitor, 4, "ICMSInter")) {
    c.ICMSInter.vBCICMSSTDest = Valor(Leitor, "vBCICMSSTDest");
    c.ICMSInter.vICMSSTDest = Valor(Leitor, "vICMSSTDest");
  }
  if (Grupo(Leitor, 4, "ICMSCons")) {
    c.ICMSCons.vBCICMSSTCons = Valor(Leitor, "vBCICMSSTCons");
    c.ICMSCons.vICMSSTCons = Valor(Leitor, "vICMSSTCons");
  }
}

void TNFeR::LerImposto(TDetCollectionItem& item) {
  TImposto& imp = item.imposto;
  imp.vTotTrib = Valor(Leitor, "vTotTrib");
  if (Grupo(Leitor, 3, "ICMS")) LerICMS(imp.ICMS);
  if (Grupo(Leitor, 3, "ICMSUFDest")) {
    TICMSUFDest& d = imp.ICMSUFDest;
    d.vBCUFDest = Valor(Leitor, "vBCUFDest");
    d.vBCFCPUFDest = Valor(Leitor, "vBCFCPUFDest");
    d.pFCPUFDest = Valor(Leitor, "pFCPUFDest");
    d.pICMSUFDest = Valor(Leitor, "pICMSUFDest");
    d.pICMSInter = Valor(Leitor, "pICMSInter");
    d.pICMSInterPart = Valor(Leitor, "pICMSInterPart");
    d.vFCPUFDest = Valor(Leitor, "vFCPUFDest");
    d.vICMSUFDest = Valor(Leitor, "vICMSUFDest");
    d.vICMSUFRemet = Valor(Leitor, "vICMSUFRemet");
  }
  if (Grupo(Leitor, 3, "IPI")) LerIPI(imp.IPI);
  if (Grupo(Leitor, 3, "II")) {
    imp.II.vBC = Valor(Leitor, "vBC");
    imp.II.vDespAdu = Valor(Leitor, "vDespAdu");
    imp.II.vII = Valor(Leitor, "vII");
    imp.II.vIOF = Valor(Leitor, "vIOF");
  }
  LerPISeCOFINS(imp);
  if (Grupo(Leitor, 3, "ISSQN")) LerISSQN(imp.ISSQN);
}

// Every field by its tag from the whole ICMS group, whichever inner group of
// the situation holds it.
void TNFeR::LerICMS(TICMS& i) {
  i.orig = Codigo(Leitor, "orig", CodigoParaOrigemItemNFe);
  i.CST = Codigo(Leitor, "CST", CodigoParaSituacaoTributariaICMS);
  i.CSOSN = CodigoInteiro(Leitor, "CSOSN", CodigoParaSituacaoSimplesNacional);
  i.modBC = Codigo(Leitor, "modBC", CodigoParaModalidadeBaseICMS);
  i.pRedBC = Valor(Leitor, "pRedBC");
  i.cBenefRBC = Texto(Leitor, "cBenefRBC");
  i.vBC = Valor(Leitor, "vBC");
  i.pICMS = Valor(Leitor, "pICMS");
  i.vICMSOp = Valor(Leitor, "vICMSOp");
  i.pDif = Valor(Leitor, "pDif");
  i.vICMSDif = Valor(Leitor, "vICMSDif");
  i.vICMS = Valor(Leitor, "vICMS");
  i.vBCFCP = Valor(Leitor, "vBCFCP");
  i.pFCP = Valor(Leitor, "pFCP");
  i.vFCP = Valor(Leitor, "vFCP");
  i.pFCPDif = Valor(Leitor, "pFCPDif");
  i.vFCPDif = Valor(Leitor, "vFCPDif");
  i.vFCPEfet = Valor(Leitor, "vFCPEfet");
  i.modBCST = Codigo(Leitor, "modBCST", CodigoParaModalidadeBaseICMSST);
  i.pMVAST = Valor(Leitor, "pMVAST");
  i.pRedBCST = Valor(Leitor, "pRedBCST");
  i.vBCST = Valor(Leitor, "vBCST");
  i.pICMSST = Valor(Leitor, "pICMSST");
  i.vICMSST = Valor(Leitor, "vICMSST");
  i.vBCFCPST = Valor(Leitor, "vBCFCPST");
  i.pFCPST = Valor(Leitor, "pFCPST");
  i.vFCPST = Valor(Leitor, "vFCPST");
  i.UFST = Texto(Leitor, "UFST");
  i.pBCOp = Valor(Leitor, "pBCOp");
  i.vBCSTRet = Valor(Leitor, "vBCSTRet");
  i.pST = Valor(Leitor, "pST");
  i.vICMSSubstituto = Valor(Leitor, "vICMSSubstituto");
  i.vICMSSTRet = Valor(Leitor, "vICMSSTRet");
  i.vBCFCPSTRet = Valor(Leitor, "vBCFCPSTRet");
  i.pFCPSTRet = Valor(Leitor, "pFCPSTRet");
  i.vFCPSTRet = Valor(Leitor, "vFCPSTRet");
  i.vICMSDeson = Valor(Leitor, "vICMSDeson");
  i.motDesICMS = Codigo(Leitor, "motDesICMS", CodigoParaMotivoDesoneracao);
  i.pCredSN = Valor(Leitor, "pCredSN");
  i.vCredICMSSN = Valor(Leitor, "vCredICMSSN");
  i.vBCSTDest = Valor(Leitor, "vBCSTDest");
  i.vICMSSTDest = Valor(Leitor, "vICMSSTDest");
  i.vICMSSTDeson = Valor(Leitor, "vICMSSTDeson");
  i.motDesICMSST = Codigo(Leitor, "motDesICMSST", CodigoParaMotivoDesoneracao);
  i.pRedBCEfet = Valor(Leitor, "pRedBCEfet");
  i.vBCEfet = Valor(Leitor, "vBCEfet");
  i.pICMSEfet = Valor(Leitor, "pICMSEfet");
  i.vICMSEfet = Valor(Leitor, "vICMSEfet");
  i.qBCMono = Valor(Leitor, "qBCMono");
  i.adRemICMS = Valor(Leitor, "adRemICMS");
  i.vICMSMono = Valor(Leitor, "vICMSMono");
  i.qBCMonoReten = Valor(Leitor, "qBCMonoReten");
  i.adRemICMSReten = Valor(Leitor, "adRemICMSReten");
  i.vICMSMonoReten = Valor(Leitor, "vICMSMonoReten");
  i.pRedAdRem = Valor(Leitor, "pRedAdRem");
  if (i.pRedAdRem != Currency()) i.motRedAdRem = Codigo(Leitor, "motRedAdRem", CodigoParaMotRedAdRem);
  i.vICMSMonoOp = Valor(Leitor, "vICMSMonoOp");
  i.vICMSMonoDif = Valor(Leitor, "vICMSMonoDif");
  i.qBCMonoRet = Valor(Leitor, "qBCMonoRet");
  i.adRemICMSRet = Valor(Leitor, "adRemICMSRet");
  i.vICMSMonoRet = Valor(Leitor, "vICMSMonoRet");
  const std::string deduz = Texto(Leitor, "indDeduzDeson");
  i.indDeduzDeson = deduz == "1" ? ddDeduz : deduz == "0" ? ddNaoDeduz : ddNenhum;

  // The writer tells the sharing and pass-on variants apart by their inner
  // group only.
  if (Leitor.Grupo.find("<ICMSPart") != std::string::npos) {
    if (i.CST == cst10) i.CST = cstPart10;
    if (i.CST == cst90) i.CST = cstPart90;
  } else if (Leitor.Grupo.find("<ICMSST") != std::string::npos) {
    if (i.CST == cst41) i.CST = cstRep41;
    if (i.CST == cst60) i.CST = cstRep60;
  }
}

void TNFeR::LerIPI(TIPI& ipi) {
  ipi.clEnq = Texto(Leitor, "clEnq");
  ipi.CNPJProd = Texto(Leitor, "CNPJProd");
  ipi.cSelo = Texto(Leitor, "cSelo");
  ipi.qSelo = Inteiro(Leitor, "qSelo");
  ipi.cEnq = Texto(Leitor, "cEnq");
  bool ok;
  ipi.CST = CodigoParaSituacaoTributariaIPI(ok, NFe.ide.tpNF == tnEntrada ? "53" : "03");
  if (Grupo(Leitor, 4, "IPITrib")) {
    ipi.CST = Codigo(Leitor, "CST", CodigoParaSituacaoTributariaIPI);
    ipi.vBC = Valor(Leitor, "vBC");
    ipi.qUnid = Valor(Leitor, "qUnid");
    ipi.vUnid = Valor(Leitor, "vUnid");
    ipi.pIPI = Valor(Leitor, "pIPI");
    ipi.vIPI = Valor(Leitor, "vIPI");
  }
  if (Grupo(Leitor, 4, "IPINT")) ipi.CST = Codigo(Leitor, "CST", CodigoParaSituacaoTributariaIPI);
}

void TNFeR::LerPISeCOFINS(TImposto& imp) {
  if (Grupo(Leitor, 3, "PIS")) {
    imp.PIS.CST = Codigo(Leitor, "CST", CodigoParaSituacaoTributariaPIS);
    imp.PIS.vBC = Valor(Leitor, "vBC");
    imp.PIS.pPIS = Valor(Leitor, "pPIS");
    imp.PIS.vPIS = Valor(Leitor, "vPIS");
    imp.PIS.qBCProd = Valor(Leitor, "qBCProd");
    imp.PIS.vAliqProd = Valor(Leitor, "vAliqProd");
  }
  if (Grupo(Leitor, 3, "PISST")) {
    imp.PISST.vBC = Valor(Leitor, "vBC");
    imp.PISST.pPIS = Valor(Leitor, "pPIS");
    imp.PISST.qBCProd = Valor(Leitor, "qBCProd");
    imp.PISST.vAliqProd = Valor(Leitor, "vAliqProd");
    imp.PISST.vPIS = Valor(Leitor, "vPIS");
    imp.PISST.indSomaPISST = Codigo(Leitor, "indSomaPISST", CodigoParaSomaPISST);
  }
  if (Grupo(Leitor, 3, "COFINS")) {
    imp.COFINS.CST = Codigo(Leitor, "CST", CodigoParaSituacaoTributariaCOFINS);
    imp.COFINS.vBC = Valor(Leitor, "vBC");
    imp.COFINS.pCOFINS = Valor(Leitor, "pCOFINS");
    imp.COFINS.vCOFINS = Valor(Leitor, "vCOFINS");
    imp.COFINS.qBCProd = Valor(Leitor, "qBCProd");
    imp.COFINS.vAliqProd = Valor(Leitor, "vAliqProd");
  }
  if (Grupo(Leitor, 3, "COFINSST")) {
    imp.COFINSST.vBC = Valor(Leitor, "vBC");
    imp.COFINSST.pCOFINS = Valor(Leitor, "pCOFINS");
    imp.COFINSST.qBCProd = Valor(Leitor, "qBCProd");
    imp.COFINSST.vAliqProd = Valor(Leitor, "vAliqProd");
    imp.COFINSST.vCOFINS = Valor(Leitor, "vCOFINS");
    imp.COFINSST.indSomaCOFINSST = Codigo(Leitor, "indSomaCOFINSST", CodigoParaSomaCOFINSST);
  }
}

void TNFeR::LerISSQN(TISSQN& s) {
  s.vBC = Valor(Leitor, "vBC");
  s.vAliq = Valor(Leitor, "vAliq");
  s.vISSQN = Valor(Leitor, "vISSQN");
  s.cMunFG = Inteiro(Leitor, "cMunFG");
  s.cListServ = Texto(Leitor, "cListServ");
  s.cSitTrib = Codigo(Leitor, "cSitTrib", CodigoParaTributacaoISSQN);
  s.vDeducao = Valor(Leitor, "vDeducao");
  s.vOutro = Valor(Leitor, "vOutro");
  s.vDescIncond = Valor(Leitor, "vDescIncond");
  s.vDescCond = Valor(Leitor, "vDescCond");
  s.vISSRet = Valor(Leitor, "vISSRet");
  s.indISS = Codigo(Leitor, "indISS", CodigoParaExigibilidadeISS);
  s.cServico = Texto(Leitor, "cServico");
  s.cMun = Inteiro(Leitor, "cMun");
  s.cPais = Inteiro(Leitor, "cPais");
  s.nProcesso = Texto(Leitor, "nProcesso");
  s.indIncentivo = Codigo(Leitor, "indIncentivo", CodigoParaIncentivoFiscalISSQN);
}

void TNFeR::LerObsItem(TDetCollectionItem& item) {
  if (!Grupo(Leitor, 2, "obsItem")) return;
  if (Grupo(Leitor, 3, "obsCont")) {
    item.obsCont.xCampo = Leitor.LerAtributo("xCampo", "obsCont");
    item.obsCont.xTexto = Texto(Leitor, "xTexto");
  }
  if (Grupo(Leitor, 3, "obsFisco")) {
    item.obsFisco.xCampo = Leitor.LerAtributo("xCampo", "obsFisco");
    item.obsFisco.xTexto = Texto(Leitor, "xTexto");
  }
}

}  // namespace orv

// nfe/document/reader/nfe_reader_items.cpp - the items: product, its groups
// and the taxes. The items are the det groups of infNFe before its totals,
// numbered by their nItem attribute.
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/util/integer_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/reader/reader_fields.h"

namespace orv {

using namespace nfereader;

// Cleared before anything else, so a note with no totals ends with no items.
void TNFeR::LerItens() {
  NFe.det.Clear();
  // Campos moves back to infNFe; the groups read before left it on some level-1 group.
  Campos.Parte(FPartes.InfNFe, FPartes.Espaco);
  // Only det groups that come before the totals are items. A note without a total group is read
  // with no items at all.
  const int32_t total = Campos.Posicao("total");
  if (total < 0) return;
  Campos.CadaGrupo(1, "det", [&] {
    // A det placed after the totals is skipped without being read.
    if (Campos.Atual() > total) return;
    // nItem is kept as text for the refusal message; LerItem converts it.
    const std::string numero = Campos.Atributo("nItem");
    // An item that holds the totals or another item was cut short: read as
    // it stands, it would lose itself or the other one.
    if (Campos.Contem("total") || Campos.Contem("det"))
      throw EOrvNFeException("Item " + numero + " sem a tag de fechamento </det>");
    LerItem(numero);
  });
}

// The item is the current group, at level 1.
void TNFeR::LerItem(const std::string& NumeroItem) {
  const int32_t nItem = StrToInt(NumeroItem);
  // Items are appended in document order. nItem comes from the attribute, so gaps or an unusual
  // order in the numbering are kept as written.
  TDetCollectionItem& item = NFe.det.IncluirItem();
  item.prod.nItem = nItem;
  // infAdProd is read at the item level, outside prod and imposto.
  item.infAdProd = Texto(Campos, "infAdProd");
  if (Campos.Grupo(2, "prod")) LerProd(item.prod);
  if (Campos.Grupo(2, "imposto")) LerImposto(item);
  if (Campos.Grupo(2, "impostoDevol")) {
    item.pDevol = Valor(Campos, "pDevol");
    // This IPI is the level-3 group inside impostoDevol, not the one inside imposto.
    if (Campos.Grupo(3, "IPI")) item.vIPIDevol = Valor(Campos, "vIPIDevol");
  }
  LerObsItem(item);
}

void TNFeR::LerProd(TProd& p) {
  p.cProd = Texto(Campos, "cProd");
  p.cEAN = Texto(Campos, "cEAN");
  p.cBarra = Texto(Campos, "cBarra");
  p.xProd = Texto(Campos, "xProd");
  p.NCM = Texto(Campos, "NCM");
  p.CEST = Texto(Campos, "CEST");
  // indEscala, CNPJFab and cBenef exist only from layout 4.00; an older note keeps their previous
  // values.
  if (Versao() >= 4.00) {
    p.indEscala = Codigo(Campos, "indEscala", CodigoParaIndEscala);
    p.CNPJFab = Texto(Campos, "CNPJFab");
    p.cBenef = Texto(Campos, "cBenef");
  }
  p.EXTIPI = Texto(Campos, "EXTIPI");
  // CFOP is passed as text to AtribuirCFOP rather than stored directly.
  p.AtribuirCFOP(Texto(Campos, "CFOP"));
  p.uCom = Texto(Campos, "uCom");
  p.qCom = Decimal(Campos, "qCom");
  p.vUnCom = Decimal(Campos, "vUnCom");
  p.vProd = Valor(Campos, "vProd");
  p.cEANTrib = Texto(Campos, "cEANTrib");
  p.cBarraTrib = Texto(Campos, "cBarraTrib");
  p.uTrib = Texto(Campos, "uTrib");
  p.qTrib = Decimal(Campos, "qTrib");
  p.vUnTrib = Decimal(Campos, "vUnTrib");
  p.vFrete = Valor(Campos, "vFrete");
  p.vSeg = Valor(Campos, "vSeg");
  p.vDesc = Valor(Campos, "vDesc");
  p.vOutro = Valor(Campos, "vOutro");
  p.indTot = Codigo(Campos, "indTot", CodigoParaComposicaoTotalItem);
  p.xPed = Texto(Campos, "xPed");
  p.nItemPed = Texto(Campos, "nItemPed");
  p.nFCI = Texto(Campos, "nFCI");
  p.nRECOPI = Texto(Campos, "nRECOPI");

  // Cleared for every version, so a pre-4.00 note ends with no presumed credits.
  p.gCred.Clear();
  if (Versao() >= 4.00) {
    Campos.CadaGrupo(3, "gCred", [&] {
      TCredPresumidoCollectionItem& g = p.gCred.IncluirItem();
      g.cCredPresumido = Texto(Campos, "cCredPresumido");
      g.pCredPresumido = Decimal(Campos, "pCredPresumido");
      g.vCredPresumido = Decimal(Campos, "vCredPresumido");
    });
  }
  p.NVE.Clear();
  // Each NVE group at level 3 adds one entry.
  Campos.CadaGrupo(3, "NVE", [&] { p.NVE.IncluirItem().NVE = Texto(Campos, "NVE"); });
  LerDI(p);
  LerDetExport(p);
  LerRastroEMed(p);
  LerArma(p);
  if (Campos.Grupo(3, "veicProd")) LerVeicProd(p.veicProd);
  if (Campos.Grupo(3, "comb")) LerComb(p.comb);
}

void TNFeR::LerDI(TProd& p) {
  // The list of import declarations is emptied here. Each new declaration then gets its additions
  // from the adi groups at level 4 below it.
  p.DI.Clear();
  Campos.CadaGrupo(3, "DI", [&] {
    TDICollectionItem& di = p.DI.IncluirItem();
    di.nDI = Texto(Campos, "nDI");
    di.dDI = Data(Campos, "dDI");
    di.xLocDesemb = Texto(Campos, "xLocDesemb");
    di.UFDesemb = Texto(Campos, "UFDesemb");
    di.dDesemb = Data(Campos, "dDesemb");
    // tpViaTransp and tpIntermedio go through CodigoInteiro, not Codigo like the other coded
    // fields.
    di.tpViaTransp = CodigoInteiro(Campos, "tpViaTransp", CodigoParaViaTransporteImportacao);
    di.vAFRMM = Valor(Campos, "vAFRMM");
    di.tpIntermedio = CodigoInteiro(Campos, "tpIntermedio", CodigoParaFormaImportacao);
    di.CNPJCPF = Campos.CNPJouCPF();
    di.UFTerceiro = Texto(Campos, "UFTerceiro");
    di.cExportador = Texto(Campos, "cExportador");
    Campos.CadaGrupo(4, "adi", [&] {
      TAdiCollectionItem& adi = di.adi.IncluirItem();
      adi.nAdicao = Inteiro(Campos, "nAdicao");
      adi.nSeqAdic = Inteiro(Campos, "nSeqAdic");
      adi.cFabricante = Texto(Campos, "cFabricante");
      adi.vDescDI = Valor(Campos, "vDescDI");
      adi.nDraw = Texto(Campos, "nDraw");
    });
  });
}

void TNFeR::LerDetExport(TProd& p) {
  p.detExport.Clear();
  Campos.CadaGrupo(3, "detExport", [&] {
    TdetExportCollectionItem& d = p.detExport.IncluirItem();
    d.nDraw = Texto(Campos, "nDraw");
    // An absent exportInd reads as empty values.
    Campos.Grupo(4, "exportInd");
    // These are read inside exportInd when it exists; nDraw was read before descending, at the
    // detExport level.
    d.nRE = Texto(Campos, "nRE");
    d.chNFe = Texto(Campos, "chNFe");
    d.qExport = Valor(Campos, "qExport");
  });
}

void TNFeR::LerRastroEMed(TProd& p) {
  // rastro and med are cleared and read separately; one product may carry both.
  p.rastro.Clear();
  Campos.CadaGrupo(3, "rastro", [&] {
    TRastroCollectionItem& r = p.rastro.IncluirItem();
    r.nLote = Texto(Campos, "nLote");
    r.qLote = Valor(Campos, "qLote");
    r.dFab = Data(Campos, "dFab");
    r.dVal = Data(Campos, "dVal");
    r.cAgreg = Texto(Campos, "cAgreg");
  });
  p.med.Clear();
  Campos.CadaGrupo(3, "med", [&] {
    TmedCollectionItem& m = p.med.IncluirItem();
    m.cProdANVISA = Texto(Campos, "cProdANVISA");
    m.xMotivoIsencao = Texto(Campos, "xMotivoIsencao");
    m.nLote = Texto(Campos, "nLote");
    m.qLote = Valor(Campos, "qLote");
    m.dFab = Data(Campos, "dFab");
    m.dVal = Data(Campos, "dVal");
    m.vPMC = Valor(Campos, "vPMC");
  });
}

void TNFeR::LerArma(TProd& p) {
  p.arma.Clear();
  Campos.CadaGrupo(3, "arma", [&] {
    TarmaCollectionItem& a = p.arma.IncluirItem();
    // An absent or unknown tpArma gets the fallback of CodigoParaTipoArma.
    a.tpArma = Codigo(Campos, "tpArma", CodigoParaTipoArma);
    a.nSerie = Texto(Campos, "nSerie");
    a.nCano = Texto(Campos, "nCano");
    a.descr = Texto(Campos, "descr");
  });
}

void TNFeR::LerVeicProd(TveicProd& v) {
  v.tpOp = Codigo(Campos, "tpOp", CodigoParaTipoOperacao);
  v.chassi = Texto(Campos, "chassi");
  v.cCor = Texto(Campos, "cCor");
  v.xCor = Texto(Campos, "xCor");
  v.pot = Texto(Campos, "pot");
  v.cilin = Texto(Campos, "cilin");
  v.pesoL = Texto(Campos, "pesoL");
  v.pesoB = Texto(Campos, "pesoB");
  v.nSerie = Texto(Campos, "nSerie");
  v.tpComb = Texto(Campos, "tpComb");
  v.nMotor = Texto(Campos, "nMotor");
  v.CMT = Texto(Campos, "CMT");
  v.dist = Texto(Campos, "dist");
  // anoMod, anoFab, tpVeic, espVeic, lota and tpRest are read as numbers; the other vehicle fields
  // stay text.
  v.anoMod = Inteiro(Campos, "anoMod");
  v.anoFab = Inteiro(Campos, "anoFab");
  v.tpPint = Texto(Campos, "tpPint");
  v.tpVeic = Inteiro(Campos, "tpVeic");
  v.espVeic = Inteiro(Campos, "espVeic");
  v.VIN = Texto(Campos, "VIN");
  v.condVeic = Codigo(Campos, "condVeic", CodigoParaCondicaoVeiculo);
  v.cMod = Texto(Campos, "cMod");
  v.cCorDENATRAN = Texto(Campos, "cCorDENATRAN");
  v.lota = Inteiro(Campos, "lota");
  v.tpRest = Inteiro(Campos, "tpRest");
}

void TNFeR::LerComb(TComb& c) {
  c.cProdANP = Inteiro(Campos, "cProdANP");
  c.pMixGN = Valor(Campos, "pMixGN");
  c.descANP = Texto(Campos, "descANP");
  c.pGLP = Valor(Campos, "pGLP");
  c.pGNn = Valor(Campos, "pGNn");
  c.pGNi = Valor(Campos, "pGNi");
  c.vPart = Valor(Campos, "vPart");
  c.CODIF = Texto(Campos, "CODIF");
  c.qTemp = Valor(Campos, "qTemp");
  // The layout names ICMSCons' state UFCons too: both are the first one.
  c.UFCons = Texto(Campos, "UFCons");
  c.ICMSCons.UFcons = c.UFCons;
  c.pBio = Valor(Campos, "pBio");
  // Cleared here because origComb is not reset anywhere else before its groups are appended.
  c.origComb.Clear();
  Campos.CadaGrupo(4, "origComb", [&] {
    TorigCombCollectionItem& o = c.origComb.IncluirItem();
    o.indImport = Codigo(Campos, "indImport", CodigoParaIndImport);
    o.cUFOrig = Inteiro(Campos, "cUFOrig");
    o.pOrig = Valor(Campos, "pOrig");
  });
  // CIDE, encerrante, ICMSComb, ICMSInter and ICMSCons are each read only when present at level 4
  // inside comb.
  if (Campos.Grupo(4, "CIDE")) {
    c.CIDE.qBCProd = Valor(Campos, "qBCProd");
    c.CIDE.vAliqProd = Valor(Campos, "vAliqProd");
    c.CIDE.vCIDE = Valor(Campos, "vCIDE");
  }
  if (Campos.Grupo(4, "encerrante")) {
    c.encerrante.nBico = Inteiro(Campos, "nBico");
    c.encerrante.nBomba = Inteiro(Campos, "nBomba");
    c.encerrante.nTanque = Inteiro(Campos, "nTanque");
    c.encerrante.vEncIni = Valor(Campos, "vEncIni");
    c.encerrante.vEncFin = Valor(Campos, "vEncFin");
  }
  if (Campos.Grupo(4, "ICMSComb")) {
    c.ICMSComb.vBCICMS = Valor(Campos, "vBCICMS");
    c.ICMSComb.vICMS = Valor(Campos, "vICMS");
    c.ICMSComb.vBCICMSST = Valor(Campos, "vBCICMSST");
    c.ICMSComb.vICMSST = Valor(Campos, "vICMSST");
  }
  if (Campos.Grupo(4, "ICMSInter")) {
    c.ICMSInter.vBCICMSSTDest = Valor(Campos, "vBCICMSSTDest");
    c.ICMSInter.vICMSSTDest = Valor(Campos, "vICMSSTDest");
  }
  // UFcons was set from the comb-level UFCons above, and this block reads only the two values, so
  // the state is not overwritten.
  if (Campos.Grupo(4, "ICMSCons")) {
    c.ICMSCons.vBCICMSSTCons = Valor(Campos, "vBCICMSSTCons");
    c.ICMSCons.vICMSSTCons = Valor(Campos, "vICMSSTCons");
  }
}

void TNFeR::LerImposto(TDetCollectionItem& item) {
  TImposto& imp = item.imposto;
  // vTotTrib is read at the imposto level, before Campos descends into any tax group.
  imp.vTotTrib = Valor(Campos, "vTotTrib");
  // The level-3 ICMS group is handed whole to LerICMS, which reads every situation's fields from
  // it.
  if (Campos.Grupo(3, "ICMS")) LerICMS(imp.ICMS);
  if (Campos.Grupo(3, "ICMSUFDest")) {
    TICMSUFDest& d = imp.ICMSUFDest;
    d.vBCUFDest = Valor(Campos, "vBCUFDest");
    d.vBCFCPUFDest = Valor(Campos, "vBCFCPUFDest");
    d.pFCPUFDest = Valor(Campos, "pFCPUFDest");
    d.pICMSUFDest = Valor(Campos, "pICMSUFDest");
    d.pICMSInter = Valor(Campos, "pICMSInter");
    d.pICMSInterPart = Valor(Campos, "pICMSInterPart");
    d.vFCPUFDest = Valor(Campos, "vFCPUFDest");
    d.vICMSUFDest = Valor(Campos, "vICMSUFDest");
    d.vICMSUFRemet = Valor(Campos, "vICMSUFRemet");
  }
  if (Campos.Grupo(3, "IPI")) LerIPI(imp.IPI);
  if (Campos.Grupo(3, "II")) {
    imp.II.vBC = Valor(Campos, "vBC");
    imp.II.vDespAdu = Valor(Campos, "vDespAdu");
    imp.II.vII = Valor(Campos, "vII");
    imp.II.vIOF = Valor(Campos, "vIOF");
  }
  // PIS, PISST, COFINS and COFINSST are each checked at level 3 inside LerPISeCOFINS.
  LerPISeCOFINS(imp);
  if (Campos.Grupo(3, "ISSQN")) LerISSQN(imp.ISSQN);
}

// Every field by its tag from the whole ICMS group, whichever inner group of
// the situation holds it.
void TNFeR::LerICMS(TICMS& i) {
  i.orig = Codigo(Campos, "orig", CodigoParaOrigemItemNFe);
  i.CST = Codigo(Campos, "CST", CodigoParaSituacaoTributariaICMS);
  // CST and CSOSN are both read; the one that is absent gets its converter's fallback.
  i.CSOSN = CodigoInteiro(Campos, "CSOSN", CodigoParaSituacaoSimplesNacional);
  i.modBC = Codigo(Campos, "modBC", CodigoParaModalidadeBaseICMS);
  i.pRedBC = Valor(Campos, "pRedBC");
  i.cBenefRBC = Texto(Campos, "cBenefRBC");
  i.vBC = Valor(Campos, "vBC");
  i.pICMS = Valor(Campos, "pICMS");
  i.vICMSOp = Valor(Campos, "vICMSOp");
  i.pDif = Valor(Campos, "pDif");
  i.vICMSDif = Valor(Campos, "vICMSDif");
  i.vICMS = Valor(Campos, "vICMS");
  i.vBCFCP = Valor(Campos, "vBCFCP");
  i.pFCP = Valor(Campos, "pFCP");
  i.vFCP = Valor(Campos, "vFCP");
  i.pFCPDif = Valor(Campos, "pFCPDif");
  i.vFCPDif = Valor(Campos, "vFCPDif");
  i.vFCPEfet = Valor(Campos, "vFCPEfet");
  i.modBCST = Codigo(Campos, "modBCST", CodigoParaModalidadeBaseICMSST);
  i.pMVAST = Valor(Campos, "pMVAST");
  i.pRedBCST = Valor(Campos, "pRedBCST");
  i.vBCST = Valor(Campos, "vBCST");
  i.pICMSST = Valor(Campos, "pICMSST");
  i.vICMSST = Valor(Campos, "vICMSST");
  i.vBCFCPST = Valor(Campos, "vBCFCPST");
  i.pFCPST = Valor(Campos, "pFCPST");
  i.vFCPST = Valor(Campos, "vFCPST");
  i.UFST = Texto(Campos, "UFST");
  i.pBCOp = Valor(Campos, "pBCOp");
  i.vBCSTRet = Valor(Campos, "vBCSTRet");
  i.pST = Valor(Campos, "pST");
  i.vICMSSubstituto = Valor(Campos, "vICMSSubstituto");
  i.vICMSSTRet = Valor(Campos, "vICMSSTRet");
  i.vBCFCPSTRet = Valor(Campos, "vBCFCPSTRet");
  i.pFCPSTRet = Valor(Campos, "pFCPSTRet");
  i.vFCPSTRet = Valor(Campos, "vFCPSTRet");
  i.vICMSDeson = Valor(Campos, "vICMSDeson");
  i.motDesICMS = Codigo(Campos, "motDesICMS", CodigoParaMotivoDesoneracao);
  i.pCredSN = Valor(Campos, "pCredSN");
  i.vCredICMSSN = Valor(Campos, "vCredICMSSN");
  i.vBCSTDest = Valor(Campos, "vBCSTDest");
  i.vICMSSTDest = Valor(Campos, "vICMSSTDest");
  i.vICMSSTDeson = Valor(Campos, "vICMSSTDeson");
  i.motDesICMSST = Codigo(Campos, "motDesICMSST", CodigoParaMotivoDesoneracao);
  i.pRedBCEfet = Valor(Campos, "pRedBCEfet");
  i.vBCEfet = Valor(Campos, "vBCEfet");
  i.pICMSEfet = Valor(Campos, "pICMSEfet");
  i.vICMSEfet = Valor(Campos, "vICMSEfet");
  i.qBCMono = Valor(Campos, "qBCMono");
  i.adRemICMS = Valor(Campos, "adRemICMS");
  i.vICMSMono = Valor(Campos, "vICMSMono");
  i.qBCMonoReten = Valor(Campos, "qBCMonoReten");
  i.adRemICMSReten = Valor(Campos, "adRemICMSReten");
  i.vICMSMonoReten = Valor(Campos, "vICMSMonoReten");
  i.pRedAdRem = Valor(Campos, "pRedAdRem");
  // motRedAdRem is read only when pRedAdRem is non-zero; otherwise the field keeps its previous
  // value.
  if (i.pRedAdRem != Currency())
    i.motRedAdRem = Codigo(Campos, "motRedAdRem", CodigoParaMotRedAdRem);
  i.vICMSMonoOp = Valor(Campos, "vICMSMonoOp");
  i.vICMSMonoDif = Valor(Campos, "vICMSMonoDif");
  i.qBCMonoRet = Valor(Campos, "qBCMonoRet");
  i.adRemICMSRet = Valor(Campos, "adRemICMSRet");
  i.vICMSMonoRet = Valor(Campos, "vICMSMonoRet");
  const std::string deduz = Texto(Campos, "indDeduzDeson");
  // Example: "1" gives ddDeduz and "0" gives ddNaoDeduz; an absent or any other text gives
  // ddNenhum.
  i.indDeduzDeson = deduz == "1" ? ddDeduz : deduz == "0" ? ddNaoDeduz : ddNenhum;

  // The writer tells the sharing and pass-on variants apart by their inner
  // group only.
  if (Campos.Contem("ICMSPart")) {
    // Example: CST 10 found with an ICMSPart group becomes cstPart10, and 90 becomes cstPart90.
    // ICMSPart is tested first, so ICMSST is looked at only without it.
    if (i.CST == cst10) i.CST = cstPart10;
    if (i.CST == cst90) i.CST = cstPart90;
  } else if (Campos.Contem("ICMSST")) {
    // Example: CST 41 or 60 found with an ICMSST group becomes cstRep41 or cstRep60; any other CST
    // stays as read.
    if (i.CST == cst41) i.CST = cstRep41;
    if (i.CST == cst60) i.CST = cstRep60;
  }
}

void TNFeR::LerIPI(TIPI& ipi) {
  ipi.clEnq = Texto(Campos, "clEnq");
  ipi.CNPJProd = Texto(Campos, "CNPJProd");
  ipi.cSelo = Texto(Campos, "cSelo");
  ipi.qSelo = Inteiro(Campos, "qSelo");
  ipi.cEnq = Texto(Campos, "cEnq");
  bool ok;
  // A default comes before any inner group: "53" for an entry note and "03" otherwise. It stands
  // when neither IPITrib nor IPINT exists. The ok flag is ignored.
  ipi.CST = CodigoParaSituacaoTributariaIPI(ok, NFe.ide.tpNF == tnEntrada ? "53" : "03");
  if (Campos.Grupo(4, "IPITrib")) {
    // The CST of IPITrib replaces the default, along with the values.
    ipi.CST = Codigo(Campos, "CST", CodigoParaSituacaoTributariaIPI);
    ipi.vBC = Valor(Campos, "vBC");
    ipi.qUnid = Valor(Campos, "qUnid");
    ipi.vUnid = Valor(Campos, "vUnid");
    ipi.pIPI = Valor(Campos, "pIPI");
    ipi.vIPI = Valor(Campos, "vIPI");
  }
  // IPINT is checked after IPITrib, so if both were present, its CST would win.
  if (Campos.Grupo(4, "IPINT")) ipi.CST = Codigo(Campos, "CST", CodigoParaSituacaoTributariaIPI);
}

void TNFeR::LerPISeCOFINS(TImposto& imp) {
  if (Campos.Grupo(3, "PIS")) {
    // The fields are read from the whole PIS group, whichever inner group holds them.
    imp.PIS.CST = Codigo(Campos, "CST", CodigoParaSituacaoTributariaPIS);
    imp.PIS.vBC = Valor(Campos, "vBC");
    imp.PIS.pPIS = Valor(Campos, "pPIS");
    imp.PIS.vPIS = Valor(Campos, "vPIS");
    imp.PIS.qBCProd = Valor(Campos, "qBCProd");
    imp.PIS.vAliqProd = Valor(Campos, "vAliqProd");
  }
  // PISST is a level-3 group of its own, beside PIS, so its values do not mix with PIS's.
  if (Campos.Grupo(3, "PISST")) {
    imp.PISST.vBC = Valor(Campos, "vBC");
    imp.PISST.pPIS = Valor(Campos, "pPIS");
    imp.PISST.qBCProd = Valor(Campos, "qBCProd");
    imp.PISST.vAliqProd = Valor(Campos, "vAliqProd");
    imp.PISST.vPIS = Valor(Campos, "vPIS");
    imp.PISST.indSomaPISST = Codigo(Campos, "indSomaPISST", CodigoParaSomaPISST);
  }
  if (Campos.Grupo(3, "COFINS")) {
    imp.COFINS.CST = Codigo(Campos, "CST", CodigoParaSituacaoTributariaCOFINS);
    imp.COFINS.vBC = Valor(Campos, "vBC");
    imp.COFINS.pCOFINS = Valor(Campos, "pCOFINS");
    imp.COFINS.vCOFINS = Valor(Campos, "vCOFINS");
    imp.COFINS.qBCProd = Valor(Campos, "qBCProd");
    imp.COFINS.vAliqProd = Valor(Campos, "vAliqProd");
  }
  // COFINSST mirrors PISST, with its own summing indicator.
  if (Campos.Grupo(3, "COFINSST")) {
    imp.COFINSST.vBC = Valor(Campos, "vBC");
    imp.COFINSST.pCOFINS = Valor(Campos, "pCOFINS");
    imp.COFINSST.qBCProd = Valor(Campos, "qBCProd");
    imp.COFINSST.vAliqProd = Valor(Campos, "vAliqProd");
    imp.COFINSST.vCOFINS = Valor(Campos, "vCOFINS");
    imp.COFINSST.indSomaCOFINSST = Codigo(Campos, "indSomaCOFINSST", CodigoParaSomaCOFINSST);
  }
}

void TNFeR::LerISSQN(TISSQN& s) {
  s.vBC = Valor(Campos, "vBC");
  s.vAliq = Valor(Campos, "vAliq");
  s.vISSQN = Valor(Campos, "vISSQN");
  s.cMunFG = Inteiro(Campos, "cMunFG");
  s.cListServ = Texto(Campos, "cListServ");
  // cSitTrib, indISS and indIncentivo are converted codes; an absent one gets its converter's
  // fallback.
  s.cSitTrib = Codigo(Campos, "cSitTrib", CodigoParaTributacaoISSQN);
  s.vDeducao = Valor(Campos, "vDeducao");
  s.vOutro = Valor(Campos, "vOutro");
  s.vDescIncond = Valor(Campos, "vDescIncond");
  s.vDescCond = Valor(Campos, "vDescCond");
  s.vISSRet = Valor(Campos, "vISSRet");
  s.indISS = Codigo(Campos, "indISS", CodigoParaExigibilidadeISS);
  s.cServico = Texto(Campos, "cServico");
  s.cMun = Inteiro(Campos, "cMun");
  s.cPais = Inteiro(Campos, "cPais");
  s.nProcesso = Texto(Campos, "nProcesso");
  s.indIncentivo = Codigo(Campos, "indIncentivo", CodigoParaIncentivoFiscalISSQN);
}

void TNFeR::LerObsItem(TDetCollectionItem& item) {
  // An item holds at most one obsCont and one obsFisco, each read only when present at level 3.
  if (!Campos.Grupo(2, "obsItem")) return;
  if (Campos.Grupo(3, "obsCont")) {
    item.obsCont.xCampo = Campos.Atributo("xCampo");
    item.obsCont.xTexto = Texto(Campos, "xTexto");
  }
  if (Campos.Grupo(3, "obsFisco")) {
    item.obsFisco.xCampo = Campos.Atributo("xCampo");
    item.obsFisco.xTexto = Texto(Campos, "xTexto");
  }
}

}  // namespace orv

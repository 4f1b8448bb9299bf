// The corpus of notes: adjustments of the builders' NFC-e and NF-e that
// together reach every group the writer writes, and the ICMS situations of
// the schema. The schema test and the round-trip test go through all of them.
#pragma once
#include <functional>
#include <ostream>

#include "nfe/document/tests/nfe_corpus.h"

namespace orv::corpus {

// Every value of the ICMS group set, so that each situation writes all it can.
inline void PreencherICMSCompleto(TICMS& i) {
  // The situation (CST or CSOSN) is not set here; each caller sets it, and the writer then picks
  // which of these values that situation writes.
  i.orig = orig0;
  i.modBC = mbValorOperacao;
  i.modBCST = mstMargemValorAgregado;
  i.motDesICMS = mdOutros;
  i.motDesICMSST = mdOutros;
  i.indDeduzDeson = ddDeduz;
  i.UFST = "SP";
  i.cBenefRBC = "SP123456";
  i.motRedAdRem = motOutros;
  // The pointer list lets one assignment fill each field with raw 12345; a Currency field not
  // listed keeps whatever it had before.
  for (Currency* v :
       {&i.pRedBC, &i.vBC, &i.pICMS, &i.vICMS, &i.pMVAST, &i.pRedBCST, &i.vBCST, &i.pICMSST,
        &i.vICMSST, &i.pBCOp, &i.vBCSTRet, &i.vICMSSTRet, &i.pCredSN, &i.vCredICMSSN,
        &i.vBCSTDest, &i.vICMSSTDest, &i.vICMSDeson, &i.vICMSOp, &i.pDif, &i.vICMSDif, &i.vBCFCP,
        &i.pFCP, &i.vFCP, &i.vBCFCPST, &i.pFCPST, &i.vFCPST, &i.vBCFCPSTRet, &i.pFCPSTRet,
        &i.vFCPSTRet, &i.pST, &i.pRedBCEfet, &i.vBCEfet, &i.pICMSEfet, &i.vICMSEfet,
        &i.vICMSSubstituto, &i.vICMSSTDeson, &i.vFCPDif, &i.vFCPEfet, &i.pFCPDif, &i.adRemICMS,
        &i.vICMSMono, &i.adRemICMSReten, &i.vICMSMonoReten, &i.vICMSMonoDif, &i.adRemICMSRet,
        &i.vICMSMonoRet, &i.qBCMono, &i.qBCMonoReten, &i.pRedAdRem, &i.vICMSMonoOp,
        &i.qBCMonoRet})
    *v = Currency::FromRaw(12345);
}

// nome names the case in test output, and modelo 65 picks the NFC-e builder while any other value
// picks the NF-e one. ajustar then edits the built note.
struct CasoCorpus {
  const char* nome;
  int32_t modelo;
  std::function<void(TNFe&)> ajustar;
};

// This PrintTo signature lets a parameterized test print the case by its nome.
inline void PrintTo(const CasoCorpus& c, std::ostream* os) { *os << c.nome; }

// Position 0 exists because MontarNotaDoCorpus always builds two items; cases change only this
// first item, and the second stays as built.
inline TDetCollectionItem& Item(TNFe& nfe) { return nfe.det.ItemNaPosicao(0); }

inline const CasoCorpus kCorpus[] = {
    // NFC-e as the point of sale makes them.
    {"NFCeSimplesProducao", 65, [](TNFe&) {}},
    {"NFCeHomologacao", 65, [](TNFe& n) { n.ide.tpAmb = taHomologacao; }},
    {"NFCeComCPF", 65,
     [](TNFe& n) {
       n.dest.CNPJCPF = "52998224725";
       n.dest.xNome = "CONSUMIDOR";
       n.dest.indIEDest = cdNaoContribuinte;
     }},
    {"NFCeHomologacaoComCPF", 65,
     [](TNFe& n) {
       // Only the environment and recipient change here; the items, totals and payments are those
       // of the plain NFC-e.
       n.ide.tpAmb = taHomologacao;
       n.dest.CNPJCPF = "52998224725";
       n.dest.indIEDest = cdNaoContribuinte;
     }},
    {"NFCeCSOSN500", 65, [](TNFe& n) { Item(n).imposto.ICMS.CSOSN = csosn500; }},
    {"NFCeCSOSN500ComRetencao", 65,
     [](TNFe& n) {
       // The full value set lets the writer emit every field the CSOSN 500 situation can carry.
       PreencherICMSCompleto(Item(n).imposto.ICMS);
       Item(n).imposto.ICMS.CSOSN = csosn500;
     }},
    {"NFCeCSOSN900", 65,
     [](TNFe& n) {
       PreencherICMSCompleto(Item(n).imposto.ICMS);
       Item(n).imposto.ICMS.CSOSN = csosn900;
     }},
    {"NFCeRegimeNormalCST00", 65,
     [](TNFe& n) {
       // The emitter switches to the normal regime, and the first item takes the same CST 00
       // values that NotaNFe gives its items.
       n.emit.CRT = rtRegimeNormal;
       TICMS& i = Item(n).imposto.ICMS;
       i.CST = cst00;
       i.modBC = mbValorOperacao;
       i.vBC = Valor(2500);
       i.pICMS = Currency::FromRaw(180000);
       i.vICMS = Valor(450);
     }},
    // NF-e groups.
    {"IPITributadoPorAliquota", 55,
     [](TNFe& n) {
       TIPI& ipi = Item(n).imposto.IPI;
       ipi.CST = ipi50;
       ipi.vBC = Valor(2500);
       // A rate of raw 50000 on a base of 25.00 gives 1.25.
       ipi.pIPI = Currency::FromRaw(50000);
       ipi.vIPI = Valor(125);
     }},
    {"IPITributadoPorUnidade", 55,
     [](TNFe& n) {
       TIPI& ipi = Item(n).imposto.IPI;
       ipi.CST = ipi99;
       ipi.cEnq = "001";
       ipi.CNPJProd = "11222333000181";
       // Unit taxation: quantity 2 (raw 20000) times 1.50 per unit (raw 15000) is 3.00, the
       // Valor(300) set as vIPI.
       ipi.qUnid = Currency::FromRaw(20000);
       ipi.vUnid = Currency::FromRaw(15000);
       ipi.vIPI = Valor(300);
     }},
    {"IPINaoTributado", 55, [](TNFe& n) { Item(n).imposto.IPI.CST = ipi53; }},
    {"ImportacaoComII", 55,
     [](TNFe& n) {
       TDetCollectionItem& det = Item(n);
       // The CFOP and II are set on the first item only. vII 2.50 is set on a base of 25.00.
       det.prod.CFOP = "3102";
       det.imposto.II.vBC = Valor(2500);
       det.imposto.II.vII = Valor(250);
       // The import declaration and its one addition are nested collections, each grown with
       // IncluirItem.
       TDICollectionItem& di = det.prod.DI.IncluirItem();
       di.nDI = "2400001";
       di.dDI = EncodeDate(2024, 5, 1);
       di.xLocDesemb = "PORTO DE SANTOS";
       di.UFDesemb = "SP";
       di.dDesemb = EncodeDate(2024, 5, 3);
       di.tpViaTransp = vtiMaritima;
       di.vAFRMM = Valor(1000);
       di.tpIntermedio = fimContaOrdem;
       di.CNPJCPF = "99888777000100";
       di.UFTerceiro = "RJ";
       di.cExportador = "EXP01";
       TAdiCollectionItem& adi = di.adi.IncluirItem();
       adi.nAdicao = 1;
       adi.nSeqAdic = 1;
       adi.cFabricante = "FABRICANTE";
       adi.vDescDI = Valor(10);
     }},
    {"PISCOFINSPorQuantidade", 55,
     [](TNFe& n) {
       TImposto& imp = Item(n).imposto;
       // Braced initialization fills TPIS and TCOFINS by their declaration order. A reordering of
       // their members would silently change what these values mean.
       imp.PIS = TPIS{pis03, {}, {}, Valor(10), Currency::FromRaw(20000), Currency::FromRaw(500)};
       imp.COFINS =
           TCOFINS{cof03, {}, {}, Valor(20), Currency::FromRaw(1000), Currency::FromRaw(20000)};
     }},
    {"PISCOFINSNaoTributados", 55,
     [](TNFe& n) {
       // The group is reset first so the base, rate and value from IncluirProduto do not stay
       // beside the new CST.
       Item(n).imposto.PIS = TPIS{};
       Item(n).imposto.PIS.CST = pis07;
       Item(n).imposto.COFINS = TCOFINS{};
       Item(n).imposto.COFINS.CST = cof07;
     }},
    {"PISCOFINSOutrasPorAliquota", 55,
     [](TNFe& n) {
       // Only the CST changes, so the base, rate and value from IncluirProduto stay and the
       // writer's rate form is used.
       Item(n).imposto.PIS.CST = pis49;
       Item(n).imposto.COFINS.CST = cof49;
     }},
    {"PISCOFINSOutrasPorQuantidade", 55,
     [](TNFe& n) {
       Item(n).imposto.PIS = TPIS{pis99, {}, {}, Valor(10), Currency::FromRaw(20000),
                                  Currency::FromRaw(500)};
       Item(n).imposto.COFINS = TCOFINS{cof99, {}, {}, Valor(20), Currency::FromRaw(1000),
                                        Currency::FromRaw(20000)};
     }},
    {"PISCOFINSSubstituicaoPorAliquota", 55,
     [](TNFe& n) {
       TImposto& imp = Item(n).imposto;
       // PIS ST and COFINS ST take the two opposite values of their last field, so both are
       // written.
       imp.PISST = TPISST{Valor(2500), Currency::FromRaw(16500), {}, {}, Valor(41), spsSoma};
       imp.COFINSST = TCOFINSST{Valor(2500), Currency::FromRaw(76000), {}, {}, Valor(190),
                                scsNaoSoma};
     }},
    {"PISCOFINSSubstituicaoPorQuantidade", 55,
     [](TNFe& n) {
       TImposto& imp = Item(n).imposto;
       // The last field is left out of the braces and takes its default.
       imp.PISST = TPISST{{}, {}, Currency::FromRaw(20000), Currency::FromRaw(500), Valor(10)};
       imp.COFINSST =
           TCOFINSST{{}, {}, Currency::FromRaw(20000), Currency::FromRaw(1000), Valor(20)};
     }},
    {"ServicoComISSQN", 55,
     [](TNFe& n) {
       TDetCollectionItem& det = Item(n);
       // ISSQNtot and retTrib are filled by hand because ajustar runs after PreencherTotais, which
       // does not touch them. vServ also enters TotalEsperado in the total rules.
       det.prod.NCM = "00";
       TISSQN& iss = det.imposto.ISSQN;
       iss.vBC = Valor(2500);
       iss.vAliq = Currency::FromRaw(50000);
       iss.vISSQN = Valor(125);
       iss.cMunFG = 3550308;
       iss.cListServ = "14.01";
       iss.indISS = exiExigivel;
       iss.indIncentivo = ifNao;
       iss.vISSRet = Valor(10);
       TISSQNtot& tot = n.total.ISSQNtot;
       tot.vServ = Valor(2500);
       tot.vBC = Valor(2500);
       tot.vISS = Valor(125);
       tot.dCompet = EncodeDate(2024, 5, 10);
       tot.cRegTrib = reMicroempresaMunicipal;
       n.total.retTrib.vRetPIS = Valor(16);
       n.total.retTrib.vIRRF = Valor(37);
     }},
    {"PartilhaInterestadual", 55,
     [](TNFe& n) {
       // With the recipient in another state, rule 772 does not fire, because the recipient's UF
       // no longer equals the emitter's. IE is cleared to match a non-contributor.
       n.ide.idDest = ldoInterestadual;
       n.ide.indFinal = ocfConsumidorFinal;
       n.dest.enderDest.UF = "RJ";
       n.dest.enderDest.cMun = 3304557;
       n.dest.enderDest.xMun = "RIO DE JANEIRO";
       n.dest.indIEDest = cdNaoContribuinte;
       n.dest.IE.clear();
       TICMSUFDest& d = Item(n).imposto.ICMSUFDest;
       d.vBCUFDest = Valor(2500);
       d.vBCFCPUFDest = Valor(2500);
       d.pFCPUFDest = Currency::FromRaw(20000);
       d.pICMSUFDest = Currency::FromRaw(200000);
       d.pICMSInter = Currency::FromRaw(120000);
       d.pICMSInterPart = Currency::FromRaw(1000000);
       // The 0.50 is raw 20000 applied to 25.00. The 2.00 is raw 200000 minus raw 120000 applied
       // to 25.00, with the full share given by raw 1000000. ICMSTot repeats the first item's
       // values, since only that item carries the group.
       d.vFCPUFDest = Valor(50);
       d.vICMSUFDest = Valor(200);
       n.total.ICMSTot.vFCPUFDest = Valor(50);
       n.total.ICMSTot.vICMSUFDest = Valor(200);
     }},
    {"TransporteComVolumes", 55,
     [](TNFe& n) {
       TTransp& t = n.transp;
       t.modFrete = mfContaDestinatario;
       t.transporta = TTransporta{"11222333000181", "TRANSPORTES LTDA", "111.111.111.111",
                                  "RUA DO PORTO 1", "SANTOS", "SP"};
       // TTransporta, TretTransp and TveicTransp are filled positionally, in their declaration
       // order.
       t.retTransp = TretTransp{Valor(100), Valor(100), Currency::FromRaw(120000), Valor(12),
                                "5353", 3548500};
       t.veicTransp = TveicTransp{"ABC1D23", "SP", "12345678"};
       // The trailer leaves its third field empty; VeiculoInformado still counts it as given,
       // because its plate is filled.
       t.reboque.IncluirItem() = TveicTransp{"XYZ9A87", "SP", ""};
       TVolCollectionItem& vol = t.vol.IncluirItem();
       vol.qVol = 3;
       vol.esp = "CAIXA";
       vol.marca = "BOM PRECO";
       vol.nVol = "1-3";
       vol.pesoL = Currency::FromRaw(125000);
       vol.pesoB = Currency::FromRaw(130000);
       vol.lacres.IncluirItem().nLacre = "L001";
       vol.lacres.IncluirItem().nLacre = "L002";
     }},
    {"Cobranca", 55,
     [](TNFe& n) {
       // The two duplicates of 12.50 add up to the 25.00 amounts given to TFat.
       n.cobr.fat = TFat{"FAT-1", Valor(2500), Valor(0), Valor(2500)};
       for (int i = 1; i <= 2; ++i) {
         TDupCollectionItem& dup = n.cobr.dup.IncluirItem();
         dup.nDup = "00" + std::to_string(i);
         // The month is 5 + i, so the due dates fall one month apart.
         dup.dVenc = EncodeDate(2024, 5 + i, 10);
         dup.vDup = Valor(1250);
       }
     }},
    {"ExportacaoECompra", 55,
     [](TNFe& n) {
       n.exporta = TExporta{"", "", "SP", "PORTO DE SANTOS", "SANTOS"};
       n.compra = TCompra{"EMP-1", "PED-1", "CONT-1"};
       TdetExportCollectionItem& exp = Item(n).prod.detExport.IncluirItem();
       exp.nRE = "000000000000";
       // The key is built from the note itself, so it matches only while ide and emit stay as
       // built.
       exp.chNFe = ChaveDaNota(n);
       exp.qExport = Currency::FromRaw(20000);
     }},
    {"Medicamento", 55,
     [](TNFe& n) {
       TProd& p = Item(n).prod;
       TRastroCollectionItem& r = p.rastro.IncluirItem();
       r.nLote = "LOTE1";
       r.qLote = Currency::FromRaw(20000);
       r.dFab = EncodeDate(2024, 1, 1);
       // The expiry date comes after the manufacture date.
       r.dVal = EncodeDate(2026, 1, 1);
       TmedCollectionItem& med = p.med.IncluirItem();
       med.cProdANVISA = "1234567890123";
       med.vPMC = Valor(1990);
     }},
    {"Arma", 55,
     [](TNFe& n) {
       TarmaCollectionItem& a = Item(n).prod.arma.IncluirItem();
       a.tpArma = taUsoRestrito;
       a.nSerie = "SER123";
       a.nCano = "CANO123";
       a.descr = "PISTOLA CALIBRE .380";
     }},
    {"Veiculo", 55,
     [](TNFe& n) {
       // Most vehicle fields are text even where they hold digits; anoMod, anoFab, tpVeic,
       // espVeic, lota and tpRest are numbers.
       TveicProd& v = Item(n).prod.veicProd;
       v.tpOp = toVendaConcessionaria;
       v.chassi = "9BWZZZ377VT004251";
       v.cCor = "1";
       v.xCor = "BRANCO";
       v.pot = "100";
       v.cilin = "1600";
       v.pesoL = "1000";
       v.pesoB = "1100";
       v.nSerie = "123456";
       v.tpComb = "16";
       v.nMotor = "MOTOR123";
       v.CMT = "1500.0000";
       v.dist = "2500";
       v.anoMod = 2024;
       v.anoFab = 2024;
       v.tpPint = "M";
       v.tpVeic = 6;
       v.espVeic = 1;
       v.VIN = "N";
       v.condVeic = cvAcabado;
       v.cMod = "123456";
       v.cCorDENATRAN = "02";
       v.lota = 5;
       v.tpRest = 0;
     }},
    {"Combustivel", 55,
     [](TNFe& n) {
       TComb& c = Item(n).prod.comb;
       c.cProdANP = 320102001;
       c.descANP = "GASOLINA C COMUM";
       c.CODIF = "123456";
       c.qTemp = Currency::FromRaw(20000);
       c.UFCons = "SP";
       c.CIDE = TCIDE{Currency::FromRaw(20000), Currency::FromRaw(1000), Valor(20)};
       // Tencerrante is filled positionally; its last two values differ by raw 20000.
       c.encerrante = Tencerrante{1, 2, 3, Currency::FromRaw(10000000), Currency::FromRaw(10020000)};
       c.pBio = Currency::FromRaw(140000);
       TorigCombCollectionItem& o = c.origComb.IncluirItem();
       o.indImport = iiImportado;
       o.cUFOrig = 35;
       o.pOrig = Currency::FromRaw(1000000);
     }},
    {"GLP", 55,
     [](TNFe& n) {
       TComb& c = Item(n).prod.comb;
       c.cProdANP = 210203001;
       c.descANP = "GLP";
       // The three shares, raw 600000, 300000 and 100000, add up to raw 1000000.
       c.pGLP = Currency::FromRaw(600000);
       c.pGNn = Currency::FromRaw(300000);
       c.pGNi = Currency::FromRaw(100000);
       c.vPart = Valor(500);
       c.UFCons = "SP";
     }},
    {"CreditoPresumidoECEST", 55,
     [](TNFe& n) {
       TProd& p = Item(n).prod;
       p.CEST = "2803800";
       p.indEscala = ieRelevante;
       p.cBenef = "SP123456";
       p.NVE.IncluirItem().NVE = "AA0001";
       TCredPresumidoCollectionItem& c = p.gCred.IncluirItem();
       c.cCredPresumido = "SP000001";
       // The presumed-credit rate and value are assigned from plain numbers, not through Valor or
       // FromRaw.
       c.pCredPresumido = 2;
       c.vCredPresumido = 0.5;
     }},
    {"Intermediador", 55,
     [](TNFe& n) {
       n.ide.indIntermed = iiOperacaoComIntermediador;
       n.ide.indPres = presInternet;
       // The intermediary group goes with indIntermed set to an operation with an intermediary and
       // internet presence.
       n.infIntermed = TinfIntermed{"99888777000100", "LOJA-BOM-PRECO"};
     }},
    {"CanaDeAcucar", 55,
     [](TNFe& n) {
       TCana& c = n.cana;
       c.safra = "2023/2024";
       c.ref = "05/2024";
       for (int d = 1; d <= 2; ++d) {
         TForDiaCollectionItem& f = c.forDia.IncluirItem();
         f.dia = d;
         f.qtde = Currency::FromRaw(1000000);
       }
       // qTotGer 300 is qTotMes 200 plus qTotAnt 100.
       c.qTotMes = 200;
       c.qTotAnt = 100;
       c.qTotGer = 300;
       TDeducCollectionItem& d = c.deduc.IncluirItem();
       d.xDed = "TAXA";
       d.vDed = Valor(100);
       c.vFor = Valor(50000);
       c.vTotDed = Valor(100);
       // 499.00 is vFor 500.00 minus the single deduction of 1.00 in vTotDed.
       c.vLiqFor = Valor(49900);
     }},
    {"ResponsavelTecnicoComCSRT", 55,
     [](TNFe& n) {
       // The record is filled positionally; its last two fields are left as 0 and empty text.
       n.infRespTec = TinfRespTec{"11222333000181", "SUPORTE", "suporte@orvelin.com.br",
                                  "1133334444", 0, ""};
     }},
    {"PartesReferenciasEObservacoes", 55,
     [](TNFe& n) {
       TNFrefCollectionItem& ref = n.ide.NFref.IncluirItem();
       // The referenced key is this note's own, built before finNFe changes; the key does not read
       // finNFe.
       ref.refNFe = ChaveDaNota(n);
       n.retirada = TRetirada{"11222333000181", "LOJA", "RUA A", "1", "", "CENTRO", 3550308,
                              "SAO PAULO", "SP", 1001000, 1058, "BRASIL", "", "", ""};
       // The delivery place is a copy of the pickup place, so later edits to one do not reach the
       // other.
       n.entrega = n.retirada;
       n.autXML.IncluirItem().CNPJCPF = "52998224725";
       TDetCollectionItem& det = Item(n);
       det.infAdProd = "LOTE ESPECIAL";
       det.obsCont = TobsItem{"Campo", "Texto do contribuinte"};
       det.obsFisco = TobsItem{"Fisco", "Texto do fisco"};
       // The returned share and returned IPI go with the finNFe set to return below; vIPIDevol
       // enters TotalEsperado outside direct vehicle sales.
       det.pDevol = Valor(10000);
       det.vIPIDevol = Valor(10);
       n.ide.finNFe = fnDevolucao;
       n.infAdic.infCpl = "OBRIGADO PELA PREFERENCIA";
       n.infAdic.obsCont.IncluirItem() = TobsContCollectionItem{"Pedido", "123"};
       n.infAdic.obsFisco.IncluirItem() = TobsFiscoCollectionItem{"Regime", "Normal"};
       TprocRefCollectionItem& proc = n.infAdic.procRef.IncluirItem();
       proc.nProc = "PROC1";
       proc.indProc = opSefaz;
       proc.tpAto = taTermoAcordo;
     }},
};

// The builders' note of the case's model, adjusted.
inline void MontarNotaDoCorpus(const CasoCorpus& c, TNFe& nfe) {
  // Every case starts from two items with totals and payments already set. An adjustment that
  // changes values must update the totals itself.
  if (c.modelo == 65)
    NotaNFCe(nfe, 2);
  else
    NotaNFe(nfe, 2);
  c.ajustar(nfe);
}

// Every ICMS situation of the normal regime that the schema declares.
inline const TSituacaoTributariaICMS kCSTsDoSchema[] = {
    cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst90, cstPart10,
    cstPart90, cstRep41, cstRep60, cst02, cst15, cst53, cst61};
// The Simples Nacional situations are kept apart from the CSTs, because they go in CSOSN rather
// than CST.
inline const TSituacaoSimplesNacional kCSOSNs[] = {csosn101, csosn102, csosn103, csosn201, csosn202,
                                            csosn203, csosn300, csosn400, csosn500, csosn900};

}  // namespace orv::corpus

// nfe/document/writer/txt_layout.cpp - the TXT templates. Version 4.00 is the
// full list; each older version is described by what it lacks or changes.
#include "nfe/document/writer/txt_layout.h"

#include <algorithm>
#include <vector>

#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// One template record, turned into one text line by Linha. Records are kept in a vector whose
// order is the order of lines in the output.
struct TRegistroTXT {
  std::string Grupo;   // group ID the generator opens for the record
  std::string Nome;    // record name
  std::string Campos;  // field names joined by '|'; "|" alone: none, line ends in '|'
};
using TModelo = std::vector<TRegistroTXT>;

// Appended after every field name in a line. It is the end marker of the generator's placeholder.
constexpr char kMarca[] = "\xC2\xA8";  // "¨", the generator's placeholder end

// The full 4.00 model, built once on first call and returned by const reference. Every older model
// starts from a copy of it and is then edited. Two entries carry the name "ZB", so a lookup by
// that name only reaches the first one.
const TModelo& Modelo400() {
  static const TModelo modelo = {
      {"B", "NOTA FISCAL", ""},
      {"B01", "A", ""},
      {"B01", "B", "cUF|cNF|NatOp|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|"
                   "CDV|tpAmb|finNFe|indFinal|indPres|procEmi|verProc|dhCont|xJust"},
      {"BA", "BA02", "refNFe"},
      {"BA03", "BA03", "cUF|AAMM|CNPJ|mod|serie|nNF"},
      {"BA10", "BA10", "cUF|AAMM|IE|mod|serie|nNF"},
      {"BA13", "BA13", "CNPJ"},
      {"BA14", "BA14", "CPF"},
      {"BA20", "BA20", "mod|nECF|nCOO"},
      {"C01", "C", "xNome|xFant|IE|IEST|IM|CNAE|CRT"},
      {"C01", "C02", "CNPJ"},
      {"C01", "C02a", "CPF"},
      {"C05", "C05", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
      {"D01", "D", "CNPJ|xOrgao|matr|xAgente|fone|UF|nDAR|dEmi|vDAR|repEmi|dPag"},
      {"E01", "E", "xNome|indIEDest|IE|ISUF|IM|email"},
      {"E01", "E02", "CNPJ"},
      {"E01", "E03", "CPF"},
      {"E01", "E03a", "idEstrangeiro"},
      {"E05", "E05", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone"},
      {"F01", "F", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone|email|IE"},
      {"F01", "F02", "CNPJ"},
      {"F01", "F02a", "CPF"},
      {"F01", "F02b", "xNome"},
      {"G01", "G", "xLgr|nro|xCpl|xBairro|cMun|xMun|UF|CEP|cPais|xPais|fone|email|IE"},
      {"G01", "G02", "CNPJ"},
      {"G01", "G02a", "CPF"},
      {"G01", "G02b", "xNome"},
      {"G01", "GA02", "CNPJ"},
      {"G01", "GA03", "CPF"},
      {"H01", "H", "nItem|infAdProd"},
      {"I01", "I", "CProd|CEAN|XProd|NCM|EXTIPI|CFOP|UCom|QCom|VUnCom|VProd|CEANTrib|UTrib|QTrib|"
                   "VUnTrib|VFrete|VSeg|VDesc|VOutro|indTot|xPed|nItemPed|nFCI|indEscala|"
                   "CNPJFab|cBenef"},
      {"I05A", "I05a", "NVE"},
      {"I05c", "I05c", "CEST"},
      {"I18", "I18", "nDI|dDI|xLocDesemb|UFDesemb|dDesemb|tpViaTransp|vAFRMM|tpIntermedio|CNPJ|"
                     "UFTerceiro|cExportador"},
      {"I25", "I25", "nAdicao|nSeqAdic|cFabricante|vDescDI|nDraw"},
      {"I50", "I50", "nDraw"},
      {"I52", "I52", "nRE|chNFe|qExport"},
      {"I80", "I80", "nLote|qLote|dFab|dVal|cAgreg"},
      {"J01", "JA", "tpOp|chassi|cCor|xCor|pot|cilin|pesoL|pesoB|nSerie|tpComb|nMotor|CMT|dist|"
                    "anoMod|anoFab|tpPint|tpVeic|espVeic|VIN|condVeic|cMod|cCorDENATRAN|lota|"
                    "tpRest"},
      {"K01", "K", "cProdANVISA|xMotivoIsencao|vPMC"},
      {"L01", "L", "tpArma|nSerie|nCano|descr"},
      {"LA", "LA", "cProdANP|descANP|pGLP|pGNn|pGNi|vPart|CODIF|qTemp|UFCons|pBio"},
      {"LA07", "LA07", "qBCProd|vAliqProd|vCIDE"},
      {"LA11", "LA11", "nBico|nBomba|nTanque|vEncIni|vEncFin"},
      {"LB", "LB", "nRECOPI"},
      {"M01", "M", "vTotTrib"},
      {"N01", "N", "|"},
      {"N02", "N02", "Orig|CST|ModBC|VBC|PICMS|VICMS|pFCP|vFCP"},
      {"N03", "N03", "orig|CST|modBC|vBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|modBCST|pMVAST|pRedBCST|"
                     "vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|vICMSSTDeson|motDesICMSST"},
      {"N04", "N04", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|vICMSDeson|"
                     "motDesICMS|indDeduzDeson"},
      {"N05", "N05", "orig|CST|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|"
                     "vFCPST|vICMSDeson|motDesICMS|indDeduzDeson"},
      {"N06", "N06", "orig|CST|vICMSDeson|motDesICMS|indDeduzDeson"},
      {"N07", "N07", "orig|CST|modBC|pRedBC|cBenefRBC|vBC|pICMS|vICMSOp|pDif|vICMSDif|vICMS|"
                     "vBCFCP|pFCP|vFCP|pFCPDif|vFCPDif|vFCPEfet"},
      {"N08", "N08", "orig|CST|vBCSTRet|pST|vICMSSubstituto|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|"
                     "vFCPSTRet|pRedBCEfet|vBCEfet|pICMSEfet|vICMSEfet"},
      {"N09", "N09", "orig|CST|modBC|pRedBC|vBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|modBCST|pMVAST|"
                     "pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|vICMSDeson|"
                     "motDesICMS|indDeduzDeson|vICMSSTDeson|motDesICMSST"},
      {"N10", "N10", "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|vBCFCP|pFCP|vFCP|modBCST|pMVAST|"
                     "pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|vICMSDeson|"
                     "motDesICMS|indDeduzDeson|vICMSSTDeson|motDesICMSST"},
      {"N10a", "N10a", "orig|CST|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|"
                       "pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|pBCOp|UFST"},
      {"N10b", "N10b", "orig|CST|vBCSTRet|pST|vICMSSubstituto|vICMSSTRet|vBCFCPSTRet|pFCPSTRet|"
                       "vFCPSTRet|vBCSTDest|vICMSSTDest|pRedBCEfet|vBCEfet|pICMSEfet|vICMSEfet"},
      {"N10c", "N10c", "orig|CSOSN|pCredSN|vCredICMSSN"},
      {"N10d", "N10d", "orig|CSOSN"},
      {"N10e", "N10e", "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|"
                       "pFCPST|vFCPST|pCredSN|vCredICMSSN"},
      {"N10f", "N10f", "orig|CSOSN|modBCST|pMVAST|pRedBCST|vBCST|pICMSST|vICMSST|vBCFCPST|"
                       "pFCPST|vFCPST"},
      {"N10g", "N10g", "orig|CSOSN|vBCSTRet|pST|vICMSSubstituto|vICMSSTRet|vBCFCPSTRet|"
                       "pFCPSTRet|vFCPSTRet|pRedBCEfet|vBCEfet|pICMSEfet|vICMSEfet"},
      {"N10h", "N10h", "orig|CSOSN|modBC|vBC|pRedBC|pICMS|vICMS|modBCST|pMVAST|pRedBCST|vBCST|"
                       "pICMSST|vICMSST|vBCFCPST|pFCPST|vFCPST|pCredSN|vCredICMSSN"},
      {"NA", "NA", "vBCUFDest|vBCFCPUFDest|pFCPUFDest|pICMSUFDest|pICMSInter|pICMSInterPart|"
                   "vFCPUFDest|vICMSUFDest|vICMSUFRemet"},
      {"O01", "O", "CNPJProd|cSelo|qSelo|cEnq"},
      {"O07", "O07", "CST|vIPI"},
      {"O07", "O10", "vBC|pIPI"},
      {"O07", "O11", "qUnid|vUnid"},
      {"O08", "O08", "CST"},
      {"P01", "P", "vBC|vDespAdu|vII|vIOF"},
      {"Q01", "Q", ""},
      {"Q02", "Q02", "CST|vBC|pPIS|vPIS"},
      {"Q03", "Q03", "CST|qBCProd|vAliqProd|vPIS"},
      {"Q04", "Q04", "CST"},
      {"Q05", "Q05", "CST|vPIS"},
      {"Q05", "Q07", "vBC|pPIS"},
      {"Q05", "Q10", "qBCProd|vAliqProd"},
      {"R01", "R", "vPIS|indSomaPISST"},
      {"R01", "R02", "vBC|pPIS"},
      {"R01", "R04", "qBCProd|vAliqProd"},
      {"S01", "S", ""},
      {"S02", "S02", "CST|vBC|pCOFINS|vCOFINS"},
      {"S03", "S03", "CST|qBCProd|vAliqProd|vCOFINS"},
      {"S04", "S04", "CST"},
      {"S05", "S05", "CST|vCOFINS"},
      {"S05", "S07", "vBC|pCOFINS"},
      {"S05", "S09", "qBCProd|vAliqProd"},
      {"T01", "T", "vCOFINS|indSomaCOFINSST"},
      {"T01", "T02", "vBC|pCOFINS"},
      {"T01", "T04", "qBCProd|vAliqProd"},
      {"U01", "U", "vBC|vAliq|vISSQN|cMunFG|cListServ|vDeducao|vOutro|vDescIncond|vDescCond|"
                   "vISSRet|indISS|cServico|cMun|cPais|nProcesso|indIncentivo"},
      {"U50", "UA", "pDevol"},
      {"U60", "UA3", "vIPIDevol"},
      {"W01", "W", ""},
      {"W02", "W02", "vBC|vICMS|vICMSDeson|vFCP|vBCST|vST|vFCPST|vFCPSTRet|vProd|vFrete|vSeg|"
                     "vDesc|vII|vIPI|vIPIDevol|vPIS|vCOFINS|vOutro|vNF|vTotTrib"},
      {"W04c", "W04c", "vFCPUFDest"},
      {"W04e", "W04e", "vICMSUFDest"},
      {"W04g", "W04g", "vICMSUFRemet"},
      {"W17", "W17", "vServ|vBC|vISS|vPIS|vCOFINS|dCompet|vDeducao|vOutro|vDescIncond|"
                     "vDescCond|vISSRet|cRegTrib"},
      {"W23", "W23", "vRetPIS|vRetCOFINS|vRetCSLL|vBCIRRF|vIRRF|vBCRetPrev|vRetPrev"},
      {"X01", "X", "modFrete"},
      {"X03", "X03", "xNome|IE|xEnder|xMun|UF"},
      {"X03", "X04", "CNPJ"},
      {"X03", "X05", "CPF"},
      {"X11", "X11", "vServ|vBCRet|pICMSRet|vICMSRet|CFOP|cMunFG"},
      {"X18", "X18", "placa|UF|RNTC"},
      {"X22", "X22", "placa|UF|RNTC"},
      {"X25a", "X25a", "vagao"},
      {"X25b", "X25b", "balsa"},
      {"X26", "X26", "qVol|esp|marca|nVol|pesoL|pesoB"},
      {"X26", "X33", "nLacre"},
      {"Y01", "Y", ""},
      {"Y02", "Y02", "nFat|vOrig|vDesc|vLiq"},
      {"Y07", "Y07", "nDup|dVenc|vDup"},
      {"YA01", "YA", ""},
      {"YA01a", "YA01", "indPag|tPag|vPag"},
      {"YA04", "YA04", "CNPJ|tBand|cAut"},
      {"YA09", "YA09", "vTroco"},
      {"Z01", "Z", "infAdFisco|infCpl"},
      {"Z04", "Z04", "xCampo|xTexto"},
      {"Z07", "Z07", "xCampo|xTexto"},
      {"Z10", "Z10", "nProc|indProc"},
      {"ZA", "ZA", "UFSaidaPais|xLocExporta|xLocDespacho"},
      {"ZB", "ZB", "xNEmp|xPed|xCont"},
      {"ZC", "ZB", "Safra|Ref|QTotMes|QTotAnt|QTotGer|VFor|VTotDed|VLiqFor"},
      {"ZC04", "ZC04", "dia|qtde"},
      {"ZC10", "ZC10", "xDed|vDed"},
      {"ZD01", "ZD01", "CNPJ|xContato|email|fone"},
      {"ZD07", "ZD07", "idCSRT|hashCSRT"},
  };
  return modelo;
}

// Erases every record whose name equals each given name. Names not present are ignored, and a name
// held by two records removes both.
void Remover(TModelo& m, std::initializer_list<const char*> nomes) {
  for (const char* nome : nomes)
    std::erase_if(m, [&](const TRegistroTXT& r) { return r.Nome == nome; });
}

// Returns the first record with this name, to be edited in place. The name must be in the model at
// that point. Every call in this file passes names still present after the earlier removals.
TRegistroTXT& Registro(TModelo& m, const std::string& nome) {
  return *std::find_if(m.begin(), m.end(), [&](const TRegistroTXT& r) { return r.Nome == nome; });
}

// Replaces the records named in `antigos` (contiguous) by `novos`.
void Trocar(TModelo& m, std::initializer_list<const char*> antigos, const TModelo& novos) {
  const auto pos = std::find_if(m.begin(), m.end(), [&](const TRegistroTXT& r) {
    return r.Nome == *antigos.begin();
  });
  const auto indice = pos - m.begin();
  Remover(m, antigos);
  m.insert(m.begin() + indice, novos.begin(), novos.end());
}

// 3.10 drops the 4.00-only records. It restores indPag in B, replaces the payment record, restores
// its own return-of-taxes fields, and puts vagao/balsa into the trailer record instead of their
// own records.
TModelo Modelo310() {
  TModelo m = Modelo400();
  Remover(m, {"I80", "LA11", "UA3", "YA01", "YA04", "YA09", "ZD01", "ZD07", "F02b", "G02b",
              "X25a", "X25b"});
  Registro(m, "B").Campos =
      "cUF|cNF|NatOp|indPag|mod|serie|nNF|dhEmi|dhSaiEnt|tpNF|idDest|cMunFG|tpImp|tpEmis|CDV|"
      "tpAmb|finNFe|indFinal|indPres|procEmi|verProc|dhCont|xJust";
  // This replaces the whole record, including the group ID, because the 3.10 payment record has a
  // different group and field list than the 4.00 YA.
  Registro(m, "YA") = {"YA", "YA", "TPag|VPag|Card|CNPJ|TBand|CAut"};
  Registro(m, "UA").Campos = "ImpostoDevol|PDevol|IPI|VIPIDevol";
  Registro(m, "X22").Campos = "placa|UF|RNTC|Vagao|Balsa";
  return m;
}

// Built from the 3.10 model. It restores separate date and time fields in B, the older
// referenced-document and fuel records, and merged IPI/PIS ST records, and it removes the FCP
// fields from the ICMS records.
TModelo Modelo200() {
  TModelo m = Modelo310();
  Registro(m, "B").Campos =
      "cUF|cNF|NatOp|indPag|mod|serie|nNF|dEmi|dSaiEnt|hSaiEnt|tpNF|cMunFG|tpImp|tpEmis|CDV|"
      "tpAmb|finNFe|procEmi|verProc|dhCont|xJust";
  Trocar(m, {"BA02", "BA03", "BA10", "BA13", "BA14", "BA20"},
         {{"B13", "B13", "refNFe"},
          {"B14", "B14", "cUF|AAMM|CNPJ|mod|serie|nNF"},
          {"B20a", "B20a", "cUF|AAMM|IE|mod|serie|nNF"},
          {"B20d", "B20d", "CNPJ"},
          {"B20e", "B20e", "CPF"},
          {"B20i", "B20i", "refCTe"},
          {"B20j", "B20j", "mod|nECF|nCOO"}});
  // The fuel records LA, LA07 and LB become five L records, placed where LA stood.
  Trocar(m, {"LA", "LA07", "LB"},
         {{"L01", "L01", "cProdANP|pMixGN|CODIF|qTemp|UFCons"},
          {"L105", "L105", "qBCProd|vAliqProd|vCIDE"},
          {"L109", "L109", "vBCICMS|vICMS|vBCICMSST|vICMSST"},
          {"L114", "L114", "vBCICMSSTDest|vICMSSTDest"},
          {"L117", "L117", "vBCICMSSTCons|vICMSSTCons|UFCons"}});
  // Groups that came with 3.10 (autXML, NVE, CEST, exportInd, impostoDevol),
  // IPI and PIS ST taxation in one record each, and no FCP fields in ICMS.
  Remover(m, {"E03a", "NA", "W04c", "W04e", "W04g", "YA", "GA02", "GA03", "I05a", "I05c",
              "I52", "UA", "O10", "O11", "R02", "R04"});
  // With O10 and O11 removed, their base/rate and quantity/unit fields move into O07.
  Registro(m, "O07").Campos = "CST|vBC|pIPI|qUnid|vUnid|vIPI";
  Registro(m, "R").Campos = "vBC|pPIS|qBCProd|vAliqProd|vPIS";
  // Only ICMS records are edited: names of three or more characters starting with 'N'. N01 is
  // skipped, which leaves its "|" marker intact.
  for (TRegistroTXT& r : m) {
    if (r.Nome.size() < 3 || r.Nome[0] != 'N' || r.Nome == "N01") continue;
    for (const char* fcp : {"|vBCFCP|", "|pFCP|", "|vFCP|", "|vBCFCPST|", "|pFCPST|", "|vFCPST|",
                            "|vBCFCPSTRet|", "|pFCPSTRet|", "|vFCPSTRet|", "|pFCPDif|",
                            "|vFCPDif|", "|vFCPEfet|"}) {
      // Wrapping the list in pipes lets the first and last fields match. It also stops "|vFCP|"
      // from matching inside "|vFCPST|".
      std::string campos = "|" + r.Campos + "|";
      // Erasing one character less than the pattern keeps the trailing pipe as the next field's
      // separator. Repeating the search removes every copy. Trace: "VICMS|pFCP|vFCP" loses
      // "|pFCP", then "|vFCP" on the vFCP pass, leaving "VICMS".
      for (size_t p; (p = campos.find(fcp)) != std::string::npos;)
        campos.erase(p, std::string(fcp).size() - 1);
      r.Campos = campos.substr(1, campos.size() - 2);
    }
  }
  return m;
}

// Built from the 2.00 model, minus the records 2.00 added. The product record gains Genero.
TModelo Modelo110() {
  TModelo m = Modelo200();
  Remover(m, {"B20a", "B20d", "B20e", "B20i", "B20j", "N10a", "N10b", "N10c", "N10d", "N10e",
              "N10f", "N10g", "N10h", "F02", "F02a", "G02", "G02a", "Z07"});
  std::string& produto = Registro(m, "I").Campos;
  // Adding 7, the length of "EXTIPI|", inserts just after that field, giving
  // "...|NCM|EXTIPI|Genero|CFOP|...".
  produto.insert(produto.find("EXTIPI|") + 7, "Genero|");
  return m;
}

// Builds one line per record. The group tag is padded to 11 minus the name's length, e.g. 10 for
// "B" and 8 for "W02". Fields are split on '|', and each becomes "|" + name + marker.
std::string Linha(const TRegistroTXT& r, const std::string& Versao) {
  const std::string grupo = "<" + r.Grupo + ">";
  if (r.Nome == "NOTA FISCAL")
    return (Versao == "1.10" || Versao == "2.00" ? "<B01>       " : "<B>       ") + r.Nome + "|1";
  std::string linha = PadRight(grupo, static_cast<int32_t>(11 - r.Nome.size())) + r.Nome;
  // Record A carries the version string and the literal "^id^" instead of field markers.
  if (r.Nome == "A") return linha + "|" + Versao + "|^id^";
  if (r.Campos == "|") return linha + "|";
  // An empty field list skips this loop, so the line is only the tag and name; the "W" total
  // record is an example.
  size_t inicio = 0;
  while (inicio < r.Campos.size()) {
    // For the last field, find returns npos, so the end is clamped to the string's size.
    const size_t fim = std::min(r.Campos.find('|', inicio), r.Campos.size());
    linha += "|" + r.Campos.substr(inicio, fim - inicio) + kMarca;
    inicio = fim + 1;
  }
  return linha;
}

}  // namespace

// Only the four exact version strings select a model. Anything else, including "4.0", returns the
// empty string before any text is built.
std::string LoadTxtLayout(const std::string& Versao) {
  TModelo modelo;
  if (Versao == "4.00")
    modelo = Modelo400();
  else if (Versao == "3.10")
    modelo = Modelo310();
  else if (Versao == "2.00")
    modelo = Modelo200();
  else if (Versao == "1.10")
    modelo = Modelo110();
  else
    return "";
  std::string texto;
  // The whole line is upper-cased, tag and markers included, so mixed-case names such as "Orig"
  // and "VBC" come out the same as all-caps ones.
  for (const TRegistroTXT& r : modelo) texto += UpperCase(Linha(r, Versao)) + "\n\r";
  return texto;
}

}  // namespace orv

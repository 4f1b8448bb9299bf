// nfe/services/tests/distribution_answers.h - distribution answers built by
// the tests: documents packed as the service packs them (gzip, or zlib),
// in Base64, inside docZip groups.
#pragma once
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/compression/compression.h"
#include "foundation/dfe/base64.h"

namespace orv::teste {

// A 44-digit access key shared by every builder below, so tests compare chDFe and the file names
// against it.
inline const std::string kChaveDist = "35200309091076000144550010001807401003642343";
inline const std::string kNsNFe = "http://www.portalfiscal.inf.br/nfe";

// Compresses the text with the default level in zlib format, as opposed to the gzip that DocZip
// uses by default.
inline std::string Zlib(const std::string& texto) {
  std::istringstream entrada(texto);
  std::ostringstream saida;
  CompactarStream(entrada, saida, clPadrao, tcZlib);
  return saida.str();
}

// One docZip group; the content gzipped unless `compactado` is given.
inline std::string DocZip(int nsu, const std::string& schema, const std::string& xml,
                          const std::string* compactado = nullptr) {
  // Left-pads the NSU with zeros to 15 digits, so 7 becomes "000000000000007". An int has at most
  // 11 characters, including a minus sign, so the pad length never underflows.
  const std::string nsuTexto = std::string(15 - std::to_string(nsu).size(), '0') + std::to_string(nsu);
  // With `compactado` given, `xml` is ignored and those bytes are Base64-encoded as they are.
  // Otherwise `xml` is gzipped first.
  return "<docZip NSU=\"" + nsuTexto + "\" schema=\"" + schema + "\">" +
         CodificarBase64(compactado ? *compactado : GZipCompress(xml)) + "</docZip>";
}

inline std::string RetDist(int cStat, const std::string& docZips = "",
                           const std::string& ultNSU = "000000000000000") {
  // xMotivo is chosen by code: 137 gives "Nenhum documento localizado" and any other code gives
  // the located text. maxNSU is fixed at 9, and loteDistDFeInt appears only when there are docZip
  // groups, so RetDist(137) has none.
  return "<retDistDFeInt versao=\"1.01\" xmlns=\"" + kNsNFe +
         "\"><tpAmb>2</tpAmb><verAplic>1.4.0</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + (cStat == 137 ? "Nenhum documento localizado" : "Documento(s) localizado(s)") +
         "</xMotivo><dhResp>2020-11-20T07:55:35-03:00</dhResp><ultNSU>" + ultNSU +
         "</ultNSU><maxNSU>000000000000009</maxNSU>" +
         (docZips.empty() ? "" : "<loteDistDFeInt>" + docZips + "</loteDistDFeInt>") +
         "</retDistDFeInt>";
}

inline std::string EnvelopeDist(const std::string& retDist) {
  // Wraps a retDistDFeInt in the SOAP 1.2 body under nfeDistDFeInteresseResponse and
  // nfeDistDFeInteresseResult, the element pair the distribution service reads.
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<nfeDistDFeInteresseResponse xmlns=\"" + kNsNFe + "/wsdl/NFeDistribuicaoDFe\">"
         "<nfeDistDFeInteresseResult>" + retDist +
         "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse></soap:Body></soap:Envelope>";
}

// The default xNome is escaped, so a reader must return "LOJA & CIA". The summary also fixes tpNF
// 1 and cSitNFe 3.
inline std::string ResNFe(const std::string& xNome = "LOJA &amp; CIA") {
  return "<resNFe xmlns=\"" + kNsNFe + "\" versao=\"1.01\"><chNFe>" + kChaveDist +
         "</chNFe><CPF>12345678909</CPF><xNome>" + xNome +
         "</xNome><IE>ISENTO</IE><dhEmi>2020-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF>"
         "<vNF>1234.56</vNF><digVal>abc=</digVal><dhRecbto>2020-03-10T10:00:05-03:00</dhRecbto>"
         "<nProt>135200000000001</nProt><cSitNFe>3</cSitNFe></resNFe>";
}

// tpEvento is inserted as given, so unknown codes can be built. nSeqEvento is written without
// padding.
inline std::string ResEvento(const std::string& tpEvento, int nSeq = 1) {
  return "<resEvento xmlns=\"" + kNsNFe + "\" versao=\"1.01\"><cOrgao>35</cOrgao>"
         "<CNPJ>09091076000144</CNPJ><chNFe>" + kChaveDist +
         "</chNFe><dhEvento>2020-03-11T09:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>" + std::to_string(nSeq) +
         "</nSeqEvento><xEvento>Cancelamento</xEvento>"
         "<dhRecbto>2020-03-11T09:00:02-03:00</dhRecbto><nProt>135200000000002</nProt></resEvento>";
}

// A processed note: `emitente` is the CNPJ or CPF element, `data` the date
// element of ide, `cStat` that of infProt.
inline std::string ProcNFe(const std::string& emitente = "<CNPJ>09091076000144</CNPJ>",
                           const std::string& data = "<dhEmi>2020-03-10T10:00:00-03:00</dhEmi>",
                           int cStat = 100) {
  // Uses tpNF 0, total 99.90, issuer name EMITENTE and a fixed protocol. Only the issuer element,
  // the date element and the infProt code vary.
  return "<nfeProc xmlns=\"" + kNsNFe + "\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + kChaveDist +
         "\" versao=\"4.00\"><ide><cUF>35</cUF>" + data + "<tpNF>0</tpNF></ide><emit>" +
         emitente + "<xNome>EMITENTE</xNome><IE>111</IE></emit><total><ICMSTot><vNF>99.90</vNF>"
         "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>" +
         kChaveDist + "</chNFe><dhRecbto>2020-03-10T10:00:05-03:00</dhRecbto><nProt>"
         "135200000000001</nProt><digVal>abc=</digVal><cStat>" + std::to_string(cStat) +
         "</cStat></infProt></protNFe></nfeProc>";
}

inline std::string ProcEvento(const std::string& detalhes = "") {
  // `detalhes` goes inside detEvento, after xJust. The event Id is "ID110111" plus the key plus
  // "01", and retEvento's Id is fixed.
  return "<procEventoNFe xmlns=\"" + kNsNFe + "\" versao=\"1.00\"><evento versao=\"1.00\">"
         "<infEvento Id=\"ID110111" + kChaveDist + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
         "<CNPJ>09091076000144</CNPJ><chNFe>" + kChaveDist +
         "</chNFe><dhEvento>2020-03-11T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Cancelamento</descEvento><nProt>135200000000001</nProt>"
         "<xJust>Venda desfeita &amp; devolvida</xJust>" + detalhes +
         "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento "
         "Id=\"ID135200000000002\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic>"
         "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" +
         kChaveDist + "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento>"
         "<nSeqEvento>1</nSeqEvento><dhRegEvento>2020-03-11T09:00:02-03:00</dhRegEvento>"
         "<nProt>135200000000002</nProt></infEvento></retEvento></procEventoNFe>";
}

}  // namespace orv::teste

// nfe/services/messages/proc_nfe_writer.cpp
#include "nfe/services/messages/proc_nfe_writer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_document.h"
#include "nfe/services/messages/answer_fields.h"

namespace orv {

namespace {

const char* const kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// Reads the whole file in binary mode; Texto is left untouched when the file cannot be opened.
bool LerArquivo(const std::string& Caminho, std::string& Texto) {
  std::ifstream arquivo(Caminho, std::ios::binary);
  if (!arquivo) return false;
  std::ostringstream s;
  s << arquivo.rdbuf();
  Texto = s.str();
  return true;
}

// The element's text between its first start tag and the next end tag.
std::string Elemento(const std::string& Nome, const std::string& Fonte) {
  return "<" + Nome + ">" + RetornarConteudoEntre(Fonte, "<" + Nome + ">", "</" + Nome + ">") +
         "</" + Nome + ">";
}

}  // namespace

// Clears the alerts first, so that only alerts from this call decide the result.
bool TProcNFeW::MontarXml() {
  Gerador.ListaDeAlertas.Clear();
  // The files are read only when both texts are empty; a text the caller set beforehand is used as
  // given.
  if (XML_NFe.empty() && XML_Prot.empty()) LerArquivos();

  if (Gerador.ListaDeAlertas.Count() == 0 && !XML_NFe.empty() && !XML_Prot.empty()) {
    // Empties the output first, so a second call does not append a second nfeProc.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.EscreverTextoLivre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Gerador.EscreverTagGrupo(
        std::string("nfeProc versao=\"") + Versao + "\" xmlns=\"" + kNamespaceNFe + "\"", "");
    // Cuts from "<NFe xmlns" through "</NFe>", where 6 is the length of "</NFe>", dropping any
    // declaration or wrapper around the note; when the start is missing, fim stays npos and only
    // the protocol is written inside nfeProc.
    const size_t inicio = XML_NFe.find("<NFe xmlns");
    const size_t fim = inicio == std::string::npos ? inicio : XML_NFe.find("</NFe>", inicio);
    if (fim != std::string::npos) Gerador.EscreverTextoLivre(XML_NFe.substr(inicio, fim + 6 - inicio));
    Gerador.EscreverTextoLivre(XML_Prot);
    Gerador.EscreverTagGrupo("/nfeProc", "");
  }
  return Gerador.ListaDeAlertas.Count() == 0;
}

// A missing note file raises XR04 but reading goes on with an empty text, so the key is empty and
// XR01 follows as well.
void TProcNFeW::LerArquivos() {
  std::string nota;
  if (!LerArquivo(PathNFe, nota))
    Gerador.RegistrarAlerta("XR04", "NFE", "NFE", "Arquivo não encontrado");
  // The key is the Id attribute's value after its "NFe" prefix, for example Id="NFe3519..." gives
  // "3519..."; it overwrites any key already in Protocolo.
  Protocolo.chNFe = RetornarConteudoEntre(nota, "Id=\"NFe", "\"");
  if (Trim(Protocolo.chNFe).empty())
    Gerador.RegistrarAlerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado");

  std::string prot;
  // Which saved answer is read depends on which one path names: neither gives the protocol built
  // from the members, only the receipt gives ProtocoloDoRecibo, only the situation gives
  // ProtocoloDaSituacao; when both are named, no branch runs and prot stays empty.
  const bool semRecibo = PathRetConsReciNFe.empty(), semSituacao = PathRetConsSitNFe.empty();
  if (semRecibo && semSituacao) {
    if (!Protocolo.chNFe.empty() || !Protocolo.nProt.empty())
      prot = ProtocoloDosMembros();
    else
      Gerador.RegistrarAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO",
                              "Arquivo não encontrado");
  } else if (semSituacao) {
    std::string texto;
    if (LerArquivo(PathRetConsReciNFe, texto))
      prot = ProtocoloDoRecibo(texto);
    else
      Gerador.RegistrarAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
  } else if (semRecibo) {
    std::string texto;
    if (LerArquivo(PathRetConsSitNFe, texto))
      prot = ProtocoloDaSituacao(texto);
    else
      Gerador.RegistrarAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
  }
  // Both texts are stored even when empty, and MontarXml then writes nothing.
  XML_NFe = nota;
  XML_Prot = prot;
}

// The protNFe of the note's key that carries a protocol number.
std::string TProcNFeW::ProtocoloDoRecibo(const std::string& Texto) {
  // Walks the root's protNFe children in order and returns the first one whose infProt has the
  // note's key and a non-blank nProt, storing that nProt in Protocolo.
  TOrvXmlDocument documento;
  documento.CarregarTexto(Texto);
  if (!documento.Raiz()) return "";
  for (const TOrvXmlNode* prot : documento.Raiz()->Filhos().TodosPorNomeLocal("protNFe")) {
    const TOrvXmlNode* inf = prot->Filhos().PrimeiroPorNomeLocal("infProt");
    if (inf && TextoDoFilho(*inf, "chNFe") == Protocolo.chNFe) {
      Protocolo.nProt = TextoDoFilho(*inf, "nProt");
      if (!Trim(Protocolo.nProt).empty()) {
        // A match clears the alert list, so the XR01 alerts raised for the protNFe elements before
        // it do not fail MontarXml.
        Gerador.ListaDeAlertas.Clear();
        return prot->XmlDoNo();
      }
    }
    // Raised for each protNFe that does not return, whether its key differs or its number is
    // blank.
    Gerador.RegistrarAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo",
                            "Nenhum valor informado");
  }
  return "";
}

std::string TProcNFeW::ProtocoloDaSituacao(const std::string& Texto) {
  // For cStat 101, 151 or 155 the date and number are taken from infCanc, otherwise from infProt.
  const std::string cStat = Trim(RetornarConteudoEntre(Texto, "<cStat>", "</cStat>"));
  const bool cancelada = cStat == "101" || cStat == "151" || cStat == "155";
  const std::string grupo = cancelada ? RetornarConteudoEntre(Texto, "<infCanc", "</infCanc>")
                                      : RetornarConteudoEntre(Texto, "<infProt", "</infProt>");
  const std::string nProt = RetornarConteudoEntre(grupo, "<nProt>", "</nProt>");
  // Only dhRecbto and nProt come from the chosen group; every other element is the first one of
  // that name anywhere in the answer, and the Id is "ID" followed by the number.
  return "<protNFe versao=\"" + Versao + "\"><infProt Id=\"ID" + nProt + "\">" +
         Elemento("tpAmb", Texto) + Elemento("verAplic", Texto) + Elemento("chNFe", Texto) +
         Elemento("dhRecbto", grupo) + Elemento("nProt", grupo) + Elemento("digVal", Texto) +
         Elemento("cStat", Texto) + Elemento("xMotivo", Texto) + Elemento("cMsg", Texto) +
         Elemento("xMsg", Texto) + "</infProt></protNFe>";
}

std::string TProcNFeW::ProtocoloDosMembros() {
  const TProcNFe& p = Protocolo;
  // The virtual authorisers' application versions start with "SV": their
  // clock is the key's state's.
  const std::string uf = p.verAplic.rfind("SV", 0) == 0
                             ? CodigoUFparaUF(std::atoi(p.chNFe.substr(0, 2).c_str()))
                             : p.verAplic.substr(0, 2);
  std::string dhRecbto = DateTimeTodh(p.dhRecbto);
  // Versao is compared as text: "4.00" and "3.10" get the offset appended, "2.00" does not.
  if (Versao >= "3.10") dhRecbto += GetUTC(uf, p.dhRecbto);
  // A number that already contains "ID" is used as the Id unchanged; otherwise "ID" is prefixed.
  const std::string id = p.nProt.find("ID") != std::string::npos ? p.nProt : "ID" + p.nProt;
  // Only verAplic, xMotivo and xMsg go through ParseText; the key, number and digest are inserted
  // as they stand.
  return "<protNFe versao=\"" + Versao + "\"><infProt Id=\"" + id + "\"><tpAmb>" +
         TipoAmbienteParaCodigo(p.tpAmb) + "</tpAmb><verAplic>" + ParseText(p.verAplic, false) +
         "</verAplic><chNFe>" + p.chNFe + "</chNFe><dhRecbto>" + dhRecbto +
         "</dhRecbto><nProt>" + p.nProt + "</nProt><digVal>" + p.digVal + "</digVal><cStat>" +
         std::to_string(p.cStat) + "</cStat><xMotivo>" + ParseText(p.xMotivo, false) + "</xMotivo><cMsg>" +
         std::to_string(p.cMsg) + "</cMsg><xMsg>" + ParseText(p.xMsg, false) + "</xMsg></infProt></protNFe>";
}

}  // namespace orv

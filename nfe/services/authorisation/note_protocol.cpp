// nfe/services/authorisation/note_protocol.cpp
#include "nfe/services/authorisation/note_protocol.h"

#include <filesystem>

#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/messages/proc_dfe.h"
#include "nfe/services/messages/proc_nfe_writer.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

namespace {

bool DigestConfere(const NotaFiscal& Nota, const std::string& digVal, bool Exato) {
  // An empty protocol digest always passes. Exact mode needs equal texts, so an empty note digest
  // fails. Loose mode lets an empty note digest pass and compares in upper case, so "ab+c" and
  // "AB+C" match only there.
  if (digVal.empty()) return true;
  const std::string& daNota = Nota.NFe.Signature.DigestValue;
  return Exato ? digVal == daNota : daNota.empty() || UpperCase(digVal) == UpperCase(daNota);
}

}  // namespace

void ConferirDigestValue(const NotaFiscal& Nota, const std::string& digVal, bool Exato) {
  if (!DigestConfere(Nota, digVal, Exato))
    throw EOrvNFeException("DigestValue do documento " + Nota.ChaveSomenteDigitos() +
                           " não confere.");
}

bool ProtocoloDaNota(const NotaFiscal& Nota, const TProcDFe& Prot) {
  // Both keys are reduced to digits, so formatting in the protocol's key does not matter.
  return OnlyNumber(Prot.chDFe) == Nota.ChaveSomenteDigitos() && DigestConfere(Nota, Prot.digVal, true);
}

std::string MontarNFeProc(TNFeWebService& Servico, const std::string& XmlNota,
                          const std::string& XmlProtocolo, const std::string& Versao) {
  TProcNFeW proc;
  // The declaration is removed because the note text is nested inside the nfeProc element.
  proc.XML_NFe = RemoverDeclaracaoXML(XmlNota);
  proc.XML_Prot = XmlProtocolo;
  proc.Versao = Versao;
  Servico.AplicarOpcoesGerador(proc.Gerador.Opcoes);
  proc.MontarXml();
  return proc.Gerador.ArquivoFormatoXML;
}

void GravarNotaProcessada(TNFeWebService& Servico, NotaFiscal& Nota) {
  std::string gravado;
  // The original file is rewritten only when it exists and the save succeeds. Otherwise, or when
  // that file is not the default path, the note is also saved under its default name.
  if (!Nota.NomeArquivo.empty() && std::filesystem::exists(Nota.NomeArquivo) &&
      Servico.OrvNFe()->SalvarArquivoXml(Nota.NomeArquivo, Nota.XmlOriginal))
    gravado = Nota.NomeArquivo;
  if (gravado.empty() || gravado != Nota.CaminhoCompletoArquivo()) Nota.SalvarXmlEmArquivo();
}

}  // namespace orv

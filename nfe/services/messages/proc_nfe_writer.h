// nfe/services/messages/proc_nfe_writer.h - TProcNFeW: builds nfeProc, the
// signed NFe element followed by its authorisation protocol protNFe. The
// protocol comes as text from an answer, from a saved answer file, or from
// the protocol members.
#pragma once
#include <string>

#include "foundation/xml/xml_generator.h"
#include "nfe/document/proc_nfe.h"

namespace orv {

class TProcNFeW {
 public:
  TGerador Gerador;  // receives the output; alerts and options
  // Names of a note file and of a saved receipt or situation answer; read
  // only when XML_NFe and XML_Prot are both empty.
  std::string PathNFe;
  std::string PathRetConsReciNFe;
  std::string PathRetConsSitNFe;
  TProcNFe Protocolo;  // written as protNFe when no answer file is named
  std::string Versao;
  std::string XML_NFe;   // holds an NFe element (declaration or wrapper around it dropped)
  std::string XML_Prot;  // the protNFe element

  // nfeProc into Gerador.ArquivoFormatoXML; true when no alert was raised.
  // Nothing is written when an alert was raised or a part is empty.
  bool MontarXml();

 private:
  void LerArquivos();
  std::string ProtocoloDoRecibo(const std::string& Texto);
  std::string ProtocoloDaSituacao(const std::string& Texto);
  std::string ProtocoloDosMembros();
};

}  // namespace orv

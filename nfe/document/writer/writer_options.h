// nfe/document/writer/writer_options.h - the options of the NF-e writer. The
// generator has an options class of the same name, hence the namespace.
#pragma once
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"

namespace orv::nfewriter {

class TGeradorOpcoes {
 public:
  bool GerarTagIPIparaNaoTributado() const { return true; }
  bool ValidarInscricoes() const { return false; }
  bool ValidarListaServicos() const { return false; }

  bool GerarTXTSimultaneamente = false;
  bool NormatizarMunicipios = false;
  TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
};

}  // namespace orv::nfewriter

// nfe/services/messages/cons_stat_serv.h - the service-status request
// (consStatServ) and the reader of its answer (retConsStatServ).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"

namespace orv {

class TConsStatServ {
 public:
  TConsStatServ(const std::string& AVersao, const std::string& ANamespace,
                const std::string& ASufixoTag, bool AIncluirCUF)
      : versao(AVersao), AtributoNamespace(ANamespace), SufixoTag(ASufixoTag),
        IncluirCUF(AIncluirCUF) {}

  TpcnTipoAmbiente tpAmb = taHomologacao;
  int32_t cUF = 0;
  std::string versao;
  std::string AtributoNamespace;  // written as it stands into the root element
  std::string SufixoTag;
  bool IncluirCUF = true;

  std::string MontarXml() const;
};

class TRetConsStatServ {
 public:
  std::string XmlRetorno;

  std::string versao;
  TpcnTipoAmbiente tpAmb = taHomologacao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  TDateTime dhRecbto = 0;
  int32_t tMed = 0;
  TDateTime dhRetorno = 0;
  std::string xObs;
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // False for an empty or unreadable answer; what was read stays.
  bool InterpretarResposta();
};

}  // namespace orv

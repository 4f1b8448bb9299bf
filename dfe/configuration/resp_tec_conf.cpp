// dfe/configuration/resp_tec_conf.cpp
#include "dfe/configuration/resp_tec_conf.h"

#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/stored_secrets.h"
#include "foundation/util/ini_file.h"

namespace orv {

// Keeps a reference to the owning configuration, whose SecaoIni and ChaveCriptografiaINI are read
// at every save and load, so that configuration must outlive this object.
TRespTecConf::TRespTecConf(TConfiguracoes& AOwner) : TComponent(&AOwner), FConfiguracoes(AOwner) {}

void TRespTecConf::Assign(const TRespTecConf& Source) {
  SetIdCSRT(Source.IdCSRT());
  SetCSRT(Source.CSRT());
}

// Writes nothing when SecaoIni is empty; the CSRT goes through GravarSegredo, so it is stored
// enciphered and an empty CSRT stays empty.
void TRespTecConf::SalvarEmIni(TMemIniFile& AIni) const {
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  AIni.WriteInteger(secao, "IdCSRT", FIdCSRT);
  GravarSegredo(AIni, secao, "CSRT", FCSRT, FConfiguracoes.ChaveCriptografiaINI);
}

// Each read takes the current value as its default, so keys absent from the file keep what is
// already set.
void TRespTecConf::CarregarDeIni(const TMemIniFile& AIni) {
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  SetIdCSRT(AIni.ReadInteger(secao, "IdCSRT", FIdCSRT));
  // Older files hold the CSRT as it is.
  SetCSRT(LerSegredo(AIni, secao, "CSRT", FConfiguracoes.ChaveCriptografiaINI,
                     [](const std::string& antigo) { return antigo; }, FCSRT));
}

}  // namespace orv

// dfe/configuration/resp_tec_conf.h - the technical responsible's CSRT.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/component.h"

namespace orv {

class TConfiguracoes;
class TMemIniFile;

// Holds the IdCSRT and CSRT pair and moves it to and from the owner's INI section; Assign copies
// both through the setters.
class TRespTecConf : public TComponent {
 public:
  explicit TRespTecConf(TConfiguracoes& AOwner);

  int32_t IdCSRT() const { return FIdCSRT; }
  void SetIdCSRT(int32_t AValue) { FIdCSRT = AValue; }
  const std::string& CSRT() const { return FCSRT; }
  void SetCSRT(const std::string& AValue) { FCSRT = AValue; }

  virtual void Assign(const TRespTecConf& Source);
  virtual void SalvarEmIni(TMemIniFile& AIni) const;
  virtual void CarregarDeIni(const TMemIniFile& AIni);

 protected:
  // The same object the constructor passes to TComponent as owner; only a reference is kept.
  TConfiguracoes& FConfiguracoes;

 private:
  int32_t FIdCSRT = 0;
  std::string FCSRT;
};

}  // namespace orv

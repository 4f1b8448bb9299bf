// dfe/configuration/configuracoes.cpp
#include "dfe/configuration/configuracoes.h"

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/geral_conf.h"
#include "dfe/configuration/resp_tec_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_component.h"
#include "foundation/base/exceptions.h"

namespace orv {

// Delegates to the constructor that creates no parts, so the owner check runs before any part
// exists; the base parts are created afterwards.
TConfiguracoes::TConfiguracoes(TComponent* AOwner) : TConfiguracoes(AOwner, TSemPartes{}) {
  CriarPartes();
}

// A null owner is allowed and leaves FDFe null. Then SSL() returns nullptr and the parts only
// store their values. A non-null owner that is not a TOrvDFe raises.
TConfiguracoes::TConfiguracoes(TComponent* AOwner, TSemPartes) : TComponent(AOwner) {
  if (AOwner) {
    FDFe = dynamic_cast<TOrvDFe*>(AOwner);
    if (!FDFe) throw EOrvDFeException("Owner de TConfiguracoes deve ser do tipo TOrvDFe");
  }
}

TConfiguracoes::~TConfiguracoes() = default;

// The names are assigned through the five pointers right after the factories run, so every factory
// override must set its field.
void TConfiguracoes::CriarPartes() {
  CriarGeralConf();
  CriarWebServicesConf();
  CriarCertificadosConf();
  CriarArquivosConf();
  CriarRespTecConf();
  FGeral->Name = "GeralConf";
  FWebServices->Name = "WebServicesConf";
  FCertificados->Name = "CertificadosConf";
  FArquivos->Name = "ArquivosConf";
  FRespTec->Name = "RespTecConf";
}

// Returns nullptr when there is no owning component, which every setter that forwards to the
// facade checks before calling it.
TDFeSSL* TConfiguracoes::SSL() const { return FDFe ? &FDFe->Seguranca() : nullptr; }

void TConfiguracoes::CriarGeralConf() { FGeral = new TGeralConf(*this); }
void TConfiguracoes::CriarWebServicesConf() { FWebServices = new TWebServicesConf(*this); }
void TConfiguracoes::CriarCertificadosConf() { FCertificados = new TCertificadosConf(*this); }
void TConfiguracoes::CriarArquivosConf() { FArquivos = new TArquivosConf(*this); }
void TConfiguracoes::CriarRespTecConf() { FRespTec = new TRespTecConf(*this); }

// The parts are visited in the same order in all three methods. The general part, whose setters
// give the facade its libraries, comes before the certificate sources.
void TConfiguracoes::Assign(const TConfiguracoes& Source) {
  Geral().Assign(Source.Geral());
  WebServices().Assign(Source.WebServices());
  Certificados().Assign(Source.Certificados());
  Arquivos().Assign(Source.Arquivos());
  RespTec().Assign(Source.RespTec());
}

void TConfiguracoes::SalvarEmIni(TMemIniFile& AIni) const {
  Geral().SalvarEmIni(AIni);
  WebServices().SalvarEmIni(AIni);
  Certificados().SalvarEmIni(AIni);
  Arquivos().SalvarEmIni(AIni);
  RespTec().SalvarEmIni(AIni);
}

void TConfiguracoes::CarregarDeIni(const TMemIniFile& AIni) {
  Geral().CarregarDeIni(AIni);
  WebServices().CarregarDeIni(AIni);
  Certificados().CarregarDeIni(AIni);
  Arquivos().CarregarDeIni(AIni);
  RespTec().CarregarDeIni(AIni);
}

}  // namespace orv

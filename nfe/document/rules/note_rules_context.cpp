// nfe/document/rules/note_rules_context.cpp
#include "nfe/document/rules/note_rules_context.h"

#include <memory>

#include "foundation/dfe/component_time_zone.h"
#include "foundation/util/uf_codes.h"
#include "nfe/document/notes/notes_owner.h"

namespace orv {

namespace {

// The component's zone as the foundation's clock asks for it.
class TFusoDasNotas : public TOrvDFeFusoHorario {
 public:
  // The numeric state code is turned into the state's text once, here; FConf is a value member
  // filled through Assign, so the clock holds its own settings object rather than a reference into
  // the caller's Conf.
  TFusoDasNotas(const TTimeZoneConf& AConf, int32_t AUFCodigo) : FUF(CodigoUFparaUF(AUFCodigo)) {
    FConf.Assign(&AConf);
  }
  const TTimeZoneConf& TimeZoneConfDoComponente() const override { return FConf; }
  std::string UFDoComponente() const override { return FUF; }

 private:
  TTimeZoneConf FConf;
  std::string FUF;
};

}  // namespace

// ChaveConfere is passed through unchanged; every other field comes from Conf.
TContextoRegrasNegocio ContextoRegrasDasNotas(const TConfiguracoesNotas& Conf, bool ChaveConfere) {
  TContextoRegrasNegocio Contexto;
  Contexto.UFCodigo = Conf.WebServices.UFCodigo;
  Contexto.Ambiente = Conf.WebServices.Ambiente;
  Contexto.FormaEmissao = Conf.Geral.FormaEmissao;
  Contexto.ChaveConfere = ChaveConfere;
  // Fuso is shared and captured by value, so it lives as long as any copy of Agora. Each call
  // reads the clock anew, so Agora gives the time of the call, not of building the context.
  auto Fuso = std::make_shared<TFusoDasNotas>(Conf.WebServices.TimeZoneConf,
                                              Conf.WebServices.UFCodigo);
  Contexto.Agora = [Fuso] { return AgoraNoFusoDoComponente(*Fuso); };
  return Contexto;
}

}  // namespace orv

// nfe/services/authorisation/batch_origin.h - what a batch's first note
// decides for the services that send or query it: the layout version, the
// model and the state, and the environment it must share with the
// configuration.
#pragma once
#include <cstdint>

#include "foundation/conversions/nfe_layouts.h"

namespace orv {

class TConfiguracoesNFe;
class TNotasFiscais;

// The first note's layout version; the configured one without notes.
TpcnVersaoDF VersaoDoLote(const TConfiguracoesNFe& Conf, TNotasFiscais& Notas);

struct TOrigemLote {
  TpcnModeloDF Modelo;
  int32_t cUF;
};
// The first note's model and state; the configured ones without notes.
// Raises EOrvNFeException when the note's environment is not the configured.
TOrigemLote OrigemDoLote(const TConfiguracoesNFe& Conf, TNotasFiscais& Notas);

}  // namespace orv

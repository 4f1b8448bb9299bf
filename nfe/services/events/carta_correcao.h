// nfe/services/events/carta_correcao.h - TCartaCorrecao: the NF-e
// component's holder of correction letters, a batch of events of its own,
// apart from the one TransmitirEventos sends.
#pragma once
#include "nfe/services/events/evento_nfe.h"

namespace orv {

class TCartaCorrecao {
 public:
  TEventoNFe& Eventos() { return FEventos; }
  const TEventoNFe& Eventos() const { return FEventos; }

 private:
  TEventoNFe FEventos;
};

}  // namespace orv

// nfe/danfe/danfce_escpos_events.cpp - the cancellation and number-voiding
// receipts in the same tags and on the same buffer as the DANFCe.
#include "foundation/base/exceptions.h"
#include "nfe/danfe/danfce_escpos.h"

namespace orv {

void TOrvNFeDANFeESCPOS::DefinirNotaOuNenhuma(TNFe* NFE) {
  if (NFE) {
    FNFe = NFE;
    return;
  }
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  FNFe = QuantidadeNotasCarregadas() > 0 ? &NotaCarregada(0) : nullptr;
}

// The component keeps no event request yet: there is none to print.
void TOrvNFeDANFeESCPOS::ImprimirNotaCancelada(TNFe* NFE) {
  DefinirNotaOuNenhuma(NFE);
  if (!FNFe) throw Exception("XML da NFe não informado, obrigatório para o modelo ESCPOS");
  throw Exception("Arquivo de Evento não informado!");
}

void TOrvNFeDANFeESCPOS::ImprimirEVENTO(TNFe* NFE) { ImprimirNotaCancelada(NFE); }

// The component keeps no voiding request yet: there is none to print.
void TOrvNFeDANFeESCPOS::ImprimirINUTILIZACAO(TNFe* NFE) {
  DefinirNotaOuNenhuma(NFE);
  throw Exception("Objeto de inutilização não atribuído.");
}

}  // namespace orv

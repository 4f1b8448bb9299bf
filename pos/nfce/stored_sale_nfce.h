// pos/nfce/stored_sale_nfce.h - a stored sale's NFC-e as the sales list
// treats it: authorised, recovered while pending, or issued afterwards.
// Each reads the sale's stored row, not a list's: another workstation may
// have changed it.
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// The sale's NFC-e is authorised: a sale that never had a number nor a note
// shows `semChave`, one refused or never sent says so; a pending one (key,
// no protocol) is recovered instead, which shows what it found and prints a
// note it finds authorised (false). A sale that is not FECHADA gets no note
// built or sent: its keys sent without an answer are asked about (true when
// one is authorised), and only when none waits is it said to have none.
bool NFCeAutorizada(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda, const std::string& semChave);

// "Cancelar Venda DAV": the sale marked CANCELADA, with no fiscal event; its
// keys sent without an answer are then asked about, and a note the
// authority authorised is stored with the sale, which keeps it, and the
// operator told how to cancel it at the authority.
void CancelarVendaDAV(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda);

// "Gerar NFC-e da venda": a cancelled sale or one already authorised is said
// and left alone; otherwise its note is issued, or recovered by its key when
// pending (never with a new number).
void GerarNFCeDaVenda(TEmissorNFCe& emissor, TModuloDadosVendas& m, int32_t NrVenda);

}  // namespace pdv

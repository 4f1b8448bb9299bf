// pos/screens/pending_features.h - the roads that the sales screen opens but
// that are not part of the program yet. Each one, until its own work lands,
// tells the operator that the feature is not available yet and changes
// nothing; wire the real road in its function in pending_features.cpp (and
// remove it from this list).
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

// The NFC-e roads of the sales list, each needing the sales screen's NF-e
// component. Until they land each shows its message and stops the caller
// silently (EAbort).
// A pending sale (key stored, no protocol) asked of the tax authority, its
// protocol stored when the note was authorised.
void RecuperarNFCe(int32_t NrVenda);
// "Imprimir NFC-e": the component configured, the sale's note loaded from its
// stored XML file without generating it again, printed once.
void ReimprimirNFCe(int32_t NrVenda);
// "Gerar NFC-e da venda": the sales screen issues the sale's NFC-e.
void EmitirNFCeDaVenda(int32_t NrVenda);

// The message of a feature that is not available yet, titled "Atenção".
void FuncaoIndisponivel(const std::string& funcao);

}  // namespace pdv

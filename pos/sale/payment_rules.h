// pos/sale/payment_rules.h - what a sale's payments must be: methods the
// NFC-e can name, as "FormasPagamento.ini" lists them, adding up to at least
// the sale's total.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "pos/data/shared_state.h"

namespace pdv {

class TModuloDadosVendas;

// The methods of section "FormasDePagamento" of "FormasPagamento.ini"
// beside the program, in file order: each line's text after the first "="
// (the whole line when it has none), trimmed. A line whose name the NFC-e
// cannot carry is left out, and one message ("Atenção") names every such
// line. None, and no message, when the file is missing.
std::optional<std::vector<std::string>> LerFormasPagamento(TModuloDadosVendas& m);

// "Falta receber R$ 3,00." when the payments, in cents as they are stored,
// add up to less than `total`; empty when they reach it.
std::string FaltaReceber(double total, const std::vector<TPagamentoPendente>& pagamentos);

// The payments the payment form took for the cart as it stands: a method
// the NFC-e cannot carry, an amount beyond what a sale takes
// (ConferirValorPago, ConferirTotalPago) or less than the total is told
// ("Atenção") and stops the caller silently (EAbort), nothing stored.
void ConferirPagamentos(TModuloDadosVendas& m);

}  // namespace pdv

// pos/sale/sale_closing.h - closing a sale: the number, the payments, the
// confirmation, and the sale stored with its payments, items, stock,
// store-credit receivable and tickets in one transaction (all of it or none).
// The screen lends what only it has through TTelaDoFechamento; the operator
// is asked through the data module.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "pos/printing/dav_printing.h"

namespace pdv {

class TModuloDadosVendas;

// What the closing needs of the sales screen.
struct TTelaDoFechamento {
  // The payment form for the sale's number and total, which leaves the
  // payments taken and the change in the data module's state; false when
  // the program is ending.
  std::function<bool(int32_t NrVenda, double total)> FormaPagamento;
  std::function<std::string()> Cliente;          // the text of edt_Cliente
  std::function<void()> BuscarCliente;           // the customer search (edt_ClienteDblClick)
  std::function<void()> NovaVenda;               // the new-sale reset of F10
  std::function<void(int32_t)> DefinirNrVenda;   // the screen's NrVenda
  std::function<std::string()> CPFConsumidor;    // the text of edt_cpf
  std::function<std::string()> NomeConsumidor;   // the text of edt_Nome_do_consumidor
  // The NFC-e step of a consumer's sale (the sales screen's ImprimirNFCe).
  std::function<void(int32_t)> ImprimirNFCe;
  // Shows the DAV's buffer as it is built (the sales screen's hidden memo).
  TVisorCupom VisorCupom;
};

// F5: numbers the sale, opens the payment form, asks "Confirma essa venda ?"
// and closes the sale (FinalizarVenda) or, on "Não", starts a new one.
// A closing that stops leaves nothing stored and the cart as it was.
// A sale whose payment form took no payment is refused with a message
// before anything is stored, the cart kept as it was.
void ConfirmarVenda(const TTelaDoFechamento& tela);
void FinalizarVenda(const TTelaDoFechamento& tela, int32_t NrVenda);

// What every reset to a new sale forgets in the data module: this
// workstation's cart with its tickets, and the customer of the last sale.
void EsquecerVendaAnterior(TModuloDadosVendas& m);

// The storage of a confirmed closing: the payments taken, the sale and its
// items, the consumer typed, the cart removal, "FECHADA", the stock, the
// store-credit receivable and the sold items of the cart's tickets, in one
// transaction, tried again for a few seconds while another workstation holds
// or has just changed a row it needs (then the operator is told why).
// A ticket left open with items the sale did not take is told afterwards.
// Payments that do not reach the cart's total, or a method the NFC-e cannot
// name, are refused first (ConferirPagamentos). A failure shows its
// message, leaves nothing stored and the cart as it was, and stops the
// caller (EAbort).
void GravarFechamento(int32_t NrVenda, int32_t CodigoCliente, bool consumidor,
                      const std::string& cpfConsumidor = "", const std::string& nomeConsumidor = "");

}  // namespace pdv

// pos/sale/sale_closing.h - closing a sale: the number, the payments, the
// confirmation, and the sale stored with its payments, items, stock,
// store-credit receivable and tickets in one transaction (all of it or none).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace pdv {

class Tfrm_CadVendas;

// What the closing needs of the sales screen.
struct TTelaDoFechamento {
  std::function<std::string()> Cliente;          // the text of edt_Cliente
  std::function<void()> BuscarCliente;           // the customer search (edt_ClienteDblClick)
  std::function<void()> NovaVenda;               // the new-sale reset of F10
  std::function<void(int32_t)> DefinirNrVenda;   // the screen's NrVenda
  std::function<std::string()> CPFConsumidor;    // the text of edt_cpf
  std::function<std::string()> NomeConsumidor;   // the text of edt_Nome_do_consumidor
  // The NFC-e step of a consumer's sale (the sales screen's ImprimirNFCe).
  std::function<void(int32_t)> ImprimirNFCe;
};

// F5: numbers the sale, opens the payment form, asks "Confirma essa venda ?"
// and closes the sale (FinalizarVenda) or, on "Não", starts a new one.
// A closing that stops leaves nothing stored and the cart as it was.
void ConfirmarVenda(const TTelaDoFechamento& tela);
// F5, "F5 - Finalizar" and the hidden "Finalizar Venda" panel of the sales screen.
void ConfirmarVenda(Tfrm_CadVendas& vendas);
void FinalizarVenda(const TTelaDoFechamento& tela, int32_t NrVenda);

// The storage of a confirmed closing: the payments taken, the sale and its
// items, the consumer typed, the cart removal, "FECHADA", the stock, the
// store-credit receivable and the tickets of the cart, in one transaction, tried again when another
// workstation held a row meanwhile. A failure shows its message, leaves
// nothing stored and the cart as it was, and stops the caller (EAbort).
void GravarFechamento(int32_t NrVenda, int32_t CodigoCliente, bool consumidor,
                      const std::string& cpfConsumidor = "", const std::string& nomeConsumidor = "");

}  // namespace pdv

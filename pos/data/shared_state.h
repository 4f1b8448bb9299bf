// pos/data/shared_state.h - what the screens hand to each other through the
// data module: one screen sets a field, another reads it. The closing reads
// the payments taken, the change, the customer and the tickets from here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdv {

// A payment the payment form took for the sale being closed; it reaches the
// database only with the sale, so a refused closing leaves none behind.
struct TPagamentoPendente {
  std::string FORMAPAGAMENTO;
  double VALOR = 0;
};

// A method's name goes in the NFC-e, which takes names of 2 to 60
// characters: the payment form offers no other and no sale is stored with one.
inline constexpr int32_t kMenorNomeDeForma = 2, kMaiorNomeDeForma = 60;
bool NomeDeFormaCabeNaNFCe(const std::string& nome);

// A ticket item copied into this workstation's cart, and the cart row it became.
struct TItemDeComandaNoCarrinho {
  std::string comanda;
  int32_t item = 0;   // ITEM_COMANDA.CDCONTROLE
  int32_t linha = 0;  // TEMP_VENDA.CDCONTROLE
};

struct TEstadoCompartilhado {
  // The entry text ("C12") of the ticket last loaded into the cart; empty: none.
  std::string ComandaCarregada;
  // Every ticket whose items were loaded into the cart since it was last
  // emptied, each once, and its items as loaded: the closing takes off each
  // ticket exactly the items still in the cart.
  std::vector<std::string> ComandasNoCarrinho;
  std::vector<TItemDeComandaNoCarrinho> ItensDeComandasNoCarrinho;
  // The justification typed for an NFC-e cancellation.
  std::string JustificativaCancelamento;
  // The ticket whose items window was opened last.
  std::string ComandaAtual;
  // The sale whose NFC-e cancellation was started from the sales list.
  int32_t NrVendaCancelamento = 0;
  // The receivable last double-clicked in the receivables list.
  int32_t CodigoContaReceber = 0;
  // The product last found by the item entry or chosen in the product list.
  int32_t CodigoProdutoAtual = 0;
  // The customer chosen for the sale or in the customer search; 0: the final consumer.
  int32_t CodigoCliente = 0;
  // The product whose price the price dialog changes.
  int32_t CodigoProdutoPreco = 0;
  // The change of the sale being closed.
  double Troco = 0;
  // The total of the sale whose NFC-e is being built, and the sum of the
  // sales of the last sales list.
  double TotalVenda = 0;
  // The payments taken for the sale NrVendaPagamentos, stored with it.
  int32_t NrVendaPagamentos = 0;
  std::vector<TPagamentoPendente> PagamentosPendentes;
};

}  // namespace pdv

// pos/data/amount_rules.h - the amounts a cart row and a product's price may
// hold: one rule for item entry, the grid's edits, tickets loaded into the
// cart and the price dialog, checked where the row or the price is written.
#pragma once
#include "foundation/base/exceptions.h"

namespace pdv {

// QTDE keeps 4 decimals, and the database works a row's total out as QTDE x
// VALORUNITARIO with 8 decimals in 64 bits, which overflows past 92 billion:
// quantities and totals stay below 10 billion.
inline constexpr int kCasasDaQuantidade = 4;
inline constexpr double kMenorQuantidadeDoCarrinho = 0.0001;
inline constexpr double kMaiorQuantidadeDoCarrinho = 9999999999.9999;
inline constexpr double kMaiorTotalDoCarrinho = 9999999999.99;  // of one row
// A price above one row's largest total could not be sold one unit at a time.
inline constexpr double kMaiorPrecoDeVenda = kMaiorTotalDoCarrinho;

// The largest sale total the cart holds, and so the most a payment, or a
// sale's payments added up, may reach; a sale whose rows add up to more may
// be paid up to its own total.
inline constexpr double kMaiorTotalDaVenda = kMaiorTotalDoCarrinho;

// An amount refused before anything is written; the message says, in
// Portuguese, which and what the operator may type instead.
class EValorRecusado : public orv::Exception {
 public:
  using orv::Exception::Exception;
};

// The quantity as the cart keeps it: rounded to kCasasDaQuantidade decimals.
double QuantidadeNoCarrinho(double quantidade);
// The row's total as the database works it out: the quantity kept times the
// price, in cents.
double TotalDaLinha(double quantidade, double valorUnitario);

// Raise EValorRecusado: a quantity that is no number or not above zero
// ("Quantidade informada está inválida"), that the cart keeps as zero, or
// beyond kMaiorQuantidadeDoCarrinho.
void ConferirQuantidade(double quantidade);
// A row: its quantity as above, a price that is no number or negative, and
// a total beyond kMaiorTotalDoCarrinho.
void ConferirLinhaDoCarrinho(double quantidade, double valorUnitario);
// A product's sale price: no number, negative, or beyond kMaiorPrecoDeVenda.
void ConferirPrecoDeVenda(double preco);
// One amount typed as a payment of a sale of `totalDaVenda`, and the sum of
// the sale's payments: no number, or above the larger of kMaiorTotalDaVenda
// and the sale's total.
void ConferirValorPago(double valor, double totalDaVenda);
void ConferirTotalPago(double soma, double totalDaVenda);

}  // namespace pdv

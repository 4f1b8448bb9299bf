/*
 * Checks amounts before they reach a cart row, a price or a payment, throwing EValorRecusado with
 * an operator message on the first rule broken. QuantidadeNoCarrinho and TotalDaLinha repeat the
 * rounding the database applies, so the checks judge values as they will be stored.
 * ConferirLinhaDoCarrinho runs the quantity, price and total checks in that order. The payment
 * checks allow the larger of the cart's limit and the sale's own total.
 */
#include "pos/data/amount_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/util/number_format.h"

namespace pdv {

namespace {

std::string Valor(double valor, const char* mascara = "#,#0.00") { return orv::FormatFloatBr(valor, mascara); }

[[noreturn]] void Recusar(const std::string& mensagem) { throw EValorRecusado(mensagem); }

void ConferirPreco(double preco) {
  // Non-finite values are refused here first, because any comparison with NaN is false and NaN
  // would pass the negative test below.
  if (!std::isfinite(preco)) Recusar("Valor inválido! Por favor, insira um valor numérico válido.");
  if (preco < 0) Recusar("O preço não pode ser negativo.");
}

// The most one sale's payments may reach.
double MaiorPagamento(double totalDaVenda) {
  // A sale whose total exceeds the limit may be paid up to that total. For example, a total of
  // 12,000,000,000.00 allows payments up to 12,000,000,000.00. A non-finite total falls back to
  // the fixed limit.
  return std::isfinite(totalDaVenda) ? std::max(kMaiorTotalDaVenda, totalDaVenda) : kMaiorTotalDaVenda;
}

}  // namespace

double QuantidadeNoCarrinho(double quantidade) {
  const double escala = std::pow(10.0, kCasasDaQuantidade);
  // Example: 1.23456 × 10000 = 12345.6, rounded to 12346, gives 1.2346.
  return std::round(quantidade * escala) / escala;
}

double TotalDaLinha(double quantidade, double valorUnitario) {
  // The quantity is rounded before multiplying, as the cart stores it. Example: 0.33333 is kept as
  // 0.3333, times 3.00 gives 0.9999, which rounds to 1.00 in cents.
  return std::round(QuantidadeNoCarrinho(quantidade) * valorUnitario * 100) / 100;
}

void ConferirQuantidade(double quantidade) {
  // This refuses zero and negatives, and also NaN and infinities.
  if (!std::isfinite(quantidade) || !(quantidade > 0)) Recusar("Quantidade informada está inválida");
  // A positive quantity can still round to zero. For example, 0.00004 becomes 0 at four decimals
  // and is refused as below the minimum.
  if (QuantidadeNoCarrinho(quantidade) == 0)
    Recusar("A quantidade informada é menor que a mínima do carrinho, " +
            Valor(kMenorQuantidadeDoCarrinho, "0.0000") + ".");
  if (QuantidadeNoCarrinho(quantidade) > kMaiorQuantidadeDoCarrinho)
    Recusar("A quantidade informada é maior que a máxima do carrinho, " +
            Valor(kMaiorQuantidadeDoCarrinho, "#,#0.0000") + ".");
}

void ConferirLinhaDoCarrinho(double quantidade, double valorUnitario) {
  ConferirQuantidade(quantidade);
  ConferirPreco(valorUnitario);
  const double total = TotalDaLinha(quantidade, valorUnitario);
  // The total is checked after rounding to cents, the value the database would store.
  if (total > kMaiorTotalDoCarrinho)
    Recusar("O total do item, R$ " + Valor(total) + ", é maior que o máximo do carrinho, R$ " +
            Valor(kMaiorTotalDoCarrinho) + ": confira a quantidade e o preço.");
}

void ConferirPrecoDeVenda(double preco) {
  ConferirPreco(preco);
  if (preco > kMaiorPrecoDeVenda)
    Recusar("O preço informado é maior que o máximo, R$ " + Valor(kMaiorPrecoDeVenda) + ".");
}

void ConferirValorPago(double valor, double totalDaVenda) {
  if (!std::isfinite(valor)) Recusar("Por favor, insira um valor numérico válido.");
  if (valor > MaiorPagamento(totalDaVenda))
    Recusar("O valor informado é maior que o máximo de uma venda, R$ " + Valor(MaiorPagamento(totalDaVenda)) +
            ": confira o valor digitado.");
}

void ConferirTotalPago(double soma, double totalDaVenda) {
  if (!std::isfinite(soma)) Recusar("Por favor, insira um valor numérico válido.");
  if (soma > MaiorPagamento(totalDaVenda))
    Recusar("Os valores informados somam R$ " + Valor(soma) + ", mais que o máximo de uma venda, R$ " +
            Valor(MaiorPagamento(totalDaVenda)) + ": confira os valores digitados.");
}

}  // namespace pdv

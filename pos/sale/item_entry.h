// pos/sale/item_entry.h - the grammar of the sales screen's product entry
// and the roads that add to the workstation's cart: a product typed, a
// product chosen in the list, an order ticket. No widgets: the sales screen
// calls these with its entry box's text, and so does the benchmark at
// data-module level.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace pdv {

class TModuloDadosVendas;

// The sales screen opens even when the start could not open the database:
// each entry then says so ("Atenção") and stops silently (EAbort).
void ExigirBancoAberto(TModuloDadosVendas& modulo);

// "C" (either case) followed by a 32-bit integer written in plain decimal
// form: no leading zeros, no plus sign, no blanks; a minus sign allowed.
bool EhNumeroDeComanda(const std::string& texto);

// The quantity prefix: with no "*" in the trimmed text, 1 and the text
// unchanged. Otherwise the text before the first "*" must be a number above
// zero ("3", "0,5"); then `texto` becomes what follows the "*". A prefix
// that is no number shows "Quantidade informada está inválida", one the cart
// refuses (ConferirQuantidade) its message, and each stops silently
// (EAbort), leaving `texto` as it was.
double LerQuantidade(TModuloDadosVendas& modulo, std::string& texto);

// Sorts the entry: a text of 13 or 8 characters is a bar code, another whole
// number other than 0 of 32 bits a product code (both empty the text), and
// anything else the start of a description (kept in the text).
void InterpretarEntradaProduto(std::string& texto, int32_t& CodigoProdutoDigitado,
                               std::string& CodigoBarrasDigitado);

// Adds the one product of the data module's product query to the cart with
// `Quantidade`, after the stock, NCM and price checks; false, silently,
// when the query holds no product or more than one. The stock and NCM
// checks, a price stored negative and a row the cart refuses
// (ConferirLinhaDoCarrinho) show their message and stop silently (EAbort),
// nothing written; a zero price only warns.
// On success the product query is closed.
bool AdicionarItem(TModuloDadosVendas& modulo, double Quantidade);

// Enter with a text that is not empty: a ticket's number loads the ticket
// (CarregarComandaNoCarrinho, the box keeps its text); anything else is read
// by LerQuantidade and InterpretarEntradaProduto, searched, and the one
// product found added (AdicionarItem); the last three are the sales
// screen's fields of the same names. `MostrarEntrada` receives the box's
// new text each time it changes, before a check can stop the entry. True
// when a product was added. A failure of the database is told in
// Portuguese (FalhaAoUsar) and stops silently (EAbort).
bool EntrarTexto(TModuloDadosVendas& modulo, const std::string& texto, double& Quantidade,
                 int32_t& CodigoProdutoDigitado, std::string& CodigoBarrasDigitado,
                 const std::function<void(const std::string&)>& MostrarEntrada);

// The product list's choice, CodigoProdutoAtual, added with quantity 1
// without the stock and NCM checks, with the price and total checks of
// AdicionarItem; nothing is added for a code without a product. Returns the
// product's description, empty for none. Database failures as EntrarTexto.
std::string AdicionarProdutoEscolhido(TModuloDadosVendas& modulo);

// An order ticket's entry ("C12"): it becomes ComandaCarregada, its items
// are copied into the cart and the cart is reopened. A ticket without items
// shows its message and stops the caller (EAbort); a ticket already in the
// cart is told so and adds nothing.
void CarregarComandaNoCarrinho(TModuloDadosVendas& modulo, const std::string& comanda);

}  // namespace pdv

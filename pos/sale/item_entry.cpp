/*
 * Interprets the text typed in the sales screen's entry box and adds to the cart. EntrarTexto
 * checks the connection, then either loads an order ticket or reads the quantity prefix, sorts the
 * rest into product code, bar code or description, searches, and adds the single product found.
 * Every refusal shows a message and stops with Abort. SemErroDoBanco turns database and value
 * errors into such refusals. The chosen product's code is kept in the data module's Estado, so
 * AdicionarProdutoEscolhido can add it later.
 */
#include "pos/sale/item_entry.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>

#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "pos/data/abort.h"
#include "pos/data/amount_rules.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/data_module.h"
#include "pos/data/typed_number.h"

namespace pdv {

void ExigirBancoAberto(TModuloDadosVendas& modulo) {
  // When the connection is open the check returns at once; only a closed database reaches the
  // message.
  if (modulo.Conexao.Connected()) return;
  modulo.MostrarMensagem("Atenção",
                         "Nenhum banco de dados está aberto: o programa não conseguiu abrir o banco ao "
                         "iniciar (veja a mensagem do início). Corrija o problema e abra o programa de novo.");
  Abort();
}

bool EhNumeroDeComanda(const std::string& texto) {
  // "C12" leaves "12". The round-trip comparison refuses "C012" and "C+12", because to_string
  // gives back "12". "C" alone never matches, because to_string never yields an empty text.
  if (texto.empty() || (texto[0] != 'C' && texto[0] != 'c')) return false;
  const std::string numero = texto.substr(1);
  int32_t valor = 0;
  return orv::TentarStrToInt(numero, valor) && std::to_string(valor) == numero;
}

namespace {

// [[noreturn]] lets callers such as SemErroDoBanco end a catch branch on this call with no value
// returned.
[[noreturn]] void Recusar(TModuloDadosVendas& modulo, const std::string& mensagem) {
  modulo.MostrarMensagem("Atenção", mensagem);
  Abort();
}

}  // namespace

double LerQuantidade(TModuloDadosVendas& modulo, std::string& texto) {
  // "3*789" reads 3 from "3" and leaves "789". "2*3*4" splits at the first '*', reads 2 and leaves
  // "3*4".
  const std::string u = orv::Trim(texto);
  const size_t asterisco = u.find('*');
  if (asterisco == std::string::npos) return 1;
  double quantidade = 0;
  try {
    quantidade = LerNumeroDigitado(u.substr(0, asterisco));
  } catch (const orv::EConvertError&) {
    // A prefix that is no number becomes 0, so the cart's quantity rule below judges it like any
    // other amount.
    quantidade = 0;
  }
  // Refused before the search, the box as typed: the cart's own rule.
  try {
    ConferirQuantidade(quantidade);
  } catch (const EValorRecusado& e) {
    Recusar(modulo, e.what());
  }
  // This is reached only after both checks pass, so a refused entry leaves texto as it was.
  texto = u.substr(asterisco + 1);
  return quantidade;
}

void InterpretarEntradaProduto(std::string& texto, int32_t& CodigoProdutoDigitado,
                               std::string& CodigoBarrasDigitado) {
  // Length wins over value: "7891234567895" (13 characters) is a bar code. "123" is product code
  // 123 and empties the text. "0" and "arroz" clear both codes and keep the text as a description.
  const int32_t tamanho = orv::TamanhoNativeString(texto);
  const bool tamanhoDeCodigoDeBarras = tamanho == 13 || tamanho == 8;
  int32_t codigo = 0;
  const bool numero = orv::TentarStrToInt(texto, codigo) && codigo != 0;
  if (!numero && !tamanhoDeCodigoDeBarras) {
    CodigoProdutoDigitado = 0;
    CodigoBarrasDigitado.clear();
  } else if (!tamanhoDeCodigoDeBarras) {
    CodigoBarrasDigitado.clear();
    CodigoProdutoDigitado = codigo;
    texto.clear();
  } else {
    CodigoBarrasDigitado = texto;
    texto.clear();
    CodigoProdutoDigitado = 0;
  }
}

namespace {

// Exactly one row in the product query (it fetches lazily).
bool UmProduto(QSqlQueryModel& produtos) {
  // canFetchMore is checked because a lazily fetched model can report one row while more are still
  // waiting.
  return produtos.rowCount() == 1 && !produtos.canFetchMore();
}

// A product stored with a negative price would lower the sale's total, and
// no screen of the program reaches it to correct it. A zero price only
// warns: the operator may correct it from the grid.
void ConferirPrecoDoProduto(TModuloDadosVendas& modulo, const tProduto& produto) {
  if (produto.VLPRECOVENDA < 0)
    Recusar(modulo, "O produto " + produto.PRODUTO + " está com o preço negativo no cadastro (R$ " +
                        orv::FormatFloatBr(produto.VLPRECOVENDA, "#,#0.00") +
                        ") e não pode ser vendido. Peça ao responsável pelo cadastro de produtos que "
                        "corrija o preço.");
  if (produto.VLPRECOVENDA == 0)
    modulo.MostrarMensagem("Atenção",
                           "Você não tem valor para este produto!, informe o valor ou corrija no "
                           "cadastro de produtos");
}

// The product's row in the cart; amounts the cart refuses show its message
// and stop silently (EAbort).
void InserirProduto(TModuloDadosVendas& modulo, const tProduto& produto, double quantidade) {
  try {
    modulo.InserirItemTemporario(produto.CDPRODUTO, produto.PRODUTO, produto.UNIDADE, quantidade,
                                 produto.VLPRECOVENDA);
  } catch (const EValorRecusado& e) {
    Recusar(modulo, e.what());
  }
}

// An entry whose database fails is told in Portuguese, the cause first,
// and stops silently (EAbort) with nothing added.
template <typename F>
auto SemErroDoBanco(TModuloDadosVendas& modulo, F&& entrada) {
  try {
    // The result is whatever the lambda returns. Each catch ends in Recusar, which never returns,
    // so no other value is needed.
    return entrada();
  } catch (const EDatabaseError& e) {
    Recusar(modulo, "Nada foi incluído na venda. " + FalhaAoUsar(modulo.Conexao.DatabaseName, e.what()));
  } catch (const EValorRecusado& e) {  // a ticket's item
    Recusar(modulo, e.what());
  }
}

}  // namespace

bool AdicionarItem(TModuloDadosVendas& modulo, double Quantidade) {
  QSqlQueryModel& produtos = *modulo.Qry_Produtos;
  if (!UmProduto(produtos)) return false;
  // The code is stored in Estado before the product is read, so it outlives the query, which is
  // cleared below.
  modulo.Estado.CodigoProdutoAtual = produtos.record(0).value("CDPRODUTO").toInt();

  tProduto produto;
  modulo.LerProduto(modulo.Estado.CodigoProdutoAtual, produto);
  TConfiguracoes estoqueNegativo;
  modulo.LerParametro("VENDECOMESTOQUENEGATIVO", estoqueNegativo);
  // Only a quantity above the stock is refused: with 2 in stock, quantity 2 passes and 2,5 stops.
  if (estoqueNegativo.valor == "N" && Quantidade > produto.QTESTOQUE) {
    modulo.MostrarMensagem(
        "Atenção",
        "Você não tem estoque suficiente para vender este produto!, informe no cadastro de produtos");
    Abort();
  }
  // The checks run in order (stock, NCM, price) before InserirProduto, so any stop leaves the cart
  // unchanged.
  if (produto.NCM.empty()) {
    modulo.MostrarMensagem("Atenção",
                           "Você não tem NCM para este produto!, informe no cadastro de produtos");
    Abort();
  }
  ConferirPrecoDoProduto(modulo, produto);
  InserirProduto(modulo, produto, Quantidade);
  // Clearing the query makes a repeated call return false instead of adding the product again.
  produtos.clear();
  return true;
}

std::string AdicionarProdutoEscolhido(TModuloDadosVendas& modulo) {
  return SemErroDoBanco(modulo, [&] {
    tProduto produto;
    modulo.LerProduto(modulo.Estado.CodigoProdutoAtual, produto);
    ConferirPrecoDoProduto(modulo, produto);
    // An empty description means no product exists for the code: nothing is inserted and the empty
    // text is returned.
    if (produto.PRODUTO.empty()) return produto.PRODUTO;
    InserirProduto(modulo, produto, 1);
    return produto.PRODUTO;
  });
}

bool EntrarTexto(TModuloDadosVendas& modulo, const std::string& texto, double& Quantidade,
                 int32_t& CodigoProdutoDigitado, std::string& CodigoBarrasDigitado,
                 const std::function<void(const std::string&)>& MostrarEntrada) {
  ExigirBancoAberto(modulo);
  return SemErroDoBanco(modulo, [&] {
    // The ticket test runs on the original text, before the quantity prefix is read, so "2*C12" is
    // not taken as a ticket.
    if (EhNumeroDeComanda(texto)) {
      CarregarComandaNoCarrinho(modulo, texto);
      return false;
    }
    std::string entrada = texto;
    Quantidade = LerQuantidade(modulo, entrada);
    // The box is updated twice: once after the prefix is removed and once after
    // InterpretarEntradaProduto may have cleared the text.
    MostrarEntrada(entrada);
    InterpretarEntradaProduto(entrada, CodigoProdutoDigitado, CodigoBarrasDigitado);
    MostrarEntrada(entrada);
    modulo.BuscarProdutos(entrada, CodigoBarrasDigitado, CodigoProdutoDigitado);
    return AdicionarItem(modulo, Quantidade);
  });
}

void CarregarComandaNoCarrinho(TModuloDadosVendas& modulo, const std::string& comanda) {
  // The box keeps the ticket's text: a second Enter must not sell its items twice.
  const auto& carregadas = modulo.Estado.ComandasNoCarrinho;
  // Loaded tickets are compared by their exact text, so "C12" and "c12" count as different
  // entries.
  if (std::find(carregadas.begin(), carregadas.end(), comanda) != carregadas.end()) {
    modulo.MostrarMensagem("Atenção", "A comanda " + comanda + " já está nesta venda.");
    return;
  }
  modulo.Estado.ComandaCarregada = comanda;
  modulo.CarregarComanda(comanda);
  // The cart is reopened after the ticket's items are copied in.
  modulo.AbrirVendaTemporaria();
}

}  // namespace pdv

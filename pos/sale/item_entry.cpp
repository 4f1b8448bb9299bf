#include "pos/sale/item_entry.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"

namespace pdv {

void ExigirBancoAberto(TModuloDadosVendas& modulo) {
  if (modulo.Conexao.Connected()) return;
  modulo.MostrarMensagem("Atenção",
                         "Nenhum banco de dados está aberto: o programa não conseguiu abrir o banco ao "
                         "iniciar (veja a mensagem do início). Corrija o problema e abra o programa de novo.");
  Abort();
}

bool EhNumeroDeComanda(const std::string& texto) {
  if (texto.empty() || (texto[0] != 'C' && texto[0] != 'c')) return false;
  const std::string numero = texto.substr(1);
  int32_t valor = 0;
  return orv::TentarStrToInt(numero, valor) && std::to_string(valor) == numero;
}

double LerQuantidade(TModuloDadosVendas& modulo, std::string& texto) {
  const std::string u = orv::Trim(texto);
  const size_t asterisco = u.find('*');
  if (asterisco == std::string::npos) return 1;
  double quantidade = 0;
  try {
    quantidade = orv::TextoParaFloat(u.substr(0, asterisco));
  } catch (const orv::EConvertError&) {
    quantidade = 0;
  }
  // Zero, negative and non-finite quantities are refused like letters: a
  // cart row of such a quantity would make the sale's total wrong.
  if (!std::isfinite(quantidade) || !(quantidade > 0)) {
    modulo.MostrarMensagem("Atenção", "Quantidade informada está inválida");
    Abort();
  }
  texto = u.substr(asterisco + 1);
  return quantidade;
}

void InterpretarEntradaProduto(std::string& texto, int32_t& CodigoProdutoDigitado,
                               std::string& CodigoBarrasDigitado) {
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
  return produtos.rowCount() == 1 && !produtos.canFetchMore();
}

// A zero price only warns: the operator may correct it from the grid.
void AvisarSemPreco(TModuloDadosVendas& modulo, const tProduto& produto) {
  if (produto.VLPRECOVENDA == 0)
    modulo.MostrarMensagem("Atenção",
                           "Você não tem valor para este produto!, informe o valor ou corrija no "
                           "cadastro de produtos");
}

}  // namespace

bool AdicionarItem(TModuloDadosVendas& modulo, double Quantidade) {
  QSqlQueryModel& produtos = *modulo.Qry_Produtos;
  if (!UmProduto(produtos)) return false;
  modulo.Estado.CodigoProdutoAtual = produtos.record(0).value("CDPRODUTO").toInt();

  tProduto produto;
  modulo.LerProduto(modulo.Estado.CodigoProdutoAtual, produto);
  TConfiguracoes estoqueNegativo;
  modulo.LerParametro("VENDECOMESTOQUENEGATIVO", estoqueNegativo);
  if (estoqueNegativo.valor == "N" && Quantidade > produto.QTESTOQUE) {
    modulo.MostrarMensagem(
        "Atenção",
        "Você não tem estoque suficiente para vender este produto!, informe no cadastro de produtos");
    Abort();
  }
  if (produto.NCM.empty()) {
    modulo.MostrarMensagem("Atenção",
                           "Você não tem NCM para este produto!, informe no cadastro de produtos");
    Abort();
  }
  AvisarSemPreco(modulo, produto);
  modulo.InserirItemTemporario(produto.CDPRODUTO, produto.PRODUTO, produto.UNIDADE, Quantidade,
                               produto.VLPRECOVENDA);
  produtos.clear();
  return true;
}

std::string AdicionarProdutoEscolhido(TModuloDadosVendas& modulo) {
  tProduto produto;
  modulo.LerProduto(modulo.Estado.CodigoProdutoAtual, produto);
  AvisarSemPreco(modulo, produto);
  if (!produto.PRODUTO.empty())
    modulo.InserirItemTemporario(produto.CDPRODUTO, produto.PRODUTO, produto.UNIDADE, 1,
                                 produto.VLPRECOVENDA);
  return produto.PRODUTO;
}

bool EntrarTexto(TModuloDadosVendas& modulo, const std::string& texto, double& Quantidade,
                 int32_t& CodigoProdutoDigitado, std::string& CodigoBarrasDigitado,
                 const std::function<void(const std::string&)>& MostrarEntrada) {
  ExigirBancoAberto(modulo);
  if (EhNumeroDeComanda(texto)) {
    CarregarComandaNoCarrinho(modulo, texto);
    return false;
  }
  std::string entrada = texto;
  Quantidade = LerQuantidade(modulo, entrada);
  MostrarEntrada(entrada);
  InterpretarEntradaProduto(entrada, CodigoProdutoDigitado, CodigoBarrasDigitado);
  MostrarEntrada(entrada);
  modulo.BuscarProdutos(entrada, CodigoBarrasDigitado, CodigoProdutoDigitado);
  return AdicionarItem(modulo, Quantidade);
}

void CarregarComandaNoCarrinho(TModuloDadosVendas& modulo, const std::string& comanda) {
  // The box keeps the ticket's text: a second Enter must not sell its items twice.
  const auto& carregadas = modulo.Estado.ComandasNoCarrinho;
  if (std::find(carregadas.begin(), carregadas.end(), comanda) != carregadas.end()) {
    modulo.MostrarMensagem("Atenção", "A comanda " + comanda + " já está nesta venda.");
    return;
  }
  modulo.Estado.ComandaCarregada = comanda;
  modulo.CarregarComanda(comanda);
  modulo.AbrirVendaTemporaria();
}

}  // namespace pdv

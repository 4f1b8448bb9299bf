// pos/data/cart.h - the cart of this workstation: rows of TEMP_VENDA told
// apart by COMPUTADOR. Each write commits at once (unless a longer save
// holds the transaction), so that a later rollback elsewhere cannot take it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdv {

class TConstrutorSQL;
class TTransacao;

// What a cart row holds. QTDE keeps 4 decimals, and the database works a
// row's total out as QTDE x VALORUNITARIO with 8 decimals in 64 bits, which
// overflows past 92 billion: quantities and totals stay below 10 billion.
inline constexpr int kCasasDaQuantidade = 4;
inline constexpr double kMaiorQuantidadeDoCarrinho = 9999999999.9999;
inline constexpr double kMaiorTotalDoCarrinho = 9999999999.99;  // of one row

struct TItemCarrinho {
  int32_t CDCONTROLE = 0;
  int32_t CDPRODUTO = 0;
  std::string PRODUTO, UN;
  double QTDE = 0, VALORUNITARIO = 0, VALORTOTAL = 0;
};

class TCarrinho {
 public:
  TCarrinho(TTransacao& transacao, TConstrutorSQL& construtor)
      : FTransacao(transacao), FConstrutor(construtor) {}

  // COMPUTERNAME, else the host name, else "Nome do Computador Indisponível".
  static std::string NomeDoComputador();
  // The operating system's name for the machine; `nome` unchanged on failure.
  static void NomeMaquina(std::string& nome);

  void Limpar();
  // The row's VALORTOTAL is the database's: QTDE x VALORUNITARIO in cents.
  // Gives the row as stored.
  TItemCarrinho InserirItem(int32_t CDPRODUTO, const std::string& PRODUTO, const std::string& UN,
                            double QTDE, double VALORUNITARIO);
  void ExcluirItem(int32_t CDCONTROLE);  // of this workstation only
  double Total();
  // The rows of `computador` in the order they were added.
  std::vector<TItemCarrinho> Itens(const std::string& computador);
  // Writes QTDE and VALORUNITARIO of the row `item.CDCONTROLE`, then reads
  // back QTDE, VALORUNITARIO and VALORTOTAL into `item`.
  void AlterarItem(TItemCarrinho& item, double qtde, double valorUnitario);
  void ExcluirLinha(int32_t CDCONTROLE);  // whatever workstation it is of

 private:
  TTransacao& FTransacao;
  TConstrutorSQL& FConstrutor;
};

}  // namespace pdv

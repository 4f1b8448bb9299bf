// pos/data/cart.h - the cart of this workstation: rows of TEMP_VENDA told
// apart by COMPUTADOR. Each write commits at once (unless a longer save
// holds the transaction), so that a later rollback elsewhere cannot take it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pos/data/amount_rules.h"

namespace pdv {

class TConstrutorSQL;
class TTransacao;

// What a cart row holds; its amounts within pos/data/amount_rules.h.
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
  // Gives the row as stored. Amounts the cart cannot keep raise
  // EValorRecusado (ConferirLinhaDoCarrinho), nothing written.
  TItemCarrinho InserirItem(int32_t CDPRODUTO, const std::string& PRODUTO, const std::string& UN,
                            double QTDE, double VALORUNITARIO);
  void ExcluirItem(int32_t CDCONTROLE);  // of this workstation only
  double Total();
  // The rows of `computador` in the order they were added.
  std::vector<TItemCarrinho> Itens(const std::string& computador);
  // Writes QTDE and VALORUNITARIO of the row `item.CDCONTROLE`, then reads
  // back QTDE, VALORUNITARIO and VALORTOTAL into `item`. Amounts refused as
  // InserirItem's leave the row and `item` as they were.
  void AlterarItem(TItemCarrinho& item, double qtde, double valorUnitario);
  void ExcluirLinha(int32_t CDCONTROLE);  // whatever workstation it is of

 private:
  TTransacao& FTransacao;
  TConstrutorSQL& FConstrutor;
};

}  // namespace pdv

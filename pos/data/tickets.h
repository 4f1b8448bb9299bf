// pos/data/tickets.h - order tickets (COMANDA, ITEM_COMANDA): their readers,
// the writes of the ticket screens and the copy of a ticket into the cart.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pos/data/records.h"

namespace pdv {

class TCarrinho;
class TConstrutorSQL;
class TTransacao;

// What the closing of a sale did to one of the tickets it sold.
enum class EBaixaDeComanda {
  Encerrada,          // the whole ticket was sold and is closed
  FicouComNovos,      // items launched after it was loaded stay on it, open
  FicouComRetirados,  // items taken out of the sale stay on it, open
  FechadaEmOutro,     // it was closed meanwhile on another workstation
  ItensSumiram,       // items sold here left it meanwhile on another workstation
};

class TComandas {
 public:
  TComandas(TTransacao& transacao, TConstrutorSQL& construtor, TCarrinho& carrinho)
      : FTransacao(transacao), FConstrutor(construtor), FCarrinho(carrinho) {}

  // The contracts are those of TModuloDadosVendas's members of the same names.
  bool ComandaAberta(const std::string& comanda);
  void ApelidoComanda(const std::string& comanda, std::string& apelido);
  // Without the ticket's inclusion in the shared state, which the front keeps.
  // Gives each item copied (ITEM_COMANDA.CDCONTROLE) with the cart row it became.
  std::vector<std::pair<int32_t, int32_t>> CarregarComanda(const std::string& comanda);
  // Inside the caller's transaction: takes the items `vendidos` off the
  // ticket and closes it when nothing else is left on it; `carregados` are
  // all of its items loaded into the sale. Nothing is changed unless it
  // answers Encerrada or FicouCom*.
  EBaixaDeComanda BaixarItensVendidos(const std::string& comanda, const std::vector<int32_t>& vendidos,
                                      const std::vector<int32_t>& carregados);
  void AbrirComanda(const std::string& comanda, const std::string& apelido);
  void CancelarComanda(const std::string& comanda);
  void LancarItemComanda(const std::string& comanda, int32_t cdproduto, int32_t qtde);
  void ExcluirItemComanda(int32_t cdcontrole);
  void TransferirItemComanda(int32_t cdcontrole, const std::string& destino);
  void TransferirComanda(const std::string& origem, const std::string& destino);
  std::vector<TGrupoComanda> GruposDoBar();
  std::vector<TProdutoComanda> ProdutosDoGrupo(int32_t cdgrupo);
  std::vector<TLinhaItemComanda> ItensDaComanda(const std::string& comanda);
  double TotalDaComanda(const std::string& comanda);

 private:
  TTransacao& FTransacao;
  TConstrutorSQL& FConstrutor;
  TCarrinho& FCarrinho;
};

}  // namespace pdv

// pos/data/readers.h - the readers of parameters and rows (settings,
// issuer, customer, product) and the two searches of the lists.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pos/data/records.h"

class QSqlQueryModel;

namespace pdv {

class TConexao;
class TConstrutorSQL;
class TTransacao;

class TLeitores {
 public:
  TLeitores(TConexao& conexao, TTransacao& transacao, TConstrutorSQL& construtor)
      : FConexao(conexao), FTransacao(transacao), FConstrutor(construtor) {}

  // Fills only `configuracao.valor`; empty when the parameter is missing.
  void LerParametro(const std::string& nome, TConfiguracoes& configuracao);
  std::string Parametro(const std::string& nome);
  // The values of several parameters, in their order, read by one statement.
  std::vector<std::string> Parametros(const std::vector<std::string>& nomes);
  // The secrets (SENHACERTIFICADO, CSC, CSC_HOMOLOGACAO, EMAIL_SENHA) come
  // deciphered; a clear value of an older row is read as it stands.
  void LerEmitente(int32_t controle, TEmitente& emitente);
  void LerCliente(int32_t codigo, TCliente& cliente);
  void LerProduto(int32_t codigo, tProduto& produto);
  // The products of sale NRVENDA's items by code, read by one statement; a
  // code without a row is left out (LerProduto reads it as an empty product).
  std::map<int32_t, tProduto> ProdutosDaVenda(int32_t NRVENDA);
  // Reopens `produtos`: by description prefix, else bar code, else code > 0;
  // with none of them it keeps its rows.
  void BuscarProdutos(QSqlQueryModel& produtos, const std::string& descricao,
                      const std::string& codigoBarras, int32_t codigo);
  // Reopens `clientes` on the customers whose name starts with `nome`.
  void BuscarClientes(QSqlQueryModel& clientes, const std::string& nome);

 private:
  TConexao& FConexao;
  TTransacao& FTransacao;
  TConstrutorSQL& FConstrutor;
};

}  // namespace pdv

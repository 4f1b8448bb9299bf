// pos/data/receivables.h - the customers' receivables (CONTAS_RECEBER): their
// readers, the store-credit receivable of a sale, the list's marks and
// settlement in full or in part.
#pragma once
#include <cstdint>
#include <string>

#include "pos/data/records.h"

class QSqlQueryModel;

namespace pdv {

class TConexao;
class TConstrutorSQL;
class TTransacao;

class TContasReceber {
 public:
  TContasReceber(TConexao& conexao, TTransacao& transacao, TConstrutorSQL& construtor)
      : FConexao(conexao), FTransacao(transacao), FConstrutor(construtor) {}

  // The contracts are those of TModuloDadosVendas's members of the same names.
  void SaldoDevedorCliente(int32_t CDCLIENTE, std::string& saldo);
  bool ClienteTemDebito(int32_t CDCLIENTE);
  void LerContaReceber(int32_t CDCONTROLE, TContaReceber& conta);
  void GravarContaAPrazo(int32_t CDCLIENTE, double DATA_COMPRA, double VALOR_DEVEDOR, int32_t CODVENDA);
  void MarcarContaReceber(int32_t CDCONTROLE, bool marcada);
  void DesmarcarContasReceber();
  void ContasDoCliente(QSqlQueryModel& contas, int32_t CDCLIENTE);
  void AbrirItensDaVenda(QSqlQueryModel& itens, int32_t NRVENDA);
  void QuitarConta(int32_t CDCONTROLE, double valorRecebido);
  // The rest becomes a receivable of CDCLIENTE (the customer chosen).
  void BaixarParcial(int32_t CDCONTROLE, int32_t CODVENDA, int32_t CDCLIENTE);

 private:
  TConexao& FConexao;
  TTransacao& FTransacao;
  TConstrutorSQL& FConstrutor;
};

}  // namespace pdv

// pos/data/statement_builder.h - the statement builder (ExecutarSQL), the
// single-value query (ConsultaValor) and the widths of the tables' text
// columns that texts are checked against before any write.
#pragma once
#include <QVariant>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pdv {

class TConexao;
class TTransacao;

// Condition of the statement builder: each column equal to its value, all joined by AND.
using TCondicaoSQL = std::vector<std::pair<std::string, std::string>>;

class TConstrutorSQL {
 public:
  TConstrutorSQL(TConexao& conexao, TTransacao& transacao) : FConexao(conexao), FTransacao(transacao) {}

  // ExecutarSQL, ConsultaValor and VerificarTextoParaColuna as
  // TModuloDadosVendas's members of the same names.
  void ExecutarSQL(const std::string& operacao, const std::string& tabela,
                   const std::vector<std::string>& colunas,
                   const std::vector<std::string>& valores, const TCondicaoSQL& condicao);
  QVariant ConsultaValor(const std::string& sql, const std::vector<std::string>& valores);
  void VerificarTextoParaColuna(const std::string& tabela, const std::string& coluna,
                                const std::string& valor);
  // True when `texto` fits the text column (a column of another type: true).
  bool CabeNaColuna(const std::string& tabela, const std::string& coluna, const std::string& texto);
  // Forgets the widths read, of one table or (empty) of all: the tables changed.
  void EsquecerLarguras(const std::string& tabela = "");

 private:
  const std::map<std::string, int32_t>& LarguraColunas(const std::string& tabela);
  TConexao& FConexao;
  TTransacao& FTransacao;
  std::map<std::string, std::map<std::string, int32_t>> FLarguras;
};

}  // namespace pdv

/*
 * Builds and runs parameterised INSERT, UPDATE and DELETE statements from a table, column lists
 * and an AND-joined equality condition, and runs single-value queries with named parameters.
 * Before a write, ExecutarSQL checks every name as a plain identifier and every text against the
 * widths of the table's text columns. Those widths are read once per table from the database's
 * system tables and kept in FLarguras until EsquecerLarguras drops them. Writes go through the
 * shared TTransacao, while width reads and ConsultaValor use the connection directly.
 */
#include "pos/data/statement_builder.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cctype>

#include "pos/data/connection.h"
#include "pos/data/latin1_text.h"

namespace pdv {

namespace {

std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Table and column names come from the program's constants; anything but a
// plain identifier is refused so that no name can change the statement.
void ExigirIdentificador(const std::string& nome) {
  // Example: "ITEM_COMANDA" and "RDB$FIELD" pass, while "", "1A", "A B" and "A;B" throw.
  const bool valido = !nome.empty() && !std::isdigit(static_cast<unsigned char>(nome[0])) &&
                      std::all_of(nome.begin(), nome.end(), [](unsigned char c) {
                        return std::isalnum(c) || c == '_' || c == '$';
                      });
  if (!valido) throw orv::Exception("Nome de tabela ou coluna inválido: " + nome);
}

// A text parameter whatever the column's type: the database converts it, as
// it would a literal ("12.5", "31.12.2025").
constexpr const char* kParametroTexto = "CAST(? AS VARCHAR(8000))";

}  // namespace

// Gives the widths of the table's text columns by column name, queried once and then served from
// FLarguras; the returned reference lasts until EsquecerLarguras erases that table.
const std::map<std::string, int32_t>& TConstrutorSQL::LarguraColunas(
                                                                     const std::string& tabela) {
  auto achada = FLarguras.find(tabela);
  if (achada != FLarguras.end()) return achada->second;
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q,
                   "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_TYPE"
                   " FROM RDB$RELATION_FIELDS RF"
                   " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                   " WHERE RF.RDB$RELATION_NAME = ?");
  q.addBindValue(QString::fromStdString(tabela));
  ExecutarOuFalhar(q);
  std::map<std::string, int32_t> larguras;
  while (q.next()) {
    const int tipo = q.value(2).toInt();
    if (tipo == 14 || tipo == 37)  // CHAR, VARCHAR
      larguras[q.value(0).toString().toStdString()] = q.value(1).toInt();
  }
  // Even an empty result is stored, so a table without text columns is not queried again. The
  // relation name is compared exactly as passed, so callers give it upper-case.
  return FLarguras[tabela] = std::move(larguras);
}

bool TConstrutorSQL::CabeNaColuna(const std::string& tabela, const std::string& coluna,
                                  const std::string& texto) {
  const auto& larguras = LarguraColunas(tabela);
  const auto largura = larguras.find(coluna);
  // A column with no stored width (not text, or unknown) always fits. Otherwise width 10 accepts
  // 10 characters, as ContarCaracteres counts them, and refuses 11.
  return largura == larguras.end() || ContarCaracteres(texto) <= static_cast<size_t>(largura->second);
}

// An empty name clears every table; references from LarguraColunas to erased entries end with
// them.
void TConstrutorSQL::EsquecerLarguras(const std::string& tabela) {
  if (tabela.empty()) FLarguras.clear();
  else FLarguras.erase(tabela);
}

void TConstrutorSQL::VerificarTextoParaColuna(const std::string& tabela,
                                              const std::string& coluna,
                                              const std::string& valor) {
  RecusarForaDoLatin1(coluna, valor);
  // Both names are upper-cased, so "item_comanda" and "cdcomanda" find the widths stored under
  // "ITEM_COMANDA" and "CDCOMANDA". The message still shows the column as the caller passed it.
  const auto& larguras = LarguraColunas(Maiusculas(tabela));
  const auto largura = larguras.find(Maiusculas(coluna));
  if (largura != larguras.end() && ContarCaracteres(valor) > static_cast<size_t>(largura->second))
    throw orv::Exception("O campo " + coluna + " aceita no máximo " +
                         std::to_string(largura->second) + " caracteres.");
}

void TConstrutorSQL::ExecutarSQL(const std::string& operacao, const std::string& tabela,
                                 const std::vector<std::string>& colunas,
                                 const std::vector<std::string>& valores,
                                 const TCondicaoSQL& condicao) {
  const std::string op = Maiusculas(operacao);
  if (tabela.empty()) throw orv::Exception("O nome da tabela não pode estar vazio.");
  if (op == "INSERT" && (colunas.empty() || valores.empty()))
    throw orv::Exception("Para INSERT, é necessário especificar colunas e valores.");
  if (op == "UPDATE" && (colunas.empty() || valores.empty()))
    throw orv::Exception("Para UPDATE, é necessário especificar colunas e valores.");
  if (op == "DELETE" && condicao.empty())
    throw orv::Exception("Para DELETE, uma cláusula WHERE é recomendada para evitar exclusão total.");
  // Only the three known operations are validated here. Any other word reaches the try block,
  // where it is refused as unsupported after a rollback.
  const bool suportada = op == "INSERT" || op == "UPDATE" || op == "DELETE";
  if (suportada) {
    // Lists of different lengths would bind values to the wrong columns.
    if (op != "DELETE" && colunas.size() != valores.size())
      throw orv::Exception("O número de colunas e de valores deve ser o mesmo.");
    // Every name that enters the SQL text is checked (table, each column and each condition
    // column), while values never enter it because they are bound.
    ExigirIdentificador(tabela);
    for (const auto& c : colunas) ExigirIdentificador(c);
    for (const auto& [c, v] : condicao) ExigirIdentificador(c);
    if (op != "DELETE")
      for (size_t i = 0; i < colunas.size(); ++i) VerificarTextoParaColuna(tabela, colunas[i], valores[i]);
    for (const auto& [c, v] : condicao) RecusarForaDoLatin1(c, v);
  }

  try {
    std::string sql, onde;
    std::vector<std::string> parametros;
    // Example: {{"CDCONTROLE","17"},{"CDCOMANDA","5"}} gives " WHERE CDCONTROLE = CAST(?...) AND
    // CDCOMANDA = CAST(?...)". An empty condition leaves onde empty.
    for (const auto& [c, v] : condicao) {
      onde += (onde.empty() ? " WHERE " : " AND ") + c + " = " + kParametroTexto;
    }
    if (op == "INSERT") {
      std::string nomes, marcas;
      for (const auto& c : colunas) {
        nomes += (nomes.empty() ? "" : ", ") + c;
        marcas += (marcas.empty() ? "" : ", ") + std::string(kParametroTexto);
      }
      sql = "INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + marcas + ")";
      parametros = valores;
    } else if (op == "UPDATE") {
      std::string atribuicoes;
      for (const auto& c : colunas)
        atribuicoes += (atribuicoes.empty() ? "" : ", ") + c + " = " + kParametroTexto;
      sql = "UPDATE " + tabela + " SET " + atribuicoes + onde;
      parametros = valores;
    } else if (op == "DELETE") {
      sql = "DELETE FROM " + tabela + onde;
    } else {
      throw orv::Exception("Tipo de comando não suportado: " + operacao);
    }
    // Parameters follow the placeholders' order: UPDATE's SET values first, then the WHERE values,
    // while DELETE has only the WHERE ones. For example, TransferirItemComanda binds {destino,
    // "17"}. INSERT's condition is neither written nor bound.
    if (op != "INSERT")
      for (const auto& [c, v] : condicao) parametros.push_back(v);

    std::vector<QVariant> ligados;
    for (const auto& p : parametros) ligados.emplace_back(QString::fromStdString(p));
    // Alone, the write runs kept prepared on the connection and commits at
    // once; with the shared transaction open it joins it, which then commits
    // unless a guard holds it.
    if (!FTransacao.Active()) {
      FTransacao.Executar(QString::fromStdString(sql), ligados);
    } else {
      TEscrita escrita(FTransacao);
      FTransacao.Executar(QString::fromStdString(sql), ligados);
      escrita.Concluir();
    }
  } catch (const std::exception& e) {
    // Any failure while building or running, including an unsupported operation, rolls the shared
    // transaction back before it is rethrown with the "Erro ao executar SQL" prefix.
    FTransacao.Rollback();
    throw orv::Exception(std::string("Erro ao executar SQL: ") + e.what());
  }
}

// Returns the first column of the first row, or a null QVariant when there is no row; each ":NAME"
// takes a value from valores in the order the names first appear.
QVariant TConstrutorSQL::ConsultaValor(const std::string& sql,
                                       const std::vector<std::string>& valores) {
  try {
    QSqlQuery q(FConexao.Banco());
    const QString texto = QString::fromStdString(sql);
    PrepararOuFalhar(q, texto);
    // The names in order of first appearance; quoted text holds none.
    static const QRegularExpression nomeOuAspas(R"('[^']*'|"[^"]*"|:([A-Za-z_][A-Za-z0-9_]*))");
    QStringList nomes;
    // A quoted match captures nothing, so a ':' inside '...' or "..." is skipped, and a repeated
    // name is kept and bound once.
    for (auto it = nomeOuAspas.globalMatch(texto); it.hasNext();) {
      const QString nome = it.next().captured(1);
      if (!nome.isEmpty() && !nomes.contains(nome)) nomes << nome;
    }
    // Example: "WHERE A = :X OR B = :Y OR C = :X" with {"1","2"} binds X to "1" and Y to "2".
    // Extra values are dropped, and names with no value stay unbound.
    for (int i = 0; i < nomes.size() && i < static_cast<int>(valores.size()); ++i)
      q.bindValue(":" + nomes[i], QString::fromStdString(valores[i]));
    ExecutarOuFalhar(q);
    QVariant resultado;
    if (q.next()) resultado = q.value(0);
    q.finish();
    return resultado;
  } catch (const std::exception& e) {
    throw orv::Exception(std::string("Erro ao executar a consulta SQL: ") + e.what());
  }
}

}  // namespace pdv

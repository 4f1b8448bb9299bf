// Tables and columns that later versions of the program added or widened: a
// database made before them gets them when the program opens it.
#include <QSqlQuery>

#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

struct TTabelaAcrescentada {
  const char* nome;
  const char* criacao;  // as in pos/database/schema.sql
};

constexpr TTabelaAcrescentada kTabelasAcrescentadas[] = {
    {"NUMERO_VENDA_RESERVADO",
     "CREATE TABLE NUMERO_VENDA_RESERVADO (NRVENDA INTEGER NOT NULL PRIMARY KEY,"
     " COMPUTADOR VARCHAR(64))"},
};

// A text column that must exist with at least this width (as in schema.sql).
struct TColunaDeTexto {
  const char* tabela;
  const char* coluna;
  int largura;
};

constexpr TColunaDeTexto kColunasDeTexto[] = {
    {"VENDAMANUAL", "CPF_CONSUMIDOR", 20},
    {"VENDAMANUAL", "NOME_CONSUMIDOR", 60},
    // Secrets are stored enciphered, longer than the clear text.
    {"EMITENTE", "SENHACERTIFICADO", 400},
    {"EMITENTE", "CSC", 400},
    {"EMITENTE", "CSC_HOMOLOGACAO", 400},
    {"EMITENTE", "EMAIL_SENHA", 400},
};

}  // namespace

bool TModuloDadosVendas::TabelaExiste(const std::string& tabela) {
  QSqlQuery q(Conexao.Banco());
  const bool existe =
      AbrirPrimeiraLinha(q, "SELECT COUNT(*) QTDE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME",
                         ":NOME", QString::fromStdString(tabela)) &&
      CampoInteiro(q, "QTDE") > 0;
  q.finish();
  Transacao.Commit();
  return existe;
}

// Width of a text column; -1 when the table has no such column.
int32_t TModuloDadosVendas::LarguraDaColuna(const std::string& tabela, const std::string& coluna) {
  const QVariant largura = ConsultaValor(
      "SELECT COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF"
      " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
      " WHERE RF.RDB$RELATION_NAME = :TABELA AND RF.RDB$FIELD_NAME = :COLUNA",
      {tabela, coluna});
  Transacao.Commit();
  return largura.isNull() ? -1 : largura.toInt();
}

namespace {

void ExecutarDDL(TConexao& conexao, TTransacao& transacao, const std::string& ddl) {
  conexao.EsquecerComandos();  // kept statements may read the table changed
  TEscrita escrita(transacao);
  QSqlQuery q(conexao.Banco());
  PrepararOuFalhar(q, QString::fromLatin1(ddl.c_str()));
  ExecutarOuFalhar(q);
  q.finish();
  escrita.Concluir();
}

}  // namespace

void TModuloDadosVendas::AtualizarEstrutura() {
  for (const auto& tabela : kTabelasAcrescentadas) {
    if (TabelaExiste(tabela.nome)) continue;
    try {
      ExecutarDDL(Conexao, Transacao, tabela.criacao);
    } catch (const EDatabaseError&) {
      // Another workstation opening the same database created it first.
      if (!TabelaExiste(tabela.nome)) throw;
    }
    FConstrutor.EsquecerLarguras(tabela.nome);
  }
  for (const auto& c : kColunasDeTexto) {
    const int32_t largura = LarguraDaColuna(c.tabela, c.coluna);
    if (largura >= c.largura) continue;
    const std::string tipo = "VARCHAR(" + std::to_string(c.largura) + ")";
    const std::string ddl = largura < 0
        ? std::string("ALTER TABLE ") + c.tabela + " ADD " + c.coluna + " " + tipo
        : std::string("ALTER TABLE ") + c.tabela + " ALTER COLUMN " + c.coluna + " TYPE " + tipo;
    try {
      ExecutarDDL(Conexao, Transacao, ddl);
    } catch (const EDatabaseError&) {
      // Another workstation opening the same database changed it first.
      if (LarguraDaColuna(c.tabela, c.coluna) < c.largura) throw;
    }
    FConstrutor.EsquecerLarguras(c.tabela);
  }
}

}  // namespace pdv

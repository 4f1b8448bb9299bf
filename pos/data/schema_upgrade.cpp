// Tables that later versions of the program added: a database made before
// them gets them when the program opens it.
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

void TModuloDadosVendas::AtualizarEstrutura() {
  for (const auto& tabela : kTabelasAcrescentadas) {
    if (TabelaExiste(tabela.nome)) continue;
    try {
      TEscrita escrita(Transacao);
      QSqlQuery q(Conexao.Banco());
      PrepararOuFalhar(q, QString::fromLatin1(tabela.criacao));
      ExecutarOuFalhar(q);
      q.finish();
      escrita.Concluir();
    } catch (const EDatabaseError&) {
      // Another workstation opening the same database created it first.
      if (!TabelaExiste(tabela.nome)) throw;
    }
    FLarguras.erase(tabela.nome);
  }
}

}  // namespace pdv

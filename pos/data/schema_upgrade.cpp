// Tables and columns that later versions of the program added or widened: a
// database made before them gets them when the program opens it.
#include <QSqlQuery>
#include <string>
#include <utility>
#include <vector>

#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

// A trigger whose body must be this one, as in schema.sql.
struct TGatilho {
  const char* nome;
  const char* cabecalho;  // up to AS
  const char* corpo;      // from AS on
  // What the trigger keeps, started anew in the transaction that makes it:
  // apart, a row written between the two would be kept on a wrong start.
  std::vector<const char*> inicio = {};
};

std::string Criacao(const TGatilho& g) { return std::string(g.cabecalho) + " " + g.corpo; }

// A key that leaves a sale's row is kept among the sale's keys first, by the
// engine, whoever writes the row: also a version that knows nothing of them.
const TGatilho kGuardaDasChaves = {
    "VENDAMANUAL_AU", "CREATE OR ALTER TRIGGER VENDAMANUAL_AU FOR VENDAMANUAL AFTER UPDATE",
    "AS BEGIN"
    " IF (OLD.CHAVENFCE <> '' AND OLD.CHAVENFCE IS DISTINCT FROM NEW.CHAVENFCE AND NOT EXISTS"
    " (SELECT 1 FROM CHAVES_NFCE C WHERE C.NRVENDA = OLD.NRVENDA AND C.CHAVE = OLD.CHAVENFCE)) THEN"
    " INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML) VALUES (OLD.NRVENDA, OLD.CHAVENFCE, OLD.ARQUIVOXML);"
    " END"};

struct TTabelaAcrescentada {
  const char* nome;
  const char* criacao;  // as in pos/database/schema.sql
  // What the table takes from the others: also what an earlier version, or
  // an opening that failed, left out.
  const char* preenchimento = nullptr;
  // What keeps that true from then on. Made in the transaction that fills
  // the table, it records that the fill ran: an opening reads the other
  // tables only while the table is marked or its keeper is missing.
  const TGatilho* guarda = nullptr;
  // Said to the operator when that fails: what failed, then what follows
  // with the table removed, or with the table kept (and why it was kept).
  const char* falhaDoPreenchimento = nullptr;
  const char* semATabela = nullptr;
  const char* comATabela = nullptr;
};

constexpr TTabelaAcrescentada kTabelasAcrescentadas[] = {
    {"NUMERO_VENDA_RESERVADO",
     "CREATE TABLE NUMERO_VENDA_RESERVADO (NRVENDA INTEGER NOT NULL PRIMARY KEY,"
     " COMPUTADOR VARCHAR(64))"},
    {"VENDAS_CONTADAS", "CREATE TABLE VENDAS_CONTADAS (QTDE INTEGER NOT NULL)"},
    {"CHAVES_NFCE",
     "CREATE TABLE CHAVES_NFCE (NRVENDA INTEGER NOT NULL, CHAVE VARCHAR(44) NOT NULL,"
     " ARQUIVOXML VARCHAR(1000), XML BLOB SUB_TYPE TEXT, SITUACAO VARCHAR(15),"
     " PRIMARY KEY (NRVENDA, CHAVE))",
     // The keys the sales already hold are kept before any leaves its row;
     // those a workstation kept meanwhile are there already.
     "INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML)"
     " SELECT V.NRVENDA, V.CHAVENFCE, V.ARQUIVOXML FROM VENDAMANUAL V WHERE V.CHAVENFCE <> ''"
     " AND NOT EXISTS (SELECT 1 FROM CHAVES_NFCE C WHERE C.NRVENDA = V.NRVENDA AND C.CHAVE = V.CHAVENFCE)",
     &kGuardaDasChaves,
     "Não foi possível copiar para a tabela CHAVES_NFCE as chaves de NFC-e que as vendas já guardam",
     "Até que isso seja corrigido (procure o suporte), nenhuma NFC-e pode ser emitida; o programa tenta de novo "
     "cada vez que é aberto.",
     // The road copies a sale's key there before the sale takes another.
     "As NFC-e continuam sendo emitidas e nenhuma chave se perde: a de uma venda é copiada para a tabela antes "
     "de a venda receber outra, e a NFC-e de uma venda cuja chave não pode ser copiada não é gerada de novo. "
     "Procure o suporte para corrigir isso; o programa tenta copiar as chaves de novo cada vez que é aberto."},
};

// The engine knows a new table only once its creation is committed, so a
// table is made and filled in two transactions: made with this mark, which
// the transaction that fills it removes. A marked table was never filled.
constexpr const char* kEmPreenchimento = "EM PREENCHIMENTO";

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

// A column of another type that must exist, as in schema.sql.
struct TColunaAcrescentada {
  const char* tabela;
  const char* coluna;
  const char* tipo;
};

constexpr TColunaAcrescentada kColunasAcrescentadas[] = {
    {"VENDAMANUAL", "XMLCANCELAMENTO", "BLOB SUB_TYPE TEXT"},
    {"VENDAMANUAL", "CANCELAMENTOENVIADO", "VARCHAR(60)"},
};

const TGatilho kGatilhos[] = {
    // Line totals in cents, so that the sale, its payments and its NFC-e agree.
    {"TEMP_VENDA_BI", "CREATE OR ALTER TRIGGER TEMP_VENDA_BI FOR TEMP_VENDA BEFORE INSERT",
     "AS BEGIN"
     " IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_TEMP_VENDA;"
     " NEW.VALORTOTAL = CAST(NEW.QTDE * NEW.VALORUNITARIO AS NUMERIC(18,2));"
     " END"},
    {"TEMP_VENDA_BU", "CREATE OR ALTER TRIGGER TEMP_VENDA_BU FOR TEMP_VENDA BEFORE UPDATE",
     "AS BEGIN"
     " NEW.VALORTOTAL = CAST(NEW.QTDE * NEW.VALORUNITARIO AS NUMERIC(18,2));"
     " END"},
    {"VENDAMANUAL_AID", "CREATE OR ALTER TRIGGER VENDAMANUAL_AID FOR VENDAMANUAL AFTER INSERT OR DELETE",
     "AS BEGIN"
     " INSERT INTO VENDAS_CONTADAS (QTDE) VALUES (IIF(INSERTING, 1, -1));"
     " END",
     {"DELETE FROM VENDAS_CONTADAS", "INSERT INTO VENDAS_CONTADAS (QTDE) SELECT COUNT(*) FROM VENDAMANUAL"}},
};

// An index that must exist, as in schema.sql, and the one it replaces, if any.
struct TIndice {
  const char* nome;
  const char* criacao;
  const char* substituido;
};

constexpr TIndice kIndices[] = {
    // A sale's items and payments in their order without reading the table's key.
    {"IX_ITENS_VENDA_CDVENDA_ORDEM",
     "CREATE INDEX IX_ITENS_VENDA_CDVENDA_ORDEM ON ITENS_VENDA_MANUAL (CDVENDA, CDCONTROLE)",
     "IX_ITENS_VENDA_CDVENDA"},
    {"IX_FORMA_PAGAMENTO_VENDA_ORDEM",
     "CREATE INDEX IX_FORMA_PAGAMENTO_VENDA_ORDEM ON FORMA_PAGAMENTO_NA_VENDA (NRVENDA, CDCONTROLE)",
     "IX_FORMA_PAGAMENTO_NRVENDA"},
    // A workstation's latest payment group without reading its older ones.
    {"IX_CODIGO_FORMA_COMP_CONTROLE",
     "CREATE DESCENDING INDEX IX_CODIGO_FORMA_COMP_CONTROLE ON CODIGO_FORMA_PAGAMENTO"
     " (COMPUTADOR, CONTROLE)",
     "IX_CODIGO_FORMA_COMPUTADOR"},
    // A month's archive without reading every other month's sales.
    {"IX_VENDAMANUAL_MES_EMITENTE",
     "CREATE INDEX IX_VENDAMANUAL_MES_EMITENTE ON VENDAMANUAL COMPUTED BY (SUBSTRING(CHAVENFCE FROM 3 FOR 18))",
     nullptr},
};

constexpr const char* kNumeroNFCeUnico = "UQ_VENDAMANUAL_NRO_NFCE";

// Runs of blanks and line breaks as one space: the stored source keeps the
// layout it was written with.
std::string SemEspacosRepetidos(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    const bool espaco = static_cast<unsigned char>(c) <= ' ';
    if (espaco && (r.empty() || r.back() == ' ')) continue;
    r += espaco ? ' ' : c;
  }
  if (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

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

// The statements in one transaction: all of them committed, or none.
void ExecutarJuntos(TConexao& conexao, TTransacao& transacao, const std::vector<std::string>& comandos) {
  conexao.EsquecerComandos();  // kept statements may read the table changed
  TEscrita escrita(transacao);
  for (const std::string& comando : comandos) {
    QSqlQuery q(conexao.Banco());
    PrepararOuFalhar(q, QString::fromLatin1(comando.c_str()));
    ExecutarOuFalhar(q);
    q.finish();
  }
  escrita.Concluir();
}

void ExecutarDDL(TConexao& conexao, TTransacao& transacao, const std::string& ddl) {
  ExecutarJuntos(conexao, transacao, {ddl});
}

std::string FonteDoGatilho(TModuloDadosVendas& m, const char* nome) {
  const QVariant fonte = m.ConsultaValor(
      "SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :NOME", {nome});
  m.Transacao.Commit();
  return SemEspacosRepetidos(fonte.toString().toStdString());
}

bool GatilhoComOCorpo(TModuloDadosVendas& m, const TGatilho& g) { return FonteDoGatilho(m, g.nome) == g.corpo; }

bool EmPreenchimento(TModuloDadosVendas& m, const char* tabela) {
  const QVariant marcada = m.ConsultaValor(
      std::string("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME AND RDB$DESCRIPTION = '") +
          kEmPreenchimento + "'",
      {tabela});
  m.Transacao.Commit();
  return marcada.toInt() > 0;
}

// Drops the table in a transaction of its own: the engine refuses a drop
// (a view on the table, another workstation using it) only at the commit,
// and the driver forgets a transaction whose commit failed without ending
// it, which would leave this connection with the table half dropped.
void RemoverTabela(TConexao& conexao, const char* tabela) {
  conexao.EsquecerComandos();  // kept statements may read the table
  try {
    TTransacaoPropria propria(conexao);
    propria.Executar(QString("DROP TABLE ") + tabela);
    propria.Commit();
  } catch (const EDatabaseError&) {
    conexao.EsquecerComandos();  // nor keep the drop
    throw;
  }
  conexao.EsquecerComandos();
}

bool TabelaVazia(TModuloDadosVendas& m, const char* tabela) {
  const QVariant linhas = m.ConsultaValor(std::string("SELECT COUNT(*) FROM (SELECT FIRST 1 1 X FROM ") + tabela + ")", {});
  m.Transacao.Commit();
  return linhas.toInt() == 0;
}

// The table filled, its keeper made and a marked one's mark removed, in one
// transaction; a table filled and kept so is not read again.
// When that fails each opening tries again until it works, and the
// operator is told what became of the table: a marked one that is empty
// goes, leaving the database as it was; one that holds rows (written by a
// workstation while it was marked), or that cannot be dropped, stays
// marked; one filled before stays as it was.
void PreencherTabela(TModuloDadosVendas& m, const TTabelaAcrescentada& tabela) {
  const bool marcada = EmPreenchimento(m, tabela.nome);
  if (!marcada && GatilhoComOCorpo(m, *tabela.guarda)) return;
  std::vector<std::string> comandos = {tabela.preenchimento, Criacao(*tabela.guarda)};
  if (marcada) comandos.push_back(std::string("COMMENT ON TABLE ") + tabela.nome + " IS NULL");
  try {
    ExecutarJuntos(m.Conexao, m.Transacao, comandos);
    return;
  } catch (const EDatabaseError& e) {
    // Another workstation opening the same database filled it first, or removed it.
    const bool existe = m.TabelaExiste(tabela.nome);
    if (existe && !EmPreenchimento(m, tabela.nome) && (marcada || GatilhoComOCorpo(m, *tabela.guarda))) return;
    std::string estado = ". A tabela ficou como estava, sem o que falta copiar. ";
    bool removida = false;
    if (marcada) {
      estado = ". A tabela, nova, ficou no banco de dados marcada como em preenchimento, porque já guarda dados "
               "gravados depois de criada. ";
      try {
        if (!existe || TabelaVazia(m, tabela.nome)) {
          if (existe) RemoverTabela(m.Conexao, tabela.nome);
          removida = true;
          estado = ", e a tabela, nova, foi removida: o banco de dados ficou como estava. ";
        }
      } catch (const EDatabaseError& remocao) {
        estado = ". A tabela, nova, ficou no banco de dados marcada como em preenchimento, porque não pôde ser "
                 "removida (" + std::string(remocao.what()) + "). ";
      }
    }
    m.MostrarMensagem("Atenção", tabela.falhaDoPreenchimento + estado +
                                     (removida ? tabela.semATabela : tabela.comATabela) +
                                     "\nMensagem do banco de dados: " + e.what());
  }
}

}  // namespace

namespace {

bool IndiceExiste(TModuloDadosVendas& m, const char* nome) {
  const QVariant existe =
      m.ConsultaValor("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME", {nome});
  m.Transacao.Commit();
  return existe.toInt() > 0;
}

// Connections to the database besides this one and the engine's own.
int OutrasConexoes(TModuloDadosVendas& m) {
  const QVariant outras = m.ConsultaValor(
      "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
      " AND MON$SYSTEM_FLAG = 0",
      {});
  m.Transacao.Commit();
  return outras.toInt();
}

// A count emptied by hand starts again from the sales stored (a database
// made before the count gets it with its trigger). Only reads once started.
void IniciarContagemDeVendas(TModuloDadosVendas& m) {
  const QVariant iniciada = m.ConsultaValor(
      "SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM VENDAS_CONTADAS)", {});
  m.Transacao.Commit();
  if (iniciada.toInt() == 0)
    m.Transacao.Executar("INSERT INTO VENDAS_CONTADAS (QTDE) SELECT COUNT(*) FROM VENDAMANUAL");
}

bool NumeroNFCeUnico(TModuloDadosVendas& m) {
  const QVariant existe = m.ConsultaValor(
      "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :NOME",
      {kNumeroNFCeUnico});
  m.Transacao.Commit();
  return existe.toInt() > 0;
}

// "nº 42 nas vendas 7 e 9; nº 50 nas vendas 11, 12 e 13", at most the
// first ten numbers; empty when every number is in one sale only.
std::string NumerosNFCeRepetidos(TTransacao& transacao) {
  QSqlQuery q = transacao.Executar(
      "SELECT NRO_NFCE, NRVENDA FROM VENDAMANUAL WHERE NRO_NFCE IN"
      " (SELECT NRO_NFCE FROM VENDAMANUAL WHERE NRO_NFCE IS NOT NULL"
      "  GROUP BY NRO_NFCE HAVING COUNT(*) > 1)"
      " ORDER BY NRO_NFCE, NRVENDA");
  std::vector<std::pair<int32_t, std::vector<int32_t>>> repetidos;
  while (q.next()) {
    const int32_t numero = CampoInteiro(q, "NRO_NFCE");
    if (repetidos.empty() || repetidos.back().first != numero) repetidos.push_back({numero, {}});
    repetidos.back().second.push_back(CampoInteiro(q, "NRVENDA"));
  }
  q.finish();
  transacao.Commit();
  constexpr size_t kMostrados = 10;
  std::string texto;
  for (size_t i = 0; i < repetidos.size() && i < kMostrados; ++i) {
    const auto& [numero, vendas] = repetidos[i];
    if (!texto.empty()) texto += "; ";
    texto += "nº " + std::to_string(numero) + " nas vendas ";
    for (size_t v = 0; v < vendas.size(); ++v) {
      if (v > 0) texto += v + 1 == vendas.size() ? " e " : ", ";
      texto += std::to_string(vendas[v]);
    }
  }
  if (repetidos.size() > kMostrados)
    texto += "; e mais " + std::to_string(repetidos.size() - kMostrados) + " números";
  return texto;
}

}  // namespace

void TModuloDadosVendas::AtualizarEstrutura() {
  for (const auto& tabela : kTabelasAcrescentadas) {
    if (!TabelaExiste(tabela.nome)) {
      std::vector<std::string> criacao = {tabela.criacao};
      if (tabela.preenchimento)
        criacao.push_back(std::string("COMMENT ON TABLE ") + tabela.nome + " IS '" + kEmPreenchimento + "'");
      try {
        ExecutarJuntos(Conexao, Transacao, criacao);
      } catch (const EDatabaseError&) {
        // Another workstation opening the same database created it.
        if (!TabelaExiste(tabela.nome)) throw;
      }
      FConstrutor.EsquecerLarguras(tabela.nome);
    }
    // Also one made by an opening stopped before it was filled, or by a
    // version that filled it without its keeper.
    if (tabela.preenchimento) PreencherTabela(*this, tabela);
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
  for (const auto& c : kColunasAcrescentadas) {
    if (LarguraDaColuna(c.tabela, c.coluna) >= 0) continue;
    try {
      ExecutarDDL(Conexao, Transacao, std::string("ALTER TABLE ") + c.tabela + " ADD " + c.coluna + " " + c.tipo);
    } catch (const EDatabaseError&) {
      // Another workstation opening the same database added it first.
      if (LarguraDaColuna(c.tabela, c.coluna) < 0) throw;
    }
    FConstrutor.EsquecerLarguras(c.tabela);
  }
  for (const auto& g : kGatilhos) {
    if (GatilhoComOCorpo(*this, g)) continue;
    std::vector<std::string> comandos = {Criacao(g)};
    comandos.insert(comandos.end(), g.inicio.begin(), g.inicio.end());
    try {
      ExecutarJuntos(Conexao, Transacao, comandos);
    } catch (const EDatabaseError&) {
      // Another workstation opening the same database changed it first.
      if (!GatilhoComOCorpo(*this, g)) throw;
    }
  }
  // An index only makes reads faster: one that cannot be made or dropped now
  // is left for a later opening, and the program opens all the same. An index
  // in use by another workstation cannot be dropped, and trying would hold
  // this opening for the lock wait: only a workstation alone drops one.
  const bool sozinha = OutrasConexoes(*this) == 0;
  for (const auto& i : kIndices) {
    try {
      if (!IndiceExiste(*this, i.nome)) ExecutarDDL(Conexao, Transacao, i.criacao);
      if (sozinha && i.substituido && IndiceExiste(*this, i.substituido))
        ExecutarDDL(Conexao, Transacao, std::string("DROP INDEX ") + i.substituido);
    } catch (const EDatabaseError&) {
      // Another workstation got in the way: the next opening tries again.
    }
  }
  IniciarContagemDeVendas(*this);
  if (!NumeroNFCeUnico(*this)) {
    const std::string repetidos = NumerosNFCeRepetidos(Transacao);
    if (!repetidos.empty()) {
      // The program still opens: the shop must first see which sales they are.
      MostrarMensagem("Atenção",
                      "Há vendas com o mesmo número de NFC-e: " + repetidos +
                          ". Cada número de NFC-e deve pertencer a uma só venda; até que essas "
                          "vendas sejam corrigidas (procure o suporte), o banco de dados não "
                          "impede que um número se repita.");
      return;
    }
    try {
      ExecutarDDL(Conexao, Transacao,
                  std::string("ALTER TABLE VENDAMANUAL ADD CONSTRAINT ") + kNumeroNFCeUnico +
                      " UNIQUE (NRO_NFCE)");
    } catch (const EDatabaseError&) {
      // Another workstation opening the same database added it first.
      if (!NumeroNFCeUnico(*this)) throw;
    }
  }
}

}  // namespace pdv

// Statements kept prepared on the connection: they read what Qt's driver
// reads, see what other connections commit, join the shared transaction
// while it is open and are prepared again after a reconnection or a change
// of tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>
#include <optional>
#include <vector>

#include "pos/data/data_module.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

class ComandosMantidosTest : public BancoDeTesteTest {
 protected:
  TTransacao& Transacao() { return Modulo().Transacao; }
  // A second connection to the same file, as another workstation.
  std::unique_ptr<TConexao> OutraConexao() {
    auto outra = std::make_unique<TConexao>();
    outra->DatabaseName = ArquivoBanco().string();
    outra->Password = Modulo().Conexao.Password;
    outra->Connect();
    return outra;
  }
  static void Executar(const QSqlDatabase& banco, const QString& sql) {
    QSqlQuery q(banco);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
  }
  static int Contar(const QSqlDatabase& banco, const QString& sql) {
    QSqlQuery q(banco);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
  }
  // The statements this connection holds prepared whose text starts so.
  int Preparados(const QString& inicio) {
    QSqlQuery q(Modulo().Conexao.Banco());
    q.prepare("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"
              " AND MON$SQL_TEXT STARTING WITH ?");
    q.addBindValue(inicio);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
  }
  std::string Valor(const std::string& parametro) {
    auto outra = OutraConexao();  // what is committed
    QSqlQuery q(outra->Banco());
    q.prepare("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = ?");
    q.addBindValue(QString::fromStdString(parametro));
    return q.exec() && q.next() ? q.value(0).toString().toStdString() : "?";
  }
  void Gravar(const std::string& parametro, const std::string& valor) {
    Modulo().ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {valor}, {{"NOPARAMETRO", parametro}});
  }
};

// Every column type, set and null: the values and their types are those the
// driver's own queries give, which the readers and the grids rely on.
TEST_F(ComandosMantidosTest, LeCadaTipoComoODriver) {
  Executar(Modulo().Conexao.Banco(),
           "CREATE TABLE TIPOS (S SMALLINT, I INTEGER, B BIGINT, F FLOAT, DP DOUBLE PRECISION,"
           " N4 NUMERIC(4,2), N9 NUMERIC(9,2), N18 NUMERIC(18,4), TS TIMESTAMP, T TIME, D DATE,"
           " BO BOOLEAN, BT BLOB SUB_TYPE 1, BB BLOB SUB_TYPE 0, C CHAR(3), V VARCHAR(5), ORDEM INTEGER)");
  Executar(Modulo().Conexao.Banco(),
           "INSERT INTO TIPOS VALUES (-3, 2147483647, 9000000000, 1.5, 0.1, 12.34, -1234567.89,"
           " 12345678901234.5678, '2025-01-02 03:04:05.678', '13:14:15.123', '2024-02-29', TRUE,"
           " 'texto ção', 'bin', 'ab', 'ção', 1)");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO TIPOS (ORDEM) VALUES (2)");
  const QString sql = "SELECT * FROM TIPOS ORDER BY ORDEM";
  QSqlQuery doDriver(Modulo().Conexao.Banco());
  ASSERT_TRUE(doDriver.exec(sql));
  QSqlQuery mantido = Transacao().Executar(sql);
  ASSERT_EQ(mantido.record().count(), doDriver.record().count());
  for (int c = 0; c < doDriver.record().count(); ++c)
    EXPECT_EQ(mantido.record().fieldName(c), doDriver.record().fieldName(c));
  for (int linha = 0; linha < 2; ++linha) {
    ASSERT_TRUE(doDriver.next());
    ASSERT_TRUE(mantido.next());
    for (int c = 0; c < doDriver.record().count(); ++c) {
      const std::string coluna = doDriver.record().fieldName(c).toStdString();
      EXPECT_EQ(mantido.value(c).isNull(), doDriver.value(c).isNull()) << coluna << " linha " << linha;
      EXPECT_EQ(mantido.value(c).metaType(), doDriver.value(c).metaType()) << coluna;
      EXPECT_EQ(mantido.value(c), doDriver.value(c)) << coluna << " linha " << linha;
    }
  }
  EXPECT_FALSE(mantido.next());
}

// Parameters of each kind reach the database as the driver's bindings do.
TEST_F(ComandosMantidosTest, ParametrosDeCadaTipo) {
  QSqlQuery q = Transacao().Executar(
      "SELECT CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION), CAST(? AS VARCHAR(20)),"
      " CAST(? AS DATE), CAST(? AS INTEGER), CAST(? AS NUMERIC(9,2)), CAST(? AS VARCHAR(5))"
      " FROM RDB$DATABASE",
      {42, 2.5, QString::fromUtf8("ação"), QDate(2024, 2, 29), QVariant(), QString("12.5"),
       QString("")});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 42);
  EXPECT_EQ(q.value(1).toDouble(), 2.5);
  EXPECT_EQ(q.value(2).toString(), QString::fromUtf8("ação"));
  EXPECT_EQ(q.value(3).toDate(), QDate(2024, 2, 29));
  EXPECT_TRUE(q.value(4).isNull());
  EXPECT_EQ(q.value(5).toDouble(), 12.5);
  EXPECT_FALSE(q.value(6).isNull());  // an empty text is not null
  EXPECT_EQ(q.value(6).toString(), QString());
}

// The driver's kept queries stay in the snapshot they first read; a kept
// statement runs in a transaction of its own each time.
TEST_F(ComandosMantidosTest, VeOQueOutraConexaoGravou) {
  const QString sql = "SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = ?";
  auto outra = OutraConexao();
  for (const char* valor : {"A", "B", "C"}) {
    Executar(outra->Banco(), QString("UPDATE CONFIGURACOES SET VALORPARAMETRO = '") + valor +
                                 "' WHERE NOPARAMETRO = 'NRULTIMANFCE'");
    QSqlQuery q = Transacao().Executar(sql, {QString("NRULTIMANFCE")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), valor);
  }
}

// Outside the shared transaction a write is committed before Executar
// returns; inside, it is part of it and goes with its rollback.
TEST_F(ComandosMantidosTest, EscritaSozinhaOuNaTransacao) {
  const QString inserir = "INSERT INTO TEMP_VENDA (CDPRODUTO, PRODUTO, UN, QTDE, VALORUNITARIO,"
                          " VALORTOTAL, COMPUTADOR) VALUES (1, 'X', 'UN', 1, 1, 1, ?)";
  const QString contar = "SELECT COUNT(*) FROM TEMP_VENDA WHERE COMPUTADOR = 'TESTE'";
  auto outra = OutraConexao();
  QSqlQuery sozinha = Transacao().Executar(inserir, {QString("TESTE")});
  EXPECT_EQ(sozinha.numRowsAffected(), 1);
  EXPECT_FALSE(Transacao().Active());
  EXPECT_EQ(Contar(outra->Banco(), contar), 1);
  {
    TTransacaoGuard guarda(Transacao());
    Transacao().Executar(inserir, {QString("TESTE")});
    Transacao().Executar(inserir, {QString("TESTE")});
    EXPECT_EQ(Contar(Modulo().Conexao.Banco(), contar), 3);  // its own writes, inside it
  }
  EXPECT_EQ(Contar(outra->Banco(), contar), 1);
  EXPECT_EQ(Contar(Modulo().Conexao.Banco(), contar), 1);
}

// A failure raises the database's words and leaves nothing open: the next
// statement runs and commits.
TEST_F(ComandosMantidosTest, FalhaTrazOTextoDoBanco) {
  EXPECT_THAT([&] { Transacao().Executar("SELECT CAST(? AS DATE) FROM RDB$DATABASE", {QString("abc")}); },
              ThrowsMessage<EDatabaseError>(HasSubstr("conversion error from string \"abc\"")));
  EXPECT_THROW(Transacao().Executar("SELECT NAO_EXISTE FROM RDB$DATABASE"), EDatabaseError);
  QSqlQuery q = Transacao().Executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'X'"
                                     " WHERE NOPARAMETRO = 'NRULTIMANFCE'");
  EXPECT_EQ(q.numRowsAffected(), 1);
  EXPECT_EQ(Modulo().Parametro("NRULTIMANFCE"), "X");
}

// A number its column cannot keep is refused before the statement runs,
// whether the shared transaction is open (Qt's driver binds it, and would
// wrap it into another number) or not; one that fits is kept whole.
TEST_F(ComandosMantidosTest, NumeroQueAColunaNaoGuardaERecusado) {
  const QString pagamento = "INSERT INTO FORMA_PAGAMENTO_NA_VENDA (FORMAPAGAMENTO, VALOR, NRVENDA) VALUES ('X', ?, 1)";
  const QString carrinho = "INSERT INTO TEMP_VENDA (CDPRODUTO, QTDE, VALORUNITARIO, COMPUTADOR) VALUES (1, 1, ?, 'T')";
  const std::string limite2 = "92.233.720.368.547.758,07", limite4 = "922.337.203.685.477,5807";
  struct Caso {
    QString sql;
    QVariant valor;
    std::string mensagem;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Caso> casos = {
      {pagamento, 1e17, "O valor 100.000.000.000.000.000,00 passa do maior que o banco de dados guarda nesse campo, " +
                            limite2 + ": nada foi gravado."},
      {pagamento, -1e17, limite2},
      {pagamento, 92233720368547760.0, limite2},
      {pagamento, QVariant(qlonglong(1) << 62), limite2},
      {carrinho, 1e15, limite4},
      {pagamento, nan, "Um valor que não é um número não pode ser gravado: nada foi gravado."},
      {pagamento, std::numeric_limits<double>::infinity(), "nada foi gravado"},
  };
  for (const bool naTransacao : {false, true}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sql.left(30).toStdString() + " " + c.valor.toString().toStdString() +
                   (naTransacao ? " na transação" : " sozinha"));
      std::optional<TTransacaoGuard> guarda;
      if (naTransacao) guarda.emplace(Transacao());
      EXPECT_THAT([&] { Transacao().Executar(c.sql, {c.valor}); },
                  ThrowsMessage<EDatabaseError>(HasSubstr(c.mensagem)));
      if (guarda) guarda->Commit();
    }
  }
  EXPECT_EQ(Contar(Modulo().Conexao.Banco(), "SELECT COUNT(*) FROM FORMA_PAGAMENTO_NA_VENDA"), 0);
  EXPECT_EQ(Contar(Modulo().Conexao.Banco(), "SELECT COUNT(*) FROM TEMP_VENDA"), 0);

  // The largest amount the counter takes, and far more, fit and read back as written.
  for (const double valor : {9999999999.99, 90000000000000000.0, -12.5}) {
    TTransacaoGuard guarda(Transacao());
    Transacao().Executar(pagamento, {valor});
    guarda.Commit();
  }
  QSqlQuery q(Modulo().Conexao.Banco());
  ASSERT_TRUE(q.exec("SELECT VALOR FROM FORMA_PAGAMENTO_NA_VENDA ORDER BY CDCONTROLE"));
  std::vector<double> lidos;
  while (q.next()) lidos.push_back(q.value(0).toDouble());
  EXPECT_EQ(lidos, (std::vector<double>{9999999999.99, 90000000000000000.0, -12.5}));
}

// A text that is no number, bound to a numeric parameter, is refused in
// Portuguese with the row as it was, alone (where the database would refuse
// it in its own words) and in the shared transaction (where Qt's driver
// would read it as 0 and store it). A text that is a number goes, the same
// on both roads.
TEST_F(ComandosMantidosTest, TextoQueNaoENumeroNumCampoNumericoERecusado) {
  Executar(Modulo().Conexao.Banco(),
           "CREATE TABLE NUMEROS (ID INTEGER, S SMALLINT, I INTEGER, B BIGINT, N NUMERIC(9,2),"
           " N18 NUMERIC(18,2), DP DOUBLE PRECISION, F FLOAT)");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO NUMEROS VALUES (1, 1, 2, 3, 4.5, 5.5, 6.5, 7.5)");
  const std::vector<double> antes = {1, 2, 3, 4.5, 5.5, 6.5, 7.5};
  auto linha = [&] {
    auto outra = OutraConexao();  // what is committed
    QSqlQuery q(outra->Banco());
    std::vector<double> valores;
    if (q.exec("SELECT S, I, B, N, N18, DP, F FROM NUMEROS WHERE ID = 1") && q.next())
      for (int c = 0; c < 7; ++c) valores.push_back(q.value(c).toDouble());
    return valores;
  };
  const std::vector<QString> colunas = {"S", "I", "B", "N", "N18", "DP", "F"};
  for (const bool naTransacao : {false, true}) {
    for (const QString& coluna : colunas) {
      for (const std::string texto : {"12,5", "abc", "", "1.2.3", "R$ 5"}) {
        SCOPED_TRACE(coluna.toStdString() + " \"" + texto + (naTransacao ? "\" na transação" : "\" sozinha"));
        std::optional<TTransacaoGuard> guarda;
        if (naTransacao) guarda.emplace(Transacao());
        EXPECT_THAT([&] {
          Transacao().Executar("UPDATE NUMEROS SET " + coluna + " = ? WHERE ID = 1", {QString::fromStdString(texto)});
        },
                    ThrowsMessage<EDatabaseError>(StrEq(
                        "\"" + texto + "\" não é um número e não pode ser gravado num campo numérico: nada foi gravado.")));
        if (guarda) guarda->Commit();
      }
    }
  }
  EXPECT_EQ(linha(), antes);
  // A number text is stored as the database reads it, rounded half away from
  // zero where the column takes whole numbers.
  for (const bool naTransacao : {false, true}) {
    SCOPED_TRACE(naTransacao ? "na transação" : "sozinha");
    Executar(Modulo().Conexao.Banco(), "UPDATE NUMEROS SET S = 1, I = 2, B = 3, N = 4.5, DP = 6.5 WHERE ID = 1");
    std::optional<TTransacaoGuard> guarda;
    if (naTransacao) guarda.emplace(Transacao());
    Transacao().Executar("UPDATE NUMEROS SET S = ?, I = ?, B = ?, N = ?, DP = ? WHERE ID = 1",
                         {QString("12.5"), QString("-12.5"), QString("1e2"), QString(" 8.25 "), QString("0.5")});
    if (guarda) guarda->Commit();
    EXPECT_EQ(linha(), (std::vector<double>{13, -13, 100, 8.25, 5.5, 0.5, 7.5}));
  }
}

// Another workstation widens a column a kept statement reads and stores a
// longer text: the read is prepared afresh and gives the whole text.
TEST_F(ComandosMantidosTest, LeituraDepoisQueOutraEstacaoAlargouAColuna) {
  Executar(Modulo().Conexao.Banco(), "CREATE TABLE LARGURA (V VARCHAR(2))");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO LARGURA VALUES ('ab')");
  const QString sql = "SELECT V FROM LARGURA";
  QSqlQuery antes = Transacao().Executar(sql);
  ASSERT_TRUE(antes.next());
  auto outra = OutraConexao();
  Executar(outra->Banco(), "ALTER TABLE LARGURA ALTER COLUMN V TYPE VARCHAR(10)");
  Executar(outra->Banco(), "UPDATE LARGURA SET V = 'abcdefgh'");
  QSqlQuery depois = Transacao().Executar(sql);
  ASSERT_TRUE(depois.next());
  EXPECT_EQ(depois.value(0).toString().toStdString(), "abcdefgh");
}

TEST_F(ComandosMantidosTest, ProntoDeNovoAposReconectar) {
  const QString sql = "SELECT COUNT(*) FROM PRODUTO WHERE CDPRODUTO = ?";
  QSqlQuery antes = Transacao().Executar(sql, {1});
  ASSERT_TRUE(antes.next());
  Modulo().Conexao.Disconnect();
  EXPECT_THROW(Transacao().Executar(sql, {1}), EDatabaseError);
  Modulo().Conexao.Connect();
  QSqlQuery depois = Transacao().Executar(sql, {1});
  ASSERT_TRUE(depois.next());
  EXPECT_EQ(depois.value(0), antes.value(0));
}

// The update script may rebuild a table a kept statement reads: the
// statement is prepared again for the new columns.
TEST_F(ComandosMantidosTest, ProntoDeNovoAposOScriptDeAtualizacao) {
  Executar(Modulo().Conexao.Banco(), "CREATE TABLE ORDEM (A VARCHAR(10), B INTEGER)");
  Executar(Modulo().Conexao.Banco(), "INSERT INTO ORDEM VALUES ('antes', 1)");
  const QString sql = "SELECT * FROM ORDEM";
  QSqlQuery antes = Transacao().Executar(sql);
  ASSERT_TRUE(antes.next());
  EXPECT_EQ(antes.value(0).toString().toStdString(), "antes");
  GravarArquivo(Pasta() / "Atualiza.sql",
                "DROP TABLE ORDEM;\r\nCREATE TABLE ORDEM (B INTEGER, A VARCHAR(10), C INTEGER);\r\n"
                "INSERT INTO ORDEM VALUES (2, 'depois', 3);\r\n");
  Modulo().ExecutarAtualizacao();
  EXPECT_FALSE(std::filesystem::exists(Pasta() / "Atualiza.sql"));
  QSqlQuery depois = Transacao().Executar(sql);
  ASSERT_TRUE(depois.next());
  ASSERT_EQ(depois.record().count(), 3);
  EXPECT_EQ(depois.value(1).toString().toStdString(), "depois");
}

// The builder's write is prepared once on the connection, however often it
// runs and with whatever values: alone (each committed at once), twice in one
// transaction (both go with its rollback or its commit), and after a
// reconnection, which frees it.
TEST_F(ComandosMantidosTest, EscritaDoConstrutorPreparadaUmaVez) {
  const QString texto = "UPDATE CONFIGURACOES SET VALORPARAMETRO";
  Gravar("NRULTIMANFCE", "10");
  Gravar("FORMAEMISSAONFCE", "9");
  EXPECT_EQ(Valor("NRULTIMANFCE"), "10");
  EXPECT_EQ(Valor("FORMAEMISSAONFCE"), "9");
  EXPECT_EQ(Preparados(texto), 1);
  for (const bool confirmar : {false, true}) {
    TTransacaoGuard guarda(Transacao());
    Gravar("NRULTIMANFCE", "20");
    Gravar("FORMAEMISSAONFCE", "1");
    if (confirmar) guarda.Commit();
  }
  EXPECT_EQ(Valor("NRULTIMANFCE"), "20");
  EXPECT_EQ(Valor("FORMAEMISSAONFCE"), "1");
  EXPECT_EQ(Preparados(texto), 1);
  Modulo().Conexao.Disconnect();
  Modulo().Conexao.Connect();
  EXPECT_EQ(Preparados(texto), 0);
  Gravar("NRULTIMANFCE", "30");
  EXPECT_EQ(Valor("NRULTIMANFCE"), "30");
  EXPECT_EQ(Preparados(texto), 1);
}

// A write that fails leaves no broken statement behind: the same text runs
// with good values next, alone and in a transaction.
TEST_F(ComandosMantidosTest, EscritaQueFalhouNaoEstragaAProxima) {
  auto tentar = [&](const std::string& valor) {
    Modulo().ExecutarSQL("UPDATE", "PRODUTO", {"VLPRECOVENDA"}, {valor}, {{"CDPRODUTO", "1"}});
  };
  auto preco = [&] {
    return Contar(Modulo().Conexao.Banco(), "SELECT CAST(VLPRECOVENDA * 100 AS INTEGER) FROM PRODUTO WHERE CDPRODUTO = 1");
  };
  EXPECT_THAT([&] { tentar("abc"); }, ThrowsMessage<orv::Exception>(HasSubstr("conversion error")));
  tentar("12.5");
  EXPECT_EQ(preco(), 1250);
  {
    TTransacaoGuard guarda(Transacao());
    EXPECT_THROW(tentar("abc"), orv::Exception);
    EXPECT_FALSE(Transacao().Active());  // rolled back, as any failed write of the data module
  }
  tentar("7");
  EXPECT_EQ(preco(), 700);
}

// Past the bound the statement run longest ago is freed; each runs again.
TEST_F(ComandosMantidosTest, QuantidadeDeComandosMantidosTemLimite) {
  const int quantos = static_cast<int>(TConexao::kMaxPreparados) + 10;
  auto texto = [](int i) { return QString("SELECT %1 FROM RDB$DATABASE").arg(1000 + i); };
  for (int i = 0; i < quantos; ++i) {
    QSqlQuery q = Transacao().Executar(texto(i));
    ASSERT_TRUE(q.next());
  }
  EXPECT_EQ(Preparados("SELECT 1"), static_cast<int>(TConexao::kMaxPreparados));
  EXPECT_EQ(Preparados(texto(0)), 0);
  EXPECT_EQ(Preparados(texto(quantos - 1)), 1);
  for (int i : {0, quantos - 1}) {
    QSqlQuery q = Transacao().Executar(texto(i));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1000 + i);
  }
}

// A note longer than any text parameter is stored whole in its blob column.
TEST_F(ComandosMantidosTest, NotaLongaGravadaInteira) {
  const int32_t venda = 900001;
  Executar(Modulo().Conexao.Banco(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA) VALUES (900001, 900001)");
  std::string nota = "<nfeProc>";
  while (nota.size() < 200000) nota += "<det nItem=\"1\"><prod>ação</prod></det>";
  nota += "</nfeProc>";
  Modulo().GravarRespostaNFCe(
      venda, "", {std::string(44, '1'), "", "123456789012345", nota, "Autorizado o uso da NFC-e", "AUTORIZADA"});
  EXPECT_EQ(Modulo().NotaDaVenda(venda), nota);
}

// The reads of one piece of work share a read-only transaction and still see
// what another workstation commits meanwhile; a failed read or a
// reconnection in the middle leaves the next read working.
TEST_F(ComandosMantidosTest, LeiturasJuntasNumaTransacao) {
  auto transacao = [&] {
    QSqlQuery q = Transacao().Executar("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    return q.next() ? q.value(0).toLongLong() : -1;
  };
  auto parametro = [&] {
    QSqlQuery q = Transacao().Executar("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = ?",
                                       {QString("NRULTIMANFCE")});
    return q.next() ? q.value(0).toString().toStdString() : "?";
  };
  auto outra = OutraConexao();
  int64_t dentro = 0;
  {
    const TLeiturasJuntas leituras(Modulo().Conexao);
    dentro = transacao();
    for (const char* valor : {"A", "B"}) {
      Executar(outra->Banco(), QString("UPDATE CONFIGURACOES SET VALORPARAMETRO = '") + valor +
                                   "' WHERE NOPARAMETRO = 'NRULTIMANFCE'");
      EXPECT_EQ(parametro(), valor);
    }
    EXPECT_EQ(transacao(), dentro);
    Gravar("NRULTIMANFCE", "C");  // a write still commits on its own
    EXPECT_EQ(Valor("NRULTIMANFCE"), "C");
    EXPECT_THROW(Transacao().Executar("SELECT CAST(? AS DATE) FROM RDB$DATABASE", {QString("x")}),
                 EDatabaseError);
    EXPECT_EQ(parametro(), "C");
    Modulo().Conexao.Disconnect();
    Modulo().Conexao.Connect();
    EXPECT_EQ(parametro(), "C");
  }
  EXPECT_NE(transacao(), dentro);
  EXPECT_NE(transacao(), transacao());  // alone, each read has its own
}

// A transaction of its own runs kept statements: its writes go together
// with its commit, or with its end without one; a failed statement leaves it
// usable, and the statements stay prepared for the next one.
TEST_F(ComandosMantidosTest, TransacaoPropriaComComandosMantidos) {
  const QString gravar = "UPDATE CONFIGURACOES SET VALORPARAMETRO = ? WHERE NOPARAMETRO = ?";
  for (const bool confirmar : {false, true}) {
    TTransacaoPropria propria(Modulo().Conexao);
    EXPECT_EQ(propria.Executar(gravar, {QString("41"), QString("NRULTIMANFCE")}).numRowsAffected(), 1);
    EXPECT_THROW(propria.Executar("SELECT CAST(? AS DATE) FROM RDB$DATABASE", {QString("x")}), EDatabaseError);
    EXPECT_EQ(propria.Executar(gravar, {QString("42"), QString("FORMAEMISSAONFCE")}).numRowsAffected(), 1);
    QSqlQuery lida = propria.Executar("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = ?",
                                      {QString("NRULTIMANFCE")});
    ASSERT_TRUE(lida.next());
    EXPECT_EQ(lida.value(0).toString().toStdString(), "41");  // its own write
    EXPECT_NE(Valor("NRULTIMANFCE"), "41");                    // not yet another's
    if (confirmar) propria.Commit();
  }
  EXPECT_EQ(Valor("NRULTIMANFCE"), "41");
  EXPECT_EQ(Valor("FORMAEMISSAONFCE"), "42");
  EXPECT_EQ(Preparados(gravar), 1);
  Modulo().Conexao.Disconnect();
  EXPECT_THROW(TTransacaoPropria{Modulo().Conexao}, EDatabaseError);
  Modulo().Conexao.Connect();
  TTransacaoPropria depois(Modulo().Conexao);
  depois.Executar(gravar, {QString("43"), QString("NRULTIMANFCE")});
  depois.Commit();
  EXPECT_EQ(Valor("NRULTIMANFCE"), "43");
}

}  // namespace
}  // namespace pdv::teste

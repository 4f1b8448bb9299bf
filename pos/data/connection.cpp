#include "pos/data/connection.h"

#include <unistd.h>

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pos/data/column_positions.h"

namespace pdv {

std::string TextoErro(const QSqlError& erro) {
  QString texto = erro.databaseText().trimmed();
  if (texto.isEmpty()) texto = erro.text().trimmed();
  return texto.toStdString();
}

void PrepararOuFalhar(QSqlQuery& q, const QString& sql) {
  if (!q.prepare(sql)) throw EDatabaseError(TextoErro(q.lastError()));
}

void ExecutarOuFalhar(QSqlQuery& q) {
  if (!q.exec()) throw EDatabaseError(TextoErro(q.lastError()));
}

std::string FalhaAoAbrir(const std::string& banco, const std::string& textoDoCliente) {
  if (banco.empty()) return "Nenhum banco de dados foi informado.";
  // "host:path" and "host/port:path" go through a server; a plain path is a file here.
  const auto doisPontos = banco.find(':');
  const bool local = doisPontos == std::string::npos || banco.find('/') < doisPontos;
  std::error_code ec;
  if (local && !std::filesystem::exists(banco, ec)) return "O banco de dados \"" + banco + "\" não existe.";
  if (local && !std::filesystem::is_regular_file(banco, ec))
    return "\"" + banco + "\" não é um arquivo de banco de dados.";
  if (local && textoDoCliente.find("not a valid database") != std::string::npos)
    return "O arquivo \"" + banco + "\" não é um banco de dados Firebird válido.";
  return std::string("Não foi possível abrir o banco de dados \"") + banco + "\" (" + textoDoCliente + ").";
}

void PrepararAmbienteFirebird() {
  const char* definido = std::getenv("FIREBIRD_LOCK");
  if (definido && *definido) return;
  if (access("/tmp/firebird", F_OK) != 0 || access("/tmp/firebird", W_OK | X_OK) == 0) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string pasta = std::string(runtime && *runtime ? runtime : "/tmp") + "/firebird-" +
                            std::to_string(getuid());
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  setenv("FIREBIRD_LOCK", pasta.c_str(), 0);
}

TConexao::TConexao() {
  static std::atomic<int> contador{0};
  FNome = QStringLiteral("pdv_conexao_%1").arg(++contador);
}

TConexao::~TConexao() {
  if (QSqlDatabase::contains(FNome)) {
    {
      QSqlDatabase db = QSqlDatabase::database(FNome, false);
      EsquecerPosicoesDeColunas(db);
      if (db.isOpen()) {
        db.commit();
        db.close();
      }
    }
    QSqlDatabase::removeDatabase(FNome);
  }
}

void TConexao::Connect() {
  PrepararAmbienteFirebird();
  QSqlDatabase db = QSqlDatabase::contains(FNome) ? QSqlDatabase::database(FNome, false)
                                                  : QSqlDatabase::addDatabase("QIBASE", FNome);
  if (db.isOpen()) return;
  if (!db.isValid()) throw EDatabaseError("O driver QIBASE do Qt não está instalado.");
  db.setDatabaseName(QString::fromStdString(DatabaseName));
  db.setUserName(QString::fromStdString(UserName));
  db.setPassword(QString::fromStdString(Password));
  if (!db.open()) throw EDatabaseError(FalhaAoAbrir(DatabaseName, TextoErro(db.lastError())));
  RecomecarPosicoesDeColunas(db);
}

void TConexao::Disconnect() {
  if (!QSqlDatabase::contains(FNome)) return;
  QSqlDatabase db = QSqlDatabase::database(FNome, false);
  EsquecerPosicoesDeColunas(db);
  if (db.isOpen()) db.close();
}

bool TConexao::Connected() const {
  return QSqlDatabase::contains(FNome) && QSqlDatabase::database(FNome, false).isOpen();
}

QSqlDatabase TConexao::Banco() const {
  if (!Connected()) throw EDatabaseError("A conexão com o banco de dados não está aberta.");
  return QSqlDatabase::database(FNome, false);
}

void TTransacao::StartTransaction() {
  if (FAtiva) return;
  QSqlDatabase db = FConexao.Banco();
  if (!db.transaction()) throw EDatabaseError(TextoErro(db.lastError()));
  FAtiva = true;
}

void TTransacao::Commit() {
  if (!FAtiva) return;
  QSqlDatabase db = FConexao.Banco();
  FAtiva = false;
  if (!db.commit()) {
    const std::string erro = TextoErro(db.lastError());
    db.rollback();
    throw EDatabaseError(erro);
  }
}

void TTransacao::Rollback() {
  if (!FAtiva) return;
  FAtiva = false;
  if (FConexao.Connected()) FConexao.Banco().rollback();
}

TTransacaoGuard::~TTransacaoGuard() {
  if (!FFeito) {
    --FTransacao.FRetencoes;
    FTransacao.Rollback();
  }
}

void TTransacaoGuard::Commit() {
  FFeito = true;
  --FTransacao.FRetencoes;
  FTransacao.Commit();
}

}  // namespace pdv

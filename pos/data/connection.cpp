#include "pos/data/connection.h"

#include <unistd.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#include "pos/data/column_positions.h"
#include "pos/data/prepared_statement.h"
#include "pos/data/rows_result.h"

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

namespace {

bool Contem(const std::string& texto, std::initializer_list<const char*> trechos) {
  for (const char* t : trechos)
    if (texto.find(t) != std::string::npos) return true;
  return false;
}

// The engine's common failures to open a file here, in plain words and with
// what to do; empty for the others.
std::string CausaConhecida(const std::string& banco, const std::string& textoDoCliente) {
  // The embedded engine opens a file in one process at a time.
  if (Contem(textoDoCliente, {"already opened"}))
    return "O banco de dados \"" + banco +
           "\" está em uso por outro programa: feche o programa de vendas (ou o que estiver usando o "
           "banco) e tente de novo.";
  if (Contem(textoDoCliente, {"read-only database"})) return BancoSomenteLeitura(banco);
  if (Contem(textoDoCliente, {"no permission for read-write access", "Permission denied",
                              "Read-only file system"}))
    return "Não é possível gravar no banco de dados \"" + banco +
           "\": o arquivo, a sua pasta ou o disco é somente leitura para este usuário. Dê permissão de "
           "escrita e tente de novo.";
  if (Contem(textoDoCliente, {"No space left on device", "Disk quota exceeded"})) return SemEspaco(banco);
  return {};
}

// A plain path is a file here; "host:path" and "host/port:path" go through a server.
bool ArquivoLocal(const std::string& banco) {
  const auto doisPontos = banco.find(':');
  return doisPontos == std::string::npos || banco.find('/') < doisPontos;
}

// Less room than this on the file's disk and the next sales cannot be
// stored: each takes several pages of the database as it grows.
constexpr uintmax_t kMenorEspacoLivre = 1 << 20;

}  // namespace

std::string BancoSomenteLeitura(const std::string& banco) {
  return "O banco de dados \"" + banco +
         "\" está marcado como somente leitura e as vendas não podem ser gravadas nele. Com o programa "
         "fechado, libere a gravação (gfix -mode read_write) e abra o programa de novo.";
}

std::string SemEspaco(const std::string& banco) {
  return "Não há espaço livre no disco do banco de dados \"" + banco + "\": libere espaço e tente de novo.";
}

std::string FalhaAoUsar(const std::string& banco, const std::string& textoDoCliente) {
  std::string causa = CausaConhecida(banco, textoDoCliente);
  if (causa.empty()) causa = "O banco de dados \"" + banco + "\" recusou a operação.";
  return causa + "\nMensagem do banco de dados: " + textoDoCliente;
}

std::string FalhaAoAbrir(const std::string& banco, const std::string& textoDoCliente) {
  if (banco.empty()) return "Nenhum banco de dados foi informado.";
  const bool local = ArquivoLocal(banco);
  std::error_code ec;
  if (local && !std::filesystem::exists(banco, ec)) return "O banco de dados \"" + banco + "\" não existe.";
  if (local && !std::filesystem::is_regular_file(banco, ec))
    return "\"" + banco + "\" não é um arquivo de banco de dados.";
  if (local && textoDoCliente.find("not a valid database") != std::string::npos)
    return "O arquivo \"" + banco + "\" não é um banco de dados Firebird válido.";
  if (const std::string causa = CausaConhecida(banco, textoDoCliente); !causa.empty())
    return causa + "\nMensagem do banco de dados: " + textoDoCliente;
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

namespace {

// The database client installs handlers of its own for SIGTERM and SIGINT
// while it attaches, which swallow them: the process's own come back after.
class TSinaisDeParadaMantidos {
 public:
  TSinaisDeParadaMantidos() {
    sigaction(SIGTERM, nullptr, &FTerm);
    sigaction(SIGINT, nullptr, &FInt);
  }
  ~TSinaisDeParadaMantidos() {
    sigaction(SIGTERM, &FTerm, nullptr);
    sigaction(SIGINT, &FInt, nullptr);
  }
  TSinaisDeParadaMantidos(const TSinaisDeParadaMantidos&) = delete;
  TSinaisDeParadaMantidos& operator=(const TSinaisDeParadaMantidos&) = delete;

 private:
  struct sigaction FTerm {}, FInt {};
};

// Why a database just opened cannot take writes: marked read-only, or a
// file here with its disk (nearly) full; empty when it can.
std::string FalhaDeGravacao(QSqlDatabase& db, const std::string& banco) {
  QSqlQuery q(db);
  if (q.exec("SELECT MON$READ_ONLY FROM MON$DATABASE") && q.next() && q.value(0).toInt() == 1)
    return BancoSomenteLeitura(banco);
  std::error_code ec;
  const std::filesystem::space_info espaco = std::filesystem::space(banco, ec);
  if (ArquivoLocal(banco) && !ec && espaco.available < kMenorEspacoLivre) return SemEspaco(banco);
  return {};
}

}  // namespace

TConexao::TConexao() {
  static std::atomic<int> contador{0};
  FNome = QStringLiteral("pdv_conexao_%1").arg(++contador);
}

TConexao::~TConexao() {
  EncerrarLeituras();
  EsquecerComandos();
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
  const TSinaisDeParadaMantidos sinais;
  if (!db.open()) throw EDatabaseError(FalhaAoAbrir(DatabaseName, TextoErro(db.lastError())));
  // Opened, but a sale could not be stored: said now rather than at the first item.
  if (const std::string falha = FalhaDeGravacao(db, DatabaseName); !falha.empty()) {
    db.close();
    throw EDatabaseError(falha);
  }
  RecomecarPosicoesDeColunas(db);
  FDriver = db.driver();
}

void TConexao::Disconnect() {
  EncerrarLeituras();
  EsquecerComandos();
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

TComandoPreparado& TConexao::Preparado(const QString& sql) {
  auto mantido = FPreparados.find(sql);
  if (mantido == FPreparados.end()) {
    // Each kept statement holds the database's resources: the program's
    // texts are few, but the texts a builder makes need not be.
    if (FPreparados.size() >= kMaxPreparados)
      FPreparados.erase(std::min_element(FPreparados.begin(), FPreparados.end(), [](const auto& a, const auto& b) {
        return a.second.Uso < b.second.Uso;
      }));
    const QVariant handle = Banco().driver()->handle();
    auto comando = std::make_unique<TComandoPreparado>(*static_cast<const isc_db_handle*>(handle.constData()), sql);
    mantido = FPreparados.emplace(sql, TMantido{std::move(comando), 0}).first;
  }
  mantido->second.Uso = ++FUsos;
  return *mantido->second.Comando;
}

void TConexao::EsquecerComandos() { FPreparados.clear(); }

namespace {

static_assert(std::is_same_v<isc_tr_handle, unsigned int>, "TConexao::FLeitura holds an isc_tr_handle");

// A read goes in a read-only transaction, which ends without writing a
// page: with forced writes a read-write one waits for the disk at its end
// too, even when it changed nothing. Starting any transaction writes the
// header page, so reads of one piece of work share one (TLeiturasJuntas).
const char kSoLeitura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};

}  // namespace

void TConexao::EncerrarLeituras() {
  if (!FLeitura) return;
  ISC_STATUS_ARRAY status;
  // It changed nothing: should the commit fail, a rollback ends it all the same.
  if (isc_commit_transaction(status, &FLeitura)) isc_rollback_transaction(status, &FLeitura);
  FLeitura = 0;
}

TLinhasLidas TConexao::ExecutarNumaTransacao(TComandoPreparado& comando,
                                              const std::vector<QVariant>& parametros) {
  isc_db_handle banco = *static_cast<const isc_db_handle*>(FDriver->handle().constData());
  const bool leitura = comando.Selecao();
  ISC_STATUS_ARRAY status;
  if (leitura && FLeiturasJuntas > 0) {
    if (!FLeitura && isc_start_transaction(status, &FLeitura, 1, &banco, sizeof kSoLeitura, kSoLeitura))
      throw EDatabaseError(TextoDoStatus(status).toStdString());
    try {
      return comando.Executar(FLeitura, parametros);
    } catch (...) {
      EncerrarLeituras();  // the next read starts afresh
      throw;
    }
  }
  isc_tr_handle transacao = 0;
  if (isc_start_transaction(status, &transacao, 1, &banco, leitura ? sizeof kSoLeitura : 0,
                            leitura ? kSoLeitura : nullptr))
    throw EDatabaseError(TextoDoStatus(status).toStdString());
  TLinhasLidas linhas;
  try {
    linhas = comando.Executar(transacao, parametros);
  } catch (...) {
    isc_rollback_transaction(status, &transacao);
    throw;
  }
  if (isc_commit_transaction(status, &transacao)) {
    const std::string erro = TextoDoStatus(status).toStdString();
    isc_rollback_transaction(status, &transacao);
    throw EDatabaseError(erro);
  }
  return linhas;
}

QSqlQuery TConexao::ExecutarPreparado(const QString& sql, const std::vector<QVariant>& parametros) {
  if (!FDriver || !FDriver->isOpen()) Banco();  // raises the message of a closed connection
  TLinhasLidas linhas;
  try {
    linhas = ExecutarNumaTransacao(Preparado(sql), parametros);
  } catch (const EDatabaseError&) {
    // Another workstation may have changed the table since it was prepared
    // (a widened column no longer fits the kept row): prepare it afresh
    // before its next run, and read once more now, which changes nothing.
    const auto kept = FPreparados.find(sql);
    const bool leitura = kept != FPreparados.end() && kept->second.Comando->Selecao();
    FPreparados.erase(sql);
    if (!leitura) throw;
    linhas = ExecutarNumaTransacao(Preparado(sql), parametros);
  }
  return ConsultaLida(FDriver, sql, std::move(linhas));
}

void TConexao::PercorrerLinhas(const QString& sql, const std::vector<QVariant>& parametros,
                               const std::function<void(const std::vector<QVariant>&)>& linha) {
  if (!FDriver || !FDriver->isOpen()) Banco();  // raises the message of a closed connection
  isc_db_handle banco = *static_cast<const isc_db_handle*>(FDriver->handle().constData());
  TComandoPreparado comando(banco, sql);
  ISC_STATUS_ARRAY status;
  isc_tr_handle transacao = 0;
  if (isc_start_transaction(status, &transacao, 1, &banco, sizeof kSoLeitura, kSoLeitura))
    throw EDatabaseError(TextoDoStatus(status).toStdString());
  try {
    comando.Percorrer(transacao, parametros, linha);
  } catch (...) {
    isc_rollback_transaction(status, &transacao);
    throw;
  }
  // It changed nothing: should the commit fail, a rollback ends it all the same.
  if (isc_commit_transaction(status, &transacao)) isc_rollback_transaction(status, &transacao);
}

TTransacaoPropria::TTransacaoPropria(TConexao& conexao) : FConexao(conexao) {
  if (!FConexao.FDriver || !FConexao.FDriver->isOpen()) FConexao.Banco();  // the message of a closed connection
  isc_db_handle banco = *static_cast<const isc_db_handle*>(FConexao.FDriver->handle().constData());
  ISC_STATUS_ARRAY status;
  if (isc_start_transaction(status, &FTransacao, 1, &banco, 0, nullptr))
    throw EDatabaseError(TextoDoStatus(status).toStdString());
}

TTransacaoPropria::~TTransacaoPropria() {
  ISC_STATUS_ARRAY status;
  if (FTransacao) isc_rollback_transaction(status, &FTransacao);
}

QSqlQuery TTransacaoPropria::Executar(const QString& sql, const std::vector<QVariant>& parametros) {
  if (!FTransacao) throw EDatabaseError("A transação já terminou.");
  TLinhasLidas linhas;
  try {
    linhas = FConexao.Preparado(sql).Executar(FTransacao, parametros);
  } catch (const EDatabaseError&) {
    FConexao.FPreparados.erase(sql);  // prepared afresh next time, as the tables may have changed
    throw;
  }
  return ConsultaLida(FConexao.FDriver, sql, std::move(linhas));
}

void TTransacaoPropria::Commit() {
  ISC_STATUS_ARRAY status;
  if (FTransacao && isc_commit_transaction(status, &FTransacao)) {
    const std::string erro = TextoDoStatus(status).toStdString();
    isc_rollback_transaction(status, &FTransacao);
    FTransacao = 0;
    throw EDatabaseError(erro);
  }
  FTransacao = 0;
}

QSqlQuery TTransacao::Executar(const QString& sql, const std::vector<QVariant>& parametros) {
  if (!FAtiva) return FConexao.ExecutarPreparado(sql, parametros);
  // Qt's driver would wrap a number its parameter cannot keep, and read a
  // text that is no whole number as 0: the kept statement knows the
  // parameters' types, refuses such values first and hands the rest over.
  const std::vector<QVariant> ligados = parametros.empty() ? parametros : FConexao.Preparado(sql).ParaODriver(parametros);
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, sql);
  for (size_t i = 0; i < ligados.size(); ++i) q.bindValue(static_cast<int>(i), ligados[i]);
  ExecutarOuFalhar(q);
  return q;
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

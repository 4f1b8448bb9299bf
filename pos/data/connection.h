// pos/data/connection.h - the database connection and its one transaction,
// over QtSql's QIBASE driver (Firebird 3; a local path opens the file with
// the embedded engine, "host:path" goes through a server).
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/exceptions.h"

class QSqlDriver;
class QSqlError;
class QSqlQuery;

namespace pdv {

class TComandoPreparado;
struct TLinhasLidas;

// A failure reported by the database or its client library; the message is
// the database's own text.
class EDatabaseError : public orv::Exception {
 public:
  using orv::Exception::Exception;
};

// The text of a QtSql error, the database's words first.
std::string TextoErro(const QSqlError& erro);

// Runs `q.exec()` (or prepare + exec) and raises EDatabaseError on failure.
void ExecutarOuFalhar(QSqlQuery& q);
void PrepararOuFalhar(QSqlQuery& q, const QString& sql);

// Why `banco` could not be opened, in Portuguese and naming it. The client's
// own text follows the cause of its common failures (another program holding
// the file, no permission to write it, no room left) and goes alone in the
// message where no plainer cause is known.
std::string FalhaAoAbrir(const std::string& banco, const std::string& textoDoCliente);
// A failure of an operation on `banco` once open, in the same words: the
// cause when known (read-only, no permission, no room), then the client's text.
std::string FalhaAoUsar(const std::string& banco, const std::string& textoDoCliente);
// The causes that both name: a database marked read-only, a disk full.
std::string BancoSomenteLeitura(const std::string& banco);
std::string SemEspaco(const std::string& banco);

// Points the embedded engine at a private lock folder when the shared one
// (/tmp/firebird) belongs to another user; FIREBIRD_LOCK, when set, wins.
void PrepararAmbienteFirebird();

class TConexao {
 public:
  TConexao();
  ~TConexao();  // pending work is committed, then the connection closes
  TConexao(const TConexao&) = delete;
  TConexao& operator=(const TConexao&) = delete;

  std::string DatabaseName;
  std::string UserName = "SYSDBA";
  std::string Password;  // never logged or shown

  // Raises EDatabaseError (FalhaAoAbrir), also for a database that opens but
  // cannot be written: marked read-only, or a file on a full disk.
  void Connect();
  void Disconnect();
  bool Connected() const;
  QSqlDatabase Banco() const;

  // The statement of `sql` prepared on this connection: prepared at its
  // first use and kept until the connection closes or EsquecerComandos; past
  // kMaxPreparados the one run longest ago is freed first, so the reference
  // serves until the next call, not beyond.
  TComandoPreparado& Preparado(const QString& sql);
  static constexpr size_t kMaxPreparados = 64;
  // While at least one lives, the kept reads share one read-only transaction
  // in place of one each: they see what is committed as they run, as before.
  friend class TLeiturasJuntas;
  friend class TTransacaoPropria;
  // Drops the kept statements, as a change of tables may have outdated them.
  void EsquecerComandos();
  // Runs `sql` ('?' parameters, in order) prepared once, in a transaction of
  // its own committed before this returns, and gives every row it read.
  // Raises EDatabaseError.
  QSqlQuery ExecutarPreparado(const QString& sql, const std::vector<QVariant>& parametros);
  // Runs the selection `sql` ('?' parameters, in order) in a read-only
  // transaction of its own and hands each row to `linha` as it is fetched:
  // a read of any size holds one row at a time. The statement is its own,
  // so `linha` may read the database meanwhile. Raises EDatabaseError, and
  // what `linha` raises, the read then ended.
  void PercorrerLinhas(const QString& sql, const std::vector<QVariant>& parametros,
                       const std::function<void(const std::vector<QVariant>&)>& linha);

 private:
  TLinhasLidas ExecutarNumaTransacao(TComandoPreparado& comando, const std::vector<QVariant>& parametros);
  void EncerrarLeituras();  // commits the shared read-only transaction, if any
  QString FNome;
  int FLeiturasJuntas = 0;
  unsigned int FLeitura = 0;  // the shared read-only transaction's isc_tr_handle, 0 while none
  QSqlDriver* FDriver = nullptr;  // the open connection's, for the kept statements
  struct TMantido {
    std::unique_ptr<TComandoPreparado> Comando;
    uint64_t Uso = 0;  // when it last ran
  };
  std::map<QString, TMantido> FPreparados;
  uint64_t FUsos = 0;
};

// The reads of one piece of work (a note built from a sale) in a single
// read-only transaction: each starts and ends one otherwise. Writes and the
// shared transaction are untouched.
class TLeiturasJuntas {
 public:
  explicit TLeiturasJuntas(TConexao& conexao) : FConexao(conexao) { ++FConexao.FLeiturasJuntas; }
  ~TLeiturasJuntas() {
    if (--FConexao.FLeiturasJuntas == 0) FConexao.EncerrarLeituras();
  }
  TLeiturasJuntas(const TLeiturasJuntas&) = delete;
  TLeiturasJuntas& operator=(const TLeiturasJuntas&) = delete;

 private:
  TConexao& FConexao;
};

// A read-write transaction of its own, as the shared one starts it, whose
// statements stay prepared on the connection: committed by Commit, rolled
// back when it ends without. Never while the shared transaction is open: it
// would wait on that one's locks.
class TTransacaoPropria {
 public:
  explicit TTransacaoPropria(TConexao& conexao);  // raises EDatabaseError
  ~TTransacaoPropria();
  TTransacaoPropria(const TTransacaoPropria&) = delete;
  TTransacaoPropria& operator=(const TTransacaoPropria&) = delete;
  // Runs `sql` ('?' parameters, in order) in it; the query comes executed,
  // before its first row. Raises EDatabaseError.
  QSqlQuery Executar(const QString& sql, const std::vector<QVariant>& parametros = {});
  void Commit();  // raises EDatabaseError, having rolled back

 private:
  TConexao& FConexao;
  unsigned int FTransacao = 0;  // its isc_tr_handle, 0 once ended
};

// The connection's single transaction. Statements run outside it commit on
// their own; between StartTransaction and Commit/Rollback they all share it.
class TTransacao {
 public:
  explicit TTransacao(TConexao& conexao) : FConexao(conexao) {}

  bool Active() const { return FAtiva; }
  void StartTransaction();  // does nothing when already active
  void Commit();            // does nothing when not active
  void Rollback();          // does nothing when not active
  void Esquecer() { FAtiva = false; }  // the connection closed under it
  // Runs `sql` ('?' parameters, `parametros` in order): while active, as part
  // of it; else kept prepared on the connection and committed at once, as a
  // lone statement always is. The query comes executed, before its first row.
  // Raises EDatabaseError, also for a number a parameter cannot keep or a
  // text that is no number bound to a numeric one
  // (TComandoPreparado::ConferirParametros), nothing run.
  QSqlQuery Executar(const QString& sql, const std::vector<QVariant>& parametros = {});
  // True while a TTransacaoGuard holds the transaction for a save of its own.
  bool Retida() const { return FRetencoes > 0; }

 private:
  friend class TTransacaoGuard;
  TConexao& FConexao;
  bool FAtiva = false;
  int FRetencoes = 0;
};

// Rolls the transaction back unless Commit was called: a save of several
// statements leaves all of them or none. While it lives, the data module's
// writers (TEscrita) leave the commit to it.
class TTransacaoGuard {
 public:
  explicit TTransacaoGuard(TTransacao& t) : FTransacao(t) {
    FTransacao.StartTransaction();
    ++FTransacao.FRetencoes;
  }
  ~TTransacaoGuard();
  TTransacaoGuard(const TTransacaoGuard&) = delete;
  TTransacaoGuard& operator=(const TTransacaoGuard&) = delete;
  void Commit();

 private:
  TTransacao& FTransacao;
  bool FFeito = false;
};

// One write of the data module: it commits the shared transaction (and what
// was pending in it) unless a TTransacaoGuard holds it, as the closing of a
// sale does, which then commits everything at once. A failure rolls the
// whole transaction back.
class TEscrita {
 public:
  explicit TEscrita(TTransacao& t) : FTransacao(t), FPropria(!t.Retida()) {
    FTransacao.StartTransaction();
  }
  ~TEscrita() {
    if (!FFeito) FTransacao.Rollback();
  }
  TEscrita(const TEscrita&) = delete;
  TEscrita& operator=(const TEscrita&) = delete;
  void Concluir() {
    FFeito = true;
    if (FPropria) FTransacao.Commit();
  }

 private:
  TTransacao& FTransacao;
  bool FPropria;
  bool FFeito = false;
};

}  // namespace pdv

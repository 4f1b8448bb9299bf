// pos/data/prepared_statement.h - one statement prepared once on an open
// attachment through the Firebird client library, run as often as needed.
//
// Qt's Firebird driver ties a prepared query to the transaction it was
// prepared in (a kept SELECT goes on reading its first snapshot; one prepared
// in the shared transaction fails once that commits), so a query kept across
// transactions cannot go through it. This class takes the transaction at
// each run instead.
#pragma once
#include <ibase.h>

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace pdv {

// What one run gave: the result's columns, every row read, and the rows a
// write changed.
struct TLinhasLidas {
  QSqlRecord Colunas;
  std::vector<std::vector<QVariant>> Linhas;
  int Afetadas = -1;
};

class TComandoPreparado {
 public:
  // Prepares `sql` ('?' marks each parameter); raises EDatabaseError.
  TComandoPreparado(isc_db_handle banco, const QString& sql);
  ~TComandoPreparado();
  TComandoPreparado(const TComandoPreparado&) = delete;
  TComandoPreparado& operator=(const TComandoPreparado&) = delete;

  // Runs in `transacao` with the parameters in order, values read as Qt's
  // driver reads them (texts as QString, scaled numbers as double, dates as
  // QDate...). Raises EDatabaseError with the database's text.
  TLinhasLidas Executar(isc_tr_handle& transacao, const std::vector<QVariant>& parametros);

  // Runs a selection in `transacao` and hands each row to `linha` as it is
  // fetched, values read as Executar reads them: one row in memory at a
  // time, however many the selection gives. The cursor is closed also when
  // `linha` raises. Raises EDatabaseError.
  void Percorrer(isc_tr_handle& transacao, const std::vector<QVariant>& parametros,
                 const std::function<void(const std::vector<QVariant>&)>& linha);

  bool Selecao() const { return FSelecao; }

  // Raises EDatabaseError, nothing run, for a value its parameter cannot
  // keep: a number beyond what its whole-number type holds at its scale
  // (NUMERIC(18,2): 92.233.720.368.547.758,07), or one that is no number,
  // a text such as "12,5" or "abc" to a numeric parameter included. The
  // driver would wrap such a value into another number, or read it as 0,
  // and store it.
  void ConferirParametros(const std::vector<QVariant>& parametros) const;
  // The parameters checked (ConferirParametros) as Qt's driver is to bind
  // them: a text such as "12.5" or "1e2" to a whole-number parameter goes as
  // the whole number the database makes of it (half away from zero), where
  // the driver would read the text as 0.
  std::vector<QVariant> ParaODriver(const std::vector<QVariant>& parametros) const;

 private:
  struct TDescricao;  // an XSQLDA with the buffers of its values
  void Ligar(isc_tr_handle& transacao, const std::vector<QVariant>& parametros);
  void Abrir(isc_tr_handle& transacao, const std::vector<QVariant>& parametros);
  std::vector<QVariant> LerLinha(isc_tr_handle& transacao);

  isc_db_handle FBanco;
  isc_stmt_handle FComando = 0;
  bool FSelecao = false;
  bool FProcedimento = false;
  TDescricao* FEntrada = nullptr;
  TDescricao* FSaida = nullptr;
  QSqlRecord FColunas;
};

// The database's text of a failed call, as Qt's driver words it.
QString TextoDoStatus(const ISC_STATUS* status);

}  // namespace pdv

// pos/data/rows_result.h - a QSqlQuery over rows already read, so that what
// reads a query (the field readers, the list models) takes rows of a kept
// statement as it takes a query of the driver's.
#pragma once
#include <QSqlQuery>

#include "pos/data/prepared_statement.h"

class QSqlDriver;

namespace pdv {

// An active query, before its first row, that `lastQuery()` names `sql`.
QSqlQuery ConsultaLida(const QSqlDriver* driver, const QString& sql, TLinhasLidas linhas);

}  // namespace pdv

// pos/data/column_positions.h - where each column of a statement's result
// stands, kept per open connection.
//
// Qt's QIBASE driver lists a result's columns with one catalogue query per
// NUMERIC column, and a read by column name lists them again on every read:
// a product read field by field cost about 100 ms. So each statement text's
// positions are listed once per open connection. They are kept under the
// connection's driver and started afresh whenever it opens, closes or runs
// the update script, so that two databases (or schemas) never share them.
#pragma once

class QSqlDatabase;
class QSqlQuery;

namespace pdv {

// Starts keeping positions for this connection, forgetting any kept before.
void RecomecarPosicoesDeColunas(const QSqlDatabase& banco);
// Stops keeping positions for this connection.
void EsquecerPosicoesDeColunas(const QSqlDatabase& banco);

// Position of `coluna` (any case) in the current result of `q`; -1 when the
// result has no such column or is not open. On a connection that keeps no
// positions it asks the driver each time.
int PosicaoDaColuna(const QSqlQuery& q, const char* coluna);

}  // namespace pdv

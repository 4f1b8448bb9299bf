// pos/data/field_reader.h - reading the current row of a query by column name;
// a null or missing column reads as empty text or 0.
#pragma once
#include <QSqlQuery>
#include <cstdint>
#include <string>

class QDate;
class QSqlQueryModel;

namespace pdv {

std::string CampoTexto(const QSqlQuery& q, const char* coluna);
int32_t CampoInteiro(const QSqlQuery& q, const char* coluna);
double CampoNumero(const QSqlQuery& q, const char* coluna);
// A DATE column as a TDateTime (0 when null).
double CampoData(const QSqlQuery& q, const char* coluna);
// A TIME column as the fraction of a day (0 when null).
double CampoHora(const QSqlQuery& q, const char* coluna);

// The value of a column in a row of a model; null past its last row.
QVariant CampoDoModelo(const QSqlQueryModel& m, int linha, const char* coluna);

// Opens `sql` with one bound key; true when a row came back.
bool AbrirPrimeiraLinha(QSqlQuery& q, const QString& sql, const QString& parametro,
                        const QVariant& chave);

// A TDateTime's date for binding to a DATE parameter.
QDate ParaQDate(double data);

// Puts the executed query into the model and reads it to the end: a later
// commit of the shared transaction would close an open cursor.
void AbrirNoModelo(QSqlQueryModel& modelo, QSqlQuery&& q);

}  // namespace pdv

/*
 * Reads columns of a query's current row by name, turning a null or missing column into empty text
 * or zero, and converts between Qt dates and orv's day-number doubles. It also opens a query bound
 * to one key and loads a query's result whole into a model.
 */
#include "pos/data/field_reader.h"

#include <QDate>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariant>

#include "foundation/util/date_time.h"
#include "pos/data/column_positions.h"
#include "pos/data/connection.h"

namespace pdv {

namespace {

QVariant Valor(const QSqlQuery& q, const char* coluna) {
  const int posicao = PosicaoDaColuna(q, coluna);
  // A negative position means the column is missing; it reads as a null QVariant, so callers treat
  // missing and null alike.
  return posicao < 0 ? QVariant() : q.value(posicao);
}

}  // namespace

std::string CampoTexto(const QSqlQuery& q, const char* coluna) {
  const QVariant v = Valor(q, coluna);
  return v.isNull() ? std::string() : v.toString().toStdString();
}

int32_t CampoInteiro(const QSqlQuery& q, const char* coluna) {
  const QVariant v = Valor(q, coluna);
  return v.isNull() ? 0 : v.toInt();
}

double CampoNumero(const QSqlQuery& q, const char* coluna) {
  const QVariant v = Valor(q, coluna);
  return v.isNull() ? 0.0 : v.toDouble();
}

double CampoData(const QSqlQuery& q, const char* coluna) {
  const QVariant v = Valor(q, coluna);
  if (v.isNull()) return 0;
  const QDate d = v.toDate();
  return orv::EncodeDate(static_cast<uint16_t>(d.year()), static_cast<uint16_t>(d.month()),
                         static_cast<uint16_t>(d.day()));
}

double CampoHora(const QSqlQuery& q, const char* coluna) {
  const QVariant v = Valor(q, coluna);
  if (v.isNull()) return 0;
  // Milliseconds since midnight over the 86,400,000 in a day: 18:00 gives 64,800,000 / 86,400,000
  // = 0.75.
  return v.toTime().msecsSinceStartOfDay() / 86400000.0;
}

bool AbrirPrimeiraLinha(QSqlQuery& q, const QString& sql, const QString& parametro,
                        const QVariant& chave) {
  PrepararOuFalhar(q, sql);
  q.bindValue(parametro, chave);
  ExecutarOuFalhar(q);
  return q.next();
}

QDate ParaQDate(double data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  orv::DecodeDate(data, ano, mes, dia);
  return QDate(ano, mes, dia);
}

QVariant CampoDoModelo(const QSqlQueryModel& m, int linha, const char* coluna) {
  // The column name is taken as Latin-1; a row at or past rowCount gives a null QVariant.
  return linha < m.rowCount() ? m.record(linha).value(QString::fromLatin1(coluna)) : QVariant();
}

void AbrirNoModelo(QSqlQueryModel& modelo, QSqlQuery&& q) {
  modelo.setQuery(std::move(q));
  while (modelo.canFetchMore()) modelo.fetchMore();
}

}  // namespace pdv

#include "pos/data/field_reader.h"

#include <QVariant>

namespace pdv {

std::string CampoTexto(const QSqlQuery& q, const char* coluna) {
  const QVariant v = q.value(QString::fromLatin1(coluna));
  return v.isNull() ? std::string() : v.toString().toStdString();
}

int32_t CampoInteiro(const QSqlQuery& q, const char* coluna) {
  const QVariant v = q.value(QString::fromLatin1(coluna));
  return v.isNull() ? 0 : v.toInt();
}

double CampoNumero(const QSqlQuery& q, const char* coluna) {
  const QVariant v = q.value(QString::fromLatin1(coluna));
  return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace pdv

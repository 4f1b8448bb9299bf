// pos/data/field_reader.h - reading the current row of a query by column name;
// a null or missing column reads as empty text or 0.
#pragma once
#include <QSqlQuery>
#include <cstdint>
#include <string>

namespace pdv {

std::string CampoTexto(const QSqlQuery& q, const char* coluna);
int32_t CampoInteiro(const QSqlQuery& q, const char* coluna);
double CampoNumero(const QSqlQuery& q, const char* coluna);
// A DATE column as a TDateTime (0 when null).
double CampoData(const QSqlQuery& q, const char* coluna);

// Opens `sql` with one bound key; true when a row came back.
bool AbrirPrimeiraLinha(QSqlQuery& q, const QString& sql, const QString& parametro,
                        const QVariant& chave);

}  // namespace pdv

/*
 * Lets rows already read (TLinhasLidas) be walked through a QSqlQuery, as if a driver had produced
 * them. ConsultaLida builds a TResultadoLido and hands it to QSqlQuery, which from then on owns
 * it. The result starts active and before its first row. It counts as a select only when it has
 * columns. Moving to a row only checks the index against the stored rows and sets the position;
 * data then reads that row.
 */
#include "pos/data/rows_result.h"

#include <QSqlResult>

namespace pdv {

namespace {

class TResultadoLido : public QSqlResult {
 public:
  TResultadoLido(const QSqlDriver* driver, const QString& sql, TLinhasLidas linhas)
      : QSqlResult(driver), FLinhas(std::move(linhas)) {
    setQuery(sql);
    setSelect(!FLinhas.Colunas.isEmpty());
    setActive(true);
    setAt(QSql::BeforeFirstRow);
  }

 protected:
  QVariant data(int coluna) override {
    const auto& linha = FLinhas.Linhas.at(static_cast<size_t>(at()));
    // A column outside the row gives a null QVariant, so isNull reports it as null instead of
    // failing.
    return coluna >= 0 && coluna < static_cast<int>(linha.size()) ? linha[coluna] : QVariant();
  }
  bool isNull(int coluna) override { return data(coluna).isNull(); }
  bool reset(const QString&) override { return false; }
  // Any index outside the stored rows returns false and leaves the position unchanged. With no
  // rows, fetchLast asks for -1 and fails here too.
  bool fetch(int i) override {
    if (i < 0 || i >= static_cast<int>(FLinhas.Linhas.size())) return false;
    setAt(i);
    return true;
  }
  bool fetchFirst() override { return fetch(0); }
  bool fetchLast() override { return fetch(static_cast<int>(FLinhas.Linhas.size()) - 1); }
  // -1 tells QSqlQuery that no row count exists for a statement without columns.
  int size() override { return isSelect() ? static_cast<int>(FLinhas.Linhas.size()) : -1; }
  int numRowsAffected() override { return FLinhas.Afetadas; }
  QSqlRecord record() const override { return FLinhas.Colunas; }

 private:
  TLinhasLidas FLinhas;
};

}  // namespace

QSqlQuery ConsultaLida(const QSqlDriver* driver, const QString& sql, TLinhasLidas linhas) {
  return QSqlQuery(new TResultadoLido(driver, sql, std::move(linhas)));
}

}  // namespace pdv

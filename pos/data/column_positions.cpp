#include "pos/data/column_positions.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pdv {

namespace {

// Column names (upper case) and their positions, first one first when two
// columns share a name, as QSqlRecord::indexOf finds them.
using TPosicoes = QHash<QString, int>;

TPosicoes ListarPosicoes(const QSqlRecord& registro) {
  TPosicoes posicoes;
  for (int i = registro.count() - 1; i >= 0; --i) posicoes[registro.fieldName(i).toUpper()] = i;
  return posicoes;
}

// Lives as a child of the connection's driver, so it goes with the driver.
class TPosicoesDeColunas : public QObject {
 public:
  explicit TPosicoesDeColunas(QObject* driver) : QObject(driver) {}
  QHash<QString, TPosicoes> PorComando;
};

QSqlDriver* DriverDe(const QSqlDatabase& banco) { return banco.driver(); }

TPosicoesDeColunas* PosicoesDe(const QSqlDriver* driver) {
  if (!driver) return nullptr;
  return driver->findChild<TPosicoesDeColunas*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

void RecomecarPosicoesDeColunas(const QSqlDatabase& banco) {
  QSqlDriver* driver = DriverDe(banco);
  if (!driver) return;
  if (auto* posicoes = PosicoesDe(driver)) posicoes->PorComando.clear();
  else new TPosicoesDeColunas(driver);
}

void EsquecerPosicoesDeColunas(const QSqlDatabase& banco) {
  delete PosicoesDe(DriverDe(banco));
}

int PosicaoDaColuna(const QSqlQuery& q, const char* coluna) {
  const QString nome = QString::fromLatin1(coluna).toUpper();
  TPosicoesDeColunas* posicoes = PosicoesDe(q.driver());
  if (!posicoes) return q.record().indexOf(nome);
  if (!q.isActive()) return -1;
  auto achado = posicoes->PorComando.find(q.lastQuery());
  if (achado == posicoes->PorComando.end())
    achado = posicoes->PorComando.insert(q.lastQuery(), ListarPosicoes(q.record()));
  auto indice = achado->find(nome);
  if (indice != achado->end()) return *indice;
  // A column the list lacks: list the result once more, in case the table
  // gained it since (a change of schema outside the update script).
  *achado = ListarPosicoes(q.record());
  indice = achado->find(nome);
  return indice == achado->end() ? -1 : *indice;
}

}  // namespace pdv

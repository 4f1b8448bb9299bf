// The receivable a store-credit sale books, and the marks of the
// receivables list.
#include <cstdio>

#include "foundation/util/date_time.h"
#include "foundation/util/number_format.h"
#include "pos/data/connection.h"
#include "pos/data/receivables.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

// "dd.mm.yyyy", a date the database reads from text.
std::string DataDoBanco(double data) {
  // DecodeDate splits the day number into year, month and day, which are zero-padded as
  // day.month.year; day 5 of month 3 gives "05.03." and then the four-digit year.
  uint16_t ano = 0, mes = 0, dia = 0;
  orv::DecodeDate(data, ano, mes, dia);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02u.%02u.%04u", dia, mes, ano);
  return texto;
}

}  // namespace

// Books one receivable tagged VENDA_LOCAL_PRAZO. Every value goes as text, with the amount's
// decimal separator forced to '.' whatever the system's own.
void TContasReceber::GravarContaAPrazo(int32_t CDCLIENTE, double DATA_COMPRA, double VALOR_DEVEDOR,
                                       int32_t CODVENDA) {
  FConstrutor.ExecutarSQL("INSERT", "CONTAS_RECEBER",
              {"CDCLIENTE", "DATA_COMPRA", "VALOR_DEVEDOR", "CODVENDA", "DESCRICAOLANCAMENTO"},
              {std::to_string(CDCLIENTE), DataDoBanco(DATA_COMPRA), orv::FloatToString(VALOR_DEVEDOR, '.'),
               std::to_string(CODVENDA), "VENDA_LOCAL_PRAZO"},
              {});
}

// A marked receivable holds "S"; unmarking writes empty text, not NULL.
void TContasReceber::MarcarContaReceber(int32_t CDCONTROLE, bool marcada) {
  FConstrutor.ExecutarSQL("UPDATE", "CONTAS_RECEBER", {"MARCADO"}, {marcada ? "S" : ""},
              {{"CDCONTROLE", std::to_string(CDCONTROLE)}});
}

// Same update as MarcarContaReceber, but with no CDCONTROLE condition, so the mark is cleared
// without naming any one receivable.
void TContasReceber::DesmarcarContasReceber() {
  FConstrutor.ExecutarSQL("UPDATE", "CONTAS_RECEBER", {"MARCADO"}, {""}, {});
}

}  // namespace pdv

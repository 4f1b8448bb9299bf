/*
 * Runs SQL through Firebird's C API directly, converting between QVariant values and the
 * statement's described buffers. The constructor prepares the text in a short transaction of its
 * own, learns whether it is a selection or a procedure call, and sizes the input and output
 * descriptors. Executar or Percorrer then bind the parameters through Ligar, execute in the
 * caller's transaction and read each row with LerLinha. ConferirParametros raises EDatabaseError
 * for non-numeric text, non-finite numbers and values beyond a whole-number column's range before
 * anything is bound. ParaODriver runs the same check and rounds text meant for unscaled
 * whole-number columns.
 */
#include "pos/data/prepared_statement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "foundation/util/number_format.h"
#include "pos/data/connection.h"

namespace pdv {

namespace {

constexpr short kDialeto = SQL_DIALECT_V6;
constexpr short kUtf8 = 4;  // Qt's driver always attaches with this character set
const QDate kDiaZero(1858, 11, 17);  // day 0 of Firebird's dates

[[noreturn]] void Falhar(const ISC_STATUS* status) {
  throw EDatabaseError(TextoDoStatus(status).toStdString());
}

void Conferir(const ISC_STATUS* status) {
  // A status vector starts with 1 followed by the error code; a zero code there is success, so
  // only a nonzero second element raises.
  if (status[0] == 1 && status[1] != 0) Falhar(status);
}

// The low bit of sqltype marks a nullable column; clearing it leaves the bare type that the
// switches test.
short Tipo(const XSQLVAR& v) { return static_cast<short>(v.sqltype & ~1); }

QMetaType TipoQt(const XSQLVAR& v) {
  switch (Tipo(v)) {
    case SQL_SHORT:
    // A negative scale marks a fixed-point column, read as a double; unscaled SHORT and LONG fit
    // an int, and INT64 needs qlonglong. Unlisted types such as TEXT and VARYING become QString.
    case SQL_LONG: return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64: return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::fromType<double>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    case SQL_BOOLEAN: return QMetaType::fromType<bool>();
    case SQL_BLOB: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
  }
}

// A whole number of the given scale, as Qt's driver gives it: an integer
// when unscaled, else a double multiplied out.
template <typename T>
QVariant Escalado(T valor, short escala, bool inteiro64) {
  // For example, the stored integer 12345 at scale -2 becomes 12345 × 10^-2 = 123.45.
  if (escala < 0) return static_cast<double>(valor) * std::pow(10.0, escala);
  if (inteiro64) return QVariant(static_cast<qlonglong>(valor));
  return QVariant(static_cast<int>(valor));
}

// ISC_TIME counts ten-thousandths of a second since midnight, and dividing by 10 drops the last
// digit: 1234567 becomes 123456 ms, which is 00:02:03.456.
QTime HoraDe(ISC_TIME t) { return QTime(0, 0).addMSecs(static_cast<int>(t / 10)); }

// A value of the row buffer, which need not be aligned for its type.
template <typename T>
T Valor(const char* dados) {
  T valor;
  std::memcpy(&valor, dados, sizeof valor);
  return valor;
}

QByteArray LerBlob(isc_db_handle& banco, isc_tr_handle& transacao, ISC_QUAD id) {
  ISC_STATUS_ARRAY status;
  isc_blob_handle blob = 0;
  isc_open_blob2(status, &banco, &transacao, &blob, &id, 0, nullptr);
  Conferir(status);
  QByteArray bytes;
  // isc_segment means only part of a segment fit in the 16 KB buffer and more follows, so both 0
  // and isc_segment append and read on.
  char parte[16384];
  for (;;) {
    unsigned short lidos = 0;
    const ISC_STATUS r = isc_get_segment(status, &blob, &lidos, sizeof parte, parte);
    if (r != 0 && r != isc_segment) break;
    bytes.append(parte, lidos);
  }
  // Any other return ends the loop, and only end-of-blob counts as a normal finish. It is tested
  // before closing, and the close writes to its own status array, so the read error survives for
  // Falhar.
  const bool fim = status[1] == isc_segstr_eof;
  ISC_STATUS_ARRAY fechamento;
  isc_close_blob(fechamento, &blob);
  if (!fim) Falhar(status);
  return bytes;
}

ISC_QUAD GravarBlob(isc_db_handle& banco, isc_tr_handle& transacao, const QByteArray& bytes) {
  ISC_STATUS_ARRAY status;
  isc_blob_handle blob = 0;
  ISC_QUAD id{};
  isc_create_blob2(status, &banco, &transacao, &blob, &id, 0, nullptr);
  Conferir(status);
  // Segments of 32 KB fit the unsigned short length that isc_put_segment takes; 70000 bytes go as
  // 32768, 32768 and 4464.
  constexpr qsizetype kParte = 32768;
  for (qsizetype feito = 0; feito < bytes.size(); feito += kParte) {
    const auto tamanho = static_cast<unsigned short>(std::min(kParte, bytes.size() - feito));
    if (isc_put_segment(status, &blob, tamanho, bytes.constData() + feito)) {
      // A failed segment cancels the blob so no partial blob is left, and the put's status is the
      // one reported, not the cancel's.
      ISC_STATUS_ARRAY cancelamento;
      isc_cancel_blob(cancelamento, &blob);
      Falhar(status);
    }
  }
  isc_close_blob(status, &blob);
  Conferir(status);
  return id;
}

// The largest whole number of a column type; 0 for a type that is no whole number.
ISC_INT64 MaiorInteiro(short tipo) {
  switch (tipo) {
    case SQL_SHORT: return std::numeric_limits<short>::max();
    case SQL_LONG: return std::numeric_limits<ISC_LONG>::max();
    case SQL_INT64: return std::numeric_limits<ISC_INT64>::max();
    default: return 0;
  }
}

bool Numerico(short tipo) {
  // Covers the floating types as well; for those, ConferirParametros checks only that the value is
  // a finite number.
  return MaiorInteiro(tipo) != 0 || tipo == SQL_FLOAT || tipo == SQL_DOUBLE || tipo == SQL_D_FLOAT;
}

// "92.233.720.368.547.758,07": the largest whole number at the scale, written
// from its digits, which a double would round.
std::string TextoDoLimite(ISC_INT64 maior, short escala) {
  // For example, 32767 at scale -2 gives the digits "32767" with 2 decimal places, so the whole
  // part is "327" and the result is "327,67".
  std::string digitos = std::to_string(maior);
  const size_t casas = static_cast<size_t>(-std::min<short>(escala, 0));
  // When there are no more digits than decimal places, zeros are prepended so at least one whole
  // digit remains: 127 at scale -4 becomes "00127" and then "0,0127".
  if (digitos.size() <= casas) digitos.insert(0, casas + 1 - digitos.size(), '0');
  std::string inteiros = digitos.substr(0, digitos.size() - casas);
  // Puts a dot every three digits from the right: "1234567" becomes "1234.567" and then
  // "1.234.567".
  for (size_t i = inteiros.size(); i > 3; i -= 3) inteiros.insert(i - 3, ".");
  return casas ? inteiros + "," + digitos.substr(digitos.size() - casas) : inteiros;
}

// A value quoted in a message, cut where it would swamp it.
std::string TextoCurto(const QString& texto) {
  constexpr qsizetype kMaior = 40;
  return (texto.size() > kMaior ? texto.left(kMaior) + "..." : texto).toStdString();
}

std::string TextoDoValor(double valor) {
  // Below 1e21 the value is written in the Brazilian format with two decimals; larger magnitudes
  // switch to six significant digits, so 1e25 reads "1e+25".
  if (std::fabs(valor) < 1e21) return orv::FormatFloatBr(valor, "#,#0.00");
  return QString::number(valor, 'g', 6).toStdString();
}

}  // namespace

QString TextoDoStatus(const ISC_STATUS* status) {
  QString texto;
  char parte[512];
  const ISC_STATUS* vetor = status;
  // fb_interpret advances vetor through the status vector and gives one message per call until it
  // returns 0; the messages are joined with " - ".
  while (fb_interpret(parte, sizeof parte, &vetor)) {
    if (!texto.isEmpty()) texto += " - ";
    texto += QString::fromUtf8(parte);
  }
  return texto;
}

// The descriptor and one buffer per value, laid out by the described types.
struct TComandoPreparado::TDescricao {
  // XSQLDA_LENGTH sizes the header plus n XSQLVAR entries; at least one entry is reserved, so a
  // statement without parameters or columns still gets a usable descriptor.
  explicit TDescricao(short quantos) : Memoria(XSQLDA_LENGTH(quantos > 0 ? quantos : 1)) {
    Da = reinterpret_cast<XSQLDA*>(Memoria.data());
    Da->version = SQLDA_VERSION1;
    Da->sqln = quantos > 0 ? quantos : 1;
  }
  void Alocar() {
    Valores.assign(static_cast<size_t>(Da->sqld), {});
    Nulos.assign(static_cast<size_t>(Da->sqld), 0);
    for (short i = 0; i < Da->sqld; ++i) {
      XSQLVAR& v = Da->sqlvar[i];
      // A VARYING value carries a 2-byte length before its characters, so its buffer is sqllen + 2
      // bytes.
      Valores[i].assign(static_cast<size_t>(v.sqllen) + (Tipo(v) == SQL_VARYING ? 2 : 0), '\0');
      // The descriptor holds raw pointers into Valores and Nulos, so any later reassignment of a
      // buffer has to reset sqldata, as Ligar's guardar does.
      v.sqldata = Valores[i].data();
      v.sqlind = &Nulos[i];
    }
  }
  std::vector<char> Memoria;
  XSQLDA* Da = nullptr;
  std::vector<std::vector<char>> Valores;
  std::vector<short> Nulos;
  std::vector<XSQLVAR> Descritos;  // the input as described, before a value changes its type
};

TComandoPreparado::TComandoPreparado(isc_db_handle banco, const QString& sql) : FBanco(banco) {
  ISC_STATUS_ARRAY status;
  isc_tr_handle transacao = 0;
  // These are first guesses of 20 parameters and 40 columns. When the prepare reports more (sqld >
  // sqln), the descriptor is rebuilt at the exact size and described again.
  auto entrada = std::make_unique<TDescricao>(20);
  auto saida = std::make_unique<TDescricao>(40);
  // Preparing uses a transaction of its own, committed at the end, so it does not touch the
  // caller's transaction.
  isc_start_transaction(status, &transacao, 1, &FBanco, 0, nullptr);
  Conferir(status);
  try {
    isc_dsql_allocate_statement(status, &FBanco, &FComando);
    Conferir(status);
    const QByteArray texto = sql.toUtf8();
    isc_dsql_prepare(status, &transacao, &FComando, 0, texto.constData(), kDialeto, saida->Da);
    Conferir(status);
    if (saida->Da->sqld > saida->Da->sqln) {
      saida = std::make_unique<TDescricao>(saida->Da->sqld);
      isc_dsql_describe(status, &FComando, SQLDA_VERSION1, saida->Da);
      Conferir(status);
    }
    isc_dsql_describe_bind(status, &FComando, SQLDA_VERSION1, entrada->Da);
    Conferir(status);
    if (entrada->Da->sqld > entrada->Da->sqln) {
      entrada = std::make_unique<TDescricao>(entrada->Da->sqld);
      isc_dsql_describe_bind(status, &FComando, SQLDA_VERSION1, entrada->Da);
      Conferir(status);
    }
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    isc_dsql_sql_info(status, &FComando, sizeof pedido, pedido, sizeof resposta, resposta);
    Conferir(status);
    // The reply holds the item byte, then a 2-byte little-endian length, then the statement type
    // in that many bytes; isc_vax_integer decodes the little-endian numbers.
    const int tamanho = isc_vax_integer(resposta + 1, 2);
    const int tipo = isc_vax_integer(resposta + 3, static_cast<short>(tamanho));
    // Selections, including SELECT ... FOR UPDATE, are walked through a cursor; an EXECUTE
    // PROCEDURE instead returns its output row from execute2.
    FSelecao = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
    FProcedimento = tipo == isc_info_sql_stmt_exec_procedure;
    isc_commit_transaction(status, &transacao);
    Conferir(status);
  } catch (...) {
    ISC_STATUS_ARRAY ignorado;
    if (transacao) isc_rollback_transaction(ignorado, &transacao);
    if (FComando) isc_dsql_free_statement(ignorado, &FComando, DSQL_drop);
    throw;
  }
  entrada->Alocar();
  // The copy is taken before any binding, because Ligar overwrites sqltype, sqlscale and sqllen
  // with each value's own type; the copy keeps the declared types for checks and for resetting.
  entrada->Descritos.assign(entrada->Da->sqlvar, entrada->Da->sqlvar + entrada->Da->sqld);
  saida->Alocar();
  for (short i = 0; i < saida->Da->sqld; ++i) {
    const XSQLVAR& v = saida->Da->sqlvar[i];
    // Column names come from the alias, so "COALESCE(VALOR,0) VALOR" yields a field named VALOR.
    QSqlField campo(QString::fromUtf8(v.aliasname, v.aliasname_length), TipoQt(v));
    FColunas.append(campo);
  }
  // The descriptors pass to raw members only after the last Firebird call has succeeded; from here
  // on the destructor deletes them.
  FEntrada = entrada.release();
  FSaida = saida.release();
}

TComandoPreparado::~TComandoPreparado() {
  ISC_STATUS_ARRAY status;
  // DSQL_drop frees the handle for good, unlike the DSQL_close in Percorrer, which only closes the
  // cursor.
  if (FComando) isc_dsql_free_statement(status, &FComando, DSQL_drop);
  delete FEntrada;
  delete FSaida;
}

void TComandoPreparado::ConferirParametros(const std::vector<QVariant>& parametros) const {
  // Only positions that are both given and described are checked; Ligar rejects a count mismatch
  // separately.
  const size_t quantos = std::min(parametros.size(), FEntrada->Descritos.size());
  for (size_t i = 0; i < quantos; ++i) {
    const XSQLVAR& descrito = FEntrada->Descritos[i];
    const QVariant& valor = parametros[i];
    // Non-numeric columns and NULL values pass without checks.
    if (!Numerico(Tipo(descrito)) || valor.isNull()) continue;
    bool numero = false;
    const double v = valor.toDouble(&numero);
    // Qt's driver would read such a text as 0 and store it.
    if (!numero)
      throw EDatabaseError("\"" + TextoCurto(valor.toString()) +
                           "\" não é um número e não pode ser gravado num campo numérico: nada foi gravado.");
    if (!std::isfinite(v)) throw EDatabaseError("Um valor que não é um número não pode ser gravado: nada foi gravado.");
    const ISC_INT64 maior = MaiorInteiro(Tipo(descrito));
    // Floating columns stop here: any finite double is accepted.
    if (maior == 0) continue;
    // Compared as the driver scales it: 2^63 is exact in a double.
    const double escalado = std::round(std::fabs(v) * std::pow(10.0, -descrito.sqlscale));
    if (escalado >= static_cast<double>(maior) + 1.0)
      throw EDatabaseError("O valor " + TextoDoValor(v) + " passa do maior que o banco de dados guarda nesse campo, " +
                           TextoDoLimite(maior, descrito.sqlscale) + ": nada foi gravado.");
  }
}

std::vector<QVariant> TComandoPreparado::ParaODriver(const std::vector<QVariant>& parametros) const {
  ConferirParametros(parametros);
  std::vector<QVariant> ligados = parametros;
  const size_t quantos = std::min(ligados.size(), FEntrada->Descritos.size());
  for (size_t i = 0; i < quantos; ++i) {
    const XSQLVAR& descrito = FEntrada->Descritos[i];
    QVariant& valor = ligados[i];
    const bool texto = valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray;
    // Only text bound for an unscaled whole-number column is changed. Numeric QVariants, scaled
    // columns and other columns pass as they are.
    if (!texto || valor.isNull() || MaiorInteiro(Tipo(descrito)) == 0 || descrito.sqlscale != 0) continue;
    bool inteiro = false;
    valor.toLongLong(&inteiro);
    // Text that is no integer is rounded to the nearest one, so "12.6" is sent as 13.
    if (!inteiro) valor = QVariant(static_cast<qlonglong>(std::llround(valor.toDouble())));
  }
  return ligados;
}

void TComandoPreparado::Ligar(isc_tr_handle& transacao, const std::vector<QVariant>& parametros) {
  XSQLDA* da = FEntrada->Da;
  // The count has to match the described parameters exactly; ConferirParametros, called next,
  // checks values only.
  if (static_cast<short>(parametros.size()) != da->sqld)
    throw EDatabaseError("O comando espera " + std::to_string(da->sqld) + " parâmetros e recebeu " +
                         std::to_string(parametros.size()) + ".");
  ConferirParametros(parametros);
  for (short i = 0; i < da->sqld; ++i) {
    XSQLVAR& v = da->sqlvar[i];
    const XSQLVAR& descrito = FEntrada->Descritos[i];
    const QVariant& valor = parametros[i];
    std::vector<char>& buffer = FEntrada->Valores[i];
    // Each parameter starts from its declared type with the nullable bit set, so a NULL can go
    // through an indicator of -1. A non-null value then replaces the type with its own.
    v.sqltype = static_cast<short>(descrito.sqltype | 1);
    v.sqlsubtype = descrito.sqlsubtype;
    v.sqlscale = descrito.sqlscale;
    v.sqllen = descrito.sqllen;
    FEntrada->Nulos[i] = valor.isNull() ? -1 : 0;
    if (valor.isNull()) continue;
    // Each value goes in its own type; the database converts it to the
    // parameter's, as it would a literal.
    auto guardar = [&](short tipo, const void* dados, size_t tamanho) {
      v.sqltype = static_cast<short>(tipo | 1);
      v.sqlscale = 0;
      // sqllen is the value's own byte length, without the trailing zero appended below.
      v.sqllen = static_cast<short>(tamanho);
      buffer.assign(static_cast<const char*>(dados), static_cast<const char*>(dados) + tamanho);
      buffer.push_back('\0');  // an empty text still gets an address
      v.sqldata = buffer.data();
    };
    switch (valor.typeId()) {
      case QMetaType::Int:
      case QMetaType::Short:
      case QMetaType::UShort: {
        // Int, Short and UShort fit a 32-bit LONG; UInt goes to INT64 below because its upper half
        // would not fit.
        const ISC_LONG n = valor.toInt();
        guardar(SQL_LONG, &n, sizeof n);
        break;
      }
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Long: {
        const ISC_INT64 n = valor.toLongLong();
        guardar(SQL_INT64, &n, sizeof n);
        break;
      }
      case QMetaType::Double:
      case QMetaType::Float: {
        const double n = valor.toDouble();
        guardar(SQL_DOUBLE, &n, sizeof n);
        break;
      }
      case QMetaType::Bool: {
        const FB_BOOLEAN b = valor.toBool() ? FB_TRUE : FB_FALSE;
        guardar(SQL_BOOLEAN, &b, sizeof b);
        break;
      }
      case QMetaType::QDate: {
        // A date is sent as days since the zero date, so 2000-01-01 is sent as 51544.
        const ISC_DATE d = static_cast<ISC_DATE>(kDiaZero.daysTo(valor.toDate()));
        guardar(SQL_TYPE_DATE, &d, sizeof d);
        break;
      }
      case QMetaType::QTime: {
        // A time is sent as milliseconds since midnight times 10, the ten-thousandths Firebird
        // counts, so nothing finer than a millisecond is sent.
        const ISC_TIME t = static_cast<ISC_TIME>(valor.toTime().msecsSinceStartOfDay()) * 10;
        guardar(SQL_TYPE_TIME, &t, sizeof t);
        break;
      }
      case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        const ISC_TIMESTAMP ts{static_cast<ISC_DATE>(kDiaZero.daysTo(dt.date())),
                               static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay()) * 10};
        guardar(SQL_TIMESTAMP, &ts, sizeof ts);
        break;
      }
      default: {
        const QByteArray texto = valor.toString().toUtf8();
        if (Tipo(descrito) == SQL_BLOB) {
          // A blob of any size, its bytes as the driver writes them.
          const ISC_QUAD id = GravarBlob(FBanco, transacao,
                                         valor.typeId() == QMetaType::QByteArray ? valor.toByteArray() : texto);
          guardar(SQL_BLOB, &id, sizeof id);
          v.sqlsubtype = descrito.sqlsubtype;
          break;
        }
        // Outside a blob column, text over 32765 bytes raises before the value is bound.
        if (texto.size() > 32765) throw EDatabaseError("Texto longo demais para um parâmetro.");
        guardar(SQL_TEXT, texto.constData(), static_cast<size_t>(texto.size()));
        v.sqlsubtype = kUtf8;
        break;
      }
    }
  }
}

std::vector<QVariant> TComandoPreparado::LerLinha(isc_tr_handle& transacao) {
  const XSQLDA* da = FSaida->Da;
  std::vector<QVariant> linha;
  linha.reserve(static_cast<size_t>(da->sqld));
  for (short i = 0; i < da->sqld; ++i) {
    const XSQLVAR& v = da->sqlvar[i];
    // A value reads as NULL only for a nullable column whose indicator is -1; it becomes a null
    // QVariant of the column's Qt type, so callers still see the type.
    if ((v.sqltype & 1) && *v.sqlind == -1) {
      linha.emplace_back(TipoQt(v));
      continue;
    }
    const char* dados = v.sqldata;
    switch (Tipo(v)) {
      // A CHAR value keeps its fixed width of sqllen bytes, trailing spaces included.
      case SQL_TEXT: linha.emplace_back(QString::fromUtf8(dados, v.sqllen)); break;
      // A VARYING value takes its length from the first two bytes, with the text after them.
      case SQL_VARYING: linha.emplace_back(QString::fromUtf8(dados + 2, Valor<short>(dados))); break;
      case SQL_SHORT: linha.push_back(Escalado(Valor<short>(dados), v.sqlscale, false)); break;
      case SQL_LONG: linha.push_back(Escalado(Valor<ISC_LONG>(dados), v.sqlscale, false)); break;
      case SQL_INT64: linha.push_back(Escalado(Valor<ISC_INT64>(dados), v.sqlscale, true)); break;
      case SQL_FLOAT: linha.emplace_back(static_cast<double>(Valor<float>(dados))); break;
      case SQL_DOUBLE: linha.emplace_back(Valor<double>(dados)); break;
      case SQL_TYPE_DATE: linha.emplace_back(kDiaZero.addDays(Valor<ISC_DATE>(dados))); break;
      case SQL_TYPE_TIME: linha.emplace_back(HoraDe(Valor<ISC_TIME>(dados))); break;
      case SQL_TIMESTAMP: {
        const auto ts = Valor<ISC_TIMESTAMP>(dados);
        linha.emplace_back(QDateTime(kDiaZero.addDays(ts.timestamp_date), HoraDe(ts.timestamp_time)));
        break;
      }
      case SQL_BOOLEAN: linha.emplace_back(Valor<FB_BOOLEAN>(dados) != FB_FALSE); break;
      // A blob is read whole into memory at once, through the caller's transaction.
      case SQL_BLOB: linha.emplace_back(LerBlob(FBanco, transacao, Valor<ISC_QUAD>(dados))); break;
      default: throw EDatabaseError("Tipo de coluna não suportado: " + std::to_string(Tipo(v)));
    }
  }
  return linha;
}

void TComandoPreparado::Abrir(isc_tr_handle& transacao, const std::vector<QVariant>& parametros) {
  Ligar(transacao, parametros);
  ISC_STATUS_ARRAY status;
  // A statement without parameters is executed with a null input descriptor, not an empty one.
  isc_dsql_execute(status, &transacao, &FComando, SQLDA_VERSION1, FEntrada->Da->sqld > 0 ? FEntrada->Da : nullptr);
  Conferir(status);
}

void TComandoPreparado::Percorrer(isc_tr_handle& transacao, const std::vector<QVariant>& parametros,
                                  const std::function<void(const std::vector<QVariant>&)>& linha) {
  if (!FSelecao) throw EDatabaseError("O comando não é uma seleção.");
  Abrir(transacao, parametros);
  // Closed on the way out of a raise too, for the statement's next run.
  struct TCursor {
    isc_stmt_handle comando;
    bool aberto = true;
    ~TCursor() {
      ISC_STATUS_ARRAY ignorado;
      if (aberto) isc_dsql_free_statement(ignorado, &comando, DSQL_close);
    }
  } cursor{FComando};
  ISC_STATUS_ARRAY status;
  // isc_dsql_fetch returns 100 when the rows run out. Any other return is checked, so an error
  // raises through Conferir and the guard closes the cursor.
  while (isc_dsql_fetch(status, &FComando, SQLDA_VERSION1, FSaida->Da) != 100) {
    Conferir(status);
    // The callback runs between fetches, so an exception it throws also leaves through the guard.
    linha(LerLinha(transacao));
  }
  // On a normal end the cursor is closed here, with its status checked, and the guard is told not
  // to close it again.
  cursor.aberto = false;
  isc_dsql_free_statement(status, &FComando, DSQL_close);
  Conferir(status);
}

TLinhasLidas TComandoPreparado::Executar(isc_tr_handle& transacao,
                                         const std::vector<QVariant>& parametros) {
  TLinhasLidas lidas;
  // Columns are filled for every kind of statement, even one that returns no rows.
  lidas.Colunas = FColunas;
  if (FSelecao) {
    Percorrer(transacao, parametros, [&lidas](const std::vector<QVariant>& linha) { lidas.Linhas.push_back(linha); });
    return lidas;
  }
  ISC_STATUS_ARRAY status;
  if (FProcedimento) {
    Ligar(transacao, parametros);
    // execute2 fills the output descriptor directly, so a procedure yields at most one row and
    // opens no cursor.
    isc_dsql_execute2(status, &transacao, &FComando, SQLDA_VERSION1, FEntrada->Da->sqld > 0 ? FEntrada->Da : nullptr,
                      FSaida->Da->sqld > 0 ? FSaida->Da : nullptr);
    Conferir(status);
    if (FSaida->Da->sqld > 0) lidas.Linhas.push_back(LerLinha(transacao));
  } else {
    // Any other statement runs through Abrir, which binds and executes without a cursor.
    Abrir(transacao, parametros);
  }
  // The rows a write changed, as the driver's numRowsAffected counts them.
  const char pedido[] = {isc_info_sql_records};
  char resposta[64] = {};
  isc_dsql_sql_info(status, &FComando, sizeof pedido, pedido, sizeof resposta, resposta);
  Conferir(status);
  if (resposta[0] == isc_info_sql_records) {
    int afetadas = 0;
    // The reply opens with the item byte and a 2-byte total length, so entries start at offset 3.
    // Each entry is an item code, a 2-byte length and a count of that length, up to isc_info_end.
    for (const char* p = resposta + 3; *p != isc_info_end;) {
      const char item = *p++;
      const short tamanho = static_cast<short>(isc_vax_integer(p, 2));
      p += 2;
      const int n = isc_vax_integer(p, tamanho);
      p += tamanho;
      // Only inserted, updated and deleted rows are summed, so selected-row counts are left out. A
      // reply that does not start with isc_info_sql_records leaves Afetadas at its default.
      if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
          item == isc_info_req_delete_count)
        afetadas += n;
    }
    lidas.Afetadas = afetadas;
  }
  return lidas;
}

}  // namespace pdv

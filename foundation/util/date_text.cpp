/*
 * Turns date-time values into text through a letter-run format, and reads date-time text in
 * several shapes. ParseDataHora normalizes the text by replacing month names, splitting on 'T',
 * turning '-' into '/', and dropping a fraction while keeping the offset. TextoParaDataHora then
 * expands compact forms and hands the result to LeitorDataHora, which reads the date numbers in
 * the order the format gives and then an optional time. TextoCompactoParaDataHora instead reads
 * fixed digit positions and returns 0 on failure, whereas the scanner path raises EConvertError.
 */
#include "foundation/util/date_text.h"

#include <cstdio>
#include <ctime>

#include "foundation/base/exceptions.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"

namespace orv {
namespace {

bool EhDigito(char c) { return CaractereEhDigito(c); }
char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void TrocarTodos(std::string& s, const std::string& de, const std::string& para) {
  // An empty pattern would match at every position, so it is rejected before the loop.
  if (de.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains the pattern cannot
  // loop forever.
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
    s.replace(p, de.size(), para);
}

std::string Numero(int valor, int largura) {
  char buf[64];
  // A width of 0 adds no padding, which is how single-letter format tokens print unpadded numbers.
  std::snprintf(buf, sizeof buf, "%0*d", largura, valor);
  return buf;
}

// Digits only; anything else (or nothing) counts as 0.
int InteiroOuZero(const std::string& s) {
  // More than nine digits could overflow an int, so that case gives 0 as well.
  if (s.empty() || s.size() > 9) return 0;
  int valor = 0;
  for (char c : s) {
    if (!EhDigito(c)) return 0;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

// The date with '/' brought to "YYYY/MM/DD" or "DD/MM/YYYY".
std::string AjustarData(std::string data) {
  const size_t barra = data.find('/');
  if (barra == std::string::npos) return data;
  // A 7-character month and year gets day 1: "2024/03" becomes "2024/03/01" and "03/2024" becomes
  // "01/03/2024".
  if (data.size() == 7) data = barra == 4 ? data + "/01" : "01/" + data;
  const size_t p1 = data.find('/');
  const size_t p2 = data.find('/', p1 + 1);
  const std::string meio = data.substr(p1 + 1, p2 == std::string::npos ? std::string::npos
                                                                        : p2 - p1 - 1);
  const std::string resto = p2 == std::string::npos ? std::string() : data.substr(p2 + 1);
  if (p1 == 4) {
    const int ano = StrToInt(data.substr(0, 4));
    const int mes = StrToInt(meio);
    const int dia = p2 == std::string::npos ? 1 : StrToInt(resto);
    return Numero(ano, 4) + "/" + Numero(mes, 2) + "/" + Numero(dia, 2);
  }
  const int dia = StrToInt(data.substr(0, p1 == 2 ? 2 : 1));
  const int mes = StrToInt(meio);
  int ano = StrToInt(resto);
  // For example, "5/3/24" gives day 5, month 3 and year 24 + 2000, which yields "05/03/2024".
  if (ano <= 99) ano += 2000;
  return Numero(dia, 2) + "/" + Numero(mes, 2) + "/" + Numero(ano, 4);
}

// A trailing "Z" is cut; a trailing offset is removed wherever it occurs.
std::string RemoverTimeZone(std::string s) {
  if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) {
    s.pop_back();
    return s;
  }
  if (s.size() >= 6) {
    const std::string fuso = s.substr(s.size() - 6);
    // The last six characters are tested as an offset such as "-03:00", and every copy of it is
    // then removed.
    if (TextoEhFusoHorario(fuso)) TrocarTodos(s, fuso, "");
  }
  return s;
}

// The scanner of the run-time library's text-to-date-time conversion: a date
// of two or three numbers in the format's order, then an optional time.
class LeitorDataHora {
 public:
  // Only a reference to s is kept, so the text must outlive the reader.
  LeitorDataHora(const std::string& s, char ordem, char sep) : s_(s), ordem_(ordem), sep_(sep) {}

  bool Ler(TDateTime& out) {
    TDateTime data = 0, hora = 0;
    pos_ = 0;
    // A date with an optional time is tried first, and then a time alone. A negative date
    // subtracts the time so that the combined value moves further from zero.
    if (LerData(data) && (Fim() || LerHora(hora)) && Fim()) {
      out = data >= 0 ? data + hora : data - hora;
      return true;
    }
    pos_ = 0;
    if (LerHora(hora) && Fim()) {
      out = hora;
      return true;
    }
    return false;
  }

 private:
  void PularBrancos() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  bool Fim() {
    PularBrancos();
    return pos_ >= s_.size();
  }
  bool LerCaractere(char c) {
    PularBrancos();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Up to the point where the value passes 999, like the library.
  bool LerNumero(int& n, int& digitos) {
    PularBrancos();
    n = 0;
    digitos = 0;
    // Reading stops once the value exceeds 999: for "20240", 2024 is read and the last '0' is
    // left, so Fim() then fails.
    while (pos_ < s_.size() && EhDigito(s_[pos_]) && n < 1000) {
      n = n * 10 + (s_[pos_++] - '0');
      ++digitos;
    }
    return digitos > 0;
  }
  bool LerData(TDateTime& data) {
    int n1, n2, n3, l1, l2, l3 = 0;
    if (!(LerNumero(n1, l1) && LerCaractere(sep_) && LerNumero(n2, l2))) return false;
    int a, m, d;
    if (LerCaractere(sep_)) {
      if (!LerNumero(n3, l3)) return false;
      if (ordem_ == 'Y') {
        // In year-first order, l3 takes the year's digit count so that the two-digit check below
        // looks at the year.
        a = n1, m = n2, d = n3, l3 = l1;
      } else if (ordem_ == 'D') {
        d = n1, m = n2, a = n3;
      } else {
        m = n1, d = n2, a = n3;
      }
      if (a <= 99 && l3 <= 2) a = JanelaDoSeculo(a);
    } else {
      // With only two numbers, the year is the current local year.
      a = AnoAtual();
      if (ordem_ == 'D') {
        d = n1, m = n2;
      } else {
        m = n1, d = n2;
      }
    }
    if (a < 0 || m < 0 || d < 0) return false;
    return TryEncodeDate(static_cast<uint16_t>(a), static_cast<uint16_t>(m),
                         static_cast<uint16_t>(d), data);
  }
  bool LerHora(TDateTime& hora) {
    int h, mi = 0, s = 0, ms = 0, l;
    if (!LerNumero(h, l)) return false;
    if (LerCaractere(':')) {
      if (!LerNumero(mi, l)) return false;
      if (LerCaractere(':')) {
        if (!LerNumero(s, l)) return false;
        // The digits after '.' are taken as milliseconds as written, so ".5" means 5 ms.
        if (LerCaractere('.') && !LerNumero(ms, l)) return false;
      }
    }
    return TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(mi),
                         static_cast<uint16_t>(s), static_cast<uint16_t>(ms), hora);
  }
  static int AnoAtual() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_year + 1900;
  }
  // Two-digit years fall within the 100 years that end 50 years from now.
  static int JanelaDoSeculo(int ano) {
    // With a current year of 2024, the base is 1974: 24 becomes 1924, which is below the base, so
    // it becomes 2024; 80 becomes 1980.
    const int base = AnoAtual() - 50;
    ano += base / 100 * 100;
    if (ano < base) ano += 100;
    return ano;
  }

  const std::string& s_;
  char ordem_;
  char sep_;
  size_t pos_ = 0;
};

TDateTime TextoParaDataHoraNoFormato(const std::string& texto, const std::string& formato) {
  if (texto.empty() || texto == "0") return 0;
  // Only the date part of the format, before its first space, decides the separator and the order.
  const std::string formatoData = formato.substr(0, formato.find(' '));
  char sep = '/';
  if (formatoData.find('/') == std::string::npos) {
    if (formatoData.find('-') != std::string::npos)
      sep = '-';
    else if (formatoData.find('.') != std::string::npos)
      sep = '.';
  }
  char ordem = 'M';
  for (char c : formatoData) {
    const char u = Maiuscula(c);
    if (u == 'D' || u == 'M' || u == 'Y') {
      ordem = u;
      break;
    }
  }
  std::string s = RemoverTimeZone(texto);
  // Every '.', '-' or '/' in the text becomes the chosen separator, including one before a
  // fraction of seconds.
  for (char& c : s)
    if (c == '.' || c == '-' || c == '/') c = sep;
  TDateTime r;
  if (!LeitorDataHora(s, ordem, sep).Ler(r))
    throw EConvertError("'" + texto + "' não é uma data e hora válida");
  return r;
}

}  // namespace

std::string FormatDateTimeBr(TDateTime ADate, const std::string& AFormat) {
  // Quoted parts are copied literally, and runs of the same letter form one token. An M run right
  // after an H run means minutes, so "hh:mm" prints minutes. A doubled letter pads to two digits,
  // YY prints the year modulo 100, ZZZ prints three-digit milliseconds, and any other letter run
  // is copied unchanged.
  const std::string fmt = AFormat.empty() ? "DD/MM/YYYY hh:nn:ss" : AFormat;
  uint16_t a, m, d, h, n, s, ms;
  DecodeDateTime(ADate, a, m, d, h, n, s, ms);
  std::string r;
  char ultimo = 0;
  for (size_t i = 0; i < fmt.size();) {
    const char c = fmt[i];
    if (c == '"' || c == '\'') {
      const size_t fecha = fmt.find(c, i + 1);
      const size_t fim = fecha == std::string::npos ? fmt.size() : fecha;
      r += fmt.substr(i + 1, fim - i - 1);
      i = fecha == std::string::npos ? fmt.size() : fecha + 1;
      continue;
    }
    if (!CaractereEhLetra(c)) {
      r += c;
      ++i;
      continue;
    }
    size_t conta = 1;
    while (i + conta < fmt.size() && fmt[i + conta] == c) ++conta;
    char token = Maiuscula(c);
    if (token == 'M' && ultimo == 'H') token = 'N';
    ultimo = token;
    const int largura = conta >= 2 ? 2 : 0;
    switch (token) {
      case 'D': r += Numero(d, largura); break;
      case 'M': r += Numero(m, largura); break;
      case 'Y': r += conta <= 2 ? Numero(a % 100, 2) : Numero(a, 4); break;
      case 'H': r += Numero(h, largura); break;
      case 'N': r += Numero(n, largura); break;
      case 'S': r += Numero(s, largura); break;
      case 'Z': r += Numero(ms, conta <= 2 ? 0 : 3); break;
      default: r += fmt.substr(i, conta); break;
    }
    i += conta;
  }
  return r;
}

std::string FormatDateBr(TDateTime ADateTime, const std::string& AFormat) {
  return FormatDateTimeBr(DateOf(ADateTime), AFormat.empty() ? "DD/MM/YYYY" : AFormat);
}

// For example, 2024-03-05 14:07:09 gives "20240305140709".
std::string DTtoS(TDateTime ADateTime) { return FormatDateTimeBr(ADateTime, "yyyymmddhhnnss"); }

TDateTime TextoCompactoParaDataHora(const std::string& Texto) {
  const std::string t = Trim(Texto);
  auto parte = [&t](size_t ini, size_t n) {
    // A part beyond the end of the text counts as 0, so "20240305" is midnight; any invalid part
    // makes the result 0.
    return ini < t.size() ? InteiroOuZero(t.substr(ini, n)) : 0;
  };
  const int a = parte(0, 4), m = parte(4, 2), d = parte(6, 2);
  const int h = parte(8, 2), n = parte(10, 2), s = parte(12, 2);
  TDateTime data, hora;
  if (!TryEncodeDate(static_cast<uint16_t>(a), static_cast<uint16_t>(m),
                     static_cast<uint16_t>(d), data) ||
      !TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(n),
                     static_cast<uint16_t>(s), 0, hora))
    return 0;
  return data + hora;
}

std::string ParseDataHora(const std::string& DataStr) {
  std::string s = UpperCase(Trim(DataStr));
  // Month names are replaced only when the text has letters, and this happens before "Z" is
  // removed so that "DEZ" becomes "12" and does not lose its Z.
  if (OnlyAlphaNum(s) != OnlyNumber(s)) {
    static const char* const kMeses[][2] = {
        {"JAN", "01"}, {"FEV", "02"}, {"MAR", "03"}, {"ABR", "04"}, {"MAI", "05"},
        {"JUN", "06"}, {"JUL", "07"}, {"AGO", "08"}, {"SET", "09"}, {"OUT", "10"},
        {"NOV", "11"}, {"DEZ", "12"}, {"FEB", "02"}, {"APR", "04"}, {"MAY", "05"},
        {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"}, {"DEC", "12"}};
    for (const auto& mes : kMeses) TrocarTodos(s, mes[0], mes[1]);
  }
  TrocarTodos(s, "Z", "");

  size_t corte = s.find('T');
  if (corte == std::string::npos) corte = s.find(' ');
  // The date is cut at 'T', or at the first space, and kept to 10 characters.
  std::string data = s.substr(0, corte).substr(0, 10);
  const std::string resto = corte == std::string::npos ? std::string() : s.substr(corte + 1);
  for (char& c : data)
    if (c == '-') c = '/';
  data = AjustarData(data);

  // The offset starts at the first '-' or '+' in the time part, or at a space.
  size_t inicioFuso = resto.find('-');
  if (inicioFuso == std::string::npos) inicioFuso = resto.find('+');
  if (inicioFuso == std::string::npos) inicioFuso = resto.find(' ');
  std::string hora = resto.substr(0, inicioFuso);
  const std::string fuso =
      inicioFuso == std::string::npos ? std::string() : resto.substr(inicioFuso);
  hora = hora.substr(0, hora.find('.'));
  // For example, "2024-03-05T14:07:09.123-03:00" becomes "2024/03/05 14:07:09-03:00".
  return Trim(data + " " + hora + fuso);
}

TDateTime TextoParaDataHora(const std::string& DataStr, const std::string& DateFormat) {
  std::string s = ParseDataHora(DataStr);
  if (s.empty()) return 0;
  // For example, "202403" becomes "2024/03/01", "03/2024" becomes "01/03/2024", and "20240305"
  // becomes "2024/03/05".
  if (s.size() == 6)
    s = s.substr(0, 4) + "/" + s.substr(4, 2) + "/01";
  else if (s.size() == 7)
    s = s[2] == '/' ? "01/" + s : s + "/01";
  else if (s.size() == 8)
    s = s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2);
  // A year of 0000 in either position gives 0 instead of raising.
  if (s.find("0000/") != std::string::npos || s.find("/0000") != std::string::npos) return 0;
  return TextoParaDataHoraNoFormato(s, DateFormat.empty() ? "YYYY/MM/DD" : DateFormat);
}

}  // namespace orv

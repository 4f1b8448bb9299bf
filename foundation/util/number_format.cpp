/*
 * Converts doubles to text and text to doubles, using ',' for decimals and '.' for thousands.
 * Writing first builds a decimal form of the binary value. ParaDecimal takes 18 significant digits
 * and ArredondarDigitos rounds them half away from zero. FormatarComMascara then lays them out by
 * a mask parsed by LerMascara, or FormatarGeral writes up to 15 significant digits. Reading first
 * turns the separators into the process one (TextoParaFloat, TextoDecimalImplicitoParaFloat);
 * ConverterNumero then checks the shape, hands a '.'-notation copy to std::from_chars and raises
 * EConvertError on failure, while TextoParaFloatEstrito returns an error code instead of raising.
 */
#include "foundation/util/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/windows1252.h"

namespace orv {
namespace {

// A finite value as 0.d1d2...dn x 10^Expoente, d1 != 0, no trailing zeros;
// zero has no digits.
struct TDecimal {
  bool Negativo = false;
  std::string Digitos;
  int Expoente = 0;
};

// Keeps the TDecimal rule of no trailing zeros. Once no digit is left the value is zero, and its
// exponent is reset to 0 so zero has a single form.
void RemoverZerosFinais(TDecimal& d) {
  while (!d.Digitos.empty() && d.Digitos.back() == '0') d.Digitos.pop_back();
  if (d.Digitos.empty()) d.Expoente = 0;
}

// The first 18 significant digits of the binary value.
TDecimal ParaDecimal(double v) {
  TDecimal d;
  d.Negativo = std::signbit(v);
  // Zero of either sign keeps no digits. The sign is still recorded, but the writers print '-'
  // only when digits remain.
  if (v == 0) return d;
  char buf[40];
  // One digit, the point and 17 more give 18 significant digits. For 0.125 this prints
  // 1.25000000000000000e-01, which gives the digits 125 after trimming and the exponent -1 + 1 =
  // 0.
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));  // d.ddd...e+XX
  const std::string s = buf;
  const size_t e = s.find('e');
  d.Digitos = s.substr(0, 1) + s.substr(2, e - 2);
  d.Expoente = std::stoi(s.substr(e + 1)) + 1;
  RemoverZerosFinais(d);
  return d;
}

// Keeps `manter` digits (counted from the first), a half going away from zero.
void ArredondarDigitos(TDecimal& d, int manter) {
  if (static_cast<int>(d.Digitos.size()) <= manter) return;
  // A negative count means the value lies below any digit that can be kept, so it becomes zero.
  // For example, 0.0004 with two decimals has exponent -3, so manter is -1.
  if (manter < 0) {
    d.Digitos.clear();
    d.Expoente = 0;
    return;
  }
  // Only the first dropped digit decides, read from the 18 digits that ParaDecimal kept.
  const bool sobe = d.Digitos[static_cast<size_t>(manter)] >= '5';
  d.Digitos.resize(static_cast<size_t>(manter));
  if (sobe) {
    // Carries through trailing nines. When every kept digit was 9, a leading 1 is added and the
    // exponent grows: 9.5 with no decimals keeps 9, carries to 10 (digits 1, exponent 2).
    int i = manter - 1;
    while (i >= 0 && d.Digitos[static_cast<size_t>(i)] == '9') {
      d.Digitos[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.Digitos[static_cast<size_t>(i)];
    } else {
      d.Digitos.insert(d.Digitos.begin(), '1');
      ++d.Expoente;
    }
  }
  RemoverZerosFinais(d);
}

// A parsed mask holds the text around the number, the least count of integer digits, the least and
// most decimals, and whether the integer part is grouped.
struct TMascara {
  std::string Prefixo, Sufixo;
  int MinInteiros = 0;
  int MinDecimais = 0;
  int MaxDecimais = 0;
  bool Milhar = false;
};

TMascara LerMascara(const std::string& mascara) {
  TMascara m;
  bool depoisDoPonto = false;
  bool viuDigito = false;
  for (char c : mascara) {
    if (c == '0' || c == '#') {
      viuDigito = true;
      if (depoisDoPonto) {
        // A '0' after '#' decimals makes every decimal up to it mandatory, so '0.#0' gives two
        // minimum and two maximum decimals.
        if (c == '0') m.MinDecimais = m.MaxDecimais + 1;
        ++m.MaxDecimais;
      } else if (c == '0') {
        ++m.MinInteiros;
      }
    } else if (c == '.' && !depoisDoPonto) {
      depoisDoPonto = true;
    } else if (c == ',') {
      // A ',' after the point is dropped without effect.
      if (!depoisDoPonto) m.Milhar = true;
    } else if (c != '.') {
      (viuDigito || depoisDoPonto ? m.Sufixo : m.Prefixo) += c;
    }
  }
  return m;
}

// Inserts the separator wherever the count of digits left is a multiple of three, so '1234567'
// becomes '1.234.567'.
std::string Agrupar(const std::string& inteiros, char milhar) {
  std::string out;
  const size_t n = inteiros.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += milhar;
    out += inteiros[i];
  }
  return out;
}

std::string FormatarComMascara(double valor, const std::string& mascara, char decimal,
                               char milhar) {
  if (std::isnan(valor)) return "NAN";
  if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
  const TMascara m = LerMascara(mascara);
  TDecimal d = ParaDecimal(valor);
  // Rounds at the last decimal the mask can show. The count of digits to keep is the integer
  // digits (the exponent) plus MaxDecimais.
  ArredondarDigitos(d, d.Expoente + m.MaxDecimais);

  std::string inteiros, decimais;
  const auto nDig = static_cast<int>(d.Digitos.size());
  // Positions past the stored digits are zeros. With an exponent of 0 or below no integer digit is
  // written and MinInteiros supplies them. For example, 1234.5 with '#,##0.00' gives integers 1234
  // and decimals 50, written '1.234,50'.
  for (int i = 0; i < d.Expoente; ++i) inteiros += i < nDig ? d.Digitos[static_cast<size_t>(i)] : '0';
  // A negative index lies before the first digit and yields a leading decimal zero.
  for (int i = d.Expoente; i < d.Expoente + m.MaxDecimais; ++i) {
    decimais += (i >= 0 && i < nDig) ? d.Digitos[static_cast<size_t>(i)] : '0';
  }
  while (static_cast<int>(decimais.size()) > m.MinDecimais && decimais.back() == '0') {
    decimais.pop_back();
  }
  if (static_cast<int>(inteiros.size()) < m.MinInteiros) {
    inteiros.insert(0, static_cast<size_t>(m.MinInteiros) - inteiros.size(), '0');
  }

  std::string out;
  // Testing the digits rather than the sign keeps a value that rounded to zero, such as -0.001
  // with two decimals, from printing a minus sign.
  if (d.Negativo && !d.Digitos.empty()) out += '-';
  out += m.Prefixo;
  out += m.Milhar ? Agrupar(inteiros, milhar) : inteiros;
  if (!decimais.empty()) {
    out += decimal;
    out += decimais;
  }
  out += m.Sufixo;
  return out;
}

// The general format with 15 significant digits.
std::string FormatarGeral(double valor, char decimal) {
  if (std::isnan(valor)) return "NAN";
  if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
  TDecimal d = ParaDecimal(valor);
  ArredondarDigitos(d, 15);
  if (d.Digitos.empty()) return "0";
  std::string out = d.Negativo ? "-" : "";
  // 1E20 has digits 1 and exponent 21, giving '1E20'. 0.00001 has exponent -4 and stays in
  // positional form as '0,00001'.
  if (d.Expoente > 15 || d.Expoente < -4) {
    out += d.Digitos[0];
    if (d.Digitos.size() > 1) out += decimal + d.Digitos.substr(1);
    out += "E" + std::to_string(d.Expoente - 1);
    return out;
  }
  // Values below 1 get '0', the separator and -Expoente zeros before the digits, so 0.0125 (digits
  // 125, exponent -1) gives '0,0125'.
  if (d.Expoente <= 0) {
    out += '0';
    out += decimal;
    out += std::string(static_cast<size_t>(-d.Expoente), '0') + d.Digitos;
    return out;
  }
  // Whole numbers whose digits end before the point are padded with zeros, so 1200 (digits 12,
  // exponent 4) gives '1200' with no separator.
  std::string dig = d.Digitos;
  if (static_cast<int>(dig.size()) < d.Expoente) dig.append(static_cast<size_t>(d.Expoente) - dig.size(), '0');
  out += dig.substr(0, static_cast<size_t>(d.Expoente));
  if (static_cast<int>(dig.size()) > d.Expoente) {
    out += decimal;
    out += dig.substr(static_cast<size_t>(d.Expoente));
  }
  return out;
}

[[noreturn]] void ErroNumero(const std::string& texto) {
  throw EConvertError("\"" + texto + "\" não é um valor numérico válido");
}

// The class library's text-to-float routine in the process format: an
// optional sign, digits, the decimal separator, digits, an optional exponent.
double ConverterNumero(const std::string& texto, const std::string& original) {
  // std::from_chars reads '.' whatever the locale, so the process separator is mapped to '.' while
  // the shape is checked.
  const char sep = FormatoNumericoProcesso().DecimalSeparator;
  std::string normal;
  size_t i = 0;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
    if (texto[i] == '-') normal += '-';
    ++i;
  }
  bool algumDigito = false;
  while (i < texto.size() && CaractereEhDigito(texto[i])) {
    normal += texto[i++];
    algumDigito = true;
  }
  if (i < texto.size() && texto[i] == sep) {
    normal += '.';
    ++i;
    while (i < texto.size() && CaractereEhDigito(texto[i])) {
      normal += texto[i++];
      algumDigito = true;
    }
  }
  // A sign or separator alone, or the empty text, has no digits and is refused before any exponent
  // is read.
  if (!algumDigito) ErroNumero(original);
  if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) normal += texto[i++];
    // An exponent mark needs at least one digit after its optional sign, so '1e' and '1e+' are
    // refused.
    if (i >= texto.size() || !CaractereEhDigito(texto[i])) ErroNumero(original);
    while (i < texto.size() && CaractereEhDigito(texto[i])) normal += texto[i++];
  }
  if (i != texto.size()) ErroNumero(original);
  // Puts a 0 before a leading point so the digits always start the number, so '-,5' becomes
  // '-0.5'.
  if (normal[0] == '.' || (normal[0] == '-' && normal[1] == '.')) {
    normal.insert(normal[0] == '-' ? 1 : 0, "0");
  }
  double v = 0;
  const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  // Values outside a double's range fail here too and raise the same error.
  if (r.ec != std::errc() || r.ptr != normal.data() + normal.size()) ErroNumero(original);
  return v;
}

}  // namespace

const TFormatoNumerico& FormatoNumericoProcesso() {
  // Built once on first use; every caller gets the same instance.
  static const TFormatoNumerico formato;
  return formato;
}

std::string MascaraDoFormato(TFormatMask AFormat) {
  static const char* const kMascaras[] = {
      "#,##0.00", "#,###,##0.00", "###,###,##0.00", "#,###,###,##0.00",
      "#,###,###,###,##0.00", "###,###,###,###,##0.00", ",0.000", ",0.0000", "#00%"};
  // TFormatMask is unsigned, so the upper bound is the only check needed.
  return AFormat <= fmPercentual ? kMascaras[AFormat] : "";
}

std::string FloatMask(int16_t DecimalDigits, bool UseThousandSeparator) {
  if (DecimalDigits < 1) return "0";
  return std::string(UseThousandSeparator ? "," : "") + "0." +
         std::string(static_cast<size_t>(DecimalDigits), '0');
}

std::string FormatFloatBr(double AValue, const std::string& AFormat) {
  return FormatarComMascara(AValue, AFormat.empty() ? ",0.00" : AFormat, ',', '.');
}

std::string FormatFloatBr(TFormatMask AFormat, double AValue) {
  const std::string mascara = MascaraDoFormato(AFormat);
  std::string out = FormatFloatBr(AValue, mascara);
  // A '#00%' mask has no ',', so percentages are never rewritten.
  if (AValue > 999 && mascara.find(',') != std::string::npos &&
      out.find('.') == std::string::npos) {
    out = FormatFloatBr(AValue);
  }
  return out;
}

std::string FloatToString(double AValue, char SeparadorDecimal, const std::string& AFormat) {
  const TFormatoNumerico& f = FormatoNumericoProcesso();
  // The mask path groups with the process thousands separator, which the loop below takes out
  // again. For example, 1234.5 with ',0.00' and '.' gives '1.234,50' and then '1234.50'.
  std::string out = AFormat.empty()
                        ? FormatarGeral(AValue, f.DecimalSeparator)
                        : FormatarComMascara(AValue, AFormat, f.DecimalSeparator, f.ThousandSeparator);
  std::string sem;
  sem.reserve(out.size());
  for (char c : out) {
    if (c == f.ThousandSeparator && f.ThousandSeparator != f.DecimalSeparator) continue;
    sem += c == f.DecimalSeparator ? SeparadorDecimal : c;
  }
  return sem;
}

double TextoParaFloat(const std::string& AValue) {
  const char sep = FormatoNumericoProcesso().DecimalSeparator;
  std::string texto = Trim(AValue);
  for (char& c : texto) {
    if (c == '.' || c == ',') c = sep;
  }
  // Only the last separator is the decimal one: "1.234,56" and "1,234.56".
  const size_t ultimo = texto.rfind(sep);
  // Keeping only the last separator makes a single one always decimal, so '1,234' reads 1.234 and
  // '1.234.567' reads 1234.567.
  if (ultimo != std::string::npos) {
    std::string sem;
    for (size_t i = 0; i < texto.size(); ++i) {
      if (texto[i] != sep || i == ultimo) sem += texto[i];
    }
    texto = sem;
  }
  // The untrimmed text is passed on so the error message shows it as given.
  return ConverterNumero(texto, AValue);
}

double TextoParaFloatPadrao(const std::string& AValue, double ValorPadrao) {
  if (AValue.empty()) return ValorPadrao;
  try {
    return TextoParaFloat(AValue);
  } catch (const EConvertError&) {
    return ValorPadrao;
  }
}

std::errc TextoParaFloatEstrito(std::string_view AValue, double& Valor) {
  std::string_view t = AValue;
  // from_chars takes '-' but not '+'; "+-5" stays refused.
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t[0] == '-') return std::errc::invalid_argument;
  }
  size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  size_t digitos = 0;
  size_t separador = std::string_view::npos;
  // Counts digits on both sides of the first '.' or ','. A second separator ends the scan and
  // leaves text behind, which is refused below.
  for (; i < t.size(); ++i) {
    if (CaractereEhDigito(t[i]))
      ++digitos;
    else if ((t[i] == '.' || t[i] == ',') && separador == std::string_view::npos)
      separador = i;
    else
      break;
  }
  if (digitos == 0) return std::errc::invalid_argument;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t expoente = i;
    while (i < t.size() && CaractereEhDigito(t[i])) ++i;
    if (i == expoente) return std::errc::invalid_argument;
  }
  if (i != t.size()) return std::errc::invalid_argument;
  // std::from_chars reads only '.', so a ',' is replaced in a copy; t then views comPonto, which
  // lives until the return.
  std::string comPonto;
  if (separador != std::string_view::npos && t[separador] == ',') {
    comPonto.assign(t);
    comPonto[separador] = '.';
    t = comPonto;
  }
  const auto r = std::from_chars(t.data(), t.data() + t.size(), Valor);
  // A successful parse that stops short of the end still counts as invalid.
  if (r.ec == std::errc() && r.ptr != t.data() + t.size()) return std::errc::invalid_argument;
  return r.ec;
}

double TextoDecimalImplicitoParaFloat(const std::string& AValue, uint16_t Decimais) {
  // Pads with zeros to at least Decimais characters, counted as UTF-8 characters rather than
  // bytes, so '5' with 2 becomes '05'.
  std::string texto = PadLeft(AValue, std::max<int32_t>(TamanhoNativeString(AValue), Decimais), '0');
  const int32_t antes = TamanhoNativeString(texto) - Decimais;
  size_t pos = 0;
  // Walks antes characters to a byte offset and inserts the separator there. '12345' with 2 gives
  // '123,45'; '05' gives ',05', which ConverterNumero reads as 0.05.
  for (int32_t i = 0; i < antes; ++i) pos += TamanhoCaractereUtf8(texto, pos);
  texto.insert(pos, 1, FormatoNumericoProcesso().DecimalSeparator);
  return ConverterNumero(texto, AValue);
}

// -0.0 compares equal to 0, so it counts as zero.
bool ValorZero(double AValue) { return AValue == 0; }
bool ValorNaoZero(double AValue) { return AValue != 0; }
bool ValorZero(int32_t AValue) { return AValue == 0; }
bool ValorNaoZero(int32_t AValue) { return AValue != 0; }

}  // namespace orv

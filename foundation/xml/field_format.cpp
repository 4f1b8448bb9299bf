// foundation/xml/field_format.cpp
#include "foundation/xml/field_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/base/exceptions.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/validator.h"

namespace orv {
namespace {

// Reads the text left by OnlyNumber as a T. Any from_chars failure gives 0, for example an empty
// text or a value too large for T.
template <typename T>
T DigitosComo(const std::string& texto) {
  const std::string digitos = OnlyNumber(texto);
  T valor = 0;
  const auto r = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
  return r.ec == std::errc() ? valor : 0;
}

// A whole number with an optional sign and nothing else, as the text of the
// value; "0" when it is none or does not fit in T.
template <typename T>
std::string InteiroEstrito(const std::string& texto) {
  // The single leading '+' is removed because from_chars does not accept it, while '-' is still
  // read for a signed T. For example, " +007 " gives "7" and "12a" gives "0", since the parse must
  // end exactly at the end of the text.
  std::string t = Trim(texto);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  T valor = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return "0";
  return std::to_string(valor);
}

// Zeros in front up to Min characters; a longer text stays whole.
std::string ZerosAEsquerda(const std::string& s, int32_t min) {
  // For example, ("42", 5) gives "00042".
  const int32_t falta = min - TamanhoNativeString(s);
  return falta > 0 ? std::string(static_cast<size_t>(falta), '0') + s : s;
}

// The decimal places of each fcDecimal kind; every other kind gives 0.
int32_t CasasDecimais(TpcnFormatoCampo tipo) {
  switch (tipo) {
    case fcDecimal1: return 1;
    case fcDecimal2: return 2;
    case fcDecimal3: return 3;
    case fcDecimal4: return 4;
    case fcDecimal5: return 5;
    case fcDecimal6: return 6;
    case fcDecimal7: return 7;
    case fcDecimal8: return 8;
    case fcDecimal10: return 10;
    default: return 0;
  }
}

// The value in decimal with zeros in front to the width. For example, (7, 2) gives "07"; a wider
// value is kept whole.
std::string Digitos(int valor, int largura) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", largura, valor);
  return buf;
}

// Money straight from its ten-thousandths.
std::string FormatarDinheiro(Currency valor, int32_t casas, const TRegrasCampo& regras) {
  // Raw is in ten-thousandths, so a multiple of 10000 is a whole amount. For example, 15.0000 (Raw
  // 150000) gives "15" when decimals are suppressed. Currency holds only 4 places, so for 6 places
  // 1.2345 becomes "1.2345" followed by "00".
  if (regras.SuprimirDecimais && valor.Raw() % 10000 == 0) return valor.ToString(0);
  if (casas <= 4) return valor.ToString(casas, regras.DecimalChar);
  return valor.ToString(4, regras.DecimalChar) + std::string(static_cast<size_t>(casas - 4), '0');
}

// A non-numeric value becomes "0.00" and counts as zero. The field is empty only when the value is
// zero and Ocorrencias is 0.
void FormatarDecimal(TCampoFormatado& campo, const TValorCampo& valor, int32_t casas,
                     int32_t ocorrencias, const TRegrasCampo& regras) {
  bool zero;
  if (const Currency* dinheiro = std::get_if<Currency>(&valor)) {
    zero = dinheiro->Raw() == 0;
    campo.Conteudo = FormatarDinheiro(*dinheiro, casas, regras);
  } else {
    double numero = 0;
    if (!NumeroDoValor(valor, numero)) {
      campo.Conteudo = "0.00";
    } else if (regras.SuprimirDecimais && std::trunc(numero) == numero) {
      campo.Conteudo = FloatToString(numero, regras.DecimalChar, "0");
    } else {
      campo.Conteudo = FloatToString(numero, regras.DecimalChar,
                                     FloatMask(static_cast<int16_t>(casas), false));
    }
    zero = numero == 0;
  }
  // Vazio depends on Ocorrencias: a zero value is written out when the field has occurrences.
  campo.Vazio = zero && ocorrencias == 0;
  // Digits beyond the allowed places.
  const size_t sep = campo.Conteudo.find(regras.DecimalChar);
  // The characters past the allowed places (up to 10) raise an alert only when they are all digits
  // and not all zero. With 2 places, "1.2345" leaves "45" and alerts; "1.2300" leaves "00" and
  // does not.
  if (sep != std::string::npos) {
    const size_t alem = sep + 1 + static_cast<size_t>(casas);
    const std::string resto = alem < campo.Conteudo.size() ? campo.Conteudo.substr(alem, 10) : "";
    if (DigitosComo<int64_t>(resto) > 0 && TextoSoDigitos(resto))
      campo.Alertas.push_back(std::string(err_msg_maximo_decimais) + " " + std::to_string(casas));
  }
}

// semData looks only at the whole-day part, so a time-only value in a date kind is empty. semHora
// ignores milliseconds.
void FormatarDataHora(TCampoFormatado& campo, TpcnFormatoCampo tipo, const TValorCampo& valor) {
  const TDateTime dt = DataHoraDoValor(valor);
  uint16_t a, m, d, h, n, s, ms;
  DecodeDateTime(dt, a, m, d, h, n, s, ms);
  const bool semData = std::trunc(dt) == 0;
  const bool semHora = h == 0 && n == 0 && s == 0;
  const std::string ano = Digitos(a, 4), mes = Digitos(m, 2), dia = Digitos(d, 2);
  const std::string hora = Digitos(h, 2), min = Digitos(n, 2), seg = Digitos(s, 2);
  switch (tipo) {
    case fcData:
      campo.Vazio = semData;
      campo.Conteudo = ano + "-" + mes + "-" + dia;
      break;
    case fcDataHora:
      campo.Vazio = semData;
      campo.Conteudo = ano + "-" + mes + "-" + dia + "T" + hora + ":" + min + ":" + seg;
      break;
    case fcDataCompacta:
      campo.Vazio = semData;
      campo.Conteudo = ano + mes + dia;
      break;
    case fcDataBR:
      campo.Vazio = semData;
      campo.Conteudo = dia + "/" + mes + "/" + ano;
      break;
    case fcDataBRCompacta:
      campo.Vazio = semData;
      campo.Conteudo = dia + mes + ano;
      break;
    case fcDataHoraCompacta:
      campo.Vazio = semData;
      campo.Conteudo = ano + mes + dia + hora + min + seg;
      break;
    case fcHora:
      campo.Vazio = semHora;
      campo.Conteudo = hora + ":" + min + ":" + seg;
      break;
    default:  // fcHoraCompacta
      campo.Vazio = semHora;
      campo.Conteudo = hora + min + seg;
      break;
  }
  // An unset date or time is an empty field, never 1899-12-30 or 00:00:00.
  if (campo.Vazio) campo.Conteudo.clear();
}

}  // namespace

// A Currency drops trailing zeros and then a bare point, so 12.5000 gives "12.5" and 3.0000 gives
// "3". A bool is written "True" or "False".
std::string TextoDoValor(const TValorCampo& Valor) {
  struct Visitante {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return FloatToString(v, '.'); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(Currency v) const {
      std::string s = v.ToString(4);
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
      return s;
    }
  };
  return std::visit(Visitante{}, Valor);
}

// Numero is set to 0 first, so on a false return it holds 0. An empty value and a bool both give
// false.
bool NumeroDoValor(const TValorCampo& Valor, double& Numero) {
  Numero = 0;
  if (const double* d = std::get_if<double>(&Valor)) Numero = *d;
  else if (const int32_t* i = std::get_if<int32_t>(&Valor)) Numero = *i;
  else if (const int64_t* i64 = std::get_if<int64_t>(&Valor)) Numero = static_cast<double>(*i64);
  else if (const Currency* c = std::get_if<Currency>(&Valor)) Numero = c->ToDouble();
  else if (const std::string* s = std::get_if<std::string>(&Valor)) {
    try {
      Numero = TextoParaFloat(*s);
    } catch (const EConvertError&) {
      return false;
    }
  } else {
    return false;
  }
  return true;
}

// A string is parsed after trimming, and a bool always raises. Every remaining alternative is
// numeric, so NumeroDoValor succeeds here.
TDateTime DataHoraDoValor(const TValorCampo& Valor) {
  if (std::holds_alternative<std::monostate>(Valor)) return 0;
  if (const std::string* s = std::get_if<std::string>(&Valor)) return TextoParaDataHora(Trim(*s));
  if (std::holds_alternative<bool>(Valor))
    throw EConvertError("\"" + TextoDoValor(Valor) + "\" não é uma data e hora válida");
  double numero = 0;
  NumeroDoValor(Valor, numero);
  // 0001-01-01 to 9999-12-31, the range a date-time can be written in.
  if (!(numero > -693594 && numero < 2958466))
    throw EConvertError("\"" + TextoDoValor(Valor) + "\" não é uma data e hora válida");
  return numero;
}

// Text must be "true" or "false" in any case after trimming, so "1" raises. A number is true when
// it is not zero.
bool LogicoDoValor(const TValorCampo& Valor) {
  if (const bool* b = std::get_if<bool>(&Valor)) return *b;
  if (std::holds_alternative<std::monostate>(Valor)) return false;
  if (const std::string* s = std::get_if<std::string>(&Valor)) {
    const std::string t = LowerCase(Trim(*s));
    if (t == "true") return true;
    if (t == "false") return false;
    throw EConvertError("\"" + *s + "\" não é um valor lógico válido");
  }
  double numero = 0;
  NumeroDoValor(Valor, numero);
  return numero != 0;
}

int32_t DigitosComoInteiro(const std::string& Texto) { return DigitosComo<int32_t>(Texto); }
int64_t DigitosComoInteiro64(const std::string& Texto) { return DigitosComo<int64_t>(Texto); }

std::string MontarLinhaAlerta(const std::string& Formato, const std::string& TagNivel,
                              const std::string& TAG, const std::string& ID,
                              const std::string& Mensagem, const std::string& Descricao) {
  // Every occurrence of each marker is replaced, in the listed order. Descricao is trimmed before
  // it is inserted.
  std::string linha = Formato;
  for (const auto& [marca, valor] : {std::pair<const char*, std::string>{"%TAGNIVEL%", TagNivel},
                                     {"%TAG%", TAG},
                                     {"%ID%", ID},
                                     {"%MSG%", Mensagem},
                                     {"%DESCRICAO%", Trim(Descricao)}})
    linha = FastStringReplace(linha, marca, valor, {rfReplaceAll});
  return linha;
}

// First builds Conteudo and Vazio for the kind, then checks the length against Min and Max and
// adds the alerts.
TCampoFormatado FormatarCampo(TpcnFormatoCampo Tipo, const TValorCampo& Valor, int32_t Min,
                              int32_t Max, int32_t Ocorrencias, const TRegrasCampo& Regras) {
  TCampoFormatado campo;
  switch (Tipo) {
    case fcTexto:
      campo.Conteudo = Trim(TextoDoValor(Valor));
      campo.Vazio = campo.Conteudo.empty();
      break;
    case fcTextoIntegral:
      campo.Conteudo = TextoDoValor(Valor);
      campo.Vazio = campo.Conteudo.empty();
      break;
    case fcDigitos:
      campo.Conteudo = Trim(TextoDoValor(Valor));
      campo.Vazio = campo.Conteudo.empty();
      if (!TextoDigitosNaoVazio(campo.Conteudo)) campo.Alertas.push_back(err_msg_invalido);
      break;
    case fcNumeroTexto:
      campo.Conteudo = Trim(TextoDoValor(Valor));
      campo.Vazio = campo.Conteudo.empty();
      if (!campo.Vazio) campo.Conteudo = ZerosAEsquerda(campo.Conteudo, Min);
      break;
    case fcInteiro:
    case fcInteiro64:
      // Text that is not a strict integer becomes "0", so it is treated like a zero value.
      campo.Conteudo = Tipo == fcInteiro ? InteiroEstrito<int32_t>(TextoDoValor(Valor))
                                         : InteiroEstrito<int64_t>(TextoDoValor(Valor));
      // A zero integer is empty only for a field with no occurrences; otherwise it is written with
      // zeros in front.
      campo.Vazio = campo.Conteudo == "0" && Ocorrencias == 0;
      campo.Conteudo = ZerosAEsquerda(campo.Conteudo, Min);
      break;
    case fcDecimal1:
    case fcDecimal2:
    case fcDecimal3:
    case fcDecimal4:
    case fcDecimal5:
    case fcDecimal6:
    case fcDecimal7:
    case fcDecimal8:
    case fcDecimal10:
      // The limits count digits; the separator takes one more place.
      if (!Regras.SuprimirDecimais) {
        // For example, with Max 15 for fcDecimal2, "1234567890123.45" (16 characters) still fits.
        ++Min;
        ++Max;
      }
      FormatarDecimal(campo, Valor, CasasDecimais(Tipo), Ocorrencias, Regras);
      // The padding uses the raised Min, so it counts the separator.
      campo.Conteudo = ZerosAEsquerda(campo.Conteudo, Min);
      break;
    case fcLogico:
      campo.Conteudo = LogicoDoValor(Valor) ? "true" : "false";
      break;
    default:
      // Every kind not matched above is taken as a date or time kind.
      FormatarDataHora(campo, Tipo, Valor);
      break;
  }

  const int32_t tamanho = TamanhoNativeString(campo.Conteudo);
  std::string mensagem;
  // The "vazio" message applies only to a required single occurrence. A length under
  // TamanhoMinimoParaMenor skips the "menor" check.
  if (Ocorrencias == 1 && campo.Vazio && Min > 0)
    mensagem = err_msg_vazio;
  else if (tamanho >= Regras.TamanhoMinimoParaMenor && tamanho < Min)
    mensagem = err_msg_menor;
  // Too long overrides any earlier message.
  if (tamanho > Max) mensagem = err_msg_maior;
  // The original value is appended to "menor" and "maior" messages, but not when the field is
  // empty.
  if (!mensagem.empty() && mensagem != err_msg_vazio && !campo.Vazio)
    mensagem += " [" + TextoDoValor(Valor) + "]";
  if (!mensagem.empty()) campo.Alertas.push_back(mensagem);
  return campo;
}

// Up to 11 digits is a CPF; an empty value takes the CNPJ path. For example, "123.456.789-0" has
// 10 digits and becomes "01234567890" when PreencherZeros is set.
TDocumentoCNPJouCPF DecidirCNPJouCPF(const std::string& Valor, bool Obrigatorio,
                                     bool PreencherZeros) {
  TDocumentoCNPJouCPF d;
  d.Digitos = OnlyNumber(Trim(Valor));
  d.EhCPF = !d.Digitos.empty() && d.Digitos.size() <= 11;
  if (d.EhCPF) {
    d.Tag = "CPF";
    d.Max = 11;
    if (PreencherZeros) d.Digitos = PadLeft(d.Digitos, 11, '0');
    d.Invalido = !ValidarCPF(d.Digitos).empty();
  } else {
    d.Tag = "CNPJ";
    d.Max = 14;
    // With Obrigatorio and PreencherZeros, an empty value is also padded, so it is validated as a
    // CNPJ.
    if (PreencherZeros && d.Digitos.size() != 14 && (Obrigatorio || !d.Digitos.empty()))
      d.Digitos = PadLeft(d.Digitos, 14, '0');  // pads, or keeps the first 14
    // An empty CNPJ is never marked invalid.
    d.Invalido = !d.Digitos.empty() && !ValidarCNPJ(d.Digitos).empty();
  }
  const size_t n = d.Digitos.size();
  // Counted after any padding, so a padded value passes this check.
  d.QuantidadeInvalida = n != 0 && n != 11 && n != 14;
  return d;
}

}  // namespace orv

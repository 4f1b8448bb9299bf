// foundation/xml/field_format.h - the field kinds of the fiscal layouts and
// the one routine that formats a field's value and checks it against the
// layout's size and occurrence rules. The text generator (xml_generator.h)
// and the node writer (xml_writer.h) both format through FormatarCampo.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "foundation/base/currency.h"
#include "foundation/util/date_time.h"

namespace orv {

// Field kinds of the text generator and reader; the ordinals are fixed.
// fcDataBRCompacta (DDMMYYYY) is only read by the layouts, but the
// generator writes it too.
enum TpcnFormatoCampo : uint8_t {
  fcTexto,
  fcInteiro,
  fcData,
  fcDataHora,
  fcDigitos,
  fcDecimal2,
  fcDecimal3,
  fcDecimal4,
  fcDecimal5,
  fcDecimal6,
  fcDecimal7,
  fcDecimal8,
  fcDecimal10,
  fcHora,
  fcDataCompacta,
  fcHoraCompacta,
  fcDataBR,
  fcDataHoraCompacta,
  fcLogico,
  fcTextoIntegral,
  fcNumeroTexto,
  fcInteiro64,
  fcDecimal1,
  fcDataBRCompacta,
};

// A field's value: nothing, a text, an integer, a number or a date-time
// (TDateTime is a double), a Boolean or money. A string literal becomes a
// text; pass other integer types through int32_t or int64_t.
using TValorCampo = std::variant<std::monostate, std::string, int32_t, int64_t, double, bool, Currency>;

// The alert messages of field checks.
inline constexpr char err_msg_vazio[] = "Nenhum valor informado";
inline constexpr char err_msg_menor[] = "Tamanho menor que o mínimo permitido";
inline constexpr char err_msg_maior[] = "Tamanho maior que o máximo permitido";
inline constexpr char err_msg_invalido[] = "Conteúdo inválido";
inline constexpr char err_msg_maximo_decimais[] = "Numero máximo de casas decimais permitidas";

// Readings of a value.
// Text form: empty for nothing, integers in decimal, numbers in the general
// format with '.', "True"/"False", money with the decimals it needs ("12.5").
std::string TextoDoValor(const TValorCampo& Valor);
// A number from a number, an integer, money or a text that reads as a
// number ('.' or ',' as separator); false (and Numero 0) otherwise.
bool NumeroDoValor(const TValorCampo& Valor, double& Numero);
// Numbers and integers are date-times as they stand, nothing is 0, a text is
// read by TextoParaDataHora (empty is 0). Raises EConvertError for a text
// that is no date, for a Boolean and for a number outside the years 1 to
// 9999.
TDateTime DataHoraDoValor(const TValorCampo& Valor);
// Booleans as they stand, nothing is false, numbers true unless 0, texts
// "true"/"false" in any letter case. Raises EConvertError otherwise.
bool LogicoDoValor(const TValorCampo& Valor);

// The digits of a text (every other character dropped) as an integer; 0 when
// there are none or they do not fit.
int32_t DigitosComoInteiro(const std::string& Texto);
int64_t DigitosComoInteiro64(const std::string& Texto);

// One alert line: Formato with every "%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%"
// and "%DESCRICAO%" (Descricao trimmed) replaced, in that order.
std::string MontarLinhaAlerta(const std::string& Formato, const std::string& TagNivel,
                              const std::string& TAG, const std::string& ID,
                              const std::string& Mensagem, const std::string& Descricao);

struct TRegrasCampo {
  char DecimalChar = '.';
  bool SuprimirDecimais = false;  // integral decimals written without places
  // Contents shorter than this are never "too short" (the text generator 1,
  // the node writer 2).
  int32_t TamanhoMinimoParaMenor = 1;
};

struct TCampoFormatado {
  std::string Conteudo;  // the element's text, before the text filter
  bool Vazio = false;    // counts as empty: written only when mandatory
  // Alert messages in the order they arise (content checks first, then at
  // most one size or presence message).
  std::vector<std::string> Alertas;
};

// Formats Valor by Tipo and checks it against Min and Max (characters; for
// decimal kinds both grow by one for the separator unless SuprimirDecimais)
// and Ocorrencias (0 optional, 1 mandatory; callers skip negative ones).
// Integers and decimals that do not convert become "0" and "0.00" silently;
// date, time and Boolean kinds raise EConvertError for values that are none
// (see DataHoraDoValor and LogicoDoValor).
TCampoFormatado FormatarCampo(TpcnFormatoCampo Tipo, const TValorCampo& Valor, int32_t Min,
                              int32_t Max, int32_t Ocorrencias, const TRegrasCampo& Regras);

// A party's document as the writers put it: Valor's digits make a CPF (1 to
// 11) or a CNPJ (none or more than 11), zero-padded when PreencherZeros (a
// CNPJ only when mandatory or not empty; a longer one keeps its first 14).
struct TDocumentoCNPJouCPF {
  bool EhCPF = false;
  std::string Tag;           // "CPF" or "CNPJ"
  int32_t Max = 0;           // 11 or 14
  std::string Digitos;       // the field's value
  bool Invalido = false;     // check digits fail (an empty CNPJ is not checked)
  bool QuantidadeInvalida = false;  // digit count other than 0, 11 and 14
};
TDocumentoCNPJouCPF DecidirCNPJouCPF(const std::string& Valor, bool Obrigatorio,
                                     bool PreencherZeros);

}  // namespace orv

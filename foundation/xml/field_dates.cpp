// foundation/xml/field_dates.cpp
#include "foundation/xml/field_dates.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// 1-based positions and lengths of the parts of a date or time text; a
// length of 0 means the part is absent.
struct TPosicoesData {
  int ano, mes, dia, hora, minuto, segundo;
};

constexpr TPosicoesData kSemPartes{0, 0, 0, 0, 0, 0};

TPosicoesData PosicoesDoTipo(TpcnFormatoCampo tipo, const std::string& conteudo) {
  switch (tipo) {
    case fcData: return {1, 6, 9, 0, 0, 0};
    case fcDataHora:
      if (conteudo.find('/') == std::string::npos) return {1, 6, 9, 12, 15, 18};
      if (conteudo.size() > 10 && (conteudo[10] == 'T' || conteudo[10] == ' '))
        return {7, 4, 1, 12, 15, 18};
      return {7, 4, 1, 11, 14, 17};
    case fcHora: return {0, 0, 0, 1, 4, 7};
    case fcDataCompacta: return {1, 5, 7, 0, 0, 0};
    case fcHoraCompacta: return {0, 0, 0, 1, 3, 5};
    case fcDataBR: return {7, 4, 1, 0, 0, 0};
    case fcDataHoraCompacta: return {1, 5, 7, 9, 11, 13};
    case fcDataBRCompacta: return {5, 3, 1, 0, 0, 0};
    default: return kSemPartes;
  }
}

std::string Parte(const std::string& conteudo, int posicao, int tamanho) {
  const size_t p = static_cast<size_t>(posicao - 1);
  return p < conteudo.size() ? conteudo.substr(p, static_cast<size_t>(tamanho)) : "";
}

// A part that must be a number, as the run-time library's integer reading.
uint16_t Numero(const std::string& parte) {
  if (!TextoDigitosNaoVazio(parte))
    throw EConvertError("'" + parte + "' não é um valor inteiro válido");
  return static_cast<uint16_t>(std::stoi(parte));
}

}  // namespace

TDateTime DataHoraDoCampo(TpcnFormatoCampo tipo, const std::string& conteudo) {
  if (conteudo.empty()) return 0;
  const TPosicoesData p = PosicoesDoTipo(tipo, conteudo);
  TDateTime dt = 0;
  if (p.ano > 0)
    dt = EncodeDate(Numero(Parte(conteudo, p.ano, 4)), Numero(Parte(conteudo, p.mes, 2)),
                    Numero(Parte(conteudo, p.dia, 2)));
  if (p.hora > 0) {
    const std::string segundos = Parte(conteudo, p.segundo, 2);
    // Only the date-time's seconds may be missing (a short form).
    const uint16_t seg =
        tipo == fcDataHora && !TextoDigitosNaoVazio(segundos) ? 0 : Numero(segundos);
    dt += EncodeTime(Numero(Parte(conteudo, p.hora, 2)), Numero(Parte(conteudo, p.minuto, 2)), seg, 0);
  }
  return dt;
}

}  // namespace orv

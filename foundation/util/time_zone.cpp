/*
 * Produces the "+hh:mm"/"-hh:mm" offsets written into fiscal date-times and moves local date-times
 * to UTC. GetUTC reads the mode of the one shared TTimeZoneConf and takes the offset from the
 * system clock, from the stored manual text, or from the state's rules in GetUTCUF. GetUTCUF asks
 * DataEmHorarioVeraoUF whether the date lies in a daylight-saving season, and that season's bounds
 * come from EnesimoDomingo and the Easter date. ErroDoFusoHorario guards both the manual setter
 * and DataHoraLocalParaUTC, which then lets MinutosDoFusoHorario parse the offset.
 */
#include "foundation/util/time_zone.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"

namespace orv {
namespace {

bool EhDigito(char c) { return CaractereEhDigito(c); }

// Why `valor` is not a usable offset, or empty when it is; the checks run in
// this order and the first failure counts.
std::string ErroDoFusoHorario(const std::string& valor) {
  if (valor.size() != 6) return "Tamanho de TimeZone deve ser 6. Ex: -03:00";
  if (valor[0] != '+' && valor[0] != '-')
    return "Primeiro caractere deve ser \"+,-\". Ex: -03:00";
  if (valor[3] != ':') return "Quarto caractere deve ser \":\". Ex: -03:00";
  if (!EhDigito(valor[1]) || !EhDigito(valor[2]))
    return "Hora deve estar entre -11 a +14. Ex: -03:00";
  // The sign is applied before the range check, so "-11:00" and "+14:00" pass, "+15:00" and
  // "-12:00" fail, and "-00:30" counts as hour 0.
  const int hora = ((valor[1] - '0') * 10 + (valor[2] - '0')) * (valor[0] == '-' ? -1 : 1);
  if (hora < -11 || hora > 14) return "Hora deve estar entre -11 a +14. Ex: -03:00";
  if (!EhDigito(valor[4]) || !EhDigito(valor[5]))
    return "Minuto deve estar entre 0 a 59. Ex: -03:00";
  const int minuto = (valor[4] - '0') * 10 + (valor[5] - '0');
  if (minuto > 59) return "Minuto deve estar entre 0 a 59. Ex: -03:00";
  return "";
}

// The n-th Sunday (1-based) of a month.
TDateTime EnesimoDomingo(uint16_t ano, uint16_t mes, int n) {
  TDateTime dia = EncodeDate(ano, mes, 1);
  while (DayOfWeek(dia) != 1) dia += 1;
  return dia + 7 * (n - 1);
}

bool UFComHorarioVerao(const std::string& uf) {
  static const char* const kUFs[] = {"MT", "MS", "GO", "MG", "ES", "RJ",
                                     "SP", "PR", "SC", "RS", "DF"};
  for (const char* u : kUFs)
    if (uf == u) return true;
  return false;
}

bool UFEm(const std::string& uf, std::initializer_list<const char*> ufs) {
  for (const char* u : ufs)
    if (uf == u) return true;
  return false;
}

}  // namespace

void TTimeZoneConf::Assign(const TTimeZoneConf* Source) {
  if (Source == nullptr) return;
  FModoDeteccao = Source->FModoDeteccao;
  FTimeZoneStr = Source->FTimeZoneStr;
}

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao AValue) {
  FModoDeteccao = AValue;
  // Entering tzManual keeps any stored value and fills only an empty one; any other mode clears
  // the text, so it never outlives the manual mode.
  if (FModoDeteccao != tzManual)
    FTimeZoneStr.clear();
  else if (FTimeZoneStr.empty())
    FTimeZoneStr = GetUTCSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const std::string& AValue) {
  if (AValue == FTimeZoneStr) return;
  if (FModoDeteccao != tzManual) {
    FTimeZoneStr.clear();
    return;
  }
  if (Trim(AValue).empty()) {
    FTimeZoneStr = GetUTCSistema();
    return;
  }
  const std::string erro = ErroDoFusoHorario(AValue);
  if (!erro.empty()) throw Exception(erro);
  FTimeZoneStr = AValue;
}

TTimeZoneConf& TimeZoneConfCompartilhado() {
  // Built on the first call and shared by every caller, so changing its mode changes what GetUTC
  // returns throughout the process.
  static TTimeZoneConf instancia;
  return instancia;
}

std::string DateTimeTodh(TDateTime DataHora) {
  uint16_t a, m, d, h, n, s, ms;
  DecodeDateTime(DataHora, a, m, d, h, n, s, ms);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02uT%02u:%02u:%02u", a, m, d, h, n, s);
  return buf;
}

std::string DateTimeTodhUTC(TDateTime DataHora, const std::string& TZD) {
  return DateTimeTodh(DataHora) + TZD;
}

std::string DateTimeWithTimeZone(TDateTime DataHora, const std::string& UF) {
  return DateTimeTodhUTC(DataHora, GetUTC(UF, DataHora));
}

std::string DateTimeWithTimeZone(TDateTime DataHora, int32_t cUF) {
  return DateTimeWithTimeZone(DataHora, CodigoUFparaUF(cUF));
}

TDateTime DataHoraDoCodigoUF(int32_t /*cUF*/, TDateTime DataHora) { return DataHora; }

std::string GetUTC(const std::string& UF, TDateTime dataHora) {
  const TTimeZoneConf& conf = TimeZoneConfCompartilhado();
  switch (conf.ModoDeteccao()) {
    case tzPCN:
      return GetUTCUF(UF, dataHora);
    case tzManual:
      return conf.TimeZoneStr();
    default:
      return GetUTCSistema();
  }
}

std::string GetUTCUF(const std::string& UF, TDateTime dataHora) {
  const std::string uf = (UF == "90" || UF == "91" || UF.empty()) ? std::string("DF") : UF;
  const bool verao = DataEmHorarioVeraoUF(uf, dataHora);
  // MT and MS are in this list and in the season list, so they go from -04:00 to -03:00 in season;
  // AM, RR and RO are not in the season list and always get -04:00. SP on a December 2017 date is
  // in season and gets -02:00.
  if (UFEm(uf, {"AM", "RR", "RO", "MT", "MS"})) return verao ? "-03:00" : "-04:00";
  if (UFEm(uf, {"AP", "PA", "MA", "PI", "TO", "GO", "CE", "RN", "PB", "PE", "AL",
                "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"}))
    return verao ? "-02:00" : "-03:00";
  if (uf == "AC") return "-05:00";
  return "-03:00";
}

std::string GetUTCSistema() {
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  // tm_gmtoff is seconds east of UTC; the sign is written apart and hours and minutes come from
  // the absolute value, so -10800 gives 180 minutes and "-03:00", and 19800 gives "+05:30".
  const long segundos = local.tm_gmtoff;
  const long minutos = (segundos < 0 ? -segundos : segundos) / 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", segundos < 0 ? '-' : '+', minutos / 60,
                minutos % 60);
  return buf;
}

TDateTime DomingoDePascoa(uint16_t Ano) {
  const int a = Ano % 19, b = Ano % 4, c = Ano % 7;
  // For 2019: a 5, b 3, c 3, d 29, e 1; d + e is 30, above 9, so April 21. For 2012 d + e is 17,
  // giving April 8.
  const int d = (19 * a + 24) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
  if (d + e <= 9) return EncodeDate(Ano, 3, static_cast<uint16_t>(22 + d + e));
  return EncodeDate(Ano, 4, static_cast<uint16_t>(d + e - 9));
}

TDateTime InicioHorarioVerao(uint16_t Ano) {
  if (Ano < 2018) return EnesimoDomingo(Ano, 10, 3);
  if (Ano == 2018) return EnesimoDomingo(Ano, 11, 1);
  return 0;
}

TDateTime FimHorarioVerao(uint16_t Ano) {
  if (Ano >= 2020) return 0;
  const TDateTime terceiro = EnesimoDomingo(Ano, 2, 3);
  // Carnival Sunday lies 49 days before Easter; when it is the third Sunday of February the season
  // ends one week later. In 2012 both are February 19, so the end is February 26.
  const TDateTime domingoDeCarnaval = DomingoDePascoa(Ano) - 49;
  return terceiro == domingoDeCarnaval ? terceiro + 7 : terceiro;
}

bool DataEmHorarioVeraoUF(const std::string& UF, TDateTime dataHora) {
  uint16_t ano, mes, dia;
  DecodeDate(dataHora, ano, mes, dia);
  // A season runs from one October into the next February, so October to December test this year's
  // start and next year's end, and January to September last year's start and this year's end.
  // From October 2019 on both bounds are 0, which no later date satisfies.
  const uint16_t anoInicio = mes >= 10 ? ano : static_cast<uint16_t>(ano - 1);
  const uint16_t anoFim = mes >= 10 ? static_cast<uint16_t>(ano + 1) : ano;
  return InicioHorarioVerao(anoInicio) <= dataHora && dataHora <= FimHorarioVerao(anoFim) &&
         UFComHorarioVerao(UF);
}

bool TextoEhFusoHorario(const std::string& Texto) {
  if (Texto == "Z" || Texto == "z") return true;
  return Texto.size() == 6 && (Texto[0] == '+' || Texto[0] == '-') && Texto[3] == ':' &&
         EhDigito(Texto[1]) && EhDigito(Texto[2]) && EhDigito(Texto[4]) && EhDigito(Texto[5]);
}

bool TerminaComFusoHorario(const std::string& Texto) {
  if (Texto.empty()) return false;
  if (TextoEhFusoHorario(Texto.substr(Texto.size() - 1))) return true;
  return Texto.size() >= 6 && TextoEhFusoHorario(Texto.substr(Texto.size() - 6));
}

int32_t MinutosDoFusoHorario(const std::string& DataHoraComFuso) {
  if (!TerminaComFusoHorario(DataHoraComFuso)) return -1;
  const char ultimo = DataHoraComFuso.back();
  if (ultimo == 'Z' || ultimo == 'z') return 0;
  const std::string fuso = DataHoraComFuso.substr(DataHoraComFuso.size() - 6);
  const int32_t minutos = ((fuso[1] - '0') * 10 + (fuso[2] - '0')) * 60 +
                          (fuso[4] - '0') * 10 + (fuso[5] - '0');
  // The sign is inverted because local time minus the offset is UTC: "-03:00" gives 180 and
  // "+05:30" gives -330.
  return fuso[0] == '-' ? minutos : -minutos;
}

TDateTime DataHoraLocalParaUTC(const std::string& TZ, TDateTime DataHora) {
  if (DataHora == 0) DataHora = Now();
  // An empty TZ takes the system's offset in force now, not the one at DataHora.
  std::string fuso = TZ;
  if (fuso.empty())
    fuso = GetUTCSistema();
  else if (!ErroDoFusoHorario(fuso).empty())
    return 0;
  const int32_t minutos = MinutosDoFusoHorario(DateTimeTodh(DataHora) + fuso);
  // Minutes become a fraction of a day: 180 / 1440 is 0.125, so 10:00 at "-03:00" becomes 13:00.
  return DataHora + minutos / (24.0 * 60.0);
}

}  // namespace orv

// nfe/services/register/cons_cad.h - the taxpayer register request (ConsCad)
// and the reader of its answer (retConsCad), one record per registration.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/object_list.h"
#include "foundation/util/date_time.h"

namespace orv {

class TConsCad {
 public:
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string Versao;

  // One identification only: IE, else CNPJ, else CPF (empty when all are).
  // Values go out as they stand.
  std::string MontarXml() const;
};

class TInfCadCollectionItem {
 public:
  std::string IE;
  std::string CNPJ;  // 14 digits, zero-filled, when given
  std::string CPF;   // 11 digits, zero-filled, when given
  std::string UF;
  int32_t cSit = 0;
  int32_t indCredNFe = 0;
  int32_t indCredCTe = 0;
  std::string xNome;
  std::string xFant;
  std::string xRegApur;
  int32_t CNAE = 0;
  TDateTime dIniAtiv = 0;
  TDateTime dUltSit = 0;
  TDateTime dBaixa = 0;
  std::string IEUnica;
  std::string IEAtual;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
};

class TInfCadCollection : public TOrvObjectList<TInfCadCollectionItem> {};

class TRetConsCad {
 public:
  std::string versao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  TDateTime dhCons = 0;
  int32_t cUF = 0;
  TInfCadCollection InfCad;
  std::string XmlRetorno;
  std::string ErroLeitura;  // why the last reading failed; empty when it read

  // False for an empty or unreadable answer; what was read stays.
  bool InterpretarResposta();
};

}  // namespace orv

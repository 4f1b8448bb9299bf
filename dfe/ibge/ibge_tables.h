// dfe/ibge/ibge_tables.h - the states and municipalities the look-up keeps,
// each with its line of the cache file.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/object_list.h"

namespace orv {

class TOrvIBGEUF {
 public:
  bool CidadesCarregadas = false;
  double ValorDecimal = 0;
  std::string RegiaoSigla;
  int32_t CodUF = 0;
  std::string Nome;
  int32_t ValorInteiro = 0;
  std::string RegiaoNome;
  std::string UF;

  // CodUF|UF|Nome|RegiaoSigla|RegiaoNome|ValorDecimal|ValorInteiro
  std::string AsString() const;
  // False (nothing changed) for a line without its 7 fields or with a
  // number that does not convert.
  bool SetAsString(const std::string& ALinha);
};

class TOrvIBGECidade {
 public:
  int32_t CodMunicipio = 0;
  std::string Municipio;
  int32_t CodUF = 0;
  std::string MunicipioPesquisa;  // Municipio, or folded for searches
  std::string UF;
  double ValorDecimal = 0;
  int32_t ValorInteiro = 0;

  // CodMunicipio|Municipio|CodUF|UF|ValorDecimal|ValorInteiro
  std::string AsString() const;
  // As the state's; MunicipioPesquisa is left to the caller.
  bool SetAsString(const std::string& ALinha);
};

// A cache line is a state's when its first "|" is its third character.
bool EhLinhaDeUF(const std::string& ALinha);

// The name searches compare: as given, or without accents in lower case.
std::string NomeParaPesquisa(const std::string& ANome, bool AIgnorarCaixaEAcentos);

enum TOrdemIBGE : uint8_t { ordNenhuma, ordCodigo, ordNome };

class TOrvIBGEUFs : public TOrvObjectList<TOrvIBGEUF> {
 public:
  // The state of that code or abbreviation (exact); -1 when none.
  int32_t BuscarPorCodigo(int32_t ACodUF) const;
  int32_t BuscarPorSigla(const std::string& AUF) const;
};

class TOrvIBGECidades : public TOrvObjectList<TOrvIBGECidade> {
 public:
  TOrdemIBGE Ordem() const { return Sorted() ? FOrdem : ordNenhuma; }
  // The first municipality of that code; -1 when none.
  int32_t BuscarPorCodigo(int32_t ACodMunicipio);
  // The first municipality whose search name is AChave (AExata) or begins
  // with it; -1 when none.
  int32_t BuscarPorNome(const std::string& AChave, bool AExata);
  void Ordenar(TOrdemIBGE AOrdem);
  // After search names changed in place.
  void Desordenar() { FOrdem = ordNenhuma; }

 private:
  TOrdemIBGE FOrdem = ordNenhuma;
};

}  // namespace orv

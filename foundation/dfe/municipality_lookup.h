// foundation/dfe/municipality_lookup.h - a municipality's name by its IBGE
// code and its code by name, through one shared look-up component.
//
// The component itself (TOrvIBGE, with its web service and cache file) lives
// in dfe/; the foundation knows it only through TOrvIBGEPesquisa and creates
// the shared instance with the factory that dfe/ registers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv {

// One municipality of a search's results.
struct TMunicipioIBGE {
  int32_t CodMunicipio = 0;
  std::string UF;         // two-letter abbreviation
  std::string Municipio;  // name
};

// What the foundation uses of the municipality look-up component.
class TOrvIBGEPesquisa {
 public:
  virtual ~TOrvIBGEPesquisa() = default;

  // Full path of the cache file (a bare name reads as completed with the
  // application's folder).
  virtual std::string CacheArquivo() = 0;
  virtual void SetCacheArquivo(const std::string& AValue) = 0;

  // Each search replaces the results and returns how many there are; the
  // component raises its own errors (code 0, empty name, unknown UF).
  virtual int32_t PesquisarCodigoMunicipio(int32_t ACodigo) = 0;
  // Without Exata, the names that begin with ACidade; an empty AUF searches
  // every state.
  virtual int32_t PesquisarNomeMunicipio(const std::string& ACidade, const std::string& AUF,
                                         bool Exata) = 0;
  // Result AIndice (0-based) of the last search.
  virtual TMunicipioIBGE MunicipioEncontrado(int32_t AIndice) const = 0;
};

using TFabricaIBGE = std::function<std::unique_ptr<TOrvIBGEPesquisa>()>;

// Installed by the component's unit. Replacing the factory frees the shared
// instance, so that the next use creates one with the new factory.
void RegistrarFabricaIBGE(TFabricaIBGE AFabrica);

// The shared component, created on first use (EOrvDFeException when no
// factory is registered). Its cache file becomes the file-name part of its
// current one ("OrvIBGE.txt" when that is empty) in APastaCache, or in the
// application's folder when APastaCache is empty.
TOrvIBGEPesquisa& InstanciaIBGECompartilhada(const std::string& APastaCache);

// Empties ANome and AUF, then, when the first two digits of ACodigo are a
// valid state code, looks the code up and sets the first result's name and
// UF. An error of the look-up is raised as EOrvDFeException with its message
// when LevantarErros, else swallowed (the outputs stay empty).
void NomeMunicipioPorCodigo(int32_t ACodigo, std::string& ANome, const std::string& APastaCache,
                            bool LevantarErros, std::string& AUF);

// The code of the first municipality of AUF whose name begins with ACidade
// (in the component's own normalisation); 0 when there is none. The
// component's errors go through.
int32_t CodigoMunicipioPorNome(const std::string& ACidade, const std::string& AUF,
                               const std::string& APastaCache);

}  // namespace orv

// foundation/dfe/municipality_lookup.cpp
#include "foundation/dfe/municipality_lookup.h"

#include <charconv>
#include <exception>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/files.h"

namespace orv {
namespace {

// Holds the registered factory and the instance it made lazily; all functions here share the one
// object Compartilhado returns.
struct IBGECompartilhado {
  TFabricaIBGE fabrica;
  std::unique_ptr<TOrvIBGEPesquisa> instancia;
};

IBGECompartilhado& Compartilhado() {
  // A function-local static, created on the first call.
  static IBGECompartilhado compartilhado;
  return compartilhado;
}

// The part after the last folder delimiter of either kind.
std::string NomeDoArquivo(const std::string& caminho) {
  // Both '/' and '\\' count as separators; a path without one is returned whole.
  const size_t p = caminho.find_last_of("/\\");
  return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

// The first two digits of the code as a state code; 0 when not a number.
int32_t UFDoCodigo(int32_t ACodigo) {
  // 3550308 gives "35" and so 35. A negative code such as -35 gives "-3", which from_chars reads
  // as -3.
  const std::string texto = std::to_string(ACodigo).substr(0, 2);
  int32_t uf = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), uf);
  return r.ec == std::errc() && r.ptr == texto.data() + texto.size() ? uf : 0;
}

}  // namespace

void RegistrarFabricaIBGE(TFabricaIBGE AFabrica) {
  // The instance is freed first, so the next InstanciaIBGECompartilhada builds one with the new
  // factory.
  Compartilhado().instancia.reset();
  Compartilhado().fabrica = std::move(AFabrica);
}

TOrvIBGEPesquisa& InstanciaIBGECompartilhada(const std::string& APastaCache) {
  IBGECompartilhado& c = Compartilhado();
  if (!c.instancia) {
    if (!c.fabrica) throw EOrvDFeException("Consulta de municípios do IBGE não disponível");
    c.instancia = c.fabrica();
  }
  // This runs on every call: only the file name is kept, and it is moved into the requested
  // folder, so each caller's APastaCache wins.
  std::string arquivo = NomeDoArquivo(c.instancia->CacheArquivo());
  if (arquivo.empty()) arquivo = "OrvIBGE.txt";
  const std::string pasta = APastaCache.empty() ? ApplicationPath() : PathWithDelim(APastaCache);
  c.instancia->SetCacheArquivo(pasta + arquivo);
  return *c.instancia;
}

void NomeMunicipioPorCodigo(int32_t ACodigo, std::string& ANome, const std::string& APastaCache,
                            bool LevantarErros, std::string& AUF) {
  ANome.clear();
  AUF.clear();
  // An invalid prefix returns with both outputs empty, and the component is never created.
  if (!CodigoUFValido(UFDoCodigo(ACodigo))) return;
  try {
    TOrvIBGEPesquisa& ibge = InstanciaIBGECompartilhada(APastaCache);
    if (ibge.PesquisarCodigoMunicipio(ACodigo) > 0) {
      // Only the first result is used.
      const TMunicipioIBGE municipio = ibge.MunicipioEncontrado(0);
      ANome = municipio.Municipio;
      AUF = municipio.UF;
    }
  } catch (const std::exception& e) {
    // Cleared again, because a failure after ANome was set would otherwise leave it filled.
    ANome.clear();
    AUF.clear();
    // Only std::exception is caught, and its message is raised again as EOrvDFeException.
    if (LevantarErros) throw EOrvDFeException(e.what());
  }
}

int32_t CodigoMunicipioPorNome(const std::string& ACidade, const std::string& AUF,
                               const std::string& APastaCache) {
  TOrvIBGEPesquisa& ibge = InstanciaIBGECompartilhada(APastaCache);
  // Exata false matches names by prefix. There is no try here, so errors reach the caller.
  if (ibge.PesquisarNomeMunicipio(ACidade, AUF, false) <= 0) return 0;
  return ibge.MunicipioEncontrado(0).CodMunicipio;
}

}  // namespace orv

// dfe/ibge/orv_ibge.h - TOrvIBGE: municipalities and states by IBGE code or
// name, fetched once per state from the IBGE localities service and kept in
// memory and in a cache file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "dfe/http/http_client.h"
#include "dfe/ibge/ibge_tables.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/string_list.h"
#include "foundation/dfe/municipality_lookup.h"

namespace orv {

class EOrvIBGEException : public Exception {
 public:
  using Exception::Exception;
};

class TOrvIBGE;
using TOrvIBGELerGravarCache = std::function<void(TStringList& ConteudoCache, bool& Tratado)>;
using TOrvIBGEBuscaEfetuada = std::function<void(TOrvIBGE& Sender)>;

// The service's public address.
inline constexpr const char* kURLServicoIBGE = "https://servicodados.ibge.gov.br";

class TOrvIBGE : public TOrvHTTP, public TOrvIBGEPesquisa {
 public:
  explicit TOrvIBGE(TComponent* AOwner = nullptr);

  // The cache file; a bare file name reads as completed with the program's
  // folder (and is kept so).
  std::string CacheArquivo() override;
  void SetCacheArquivo(const std::string& AValue) override { FCacheArquivo = AValue; }
  int32_t CacheDiasValidade = 0;  // above 0: an older file is deleted, not read
  bool IgnorarCaixaEAcentos() const { return FIgnorarCaixaEAcentos; }
  void SetIgnorarCaixaEAcentos(bool AValue);
  TOrvIBGEBuscaEfetuada OnBuscaEfetuada;
  TOrvIBGELerGravarCache OnGravarCache;
  TOrvIBGELerGravarCache OnLerCache;
  std::string URLServico = kURLServicoIBGE;  // base address of the service

  TOrvIBGECidades Cidades;  // results of the last search
  TOrvIBGEUFs UFs;

  // 0 or 1 result. Raises for code 0 and for a code whose first two digits
  // are no state's.
  int32_t PesquisarCodigoMunicipio(int32_t ACodigo) override;
  // With AUF, that state only; with AExata the first equal name, else every
  // name that begins with ACidade, in name order.
  int32_t PesquisarNomeMunicipio(const std::string& ACidade, const std::string& AUF,
                                 bool AExata) override;
  TMunicipioIBGE MunicipioEncontrado(int32_t AIndice) const override;

  // The last response body, decompressed when it is a gzip, zlib or zip.
  std::string UnZipHttpDoc();

 private:
  void CarregarUFs();
  void CarregarMunicipiosDaUF(int32_t ACodUF);
  void CarregarTodosMunicipios();
  void LerCache();
  void GravarCache();
  std::string Baixar(const std::string& ACaminho, bool AComCompressao = false);
  void LerMunicipios(const std::string& AJSON, TOrvIBGECidades& ADestino) const;
  void CopiarResultado(int32_t AIndice);

  std::string FCacheArquivo = "OrvIBGE.txt";
  bool FIgnorarCaixaEAcentos = false;
  bool FCacheLido = false;
  TOrvIBGECidades FTabela;  // every municipality fetched or read
};

// Makes TOrvIBGE, on the service at AURLServico, the component of the
// foundation's municipality look-ups. Called by the program at start-up.
void RegistrarConsultaIBGE(const std::string& AURLServico = kURLServicoIBGE);

}  // namespace orv

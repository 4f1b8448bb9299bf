// dfe/ibge/orv_ibge.cpp
#include "dfe/ibge/orv_ibge.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/json/orv_json.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

std::string Formatar(const char* AFormato, const std::string& AValor) {
  char buf[256];
  // Output longer than 255 characters is cut off.
  std::snprintf(buf, sizeof buf, AFormato, AValor.c_str());
  return buf;
}

// The state code an IBGE municipality code begins with.
int32_t CodUFDoMunicipio(int32_t ACodigo) {
  // Takes the first two decimal digits, so 3550308 gives 35.
  return std::atoi(std::to_string(ACodigo).substr(0, 2).c_str());
}

std::string LerArquivo(const std::string& AArquivo) {
  std::ifstream f(AArquivo, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void ParaCadaObjeto(const std::string& AJSON, const std::function<void(TOrvJSONObject&)>& AFazer) {
  // Each element of the JSON array is passed to AFazer as an object.
  auto lista = TOrvJSONArray::FromJSONText(AJSON);
  for (int32_t i = 0; i < lista->ItemCount(); ++i) AFazer(lista->ObjectAtIndex(i));
}

// Whole days since the file was last written.
int64_t DiasDesdeAlteracao(const std::string& AArquivo) {
  struct stat st {};
  // A file that stat cannot read counts as 0 days old. Partial days round down, so 2.9 days count
  // as 2.
  if (stat(AArquivo.c_str(), &st) != 0) return 0;
  return static_cast<int64_t>(std::difftime(std::time(nullptr), st.st_mtime)) / 86400;
}

}  // namespace

TOrvIBGE::TOrvIBGE(TComponent* AOwner) : TOrvHTTP(AOwner) {}

std::string TOrvIBGE::CacheArquivo() {
  // A bare file name is placed under ApplicationPath, and the field is rewritten so later calls
  // return the full path. A name containing "/" or "\" is used as given.
  if (!FCacheArquivo.empty() && FCacheArquivo.find_first_of("/\\") == std::string::npos)
    FCacheArquivo = ApplicationPath() + FCacheArquivo;
  return FCacheArquivo;
}

void TOrvIBGE::SetIgnorarCaixaEAcentos(bool AValue) {
  if (AValue == FIgnorarCaixaEAcentos) return;
  FIgnorarCaixaEAcentos = AValue;
  // Clearing FCacheLido makes the next CarregarUFs read the cache again, this time with the new
  // folding.
  FCacheLido = false;
  // Entries that came from the service have no cache line to be rebuilt
  // from: their search names follow the new setting here.
  for (auto& cidade : FTabela) cidade->MunicipioPesquisa = NomeParaPesquisa(cidade->Municipio, AValue);
  // The search names changed in place, so the old name order no longer holds.
  FTabela.Desordenar();
}

std::string TOrvIBGE::UnZipHttpDoc() {
  // Decompresses the raw response bytes in HTTPSend.ResponseDocument; RespHTTP is not used.
  return DecompressStream(HTTPSend.ResponseDocument, TamanhoMaximoResposta);
}

std::string TOrvIBGE::Baixar(const std::string& ACaminho, bool AComCompressao) {
  const std::string url = URLWithoutDelim(URLServico) + ACaminho;
  // HTTPMethod does not clear HTTPSend, so this branch clears it before adding its Accept-Encoding
  // header. HTTPGet clears it on its own.
  if (AComCompressao) {
    HTTPSend.Clear();
    HTTPSend.Headers.Add("Accept-Encoding: deflate, gzip");
    HTTPMethod("GET", url);
  } else {
    HTTPGet(url);
  }
  return UnZipHttpDoc();
}

void TOrvIBGE::LerMunicipios(const std::string& AJSON, TOrvIBGECidades& ADestino) const {
  ParaCadaObjeto(AJSON, [&](TOrvJSONObject& item) {
    TOrvIBGECidade& cidade = ADestino.New();
    cidade.CodMunicipio = item.IntegerByName("id");
    cidade.Municipio = item.GetAsString("nome");
    cidade.MunicipioPesquisa = NomeParaPesquisa(cidade.Municipio, FIgnorarCaixaEAcentos);
    // The state is found along microrregiao, then mesorregiao, then UF. A missing level yields
    // null and leads to the fallback below.
    TOrvJSONObject* micro = item.ChildObjectByName("microrregiao");
    TOrvJSONObject* meso = micro ? micro->ChildObjectByName("mesorregiao") : nullptr;
    TOrvJSONObject* uf = meso ? meso->ChildObjectByName("UF") : nullptr;
    if (uf) {
      cidade.CodUF = uf->IntegerByName("id");
      cidade.UF = uf->GetAsString("sigla");
    } else {
      // Newer municipalities come without a micro-region; the code's first
      // two digits are their state's code all the same.
      cidade.CodUF = CodUFDoMunicipio(cidade.CodMunicipio);
      // If the states are not loaded or the code is unknown, UF stays empty.
      const int32_t iuf = UFs.BuscarPorCodigo(cidade.CodUF);
      if (iuf >= 0) cidade.UF = UFs[iuf].UF;
    }
  });
}

void TOrvIBGE::CarregarUFs() {
  // The cache is read at most once, until SetIgnorarCaixaEAcentos resets the flag, and before any
  // download is considered.
  if (!FCacheLido) LerCache();
  // With 27 or more states in memory nothing is downloaded. With fewer, for example after an empty
  // or missing cache, the list is fetched again.
  if (UFs.Count() >= 27) return;
  std::vector<std::string> carregadas;
  // The abbreviations of states whose municipalities are already loaded are remembered, so their
  // flags survive the list being replaced.
  for (const auto& uf : UFs)
    if (uf->CidadesCarregadas) carregadas.push_back(uf->UF);
  UFs.Clear();
  const std::string json = Baixar("/api/v1/localidades/estados/", true);
  UFs.Clear();
  ParaCadaObjeto(json, [&](TOrvJSONObject& item) {
    TOrvIBGEUF& uf = UFs.New();
    uf.CodUF = item.IntegerByName("id");
    uf.UF = item.GetAsString("sigla");
    uf.Nome = item.GetAsString("nome");
    if (TOrvJSONObject* regiao = item.ChildObjectByName("regiao")) {
      uf.RegiaoSigla = regiao->GetAsString("sigla");
      uf.RegiaoNome = regiao->GetAsString("nome");
    }
    uf.CidadesCarregadas =
        std::find(carregadas.begin(), carregadas.end(), uf.UF) != carregadas.end();
  });
}

void TOrvIBGE::CarregarMunicipiosDaUF(int32_t ACodUF) {
  CarregarUFs();
  const int32_t i = UFs.BuscarPorCodigo(ACodUF);
  // A code not among the loaded states raises an exception instead of requesting a path that does
  // not exist.
  if (i < 0) throw EOrvIBGEException(Formatar("Código da UF: %s inválido", std::to_string(ACodUF)));
  if (UFs[i].CidadesCarregadas) return;
  char caminho[64];
  // For example, code 35 gives "/api/v1/localidades/estados/35/municipios".
  std::snprintf(caminho, sizeof caminho, "/api/v1/localidades/estados/%02d/municipios", ACodUF);
  // Read apart first, so that a failed request leaves the table as it was.
  TOrvIBGECidades novas;
  LerMunicipios(Baixar(caminho), novas);
  // Copies go into FTabela only after the whole response has parsed.
  for (auto& cidade : novas) FTabela.Add(std::make_unique<TOrvIBGECidade>(*cidade));
  UFs[i].CidadesCarregadas = true;
  // The cache is rewritten after each state's download.
  GravarCache();
}

void TOrvIBGE::CarregarTodosMunicipios() {
  CarregarUFs();
  bool todas = true;
  // Nothing is downloaded when every state is already flagged as loaded.
  for (const auto& uf : UFs) todas &= uf->CidadesCarregadas;
  if (todas) return;
  // The full list replaces the table, so municipalities loaded earlier state by state are not
  // duplicated.
  FTabela.Clear();
  LerMunicipios(Baixar("/api/v1/localidades/municipios"), FTabela);
  for (auto& uf : UFs) uf->CidadesCarregadas = true;
  GravarCache();
}

void TOrvIBGE::CopiarResultado(int32_t AIndice) {
  // Cidades gets a copy, so later sorting of FTabela does not change the results.
  Cidades.Add(std::make_unique<TOrvIBGECidade>(FTabela[AIndice]));
}

int32_t TOrvIBGE::PesquisarCodigoMunicipio(int32_t ACodigo) {
  Cidades.Clear();
  if (ACodigo == 0) throw EOrvIBGEException("Código do Município deve ser informado");
  // Only the state in the code's first two digits is loaded, so 3550308 loads state 35.
  CarregarMunicipiosDaUF(CodUFDoMunicipio(ACodigo));
  const int32_t i = FTabela.BuscarPorCodigo(ACodigo);
  if (i >= 0) CopiarResultado(i);
  if (OnBuscaEfetuada) OnBuscaEfetuada(*this);
  return Cidades.Count();
}

int32_t TOrvIBGE::PesquisarNomeMunicipio(const std::string& ACidade, const std::string& AUF,
                                         bool AExata) {
  Cidades.Clear();
  if (Trim(ACidade).empty()) throw EOrvIBGEException("Nome do Município deve ser informado");
  const std::string sigla = UpperCase(Trim(AUF));
  if (!sigla.empty()) {
    if (UFs.Count() == 0) CarregarUFs();
    const int32_t iuf = UFs.BuscarPorSigla(sigla);
    if (iuf < 0) throw EOrvIBGEException(Formatar("UF %s não encontrada", AUF));
    CarregarMunicipiosDaUF(UFs[iuf].CodUF);
  } else {
    CarregarTodosMunicipios();
  }
  const std::string chave = NomeParaPesquisa(ACidade, FIgnorarCaixaEAcentos);
  // The walk starts at BuscarPorNome's first candidate and goes through the name-sorted table
  // while names keep matching. All matches are adjacent in that order.
  for (int32_t i = FTabela.BuscarPorNome(chave, AExata); i >= 0 && i < FTabela.Count(); ++i) {
    const TOrvIBGECidade& cidade = FTabela[i];
    const bool casa = AExata ? cidade.MunicipioPesquisa == chave
                             : cidade.MunicipioPesquisa.rfind(chave, 0) == 0;
    if (!casa) break;
    // The table may still hold other states' municipalities from earlier loads. When a UF is
    // given, those are skipped without ending the walk.
    if (!sigla.empty() && cidade.UF != sigla) continue;
    CopiarResultado(i);
    // An exact search stops at the first municipality it keeps.
    if (AExata) break;
  }
  if (OnBuscaEfetuada) OnBuscaEfetuada(*this);
  return Cidades.Count();
}

TMunicipioIBGE TOrvIBGE::MunicipioEncontrado(int32_t AIndice) const {
  const TOrvIBGECidade& c = Cidades[AIndice];
  return TMunicipioIBGE{c.CodMunicipio, c.UF, c.Municipio};
}

void TOrvIBGE::LerCache() {
  // The flag is set first, so a missing or unreadable cache is not tried again by later
  // CarregarUFs calls.
  FCacheLido = true;
  const std::string arquivo = CacheArquivo();
  if (arquivo.empty() && !OnLerCache) return;
  TStringList linhas;
  bool tratado = false;
  // The handler may fill linhas and set tratado, and then the file is not read.
  if (OnLerCache) OnLerCache(linhas, tratado);
  std::error_code ec;
  if (!tratado && !arquivo.empty() && std::filesystem::exists(arquivo, ec)) {
    // A file more than CacheDiasValidade days old is deleted and nothing is read from it. A value
    // of 0 or less means the cache never expires.
    if (CacheDiasValidade > 0 && DiasDesdeAlteracao(arquivo) > CacheDiasValidade)
      std::filesystem::remove(arquivo, ec);
    else
      linhas.SetText(LerArquivo(arquivo));
  }
  // With no lines, the tables in memory stay as they were.
  if (linhas.Count() == 0) return;
  UFs.Clear();
  FTabela.Clear();
  for (const std::string& linha : linhas.Strings) {
    if (EhLinhaDeUF(linha)) {
      TOrvIBGEUF uf;
      if (!uf.SetAsString(linha)) continue;  // "Linha de UF inválida": skipped
      // GravarCache writes a state line only right before that state's municipalities, so every
      // state read back from the cache is marked as loaded.
      uf.CidadesCarregadas = true;
      UFs.Add(std::make_unique<TOrvIBGEUF>(uf));
    } else {
      TOrvIBGECidade cidade;
      if (!cidade.SetAsString(linha)) continue;  // "Linha de Cidade inválida": skipped
      cidade.MunicipioPesquisa = NomeParaPesquisa(cidade.Municipio, FIgnorarCaixaEAcentos);
      FTabela.Add(std::make_unique<TOrvIBGECidade>(cidade));
    }
  }
}

void TOrvIBGE::GravarCache() {
  const std::string arquivo = CacheArquivo();
  if (arquivo.empty() && !OnGravarCache) return;
  // An empty table raises an exception rather than overwrite the cache with nothing.
  if (UFs.Count() == 0) throw EOrvIBGEException("Tabelas de UF não está na memória");
  if (FTabela.Count() == 0) throw EOrvIBGEException("Tabelas de Cidades não está na memória");
  TStringList linhas;
  // Municipality codes begin with their state's code, so sorting by code groups each state's
  // municipalities. A state line is written before the state's first municipality, and a state
  // with no municipalities gets no line.
  FTabela.Ordenar(ordCodigo);
  int32_t uf_atual = -1;
  for (const auto& cidade : FTabela) {
    if (cidade->CodUF != uf_atual) {
      uf_atual = cidade->CodUF;
      const int32_t i = UFs.BuscarPorCodigo(uf_atual);
      // A state code missing from UFs gets no line, but its municipalities are still written.
      if (i >= 0) linhas.Add(UFs[i].AsString());
    }
    linhas.Add(cidade->AsString());
  }
  bool tratado = false;
  // The handler may take the lines and set tratado, and then no file is written.
  if (OnGravarCache) OnGravarCache(linhas, tratado);
  if (!tratado && !arquivo.empty()) GravarTextoNoArquivo(arquivo, linhas.Text());
}

void RegistrarConsultaIBGE(const std::string& AURLServico) {
  // The factory keeps its own copy of the URL, and each object it makes gets that URL as
  // URLServico.
  RegistrarFabricaIBGE([AURLServico] {
    auto ibge = std::make_unique<TOrvIBGE>();
    ibge->URLServico = AURLServico;
    return ibge;
  });
}

}  // namespace orv

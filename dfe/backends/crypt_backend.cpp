// dfe/backends/crypt_backend.cpp
#include "dfe/backends/crypt_backend.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/backends/not_supported.h"
#include "dfe/dfe_ssl.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/date_time.h"
#include "foundation/util/file_stamp.h"
#include "foundation/util/files.h"

namespace orv {
namespace {

// The local date on which the file was last written; 0 when unknown.
TDateTime DataDoArquivo(const std::string& arquivo) {
  // When stat cannot read the file this returns 0 instead of raising. The written-today test in
  // CarregarCertificadoDaURLPFX then simply fails for that file.
  struct stat st {};
  if (stat(arquivo.c_str(), &st) != 0) return 0;
  std::tm local{};
  // Only the local year, month and day are kept. That lets the result be compared whole day
  // against whole day with DateOf(Now()).
  localtime_r(&st.st_mtime, &local);
  return EncodeDate(static_cast<uint16_t>(local.tm_year + 1900),
                    static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday));
}

// The file is read in binary mode, so the PFX bytes come back unchanged. A file that cannot be
// opened raises EFOpenError.
std::string LerArquivo(const std::string& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw EFOpenError("Não foi possível abrir o arquivo " + arquivo);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Puts a setting back when the scope ends, also on failure.
class TRestaurarUseCertificateHTTP {
 public:
  // The value is captured at construction and written back by the destructor. It is therefore
  // restored even when the guarded call throws.
  explicit TRestaurarUseCertificateHTTP(TDFeSSL& ssl) : FSSL(ssl), FAntes(ssl.UseCertificateHTTP) {}
  ~TRestaurarUseCertificateHTTP() { FSSL.UseCertificateHTTP = FAntes; }

 private:
  TDFeSSL& FSSL;
  bool FAntes;
};

}  // namespace

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : DFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

void* TDFeSSLCryptClass::ObterContextoCertificado() { return nullptr; }

std::string TDFeSSLCryptClass::ObterDadosPFX() { return DFeSSL.DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDoArquivoPFX() {
  const std::string arquivo = DFeSSL.ArquivoPFX();
  if (!std::filesystem::exists(arquivo))
    throw EOrvDFeException("Arquivo: " + arquivo + " não encontrado");
  // Stamped before it is read: a change while reading shows as a change.
  const TSeloArquivo selo = SeloDoArquivo(arquivo);
  DFeSSL.SetDadosPFX(LerArquivo(arquivo));
  // Records the file and the stamp taken before reading, so the facade can tell later whether the
  // file has changed since.
  DFeSSL.LembrarArquivoDosDadosPFX(arquivo, selo);
  // A derived back-end parses the bytes; the base version raises "não implementado".
  CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDaURLPFX() {
  const std::string cache = DFeSSL.ArquivoPFX();
  const std::string url = DFeSSL.URLPFX();

  // cnpjAnterior stays empty when there is no cache. In that case the CNPJ comparison after the
  // download is skipped.
  std::string cnpjAnterior;
  bool usarCache = false;
  // The stamp is taken before the cache is loaded, for the same reason as in
  // CarregarCertificadoDoArquivoPFX.
  const TSeloArquivo seloCache = SeloDoArquivo(cache);
  if (!cache.empty() && std::filesystem::exists(cache)) {
    // The cache is fully loaded so that its expiry date and CNPJ can be read.
    CarregarCertificadoDoArquivoPFX();
    LerDadosCertificado();
    cnpjAnterior = DadosCertificado.CNPJ;
    const TDateTime hoje = DateOf(Now());
    // trunc reduces both dates to whole days. Example: 16 days left gives 16 > 15, so the cache is
    // kept. With 15 days left it is kept only if the file was written today.
    usarCache = std::trunc(DadosCertificado.DataVencimento) - std::trunc(hoje) > 15 ||
                DataDoArquivo(cache) >= hoje;
  }
  if (usarCache) {
    DFeSSL.LembrarArquivoDosDadosPFX(cache, seloCache, url);
    return;
  }

  std::string dados;
  {
    TRestaurarUseCertificateHTTP restaurar(DFeSSL);
    // The certificate download itself is made without a client certificate. The guard restores
    // UseCertificateHTTP even if HTTPGet throws.
    DFeSSL.UseCertificateHTTP = false;
    dados = DFeSSL.HTTPGet(url);
  }
  // Only statuses 200 to 202 are accepted; for example, a 204 raises.
  const int32_t status = DFeSSL.CodigoRespostaHttp();
  if (status < 200 || status > 202)
    throw EOrvDFeException("Http erro " + std::to_string(status) + ", baixando Certificado de " +
                           url);
  const std::string invalido = "Certificado obtido de " + url + " é inválido";
  if (dados.empty()) throw EOrvDFeException(invalido);
  // Any failure while loading the downloaded bytes is reported as the single "é inválido" message.
  // LiberarCertificado first drops whatever the cache had loaded.
  try {
    DFeSSL.SetDadosPFX(dados);
    LiberarCertificado();
    CarregarCertificadoDeDadosPFX();
  } catch (const std::exception&) {
    throw EOrvDFeException(invalido);
  }
  // A certificate for another CNPJ is refused before the cache is touched, so the old cache file
  // stays on disk.
  if (!cnpjAnterior.empty() && DadosCertificado.CNPJ != cnpjAnterior)
    throw EOrvDFeException("CNPJ do Certificado obtido de " + url +
                           " é diferente do CNPJ atual");
  if (!cache.empty()) {
    // The old cache is removed before the new bytes are written. The stamp is taken after writing,
    // so it matches the new file.
    std::filesystem::remove(cache);
    GravarTextoNoArquivo(cache, dados);
    DFeSSL.LembrarArquivoDosDadosPFX(cache, SeloDoArquivo(cache), url);
  }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  throw EOrvDFeException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + NomeClasse());
}

// Each LevantarNaoSuportado call raises the "<operation> não suportado em: <class>" error.
// NomeClasse supplies the derived class's name.
void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() {
  LevantarNaoSuportado("CarregarCertificadoDeNumeroSerie", NomeClasse());
}

void TDFeSSLCryptClass::LerDadosCertificado() {}

void TDFeSSLCryptClass::LimparDados() {
  DadosCertificado.Clear();
  ListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::VersaoBiblioteca() { return ""; }

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) {
  LevantarNaoSuportado("CalcHash", NomeClasse());
}

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) {
  LevantarNaoSuportado("ValidarHash", NomeClasse());
}

// Clearing CertificadoLido makes the next CarregarCertificadoSeNecessario load the certificate
// again.
void TDFeSSLCryptClass::LiberarCertificado() {
  LimparDados();
  CertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() {
  LevantarNaoSuportado("SelecionarCertificado", NomeClasse());
}

void TDFeSSLCryptClass::LerCertificadosStore() {
  LevantarNaoSuportado("LerCertificadosStore", NomeClasse());
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) {
  LevantarNaoSuportado("CarregarCertificadoPublico", NomeClasse());
}

void TDFeSSLCryptClass::CarregarCertificadoConfigurado() {
  LiberarCertificado();
  LimparDados();
  // URLPFX comes first because its branch also reads ArquivoPFX as a cache. ArquivoPFX alone is
  // used only when neither URLPFX nor DadosPFX is set.
  if (!DFeSSL.URLPFX().empty())
    CarregarCertificadoDaURLPFX();
  else if (!DFeSSL.DadosPFX().empty())
    CarregarCertificadoDeDadosPFX();
  else if (!DFeSSL.ArquivoPFX().empty())
    CarregarCertificadoDoArquivoPFX();
  else if (!DFeSSL.NumeroSerie().empty())
    CarregarCertificadoDeNumeroSerie();
  else
    throw EOrvDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  LerDadosCertificado();
  // The flag is set only after loading and reading succeed. If either throws it stays false, and
  // the next CarregarCertificadoSeNecessario retries.
  CertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!CertificadoLido) CarregarCertificadoConfigurado();
}

}  // namespace orv

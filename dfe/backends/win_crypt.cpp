// dfe/backends/win_crypt.cpp
#include "dfe/backends/win_crypt.h"

#include "dfe/backends/openssl_certificate.h"
#include "dfe/backends/openssl_digest.h"
#include "dfe/cert_store/store_folders.h"
#include "dfe/dfe_ssl.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

// Serial texts compared with and without the zero byte that keeps a serial
// whose top bit is set positive: other tools print it without.
std::string SemByteDeSinal(const std::string& serie) {
  // For example, "0085AB" becomes "85AB", while "0012" and "00" stay as they are.
  if (serie.size() > 2 && serie.compare(0, 2, "00") == 0 && serie[2] >= '8') return serie.substr(2);
  return serie;
}

// These names are used only in the error message for an unsupported digest.
const char* NomeDoDigest(TSSLDgst d) {
  switch (d) {
    case dgstMD2: return "dgstMD2";
    case dgstMD4: return "dgstMD4";
    case dgstMD5: return "dgstMD5";
    case dgstRMD160: return "dgstRMD160";
    case dgstSHA: return "dgstSHA";
    case dgstSHA1: return "dgstSHA1";
    case dgstSHA256: return "dgstSHA256";
    case dgstSHA512: return "dgstSHA512";
  }
  return "";
}

}  // namespace

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { LimparDados(); }

TDFeWinCrypt::~TDFeWinCrypt() { LiberarCertificado(); }

// The store is opened once and kept until LiberarCertificado. The folder comes from the facade's
// location and name; an empty folder or a failed open raises with both.
void TDFeWinCrypt::AbrirStore() {
  if (StoreCertificados) return;
  const std::string pasta = PastaDoStore(DFeSSL.StoreLocation, DFeSSL.StoreName,
                                         DFeSSL.PastaStoreUsuario, DFeSSL.PastaStoreMaquina);
  TContextos certificados;
  if (pasta.empty() || !AbrirPastaDeCertificados(pasta, DFeSSL.Senha(), certificados))
    throw EOrvDFeException("TDFeWinCrypt. Erro ao abrir StoreName: " + DFeSSL.StoreName +
                           " Location: " + std::to_string(DFeSSL.StoreLocation));
  // The store is assigned only after a successful open, so a failure leaves it unset and a later
  // call tries again.
  StoreCertificados = std::move(certificados);
}

void TDFeWinCrypt::LerDadosDoContexto(const TContextoCertificado& Contexto,
                                      TDadosCertificado& Dados, bool ProvarChave) {
  LerDadosX509(Contexto.Certificado(), Dados);
  // The context's serial number replaces the one LerDadosX509 wrote, so it is written the same way
  // as in the store search.
  Dados.NumeroSerie = Contexto.NumeroSerie();
  // Keys of a store live in its files: in software.
  if (ProvarChave && Contexto.ChavePrivada() != nullptr) Dados.TipoChave = 1;
}

void* TDFeWinCrypt::ObterContextoCertificado() {
  CarregarCertificadoSeNecessario();
  return ContextoCertificado.get();
}

// The result is cached until LiberarCertificado. It is the facade's PFX when it has one, otherwise
// an export of the loaded context with the facade's password.
std::string TDFeWinCrypt::ObterDadosPFX() {
  if (DadosPFXCache.empty()) {
    CarregarCertificadoSeNecessario();
    DadosPFXCache = !DFeSSL.DadosPFX().empty()
                        ? DFeSSL.DadosPFX()
                        : ExportarDadosPFX(*ContextoCertificado, DFeSSL.Senha());
  }
  return DadosPFXCache;
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
  ContextoCertificado = ImportarDadosPFX(DFeSSL.DadosPFX(), DFeSSL.Senha());
  // The imported certificate becomes the store's only entry, so a later serial search looks only
  // at it.
  StoreCertificados = TContextos{ContextoCertificado};
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  AbrirStore();
  // Both sides drop the sign byte, so "0085AB" and "85AB" match.
  const std::string procurada = SemByteDeSinal(DFeSSL.NumeroSerie());
  for (const auto& contexto : *StoreCertificados) {
    // The first matching certificate in store order wins.
    if (SemByteDeSinal(contexto->NumeroSerie()) == procurada) {
      ContextoCertificado = contexto;
      return;
    }
  }
  throw EOrvDFeException("Certificado Série: \"" + DFeSSL.NumeroSerie() + "\", não encontrado!");
}

void TDFeWinCrypt::LerDadosCertificado() {
  // This raises when called before a certificate is loaded.
  if (!ContextoCertificado) throw EOrvDFeException("Certificado Digital não Carregado!");
  LerDadosDoContexto(*ContextoCertificado, DadosCertificado, true);
  CertificadoLido = true;
}

std::string TDFeWinCrypt::VersaoBiblioteca() {
  if (!IniciarOpenSSL()) return "Erro ao carregar bibliotecas do OpenSSL";
  const std::string caminho = CaminhoLibCrypto();
  // Keeps what follows the last '/' of the library path. With no '/', rfind gives npos, and npos +
  // 1 is 0, so the whole path is kept.
  return caminho.substr(caminho.rfind('/') + 1) + " " + VersaoOpenSSLTexto();
}

std::string TDFeWinCrypt::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  // RMD160 is refused before any stream is read.
  if (Digest == dgstRMD160)
    throw EOrvDFeException(std::string("Digest ") + NomeDoDigest(Digest) + " não suportado em " +
                           NomeClasse());
  EVP_PKEY* chave = nullptr;
  if (Assina) {
    CarregarCertificadoSeNecessario();
    if (!ContextoCertificado)
      throw Exception("Certificado não pode ser carregado po MS CryptoAPI");
    chave = ContextoCertificado->ChavePrivada();
    // What the store answers for a certificate without a private key.
    if (chave == nullptr)
      throw Exception("Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B");
  }
  // The signature keeps the key's full length, leading zero bytes included:
  // verifiers refuse a shorter one.
  return DigestOuAssinaturaOpenSSL(AStream, Digest, chave);
}

bool TDFeWinCrypt::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                               bool Assinado) {
  if (Digest == dgstRMD160)
    throw EOrvDFeException(std::string("Digest ") + NomeDoDigest(Digest) + " não suportado em " +
                           NomeClasse());
  // The configured certificate is loaded only when checking a signature with none held. A bare
  // digest uses no certificate.
  if (Assinado && !ContextoCertificado) CarregarCertificadoConfigurado();
  return ConferirDigestOuAssinaturaOpenSSL(AStream, Digest, Hash,
                                           Assinado ? ContextoCertificado->Certificado() : nullptr);
}

void TDFeWinCrypt::LiberarCertificado() {
  // The cached PFX is cleared with the context, so ObterDadosPFX rebuilds it for the next
  // certificate.
  ContextoCertificado.reset();
  StoreCertificados.reset();
  DadosPFXCache.clear();
  TDFeSSLCryptClass::LiberarCertificado();
}

std::string TDFeWinCrypt::SelecionarCertificado() {
  std::string serie;
  // Released before opening so the list comes from a freshly opened store, and again after, so
  // only the chosen serial is loaded.
  LiberarCertificado();
  AbrirStore();
  if (DFeSSL.DialogoSelecaoCertificado) {
    TListaCertificados lista;
    for (const auto& contexto : *StoreCertificados)
      LerDadosDoContexto(*contexto, lista.Novo(), false);
    const int32_t escolhido = DFeSSL.DialogoSelecaoCertificado(
        "Selecione um Certificado", "Selecione o Certificado que deseja utilizar:", lista);
    // A negative or out-of-range index (e.g. a cancelled dialog) leaves the serial empty, so
    // nothing is loaded and "" is returned.
    if (escolhido >= 0 && static_cast<size_t>(escolhido) < StoreCertificados->size())
      serie = (*StoreCertificados)[static_cast<size_t>(escolhido)]->NumeroSerie();
  }
  LiberarCertificado();
  if (!serie.empty()) {
    DFeSSL.SetNumeroSerie(serie);
    CarregarCertificadoConfigurado();
  }
  return serie;
}

void TDFeWinCrypt::LerCertificadosStore() {
  ListaCertificados.Clear();
  // A store that was closed before the call is closed again afterwards.
  const bool estavaAberto = StoreCertificados.has_value();
  AbrirStore();
  for (const auto& contexto : *StoreCertificados)
    LerDadosDoContexto(*contexto, ListaCertificados.Novo(), false);
  if (!estavaAberto) StoreCertificados.reset();
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  LiberarCertificado();
  X509* certificado = LerX509DeBase64(DadosX509Base64);
  if (certificado == nullptr) return false;
  // The context has no private key and no chain, so TipoChave stays unset and a signing CalcHash
  // raises the missing-key error.
  ContextoCertificado =
      std::make_shared<TContextoCertificado>(certificado, nullptr, std::vector<X509*>{});
  LerDadosDoContexto(*ContextoCertificado, DadosCertificado, false);
  // Success also requires a non-empty subject name.
  return !DadosCertificado.SubjectName().empty();
}

}  // namespace orv

// dfe/backends/win_crypt.h - the crypto back-end on certificate stores
// (dfe/cert_store/): the working certificate from a store by serial number,
// picked in the selection dialog, or from PKCS#12 data; store listings;
// export as PKCS#12. Digests and signatures go through OpenSSL.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "dfe/backends/crypt_backend.h"
#include "dfe/cert_store/certificate_store.h"

namespace orv {

class TDFeWinCrypt : public TDFeSSLCryptClass {
 public:
  explicit TDFeWinCrypt(TDFeSSL& ADFeSSL);
  ~TDFeWinCrypt() override;

  // The working certificate, or none.
  std::shared_ptr<TContextoCertificado> ContextoCertificado;
  // The store open now (the one the certificate was found in), or none.
  std::optional<TContextos> StoreCertificados;
  // What ObterDadosPFX handed out; empty until asked.
  std::string DadosPFXCache;

  // The working certificate's context (a TContextoCertificado), loaded when
  // needed.
  void* ObterContextoCertificado() override;
  // The facade's DadosPFX, or else the working certificate exported as
  // PKCS#12 under the facade's password.
  std::string ObterDadosPFX() override;
  void CarregarCertificadoDeDadosPFX() override;
  // The certificate of the store whose serial number is the facade's; the
  // leading zero byte of a serial with the top bit set may be left out.
  void CarregarCertificadoDeNumeroSerie() override;
  void LerDadosCertificado() override;
  std::string VersaoBiblioteca() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado) override;
  void LiberarCertificado() override;
  // The serial number picked in the facade's dialog, which then becomes
  // the working certificate; empty when cancelled (or without a dialog).
  std::string SelecionarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  std::string NomeClasse() const override { return "TDFeWinCrypt"; }

 private:
  void AbrirStore();
  // Fills the data from a context; with ProvarChave also TipoChave.
  void LerDadosDoContexto(const TContextoCertificado& Contexto, TDadosCertificado& Dados,
                          bool ProvarChave);
};

}  // namespace orv

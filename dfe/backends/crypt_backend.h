// dfe/backends/crypt_backend.h - the crypto back-end of the security facade:
// certificate loading and data, digests and signatures. This base class
// loads what every back-end loads alike (files, addresses) and refuses the
// rest with "<operation> não suportado em: <class>".
#pragma once
#include <iosfwd>
#include <string>

#include "dfe/certificate_data.h"
#include "foundation/conversions/general_enums.h"  // TSSLDgst

namespace orv {

class TDFeSSL;

class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  TDadosCertificado DadosCertificado;
  TListaCertificados ListaCertificados;
  TDFeSSL& DFeSSL;
  bool CertificadoLido = false;

  // The platform's certificate context; none here.
  virtual void* ObterContextoCertificado();
  // The facade's DadosPFX.
  virtual std::string ObterDadosPFX();
  // Reads the file named by the facade's ArquivoPFX into its DadosPFX and
  // loads that. Raises "Arquivo: <name> não encontrado" when it is missing.
  virtual void CarregarCertificadoDoArquivoPFX();
  // Downloads URLPFX, with ArquivoPFX as a local cache (kept while the
  // certificate has more than 15 days left, or was written today).
  virtual void CarregarCertificadoDaURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void LerDadosCertificado();
  virtual void LimparDados();
  virtual std::string VersaoBiblioteca();
  // Raw digest of the stream, or its RSA signature when Assina.
  virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
  virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                           bool Assinado);
  virtual void LiberarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

  // The configured source, the first one set of URLPFX, DadosPFX, ArquivoPFX
  // and NumeroSerie, is loaded and its data read.
  void CarregarCertificadoConfigurado();
  void CarregarCertificadoSeNecessario();

  // The class name in the "not supported" messages.
  virtual std::string NomeClasse() const { return "TDFeSSLCryptClass"; }
};

}  // namespace orv

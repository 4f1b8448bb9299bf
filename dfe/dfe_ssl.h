// dfe/dfe_ssl.h - TDFeSSL, the one object through which the fiscal-document
// layer uses certificates, digests, XML signatures, schema validation and
// HTTPS. It keeps the settings and hands the work to three back-ends chosen
// by SSLCryptLib, SSLHttpLib and SSLXmlSignLib.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/cert_store/store_folders.h"
#include "dfe/masked_password.h"
#include "dfe/ssl_types.h"
#include "foundation/compression/compression.h"
#include "foundation/util/date_time.h"
#include "foundation/util/file_stamp.h"

namespace orv {

class TDadosCertificado;
class TListaCertificados;
class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;
class TDFeSendThread;

// Called before signing with a copy of the XML; a copy that comes back
// changed is taken as the signed XML.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement,
                       const std::string& infElement, const std::string& SignatureNode,
                       const std::string& SelectionNamespaces, const std::string& IdSignature)>;

// Shows the certificates of a store with a title and a prompt; returns the
// index of the one picked, or -1 when the user cancels.
using TDialogoSelecaoCertificado = std::function<int32_t(
    const std::string& Titulo, const std::string& Texto, const TListaCertificados& Certificados)>;

class TDFeSSL {
 public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  TDFeSSLAntesDeAssinar AntesDeAssinar;
  std::string NameSpaceURI;
  std::string ProxyHost;
  std::string ProxyPass;
  std::string ProxyPort;
  std::string ProxyUser;
  TSSLType SSLType = LT_TLSv1_2;
  TSSLStoreLocation StoreLocation = slCurrentUser;
  std::string StoreName = "My";
  // The certificate stores' folders, of the machine (slLocalMachine) and of
  // the user (every other location); a store is their subfolder StoreName.
  std::string PastaStoreUsuario = PastaPadraoStoreUsuario();
  std::string PastaStoreMaquina = PastaPadraoStoreMaquina();
  // The store's selection dialog; without one nothing is picked.
  TDialogoSelecaoCertificado DialogoSelecaoCertificado;
  int32_t TimeOut = 5000;  // milliseconds
  bool TimeOutPorThread = false;
  bool UseCertificateHTTP = true;  // present the client certificate in HTTPS
  TSSLDgst SSLDgst = dgstSHA1;
  // PEM file of CAs trusted for HTTPS servers beside the system's (the tax
  // authorities' ICP-Brasil roots are not among them); empty for none.
  std::string ArquivoCA;
  // The most bytes of an answer's body an exchange takes, as the HTTP
  // client's; a longer answer ends the exchange as it arrives ("Resposta
  // maior que o limite de N bytes"). 0 for no limit.
  size_t TamanhoMaximoResposta = kLimiteDescompactacaoPadrao;

  // Certificate sources. Setting one (not empty) empties its competitors and
  // releases a loaded certificate. Loading takes the first one set of
  // URLPFX, DadosPFX, ArquivoPFX and NumeroSerie.
  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& AValue);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  const std::string& DadosPFX() const { return FDadosPFX; }  // PFX bytes
  void SetDadosPFX(const std::string& AValue);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  // Stored without spaces, upper-cased.
  void SetNumeroSerie(const std::string& AValue);
  // Held masked; a new password releases a loaded certificate.
  std::string Senha() const { return FSenha.Senha(); }
  void SetSenha(const std::string& AValue);

  // Back-end choices. A refused choice raises EOrvDFeException and keeps
  // the back-end in use.
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib AValue);

  TDFeSSLCryptClass& ClasseCripto() { return *FClasseCripto; }
  TDFeSSLHttpClass& ClasseHttp() { return *FClasseHttp; }
  TDFeSSLXmlSignClass& ClasseAssinaturaXml() { return *FClasseAssinaturaXml; }
  // Serialises HTTP exchanges.
  std::mutex& Trava() { return FTrava; }

  // The signed XML. A UTF-8 declaration of the input is kept in front of
  // the result.
  std::string AssinarXml(const std::string& ConteudoXML, const std::string& docElement,
                         const std::string& infElement, const std::string& SignatureNode = "",
                         const std::string& SelectionNamespaces = "",
                         const std::string& IdSignature = "", const std::string& IdAttr = "",
                         const std::string& IdSignatureValue = "");
  bool ValidarXmlComSchema(const std::string& ConteudoXML, const std::string& ArqSchema,
                           std::string& MsgErro);

  // Digest (or signature when Assina) of the stream's or the text's bytes.
  // A null stream raises "Stream inválido", an empty one "Stream vazio".
  std::string CalcHash(std::istream* AStream, TSSLDgst Digest,
                       TFormatoHash Saida = fhHexadecimal, bool Assina = false);
  std::string CalcHash(const std::string& AText, TSSLDgst Digest,
                       TFormatoHash Saida = fhHexadecimal, bool Assina = false);
  // True when Hash holds the digest, or is the signature when Assinado.
  bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);
  bool ValidarHash(const std::string& AText, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);

  void CarregarCertificadoSeNecessario();
  void LiberarCertificado();
  // A certificate read from a file (ArquivoPFX, or URLPFX's cache) is kept
  // while its sources and password stay the same. This releases it when
  // that file has changed on disk since it was read (replaced, written
  // again or removed), and names the file (and address) as the sources
  // again, so that the next use reads the file anew.
  void LiberarCertificadoSeArquivoMudou();
  // For the crypto back-ends: the facade's DadosPFX are the bytes of
  // `Arquivo`, which had the stamp `Selo` when they were read, and came
  // from `URL` when it is not empty. Any later change of DadosPFX forgets it.
  void LembrarArquivoDosDadosPFX(const std::string& Arquivo, const TSeloArquivo& Selo,
                                 const std::string& URL = "");
  // Loads a public certificate (DER in Base64); false for an empty text or
  // data that is no certificate.
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  // Raises when the document's CNPJ and the certificate's differ in their
  // first 8 digits (the company root). A CPF, or a certificate without a
  // 14-digit CNPJ, is not checked.
  void ConferirCNPJComCertificado(const std::string& CNPJDocumento);
  TDateTime DataVencimentoCertificado();
  std::string CNPJDoCertificado();
  bool CertificadoLido() const;
  TDadosCertificado& DadosCertificado();
  void* ObterContextoCertificado();

  // One exchange (POST with a body, GET without) through the HTTP back-end:
  // on the caller's thread under Trava, or with TimeOutPorThread on a send
  // thread that is given up (and aborted) when TimeOut's whole seconds have
  // passed. An empty MIME type is sent as "application/soap+xml;
  // charset=utf-8". With LevantarErroHttp a status outside 200..202 fails.
  std::string EnviarRequisicao(const std::string& ConteudoXML, const std::string& AURL,
                               const std::string& ASoapAction, const std::string& AMimeType = "",
                               const std::string& AAuthorization = "",
                               bool LevantarErroHttp = true);
  // The body of a GET of the URL; the status is not judged.
  std::string HTTPGet(const std::string& AURL);
  int32_t CodigoRespostaHttp() const;
  int32_t CodigoErroInterno() const;

 protected:
  // Puts a back-end of the caller's in place of the chosen one (a stand-in
  // transport, for instance).
  void TrocarClasseHttp(std::unique_ptr<TDFeSSLHttpClass> AClasse);

 private:
  void LiberarSeLido();
  // Stores a certificate source; one that is not empty empties its
  // competitors. A change releases the loaded certificate.
  void DefinirFonte(std::string& AFonte, const std::string& AValue,
                    std::initializer_list<std::string*> AConcorrentes);

  std::string FURLPFX;
  std::string FArquivoPFX;
  std::string FDadosPFX;
  std::string FNumeroSerie;
  // Where DadosPFX were read from (LembrarArquivoDosDadosPFX); Arquivo is
  // empty when they were not read from a file.
  struct TOrigemPFX {
    std::string Arquivo;
    TSeloArquivo Selo;
    std::string URL;
  } FOrigemPFX;
  TSenhaMascarada FSenha;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  std::unique_ptr<TDFeSSLCryptClass> FClasseCripto;
  std::unique_ptr<TDFeSSLHttpClass> FClasseHttp;
  std::unique_ptr<TDFeSSLXmlSignClass> FClasseAssinaturaXml;
  std::mutex FTrava;
  // Send threads given up at their deadline: they still use this facade,
  // so it waits for them before it goes.
  std::vector<std::unique_ptr<TDFeSendThread>> FEnviosAbandonados;
};

}  // namespace orv

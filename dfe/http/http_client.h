// dfe/http/http_client.h - TOrvHTTP, a general HTTP(S) client component:
// URL built from path segments and query parameters, redirects followed,
// compressed bodies decoded, a levelled log, and EOrvHTTPError for any
// final status outside 200..299 or a transfer that failed (a body cut short
// or beyond TamanhoMaximoResposta). Servers' certificates are verified against
// the system's CAs.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "dfe/http/curl_transfer.h"
#include "dfe/http/url_helpers.h"
#include "dfe/masked_password.h"
#include "foundation/base/component.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/log.h"
#include "foundation/base/string_list.h"
#include "foundation/compression/compression.h"

namespace orv {

enum THttpContentEncodingCompress : uint8_t { ecGzip, ecCompress, ecDeflate };
using THttpContentsEncodingCompress = std::bitset<3>;  // indexed by the enumeration

using TOrvOnAntesAbrirHTTP = std::function<void(std::string& AURL)>;

class EOrvHTTPError : public Exception {
 public:
  using Exception::Exception;
};

// "gzip", "compress" or "deflate".
std::string ContentEncodingCompressToString(THttpContentEncodingCompress aValue);
// The decompressed content when the bytes start like gzip, zlib or zip;
// otherwise the bytes as they are. Content beyond ALimite bytes, or broken
// compressed data, raises EDecompressionError.
std::string DecompressStream(const std::string& aStream,
                             size_t ALimite = kLimiteDescompactacaoPadrao);

// The request being built and the last response (the platform client).
struct TOrvHTTPSend {
  TStringList Headers;  // request header lines
  std::string Document;  // request body
  int32_t ResultCode = 0;
  std::string ResultString;  // the status line's reason text
  TStringList ResponseHeaders;
  std::string ResponseDocument;
  int32_t SockLastError = 0;  // the transport's error code, 0 when none
  std::string SockLastErrorDesc;
  // Empties the request and the response.
  void Clear();
};

class TOrvHTTP : public TOrvComponent {
 public:
  explicit TOrvHTTP(TComponent* AOwner = nullptr);

  std::string ProxyHost;
  std::string ProxyPort = "8080";
  std::string ProxyUser;
  std::string ProxyPass;
  int32_t TimeOut = 90000;  // milliseconds; applied when above 0
  // The most bytes of a response body, as received and once decompressed:
  // a longer one fails the request, so a server cannot exhaust the memory.
  size_t TamanhoMaximoResposta = kLimiteDescompactacaoPadrao;
  THttpContentsEncodingCompress ContentsEncodingCompress;
  std::string ArqLOG;    // no file log while empty
  uint8_t NivelLog = 0;  // lines above this level are not written
  TOrvGravarLog OnQuandoGravarLog;
  TOrvOnAntesAbrirHTTP OnAntesAbrirHTTP;
  // Told true when a request starts and false when it ends, errors
  // included (the program shows a busy cursor); empty by default.
  std::function<void(bool Ocupado)> OnOcupado;

  // Client certificate: a file or content of each kind; setting one empties
  // the other (file names are trimmed).
  const std::string& ArquivoCertificado() const { return FArquivoCertificado; }
  void SetArquivoCertificado(const std::string& AValue);
  const std::string& ArquivoChavePrivada() const { return FArquivoChavePrivada; }
  void SetArquivoChavePrivada(const std::string& AValue);
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  const std::string& Certificado() const { return FCertificado; }
  void SetCertificado(const std::string& AValue);
  const std::string& ChavePrivada() const { return FChavePrivada; }
  void SetChavePrivada(const std::string& AValue);
  const std::string& PFX() const { return FPFX; }
  void SetPFX(const std::string& AValue);
  // Held masked.
  std::string SenhaPFX() const { return FSenhaPFX.Senha(); }
  void SetSenhaPFX(const std::string& AValue) { FSenhaPFX.Definir(AValue); }

  TOrvHTTPSend HTTPSend;
  std::string RespHTTP;
  int32_t HTTPResultCode = 0;
  std::string URL;  // of the request in progress
  TStringList URLPathParams;
  TOrvHTTPQueryParams URLQueryParams;

  virtual bool UsaPFX(const std::string& AMethod, const std::string& AURL);
  virtual bool UsaCertificado(const std::string& AMethod, const std::string& AURL);
  virtual bool UsaChavePrivada(const std::string& AMethod, const std::string& AURL);
  // Whether RespHTTP is UTF-8, by its content type or its declaration.
  virtual bool RespIsUTF8();
  virtual void HTTPGet(const std::string& AURL);
  // With the headers and body already in HTTPSend.
  virtual void HTTPPost(const std::string& AURL);
  virtual void HTTPPost(const std::string& AURL, const std::string& APostData);
  virtual void HTTPMethod(const std::string& AMethod, const std::string& AURL);

  // The trimmed value of the first response header line starting with
  // aHeader (exact case, colon included: "Location:").
  std::string GetHeaderValue(const std::string& aHeader) const;

 protected:
  void GravaLog(const std::string& AString, uint8_t ANivel);

 private:
  // One request of HTTPMethod (the first, or a redirect's without the body).
  void Enviar(const std::string& AMethod, bool ComCorpo);

  std::string FArquivoCertificado, FArquivoChavePrivada, FArquivoPFX;
  std::string FCertificado, FChavePrivada, FPFX;
  TSenhaMascarada FSenhaPFX;
  TCertificadoCliente FCertificadoTLS;  // of the request in progress
};

}  // namespace orv

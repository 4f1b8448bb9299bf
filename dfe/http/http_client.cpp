// dfe/http/http_client.cpp
#include "dfe/http/http_client.h"

#include <sstream>

#include "dfe/http/curl_transfer.h"
#include "dfe/openssl/pem_text.h"
#include "foundation/compression/compression.h"
#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"

namespace orv {
namespace {

// At most this many redirects are followed after the first request. If the limit is reached on a
// redirect status, that status is the final answer and, not being 2xx, raises EOrvHTTPError.
constexpr int kMaxRedirecionamentos = 11;

// Only these four statuses make HTTPMethod follow Location. Any other 3xx ends the loop as the
// final status.
bool EhRedirecionamento(int32_t codigo) {
  return codigo == 301 || codigo == 302 || codigo == 303 || codigo == 307;
}

// The certificate or key as TLS takes it: PEM text as its DER bytes.
void ConteudoParaTLS(const std::string& conteudo, std::string& bytes, std::string& tipo) {
  // Both branches set the type to "DER", whatever TipoCertificado or TipoChave held before. PEM
  // text is turned into DER, and other content is passed through byte for byte.
  if (EhTextoPEM(conteudo)) {
    bytes = ConverterPEMparaDER(conteudo);
    tipo = "DER";
  } else {
    bytes = conteudo;
    tipo = "DER";
  }
}

// Sizes only: certificate, key and PFX contents never go to the log.
std::string Tamanho(const char* tipo, const std::string& conteudo) {
  // An empty content logs as an empty string. For example, 1200 bytes of PFX give "<PFX, 1200
  // bytes>".
  return conteudo.empty() ? "" : "<" + std::string(tipo) + ", " + std::to_string(conteudo.size()) + " bytes>";
}

}  // namespace

std::string ContentEncodingCompressToString(THttpContentEncodingCompress aValue) {
  switch (aValue) {
    case ecGzip: return "gzip";
    case ecCompress: return "compress";
    case ecDeflate: return "deflate";
  }
  // A value outside the enumeration gives an empty string.
  return "";
}

std::string DecompressStream(const std::string& aStream, size_t ALimite) {
  std::istringstream stream(aStream);
  // Bytes that do not look compressed come back unchanged, so a Content-Encoding header that does
  // not match the body does not fail the request.
  if (DetectarFormatoCompactacao(stream) == cmpDesconhecido) return aStream;
  return DeCompress(aStream, ALimite);
}

// Request headers are emptied too, so callers must add their own headers after Clear. HTTPGet
// clears first, and then HTTPMethod adds Accept-Encoding and Accept-Charset.
void TOrvHTTPSend::Clear() {
  Headers.Clear();
  Document.clear();
  ResultCode = 0;
  ResultString.clear();
  ResponseHeaders.Clear();
  ResponseDocument.clear();
  SockLastError = 0;
  SockLastErrorDesc.clear();
}

TOrvHTTP::TOrvHTTP(TComponent* AOwner) : TOrvComponent(AOwner) {}

// Each file setter trims the name and empties the matching in-memory content, and each content
// setter below empties the file name. At most one of the two is set, and the Usa* checks and
// HTTPMethod pick whichever it is.
void TOrvHTTP::SetArquivoCertificado(const std::string& AValue) {
  FArquivoCertificado = Trim(AValue);
  FCertificado.clear();
}
void TOrvHTTP::SetArquivoChavePrivada(const std::string& AValue) {
  FArquivoChavePrivada = Trim(AValue);
  FChavePrivada.clear();
}
void TOrvHTTP::SetArquivoPFX(const std::string& AValue) {
  FArquivoPFX = Trim(AValue);
  FPFX.clear();
}
void TOrvHTTP::SetCertificado(const std::string& AValue) {
  FCertificado = AValue;
  FArquivoCertificado.clear();
}
void TOrvHTTP::SetChavePrivada(const std::string& AValue) {
  FChavePrivada = AValue;
  FArquivoChavePrivada.clear();
}
void TOrvHTTP::SetPFX(const std::string& AValue) {
  FPFX = AValue;
  FArquivoPFX.clear();
}

// The method and URL are not used here; an override may decide per request. The result is true
// when either the content or the file is set.
bool TOrvHTTP::UsaPFX(const std::string&, const std::string&) {
  return !FPFX.empty() || !FArquivoPFX.empty();
}
bool TOrvHTTP::UsaCertificado(const std::string&, const std::string&) {
  return !FCertificado.empty() || !FArquivoCertificado.empty();
}
bool TOrvHTTP::UsaChavePrivada(const std::string&, const std::string&) {
  return !FChavePrivada.empty() || !FArquivoChavePrivada.empty();
}

void TOrvHTTP::GravaLog(const std::string& AString, uint8_t ANivel) {
  // Higher levels are more detailed. With NivelLog 2, lines at levels 0, 1 and 2 are written and
  // lines at levels 3 and 4 are dropped.
  if (NivelLog < ANivel) return;
  bool tratado = false;
  // The handler may set tratado to take the line itself, and then nothing goes to ArqLOG.
  if (OnQuandoGravarLog) OnQuandoGravarLog(AString, tratado);
  if (!tratado && !ArqLOG.empty())
    AnexarLinhaDeLog(ArqLOG, FormatDateTimeBr(Now(), "dd/mm/yy hh:nn:ss:zzz") + " - " + AString);
}

std::string TOrvHTTP::GetHeaderValue(const std::string& aHeader) const {
  // This is a prefix match with exact case, so "Location:" does not match a "location:" line. The
  // free GetHeaderValue compares without regard to case.
  for (const std::string& linha : HTTPSend.ResponseHeaders.Strings)
    if (linha.compare(0, aHeader.size(), aHeader) == 0) return Trim(linha.substr(aHeader.size()));
  return "";
}

bool TOrvHTTP::RespIsUTF8() {
  // An empty body is never reported as UTF-8, whatever the header says.
  if (RespHTTP.empty()) return false;
  const std::string tipo = LowerCase(GetHeaderValue("Content-Type:"));
  if (tipo.find("utf-8") != std::string::npos) return true;
  if (tipo.find("xhtml+xml") != std::string::npos) return DeclaracaoXMLemUTF8(RespHTTP);
  // For other HTML, the text charset="utf-8" must appear between "<head>" and "</head>" of the
  // lower-cased body. If either tag is missing, the result is false.
  if (tipo.find("html") != std::string::npos) {
    const std::string corpo = LowerCase(RespHTTP);
    const size_t inicio = corpo.find("<head>");
    const size_t fim = inicio == std::string::npos ? inicio : corpo.find("</head>", inicio);
    return fim != std::string::npos &&
           corpo.substr(inicio, fim - inicio).find("charset=\"utf-8\"") != std::string::npos;
  }
  return false;
}

void TOrvHTTP::HTTPGet(const std::string& AURL) {
  // HTTPGet empties HTTPSend first, so neither a body nor headers from a previous call are sent.
  HTTPSend.Clear();
  HTTPMethod("GET", AURL);
}

// Unlike the other overloads, this one does not clear HTTPSend, so the headers and Document set by
// the caller are sent.
void TOrvHTTP::HTTPPost(const std::string& AURL) { HTTPMethod("POST", AURL); }

void TOrvHTTP::HTTPPost(const std::string& AURL, const std::string& APostData) {
  HTTPSend.Clear();
  HTTPSend.Document = APostData;
  // The body is logged at level 0, so it is written whenever a handler or ArqLOG takes the log.
  GravaLog("Req.Body: " + APostData, 0);
  HTTPPost(AURL);
}

namespace {

// This is a scope guard: OnOcupado(true) runs on construction and OnOcupado(false) on destruction.
// The false call therefore also happens when HTTPMethod throws.
class TOcupado {
 public:
  explicit TOcupado(const std::function<void(bool)>& aviso) : FAviso(aviso) {
    if (FAviso) FAviso(true);
  }
  ~TOcupado() {
    if (FAviso) FAviso(false);
  }

 private:
  // The guard keeps only a reference, so the std::function must outlive it. HTTPMethod passes its
  // own member OnOcupado.
  const std::function<void(bool)>& FAviso;
};

}  // namespace

void TOrvHTTP::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  const TOcupado ocupado(OnOcupado);
  RespHTTP.clear();
  URL = AURL;

  std::string encodings;
  // With the gzip and deflate bits set, this builds "gzip, deflate", in enumeration order. No
  // header is added when no bit is set.
  for (auto e : {ecGzip, ecCompress, ecDeflate})
    if (ContentsEncodingCompress.test(e))
      encodings += (encodings.empty() ? "" : ", ") + ContentEncodingCompressToString(e);
  if (!encodings.empty()) HTTPSend.Headers.Add("Accept-Encoding:" + encodings);

  for (const std::string& segmento : URLPathParams.Strings)
    URL = URLWithDelim(URL) + URLWithoutDelim(EncodeURLElement(segmento));
  const std::string query = URLQueryParams.AsURL();
  if (!query.empty()) URL += "?" + query;
  HTTPSend.Headers.Add("Accept-Charset: utf-8;q=*;q=0.7");
  // The handler gets URL by reference and may change it. The log and every request use the changed
  // value.
  if (OnAntesAbrirHTTP) OnAntesAbrirHTTP(URL);

  GravaLog("HTTPMethod( " + AMethod + ", URL: " + URL + " )", 0);
  GravaLog(" - Req.Headers: " + HTTPSend.Headers.Text(), 3);

  // Client certificate: the PFX, else the certificate and its key.
  TCertificadoCliente& cert = FCertificadoTLS;
  // The certificate data is reset on every call, so data from an earlier request is never sent
  // once the Usa* checks return false.
  cert = TCertificadoCliente{};
  std::string certificadoLog;
  std::string arquivoCertificadoLog, arquivoChaveLog;
  // The PFX takes precedence: when UsaPFX is true, the separate certificate and key are not used.
  // Within each kind, content wins over a file name.
  if (UsaPFX(AMethod, URL)) {
    if (!FPFX.empty())
      cert.PFX = FPFX;
    else
      cert.ArquivoPFX = FArquivoPFX;
    cert.Senha = SenhaPFX();
    certificadoLog = Tamanho("PFX", cert.PFX);
    arquivoCertificadoLog = cert.ArquivoPFX;
  } else {
    if (UsaCertificado(AMethod, URL)) {
      if (!FCertificado.empty())
        ConteudoParaTLS(FCertificado, cert.Certificado, cert.TipoCertificado);
      else
        cert.ArquivoCertificado = FArquivoCertificado;
      certificadoLog = Tamanho("certificado", cert.Certificado);
      arquivoCertificadoLog = cert.ArquivoCertificado;
    }
    if (UsaChavePrivada(AMethod, URL)) {
      if (!FChavePrivada.empty())
        ConteudoParaTLS(FChavePrivada, cert.ChavePrivada, cert.TipoChave);
      else
        cert.ArquivoChavePrivada = FArquivoChavePrivada;
      // SenhaPFX also serves as the password of a separate private key.
      cert.Senha = SenhaPFX();
      arquivoChaveLog = cert.ArquivoChavePrivada;
    }
  }
  // Only sizes and file names are logged, at level 4; the contents themselves are never logged.
  GravaLog("\r\nHttp.Sock.SSL.Certificate: " + certificadoLog + "\r\n" +
               "Http.Sock.SSL.CertificateFile: " + arquivoCertificadoLog + "\r\n" +
               "Http.Sock.SSL.PrivateKeyFile: " + arquivoChaveLog + "\r\n",
           4);

  // The headers are copied before the first send because each redirect clears HTTPSend and must
  // send the same headers again.
  const TStringList cabecalhos = HTTPSend.Headers;
  Enviar(AMethod, true);
  for (int seguidos = 0; EhRedirecionamento(HTTPSend.ResultCode) && seguidos < kMaxRedirecionamentos;
       ++seguidos) {
    std::string destino = GetHeaderValue("Location:");
    // Anything from the first ";" onward is dropped from Location before it is resolved.
    destino = Trim(destino.substr(0, destino.find(';')));
    if (IsAbsoluteURL(destino))
      URL = destino;
    else if (IsRelativeToRoot(destino))
      URL = GetURLRoot(URL) + destino;
    else
      URL = GetURLBasePath(URL) + destino;
    // The status is saved here because HTTPSend.Clear below resets ResultCode.
    const int32_t codigo = HTTPSend.ResultCode;
    HTTPSend.Clear();
    HTTPSend.Headers = cabecalhos;
    // A 303 always becomes GET, while 301 and 302 become GET only after a POST. A 307 keeps the
    // method. No redirected request carries the body, because ComCorpo is false.
    const bool vira = codigo == 303 || ((codigo == 301 || codigo == 302) && AMethod == "POST");
    Enviar(vira ? "GET" : AMethod, false);
  }

  // After the loop this is the code of the last response. If the redirect limit was hit, it is
  // still a redirect status.
  HTTPResultCode = HTTPSend.ResultCode;
  GravaLog("  ResultCode: " + std::to_string(HTTPResultCode) + " - " + HTTPSend.ResultString, 2);
  if (HTTPSend.SockLastError != 0)
    GravaLog("  Sock.LastError: " + std::to_string(HTTPSend.SockLastError) + " - " +
                 HTTPSend.SockLastErrorDesc,
             4);

  // The free function is used here, so this look-up ignores case.
  const std::string encoding = orv::GetHeaderValue("Content-Encoding:", HTTPSend.ResponseHeaders);
  if (encoding.find("gzip") != std::string::npos || encoding.find("compress") != std::string::npos ||
      encoding.find("deflate") != std::string::npos) {
    GravaLog("    Decompress Content", 3);
    // TamanhoMaximoResposta also caps the decompressed size. Oversized or broken data throws
    // EDecompressionError out of HTTPMethod.
    RespHTTP = DecompressStream(HTTPSend.ResponseDocument, TamanhoMaximoResposta);
  } else {
    RespHTTP = HTTPSend.ResponseDocument;
  }
  GravaLog("  Resp.Body: \r\n" + RespHTTP, 3);

  // A transfer that failed after a 2xx status left a partial body.
  if (HTTPResultCode >= 200 && HTTPResultCode <= 299 && HTTPSend.SockLastError == 0) return;
  // The message names AURL as the caller gave it, not the URL after any redirects.
  const std::string erro = "Erro HTTP: " + std::to_string(HTTPResultCode) + " " +
                           HTTPSend.ResultString + "\r\n" + "Socket Error: " +
                           std::to_string(HTTPSend.SockLastError) + " " +
                           HTTPSend.SockLastErrorDesc + "\r\n" + "URL: " + AURL + "\r\n\r\n" +
                           "Resposta HTTP:\r\n" + AjustaLinhas(RespHTTP, 80, 20);
  GravaLog(erro, 0);
  throw EOrvHTTPError(erro);
}

void TOrvHTTP::Enviar(const std::string& AMethod, bool ComCorpo) {
  TPedidoHttp pedido;
  pedido.Metodo = AMethod;
  pedido.URL = URL;
  // All request headers go with every request, but the body goes only when ComCorpo is true, which
  // is the first request.
  pedido.Cabecalhos = HTTPSend.Headers.Strings;
  if (ComCorpo) pedido.Corpo = HTTPSend.Document;
  pedido.FecharConexao = false;
  pedido.ProxyHost = ProxyHost;
  pedido.ProxyPort = ProxyPort;
  pedido.ProxyUser = ProxyUser;
  pedido.ProxyPass = ProxyPass;
  // A TimeOut of zero or less leaves TimeOutMs at 0, which means no limit on the exchange.
  if (TimeOut > 0) pedido.TimeOutMs = TimeOut;
  pedido.TamanhoMaximoCorpo = TamanhoMaximoResposta;
  pedido.Certificado = FCertificadoTLS;
  // The progress callback is set only at level 4 or above, where GravaLog would write its lines
  // anyway.
  if (NivelLog >= 4) pedido.AoInformar = [this](const std::string& t) { GravaLog("  Socket Status: " + t, 4); };

  TRespostaHttp resposta;
  // The boolean result is not checked. A transport failure still arrives through CodigoErro, which
  // HTTPMethod turns into EOrvHTTPError. Each request uses a new transfer object, so its abort
  // flag always starts false.
  TTransferenciaCurl().Executar(pedido, resposta);
  HTTPSend.ResultCode = resposta.Status;
  HTTPSend.ResultString = resposta.Motivo;
  HTTPSend.ResponseHeaders.Strings = resposta.Cabecalhos;
  HTTPSend.ResponseDocument = resposta.Corpo;
  HTTPSend.SockLastError = resposta.CodigoErro;
  HTTPSend.SockLastErrorDesc = resposta.TextoErro;
}

}  // namespace orv

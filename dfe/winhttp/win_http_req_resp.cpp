// dfe/winhttp/win_http_req_resp.cpp
#include "dfe/winhttp/win_http_req_resp.h"

#include <curl/curl.h>

#include <algorithm>

#include "dfe/cert_store/certificate_store.h"
#include "dfe/winhttp/req_resp_handles.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// The table's code of a transfer failure.
uint32_t CodigoDoErro(int32_t erroCurl, const std::string& texto) {
  // Maps the libcurl result code stored with the response to the table's code that GetWinInetError
  // explains; any result not listed falls to 12004.
  switch (erroCurl) {
    case CURLE_OPERATION_TIMEDOUT: return 12002;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return 12007;
    case CURLE_COULDNT_CONNECT: return 12029;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR: return 12030;
    case CURLE_RECV_ERROR: return 12031;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_NOT_BUILT_IN: return 12157;
    // One libcurl code covers both trust failures, so the lowered error text decides: "SSL
    // certificate problem: self signed certificate in certificate chain" gives 12045, "certificate
    // has expired" gives 12175.
    case CURLE_PEER_FAILED_VERIFICATION: {
      const std::string t = LowerCase(texto);
      const bool raiz = t.find("issuer") != std::string::npos ||
                        t.find("self-signed") != std::string::npos ||
                        t.find("self signed") != std::string::npos;
      return raiz ? 12045 : 12175;
    }
    case CURLE_SSL_CERTPROBLEM: return 12186;
    case CURLE_ABORTED_BY_CALLBACK: return 12017;
    case CURLE_UNSUPPORTED_PROTOCOL: return 12006;
    default: return 12004;
  }
}

// The client certificate with its key as PKCS#12 under a password made
// for this request alone.
TCertificadoCliente CertificadoParaTLS(const TContextoCertificado& contexto) {
  // A new password is made from 16 random bytes on each call, and the exported PKCS#12 data
  // travels with it in the returned value.
  unsigned char aleatorio[16] = {};
  orv::RAND_bytes(aleatorio, sizeof aleatorio);
  TCertificadoCliente c;
  c.Senha = AsciiToHex(std::string(reinterpret_cast<char*>(aleatorio), sizeof aleatorio));
  c.PFX = ExportarDadosPFX(contexto, c.Senha);
  return c;
}

}  // namespace

uint32_t FlagsProtocolosSeguros(TSSLType ATipo) {
  switch (ATipo) {
    case LT_SSLv2: return 0x8;
    case LT_SSLv3: return 0x20;
    case LT_TLSv1: return 0x80;
    case LT_TLSv1_1: return 0x200;
    case LT_TLSv1_2: return 0x800;
    case LT_TLSv1_3: return 0x2000;
    case LT_all:
    case LT_SSHv2: break;
  }
  // LT_all and LT_SSHv2 fall out of the switch to the sum 0x8+0x20+0x80+0x200+0x800 = 0xAA8, which
  // leaves TLS 1.3 out.
  return 0xAA8;
}

bool FaixaTLSDosFlags(uint32_t AFlags, TFaixaTLS& AFaixa) {
  struct TVersao {
    uint32_t Flag;
    long Minima, Maxima;
  };
  static const TVersao versoes[] = {
      {0x80, CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0},
      {0x200, CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1},
      {0x800, CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2},
      {0x2000, CURL_SSLVERSION_TLSv1_3, CURL_SSLVERSION_MAX_TLSv1_3},
  };
  // The table runs from oldest to newest, so the first set flag gives the minimum and the last the
  // maximum: 0xAA8 gives TLS 1.0 up to 1.2, and 0x80|0x800 also spans 1.1. 0x8 or 0x20 alone match
  // nothing and return false with the range left empty.
  AFaixa = TFaixaTLS{};
  bool primeira = true;
  for (const auto& v : versoes) {
    if ((AFlags & v.Flag) == 0) continue;
    if (primeira) AFaixa.Minima = v.Minima;
    primeira = false;
    AFaixa.Maxima = v.Maxima;
  }
  return !primeira;
}

// Steps end a failure with return Falhou(...): UpdateErrorCodes copies the code into
// InternalErrorCode, and the false result makes Execute raise its step message.
bool TOrvReqRespCurl::Falhou(uint32_t ACodigo, const std::string& ATexto) {
  FUltimoErro = ACodigo;
  FTextoUltimoErro = ATexto;
  UpdateErrorCodes();
  return false;
}

int32_t TOrvReqRespCurl::GetHttpResultCode() {
  // 0 until SendData has succeeded, so a failure before or during the transfer reports no HTTP
  // status.
  return RequestHandle && RequestHandle->Enviada ? RequestHandle->Resposta.Status : 0;
}

bool TOrvReqRespCurl::DoOpenSession() {
  auto sessao = std::make_unique<TSessaoHttp>();
  sessao->UserAgent = AgenteUsuario();
  sessao->ProxyBypass = SemProxyPara();
  if (!ProxyHost.empty()) sessao->Proxy = GetProxyHostAndPort();
  // The session is filled in before the lock and only swapped in under it, so Abort on another
  // thread sees either no session or a complete one.
  std::lock_guard<std::mutex> trava(FTravaHandles);
  SessionHandle = std::move(sessao);
  return true;
}

bool TOrvReqRespCurl::SetConnectionTimeOut() {
  if (!TOrvWinReqResp::SetConnectionTimeOut()) return Falhou(6);
  if (TimeOut > 0) SessionHandle->TimeOutMs = TimeOut;
  return true;
}

bool TOrvWinHTTPReqResp::SetConnectionSSL() {
  if (!TOrvWinReqResp::SetConnectionSSL()) return Falhou(6);
  // Plain HTTP skips the range; for HTTPS the failure comes before any connection is opened.
  if (UseSSL() && !FaixaTLSDosFlags(FlagsProtocolosSeguros(SSLType), SessionHandle->TLS))
    return Falhou(12157);
  return true;
}

bool TOrvReqRespCurl::DoOpenConnection() {
  TOrvWinReqResp::DoOpenConnection();
  auto conexao = std::make_unique<TConexaoHttp>();
  conexao->Host = Host;
  // A Port that is not a number, or is 0, falls back by protocol, e.g. "abc" over HTTPS gives 443.
  conexao->Porta = StrToIntDef(Port, 0);
  if (conexao->Porta == 0) conexao->Porta = UseSSL() ? 443 : 80;
  std::lock_guard<std::mutex> trava(FTravaHandles);
  ConnectionHandle = std::move(conexao);
  return true;
}

bool TOrvReqRespCurl::DoOpenRequest() {
  TOrvWinReqResp::DoOpenRequest();
  if (!ConnectionHandle) return Falhou(6);
  auto requisicao = std::make_unique<TRequisicaoHttp>();
  requisicao->Metodo = Method();
  requisicao->URI = URI;
  requisicao->Seguro = UseSSL();
  std::lock_guard<std::mutex> trava(FTravaHandles);
  RequestHandle = std::move(requisicao);
  return true;
}

bool TOrvReqRespCurl::SetConnectionCertificate() {
  if (!TOrvWinReqResp::SetConnectionCertificate()) return Falhou(6);
  if (UseSSL() && CertContext != nullptr) RequestHandle->Certificado = CertContext;
  return true;
}

bool TOrvReqRespCurl::SetProxyUser() {
  if (!TOrvWinReqResp::SetProxyUser()) return Falhou(6);
  if (!Trim(ProxyUser).empty()) {
    RequestHandle->ProxyUser = ProxyUser;
    if (!Trim(ProxyPass).empty()) RequestHandle->ProxyPass = ProxyPass;
  }
  return true;
}

bool TOrvReqRespCurl::SendData(const std::string& ABody) {
  if (!TOrvWinReqResp::SendData(ABody)) return Falhou(6);
  TRequisicaoHttp& r = *RequestHandle;
  TPedidoHttp pedido;
  pedido.Metodo = r.Metodo;
  pedido.URL = LowerCase(Protocol) + "://" + ConnectionHandle->Host + ":" +
               std::to_string(ConnectionHandle->Porta) + r.URI;
  CalculateHeaderReq();
  for (const std::string& linha : HeaderReq.Strings) pedido.Cabecalhos.push_back(linha);
  pedido.Corpo = ABody;
  pedido.UserAgent = SessionHandle->UserAgent;
  pedido.FecharConexao = false;
  // The bypass is an exact, case-sensitive comparison with the host: with "localhost", a request
  // to localhost goes direct, one to LOCALHOST through the proxy.
  if (!SessionHandle->Proxy.empty() && ConnectionHandle->Host != SessionHandle->ProxyBypass) {
    pedido.ProxyHost = SessionHandle->Proxy;
    pedido.ProxyUser = r.ProxyUser;
    pedido.ProxyPass = r.ProxyPass;
  }
  pedido.TimeOutMs = SessionHandle->TimeOutMs;
  pedido.TamanhoMaximoCorpo = TamanhoMaximoResposta;
  pedido.TLS = SessionHandle->TLS;
  pedido.ArquivoCA = ArquivoCA;
  if (r.Seguro && r.Certificado != nullptr) {
    const auto& contexto = *static_cast<const TContextoCertificado*>(r.Certificado);
    if (contexto.ChavePrivada() == nullptr) return Falhou(12185);
    pedido.Certificado = CertificadoParaTLS(contexto);
  }
  // On failure the libcurl code is translated and its text kept for GetWinInetError; Enviada stays
  // false, so ReceiveResponse then fails.
  if (!SessionHandle->Transferencia.Executar(pedido, r.Resposta))
    return Falhou(CodigoDoErro(r.Resposta.CodigoErro, r.Resposta.TextoErro),
                  r.Resposta.TextoErro);
  r.Enviada = true;
  return true;
}

bool TOrvReqRespCurl::ReceiveResponse() {
  // Fails with code 6 when nothing was sent; the headers come from the response SendData already
  // received whole.
  if (!TOrvWinReqResp::ReceiveResponse() || !RequestHandle->Enviada) return Falhou(6);
  HeaderResp.Clear();
  for (const std::string& linha : RequestHandle->Resposta.Cabecalhos) HeaderResp.Add(linha);
  return true;
}

int64_t TOrvReqRespCurl::ReadData(char* ABuffer, size_t ASize) {
  if (TOrvWinReqResp::ReadData(ABuffer, ASize) < 0) {
    Falhou(6);
    return -1;
  }
  TRequisicaoHttp& r = *RequestHandle;
  // The body is already in memory: each call hands out the next part and advances Lidos, which
  // stays within the body's size, so a call at the end returns 0.
  const size_t n = std::min(ASize, r.Resposta.Corpo.size() - r.Lidos);
  std::copy_n(r.Resposta.Corpo.data() + r.Lidos, n, ABuffer);
  r.Lidos += n;
  return static_cast<int64_t>(n);
}

}  // namespace orv

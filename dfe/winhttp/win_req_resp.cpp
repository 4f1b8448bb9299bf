// dfe/winhttp/win_req_resp.cpp
#include "dfe/winhttp/win_req_resp.h"

#include "dfe/winhttp/req_resp_handles.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/files.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// Texts for the codes the request layer produces; any other code gives an empty text, which
// GetWinInetError fills from the transport's last error.
const char* TextoDoCodigo(uint32_t code) {
  switch (code) {
    case 12002: return "TimeOut de Requisição";
    case 12007: return "O nome do servidor não pode ser resolvido";
    case 12029: return "Conexão com o Servidor falhou";
    case 12030:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
             "incompatível foi encontrado";
    case 12031: return "A conexão com o servidor foi redefinida";
    case 12045: return "Certificado raiz não é confiável pelo provedor de confiança";
    case 12057:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação "
             "está offline";
    case 12157: return "Erro relacionado ao Canal Seguro";
    case 12175:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
             "enviado pelo servidor";
    case 12185:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada "
             "a ele. O certificado de cliente pode ter sido importado para o computador sem a "
             "chave privada";
    case 12186: return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    default: return "";
  }
}

// Compares the start without regard to case; a text shorter than the prefix does not match.
bool ComecaSemCaixa(const std::string& texto, const std::string& prefixo) {
  return texto.size() >= prefixo.size() &&
         LowerCase(texto.substr(0, prefixo.size())) == LowerCase(prefixo);
}

// Credentials never reach the log.
std::string OcultarCredenciais(const THttpHeader& cabecalho) {
  std::string texto;
  for (const std::string& linha : cabecalho.Strings) {
    const bool secreto =
        ComecaSemCaixa(linha, "Authorization:") || ComecaSemCaixa(linha, "Proxy-Authorization:");
    // A secret line keeps its name through the colon: "Authorization: Basic abc" is logged as
    // "Authorization: ***".
    texto += (secreto ? linha.substr(0, linha.find(':') + 1) + " ***" : linha) + "\r\n";
  }
  return texto;
}

std::string Entre(const std::string& texto, char aspas) {
  // Doubles each quote inside and wraps the text, e.g. a"b with '"' gives "a""b".
  return aspas + FastStringReplace(texto, std::string(1, aspas), std::string(2, aspas), {rfReplaceAll}) + aspas;
}

}  // namespace

TOrvWinReqResp::TOrvWinReqResp() { Clear(); }

TOrvWinReqResp::~TOrvWinReqResp() { CloseHandles(); }

void TOrvWinReqResp::SetMethod(const std::string& AValue) { FMethod = UpperCase(AValue); }

void TOrvWinReqResp::SetUrl(const std::string& AValue) {
  // Setting the same URL again keeps Protocol, Host, Port and URI as they are, including changes
  // made to them since.
  if (AValue == FUrl) return;
  FUrl = AValue;
  Protocol.clear();
  Host.clear();
  Port.clear();
  std::string resto = AValue;
  const size_t esquema = resto.find("://");
  Protocol = esquema == std::string::npos ? "http" : resto.substr(0, esquema);
  if (esquema != std::string::npos) resto = resto.substr(esquema + 3);
  // A leading // without a scheme, as in a redirect to //srv/a, is dropped so srv is read as the
  // host.
  if (resto.rfind("//", 0) == 0) resto = resto.substr(2);
  const size_t fimAutoridade = resto.find_first_of("/?");
  std::string autoridade = resto.substr(0, fimAutoridade);
  URI = fimAutoridade == std::string::npos ? "/" : resto.substr(fimAutoridade);
  // The URI is not left empty: no path gives "/", and a query right after the host gets a root,
  // e.g. srv?x=1 gives /?x=1.
  if (URI[0] == '?') URI = "/" + URI;
  const size_t usuario = autoridade.rfind('@');
  if (usuario != std::string::npos) autoridade = autoridade.substr(usuario + 1);
  // "[::1]:443": the port follows the bracket.
  const size_t fimHost = autoridade.rfind(']');
  const size_t doisPontos = autoridade.rfind(':');
  // user@[::1]:8443 gives Host [::1] and Port 8443, while [::1] alone keeps the whole text as
  // Host.
  if (doisPontos != std::string::npos && (fimHost == std::string::npos || doisPontos > fimHost)) {
    Host = autoridade.substr(0, doisPontos);
    Port = autoridade.substr(doisPontos + 1);
  } else {
    Host = autoridade;
  }
  if (Port.empty()) {
    const std::string protocolo = UpperCase(Protocol);
    Port = protocolo == "HTTPS" ? "443" : protocolo == "FTP" ? "21" : "80";
  }
}

void TOrvWinReqResp::Clear() {
  CertContext = nullptr;
  HeaderReq.Clear();
  HeaderResp.Clear();
  RedirectCount = 0;
  InternalErrorCode = 0;
  HTTPResultCode = 0;
  FMethod = "GET";
  SOAPAction.clear();
  MimeType = "text/html";
  Charsets = "utf-8";
  Data.clear();
  SSLType = LT_all;
  TimeOut = 10000;
}

bool TOrvWinReqResp::UseSSL() const { return UpperCase(Protocol) == "HTTPS"; }

std::string TOrvWinReqResp::GetProxyHostAndPort() const {
  // A port that is not a number, or is 0, is left out: ProxyPort "abc" gives ProxyHost alone.
  const int32_t porta = StrToIntDef(ProxyPort, 0);
  return porta != 0 ? ProxyHost + ":" + ProxyPort : ProxyHost;
}

std::string TOrvWinReqResp::CalculateHeaderReq() {
  // HTTPS on 8443 gives "Host: srv:8443", HTTPS on 443 gives "Host: srv".
  const bool portaPropria = UseSSL() ? Port == "443" : Port == "80";
  const std::string host = portaPropria ? Host : Host + ":" + Port;
  // Called once for the log and once to send: one Host line either way.
  for (int32_t i = HeaderReq.IndiceDoCabecalho("Host:"); i >= 0;
       i = HeaderReq.IndiceDoCabecalho("Host:"))
    HeaderReq.Delete(i);
  HeaderReq.Insert(0, "Host: " + host);
  // Content-Type joins MimeType and Charsets, e.g. "text/html; charset=utf-8"; with Charsets empty
  // it is MimeType alone.
  if (!MimeType.empty())
    HeaderReq.IncluirOuTrocarCabecalho(
        "Content-Type", MimeType + (Charsets.empty() ? "" : "; charset=" + Charsets));
  if (!Charsets.empty()) HeaderReq.IncluirOuTrocarCabecalho("Accept-Charset", Charsets);
  if (!SOAPAction.empty()) HeaderReq.IncluirOuTrocarCabecalho("SOAPAction", Entre(SOAPAction, '"'));
  std::string bloco;
  for (const std::string& linha : HeaderReq.Strings) bloco += linha + "\r\n";
  return bloco;
}

std::string TOrvWinReqResp::GetWinInetError(uint32_t ACode) {
  std::string texto = TextoDoCodigo(ACode);
  // The transport's own text stands in for the system's message.
  if (texto.empty() && ACode == FUltimoErro) texto = FTextoUltimoErro;
  // Code 0 gives only the stored text or nothing; a step failing with 6 and no transport text
  // gives "Erro: 6 - ".
  std::string resultado = ACode != 0 ? std::to_string(ACode) + " - " + texto : texto;
  return resultado.empty() ? "" : "Erro: " + resultado;
}

void TOrvWinReqResp::Log(const std::string& AText) {
  if (LogFile.empty()) return;
  AnexarLinhaDeLog(LogFile, FormatDateTimeBr(Now(), "hh:nn:ss:zzz") + " - " + AText);
}

void TOrvWinReqResp::Check(const std::string& ALogLine) {
  if (!ALogLine.empty()) Log(ALogLine);
  // Every step passes here, so after Abort, or once CloseHandles has run, the next step raises
  // instead of returning false.
  if (!IsSessionOpen()) throw EOrvWinReqResp("Conexão foi abortada");
}

bool TOrvWinReqResp::IsSessionOpen() const { return SessionHandle != nullptr && !FAbortado; }

void TOrvWinReqResp::UpdateErrorCodes() {
  InternalErrorCode = FUltimoErro;
  HTTPResultCode = GetHttpResultCode();
}

int32_t TOrvWinReqResp::GetHttpResultCode() { return 0; }

// Run at the start of every Execute: drops handles and errors of a previous run and also forgets
// an Abort made before this Execute began.
void TOrvWinReqResp::ResetRequest() {
  CloseHandles();
  HeaderResp.Clear();
  RedirectCount = 0;
  FUltimoErro = 0;
  FTextoUltimoErro.clear();
  FAbortado = false;
}

bool TOrvWinReqResp::DoOpenSession() { return true; }

bool TOrvWinReqResp::DoOpenConnection() {
  Check("");
  return true;
}

bool TOrvWinReqResp::DoOpenRequest() {
  Check("");
  return true;
}

bool TOrvWinReqResp::SetHeaderReq() {
  if (!LogFile.empty()) {
    // Computed here only for the log; the request layer computes it again when sending, hence the
    // removal of older Host lines.
    CalculateHeaderReq();
    Log("  SetHeaderReq:\r\n" + OcultarCredenciais(HeaderReq));
  }
  Check("");
  return RequestHandle != nullptr;
}

bool TOrvWinReqResp::SendData(const std::string& ABody) {
  Check("  SendData: " + std::to_string(ABody.size()) + " bytes\r\n" + ABody);
  return RequestHandle != nullptr;
}

bool TOrvWinReqResp::ReceiveResponse() {
  Check("  ReceiveResponse");
  return RequestHandle != nullptr;
}

int64_t TOrvWinReqResp::ReadData(char*, size_t ASize) {
  Check("  ReadData, BufferSize: " + std::to_string(ASize));
  return RequestHandle != nullptr ? 0 : -1;
}

bool TOrvWinReqResp::SetConnectionTimeOut() {
  Check("  SetConnectionTimeOut " + std::to_string(TimeOut));
  return SessionHandle != nullptr;
}

bool TOrvWinReqResp::SetConnectionSSL() {
  Check("  SetConnectionSSL, UseSSL: " + Seguro());
  return SessionHandle != nullptr;
}

bool TOrvWinReqResp::SetConnectionCertificate() {
  Check("  SetConnectionCertificate, UseSSL: " + Seguro());
  return RequestHandle != nullptr;
}

bool TOrvWinReqResp::SetConnectionSecurityFlags() {
  Check("  SetConnectionSecurityFlags, UseSSL: " + Seguro());
  return RequestHandle != nullptr;
}

bool TOrvWinReqResp::SetProxyUser() {
  Check("  SetProxyUser, User: " + ProxyUser);
  return RequestHandle != nullptr;
}

void TOrvWinReqResp::CloseHandles() {
  std::lock_guard<std::mutex> trava(FTravaHandles);
  // Released under the lock Abort also takes, so Abort cannot reach a session while it is being
  // freed.
  RequestHandle.reset();
  ConnectionHandle.reset();
  SessionHandle.reset();
}

void TOrvWinReqResp::Abort() {
  std::lock_guard<std::mutex> trava(FTravaHandles);
  FAbortado = true;
  // The flag is set first, so Check fails the next step even when no transfer is running, then the
  // session's transfer is told to stop.
  if (SessionHandle) SessionHandle->Transferencia.Abortar();
}

void TOrvWinReqResp::Falhar(const std::string& AFormato) {
  // "Falha ajustando SSL. %s" with 12157 becomes "Falha ajustando SSL. Erro: 12157 - Erro
  // relacionado ao Canal Seguro".
  throw EOrvWinReqResp(FastStringReplace(AFormato, "%s", GetWinInetError(InternalErrorCode)));
}

// Linux keeps no per-user proxy setting of the system: the proxy comes
// from the settings alone.
void TOrvWinReqResp::CheckProxyParams() {
  Log("  CheckProxyParams: " + GetProxyHostAndPort());
}

void TOrvWinReqResp::AdjustForRedirection() {
  ++RedirectCount;
  Log("AdjustForRedirection - " + std::to_string(RedirectCount));
  std::string local;
  for (const std::string& linha : HeaderResp.Strings)
    if (ComecaSemCaixa(linha, "Location:")) {
      // The text after the nine characters of "Location:"; anything from a semicolon on is then
      // cut and the rest trimmed.
      local = linha.substr(9);
      break;
    }
  local = Trim(local.substr(0, local.find(';')));
  Log("  Location: " + local);
  if (local.rfind("//", 0) == 0 || local.rfind("www.", 0) == 0 ||
      local.find("://") != std::string::npos) {
    SetUrl(local);
  } else if (!local.empty() && local[0] == '/') {
    // A path from the server's root replaces the whole path.
    const std::string raiz = Protocol + "://" + Host + ":" + Port;
    SetUrl(raiz + local);
  } else {
    SetUrl(FUrl.substr(0, FUrl.rfind('/') + 1) + local);
  }
  Data.clear();
  HeaderReq.Clear();
  HeaderResp.Clear();
  MimeType = "text/html";
  // 303 turns any method into GET, 301 and 302 only POST; 307 keeps the method, with the body
  // already emptied above.
  const bool paraGET = HTTPResultCode == 303 ||
                       (FMethod == "POST" && (HTTPResultCode == 301 || HTTPResultCode == 302));
  if (FMethod != "GET" && paraGET) FMethod = "GET";
}

void TOrvWinReqResp::Execute(std::string& AResposta) {
  AResposta.clear();
  try {
    ResetRequest();
    Log("OpenSession, URL: " + FUrl + ", Proxy: " + GetProxyHostAndPort());
    CheckProxyParams();
    // Session, time-out and TLS range are set once; redirects reuse them and only reopen
    // connection and request.
    if (!DoOpenSession()) Falhar("Falha abrindo Sessão HTTP. %s");
    if (!SetConnectionTimeOut()) Falhar("Falha ajustando Timeout da Conexão. %s");
    if (!SetConnectionSSL()) Falhar("Falha ajustando SSL. %s");
    for (;;) {
      Log("OpenConnection, Port: " + Port + ", Host: " + Host);
      if (!DoOpenConnection()) Falhar("Falha abrindo Conexão HTTP. %s");
      Log("OpenRequest, Method: " + FMethod + ", URI: " + URI + ", UseSSL: " + Seguro());
      if (!DoOpenRequest()) Falhar("Falha abrindo Requisição HTTP. %s");
      if (!SetConnectionCertificate()) Falhar("Falha ajustando certificado na Conexão. %s");
      if (!SetConnectionSecurityFlags())
        Falhar("Falha ajustando parâmetros de segurança na Conexão. %s");
      if (!SetProxyUser()) Falhar("Falha ajustando Usuário no Proxy. %s");

      Log("Send");
      if (!SetHeaderReq()) Falhar("Falha ajustando o Cabeçalho da Requisição. %s");
      if (!SendData(Data)) Falhar("Falha Enviando a Requisição. %s");
      // The caller's header lines go with this send only; a redirected request carries just the
      // computed ones.
      HeaderReq.Clear();

      Log("Receive");
      if (!ReceiveResponse()) Falhar("Falha ao Receber Resposta. %s");
      if (!LogFile.empty()) {
        const std::string cabecalho = HeaderResp.Text();
        Log("  Response Header: " + std::to_string(cabecalho.size()) + " bytes\r\n" + cabecalho);
      }
      // The body is taken in 32768-byte pieces until ReadData returns 0: a 70000-byte body arrives
      // as 32768, 32768 and 4464.
      std::string buffer(32768, '\0');
      for (;;) {
        const int64_t lidos = ReadData(buffer.data(), buffer.size());
        if (lidos < 0) Falhar("Falha ao Ler Dados da Resposta. %s");
        if (lidos == 0) break;
        Log("  BytesRead: " + std::to_string(lidos));
        AResposta.append(buffer.data(), static_cast<size_t>(lidos));
      }
      if (!LogFile.empty() && !AResposta.empty())
        Log("  Response Data: " + std::to_string(AResposta.size()) + " bytes\r\n" + AResposta);
      // After a successful pass InternalErrorCode is 0 and HTTPResultCode is the response status,
      // which decides whether to redirect.
      UpdateErrorCodes();

      const bool redireciona = HTTPResultCode == 301 || HTTPResultCode == 302 ||
                               HTTPResultCode == 303 || HTTPResultCode == 307;
      // After 10 followed redirects the next 3xx response is returned as is, with its status in
      // HTTPResultCode.
      if (!redireciona || RedirectCount >= 10) break;
      AdjustForRedirection();
      {
        // Only connection and request are dropped, so the next pass opens them afresh for the new
        // URL.
        std::lock_guard<std::mutex> trava(FTravaHandles);
        RequestHandle.reset();
        ConnectionHandle.reset();
      }
      AResposta.clear();
    }
  } catch (...) {
    // Handles are released whether a step raises or the request completes; the exception reaches
    // the caller unchanged.
    CloseHandles();
    throw;
  }
  CloseHandles();
}

}  // namespace orv

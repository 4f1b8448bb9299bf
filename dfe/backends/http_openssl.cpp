// dfe/backends/http_openssl.cpp
#include "dfe/backends/http_openssl.h"

#include <curl/curl.h>

#include <utility>

#include "dfe/backends/crypt_backend.h"
#include "dfe/dfe_ssl.h"
#include "dfe/openssl/openssl_binding.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

const char* NomeSSLType(TSSLType t) {
  static const char* const nomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                      "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
  // Names are indexed in the enum's order; a value beyond LT_SSHv2 gives an empty name.
  return t <= LT_SSHv2 ? nomes[t] : "";
}

}  // namespace

TFaixaTLS FaixaTLSDoSSLType(TSSLType ATipo) {
  struct TProtocolo {
    const char* Metodo;
    long Minima, Maxima;
  };
  // LT_all, LT_TLSv1_3 and LT_SSHv2 take the default case: TLS_method with both bounds 0. A 0
  // leaves that bound to curl's default.
  TProtocolo p{"TLS_method", 0, 0};
  switch (ATipo) {
    case LT_SSLv2: p = {"SSLv2_method", CURL_SSLVERSION_SSLv2, 0}; break;
    case LT_SSLv3: p = {"SSLv3_method", CURL_SSLVERSION_SSLv3, 0}; break;
    case LT_TLSv1: p = {"TLSv1_method", CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0}; break;
    case LT_TLSv1_1:
      p = {"TLSv1_1_method", CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1};
      break;
    case LT_TLSv1_2:
      p = {"TLSv1_2_method", CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2};
      break;
    default: break;  // the library's whole range
  }
  std::string metodo = p.Metodo;
  // Before OpenSSL 1.1 the generic method entry point is SSLv23_method, so that symbol is probed
  // instead.
  if (metodo == "TLS_method" && !OpenSSL11OuSuperior()) metodo = "SSLv23_method";
  // Probing the libssl export makes an unsupported protocol raise here, for example LT_SSLv2 on a
  // build without SSLv2_method, instead of failing inside curl.
  if (!EntradaLibSSLDisponivel(metodo))
    throw EOrvDFeException(VersaoOpenSSLTexto() + ", não suporta " + NomeSSLType(ATipo));
  return {p.Minima, p.Maxima};
}

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLHttpClass(ADFeSSL) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia() const {
  return std::make_unique<TDFeHttpOpenSSL>(DFeSSL);
}

void TDFeHttpOpenSSL::PrepararRequisicao() {
  TDFeSSLHttpClass::PrepararRequisicao();
  // A fresh request and response are built on each call, so nothing carries over from the previous
  // exchange.
  FPedido = TPedidoHttp{};
  FResposta = TRespostaHttp{};
  TextoErroInterno.clear();

  FPedido.Metodo = Metodo;
  FPedido.URL = URL;
  FPedido.ProxyHost = DFeSSL.ProxyHost;
  FPedido.ProxyPort = DFeSSL.ProxyPort;
  FPedido.ProxyUser = DFeSSL.ProxyUser;
  FPedido.ProxyPass = DFeSSL.ProxyPass;
  FPedido.UserAgent = "Synapse OpenSSL Orv/1.0";
  if (!MimeType.empty()) FPedido.Cabecalhos.push_back("Content-Type: " + MimeType);
  // The SOAP action is sent in quotes. Extra header lines from CabecalhoEnvio follow Content-Type
  // and SOAPAction.
  if (!SoapAction.empty()) FPedido.Cabecalhos.push_back("SOAPAction: \"" + SoapAction + "\"");
  for (const std::string& linha : CabecalhoEnvio.Strings) FPedido.Cabecalhos.push_back(linha);

  // The PFX bytes and password are attached only when UseCertificateHTTP is set. This is why the
  // certificate download turns that setting off.
  if (DFeSSL.UseCertificateHTTP) {
    // Legacy PFX encodings need the providers the binding loads.
    IniciarOpenSSL();
    FPedido.Certificado.PFX = DFeSSL.ClasseCripto().ObterDadosPFX();
    FPedido.Certificado.Senha = DFeSSL.Senha();
  }
  try {
    FPedido.TLS = FaixaTLSDoSSLType(DFeSSL.SSLType);
  } catch (const EOrvDFeException& e) {
    // The message is stored so that DescricaoErroInterno can return it after the rethrow.
    TextoErroInterno = e.what();
    throw;
  }
  FPedido.ArquivoCA = DFeSSL.ArquivoCA;
  FPedido.TimeOutMs = DFeSSL.TimeOut;
  FPedido.TamanhoMaximoCorpo = DFeSSL.TamanhoMaximoResposta;
  FPedido.Corpo = DadosEnvio;
  FPedido.FecharConexao = true;
}

std::string TDFeHttpOpenSSL::DescricaoErroInterno() {
  // Since PrepararRequisicao clears TextoErroInterno, the fallback is only this exchange's own
  // message.
  return FResposta.TextoErro.empty() ? TextoErroInterno : FResposta.TextoErro;
}

void TDFeHttpOpenSSL::Executar() {
  PrepararRequisicao();
  const bool ok = FTransferencia.Executar(FPedido, FResposta);
  // Both codes are copied before ok is checked, so they are available on failure too.
  HTTPResultCode = FResposta.Status;
  InternalErrorCode = FResposta.CodigoErro;
  if (!ok) {
    // When EnviarDados is the caller, it wraps this exception again in its own composite message.
    TextoErroInterno = "Erro Interno: " + std::to_string(InternalErrorCode) + "\r\nErro HTTP: " +
                       std::to_string(HTTPResultCode) + "\r\nURL: " + URL + "\r\n" +
                       DescricaoErroInterno();
    throw EOrvDFeException(TextoErroInterno);
  }
  // The body is moved rather than copied; afterwards the response is reached only through
  // DadosResposta.
  DadosResposta = std::move(FResposta.Corpo);
  CabecalhoResposta.Clear();
  for (const std::string& linha : FResposta.Cabecalhos) CabecalhoResposta.Add(linha);
}

// Meant to be called from another thread while Executar is running.
void TDFeHttpOpenSSL::AbortarRequisicao() { FTransferencia.Abortar(); }

}  // namespace orv

// dfe/backend_choice.cpp
#include "dfe/backend_choice.h"

#include "dfe/backends/crypt_backend.h"
#include "dfe/backends/http_backend.h"
#include "dfe/backends/http_openssl.h"
#include "dfe/backends/http_win_http.h"
#include "dfe/backends/libxml2_xml_sign.h"
#include "dfe/backends/openssl_crypt.h"
#include "dfe/backends/win_crypt.h"
#include "dfe/backends/xml_sign_backend.h"
#include "foundation/base/exceptions.h"

namespace orv {
namespace {

// Desativado always throws, so the cases that call it need no break and never fall through into
// the next case.
[[noreturn]] void Desativado(const std::string& nome, const std::string& diretivas) {
  throw EOrvDFeException("Suporte a " + nome + " foi desativado por compilação " + diretivas);
}

}  // namespace

// cryNone, and any value not listed in the switch, leaves the switch and gets the base
// TDFeSSLCryptClass.
std::unique_ptr<TDFeSSLCryptClass> CriarClasseCripto(TSSLCryptLib ALib, TDFeSSL& ADFeSSL) {
  switch (ALib) {
    case cryOpenSSL: return std::make_unique<TDFeOpenSSL>(ADFeSSL);
    // No break here: Desativado does not return, so control never reaches the cryWinCrypt case.
    case cryCapicom: Desativado("libCapicom", "DFE_SEM_CAPICOM");
    case cryWinCrypt: return std::make_unique<TDFeWinCrypt>(ADFeSSL);
    case cryNone: break;
  }
  return std::make_unique<TDFeSSLCryptClass>(ADFeSSL);
}

std::unique_ptr<TDFeSSLHttpClass> CriarClasseHttp(TSSLHttpLib ALib, TDFeSSL& ADFeSSL) {
  switch (ALib) {
    // httpWinINet and httpWinHttp share one back-end, which is given ALib so it can tell the two
    // settings apart.
    case httpWinINet:
    case httpWinHttp: return std::make_unique<TDFeHttpWinHttp>(ADFeSSL, ALib);
    case httpOpenSSL: return std::make_unique<TDFeHttpOpenSSL>(ADFeSSL);
    case httpIndy:
      // httpIndy raises its own message here instead of going through Desativado.
      throw EOrvDFeException("Suporte a \"httpIndy\" não está disponível nesta versão");
    case httpNone: break;
  }
  return std::make_unique<TDFeSSLHttpClass>(ADFeSSL);
}

std::unique_ptr<TDFeSSLXmlSignClass> CriarClasseAssinaturaXml(TSSLXmlSignLib ALib,
                                                             TDFeSSL& ADFeSSL) {
  switch (ALib) {
    case xsXmlSec: Desativado("\"xsXmlSec\"", "DFE_SEM_OPENSSL ou DFE_SEM_XMLSEC");
    case xsMsXml: Desativado("\"xsMsXml\"", "DFE_SEM_MSXML");
    // xsMsXmlCapicom also raises, with a message naming both conditions it needs.
    case xsMsXmlCapicom:
      throw EOrvDFeException(
          "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de "
          "compilação DFE_SEM_MSXML");
    case xsLibXml2: return std::make_unique<TDFeSSLXmlSignLibXml2>(ADFeSSL);
    case xsNone: break;
  }
  // xsNone, or a value outside the switch, gets the base TDFeSSLXmlSignClass.
  return std::make_unique<TDFeSSLXmlSignClass>(ADFeSSL);
}

}  // namespace orv

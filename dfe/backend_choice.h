// dfe/backend_choice.h - the back-end that each library setting of the
// security facade stands for. A new back-end is added here, in one place.
#pragma once
#include <memory>

#include "dfe/ssl_types.h"

namespace orv {

class TDFeSSL;
class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;

// Each raises EOrvDFeException for a library this build does not offer.
std::unique_ptr<TDFeSSLCryptClass> CriarClasseCripto(TSSLCryptLib ALib, TDFeSSL& ADFeSSL);
std::unique_ptr<TDFeSSLHttpClass> CriarClasseHttp(TSSLHttpLib ALib, TDFeSSL& ADFeSSL);
std::unique_ptr<TDFeSSLXmlSignClass> CriarClasseAssinaturaXml(TSSLXmlSignLib ALib,
                                                             TDFeSSL& ADFeSSL);

}  // namespace orv

// dfe/ssl_types.h - the choices of the security facade. The program stores
// their ordinals: never reorder.
#pragma once
#include <cstdint>

#include "foundation/conversions/general_enums.h"  // TSSLDgst

namespace orv {

enum TSSLLib : uint8_t { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
enum TSSLCryptLib : uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLType : uint8_t {
  LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2
};
enum TSSLStoreLocation : uint8_t {
  slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard
};
enum TFormatoHash : uint8_t { fhHexadecimal, fhBase64, fhBinario };

}  // namespace orv

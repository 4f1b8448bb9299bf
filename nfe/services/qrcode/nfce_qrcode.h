// nfe/services/qrcode/nfce_qrcode.h - the text of the NFC-e QR code: the
// state's address with the note's key and a SHA-1 digest keyed with the
// taxpayer's CSC, in the QR-code versions 1 and 2.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/util/date_time.h"

namespace orv {

// veqr000 up to layout 3.10; later the configured version, veqr000 read as
// veqr100.
TpcnVersaoQrCode VersaoQRCodeEfetiva(TpcnVersaoQrCode Configurada, TpcnVersaoDF VersaoDF);

struct TDadosQRCode {
  std::string URLBase;  // the state's "URL-QRCode"
  TpcnVersaoQrCode Versao = veqr200;
  int32_t CUF = 0;
  TpcnTipoAmbiente Ambiente = taHomologacao;
  std::string Chave;
  std::string Destinatario;
  TDateTime DataHoraEmissao = 0;
  Currency vNF;
  Currency vICMS;
  std::string DigestValue;  // Base64, as in the signature
  std::string IdCSC;
  std::string CSC;
};

std::string MontarTextoQRCode(const TDadosQRCode& Dados);

// 40 upper-case hexadecimal digits.
std::string SHA1Hexadecimal(const std::string& Texto);

}  // namespace orv

// nfe/services/qrcode/nfce_qrcode.cpp
#include "nfe/services/qrcode/nfce_qrcode.h"

#include <openssl/sha.h>

#include "foundation/util/binary_hex.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/uf_codes.h"

namespace orv {

namespace {

// These states read the hexadecimal fields in lower case.
bool HexadecimalMinusculo(int32_t CUF) { return CUF == 35 || CUF == 41 || CUF == 50; }

// Upper-case hex of the text's bytes, lowered for the three state codes HexadecimalMinusculo
// accepts.
std::string Hexadecimal(const std::string& texto, int32_t CUF) {
  const std::string hex = AsciiToHex(texto);
  return HexadecimalMinusculo(CUF) ? LowerCase(hex) : hex;
}

// Keeps only the digits, so a key given with a prefix, spaces or punctuation still yields its
// digits.
std::string SomenteDigitos(const std::string& texto) {
  std::string digitos;
  for (char c : texto)
    if (c >= '0' && c <= '9') digitos += c;
  return digitos;
}

// Without a CSC the digest is still keyed, by a stand-in made of the key's
// first digits, a fixed text and the token identifier.
std::string CSCOuSubstituto(const TDadosQRCode& d, const std::string& chave) {
  if (!d.CSC.empty()) return d.CSC;
  // For example, with IdCSC "1" this gives the key's first eight digits, then "OR", then "000001";
  // an IdCSC that is not a number counts as 0.
  return chave.substr(0, 8) + "OR" + IntToStrZero(StrToIntDef(d.IdCSC, 0), 6);
}

std::string Dia(TDateTime data) {
  uint16_t ano, mes, dia;
  DecodeDate(data, ano, mes, dia);
  // Only the day of the month, as two digits, for example "07".
  return Poem_Zeros(int64_t{dia}, 2);
}

}  // namespace

TpcnVersaoQrCode VersaoQRCodeEfetiva(TpcnVersaoQrCode Configurada, TpcnVersaoDF VersaoDF) {
  // Layouts 3.10 and earlier always give veqr000, whatever is configured.
  if (VersaoDF <= ve310) return veqr000;
  return Configurada == veqr200 ? veqr200 : veqr100;
}

std::string SHA1Hexadecimal(const std::string& Texto) {
  unsigned char resumo[SHA_DIGEST_LENGTH];
  // Digests the raw bytes of Texto; the 20-byte result becomes 40 hexadecimal digits through
  // AsciiToHex.
  SHA1(reinterpret_cast<const unsigned char*>(Texto.data()), Texto.size(), resumo);
  return AsciiToHex(std::string(reinterpret_cast<const char*>(resumo), sizeof resumo));
}

std::string MontarTextoQRCode(const TDadosQRCode& d) {
  const std::string chave = SomenteDigitos(d.Chave);
  const std::string destinatario = Trim(d.Destinatario);
  const std::string ambiente = TipoAmbienteParaCodigo(d.Ambiente);
  const std::string uf = CodigoUFparaUF(d.CUF);
  // The emission time with the state's UTC offset, hex-encoded; only version 1 puts it in the
  // text.
  const std::string dhEmi = Hexadecimal(
      DateTimeTodh(d.DataHoraEmissao) + GetUTC(uf, d.DataHoraEmissao), d.CUF);
  const std::string digVal = Hexadecimal(d.DigestValue, d.CUF);
  // A blank or non-numeric IdCSC becomes 0; version 2 writes it plain ("12") and version 1
  // zero-padded to six digits ("000012").
  const int32_t idCSC = StrToIntDef(Trim(d.IdCSC), 0);
  const std::string csc = CSCOuSubstituto(d, chave);
  const std::string vNF = d.vNF.ToString(2, '.');

  if (d.Versao == veqr200) {
    const std::string idToken = std::to_string(idCSC);
    std::string parametros = chave + "|2|" + ambiente + "|";
    // The emission-type digit 9 marks an offline contingency note.
    if (chave.size() >= 35 && chave[34] == '9')
      parametros += Dia(d.DataHoraEmissao) + "|" + vNF + "|" + digVal + "|";
    // The digest covers the parameters, then the token id, then the CSC; the CSC itself never
    // appears in the returned text.
    const std::string resumo = SHA1Hexadecimal(parametros + idToken + csc);
    std::string url = d.URLBase;
    // For example, a base without "?p=" gets it appended, giving base?p=KEY|2|2|12|HASH for an
    // online note.
    if (url.find("?p=") == std::string::npos) url += "?p=";
    return url + parametros + idToken + "|" + resumo;
  }

  const std::string idToken = IntToStrZero(idCSC, 6);
  // Version 1 is a query string; cDest appears only when the recipient is not blank after
  // trimming.
  std::string parametros = "chNFe=" + chave + "&nVersao=100&tpAmb=" + ambiente;
  if (!destinatario.empty()) parametros += "&cDest=" + destinatario;
  parametros += "&dhEmi=" + dhEmi + "&vNF=" + vNF + "&vICMS=" + d.vICMS.ToString(2, '.') +
                "&digVal=" + digVal + "&cIdToken=";
  const std::string resumo = SHA1Hexadecimal(parametros + idToken + csc);
  // Joins with "&" when the base already has a query, otherwise with "?".
  const std::string separador = d.URLBase.find('?') != std::string::npos ? "&" : "?";
  return d.URLBase + separador + parametros + idToken + "&cHashQRCode=" + resumo;
}

}  // namespace orv

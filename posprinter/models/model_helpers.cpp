/*
 * Small helpers shared by the printer models. They read the logo key codes as a number or require
 * 1 and 0, build an ESC ! byte from a font state, remove a tag from the unsupported list, look up
 * a "name=value" info line, and test a bit of a status reply.
 */
#include "posprinter/models/model_helpers.h"

#include "foundation/base/string_list.h"
#include "foundation/util/binary_hex.h"
#include "posprinter/printer/printer_numbers.h"

namespace orv::modelos {

int32_t NumeroDosKeyCodes(const TOrvConfigLogo& ALogo, int32_t ADefault) {
  // KeyCode1 is the first character and KeyCode2 the second, so '1' and '2' give 12.
  const std::string texto{static_cast<char>(ALogo.KeyCode1), static_cast<char>(ALogo.KeyCode2)};
  return StrToIntDef(texto, ADefault);
}

void ExigirKeyCodes1e0(const TOrvConfigLogo& ALogo, const std::string& AMensagem) {
  if (ALogo.KeyCode1 != 1 || ALogo.KeyCode2 != 0) throw EPosPrinterException(AMensagem);
}

std::string ModoImpressaoComItalico(const TOrvPosFonte& AFonte, bool FonteBComoCondensado) {
  int32_t n = 0;
  // Each attribute is one ESC ! bit; for example, bold, double height and underline give
  // 0x08|0x10|0x80 = 0x98.
  if (AFonte.test(ftCondensado) || (FonteBComoCondensado && AFonte.test(ftFonteB))) n |= 0x01;
  if (AFonte.test(ftNegrito)) n |= 0x08;
  if (AFonte.test(ftAlturaDupla)) n |= 0x10;
  if (AFonte.test(ftExpandido)) n |= 0x20;
  if (AFonte.test(ftItalico)) n |= 0x40;
  if (AFonte.test(ftSublinhado)) n |= 0x80;
  return "\x1B!" + Byte(n);
}

void RemoverTag(TStringList& ATags, const std::string& ATag) {
  const int32_t i = ATags.IndexOf(ATag);
  if (i >= 0) ATags.Delete(i);
}

std::string ValorInfo(const TStringList& AInfo, const std::string& AName) {
  const std::string prefixo = AName + "=";
  for (const std::string& linha : AInfo.Strings)
    if (linha.compare(0, prefixo.size(), prefixo) == 0) return linha.substr(prefixo.size());
  return {};
}

bool BitDaResposta(const std::string& AResposta, int32_t n) {
  // Only the first byte is tested; any further bytes of the reply are ignored.
  return !AResposta.empty() && BitLigado(static_cast<uint8_t>(AResposta[0]), n);
}

}  // namespace orv::modelos

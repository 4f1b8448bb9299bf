// posprinter/printer/printer_types.cpp
#include "posprinter/printer/printer_types.h"

namespace orv {

std::string TOrvPosPrinterModeloNome(TOrvPosPrinterModelo m) {
  static const char* const kNomes[] = {
      "ppTexto",     "ppEscPosEpson", "ppEscBematech", "ppEscDaruma", "ppEscVox",
      "ppEscDiebold", "ppEscEpsonP2", "ppCustomPos",   "ppEscPosStar", "ppEscZJiang",
      "ppEscGPrinter", "ppEscDatecs", "ppEscSunmi",    "ppExterno"};
  // The array follows the enumeration's declaration order, so the ordinal indexes it; a value past
  // the last member, say 20, gives "20".
  return m <= kUltimoModeloPosPrinter ? kNomes[m] : std::to_string(m);
}

std::string TOrvPosPaginaCodigoNome(TOrvPosPaginaCodigo p) {
  static const char* const kNomes[] = {"pcNone", "pc437",  "pc850", "pc852",
                                       "pc860",  "pcUTF8", "pc1252"};
  // pc1252 is the last member; out-of-range values likewise come back as their number.
  return p <= pc1252 ? kNomes[p] : std::to_string(p);
}

std::string TOrvPosTipoStatusNome(TOrvPosTipoStatus s) {
  static const char* const kNomes[] = {
      "stErro",  "stApenasEscrita", "stPoucoPapel", "stSemPapel", "stGavetaAberta",
      "stImprimindo", "stOffLine",  "stTampaAberta", "stErroLeitura", "stSlip",
      "stMICR",  "stAguardandoSlip", "stTOF",       "stBOF"};
  // std::to_string receives the promoted integer, so the text is decimal digits, not a character.
  return s <= kUltimoTipoStatus ? kNomes[s] : std::to_string(s);
}

}  // namespace orv

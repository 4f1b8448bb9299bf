// nfe/document/notes/notes_owner.cpp
#include "nfe/document/notes/notes_owner.h"

namespace orv {

// Accepts exactly 100 and 150, the same codes as CStatIndicaProcessamento.
bool TDonoNotasFiscais::CStatIndicaConfirmacao(int32_t CStat) {
  return CStat == 100 || CStat == 150;
}

bool TDonoNotasFiscais::CStatIndicaProcessamento(int32_t CStat) {
  return CStat == 100 || CStat == 150;
}

bool TDonoNotasFiscais::UsaLayoutAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF,
                                             int32_t AUF) {
  // An NFC-e 3.10 of UF 13 returns false; otherwise only 3.10 and 4.00 return true.
  if (AModeloDF == moNFCe && AVersaoDF == ve310) return AUF != 13;
  return AVersaoDF == ve310 || AVersaoDF == ve400;
}

}  // namespace orv

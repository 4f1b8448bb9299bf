// pos/screens/receipt_memo.h - a memo that shows the receipt buffer as the
// DAV builds it (the sales screen's hidden mm_cupom).
#pragma once
#include "pos/printing/dav_printing.h"

class QPlainTextEdit;

namespace pdv {

// nullptr: no visor.
TVisorCupom VisorDoMemo(QPlainTextEdit* memo);
// The sales screen's memo while the screen exists, else no visor.
TVisorCupom VisorDaTelaDeVendas();

}  // namespace pdv

/*
 * Builds a TVisorCupom whose clear and append callbacks write to a plain-text memo. A null memo,
 * or the absence of the sales screen, gives an empty visor.
 */
#include "pos/screens/receipt_memo.h"

#include <QPlainTextEdit>

#include "pos/screens/sales_form.h"

namespace pdv {

TVisorCupom VisorDoMemo(QPlainTextEdit* memo) {
  if (!memo) return {};
  return {[memo] { memo->clear(); },
          [memo](const std::string& linha) { memo->appendPlainText(QString::fromStdString(linha)); }};
}

TVisorCupom VisorDaTelaDeVendas() { return VisorDoMemo(frm_CadVendas ? frm_CadVendas->mm_cupom : nullptr); }

}  // namespace pdv

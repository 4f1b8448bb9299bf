// nfe/danfe/danfce_fortes_form.cpp - the layout's construction and the texts
// both receipts share.
#include "nfe/danfe/danfce_fortes_form.h"

#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/danfce_layout_kit.h"
#include "nfe/document/nfe.h"
#include "posprinter/bitmap.h"
#include "posprinter/images.h"
#include "report/report_text.h"

namespace orv {

namespace {

// The QR codes are written as UTF-8 without a byte-order mark, so that they
// read back as exactly the note's text.
constexpr TQRTextEncoding kModoQRCode = qteUTF8;

}  // namespace

TOrvNFeDANFCeFortesFr::TOrvNFeDANFCeFortesFr(TOrvNFeDANFCeFortes& AOwner) : FPrinter(AOwner) {
  MontarVenda();
  MontarCancelamento();
}

std::string TOrvNFeDANFCeFortesFr::MontarEnderecoEmitente() const {
  const TEmit& emit = FPrinter.Nota().emit;
  const TenderEmit& e = emit.enderEmit;
  std::string r = e.xLgr;
  if (!e.nro.empty()) r += ", " + e.nro;
  if (!e.xCpl.empty()) r += " " + e.xCpl;
  if (!e.xBairro.empty()) r += " " + e.xBairro;
  if (!e.xMun.empty()) r += " - " + e.xMun;
  if (!e.UF.empty()) r += " - " + e.UF;
  if (e.CEP > 0) r += " " + FormatarCEP(static_cast<int64_t>(e.CEP));
  if (!e.fone.empty()) r += " Fone: " + FormatarFone(e.fone);
  if (!emit.IE.empty()) r += " I.E.: " + FormatarIE(emit.IE, e.UF);
  return r;
}

std::string TOrvNFeDANFCeFortesFr::MontarEnderecoConsumidor() const {
  return danfce::EnderecoConsumidor(FPrinter.Nota().dest.enderDest);
}

std::string TOrvNFeDANFCeFortesFr::AjustarDescricaoItem(const std::string& ALinha,
                                                        const TReportMemo& AMemo) const {
  const double alvo = AMemo.EffectiveWidth() - 40;
  const TReportFont fonte = AMemo.EffectiveFont();
  const std::string descricao = Trim(FPrinter.Nota().det[IndiceItem].prod.xProd);
  const size_t pos = ALinha.find("[DesProd]");
  std::string candidata;
  // Each step widens the description by one character, so the loop ends
  // once its text reaches the target (or its own end cannot widen the line).
  for (int32_t n = 10;; ++n) {
    candidata = ALinha;
    if (pos != std::string::npos) candidata.replace(pos, 9, PadRight(descricao, n));
    if (pos == std::string::npos || TextWidth(fonte, candidata) >= alvo) break;
  }
  return candidata;
}

void TOrvNFeDANFCeFortesFr::DesenharQRCode(const std::string& ATexto, TReportPicture& APicture) {
  TOrvBitmap bmp;
  DesenharQRCodeNoBitmap(ATexto, bmp, kModoQRCode);
  std::vector<uint8_t> escuros(static_cast<size_t>(bmp.Width()) * bmp.Height());
  for (int32_t y = 0; y < bmp.Height(); ++y)
    for (int32_t x = 0; x < bmp.Width(); ++x)
      escuros[static_cast<size_t>(y) * bmp.Width() + x] = (bmp.Pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
  APicture.LoadModules(bmp.Width(), bmp.Height(), escuros);
}

}  // namespace orv

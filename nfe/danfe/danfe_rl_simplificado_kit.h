// nfe/danfe/danfe_rl_simplificado_kit.h - controls shared by the simplified
// and label DANFe designs.
#pragma once
#include <string>

#include "nfe/danfe/danfe_rl_kit.h"
#include "report/report.h"

namespace orv::danfe {

inline TReportFont Times(double px, bool bold = false) { return TReportFont::Px("Times New Roman", px, bold); }
inline TReportFont Courier(double px) { return TReportFont::Px("Courier New", px); }

// A memo that grows its band with its text.
inline TReportMemo& MemoCrescente(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop,
                                  double AWidth, const TReportFont& AFonte) {
  auto& m = APai.Add<TReportMemo>(ANome);
  m.Left = ALeft;
  m.Top = ATop;
  m.Width = AWidth;
  m.Height = AFonte.Size + 3;
  m.Font = AFonte;
  m.AutoSize = true;
  return m;
}

// The access key's Code 128 C, stretched over its box.
inline TReportImage& BarrasChave(TReportPanel& APai, double ALeft, double ATop, double AWidth, double AHeight) {
  auto& b = APai.Add<TReportImage>("RLBarcode1");
  b.Left = ALeft;
  b.Top = ATop;
  b.Width = AWidth;
  b.Height = AHeight;
  b.Stretch = true;
  return b;
}

// The 22 x 22 box of the entry/exit code and its legend beside it.
inline void CaixaEntradaSaida(TReportPanel& APai, double ALeft, double ATop, double ALegendaLeft,
                              double ALegendaTop) {
  Quadro(APai, "RLShape102", ALeft, ATop, 22, 22);
  Texto(APai, "rllEntradaSaida", "", ALeft, ATop + 4, 22, Times(11, true), 0, taCenter);
  Texto(APai, "RLLabel27", "0 - ENTRADA / 1 - SAÍDA", ALegendaLeft, ALegendaTop, 130, Times(9), 0);
}

}  // namespace orv::danfe

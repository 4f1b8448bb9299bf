// nfe/danfe/danfe_rl_kit.h - builders of the A4 DANFe's framed cells: a
// caption at the top of a row and its value sitting on the row's bottom line.
#pragma once
#include <string>

#include "report/report.h"

namespace orv::danfe {

// Tags the font rules read.
constexpr int kTagCanhoto = 1;
constexpr int kTagRotulo = 10;
constexpr int kTagInfAdicionais = 20;
constexpr int kTagTitulo = 30;
constexpr int kTagValor = 703;
constexpr int kTagAutenticidade = 704;
constexpr int kTagItem = 705;

// Columns of the item grid: cell, item-line divider and header divider
// names, design edges, and the two title labels (name, design text).
struct TColunaItem {
  const char* Celula;
  const char* Linha;
  const char* Divisor;
  double De, Ate;
  const char* Nome1;
  const char* Texto1;
  const char* Nome2;
  const char* Texto2;
  TReportAlignment Alinhamento;
};

inline TReportFont Arial(double px, bool bold = false) { return TReportFont::Px("Arial", px, bold); }

inline TReportLabel& Texto(TReportPanel& APai, const std::string& ANome, const std::string& ATexto,
                           double ALeft, double ATop, double AWidth, const TReportFont& AFonte, int ATag,
                           TReportAlignment AAlinhamento = taLeftJustify) {
  auto& l = APai.Add<TReportLabel>(ANome);
  l.Caption = ATexto;
  l.Left = ALeft;
  l.Top = ATop;
  l.Width = AWidth;
  l.Height = AFonte.Size + 3;
  l.AutoSize = false;
  l.Font = AFonte;
  l.Tag = ATag;
  l.Alignment = AAlinhamento;
  return l;
}

inline TReportShape& Quadro(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop,
                            double AWidth, double AHeight) {
  auto& s = APai.Add<TReportShape>(ANome);
  s.Shape = skRectangle;
  s.Left = ALeft;
  s.Top = ATop;
  s.Width = AWidth;
  s.Height = AHeight;
  return s;
}

inline TReportShape& Fundo(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop,
                           double AWidth, double AHeight, TReportColor ACor) {
  auto& s = Quadro(APai, ANome, ALeft, ATop, AWidth, AHeight);
  s.Filled = true;
  s.FillColor = ACor;
  s.Pen.Color = clBlack;
  return s;
}

inline TReportShape& Vertical(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop,
                              double AHeight) {
  auto& s = APai.Add<TReportShape>(ANome);
  s.Shape = skVerticalLine;
  s.Left = ALeft - 1;
  s.Top = ATop;
  s.Width = 2;
  s.Height = AHeight;
  return s;
}

inline TReportShape& Horizontal(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop,
                                double AWidth) {
  auto& s = APai.Add<TReportShape>(ANome);
  s.Shape = skHorizontalLine;
  s.Left = ALeft;
  s.Top = ATop - 1;
  s.Width = AWidth;
  s.Height = 2;
  return s;
}

// A framed cell of one row: the caption 1 pixel under its top line, the value
// label's bottom on its bottom line. A right-justified value is a number (an
// amount, a quantity, a weight): it prints whole, smaller when it does not fit.
inline TReportLabel& Celula(TReportPanel& APai, const std::string& ANomeRotulo, const std::string& ARotulo,
                            const std::string& ANomeValor, double ALeft, double ATop, double AWidth,
                            double AAltura, TReportAlignment AAlinhamento = taLeftJustify) {
  Quadro(APai, ANomeRotulo + "Quadro", ALeft, ATop, AWidth, AAltura);
  Texto(APai, ANomeRotulo, ARotulo, ALeft + 3, ATop + 1, AWidth - 6, Arial(7), kTagRotulo);
  auto& v = Texto(APai, ANomeValor, "", ALeft + 4, ATop + AAltura - 14, AWidth - 8, Arial(11), kTagValor,
                  AAlinhamento);
  v.ShrinkToFit = AAlinhamento == taRightJustify;
  return v;
}

// A block title over the framed rows.
inline TReportLabel& TituloBloco(TReportPanel& APai, const std::string& ANome, const std::string& ATexto) {
  return Texto(APai, ANome, ATexto, 0, 0, 500, Arial(8, true), kTagTitulo);
}

}  // namespace orv::danfe

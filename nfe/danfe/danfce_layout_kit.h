// nfe/danfe/danfce_layout_kit.h - small builders of the roll layouts'
// controls, and a typed look-up of a control by name.
#pragma once
#include <optional>
#include <string>

#include "foundation/util/text_utils.h"
#include "nfe/document/model/parties.h"
#include "report/report.h"

namespace orv::danfce {

inline TReportFont Arial(double px, bool bold = false, bool italic = false) {
  return TReportFont::Px("Arial", px, bold, italic);
}

// A memo across its parent, growing with its text.
inline TReportMemo& Memo(TReportPanel& APai, const std::string& ANome, std::optional<TReportFont> AFonte,
                         TReportAlignment AAlinhamento = taCenter) {
  auto& m = APai.Add<TReportMemo>(ANome);
  m.Align = alTop;
  m.Alignment = AAlinhamento;
  m.Font = AFonte;
  return m;
}

// A one-line label across its parent.
inline TReportLabel& Rotulo(TReportPanel& APai, const std::string& ANome, const std::string& ATexto,
                            std::optional<TReportFont> AFonte, TReportAlignment AAlinhamento = taLeftJustify) {
  auto& l = APai.Add<TReportLabel>(ANome);
  l.Align = alTop;
  l.Caption = ATexto;
  l.Alignment = AAlinhamento;
  l.Font = AFonte;
  return l;
}

// An amount at the right of its parent, printed whole (smaller when it
// does not fit).
inline TReportLabel& RotuloValor(TReportPanel& APai, const std::string& ANome, std::optional<TReportFont> AFonte) {
  auto& l = Rotulo(APai, ANome, "", AFonte, taRightJustify);
  l.ShrinkToFit = true;
  return l;
}

// A panel at the right of its band, of a fixed width; the rest of the band
// goes to a client panel. Both stack their labels downwards.
struct TColunas {
  TReportPanel* Esquerda;
  TReportPanel* Direita;
};
inline TColunas Colunas(TReportPanel& ABand, const std::string& ANomeDireita, double ALarguraDireita) {
  auto& d = ABand.Add<TReportPanel>(ANomeDireita);
  d.Align = alRight;
  d.Width = ALarguraDireita;
  d.AutoSize = true;
  auto& e = ABand.Add<TReportPanel>(ANomeDireita + "Titulos");
  e.Align = alClient;
  e.AutoSize = true;
  return {&e, &d};
}

// A horizontal rule 2 px thick across its parent.
inline void Regua(TReportPanel& APai, const std::string& ANome) {
  auto& s = APai.Add<TReportShape>(ANome);
  s.Align = alTop;
  s.Height = 4;
  s.Shape = skHorizontalLine;
  s.Pen.Width = 2;
}

// The credit line at the bottom: the printer's Sistema, or the layout's own.
inline TReportLabel& RotuloSistema(TReportPanel& APai, const std::string& ANome, const std::string& ASistema) {
  auto& l = Rotulo(APai, ANome, "Orvelin", Arial(8, true, true), taRightJustify);
  // The label is right-justified: the blanks keep the text off the edge.
  if (!ASistema.empty()) l.Caption = ASistema + "        ";
  return l;
}

// The consumer's address parts, trimmed, joined by single blanks (empty
// parts keep their blanks).
inline std::string EnderecoConsumidor(const TenderDest& e) {
  return Trim(e.xLgr) + " " + Trim(e.nro) + " " + Trim(e.xCpl) + " " + Trim(e.xBairro) + " " + Trim(e.xMun);
}

template <class T>
T& Controle(const TReport& AReport, const std::string& ANome) {
  return dynamic_cast<T&>(*AReport.FindControl(ANome));
}

}  // namespace orv::danfce

// nfe/danfe/a4_form_kit.cpp
#include "nfe/danfe/a4_form_kit.h"

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/number_format.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/document/nfe.h"

namespace orv::a4 {

namespace {

// Depth first: a panel is passed to AFazer before the controls inside it, and nested panels are
// walked recursively.
void ParaCadaControleDoPainel(const TReportPanel& APainel, const std::function<void(TReportControl&)>& AFazer) {
  for (int i = 0; i < APainel.ControlCount(); ++i) {
    TReportControl& c = APainel.Controls(i);
    AFazer(c);
    if (auto* p = dynamic_cast<TReportPanel*>(&c)) ParaCadaControleDoPainel(*p, AFazer);
  }
}

}  // namespace

// For each section, its band is walked, then the bands of its sub-report's sections. A
// sub-report's own sub-reports are not walked.
void ParaCadaControle(const TReport& AReport, const std::function<void(TReportControl&)>& AFazer) {
  for (const TReportSection& s : AReport.Sections()) {
    if (s.Band) ParaCadaControleDoPainel(*s.Band, AFazer);
    if (s.SubReport)
      for (const TReportSection& b : s.SubReport->Sections())
        if (b.Band) ParaCadaControleDoPainel(*b.Band, AFazer);
  }
}

void TrocarFamiliaFonte(const TReport& AReport, TNomeFonte ANome) {
  ParaCadaControle(AReport, [ANome](TReportControl& c) {
    // Controls without a font are skipped. Any family other than the three named below leaves
    // names and sizes unchanged.
    if (!c.Font) return;
    TReportFont& f = *c.Font;
    if (ANome == nfTimesNewRoman) f.Name = "Times New Roman";
    if (ANome == nfArial) f.Name = "Arial";
    if (ANome == nfCourierNew) {
      f.Name = "Courier New";
      // The size drops on every call, so two calls with Courier New leave it two points smaller.
      f.Size -= PointsToReportPixels(1);
    }
  });
}

void LarguraDasBandas(TReport& AReport, double ALargura) {
  // The right margin takes what is left of the page: a 210 mm page with a 5 mm left margin and
  // bands of 190 mm gives a 15 mm right margin.
  AReport.Margins.Right = AReport.PageWidthMM - AReport.Margins.Left - ReportPixelsToMM(ALargura);
}

std::string EnderecoImpresso(const TenderEmit& AEndereco) {
  // Empty only when both street and number are empty; a number alone gives ", 12".
  if (AEndereco.xLgr.empty() && AEndereco.nro.empty()) return "";
  std::string r = AEndereco.xLgr + ", " + AEndereco.nro;
  if (!AEndereco.xCpl.empty()) r += " " + AEndereco.xCpl;
  return r;
}

std::string CEPImpresso(int32_t ACEP) { return ACEP == 0 ? "" : FormatarCEP(static_cast<int64_t>(ACEP)); }

void InformacoesPdfDaNota(TPreparedReport& APaginas, const TNFe& ANFe, bool AFormatarNumero,
                          const std::string& ADocumento) {
  // The number as decimal text, e.g. 1234, masked to "000.001.234" when AFormatarNumero is on.
  const std::string nNF = std::to_string(ANFe.ide.nNF);
  const std::string numero = AFormatarNumero ? NumeroDocumentoComPontos(nNF) : nNF;
  APaginas.Title = ADocumento + " - Nota fiscal nº " + numero;
  APaginas.Keywords = "Número:" + numero + "; Data de emissão: " + FormatDateBr(ANFe.ide.dhEmi) +
                      "; Destinatário: " + ANFe.dest.xNome + "; CNPJ: " + ANFe.dest.CNPJCPF +
                      "; Valor total: " + FormatFloatBr(ANFe.total.ICMSTot.vNF.ToDouble());
}

TReportProgress Progresso(const TOrvDFeReport& ADFeReport, std::unique_ptr<TReportProgressWindow>& AJanela,
                          const std::string& ACaption) {
  // Without status display, AJanela is left as it was and an empty hook is returned.
  if (!ADFeReport.MostraStatus) return {};
  // The caller must keep AJanela alive for the run, since the returned hook belongs to that
  // window.
  AJanela = std::make_unique<TReportProgressWindow>(ACaption);
  return AJanela->Hook();
}

}  // namespace orv::a4

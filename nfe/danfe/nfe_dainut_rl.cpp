// nfe/danfe/nfe_dainut_rl.cpp - the voiding page: title, hidden issuer band,
// the voided range with its answer, and the footer.
#include "nfe/danfe/nfe_dainut_rl.h"

#include <memory>

#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/files.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/date_time.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/a4_form_kit.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "nfe/services/voiding/inut_nfe.h"
#include "report/report_output.h"
#include "report/report_preview.h"

namespace orv {

namespace {

// Width in pixels that all band content is laid out against. ConfigurarLayout hands it to
// a4::LarguraDasBandas, and Montar splits it among cells; for example, the CNPJ cell takes W - 540
// = 178.
constexpr double kLarguraBandas = 718;

// Every control starts in Times New Roman at this pixel size. ConfigurarLayout later swaps the
// family across the whole report for the printer's font, so only the size and weight chosen here
// last.
TReportFont Times(double px, bool bold = false) { return TReportFont::Px("Times New Roman", px, bold); }

// AutoSize is turned off, so the label's height comes from the font alone. A 13 px font gives a
// 16.25 px label; the 7 px caption font gives 8.75.
TReportLabel& Rotulo(TReportPanel& APai, const std::string& ANome, const std::string& ATexto, double ALeft,
                     double ATop, double AWidth, const TReportFont& AFonte, TReportAlignment AAlin = taLeftJustify) {
  auto& l = APai.Add<TReportLabel>(ANome);
  l.Caption = ATexto;
  l.Left = ALeft;
  l.Top = ATop;
  l.Width = AWidth;
  l.AutoSize = false;
  l.Height = AFonte.Size * 1.25;
  l.Font = AFonte;
  l.Alignment = AAlin;
  return l;
}

// Adds a plain shape with the given box. Celula uses it as the frame drawn around each caption and
// value.
void Moldura(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop, double AWidth, double AHeight) {
  auto& s = APai.Add<TReportShape>(ANome);
  s.Left = ALeft;
  s.Top = ATop;
  s.Width = AWidth;
  s.Height = AHeight;
}

// A framed cell: small caption over its value.
TReportLabel& Celula(TReportPanel& APai, const std::string& ACaption, const std::string& AValor, double ALeft,
                     double ATop, double AWidth, TReportAlignment AAlin = taLeftJustify, double ATamanho = 13,
                     bool ANegrito = false) {
  // The frame, caption and value labels are all named from AValor, so every AValor must be unique
  // within the report. The value label itself carries exactly AValor, which is the name
  // InicializarDados looks it up by. Inside the 32 px frame, a 13 px value placed at top + 12 ends
  // at 28.25.
  Moldura(APai, AValor + "Moldura", ALeft, ATop, AWidth, 32);
  Rotulo(APai, AValor + "Caption", ACaption, ALeft + 3, ATop + 1, AWidth - 6, Times(7));
  // The value starts empty and is filled only in InicializarDados.
  return Rotulo(APai, AValor, "", ALeft + 3, ATop + 12, AWidth - 6, Times(ATamanho, ANegrito), AAlin);
}

}  // namespace

// The controls are built here, but margins, band width, font family and values are applied in
// BeforePrint on every Prepare. The handler captures this, so the form must outlive each Prepare
// call. That is why every static entry point keeps the form on its own stack until it has the
// pages.
TfrmNFeDAInutRL::TfrmNFeDAInutRL(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe)
    : FDANFe(ADANFe), FInutNFe(AInutNFe), FNFe(ANFe) {
  Montar();
  RLNFeInut.BeforePrint = [this](bool&) {
    ConfigurarLayout();
    InicializarDados();
  };
}

// Adds the bands in order: title, issuer, voiding data and page footer. Each control gets a fixed
// name that InicializarDados later uses to find it.
void TfrmNFeDAInutRL::Montar() {
  RLNFeInut.Name = "RLNFeInut";
  RLNFeInut.SetA4();
  RLNFeInut.Creator = "Orvelin";
  constexpr double W = kLarguraBandas;

  auto& titulo = RLNFeInut.AddBand(btTitle, "rlb_01_Titulo");
  titulo.Height = 61;
  titulo.Borders = TReportBorders::Box();
  Rotulo(titulo, "rllLinha1", "INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", 0, 4, W, Times(16, true), taCenter);
  Rotulo(titulo, "rllLinha2", "Não possui valor fiscal, simples representação do fato indicado abaixo.", 0, 24, W,
         Times(13), taCenter);
  Rotulo(titulo, "rllLinha3", "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 0, 40, W, Times(13),
         taCenter);

  // Filled from a note, but kept hidden as designed.
  auto& emitente = RLNFeInut.AddBand(btTitle, "rlb_02_Emitente");
  emitente.Height = 114;
  // InicializarDados still fills these labels whenever a note is given, but the band is not shown
  // while Visible is false.
  emitente.Visible = false;
  emitente.Borders = TReportBorders::Box();
  Rotulo(emitente, "rllTituloEmitente", "EMITENTE", 4, 4, 300, Times(11, true));
  Celula(emitente, "NOME / RAZÃO SOCIAL", "rllRazaoEmitente", 0, 18, 540, taLeftJustify, 11);
  Celula(emitente, "CNPJ", "rllCNPJEmitente", 540, 18, W - 540, taLeftJustify, 11);
  Celula(emitente, "ENDEREÇO", "rllEnderecoEmitente", 0, 50, 420, taLeftJustify, 11);
  Celula(emitente, "BAIRRO", "rllBairroEmitente", 420, 50, 180, taLeftJustify, 11);
  Celula(emitente, "CEP", "rllCEPEmitente", 600, 50, W - 600, taLeftJustify, 11);
  Celula(emitente, "MUNICÍPIO", "rllMunEmitente", 0, 82, 360, taLeftJustify, 11);
  Celula(emitente, "FONE / FAX", "rllFoneEmitente", 360, 82, 180, taLeftJustify, 11);
  Celula(emitente, "INSCRIÇÃO ESTADUAL", "rllInscEstEmitente", 540, 82, W - 540, taLeftJustify, 11);

  // The cell rows sit at 20, 52 and 84, exactly one 32 px cell height apart, so the frames of
  // neighbouring rows touch.
  auto& inut = RLNFeInut.AddBand(btTitle, "rlb_03_Inutilizacao");
  inut.Height = 215;
  inut.Borders = TReportBorders::Box();
  Rotulo(inut, "rllTituloEvento", "INUTILIZAÇÃO DE NUMERAÇÃO", 4, 4, 400, Times(11, true));
  Celula(inut, "ORGÃO", "rllOrgao", 0, 20, 200, taCenter);
  Celula(inut, "AMBIENTE", "rllTipoAmbiente", 200, 20, W - 200, taLeftJustify, 13, true);
  Celula(inut, "ANO", "rllAno", 0, 52, 120);
  Celula(inut, "MODELO", "rllModelo", 120, 52, 120);
  Celula(inut, "SÉRIE", "rllSerie", 240, 52, 120, taCenter);
  Celula(inut, "NÚMERAÇÃO INUTILIZADA", "rllNumeracao", 360, 52, W - 360);
  Celula(inut, "STATUS", "rllStatus", 0, 84, 480);
  Celula(inut, "Nº PROTOCOLO", "rllProtocolo", 480, 84, W - 480, taCenter);
  // The justification memo starts at 128 inside a 215 px band, which leaves it 87 px.
  Rotulo(inut, "rllTituloJustificativa", "JUSTIFICATIVA", 3, 118, 300, Times(7));
  auto& just = inut.Add<TReportMemo>("rllJustificativa");
  just.Left = 3;
  just.Top = 128;
  just.Width = 699;
  just.Font = Times(13);

  // The footer holds the print time on the left and the system/user credit on the right, both
  // filled in InicializarDados.
  auto& rodape = RLNFeInut.AddBand(btPageFooter, "rlb_07_Rodape");
  rodape.Height = 32;
  rodape.Borders.Top = true;
  Rotulo(rodape, "rllDataHoraImpressao", "", 0, 8, 400, Times(9));
  Rotulo(rodape, "rllblSistema", "", 400, 8, W - 400, Times(9), taRightJustify);
}

// Runs at each BeforePrint. The margins come from the DANFe settings; then the band width and font
// family are forced onto every band.
void TfrmNFeDAInutRL::ConfigurarLayout() {
  TDFeReportFortes::AjustarMargem(RLNFeInut, FDANFe);
  a4::LarguraDasBandas(RLNFeInut, kLarguraBandas);
  a4::TrocarFamiliaFonte(RLNFeInut, FDANFe.Fonte().Nome);
}

// Every control is found by the name Montar gave it, so renaming one in Montar without changing it
// here breaks the lookup.
void TfrmNFeDAInutRL::InicializarDados() {
  RLNFeInut.Title = "Inutilização";
  // FNFe may be null, since Imprimir defaults it. In that case the issuer labels stay empty.
  if (FNFe) {
    const TEmit& emit = FNFe->emit;
    const auto& e = emit.enderEmit;
    a4::Controle<TReportLabel>(RLNFeInut, "rllRazaoEmitente").Caption = emit.xNome;
    a4::Controle<TReportLabel>(RLNFeInut, "rllCNPJEmitente").Caption = FormatarCNPJouCPF(emit.CNPJCPF);
    a4::Controle<TReportLabel>(RLNFeInut, "rllEnderecoEmitente").Caption = a4::EnderecoImpresso(e);
    a4::Controle<TReportLabel>(RLNFeInut, "rllBairroEmitente").Caption = e.xBairro;
    a4::Controle<TReportLabel>(RLNFeInut, "rllCEPEmitente").Caption = a4::CEPImpresso(e.CEP);
    a4::Controle<TReportLabel>(RLNFeInut, "rllMunEmitente").Caption = e.xMun;
    a4::Controle<TReportLabel>(RLNFeInut, "rllFoneEmitente").Caption = FormatarFone(e.fone);
    a4::Controle<TReportLabel>(RLNFeInut, "rllInscEstEmitente").Caption = emit.IE;
  }
  // All voiding fields are taken from the authority's answer, RetInutNFe, not from the request.
  const TRetInutNFe& r = FInutNFe.RetInutNFe;
  a4::Controle<TReportLabel>(RLNFeInut, "rllOrgao").Caption = std::to_string(r.cUF);
  a4::Controle<TReportLabel>(RLNFeInut, "rllTipoAmbiente").Caption =
      r.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  a4::Controle<TReportLabel>(RLNFeInut, "rllAno").Caption = std::to_string(r.ano);
  a4::Controle<TReportLabel>(RLNFeInut, "rllModelo").Caption = std::to_string(r.modelo);
  a4::Controle<TReportLabel>(RLNFeInut, "rllSerie").Caption = std::to_string(r.serie);
  // For example, nNFIni 10 and nNFFin 15 print as "10 a 15".
  a4::Controle<TReportLabel>(RLNFeInut, "rllNumeracao").Caption =
      std::to_string(r.nNFIni) + " a " + std::to_string(r.nNFFin);
  a4::Controle<TReportLabel>(RLNFeInut, "rllStatus").Caption = std::to_string(r.cStat) + " - " + r.xMotivo;
  // The protocol number and the receipt time are joined by one blank.
  a4::Controle<TReportLabel>(RLNFeInut, "rllProtocolo").Caption = r.nProt + " " + FormatDateTimeBr(r.dhRecbto);
  auto& just = a4::Controle<TReportMemo>(RLNFeInut, "rllJustificativa");
  // The lines are cleared first so that a repeated BeforePrint replaces the text instead of
  // appending it.
  just.Lines.Clear();
  // Every occurrence of the DANFe's line-break marker in xJust becomes CR LF, so the memo breaks
  // the justification at those points.
  just.Lines.Add(FastStringReplace(r.xJust, FDANFe.QuebraLinha(), "\r\n", {rfReplaceAll}));

  a4::Controle<TReportLabel>(RLNFeInut, "rllDataHoraImpressao").Caption =
      "DATA E HORA DA IMPRESSÃO: " + FormatDateTimeBr(Now());
  // The credit is the trimmed Sistema, with Usuario appended after " - " when both are present.
  // For example, Sistema " X " and Usuario "ana" give "X - ana"; Usuario alone is printed alone;
  // when both are empty the label shows "Orvelin".
  std::string credito = Trim(FDANFe.Sistema);
  if (!FDANFe.Usuario.empty()) credito = credito.empty() ? FDANFe.Usuario : credito + " - " + FDANFe.Usuario;
  a4::Controle<TReportLabel>(RLNFeInut, "rllblSistema").Caption = credito.empty() ? "Orvelin" : credito;
}

// Only PdfDoDocumento calls this, after Prepare. Without a note, Title and Keywords are left as
// BeforePrint set them.
void TfrmNFeDAInutRL::InformacoesDoDocumento() {
  if (!FNFe) return;
  // The mask pads nNF to nine digits in groups of three.
  const std::string numero = FormatFloatBr(FNFe->ide.nNF, "000,000,000");
  RLNFeInut.Title = "Inutilização - Nota fiscal nº " + numero;
  RLNFeInut.Keywords = "Número:" + numero + "; Data de emissão: " + FormatDateBr(FNFe->ide.dhEmi) +
                       "; Destinatário: " + FNFe->dest.xNome + "; CNPJ: " + FNFe->dest.CNPJCPF;
}

// Builds its own form and prepares into the caller's pages. Unlike PdfDoDocumento, it adds no
// note-based title or keywords.
bool TfrmNFeDAInutRL::PrepararPaginas(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe,
                                      TPreparedReport& APaginas) {
  TfrmNFeDAInutRL form(ADANFe, AInutNFe, ANFe);
  return form.RLNFeInut.Prepare(APaginas);
}

void TfrmNFeDAInutRL::Imprimir(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe) {
  TfrmNFeDAInutRL form(ADANFe, AInutNFe, ANFe);
  // The print options are taken from the settings before the pages are prepared.
  const TPrintOptions opcoes = TDFeReportFortes::AjustarReport(ADANFe);
  TPreparedReport paginas;
  // If Prepare reports false, nothing is shown or printed.
  if (!form.RLNFeInut.Prepare(paginas)) return;
  if (ADANFe.MostraPreview)
    ShowPreview(paginas, opcoes, paginas.Title);
  else
    Print(paginas, opcoes);
}

void TfrmNFeDAInutRL::SalvarPDF(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, const std::string& AFile) {
  // AjustarFiltroPDF can throw for an empty name or a folder it cannot create, and it does so
  // before any layout work. A bare file name is placed in the program's folder.
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  std::string pdf;
  // The file is written only when the PDF was built.
  if (PdfDoDocumento(ADANFe, AInutNFe, ANFe, pdf)) GravarTextoNoArquivo(arquivo, pdf);
}

void TfrmNFeDAInutRL::SalvarPDF(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, std::ostream& AStream) {
  std::string pdf;
  // The stream overload skips all file-name handling and writes the bytes as they are.
  if (PdfDoDocumento(ADANFe, AInutNFe, ANFe, pdf)) AStream << pdf;
}

bool TfrmNFeDAInutRL::PdfDoDocumento(TOrvNFeDANFeRL& ADANFe, TinutNFe& AInutNFe, TNFe* ANFe, std::string& APdf) {
  TfrmNFeDAInutRL form(ADANFe, AInutNFe, ANFe);
  TPreparedReport paginas;
  if (!form.RLNFeInut.Prepare(paginas)) return false;
  // This must come after Prepare. InicializarDados runs during Prepare and resets Title to
  // "Inutilização", which would overwrite the note's title if it were set first. The prepared
  // pages then receive Title and Keywords explicitly.
  form.InformacoesDoDocumento();
  paginas.Title = form.RLNFeInut.Title;
  paginas.Keywords = form.RLNFeInut.Keywords;
  APdf = PdfBytes(paginas);
  return true;
}

}  // namespace orv

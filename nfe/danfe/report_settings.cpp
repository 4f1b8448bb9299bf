// nfe/danfe/report_settings.cpp
#include "nfe/danfe/report_settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/dfe_report.h"
#include "report/report_error.h"
#include "report/report_text.h"

namespace orv {

namespace fs = std::filesystem;

// The print dialog is shown only when setup is requested and preview is off. With NumCopias 0 or
// less, no printer name is set and Copies stays 0.
TPrintOptions TDFeReportFortes::AjustarReport(const TOrvDFeReport& ADFeReport) {
  TPrintOptions opcoes;
  opcoes.ShowDialog = ADFeReport.MostraSetup && !ADFeReport.MostraPreview;
  if (ADFeReport.NumCopias() > 0) {
    opcoes.PrinterName = ADFeReport.Impressora;
    opcoes.OneSided = true;
    opcoes.Copies = ADFeReport.NumCopias();
  } else {
    opcoes.OneSided = false;
    opcoes.Copies = 0;
  }
  return opcoes;
}

// The four margins are copied one for one from the DANFe settings.
void TDFeReportFortes::AjustarMargem(TReport& AReport, const TOrvDFeReport& ADFeReport) {
  AReport.Margins.Top = ADFeReport.MargemSuperior;
  AReport.Margins.Bottom = ADFeReport.MargemInferior;
  AReport.Margins.Left = ADFeReport.MargemEsquerda;
  AReport.Margins.Right = ADFeReport.MargemDireita;
}

// The name is trimmed before any check. A name without a folder gets ApplicationPath() prefixed;
// for example "nota.pdf" becomes ApplicationPath() + "nota.pdf". Otherwise the trimmed name is
// returned as given.
std::string TDFeReportFortes::AjustarFiltroPDF(const std::string& AFile) {
  const std::string nome = Trim(AFile);
  if (nome.empty()) throw Exception("Erro ao gerar PDF. Arquivo não informado");
  const fs::path p(nome);
  if (!p.has_parent_path()) return ApplicationPath() + p.filename().string();
  std::error_code erro;
  // The error_code overload is used so that a filesystem failure becomes the module's own
  // Exception below instead of escaping as a filesystem error.
  fs::create_directories(p.parent_path(), erro);
  // Checking is_directory also catches a parent path that already exists as a plain file.
  if (erro || !fs::is_directory(p.parent_path()))
    throw Exception("Erro ao gerar PDF. Diretório: " + PathWithDelim(p.parent_path().string()) +
                    " não pode ser criado");
  return nome;
}

bool TDFeReportFortes::CarregarLogo(TReportImage& AImage, const std::string& ALogo) {
  // The picture is cleared first, so every false return leaves it empty.
  AImage.Picture.Clear();
  if (Trim(ALogo).empty()) return false;
  std::error_code erro;
  // Picture bytes are no file name; a name too long for the system is no file either.
  if (ALogo.find('\0') == std::string::npos && fs::is_regular_file(ALogo, erro)) {
    try {
      AImage.Picture.LoadFromFile(ALogo);
      return true;
    } catch (const EOrvReportException&) {
      AImage.Picture.Clear();
      return false;
    }
  }
  // Anything that is not an existing regular file is tried as the image's own bytes.
  if (AImage.Picture.LoadFromData(ALogo)) return true;
  AImage.Picture.Clear();
  return false;
}

void TDFeReportFortes::AjustarLogo(TReportImage& AImage, const TExpandeLogoMarcaConfig& AConfig) {
  AImage.Scaled = AConfig.Dimensionar;
  AImage.Stretch = AConfig.Esticar;
  // When all four sizes are below 1, the designed position and size stay; only the Scaled and
  // Stretch flags are applied.
  if (AConfig.Altura < 1 && AConfig.Esquerda < 1 && AConfig.Topo < 1 && AConfig.Largura < 1) return;
  AImage.Top = AConfig.Topo;
  AImage.Left = AConfig.Esquerda;
  AImage.Height = AConfig.Altura;
  AImage.Width = AConfig.Largura;
}

void TDFeReportFortes::DiminuirFonteSeNecessario(TReportMemo& AMemo, int AMinimo) {
  TReportFont fonte = AMemo.EffectiveFont();
  // The floor is at least 1. For example, size 12 with AMinimo 9 tries 11, 10 and 9, stopping as
  // soon as every line fits.
  const double piso = std::max(AMinimo, 1);
  const double largura = AMemo.EffectiveWidth();
  auto cabe = [&] {
    for (int i = 0; i < AMemo.Lines.Count(); ++i)
      if (TextWidth(fonte, AMemo.Lines[i]) > largura) return false;
    return true;
  };
  while (fonte.Size > piso && !cabe()) fonte.Size = std::max(piso, fonte.Size - 1);
  AMemo.Font = fonte;
}

// Pads one character at a time until the rendered width reaches AWidth, then returns the padding
// one step shorter. If AWidth is 0 or less the loop never runs, and the result is padded to one
// less than the text's length.
std::string TDFeReportFortes::AjustarTextoNaLargura(const std::string& ATexto, double AWidth,
                                                   const TReportFont& AFont) {
  int32_t n = TamanhoNativeString(ATexto);
  double largura = 0;
  while (largura < AWidth) {
    ++n;
    largura = TextWidth(AFont, PadSpace(ATexto, n, "|"));
  }
  return PadSpace(ATexto, n - 1, "|");
}

}  // namespace orv

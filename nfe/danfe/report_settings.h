// nfe/danfe/report_settings.h - TDFeReportFortes: how the settings of a
// document printer reach a report of the report layer (printer, copies,
// margins, PDF file, logo), and the two text-fitting routines of the roll
// DANFCe.
#pragma once
#include <string>

#include "report/report.h"
#include "report/report_output.h"

namespace orv {

class TOrvDFeReport;
class TExpandeLogoMarcaConfig;

class TDFeReportFortes {
 public:
  TDFeReportFortes() = delete;

  // Printer, copies, one-sided printing and the print dialog (only without
  // preview). With NumCopias 0 the printer and its copies stay as they are.
  static TPrintOptions AjustarReport(const TOrvDFeReport& ADFeReport);
  // The report's page margins from the printer's, in millimetres.
  static void AjustarMargem(TReport& AReport, const TOrvDFeReport& ADFeReport);
  // The PDF file's full name: a name without folder goes to the program's
  // folder, otherwise the folder is created. Raises a general error without
  // a name or when the folder cannot be created.
  static std::string AjustarFiltroPDF(const std::string& AFile);
  // A file name, or else the picture's own bytes; false (and an empty
  // picture) when neither loads. Never raises.
  static bool CarregarLogo(TReportImage& AImage, const std::string& ALogo);
  static void AjustarLogo(TReportImage& AImage, const TExpandeLogoMarcaConfig& AConfig);
  // Shrinks the memo's font a pixel at a time until each of its lines fits
  // its width, never below AMinimo.
  static void DiminuirFonteSeNecessario(TReportMemo& AMemo, int AMinimo);
  // The "|"-separated text spread over the widest line still narrower than
  // AWidth pixels in AFont.
  static std::string AjustarTextoNaLargura(const std::string& ATexto, double AWidth,
                                           const TReportFont& AFont);
};

}  // namespace orv

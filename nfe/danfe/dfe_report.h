// nfe/danfe/dfe_report.h - TOrvDFeReport, the settings every document
// printer shares (printer, copies, preview, PDF folder and name, logo,
// credits, margins, decimal places), and the formatting of quantities, unit
// values and rates.
#pragma once
#include <cstdint>
#include <string>

#include "nfe/services/component/danfe_report.h"

namespace orv {

enum TDetFormato : uint8_t { tdetInteger, tdetMascara };

// Decimal places and masks of quantities, unit values and rates.
class TCasasDecimais : public TComponent {
 public:
  explicit TCasasDecimais(TComponent* AOwner);

  TDetFormato Formato = tdetInteger;
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";
  std::string MaskAliquota = ",0.00";

  int32_t qCom() const { return FqCom; }
  void SetqCom(int32_t AValue);  // 0..4
  int32_t vUnCom() const { return FvUnCom; }
  void SetvUnCom(int32_t AValue);  // 0..10
  int32_t Aliquota() const { return FAliquota; }
  void SetAliquota(int32_t AValue);  // 0..4

 private:
  int32_t FqCom = 2;
  int32_t FvUnCom = 2;
  int32_t FAliquota = 2;
};

// The box a layout may enlarge the logo to; applied only when one of the four
// sizes is 1 or more.
class TExpandeLogoMarcaConfig : public TComponent {
 public:
  explicit TExpandeLogoMarcaConfig(TComponent* AOwner);

  int32_t Altura = 0;
  int32_t Esquerda = 0;
  int32_t Topo = 0;
  int32_t Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

// Every document printer derives from it through TOrvDFeDANFeReport, which
// implements the link to the NF-e component.
class TOrvDFeReport : public TRelatorioDANFe {
 public:
  explicit TOrvDFeReport(TComponent* AOwner = nullptr);
  ~TOrvDFeReport() override;

  std::string Impressora;  // empty: the default printer
  bool MostraPreview = true;
  bool MostraSetup = false;  // print dialog, only without preview
  bool MostraStatus = true;  // progress window while printing or writing a PDF
  bool UsaSeparadorPathPDF = false;
  std::string Logo;  // a file name, or the picture's bytes
  std::string Sistema = "Orvelin - Automação Comercial";
  std::string Usuario;
  std::string Site;
  std::string Email;
  // Page margins in millimetres.
  double MargemInferior = 8.0;
  double MargemSuperior = 8.0;
  double MargemEsquerda = 6.0;
  double MargemDireita = 5.1;
  bool ExpandeLogoMarca = false;
  bool AlterarEscalaPadrao = false;
  int32_t NovaEscala = 96;
  bool FormularioContinuo = false;
  // The note whose PDF is being written in a batch of all loaded notes.
  int32_t IndiceNota = 0;

  int32_t NumCopias() const { return FNumCopias; }
  void SetNumCopias(int32_t AValue);  // negative values are ignored

  // Folder of the PDF files, with its trailing delimiter: the program's
  // "pdf" folder when none was set.
  std::string PathPDF();
  // A name with an extension sets the folder and NomeDocumento; a blank
  // value changes nothing.
  void SetPathPDF(const std::string& AValue);
  const std::string& NomeDocumento() const { return FNomeDocumento; }
  // A folder in the name becomes PathPDF; ".pdf" is added to a name without
  // extension; a blank name changes nothing.
  void SetNomeDocumento(const std::string& AValue);
  // The PDF file(s) of the last PDF operation, one a line.
  const std::string& ArquivoPDF() const { return FArquivoPDF; }

  TCasasDecimais& CasasDecimais() const { return *FCasasDecimais; }
  TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return *FExpandeLogoMarcaConfig; }

  virtual std::string CaminhoPDF(const std::string& APath);
  // A whole quantity without decimals unless forced: 3 gives "3".
  virtual std::string QuantidadeFormatada(double dValue, bool ForcarDecimais = false);
  virtual std::string ValorUnitarioFormatado(double dValue);
  virtual std::string AliquotaFormatada(double dValue);

 protected:
  std::string FArquivoPDF;

 private:
  std::string FPathPDF;
  std::string FNomeDocumento;
  int32_t FNumCopias = 1;
  TCasasDecimais* FCasasDecimais;
  TExpandeLogoMarcaConfig* FExpandeLogoMarcaConfig;
};

}  // namespace orv

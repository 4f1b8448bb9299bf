// nfe/danfe/dfe_report.cpp
#include "nfe/danfe/dfe_report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/util/files.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace fs = std::filesystem;

TCasasDecimais::TCasasDecimais(TComponent* AOwner) : TComponent(AOwner) { Name = "CasasDecimais"; }

// Out-of-range decimal counts are clamped, not rejected: 7 becomes 4 and -1 becomes 0.
void TCasasDecimais::SetqCom(int32_t AValue) { FqCom = std::clamp(AValue, 0, 4); }
// Unit values allow up to 10 decimal places.
void TCasasDecimais::SetvUnCom(int32_t AValue) { FvUnCom = std::clamp(AValue, 0, 10); }
void TCasasDecimais::SetAliquota(int32_t AValue) { FAliquota = std::clamp(AValue, 0, 4); }

TExpandeLogoMarcaConfig::TExpandeLogoMarcaConfig(TComponent* AOwner) : TComponent(AOwner) {
  Name = "ExpandeLogoMarcaConfig";
}

TOrvDFeReport::TOrvDFeReport(TComponent* AOwner)
    : TRelatorioDANFe(AOwner),
      FCasasDecimais(new TCasasDecimais(this)),
      FExpandeLogoMarcaConfig(new TExpandeLogoMarcaConfig(this)) {}

// The sub-components are owned, so the component base frees them.
TOrvDFeReport::~TOrvDFeReport() = default;

void TOrvDFeReport::SetNumCopias(int32_t AValue) {
  // Zero is accepted.
  if (AValue >= 0) FNumCopias = AValue;
}

std::string TOrvDFeReport::PathPDF() {
  std::string caminho = Trim(FPathPDF);
  // A blank folder falls back to the program path plus "pdf" and a delimiter.
  if (caminho.empty()) caminho = ApplicationPath() + "pdf" + PathDelim;
  // Only with the separator option is the folder passed through the virtual CaminhoPDF, which
  // returns it unchanged here, and then given its delimiter.
  if (UsaSeparadorPathPDF) return PathWithDelim(CaminhoPDF(caminho));
  return caminho;
}

void TOrvDFeReport::SetPathPDF(const std::string& AValue) {
  if (AValue == FPathPDF) return;
  std::string pasta = Trim(AValue);
  std::string arquivo;
  const fs::path p(pasta);
  // A value with an extension is split: "saida/nota.pdf" sets the folder "saida/" and the name
  // "nota.pdf".
  if (p.has_extension()) {
    arquivo = p.filename().string();
    pasta = p.parent_path().string();
  }
  // A blank folder part keeps the previous folder.
  if (!pasta.empty()) FPathPDF = PathWithDelim(pasta);
  if (!arquivo.empty()) SetNomeDocumento(arquivo);
}

void TOrvDFeReport::SetNomeDocumento(const std::string& AValue) {
  if (AValue == FNomeDocumento) return;
  std::string nome = Trim(AValue);
  const fs::path p(nome);
  if (p.has_parent_path()) {
    // A folder in the name moves to PathPDF: "saida/nota" gives folder "saida/" and name
    // "nota.pdf".
    FPathPDF = PathWithDelim(p.parent_path().string());
    nome = p.filename().string();
  }
  if (nome.empty()) return;
  if (!fs::path(nome).has_extension()) nome += ".pdf";
  FNomeDocumento = nome;
}

std::string TOrvDFeReport::CaminhoPDF(const std::string& APath) { return APath; }

std::string TOrvDFeReport::QuantidadeFormatada(double dValue, bool ForcarDecimais) {
  double inteira;
  const double fracao = std::modf(dValue, &inteira);
  // A fraction, or forced decimals, uses the mask or the qCom digits: 2.5 with qCom 2 prints with
  // two decimals. A whole 3 prints "3".
  if (fracao > 0 || ForcarDecimais) {
    if (CasasDecimais().Formato == tdetMascara) return FormatFloatBr(dValue, CasasDecimais().MaskqCom);
    return FormatFloatBr(dValue, FloatMask(static_cast<int16_t>(CasasDecimais().qCom())));
  }
  // A whole quantity uses the process decimal separator, with no mask.
  return FloatToString(dValue, FormatoNumericoProcesso().DecimalSeparator);
}

std::string TOrvDFeReport::ValorUnitarioFormatado(double dValue) {
  // Mask mode uses the mask text. Otherwise a mask is built from the vUnCom digit count.
  if (CasasDecimais().Formato == tdetMascara) return FormatFloatBr(dValue, CasasDecimais().MaskvUnCom);
  return FormatFloatBr(dValue, FloatMask(static_cast<int16_t>(CasasDecimais().vUnCom())));
}

std::string TOrvDFeReport::AliquotaFormatada(double dValue) {
  if (CasasDecimais().Formato == tdetMascara) return FormatFloatBr(dValue, CasasDecimais().MaskAliquota);
  return FormatFloatBr(dValue, FloatMask(static_cast<int16_t>(CasasDecimais().Aliquota())));
}

}  // namespace orv

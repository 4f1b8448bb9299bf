// nfe/danfe/danfe_rl.cpp
#include "nfe/danfe/danfe_rl.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl_etiqueta.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/danfe_rl_simplificado.h"
#include "nfe/document/nfe.h"
#include "nfe/document/nfe_exception.h"

namespace orv {

namespace {

// The landscape layout is not built yet: asking for it says so instead of
// printing another layout.
TfrlDANFeRL::TFabrica FabricaDoTipo(const TOrvNFeDANFeRL& ADANFe) {
  if (ADANFe.TipoDANFE() == tiPaisagem) ADANFe.MetodoNaoImplementado("DANFE paisagem");
  if (ADANFe.TipoDANFE() == tiSimplificado) return [] { return std::make_unique<TfrlDANFeRLSimplificado>(); };
  if (ADANFe.Etiqueta) return [] { return std::make_unique<TfrlDANFeRLEtiqueta>(); };
  return [] { return std::make_unique<TfrlDANFeRLRetrato>(); };
}

// A memory stream is emptied; any other starts over at its beginning.
void EsvaziarStream(std::ostream& AStream) {
  AStream.clear();
  if (auto* memoria = dynamic_cast<std::stringstream*>(&AStream))
    memoria->str({});
  else if (auto* saida = dynamic_cast<std::ostringstream*>(&AStream))
    saida->str({});
  else
    AStream.seekp(0);
}

}  // namespace

TOrvNFeDANFeRL::TOrvNFeDANFeRL(TComponent* AOwner)
    : TOrvNFeDANFEClass(AOwner), FFonte(new TFonte(this)) {}

void TOrvNFeDANFeRL::SetExibeEAN(bool AValue) { FExibeEAN = TipoDANFE() != tiRetrato && AValue; }

void TOrvNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao AValue) {
  TOrvNFeDANFEClass::SetTipoDANFE(AValue);
  if (AValue == tiRetrato) FExibeEAN = false;
}

void TOrvNFeDANFeRL::ImprimirDANFE(TNFe* NFE) {
  std::vector<TNFe*> notas;
  if (NFE) {
    notas.push_back(NFE);
  } else {
    if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
    for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i) notas.push_back(&NotaCarregada(i));
  }
  TfrlDANFeRL::Imprimir(FabricaDoTipo(*this), *this, notas);
}

void TOrvNFeDANFeRL::ImprimirNotaCancelada(TNFe* NFE) {
  Cancelada = true;
  try {
    ImprimirDANFE(NFE);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TOrvNFeDANFeRL::SalvarNotaPDF(TNFe& ANFe) {
  const std::string arquivo = DefinirNomeArquivo(PathPDF(), OnlyNumber(ANFe.infNFe.Id) + "-nfe.pdf",
                                                 NomeDocumento(), "pdf");
  TfrlDANFeRL::SalvarPDF(FabricaDoTipo(*this), *this, ANFe, arquivo);
  if (!FArquivoPDF.empty()) FArquivoPDF += "\r\n";
  FArquivoPDF += arquivo;
}

void TOrvNFeDANFeRL::ImprimirDANFEPDF(TNFe* NFE) {
  FArquivoPDF.clear();
  if (NFE) {
    SalvarNotaPDF(*NFE);
    return;
  }
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  try {
    for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i) {
      IndiceNota = i;
      SalvarNotaPDF(NotaCarregada(i));
    }
  } catch (...) {
    IndiceNota = 0;
    throw;
  }
  IndiceNota = 0;
}

void TOrvNFeDANFeRL::ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE) {
  std::vector<TNFe*> notas;
  if (NFE) {
    notas.push_back(NFE);
  } else {
    if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
    for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i) notas.push_back(&NotaCarregada(i));
  }
  for (TNFe* nota : notas) {
    // Each note replaces the previous one: the stream ends with the last.
    EsvaziarStream(AStream);
    TfrlDANFeRL::SalvarPDF(FabricaDoTipo(*this), *this, *nota, AStream);
  }
}

}  // namespace orv

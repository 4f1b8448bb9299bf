// nfe/danfe/danfe_rl.cpp
#include "nfe/danfe/danfe_rl.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_evento_rl.h"
#include "nfe/danfe/danfe_rl_etiqueta.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/danfe_rl_simplificado.h"
#include "nfe/document/nfe.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/danfe/nfe_dainut_rl.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/voiding/inut_nfe.h"

namespace orv {

namespace {

TfrlDANFeRL::TFabrica FabricaDoTipo(const TOrvNFeDANFeRL& ADANFe) {
  // The print type is tested before Etiqueta, so a landscape or simplified printer ignores
  // Etiqueta; otherwise the portrait layout is used. A factory is returned so each print builds a
  // fresh layout.
  if (ADANFe.TipoDANFE() == tiPaisagem) return [] { return std::make_unique<TfrlDANFeRLPaisagem>(); };
  if (ADANFe.TipoDANFE() == tiSimplificado) return [] { return std::make_unique<TfrlDANFeRLSimplificado>(); };
  if (ADANFe.Etiqueta) return [] { return std::make_unique<TfrlDANFeRLEtiqueta>(); };
  return [] { return std::make_unique<TfrlDANFeRLRetrato>(); };
}

// A memory stream is emptied; any other starts over at its beginning.
void EsvaziarStream(std::ostream& AStream) {
  // Error flags are cleared first; a stream left failed by the previous PDF would otherwise reject
  // the reposition and the next write.
  AStream.clear();
  if (auto* memoria = dynamic_cast<std::stringstream*>(&AStream))
    memoria->str({});
  else if (auto* saida = dynamic_cast<std::ostringstream*>(&AStream))
    saida->str({});
  else
    AStream.seekp(0);
}

bool MesmaChave(const TNFe& ANFe, const TInfEventoCollectionItem& AEvento) {
  // Only digits are compared, so a prefix in infNFe.Id does not stop it matching the event's
  // chNFe.
  return OnlyNumber(ANFe.infNFe.Id) == OnlyNumber(AEvento.InfEvento.chNFe);
}

}  // namespace

TOrvNFeDANFeRL::TOrvNFeDANFeRL(TComponent* AOwner)
    : TOrvNFeDANFEClass(AOwner), FFonte(new TFonte(this)) {}

// The flag is forced off while the type is portrait.
void TOrvNFeDANFeRL::SetExibeEAN(bool AValue) { FExibeEAN = TipoDANFE() != tiRetrato && AValue; }

void TOrvNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao AValue) {
  // The base setter runs first so TipoDANFE() already holds the new value; leaving portrait does
  // not restore the earlier EAN choice.
  TOrvNFeDANFEClass::SetTipoDANFE(AValue);
  if (AValue == tiRetrato) FExibeEAN = false;
}

void TOrvNFeDANFeRL::ImprimirDANFE(TNFe* NFE) {
  std::vector<TNFe*> notas;
  if (NFE) {
    notas.push_back(NFE);
  } else {
    // Called only to raise when no component is linked; all loaded notes then go to one print.
    ComponenteOrvNFe();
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
  // After a batch, FArquivoPDF lists every file written, one per line.
  if (!FArquivoPDF.empty()) FArquivoPDF += "\r\n";
  FArquivoPDF += arquivo;
}

void TOrvNFeDANFeRL::ImprimirDANFEPDF(TNFe* NFE) {
  FArquivoPDF.clear();
  if (NFE) {
    SalvarNotaPDF(*NFE);
    return;
  }
  ComponenteOrvNFe();
  try {
    for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i) {
      // IndiceNota follows the note being saved and returns to 0 afterwards, on success or
      // failure.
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
    ComponenteOrvNFe();
    for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i) notas.push_back(&NotaCarregada(i));
  }
  for (TNFe* nota : notas) {
    // Each note replaces the previous one: the stream ends with the last.
    EsvaziarStream(AStream);
    TfrlDANFeRL::SalvarPDF(FabricaDoTipo(*this), *this, *nota, AStream);
  }
}

// --- Events and number voiding ---------------------------------------------------

TOrvNFe& TOrvNFeDANFeRL::ComponenteOrvNFe() const {
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  return *OrvNFe();
}

TNFe* TOrvNFeDANFeRL::NotaDoEvento(const TInfEventoCollectionItem& AEvento, TNFe* NFE) const {
  // A given note always wins; with nothing loaded the result is that argument, possibly nullptr.
  if (NFE || QuantidadeNotasCarregadas() == 0) return NFE;
  for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i)
    if (MesmaChave(NotaCarregada(i), AEvento)) return &NotaCarregada(i);
  return nullptr;
}

void TOrvNFeDANFeRL::ImprimirEVENTO(TNFe* NFE) {
  TInfEventoCollection& eventos = ComponenteOrvNFe().Eventos().Evento;
  for (int32_t i = 0; i < eventos.Count(); ++i)
    TfrlDANFeEventoRL::Imprimir(*this, eventos[i], NotaDoEvento(eventos[i], NFE));
}

void TOrvNFeDANFeRL::ImprimirEVENTOPDF(TNFe* NFE) {
  TInfEventoCollection& eventos = ComponenteOrvNFe().Eventos().Evento;
  FArquivoPDF.clear();
  for (int32_t i = 0; i < eventos.Count(); ++i) {
    TInfEventoCollectionItem& evento = eventos[i];
    const std::string arquivo = DefinirNomeArquivo(
        PathPDF(), OnlyNumber(evento.InfEvento.Id) + "-procEventoNFe.pdf", NomeDocumento(), "pdf");
    TfrlDANFeEventoRL::SalvarPDF(*this, evento, NotaDoEvento(evento, NFE), arquivo);
    if (!FArquivoPDF.empty()) FArquivoPDF += "\r\n";
    FArquivoPDF += arquivo;
  }
}

void TOrvNFeDANFeRL::ImprimirEVENTOPDF(std::ostream& AStream, TNFe* NFE) {
  TInfEventoCollection& eventos = ComponenteOrvNFe().Eventos().Evento;
  // This branch writes a single PDF: the first event whose key matches NFE, else the first event
  // with no note. With no events the stream is left untouched.
  if (NFE || QuantidadeNotasCarregadas() == 0) {
    if (eventos.Count() == 0) return;
    TInfEventoCollectionItem* evento = &eventos[0];
    TNFe* nota = nullptr;
    for (int32_t i = 0; i < eventos.Count() && !nota; ++i)
      if (NFE && MesmaChave(*NFE, eventos[i])) {
        evento = &eventos[i];
        nota = NFE;
      }
    EsvaziarStream(AStream);
    TfrlDANFeEventoRL::SalvarPDF(*this, *evento, nota, AStream);
    return;
  }
  for (int32_t i = 0; i < eventos.Count(); ++i) {
    // PDFs one after another would make no document: the last one stays.
    EsvaziarStream(AStream);
    TfrlDANFeEventoRL::SalvarPDF(*this, eventos[i], NotaDoEvento(eventos[i], nullptr), AStream);
  }
}

void TOrvNFeDANFeRL::ImprimirINUTILIZACAO(TNFe* NFE) {
  TfrmNFeDAInutRL::Imprimir(*this, ComponenteOrvNFe().Inutilizacao(), NFE);
}

void TOrvNFeDANFeRL::ImprimirINUTILIZACAOPDF(TNFe* NFE) {
  TinutNFe& inutilizacao = ComponenteOrvNFe().Inutilizacao();
  FArquivoPDF.clear();
  const std::string arquivo =
      DefinirNomeArquivo(PathPDF(), OnlyNumber(inutilizacao.ID) + "-procInutNFe.pdf", NomeDocumento(), "pdf");
  TfrmNFeDAInutRL::SalvarPDF(*this, inutilizacao, NFE, arquivo);
  // Only this one file is reported, replacing any earlier list.
  FArquivoPDF = arquivo;
}

void TOrvNFeDANFeRL::ImprimirINUTILIZACAOPDF(std::ostream& AStream, TNFe* NFE) {
  // Unlike the other stream outputs, the stream is not emptied first, so the PDF is written at its
  // current position.
  TfrmNFeDAInutRL::SalvarPDF(*this, ComponenteOrvNFe().Inutilizacao(), NFE, AStream);
}

}  // namespace orv

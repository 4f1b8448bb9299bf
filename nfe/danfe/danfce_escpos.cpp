// nfe/danfe/danfce_escpos.cpp - the printer link, the order of the DANFCe's
// sections, the QR code beside or below the texts, and the widths and modes
// the printer allows.
#include "nfe/danfe/danfce_escpos.h"

#include <algorithm>

#include "foundation/base/exceptions.h"
#include "foundation/base/string_list.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/document/nfe.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

namespace {

// Starts the side text block in ComporQRCodeLateral with an empty line.
const char* const kCRLF = "\r\n";

// Page-mode regions in dots: the logo or QR code on the left, texts on the right.
constexpr int32_t kLarguraEsquerda = 270;
// The right region begins where the left one ends, at x = 270, so the two regions span 595 dots.
constexpr int32_t kLarguraDireita = 325;

}  // namespace

TOrvNFeDANFeESCPOS::TOrvNFeDANFeESCPOS(TComponent* AOwner) : TOrvNFeDANFCEClass(AOwner) {}

// The free notification moves from the old printer to the new one, so Notification learns when the
// linked printer is destroyed. Setting the same printer again returns early and changes nothing.
void TOrvNFeDANFeESCPOS::SetPosPrinter(TOrvPosPrinter* AValue) {
  if (AValue == FPosPrinter) return;
  if (FPosPrinter) RemoveFreeNotification(FPosPrinter);
  FPosPrinter = AValue;
  if (FPosPrinter) FreeNotification(FPosPrinter);
}

void TOrvNFeDANFeESCPOS::Notification(TComponent* AComponent, TOperation Operation) {
  // The base class handles its own links first. This override only clears FPosPrinter.
  TOrvNFeDANFCEClass::Notification(AComponent, Operation);
  // Only the linked printer's removal clears the link; another printer may go.
  if (Operation == opRemove && FPosPrinter && AComponent == static_cast<TComponent*>(FPosPrinter))
    FPosPrinter = nullptr;
}

void TOrvNFeDANFeESCPOS::AtivarImpressora() {
  // Every print path calls this before composing anything. A missing printer therefore fails
  // before anything goes into a buffer.
  if (!FPosPrinter) throw Exception("Componente PosPrinter não associado");
  FPosPrinter->Ativar();
}

// FNFe points at the caller's note or at the component's first loaded note. It is not owned, so
// the note must outlive the run.
void TOrvNFeDANFeESCPOS::DefinirNota(TNFe* NFE) { FNFe = &EscolherNota(NFE); }

// FPosPrinter is dereferenced without a check. The print paths reach this only after
// AtivarImpressora.
void TOrvNFeDANFeESCPOS::Adicionar(const std::string& ALinha) { FPosPrinter->Buffer().Add(ALinha); }

// NumCopias gives the number of copies for the whole buffer.
void TOrvNFeDANFeESCPOS::ImprimirBuffer() { FPosPrinter->Imprimir("", false, true, true, NumCopias()); }

void TOrvNFeDANFeESCPOS::ImprimirDANFE(TNFe* NFE) {
  // A cancelled note prints the cancellation receipt instead. That path activates the printer
  // itself.
  if (Cancelada) {
    ImprimirNotaCancelada(NFE);
    return;
  }
  AtivarImpressora();
  ComporDANFCe(NFE, false);
}

void TOrvNFeDANFeESCPOS::ImprimirDANFEResumido(TNFe* NFE) {
  AtivarImpressora();
  // ImprimeItens is saved and restored on success and on exception alike, so a summary run never
  // changes the caller's setting.
  const bool itens = ImprimeItens;
  ImprimeItens = false;
  try {
    ComporDANFCe(NFE, true);
  } catch (...) {
    ImprimeItens = itens;
    throw;
  }
  ImprimeItens = itens;
}

// The call order here is the printed order of the sections. DefinirNota must run first because
// every section reads FNFe.
void TOrvNFeDANFeESCPOS::ComporDANFCe(TNFe* NFE, bool Resumido) {
  DefinirNota(NFE);
  ComporEmitente();
  ComporTitulo();
  if (!Resumido) ComporItens();
  ComporTotais();
  ComporPagamentos();
  ComporConsultaChave();
  // The QR text is computed once and used by whichever layout is chosen below.
  const std::string qr = TextoQRCode();
  // The side layout needs page mode and the ImprimeQRCodeLateral option. Otherwise the consumer,
  // identification, fiscal and notice blocks and the QR code are stacked. Blank fiscal and notice
  // blocks are skipped.
  if (PodeUsarModoPagina() && ImprimeQRCodeLateral) {
    ComporQRCodeLateral(qr);
  } else {
    Adicionar(ComporConsumidor(false));
    Adicionar(ComporIdentificacao(false));
    const std::string fisco = ComporFisco();
    if (!Trim(fisco).empty()) Adicionar(fisco);
    const std::string aviso = ComporAvisoEmissao(' ');
    if (!Trim(aviso).empty()) Adicionar(aviso);
    Adicionar(ComporQRCode(qr, false));
  }
  ComporObservacoes();
  ComporTributos();
  ComporRodape();
  ImprimirBuffer();
}

void TOrvNFeDANFeESCPOS::ComporQRCodeLateral(const std::string& ATextoQR) {
  Adicionar(" ");
  TStringList textos;
  // The side texts are built for half the useful columns and split into lines so they can be
  // counted. The leading CR LF adds one empty line.
  textos.SetText(kCRLF + ComporConsumidor(true) + ComporIdentificacao(true) + ComporFisco() +
                 ComporAvisoEmissao('\0'));
  const int32_t alturaQR = FPosPrinter->AlturaDoQRCodeEmPontos(ATextoQR);
  // The region is as tall as the taller of the QR code and the text lines, so neither is clipped.
  const int32_t altura = std::max(alturaQR, FPosPrinter->AlturaDeLinhasEmPontos(textos.Count()));
  // The QR code centred in the left region.
  const int32_t esquerda = std::max(kLarguraEsquerda - alturaQR / 2, 0) / 2;
  Adicionar("<mp>" + FPosPrinter->ConfigurarRegiaoModoPagina(esquerda, 0, altura, kLarguraEsquerda - esquerda) +
            ComporQRCode(ATextoQR, false));
  // The text region is opened after the QR region. Its closing </mp> ends page mode for both
  // regions.
  Adicionar(FPosPrinter->ConfigurarRegiaoModoPagina(kLarguraEsquerda, 0, altura, kLarguraDireita) + textos.Text() +
            "</mp>");
}

void TOrvNFeDANFeESCPOS::ComporEmitenteLateral(const std::string& ALogo) {
  const TEmit& emit = FNFe->emit;
  const TenderEmit& end = emit.enderEmit;
  // The issuer text is wrapped to half the useful columns to fit the right region.
  const int32_t meia = ColunasUteis() / 2;
  std::string d = TagCondensado();
  if (!Trim(emit.xFant).empty() && ImprimeNomeFantasia) d += QuebraLinhas("<n>" + emit.xFant + " </n>", meia);
  d += QuebraLinhas("<n>" + emit.xNome + "</n>" + " CNPJ:" + FormatarCNPJ(emit.CNPJCPF) + " IE:" +
                        FormatarIE(emit.IE, end.UF),
                    meia) +
       kCRLF;
  // Only non-blank parts of the address are appended. The number gets a ", " prefix and the phone
  // is bold.
  std::string endereco = Trim(end.xLgr);
  if (!Trim(end.nro).empty()) endereco += ", " + Trim(end.nro);
  endereco += " ";
  if (!Trim(end.xCpl).empty()) endereco += Trim(end.xCpl) + " ";
  if (!Trim(end.xBairro).empty()) endereco += Trim(end.xBairro) + " ";
  endereco += Trim(end.xMun) + "-" + Trim(end.UF) + " ";
  if (!Trim(end.fone).empty()) endereco += "<n>" + FormatarFone(Trim(end.fone)) + "</n>";
  d += QuebraLinhas(Trim(endereco), meia);

  TStringList linhas;
  linhas.SetText(d);
  // The region is never shorter than 250 dots, however few lines the text has.
  const int32_t altura = std::max(FPosPrinter->AlturaDeLinhasEmPontos(linhas.Count()), 250);
  Adicionar("</zera><mp>" + FPosPrinter->ConfigurarRegiaoModoPagina(0, 0, altura, kLarguraEsquerda));
  Adicionar(ALogo);
  Adicionar(FPosPrinter->ConfigurarRegiaoModoPagina(kLarguraEsquerda, 0, altura, kLarguraDireita) + d + "</mp>");
}

int32_t TOrvNFeDANFeESCPOS::ColunasUteis() const {
  // With SuportaCondensado every section wraps to the condensed column count; without it, to the
  // normal font's columns.
  return SuportaCondensado ? FPosPrinter->ColunasEmCondensado() : FPosPrinter->ColunasFonteNormal;
}

std::string TOrvNFeDANFeESCPOS::TagCondensado() const { return SuportaCondensado ? "<c>" : ""; }

bool TOrvNFeDANFeESCPOS::PodeUsarModoPagina() const {
  // Page mode requires condensed support, a current font of at least 48 columns, and "<mp>" not
  // being listed among the printer's unsupported tags.
  return SuportaCondensado && FPosPrinter->ColunasDaFonteAtual() >= 48 &&
         FPosPrinter->GetTagsSemSuporte().IndexOf("<mp>") < 0;
}

// Uses the note chosen by DefinirNota or DefinirNotaOuNenhuma, so FNFe must already be set.
std::string TOrvNFeDANFeESCPOS::TextoQRCode() { return TOrvNFeDANFCEClass::TextoQRCode(*FNFe); }

}  // namespace orv

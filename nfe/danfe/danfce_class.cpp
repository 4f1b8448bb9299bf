// nfe/danfe/danfce_class.cpp
#include "nfe/danfe/danfce_class.h"

#include "foundation/base/exceptions.h"
#include "foundation/conversions/printed_descriptions.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/nfe.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv {

// DescricaoPagamentos starts with the type and card-brand bits on and the authorization bit off,
// so payment lines leave out the "- Aut:" part until a caller sets icaAutorizacao.
TOrvNFeDANFCEClass::TOrvNFeDANFCEClass(TComponent* AOwner) : TOrvDFeDANFeReport(AOwner) {
  DescricaoPagamentos.set(icaTipo).set(icaBandeira);
}

// The two setters keep the one-line and two-line options exclusive: turning one on clears the
// other. Turning one off leaves the other unchanged, so both can be false.
void TOrvNFeDANFCEClass::SetImprimeEmUmaLinha(bool AValue) {
  if (AValue == FImprimeEmUmaLinha) return;
  FImprimeEmUmaLinha = AValue;
  if (AValue) FImprimeEmDuasLinhas = false;
}

void TOrvNFeDANFCEClass::SetImprimeEmDuasLinhas(bool AValue) {
  if (AValue == FImprimeEmDuasLinhas) return;
  FImprimeEmDuasLinhas = AValue;
  if (AValue) FImprimeEmUmaLinha = false;
}

// The result has the type, then the brand, then the authorization, each only when its bit in
// DescricaoPagamentos is set. Type and brand are each followed by a space. For example, with all
// three bits set and cAut "123", the result is meio + " " + bandeira + " - Aut: 123". With no bits
// set, the result is empty.
std::string TOrvNFeDANFCEClass::TextoFormaPagamento(const TpagCollectionItem& APag) {
  const std::string meio = MeioPagamentoParaDescricao(APag.tPag, APag.xPag);
  try {
    // A brand code above 27 gives an empty brand name. A set brand bit still adds its trailing
    // space.
    const std::string bandeira = APag.tBand <= 27 ? OperadoraCartaoParaNome(APag.tBand) : "";
    const std::string autorizacao = APag.cAut.empty() ? "" : "- Aut: " + APag.cAut;
    std::string r;
    if (DescricaoPagamentos.test(icaTipo)) r += meio + " ";
    if (DescricaoPagamentos.test(icaBandeira)) r += bandeira + " ";
    if (DescricaoPagamentos.test(icaAutorizacao)) r += autorizacao;
    return r;
  } catch (const std::exception&) {
    // Any std::exception thrown while building the brand or authorization text falls back to the
    // type alone, whatever bits are set.
    return meio + " ";
  }
}

// The component is checked only when no note is given. NotaCarregada(0) decides what happens when
// nothing is loaded.
TNFe& TOrvNFeDANFCEClass::EscolherNota(TNFe* NFE) const {
  if (NFE) return *NFE;
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  return NotaCarregada(0);
}

void TOrvNFeDANFCEClass::ImprimirPDFDeCadaNota(TNFe* NFE, const std::function<void(TNFe&)>& AImprimir) {
  // Clearing the name first means that after the run FArquivoPDF holds only a file written by this
  // run.
  FArquivoPDF.clear();
  if (NFE)
    AImprimir(*NFE);
  else
    ParaCadaNotaCarregada(AImprimir);
}

void TOrvNFeDANFCEClass::ParaCadaNotaCarregada(const std::function<void(TNFe&)>& AImprimir) {
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  try {
    // The note count is read again on each pass. IndiceNota is set before each call, so AImprimir
    // can read which note it is handling.
    for (int32_t i = 0; i < QuantidadeNotasCarregadas(); ++i) {
      IndiceNota = i;
      AImprimir(NotaCarregada(i));
    }
  } catch (...) {
    // Reset before rethrowing, so a failure on note i does not leave IndiceNota at i.
    IndiceNota = 0;
    throw;
  }
  IndiceNota = 0;
}

std::string TOrvNFeDANFCEClass::TextoQRCode(const TNFe& ANFe) const {
  // The blank test trims, but the note's qrCode is returned untrimmed.
  if (!Trim(ANFe.infNFeSupl.qrCode).empty()) return ANFe.infNFeSupl.qrCode;
  TOrvNFe* dono = OrvNFe();
  if (!dono) throw Exception("Componente OrvNFe não atribuído");
  // A foreign id takes precedence over CNPJ/CPF. The CNPJ/CPF is reduced to digits, e.g.
  // "123.456.789-09" becomes "12345678909".
  const std::string destinatario =
      !ANFe.dest.idEstrangeiro.empty() ? ANFe.dest.idEstrangeiro : OnlyNumber(ANFe.dest.CNPJCPF);
  return dono->MontarURLQRCode(ANFe.ide.cUF, ANFe.ide.tpAmb, OnlyNumber(ANFe.infNFe.Id), destinatario,
                               ANFe.ide.dhEmi, ANFe.total.ICMSTot.vNF, ANFe.total.ICMSTot.vICMS,
                               ANFe.Signature.DigestValue, ANFe.infNFe.versao);
}

std::string TOrvNFeDANFCEClass::URLConsulta(const TNFe& ANFe) const {
  // Here the note's urlChave is tested for emptiness without trimming, unlike the qrCode test
  // above.
  if (!ANFe.infNFeSupl.urlChave.empty()) return ANFe.infNFeSupl.urlChave;
  TOrvNFe* dono = OrvNFe();
  if (!dono) throw Exception("Componente OrvNFe não atribuído");
  return dono->EnderecoConsultaNFCe(ANFe.ide.cUF, ANFe.ide.tpAmb, ANFe.infNFe.versao);
}

}  // namespace orv

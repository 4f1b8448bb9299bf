// nfe/danfe/danfce_class.cpp
#include "nfe/danfe/danfce_class.h"

#include "foundation/conversions/printed_descriptions.h"
#include "nfe/document/nfe.h"

namespace orv {

TOrvNFeDANFCEClass::TOrvNFeDANFCEClass(TComponent* AOwner) : TOrvDFeDANFeReport(AOwner) {
  DescricaoPagamentos.set(icaTipo).set(icaBandeira);
}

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

std::string TOrvNFeDANFCEClass::TextoFormaPagamento(const TpagCollectionItem& APag) {
  const std::string meio = MeioPagamentoParaDescricao(APag.tPag, APag.xPag);
  try {
    const std::string bandeira = APag.tBand <= 27 ? OperadoraCartaoParaNome(APag.tBand) : "";
    const std::string autorizacao = APag.cAut.empty() ? "" : "- Aut: " + APag.cAut;
    std::string r;
    if (DescricaoPagamentos.test(icaTipo)) r += meio + " ";
    if (DescricaoPagamentos.test(icaBandeira)) r += bandeira + " ";
    if (DescricaoPagamentos.test(icaAutorizacao)) r += autorizacao;
    return r;
  } catch (const std::exception&) {
    return meio + " ";
  }
}

}  // namespace orv

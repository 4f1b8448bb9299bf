// nfe/danfe/danfce_a4_form.h - the layout of the A4 DANFCe (rlReportA4): a
// bordered page with the receipt stub, the issuer box, the item table,
// totals, payments, taxes, the contributor's and fiscal areas, the consumer
// and the QR code, and the handlers that fill them. Lives for one run.
#pragma once
#include <string>

#include "foundation/base/currency.h"
#include "nfe/danfe/danfce_a4.h"
#include "report/report.h"

namespace orv {

class TOrvNFeDANFCeFortesFrA4 {
 public:
  explicit TOrvNFeDANFCeFortesFrA4(TOrvNFeDANFCeFortesA4& AOwner);
  TOrvNFeDANFCeFortesFrA4(const TOrvNFeDANFCeFortesFrA4&) = delete;
  TOrvNFeDANFCeFortesFrA4& operator=(const TOrvNFeDANFCeFortesFrA4&) = delete;

  TReport rlReportA4;

  // Kept for each run; the page has no short form.
  bool Resumido = false;
  int IndiceItem = 0;
  int IndicePagamento = 0;
  // The stub's caption as designed; its %s takes the issuer's name.
  std::string TextoRecebemosDe;

  // Street, number, complement, district, town, state, CEP and phone.
  std::string MontarEnderecoEmitente() const;
  // The approximate taxes of the printer's three values on one line; empty
  // when they add up to nothing.
  std::string MontarTextoTributos() const;

 private:
  void MontarRecibo();
  void MontarEmitente();
  void MontarItens();
  void MontarTotais();
  void MontarPagamentos();
  void MontarInformacoes();
  void MontarRodape(TReportSubReport& AInformacoes);

  void PreencherRecibo();
  void PreencherEmitente();
  void PreencherItem();
  void PreencherTributos();
  void PreencherTributosSeparados();
  void PreencherTributosTotais();
  // False when the note has no complementary information to show.
  bool PreencherContribuinte();
  void PreencherFisco();
  void PreencherConsumidor();
  void PreencherRodape();

  // An amount as "R$ 1.234,50", a negative one as "R$ -1,00".
  static std::string Reais(Currency AValor);
  // The note's number: nine digits with FormatarNumeroDocumento.
  std::string NumeroNota() const;

  TOrvNFeDANFCeFortesA4& FPrinter;
};

}  // namespace orv

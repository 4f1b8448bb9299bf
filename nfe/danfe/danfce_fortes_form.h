// nfe/danfe/danfce_fortes_form.h - the layout of the 80 mm DANFCe: the sale
// receipt (rlVenda) and the cancelled-sale receipt (rlCancelamento), their
// bands and the handlers that fill them from the note and the printer's
// settings. Lives for one run of the printer.
#pragma once
#include <string>

#include "nfe/danfe/danfce_fortes.h"
#include "report/report.h"

namespace orv {

class TOrvNFeDANFCeFortesFr {
 public:
  explicit TOrvNFeDANFCeFortesFr(TOrvNFeDANFCeFortes& AOwner);
  TOrvNFeDANFCeFortesFr(const TOrvNFeDANFCeFortesFr&) = delete;
  TOrvNFeDANFCeFortesFr& operator=(const TOrvNFeDANFCeFortesFr&) = delete;

  TReport rlVenda;
  TReport rlCancelamento;

  bool Resumido = false;
  int IndiceItem = 0;
  int IndicePagamento = 0;

  // Issuer's address, phone and state registration on one line.
  std::string MontarEnderecoEmitente() const;
  // The consumer's address parts joined by single blanks.
  std::string MontarEnderecoConsumidor() const;
  // The item line with "[DesProd]" replaced by the description padded or cut
  // so that the line reaches the item width less 40 pixels.
  std::string AjustarDescricaoItem(const std::string& ALinha, const TReportMemo& AMemo) const;
  // The QR code of the text, one module a picture pixel, in the picture.
  static void DesenharQRCode(const std::string& ATexto, TReportPicture& APicture);

 private:
  void MontarVenda();
  void MontarCabecalho();
  void MontarItens();
  void MontarPagamentos();
  void MontarRodapeVenda();
  void IniciarVenda();
  void PreencherItem();
  // The item's net value under an adjustment line, when no other adjustment
  // line follows it (the band is then two lines high).
  void ValorLiquido(TReportBand& ABand, const std::string& ATitulo, const std::string& AValor,
                    bool AUltimaLinha, int32_t AAjustes);
  void PreencherChaveConsumidorMensagem();
  void PreencherRodape();

  void MontarCancelamento();
  void IniciarCancelamento();
  void PreencherConsumidorCanc();
  void PreencherMensagemFiscalCanc();

  TOrvNFeDANFCeFortes& FPrinter;
};

}  // namespace orv

// The sales screen's NFC-e: the closing's step, a stored sale's note and the
// month's archive.
#include <QLabel>

#include "pos/data/data_module.h"
#include "pos/nfce/monthly_archive_mail.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/screens/sales_form.h"

namespace pdv {

TEmissorNFCe& Tfrm_CadVendas::EmissorNFCe() {
  if (!FEmissorNFCe) FEmissorNFCe = std::make_unique<TEmissorNFCe>(*ModuloDadosVendas);
  return *FEmissorNFCe;
}

void Tfrm_CadVendas::ImprimirNFCe(int32_t NrVenda) { EmissorNFCe().ImprimirNFCe(NrVenda, NumeroNFCe); }

void Tfrm_CadVendas::EmitirNFCe(int32_t NrVenda) { EmissorNFCe().EmitirNFCe(NrVenda); }

void Tfrm_CadVendas::btn_enviar_xmlClick() {
  // The work runs here, in the screen's own thread: the status is painted
  // at once, as no event loop turns until it ends.
  EnviarArquivoDoMes(*ModuloDadosVendas, EmissorNFCe(), *OrvMail1, [this](const std::string& texto) {
    StatusBar1Painel[2]->setText(QString::fromStdString(texto));
    StatusBar1Painel[2]->repaint();
  });
}

}  // namespace pdv

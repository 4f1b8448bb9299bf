// nfe/danfe/danfe_rl_etiqueta.cpp - the label DANFe's bands, placed for a
// band 340 pixels wide and stretched to the page's content width.
#include "nfe/danfe/danfe_rl_etiqueta.h"

#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_simplificado_kit.h"
#include "nfe/danfe/report_settings.h"

namespace orv {

using namespace danfe;

namespace {

// A band whose controls are stacked from its top: each one under the one
// before, also when a memo above grows.
class TPilha {
 public:
  // Holds a reference to the band, so the band must outlive the stack. Controls are created with
  // zero position and width, and alTop stacks them in the order they are added.
  explicit TPilha(TReportPanel& ABanda) : FBanda(ABanda) {}
  TReportLabel& Rotulo(const std::string& ANome, const std::string& ATexto, const TReportFont& AFonte,
                       TReportAlignment AAlinhamento) {
    auto& l = Texto(FBanda, ANome, ATexto, 0, 0, 0, AFonte, 0, AAlinhamento);
    l.Align = alTop;
    return l;
  }
  TReportMemo& Memo(const std::string& ANome, const TReportFont& AFonte) {
    auto& m = MemoCrescente(FBanda, ANome, 0, 0, 0, AFonte);
    m.Align = alTop;
    return m;
  }

 private:
  TReportPanel& FBanda;
};

}  // namespace

// Page and band sizes are set first because X scales a coordinate from the 340-pixel design band
// to the page; w is the band's full scaled width.
void TfrlDANFeRLEtiqueta::Montar() {
  MontarPagina(110, 160, 340);
  const double w = X(340);

  // The issuer band has a fixed height of 161, while the key, recipient and additional-data bands
  // size themselves to their content.
  auto& emitente = RLNFe.AddBand(btTitle, "rlb02_Emitente");
  emitente.Height = 161;
  emitente.Borders.Top = true;
  emitente.BeforePrint = [this](bool&) { RLb02_EmitenteBeforePrint(); };
  auto& logo = emitente.Add<TReportImage>("rliLogo");
  logo.Left = X(5);
  logo.Top = 5;
  logo.Width = X(88);
  logo.Height = 65;
  logo.Center = true;
  logo.Stretch = true;
  Texto(emitente, "RLLabel17", "DANFE Simplificada", X(148), 4, X(190), Times(16, true), 0, taCenter);
  Texto(emitente, "rllTipoEmissao", "EMISSÃO NORMAL", X(148), 25, X(190), Times(16), 0, taCenter);
  CaixaEntradaSaida(emitente, X(181), 43, X(209), 47);
  Texto(emitente, "lblNumero", "", X(152), 66, X(186), Times(13), 0, taCenter);
  Texto(emitente, "rllEmissao", "", X(152), 81, X(186), Times(13), 0, taCenter);
  MemoCrescente(emitente, "rlmEmitente", X(5), 98, X(332), Times(11));

  auto& chave = RLNFe.AddBand(btTitle, "rlb01_Chave");
  chave.AutoSize = true;
  chave.BeforePrint = [this](bool& AImprimir) { rlb01_ChaveBeforePrint(AImprimir); };
  Texto(chave, "RLLabel12", "Chave de Acesso para Consulta", 0, 2, w, Times(16, true), 0, taCenter);
  Texto(chave, "rllChave", "", X(3), 21, X(334), Times(13), 0, taCenter);
  // The page margin beside the box is the bar code's quiet zone.
  BarrasChave(chave, X(20), 42, X(300), 36);
  Texto(chave, "rllDescricao", "Protocolo de Autorização:", X(42), 81, X(256), Times(13), 0, taCenter);
  Texto(chave, "rllProtocolo", "", X(42), 100, X(256), Times(13), 0, taCenter);

  // The title label, status message and growing memo are stacked in this order from the band's
  // top.
  auto& destinatario = RLNFe.AddBand(btDetail, "rlb04_Destinatario");
  destinatario.AutoSize = true;
  destinatario.Borders.Top = true;
  destinatario.BeforePrint = [this](bool&) { RLb04_DestinatarioBeforePrint(); };
  TPilha pilha(destinatario);
  pilha.Rotulo("RLLabel1", "Destinatário", Times(16, true), taCenter);
  pilha.Rotulo("rllMsgTipoEmissao", "HOMOLOGACAO - SEM VALOR FISCAL", Times(13), taCenter);
  pilha.Memo("rlmDestinatario", Times(11));

  auto& adicionais = RLNFe.AddBand(btDetail, "RLBand1");
  adicionais.AutoSize = true;
  adicionais.Borders.Top = true;
  adicionais.BeforePrint = [this](bool&) { RLBand1BeforePrint(); };
  TPilha pilhaAdicionais(adicionais);
  pilhaAdicionais.Rotulo("RLLabel2", "Dados Adicionais", Times(16, true), taCenter);
  pilhaAdicionais.Memo("rlmDadosAdicionais", Times(13));
  pilhaAdicionais.Rotulo("RLLabel3", ".", Times(13), taLeftJustify);

  // A 3-pixel page footer that draws one horizontal rule across the whole band width.
  auto& linha = RLNFe.AddBand(btPageFooter, "rlb05c_Lin_Itens");
  linha.Height = 3;
  Horizontal(linha, "RLDraw1", 0, 1, w);
}

void TfrlDANFeRLEtiqueta::InicializarDados() {
  // The title changes only when the Etiqueta option is set; otherwise the design caption stays.
  if (FDANFe->Etiqueta) Label("RLLabel17").Caption = "DANFE Etiqueta - Etiqueta";
}

// The logo takes its size from the DANFe settings before AjustarLogo, and is reset on every print.
// The issuer lines and the simplified DANFe's general-data fill run after that, in this order.
void TfrlDANFeRLEtiqueta::RLb02_EmitenteBeforePrint() {
  const TOrvNFeDANFeRL& d = *FDANFe;
  auto& logo = dynamic_cast<TReportImage&>(Controle("rliLogo"));
  logo.Left = X(5);
  logo.Top = 3;
  logo.Width = d.TamanhoLogoWidth;
  logo.Height = d.TamanhoLogoHeight;
  TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
  if (!CarregarLogoEmitente()) {
    // Moved up beside the title column, the texts must stay left of it.
    auto& emitente = Memo("rlmEmitente");
    // Ends the memo 4 pixels left of the title label.
    emitente.Width = Label("RLLabel17").Left - emitente.Left - 4;
  }
  LinhasEmitente();
  RLb03_DadosGeraisBeforePrint();
}

}  // namespace orv

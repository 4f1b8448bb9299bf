// nfe/danfe/danfe_rl_a4_design.cpp - what both A4 DANFe layouts design
// alike: the report's settings and watermark, the issuer block, the DANFE
// box and the key box of the page header, the stamps over the items, the
// item loop, the duplicates' and payments' cells, the footer's memos and the
// continuation band.
#include <cmath>
#include <string>

#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_a4.h"
#include "nfe/danfe/danfe_rl_kit.h"
#include "nfe/danfe/report_settings.h"

namespace orv {

using namespace danfe;

// Sets the page margins, the usable width and the row height that every later builder reads, so it
// has to run first.
void TfrlDANFeRLA4::PrepararRelatorio(const std::string& ATitulo, double AFaixa) {
  RLNFe.Name = "RLNFe";
  RLNFe.Title = ATitulo;
  RLNFe.Margins = {7, 7, 7, 7};
  // The printer's margin setting is applied on top of the 7-pixel defaults.
  TDFeReportFortes::AjustarMargem(RLNFe, *FDANFe);
  // AFaixa is kept off the usable width, and every band and cell is laid out within the rest.
  FLargura = RLNFe.ContentWidth() - AFaixa;
  FAltura = FDANFe->AltLinhaComun;
  // The note is the report's one record.
  RLNFe.OnDataRecord = [](int ARecNo, bool& AEof) { AEof = ARecNo > 1; };
  // The watermark stays hidden until DadosGerais loads a file into it.
  auto& marca = RLNFe.AddWatermark("rliMarcaDagua1");
  marca.Center = true;
  marca.Scaled = true;
  marca.Width = 327;
  marca.Height = 234;
  marca.Visible = false;
}

// The header's three boxes: issuer from 0, DANFE from ADanfe, key from AChave to the full width.
void TfrlDANFeRLA4::MontarQuadrosEmitente(TReportBand& ABanda, double ADanfe, double AChave, double AAltura) {
  auto& b = ABanda;
  // Designed for boxes 130 pixels high; a lower header brings the rows closer.
  auto y = [AAltura](double ATop) { return std::round(ATop * AAltura / 130); };
  const int tagValor = TagValor();
  // The issuer frame stops 2 pixels short of the DANFE box.
  Quadro(b, "rliEmitente", 0, 0, ADanfe - 2, AAltura);
  Texto(b, "rllEmitente", "IDENTIFICAÇAO DO EMITENTE", 0, 2, ADanfe - 2, Arial(7), kTagRotulo, taCenter);
  auto& logo = b.Add<TReportImage>("rliLogo");
  logo.Left = 4;
  logo.Top = 14;
  logo.Width = 80;
  logo.Height = 80;
  logo.Scaled = true;
  logo.Center = true;
  auto& nome = b.Add<TReportMemo>("rlmEmitente");
  nome.Left = 88;
  nome.Top = 14;
  nome.Width = ADanfe - 94;
  nome.Height = 28;
  nome.AutoSize = false;
  nome.Alignment = taCenter;
  nome.Tag = 4;
  nome.Font = Arial(11, true);
  auto& endereco = b.Add<TReportMemo>("rlmEndereco");
  endereco.Left = 88;
  endereco.Top = 44;
  endereco.Width = ADanfe - 94;
  // A first height only; DadosEmitente recomputes the address's size and place.
  endereco.Height = AAltura - 60;
  endereco.AutoSize = false;
  endereco.Alignment = taCenter;
  // The address takes the variant's address tag when it has one, else the value tag, which
  // AjustarFontes uses to size it.
  endereco.Tag = FVariante.TagEndereco >= 0 ? FVariante.TagEndereco : kTagValor;
  endereco.Font = Arial(9);

  // The DANFE box runs from ADanfe to 2 pixels before the key box.
  const double danfe = ADanfe, larguraDanfe = AChave - ADanfe - 2;
  Quadro(b, "rliTipoEntrada0", danfe, 0, larguraDanfe, AAltura);
  Texto(b, "rllDANFE", "DANFE", danfe, y(4), larguraDanfe, Arial(18, true), kTagTitulo, taCenter);
  Texto(b, "rllDocumento1", "DOCUMENTO AUXILIAR DA", danfe, y(26), larguraDanfe, Arial(8), kTagRotulo, taCenter);
  Texto(b, "rllDocumento2", "NOTA FISCAL ELETRÔNICA", danfe, y(37), larguraDanfe, Arial(8), kTagRotulo,
        taCenter);
  Texto(b, "rllTipoEntrada", "0 - ENTRADA", danfe + 8, y(54), 70, Arial(8), kTagRotulo);
  Texto(b, "rllTipoSaida", "1 - SAÍDA", danfe + 8, y(66), 70, Arial(8), kTagRotulo);
  // The entry/exit box sits 30 pixels in from the DANFE box's right edge.
  Quadro(b, "rliTipoEntrada", danfe + larguraDanfe - 30, y(54), 20, 22);
  Texto(b, "rllEntradaSaida", "", danfe + larguraDanfe - 30, y(57), 20, Arial(13, true), tagValor, taCenter);
  Texto(b, "rllNumNF1", "", danfe, y(84), larguraDanfe, Arial(11, true), tagValor, taCenter);
  Texto(b, "rllSERIE1", "", danfe, y(98), larguraDanfe, Arial(11, true), tagValor, taCenter);
  // Prints "fl. " with the page and page count on each page.
  auto& folha = b.Add<TReportSystemInfo>("rlsPagina");
  folha.Info = itPageOfPages;
  folha.Caption = "fl. ";
  folha.Left = danfe;
  folha.Top = y(112);
  folha.Width = larguraDanfe;
  folha.Height = 14;
  folha.AutoSize = false;
  folha.Alignment = taCenter;
  folha.Font = Arial(11, true);
  folha.Tag = tagValor;

  // Key box: bar code with white room on both sides, the key, then the
  // authenticity lines or the contingency code.
  const double chave = AChave, larguraChave = FLargura - AChave;
  // The key box takes the rest of the usable width.
  Quadro(b, "rliChave", chave, 0, larguraChave, AAltura);
  auto& barras = b.Add<TReportImage>("rlbCodigoBarras");
  // The bar code keeps 22 pixels free on each side, hence the width minus 44.
  barras.Left = chave + 22;
  barras.Top = 4;
  barras.Width = larguraChave - 44;
  barras.Height = y(46) - 4;
  barras.Stretch = true;
  Horizontal(b, "rliChave2", chave, y(50), larguraChave);
  Texto(b, "rllChaveAcesso", "CHAVE DE ACESSO", chave + 3, y(50) + 1, 200, Arial(7), kTagRotulo);
  Texto(b, "rllChave", "", chave, y(62), larguraChave, Arial(11, true), tagValor, taCenter);
  Horizontal(b, "rliChave3", chave, y(78), larguraChave);
  // Without a third line the second one names the state's site too.
  const bool tresLinhas = FVariante.TerceiraLinhaAutenticidade;
  Texto(b, "rllDadosVariaveis1a", "Consulta de autenticidade no portal nacional da NF-e", chave, y(78) + 3,
        larguraChave, Arial(10), kTagAutenticidade, taCenter);
  Texto(b, "rllDadosVariaveis1b",
        tresLinhas ? "www.nfe.fazenda.gov.br/portal" : "www.nfe.fazenda.gov.br/portal ou no site da Sefaz Autorizadora",
        chave, y(78) + 15, larguraChave, Arial(10), kTagAutenticidade, taCenter);
  if (tresLinhas)
    Texto(b, "rllDadosVariaveis1c", "ou no site da Sefaz Autorizadora", chave, y(78) + 27, larguraChave, Arial(10),
          kTagAutenticidade, taCenter);
  // Takes the place of the authenticity lines and stays hidden until DadosNFe shows it for
  // contingency emissions.
  auto& barrasFS = b.Add<TReportImage>("rlbCodigoBarrasFS");
  barrasFS.Left = chave + 22;
  barrasFS.Top = y(78) + 4;
  barrasFS.Width = larguraChave - 44;
  barrasFS.Height = 28;
  barrasFS.Stretch = true;
  barrasFS.Visible = false;
  // The status text lies under the bar code, which is drawn over it.
  auto& motivo = Texto(b, "rllXmotivo", "", chave, 13, larguraChave, Arial(19, true), 0, taCenter);
  // Tag 0 puts it among the controls AjustarFontes may reduce under Courier.
  motivo.Font->Color = clRed;
}

// Both bands are column headers created hidden; StatusNota shows the stamp and DadosNFe the
// contingency banner.
void TfrlDANFeRLA4::MontarAvisos() {
  auto& c = RLNFe.AddBand(btColumnHeader, "rlbCanceladaDenegada");
  c.Height = 26;
  c.Visible = false;
  // A grey strip under white bold text makes the stamp.
  Fundo(c, "RLLCanceladaDenegadaFundo", 0, 2, FLargura, 22, clGray);
  auto& carimbo = Texto(c, "RLLCanceladaDenegada", "", 0, 2, FLargura, Arial(16, true), 0, taCenter);
  carimbo.Height = 22;
  carimbo.Font->Color = clWhite;

  auto& a = RLNFe.AddBand(btColumnHeader, "rlbAvisoContingencia");
  a.Height = 40;
  a.Visible = false;
  Fundo(a, "rllAvisoContingenciaFundo", 0, 2, FLargura, 22, clGray);
  auto& aviso = Texto(a, "rllAvisoContingencia", "", 0, 2, FLargura, Arial(16, true), 0, taCenter);
  aviso.Height = 22;
  aviso.Font->Color = clWhite;
  // The contingency details go under the banner, written only when both the time and the reason
  // exist.
  Texto(a, "rllContingencia", "", 0, 26, FLargura, Arial(10), TagValor(), taCenter);
}

// Each of ValoresPorLinha columns gets its own captions, AColuna wide, before the value labels are
// placed.
void TfrlDANFeRLA4::MontarCelulasValores(TReportBand& ABanda, const std::string& AMoldura, double ALeft,
                                         double ATop, double AColuna, int AQuantidade, bool ADuplicatas) {
  auto& b = ABanda;
  const int porLinha = FVariante.ValoresPorLinha;
  for (int c = 0; c < porLinha; ++c) {
    const double l = ALeft + c * AColuna;
    const std::string n = std::to_string(c);
    if (ADuplicatas) {
      Texto(b, AMoldura + "Num" + n, "Nº DUPLICATA", l + 3, ATop + 1, 60, Arial(7), kTagRotulo);
      Texto(b, AMoldura + "Venc" + n, "VENC.", l + 65, ATop + 1, 50, Arial(7), kTagRotulo);
      Texto(b, AMoldura + "Valor" + n, "VALOR", l + 135, ATop + 1, AColuna - 139, Arial(7), kTagRotulo,
            taRightJustify);
    } else {
      Texto(b, AMoldura + "Descricao" + n, "DESCRIÇÃO", l + 3, ATop + 1, 100, Arial(7), kTagRotulo);
      Texto(b, AMoldura + "Valor" + n, "VALOR", l + 105, ATop + 1, AColuna - 110, Arial(7), kTagRotulo,
            taRightJustify);
    }
  }
  // Duplicates count from 1, payments from 0.
  const int primeiro = ADuplicatas ? 1 : 0;
  for (int i = 0; i < AQuantidade; ++i) {
    // Item i goes to column i % porLinha and row i / porLinha, e.g. item 4 at 3 per line lands in
    // column 1 of row 1, 13 pixels below the captions plus one row step.
    const double l = ALeft + (i % porLinha) * AColuna;
    const double top = ATop + 13 + (i / porLinha) * FVariante.PassoLinhaValores;
    // Names start at 1 for duplicates and at 0 for payments, matching DadosDuplicatas and
    // DadosPagamentos.
    const std::string n = std::to_string(primeiro + i);
    if (ADuplicatas) {
      // Left-aligned values lose some width in PDF output: the date keeps room.
      Texto(b, "rllFatNum" + n, "", l + 3, top, 60, Arial(9), kTagValor);
      Texto(b, "rllFatData" + n, "", l + 65, top, 68, Arial(9), kTagValor);
      Texto(b, "rllFatValor" + n, "", l + 135, top, AColuna - 139, Arial(9), kTagValor, taRightJustify)
          .ShrinkToFit = true;
    } else {
      Texto(b, "RLPagDescricao" + n, "", l + 3, top, 100, Arial(9), kTagValor);
      Texto(b, "RLPagValor" + n, "", l + 105, top, AColuna - 110, Arial(9), kTagValor, taRightJustify)
          .ShrinkToFit = true;
    }
  }
}

void TfrlDANFeRLA4::MontarMemosRodape(TReportBand& ABanda, double ALeft, double ATop, double ALarguraInf,
                                      double AAltura) {
  auto& b = ABanda;
  // The divider after the information column; ExpandirDadosAdicionais grows it together with the
  // frame.
  Vertical(b, "RLDraw51", ALeft + ALarguraInf + 4, ATop, AAltura);
  Texto(b, "rllInfComplementares", "INFORMAÇÕES COMPLEMENTARES", ALeft + 3, ATop + 1, ALarguraInf, Arial(7),
        kTagRotulo);
  Texto(b, "rllReservadoFisco", "RESERVADO AO FISCO", ALeft + ALarguraInf + 7, ATop + 1, 200, Arial(7), kTagRotulo);
  // Both memos start 12 pixels below the captions and take the footer's height minus 16, tagged so
  // AjustarFontes sizes them by the additional-information option.
  auto memo = [&](const std::string& ANome, double ALeftMemo, double AWidth) {
    auto& m = b.Add<TReportMemo>(ANome);
    m.Left = ALeftMemo;
    m.Top = ATop + 12;
    m.Width = AWidth;
    m.Height = AAltura - 16;
    m.AutoSize = false;
    m.Font = TReportFont::Px("Times New Roman", 9);
    m.Tag = kTagInfAdicionais;
  };
  memo("rlmDadosAdicionais", ALeft + 3, ALarguraInf);
  // The fiscal memo takes the width from after the divider to 3 pixels before the right edge.
  memo("rlmDadosFisco", ALeft + ALarguraInf + 7, FLargura - ALeft - ALarguraInf - 10);
  auto& homologacao =
      Texto(b, "rllHomologacao", "", ALeft, ATop + AAltura / 2 - 8, FLargura - ALeft, Arial(19, true), 0, taCenter);
  homologacao.Height = 24;
  homologacao.Font->Color = clGray;
  homologacao.Visible = false;
  // The credits sit under the footer, half the width each, hidden until DadosGerais gives them
  // text.
  Texto(b, "rllUsuario", "", 0, ATop + AAltura + 2, FLargura / 2, Arial(8), 0).Visible = false;
  Texto(b, "rllSistema", "", FLargura / 2, ATop + AAltura + 2, FLargura / 2, Arial(8), 0, taRightJustify).Visible =
      false;
}

TReportBand& TfrlDANFeRLA4::MontarSubItens() {
  auto& sub = RLNFe.AddSubReport(btDetail, "subItens");
  // Record numbers start at 1 and FItemAtual from 0; with 3 items records 1 to 3 print and record
  // 4 ends, while 0 items end at the first record.
  sub.OnDataRecord = [this](int ARecNo, bool& AEof) {
    FItemAtual = ARecNo - 1;
    AEof = ARecNo > FQuantidadeItens;
  };
  auto& b = sub.AddBand(btDetail, "rlbItens");
  b.Height = 12;
  // Each item row is filled just before it prints, from FItemAtual.
  b.BeforePrint = [this](bool&) { PreencherItem(); };
  return b;
}

TReportBand& TfrlDANFeRLA4::MontarContinuacao() {
  auto& b = RLNFe.AddBand(btSummary, "rlbContinuacaoInformacoesComplementares");
  b.Visible = false;
  b.Height = 40;
  // Unless the option allows page 1, reaching this band on the first page forces a new page first.
  b.BeforePrint = [this](bool&) {
    if (!FDANFe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && RLNFe.PageNumber() == 1) RLNFe.NewPage();
  };
  Texto(b, "rllContinuacao", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", 3, 3, FLargura - 6, Arial(8, true),
        kTagTitulo);
  auto& m = b.Add<TReportMemo>("rlmContinuacaoDadosAdicionais");
  m.Left = 3;
  m.Top = 16;
  m.Width = FLargura - 6;
  m.Font = TReportFont::Px("Times New Roman", 9);
  m.Tag = kTagInfAdicionais;
  return b;
}

// Value controls take the variant's larger-value tag when it defines one, else the plain value
// tag.
int TfrlDANFeRLA4::TagValor() const { return FVariante.TagValorMaior >= 0 ? FVariante.TagValorMaior : kTagValor; }

}  // namespace orv

// nfe/danfe/danfe_evento_rl_retrato_design.cpp - the bands and controls of
// the event page, 742 pixels wide: data fields bold Arial 12 (tag 70),
// captions Arial 8 (tag 10), section titles bold Arial 13 (tag 30).
#include <string>

#include "nfe/danfe/danfe_evento_rl_retrato.h"
#include "nfe/danfe/danfe_rl_kit.h"

namespace orv {

using namespace danfe;
using namespace evento_rl;

namespace {

// Rows are stacked every 30 pixels, as at tops 21, 51 and 81.
constexpr double kLinha = 30;  // height of a framed row

// A 500-wide title at x 0, 17 high; callers may move it, as MontarJustificativa does with Left =
// 4.
TReportLabel& Titulo(TReportPanel& APai, const std::string& ANome, const std::string& ATexto, double ATopo) {
  auto& l = Texto(APai, ANome, ATexto, 0, ATopo, 500, Arial(13, true), kTagTitulo);
  l.Height = 17;
  return l;
}

// A framed cell of a row: its caption at the top, the value under it.
TReportLabel& Celula(TReportPanel& APai, const std::string& ARotulo, const std::string& ANomeValor, double ADe,
                     double AAte, double ATopo) {
  // For example, Celula(b, "MODELO", "rllModeloNF", 0, 70, 21) draws a frame from (0,21) to
  // (70,51), with the caption at (3,22) and the value at (3,34), each 64 wide. The value label
  // takes the bare name that the data code looks up, so that name must be unique.
  const double w = AAte - ADe;
  Quadro(APai, ANomeValor + "Quadro", ADe, ATopo, w, kLinha);
  Texto(APai, ANomeValor + "Rotulo", ARotulo, ADe + 3, ATopo + 1, w - 6, Arial(8), kTagRotulo);
  return Texto(APai, ANomeValor, "", ADe + 3, ATopo + 13, w - 6, Arial(12, true), kTagDado);
}

TReportMemo& Memo(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop, double AWidth,
                  double AHeight) {
  // Memos carry the data tag, so they follow the printer's bold setting like the value labels.
  auto& m = APai.Add<TReportMemo>(ANome);
  m.Left = ALeft;
  m.Top = ATop;
  m.Width = AWidth;
  m.Height = AHeight;
  m.Font = Arial(12, true);
  m.Tag = kTagDado;
  return m;
}

}  // namespace

TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe,
                                                   TNFe* ANFe)
    : TfrlDANFeEventoRL(ADANFe, AEventoNFe, ANFe) {
  // The bands must exist before BeforePrint runs, since the data code finds every control by name
  // and throws when one is missing.
  Montar();
  RLEvento.BeforePrint = [this](bool& PrintIt) { RLEventoBeforePrint(PrintIt); };
}

// The order of these calls is the order of the sections, which PosicionarMarcaDagua relies on when
// it adds up the heights of the bands above its reference.
void TfrlDANFeEventoRLRetrato::Montar() {
  MontarCabecalho();
  MontarNFe();
  MontarEvento();
  MontarJustificativa();
  MontarParte("rlbEmitente", "EMITENTE", "rllEmit");
  MontarParte("rlbDestinatario", "DESTINATÁRIO / REMETENTE", "rllDest");
  MontarCondUso();
  MontarCorrecao();
  MontarRodape();

  // PosicionarMarcaDagua centres the watermark from these 353 by 245 sizes.
  auto& marca = RLEvento.AddWatermark("rliMarcaDagua1");
  marca.Width = kLarguraMarcaDagua;
  marca.Height = kAlturaMarcaDagua;
  marca.Center = true;
  marca.Scaled = true;
}

void TfrlDANFeEventoRLRetrato::MontarCabecalho() {
  auto& b = RLEvento.AddBand(btPageHeader, "rlbCabecalho");
  b.Height = 98;
  Quadro(b, "rlsQuadroCabecalho", 1, 0, 740, 81);
  auto& logo = b.Add<TReportImage>("rliLogo");
  logo.Left = 8;
  logo.Top = 8;
  logo.Width = 100;
  logo.Height = 66;
  logo.Center = true;
  logo.Scaled = true;
  // Tag 0, so the printer's bold setting never changes the title; TextosPorTipo replaces the
  // placeholder text for the kinds it knows.
  Texto(b, "rllTitulo", "NOME DO EVENTO", 8, 10, 730, Arial(16, true), 0, taCenter);
  Texto(b, "rllCabecalhoLinha1", "Não possui valor fiscal. Simples representação do evento indicado abaixo.", 8,
        36, 730, Arial(13), 0, taCenter);
  Texto(b, "rllCabecalhoLinha2", "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 8, 56, 730, Arial(13),
        0, taCenter);
}

void TfrlDANFeEventoRLRetrato::MontarNFe() {
  auto& b = RLEvento.AddBand(btTitle, "rlbNFe");
  b.Height = 98;
  Titulo(b, "rllTituloNFe", "NOTA FISCAL ELETRÔNICA", 2);
  // The data cells end at 430; the bar code frame spans 430 to 742 (312 wide) over both rows.
  constexpr double kFimDados = 430;
  Celula(b, "MODELO", "rllModeloNF", 0, 70, 21);
  Celula(b, "SÉRIE", "rllSerieNF", 70, 140, 21);
  Celula(b, "NÚMERO", "rllNumNF", 140, 270, 21);
  Celula(b, "MÊS / ANO DA EMISSÃO", "rllMesAnoEmissaoNF", 270, kFimDados, 21);
  Celula(b, "CHAVE DE ACESSO", "rllChaveNFe", 0, kFimDados, 21 + kLinha);
  // One module of the key's bar code is about a pixel wide, with white room
  // on both sides, so that scanners read it.
  Quadro(b, "rlsQuadroCodigoBarras", kFimDados, 21, kLarguraDesenho - kFimDados, 2 * kLinha);
  auto& barras = b.Add<TReportImage>("rlbCodigoBarras");
  barras.Width = 280;
  barras.Height = 44;
  // The image is centred in the frame: Left = 430 + (312 - 280) / 2 = 446, and Top = 21 + (60 -
  // 44) / 2 = 29.
  barras.Left = kFimDados + (kLarguraDesenho - kFimDados - barras.Width) / 2;
  barras.Top = 21 + (2 * kLinha - barras.Height) / 2;
  barras.Stretch = true;
}

void TfrlDANFeEventoRLRetrato::MontarEvento() {
  auto& b = RLEvento.AddBand(btTitle, "rlbEvento");
  b.Height = 111;
  Titulo(b, "rllNomeEvento", "", 2);
  // The column edges are 0, 120, 420, 590 and 742. Three rows at 21, 51 and 81 fill the band's
  // height of 111.
  constexpr double a = 120, c = 420, d = 590, fim = kLarguraDesenho;
  Celula(b, "ORGAO", "rllOrgao", 0, a, 21);
  Celula(b, "AMBIENTE", "rllAmbiente", a, d, 21);
  Celula(b, "DATA / HORA DO EVENTO", "rllDataHoraEvento", d, fim, 21);
  Celula(b, "EVENTO", "rllEvento", 0, a, 51);
  Celula(b, "DESCRIÇÃO DO EVENTO", "rllDescrEvento", a, c, 51);
  Celula(b, "SEQUÊNCIA DO EVENTO", "rllSeqEvento", c, d, 51);
  Celula(b, "VERSÃO DO EVENTO", "rllVersaoEvento", d, fim, 51);
  Celula(b, "STATUS", "rllStatusEvento", 0, c, 81);
  Celula(b, "PROTOCOLO", "rllProtocoloEvento", c, d, 81);
  Celula(b, "DATA / HORA DO REGISTRO", "rllDataHoraRegistro", d, fim, 81);
}

void TfrlDANFeEventoRLRetrato::MontarJustificativa() {
  auto& b = RLEvento.AddBand(btTitle, "rlbJustificativa");
  b.Height = 47;
  // The band is framed on every side except the top, so it joins the band above.
  b.Borders = TReportBorders::OpenTop();
  Titulo(b, "rllTituloJustificativa", "JUSTIFICATIVA", 2).Left = 4;
  Memo(b, "rlmJustificativa", 10, 18, 722, 30);
}

void TfrlDANFeEventoRLRetrato::MontarParte(const std::string& ABanda, const std::string& ATitulo,
                                           const std::string& APrefixo) {
  auto& b = RLEvento.AddBand(btTitle, ABanda);
  // Three rows of cells at 29, 59 and 89 under the title at 10.
  b.Height = 127;
  Titulo(b, APrefixo + "Titulo", ATitulo, 10);
  constexpr double fim = kLarguraDesenho;
  Celula(b, "NOME / RAZÃO SOCIAL", APrefixo + "Nome", 0, 560, 29);
  Celula(b, "CNPJ / CPF", APrefixo + "CNPJ", 560, fim, 29);
  Celula(b, "ENDEREÇO", APrefixo + "Endereco", 0, 430, 59);
  Celula(b, "BAIRRO / DISTRITO", APrefixo + "Bairro", 430, 640, 59);
  Celula(b, "CEP", APrefixo + "CEP", 640, fim, 59);
  Celula(b, "MUNICÍPIO", APrefixo + "Cidade", 0, 330, 89);
  Celula(b, "FONE / FAX", APrefixo + "Fone", 330, 500, 89);
  Celula(b, "UF", APrefixo + "UF", 500, 560, 89);
  Celula(b, "INSCRIÇÃO ESTADUAL", APrefixo + "IE", 560, fim, 89);
}

void TfrlDANFeEventoRLRetrato::MontarCondUso() {
  auto& b = RLEvento.AddBand(btTitle, "rlbCondUso");
  b.Height = 223;
  // The 10-pixel gap is stored in millimetres, the unit of the margins.
  b.Margins.Top = ReportPixelsToMM(10);
  // Stacked, so that the frame grows with a long text and the title under
  // it follows.
  auto& titulo = Titulo(b, "RLLabel21", "CONDIÇÕES DE USO", 0);
  // Title (19), frame (154) and the correction title (40) are stacked top-aligned in that order.
  titulo.Align = alTop;
  titulo.Height = 19;
  auto& quadro = b.Add<TReportPanel>("RLDraw50");
  quadro.Align = alTop;
  quadro.Height = 154;
  quadro.Borders = TReportBorders::Box();
  Memo(quadro, "rlmCondUso", 9, 7, 721, 139);
  auto& correcao = Titulo(b, "RLLabel6", "CORREÇÃO", 0);
  correcao.Align = alTop;
  correcao.Height = 40;
  // Bottom-aligned, so the text sits at the foot of its 40-pixel slot, just above rlbCorrecao.
  // VisibilidadePorTipo hides it for the kinds without a correction.
  correcao.Layout = tlBottom;
}

void TfrlDANFeEventoRLRetrato::MontarCorrecao() {
  // The watermark reference for correction letters and EPEC.
  auto& b = RLEvento.AddBand(btSummary, "rlbCorrecao");
  b.Height = 71;
  b.Borders = TReportBorders::Box();
  Memo(b, "rlmCorrecao", 10, 8, 721, 42);
}

void TfrlDANFeEventoRLRetrato::MontarRodape() {
  auto& b = RLEvento.AddBand(btPageFooter, "rlbUsuario");
  b.Height = 12;
  // The two footer labels split the width at 450: user and time on the left, system name
  // right-justified.
  Texto(b, "rllUsuario", "", 0, 0, 450, Arial(7), 0);
  Texto(b, "rllSistema", "", 450, 0, kLarguraDesenho - 450, Arial(8), 0, taRightJustify);
}

}  // namespace orv

// nfe/danfe/danfe_rl_paisagem_dados.cpp - what only the landscape DANFe does
// when filled: the order of its data, the stub's lines, the code and GTIN
// columns, the discount titles and cells, the side titles that follow their
// frames, and the later pages taking the stub's room.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_kit.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"

namespace orv {

using namespace danfe;

namespace {

// Vertical lines are drawn down the middle of a 2-pixel box.
double LinhaX(const TReportControl& ALinha) { return ALinha.Left + 1; }
// Inverse of LinhaX: sets Left so that the line's drawn center falls on AX. For example, AX 54
// gives Left 53, and LinhaX reads 54 back.
void PorLinhaEm(TReportControl& ALinha, double AX) { ALinha.Left = AX - 1; }

}  // namespace

// Runs as the report's BeforePrint, which Montar sets, so every band and control already exists.
// The option-driven columns and widths are laid out before any block is filled, and the item count
// is stored last for PaginaEmitente to read on the later pages.
void TfrlDANFeRLPaisagem::InicializarDados() {
  const TNFe& nfe = *FNFe;
  TOrvNFeDANFeRL& d = *FDANFe;
  DadosGerais();
  PosicionarCanhoto();
  StatusNota();
  ColunasCodigoEAN();
  LarguraColunasValores();
  auto& marca = Controle("rliMarcaDagua1");
  // Centers the watermark over the bands. With the stub in the footer position it stands at the
  // right and the bands start at 0; otherwise the bands start after it. For example, FCanhoto 73,
  // FLargura 998 and a 300-pixel mark give 73 + 499 - 150 = 422.
  const double esquerda = d.PosCanhoto == prRodape ? 0 : FCanhoto;
  marca.Left = esquerda + std::floor(FLargura / 2) - std::floor(marca.Width / 2);
  if (d.FormularioContinuo) FormularioContinuo();
  if (d.ExpandeLogoMarca) {
    // The issuer's name and address memos are hidden so the 450-pixel logo takes their room before
    // the shared helper fits it. The dynamic_cast on a reference throws std::bad_cast if rliLogo
    // is not an image.
    Memo("rlmEmitente").Visible = Memo("rlmEndereco").Visible = false;
    auto& logo = dynamic_cast<TReportImage&>(Controle("rliLogo"));
    logo.Width = 450;
    TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
  }
  AjustarFontes();
  // The pick-up and delivery values read like the recipient's name.
  const TReportFont fonteNome = *Label("rllDestNome").Font;
  for (const char* banda : {"rlbQuandoRetirada", "rlbQuandoEntrega"})
    ParaCadaControle(Banda(banda), [&fonteNome](TReportControl& c) {
      if (c.Tag == kTagValor) c.Font = fonteNome;
    });
  Memo("rlmDadosAdicionais").Lines.SetText(d.MontarDadosAdicionais(nfe));
  DadosNFe();
  DadosEmitente();
  DadosDestinatario();
  DadosLocal(false);
  DadosLocal(true);
  DadosImposto();
  DadosISSQN();
  DadosTransportadora();
  // Further volumes grew the band: the frame and its side title follow.
  const double transporte = Banda("rlbTransp").Height - 2;
  Controle("rliTransp").Height = transporte;
  for (const char* n : {"rllTransp", "rllTransp2"}) Controle(n).Height = transporte - 3;
  DadosFaturaReal();
  DadosDuplicatas();
  DadosPagamentos();
  // TitulosCST can switch ImprimeTotalLiquido off, and PreencherItemLayout reads that flag to
  // choose what goes in the total and discount cells.
  TitulosCST();
  QuebrarDadosAdicionais();
  FQuantidadeItens = static_cast<int>(nfe.det.Count());
  // The report title is the access key Id reduced to its digits.
  RLNFe.Title = OnlyNumber(nfe.infNFe.Id);
}

// Without the summary column, the divider moves from 25 to 15 and the signature line and captions
// follow it. With the 57-pixel stub frame, the line then starts at 15 and is 42 wide, with
// captions at 18, against 25, 32 and 28 with the summary.
void TfrlDANFeRLPaisagem::PosicionarCanhoto() {
  // The receipt text takes one column, or two with the summary.
  const double linha = FDANFe->ExibeResumoCanhoto ? 25 : 15;
  PorLinhaEm(Controle("rliCanhoto1"), linha);
  auto& segunda = Controle("rliCanhoto2");
  segunda.Left = linha;
  segunda.Width = Controle("rliCanhoto").Width - linha;
  for (const char* n : {"rllDataRecebimento", "rllIdentificacao"}) Controle(n).Left = linha + 3;
}

// Each divider is centered 2 pixels after its column's right edge. With the GTIN hidden, the title
// and item edges both stay on the first divider. For example, a width of 52 puts that divider at
// 54, the GTIN at 56 and, 70 wide, its divider at 128, so the description starts at 130.
void TfrlDANFeRLPaisagem::ColunasCodigoEAN() {
  TOrvNFeDANFeRL& d = *FDANFe;
  const double codigo = d.LarguraCodProd;
  auto& titCodigo = Memo("rlmCodProd");
  titCodigo.Width = codigo;
  Controle("txtCodigo").Width = codigo;
  PorLinhaEm(Controle("rlsDivProd"), codigo + 2);
  PorLinhaEm(Controle("LinhaDescricao"), codigo + 2);

  const bool ean = d.ExibeEAN();
  for (const char* n : {"rllEAN", "txtEAN", "rlsDivProdEAN", "LinhaProdEAN"}) Controle(n).Visible = ean;
  double titulo = codigo + 2, item = codigo + 2;
  if (ean) {
    auto& rotulo = Controle("rllEAN");
    auto& celula = Controle("txtEAN");
    rotulo.Left = celula.Left = codigo + 4;
    PorLinhaEm(Controle("rlsDivProdEAN"), rotulo.Left + rotulo.Width + 2);
    PorLinhaEm(Controle("LinhaProdEAN"), celula.Left + celula.Width + 2);
    titulo = LinhaX(Controle("rlsDivProdEAN"));
    item = LinhaX(Controle("LinhaProdEAN"));
  }
  // The NCM divider closes the first panel.
  const double ncm = Controle("pnlCabecalho").Width;
  auto& titDescricao = Memo("rlmDescricaoProduto");
  titDescricao.Left = titulo + 2;
  // The title keeps 3 pixels clear of the NCM divider and the item cell keeps 24. For example, a
  // 363-pixel panel with the description at 130 gives a title 230 wide and a cell 209 wide.
  titDescricao.Width = ncm - 3 - titDescricao.Left;
  auto& descricao = Controle("rlmDescricao");
  descricao.Left = item + 2;
  descricao.Width = ncm - item - 24;

  // The title texts are chosen from the final widths. Below 91 pixels the code title gets 14
  // pixels at top 3, two 7-pixel lines, and below 129 the description title does the same.
  // Otherwise each gets one 7-pixel line, with the description's lowered to 8.
  titCodigo.Lines.SetText(TituloCodigo(titCodigo.Width));
  titCodigo.Top = 3;
  titCodigo.Height = titCodigo.Width < 91 ? 14 : 7;
  titDescricao.Lines.SetText(TituloDescricao(titDescricao.Width));
  const bool duasLinhas = titDescricao.Width < 129;
  titDescricao.Top = duasLinhas ? 3 : 8;
  titDescricao.Height = duasLinhas ? 14 : 7;
}

void TfrlDANFeRLPaisagem::TitulosCST() {
  // The base titles run first; this override then resizes them. Only the exact caption "CST"
  // prints at 5 points; any other prints at 4. The discount column reads "PERC.(%)"/"DESCONTO"
  // with percentages, "VALOR"/"LÍQUIDO" with the net total (the total column's lower caption
  // becoming "DESCONTO"), and otherwise "VALOR"/"DESCONTO".
  TfrlDANFeRLA4::TitulosCST();
  TOrvNFeDANFeRL& d = *FDANFe;
  auto& cst1 = Label("lblCST1");
  cst1.Font->Size = PointsToReportPixels(cst1.Caption == "CST" ? 5 : 4);
  Label("lblCST2").Font->Size = PointsToReportPixels(4);
  // Percentages leave no net value to show: the option goes off for good.
  auto& superior = Label("lblPercValorDesc");
  auto& inferior = Label("lblPercValorDesc1");
  inferior.Caption = "DESCONTO";
  if (d.ImprimeDescPorPercentual) {
    superior.Caption = "PERC.(%)";
    d.ImprimeTotalLiquido = false;
  } else {
    superior.Caption = "VALOR";
  }
  if (d.ImprimeTotalLiquido) {
    Label("lblValorTotal").Caption = "DESCONTO";
    inferior.Caption = "LÍQUIDO";
  }
}

void TfrlDANFeRLPaisagem::AlturaQuadro(const std::string& ABanda, const std::string& AMoldura, int AQuantidade) {
  // The base sizes the frame first, and any band other than "rlbFatura" is taken as payments.
  // Under 6 entries the title is cut to four letters. It spans the frame less a pixel at top and
  // bottom, so a 27-pixel frame gives Top 1 and Height 25.
  TfrlDANFeRLA4::AlturaQuadro(ABanda, AMoldura, AQuantidade);
  const bool duplicatas = ABanda == "rlbFatura";
  auto& titulo = Label(duplicatas ? "rllFatura" : "rllPagamento");
  // One row has no room for the whole title.
  if (AQuantidade < 6)
    titulo.Caption = duplicatas ? "DUPL" : "PAGT";
  else
    titulo.Caption = duplicatas ? "DUPLICATA" : "PAGAMENTO";
  titulo.Top = 1;
  titulo.Height = Controle(AMoldura).Height - 2;
}

double TfrlDANFeRLPaisagem::AlturaMinimaItem() const {
  // Courier New rows start at 10 pixels and others at 11. The configured spacing wins only when it
  // exceeds that base by more than 2: with Arial, 13 still gives 11, while 14 gives 14.
  const double base = FDANFe->Fonte().Nome == nfCourierNew ? 10 : 11;
  return FDANFe->EspacoEntreProdutos > base + 2 ? FDANFe->EspacoEntreProdutos : base;
}

void TfrlDANFeRLPaisagem::PreencherItemLayout(const TDetCollectionItem& ADet) {
  TOrvNFeDANFeRL& d = *FDANFe;
  const auto& prod = ADet.prod;
  const auto& icms = ADet.imposto.ICMS;
  auto texto = [this](const char* ANome, const std::string& ATexto) { Memo(ANome).Lines.SetText(ATexto); };
  texto("txtCodigo", prod.cProd);
  texto("txtEAN", prod.cEAN);
  // The CST cell joins the origin code to the CST or CSOSN text, chosen from the issuer's CRT.
  texto("txtCST", OrigemItemNFeParaCodigo(icms.orig) + d.TextoCSTouCSOSN(FNFe->emit.CRT, icms.CSOSN, icms.CST));
  // With the net total the two columns trade places: the discount under the
  // total's title, the net value under the discount's.
  const double desconto = d.ValorDescontoImpresso(prod.vDesc, prod.vUnCom, prod.qCom);
  // For example, vProd 100 and a printed discount of 10 give cells of 10 and 90 with the net
  // total, and 100 and 10 without it.
  if (d.ImprimeTotalLiquido) {
    texto("txtValorTotal", FormatFloatBr(desconto));
    texto("txtValorDesconto", FormatFloatBr(prod.vProd.ToDouble() - desconto));
  } else {
    texto("txtValorTotal", FormatFloatBr(prod.vProd.ToDouble()));
    texto("txtValorDesconto", FormatFloatBr(desconto));
  }
  texto("txtBaseICMSST", FormatFloatBr(icms.vBCST.ToDouble()));
  texto("txtValorICMSST", FormatFloatBr(icms.vICMSST.ToDouble()));
}

void TfrlDANFeRLPaisagem::ExpandirDadosAdicionais(double AAlturaTexto) {
  // The frame only grows: its height is the larger of the current one and the text's bottom
  // measured from the caption's top, plus 2. For example, memo top 12, text 100 and caption top 1
  // give 113 against 84. The three drawings share that height, the side titles shorten to fit, and
  // the system and user lines move 1 pixel below the frame.
  auto& quadro = Controle("RLDraw50");
  const auto& memo = Memo("rlmDadosAdicionais");
  const double altura = std::max(quadro.Height, memo.Top + AAlturaTexto - Controle("rllInfComplementares").Top + 2);
  quadro.Height = Controle("RLDraw51").Height = Controle("RLDraw5").Height = altura;
  Label("RLAngleLabel9").Caption = "DADOS";
  Label("RLAngleLabel10").Caption = "ADIC.";
  for (const char* n : {"RLAngleLabel9", "RLAngleLabel10"}) {
    Controle(n).Top = quadro.Top + 2;
    Controle(n).Height = altura - 4;
  }
  for (const char* n : {"rllSistema", "rllUsuario"}) Controle(n).Top = quadro.Top + altura + 1;
}

void TfrlDANFeRLPaisagem::LayoutContinuacao() {
  auto& memo = Memo("rlmContinuacaoDadosAdicionais");
  // Sizes the continuation frame to its memo. The bottom line sits one pixel above the text's
  // bottom plus 2, and the sides run from just under the top line to that bottom. For example,
  // memo top 4, text 30 and top line at 1 give bottom 36, line at 35, sides from 2 with height 35,
  // and a band of 38.
  const double fundo = memo.Top + memo.NaturalHeight(memo.Width) + 2;
  auto& inferior = Controle("LinhaDCInferior");
  inferior.Top = fundo - 1;
  const double topo = Controle("LinhaDCSuperior").Top + 1;
  for (const char* n : {"LinhaDCEsquerda", "LinhaDCDireita"}) {
    Controle(n).Top = topo;
    Controle(n).Height = fundo - topo + 1;
  }
  Banda("rlbContinuacaoInformacoesComplementares").Height = fundo + 2;
}

void TfrlDANFeRLPaisagem::PaginaEmitente() {
  // Runs before each page header. The barcode is raised on every page, while page 1 keeps
  // everything as built. Later pages drop the ISSQN and additional-data footers and show the items
  // header only when the note has items. That header is retitled and held at 35 pixels, and the
  // watermark is lifted to 300.
  Controle("rlbCodigoBarras").BringToFront();
  if (RLNFe.PageNumber() < 2) return;
  Banda("rlbISSQN").Visible = Banda("rlbDadosAdicionais").Visible = false;
  auto& cabecalho = Banda("rlbCabecalhoItens");
  cabecalho.Visible = FQuantidadeItens > 0;
  if (!cabecalho.Visible) return;
  Label("rlbCabecalhoItensTitulo").Caption = "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
  Controle("rliMarcaDagua1").Top = 300;
  cabecalho.Height = 35;
  cabecalho.AutoExpand = false;
}

void TfrlDANFeRLPaisagem::UsarEspacoDoCanhoto() {
  // Page 1's footer closes the stub: the bands of the later pages take its
  // room (the footers themselves print on page 1 only).
  if (FCanhotoOculto) return;
  // Set before the first change, so later footer prints return early instead of widening
  // everything again.
  FCanhotoOculto = true;
  const double w = FCanhoto, meio = std::floor(FCanhoto / 2);
  Controle("pnlCanhoto").Visible = Controle("pnlDivisao").Visible = false;
  auto semMargem = [](TReportBand& ABanda) {
    // Page footers keep their margins.
    if (ABanda.Kind != btPageFooter) ABanda.Margins.Left = ABanda.Margins.Right = 0;
  };
  // Covers both the top-level bands and those inside subreports.
  for (const TReportSection& s : RLNFe.Sections()) {
    if (s.Band) semMargem(*s.Band);
    if (s.SubReport)
      for (const TReportSection& b : s.SubReport->Sections()) semMargem(*b.Band);
  }
  for (const char* n : {"rliChave", "rliChave2", "rliChave3", "rliNatOpe", "rliNatOpe1", "LinhaDCSuperior",
                        "LinhaDCInferior", "rllborda", "rllCinza", "pnlCabecalho", "rlmDescricaoProduto",
                        "rllDadosVariaveis3", "rllCNPJ", "RLLCanceladaDenegadaFundo", "RLLCanceladaDenegada",
                        "rllAvisoContingenciaFundo", "rllAvisoContingencia", "rllContingencia",
                        "rlbCabecalhoItensTitulo", "pnlItens", "FundoItem", "rlmDescricao", "LinhaFimItens",
                        "RLDInfAdcBarra", "RLMemoInfAd", "RLDInfAdcFim", "rlmContinuacaoDadosAdicionais"})
    Controle(n).Width += w;
  for (const char* n : {"LinhaDCDireita", "pnlCabecalho1", "pnlItens1", "RLDrawFinal"}) Controle(n).Left += w;
  // Centered controls move half the stub's width, rounded down, so FCanhoto 73 moves them 36.
  for (const char* n : {"rllDadosVariaveis1a", "rllDadosVariaveis1b", "rlbCodigoBarras", "rlbCodigoBarrasFS",
                        "rllChave", "rllXmotivo"})
    Controle(n).Left += meio;
  auto& marca = Controle("rliMarcaDagua1");
  // Recenters over the full width: for example, 998 + 73 gives floor(535.5) = 535, less half the
  // mark.
  marca.Left = std::floor((FLargura + w) / 2) - std::floor(marca.Width / 2);
}

}  // namespace orv

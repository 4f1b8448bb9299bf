// nfe/danfe/danfe_rl_retrato_dados.cpp - what only the portrait DANFe does
// when filled: the order of its data, its code column, the stub bands and the
// page rules.
#include <cmath>
#include <string>
#include <utility>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "report/code128.h"

namespace orv {

// The report's BeforePrint runs this once, before page 1. The order of calls matters. Column
// widths are set before the fonts are adjusted. The additional-information text is loaded before
// QuebrarDadosAdicionais. PosicionarCanhoto comes after every Dados call, so the captions it
// copies into the bar stub are the ones those calls left.
void TfrlDANFeRLRetrato::InicializarDados() {
  const TNFe& nfe = *FNFe;
  TOrvNFeDANFeRL& d = *FDANFe;
  DadosGerais();
  StatusNota();
  LarguraCodigoDescricao();
  LarguraColunasValores();
  if (d.FormularioContinuo) FormularioContinuo();
  // This branch applies only when no logo size is configured. The name and address memos are
  // hidden, and the logo takes the 268×101 area of the issuer block.
  if (d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0 && d.ExpandeLogoMarca) {
    Memo("rlmEmitente").Visible = Memo("rlmEndereco").Visible = false;
    auto& logo = dynamic_cast<TReportImage&>(Controle("rliLogo"));
    logo.Height = 101;
    logo.Width = 268;
    logo.Top = 14;
    logo.Left = 2;
    TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
  }
  AjustarFontes();
  Memo("rlmDadosAdicionais").Lines.SetText(d.MontarDadosAdicionais(nfe));
  DadosNFe();
  DadosEmitente();
  DadosDestinatario();
  DadosImposto();
  DadosISSQN();
  DadosTransportadora();
  DadosLocal(true);
  DadosLocal(false);
  DadosFaturaReal();
  DadosDuplicatas();
  DadosPagamentos();
  TitulosCST();
  QuebrarDadosAdicionais();
  PosicionarCanhoto();
  // PaginaEmitente reads this count to decide whether continuation pages show the item header.
  FQuantidadeItens = static_cast<int>(nfe.det.Count());

  // The title is the digits of infNFe.Id.
  RLNFe.Title = OnlyNumber(nfe.infNFe.Id);
  // This check runs after the expanded-logo branch. If both flags are set, these positions win,
  // but the memos stay hidden because nothing here sets Visible again.
  if (d.TamanhoLogoHeight == 0 && d.TamanhoLogoWidth == 0 && d.LogoemCima) {
    // Logo, name and address stacked in the issuer block.
    auto& logo = Controle("rliLogo");
    auto& nome = Memo("rlmEmitente");
    auto& endereco = Memo("rlmEndereco");
    logo.Top = 16, logo.Left = 8, logo.Height = 42, logo.Width = 258;
    nome.Top = 58, nome.Left = 8, nome.Height = 28, nome.Width = 255;
    endereco.Top = 80, endereco.Left = 8, endereco.Height = 25, endereco.Width = 255;
  }
}

// The widths all derive from LarguraCodProd. For example, with a code width of 54, txtCodigo is 52
// wide, both dividers sit at 55 and the description titles start at 58.
void TfrlDANFeRLRetrato::LarguraCodigoDescricao() {
  TOrvNFeDANFeRL& d = *FDANFe;
  // Code column from the printer's width; the description takes the rest up
  // to the NCM column.
  const double codigo = d.LarguraCodProd;
  auto& titCodigo = Memo("rlmCodProd");
  titCodigo.Width = codigo;
  Controle("txtCodigo").Width = codigo - 2;
  Controle("rlsDivProd").Left = codigo + 1;
  Controle("LinhaDescricao").Left = codigo + 1;
  auto& titDescricao = Memo("rlmDescricaoProduto");
  titDescricao.Left = codigo + 4;
  // This depends on rlsDivProd2 already sitting at the NCM column's left edge from the design, and
  // on rlsDivProd having just been moved.
  titDescricao.Width = Controle("rlsDivProd2").Left - Controle("rlsDivProd").Left - 3;
  auto& descricao = Controle("rlmDescricao");
  descricao.Left = codigo + 4;
  descricao.Width = Controle("LinhaNCM").Left - descricao.Left - 2;
  // One line from these widths, else two; shorter texts for narrow columns.
  titCodigo.Lines.SetText(TituloCodigo(codigo));
  titDescricao.Lines.SetText(TituloDescricao(titDescricao.Width));
  // A title wider than its threshold (90 for code, 128 for description) gets one 9-px line at top
  // 22. Otherwise it gets an 18-px box at top 18 for two lines. For example, a code width of 54 is
  // not over 90, so it takes two lines.
  for (auto [titulo, largura] : {std::pair{&titCodigo, 90.0}, std::pair{&titDescricao, 128.0}}) {
    const bool umaLinha = titulo->Width > largura;
    titulo->Top = umaLinha ? 13 + 9 : 13 + 5;
    titulo->Height = umaLinha ? 9 : 18;
  }
}

// Only one stub band is shown, chosen by PosCanhotoLayout. A layout that is neither prlPadrao nor
// prlBarra hides both. Everything after the early return lays out the bar stub.
void TfrlDANFeRLRetrato::PosicionarCanhoto() {
  TOrvNFeDANFeRL& d = *FDANFe;
  Banda("rlbReciboHeader").Visible = d.PosCanhotoLayout == prlPadrao;
  auto& banda = Banda("rlbReciboHeaderBarra");
  banda.Visible = d.PosCanhotoLayout == prlBarra;
  if (!banda.Visible) return;
  // The summary row adds 20 px. The band is 2 px taller than its frame.
  const double altura = d.ExibeResumoCanhoto ? 85 : 65;
  banda.Height = altura + 2;
  Controle("rlBarraiCanhoto").Height = altura;
  auto& recibo = Memo("rlmBarraRecebemos");
  recibo.Lines.SetText(Label("rllRecebemosDe").Caption);
  recibo.Font = Label("rllRecebemosDe").Font;
  auto& resumo = Memo("rlmBarraResumo");
  auto& linha = Controle("rlBarraiCanhoto1");
  double topoNumero = 1;
  resumo.Visible = d.ExibeResumoCanhoto;
  if (d.ExibeResumoCanhoto) {
    resumo.Top = recibo.Top + 15;
    resumo.Lines.SetText(Label("rllResumo").Caption);
    resumo.Font = Label("rllResumo").Font;
    linha.Top = resumo.Top + 20;
    // With the summary: resumo.Top is 1 + 15 = 16, the line is at 36, and the number row starts at
    // 18 − 5 = 13. Without it, resumo keeps its designed top of 14, so the line is at 24 and the
    // number row starts at 1.
    topoNumero = std::trunc(linha.Top / 2) - 5;
  } else {
    linha.Top = resumo.Top + 10;
  }
  for (const char* n : {"rllBarraDataRecebimento", "rllBarraIdentificacao"}) Controle(n).Top = linha.Top + 1;
  auto& codigo = dynamic_cast<TReportImage&>(Controle("rlbBarraCodigoBarras"));
  codigo.Top = linha.Top + 3;
  // The bar code fills the space below the line, with 3 px margins. That is 85 − 39 − 3 = 43 with
  // the summary, and 65 − 27 − 3 = 35 without.
  codigo.Height = altura - codigo.Top - 3;
  // The bar code is drawn in Code 128 C from the digits of the access key.
  LoadCode128C(codigo.Picture, OnlyNumber(FNFe->infNFe.Id));
  auto& esquerda = Controle("rlBarraiCanhoto2");
  esquerda.Top = linha.Top;
  esquerda.Height = altura - linha.Top;
  for (const char* n : {"rllBarraNFe", "rllBarraNumNF", "rllBarraSERIE"}) Controle(n).Top = topoNumero;
  Label("rllBarraNumNF").Caption = Label("rllNumNF0").Caption;
  Label("rllBarraSERIE").Caption = Label("rllSERIE0").Caption;
  for (const char* n : {"rllBarraNumNF", "rllBarraSERIE"}) {
    Label(n).Font = Label("rllBarraNFe").Font;
    Label(n).Font->Bold = true;
  }
  // The right divider closes the number row on its left.
  auto& direita = Controle("rlBarraiCanhoto3");
  direita.Left = Controle("rllBarraNFe").Left - 3;
  direita.Height = altura;
}

// The issuer band calls this on every page. Page 1 keeps its bands as built. From page 2 on, the
// footers, the stubs and the stub divider are hidden. The item header is kept only if the note has
// items, and it is retitled as a continuation.
void TfrlDANFeRLRetrato::PaginaEmitente() {
  Controle("rlbCodigoBarras").BringToFront();
  // The bar-code control is brought to the front first, so this happens on page 1 as well.
  if (RLNFe.PageNumber() < 2) return;
  for (const char* n : {"rlbISSQN", "rlbDadosAdicionais", "rlbReciboHeader", "rlbReciboHeaderBarra", "rlbDivisaoRecibo"})
    Banda(n).Visible = false;
  auto& cabecalho = Banda("rlbCabecalhoItens");
  if (FQuantidadeItens > 0) {
    cabecalho.Visible = true;
    Label("rlbCabecalhoItensTitulo").Caption = "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
    Controle("rliMarcaDagua1").Top = 300;
  } else {
    cabecalho.Visible = false;
  }
}

// This is called from the additional-information band's BeforePrint. It sums the printing bands
// above the item header, skipping page footers and the summary. For example, with 400 px above the
// items, 1000 px of content, 200 px of footers and a 100-px mark: 400 + (1000 − 200 − 400) / 2 −
// 50 = 550.
void TfrlDANFeRLRetrato::PosicionarMarcaDagua() {
  // Midway between the item header and the footer, from the bands' heights.
  double topoItens = 0;
  for (const TReportSection& s : RLNFe.Sections()) {
    if (!s.Band || !s.Band->Printing()) continue;
    if (s.Band->Name == "rlbCabecalhoItens") break;
    if (s.Band->Kind == btPageFooter || s.Band->Kind == btSummary) continue;
    topoItens += s.Band->Height;
  }
  double rodapes = 0;
  for (const char* n : {"rlbISSQN", "rlbDadosAdicionais"})
    if (Banda(n).Printing()) rodapes += Banda(n).Height;
  // The page height minus the margins, converted to report pixels, is the printable height that
  // the footers are subtracted from.
  const double conteudo = MMToReportPixels(RLNFe.PageHeightMM - RLNFe.Margins.Top - RLNFe.Margins.Bottom);
  auto& marca = Controle("rliMarcaDagua1");
  marca.Top = std::floor(topoItens + (conteudo - rodapes - topoItens) / 2 - marca.Height / 2);
}

}  // namespace orv

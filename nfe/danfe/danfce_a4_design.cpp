// nfe/danfe/danfce_a4_design.cpp - the bands and controls of the A4 DANFCe.
// Geometry in report pixels on a content width of about 750 (A4 less the
// printer's margins); the item columns and the totals share one right column.
#include "foundation/conversions/printed_descriptions.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfce_a4_form.h"
#include "nfe/danfe/danfce_layout_kit.h"
#include "nfe/document/nfe.h"

namespace orv {

using namespace danfce;

namespace {

// Item columns and the right column of totals and payments.
struct TColuna {
  // A horizontal span in report pixels. The header, item and total fields share these spans so
  // that their columns line up.
  double Left, Width;
};
// Each column starts 4 pixels after the previous one ends. For example, 4 + 78 = 82, and the
// description starts at 86. The last column ends at 650 + 94 = 744.
constexpr TColuna kCodigo{4, 78}, kDescricao{86, 202}, kQuantidade{292, 86}, kUnitario{382, 86},
    kDesconto{472, 80}, kAcrescimo{556, 90}, kTotal{650, 94};
// This span ends at 646, 4 pixels before kTotal, so a right-justified caption sits just left of
// its value.
constexpr TColuna kTituloTotal{400, 246};

// Inner margins of the framed bands, in millimetres.
constexpr TReportMargins kMargensBanda{1, 0.5, 1, 0.5};

TReportLabel& Campo(TReportPanel& APai, const std::string& ANome, const std::string& ATexto, TColuna AColuna,
                    double ATopo, std::optional<TReportFont> AFonte = std::nullopt,
                    TReportAlignment AAlinhamento = taLeftJustify) {
  auto& l = APai.Add<TReportLabel>(ANome);
  l.Caption = ATexto;
  l.Left = AColuna.Left;
  l.Width = AColuna.Width;
  l.Top = ATopo;
  l.AutoSize = false;
  l.Height = (AFonte ? AFonte->Size : 13) * 1.25;
  l.Alignment = AAlinhamento;
  l.Font = AFonte;
  return l;
}

// An amount, right-justified in its column and printed whole (smaller when
// it does not fit).
TReportLabel& CampoValor(TReportPanel& APai, const std::string& ANome, TColuna AColuna, double ATopo,
                         std::optional<TReportFont> AFonte = std::nullopt) {
  auto& l = Campo(APai, ANome, "", AColuna, ATopo, AFonte, taRightJustify);
  // ShrinkToFit lets a long amount shrink instead of being cut at the column edge.
  l.ShrinkToFit = true;
  return l;
}

TReportShape& Linha(TReportPanel& APai, const std::string& ANome, TReportShapeKind AForma, double ALeft, double ATop,
                    double AWidth, double AHeight) {
  auto& s = APai.Add<TReportShape>(ANome);
  s.Shape = AForma;
  s.Left = ALeft;
  s.Top = ATop;
  s.Width = AWidth;
  s.Height = AHeight;
  return s;
}

// A caption at the right of the page and its value in the total column.
void LinhaDeTotal(TReportPanel& ABanda, const std::string& ATitulo, const std::string& AValor, bool ANegrito) {
  // The caption's name is the value's name plus "Titulo", which keeps names unique. Both labels
  // sit at top 2 in the same font.
  Campo(ABanda, AValor + "Titulo", ATitulo, kTituloTotal, 2, Arial(13, ANegrito), taRightJustify);
  CampoValor(ABanda, AValor, kTotal, 2, Arial(13, ANegrito));
}

// Every framed band gets kMargensBanda here. Callers that need other margins overwrite them
// afterwards, as the stub does.
TReportBand& Banda(TReportBand& ABanda, const TReportBorders& ABordas, double AAltura) {
  ABanda.Borders = ABordas;
  ABanda.Height = AAltura;
  ABanda.Margins = kMargensBanda;
  return ABanda;
}

// A closing line under a sub-report's last band.
void Fecho(TReportSubReport& ASub, const std::string& ANome) {
  // This one-pixel summary band's top border closes the side-bordered bands above it.
  auto& b = ASub.AddBand(btSummary, ANome);
  b.Height = 1;
  b.Borders.Top = true;
}

}  // namespace

// The bands are built in the order the page prints them.
TOrvNFeDANFCeFortesFrA4::TOrvNFeDANFCeFortesFrA4(TOrvNFeDANFCeFortesA4& AOwner) : FPrinter(AOwner) {
  rlReportA4.Name = "rlReportA4";
  rlReportA4.SetA4();
  rlReportA4.Font = Arial(13);
  rlReportA4.Creator = "Orvelin";
  MontarRecibo();
  MontarEmitente();
  MontarItens();
  MontarTotais();
  MontarPagamentos();
  MontarInformacoes();
  // The template is captured after MontarRecibo and before any fill changes the caption.
  TextoRecebemosDe = Controle<TReportLabel>(rlReportA4, "rllRecebemosDe").Caption;
  // Each run starts its item and payment counters from zero.
  rlReportA4.BeforePrint = [this](bool&) {
    IndiceItem = 0;
    IndicePagamento = 0;
  };
}

void TOrvNFeDANFCeFortesFrA4::MontarRecibo() {
  auto& recibo = Banda(rlReportA4.AddBand(btPageHeader, "rlbReciboHeader"), TReportBorders::Box(), 56);
  // Clearing the margins lets the stub's lines and number panel reach the frame. The vertical line
  // at 601.5 separates the 594-wide texts from the 140-wide number panel.
  recibo.Margins = {};
  Campo(recibo, "rllRecebemosDe",
        "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", {4, 594}, 2, Arial(7));
  Campo(recibo, "rllResumo", "", {4, 594}, 12, Arial(8), taCenter).ShrinkToFit = true;
  Linha(recibo, "rlsReciboHorizontal", skHorizontalLine, 0, 24.5, 602, 1);
  Linha(recibo, "rlsReciboData", skVerticalLine, 101.5, 25, 1, 31);
  Linha(recibo, "rlsReciboNumero", skVerticalLine, 601.5, 0, 1, 56);
  Campo(recibo, "rllDataRecebimento", "DATA DE RECEBIMENTO", {4, 96}, 27, Arial(7));
  Campo(recibo, "rllIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", {106, 492}, 27, Arial(7));
  auto& numero = recibo.Add<TReportPanel>("rlpNumeroRecibo");
  numero.Align = alRight;
  numero.Width = 140;
  numero.Margins = {0, 1, 0, 0};
  Rotulo(numero, "rllNFCe", "NFC-e", Arial(15), taCenter);
  Rotulo(numero, "rllNumNF0", "", Arial(13, true), taCenter);
  Rotulo(numero, "rllSERIE0", "", Arial(13), taCenter);
  // The stub prints only on page 1 and only when the consumer's name is not blank, and it is
  // filled only then. The dotted cut below uses the same test, so it never appears without the
  // stub.
  recibo.BeforePrint = [this](bool& imprimir) {
    imprimir = rlReportA4.PageNumber() == 1 && !Trim(FPrinter.Nota().dest.xNome).empty();
    if (imprimir) PreencherRecibo();
  };

  auto& divisao = rlReportA4.AddBand(btPageHeader, "rlbDivisaoRecibo");
  divisao.Height = 14;
  auto& corte = divisao.Add<TReportShape>("rlsDivisaoRecibo");
  corte.Align = alClient;
  corte.Shape = skHorizontalLine;
  corte.Pen.Style = psDot;
  divisao.BeforePrint = [this](bool& imprimir) {
    imprimir = rlReportA4.PageNumber() == 1 && !Trim(FPrinter.Nota().dest.xNome).empty();
  };
}

void TOrvNFeDANFCeFortesFrA4::MontarEmitente() {
  // The logo panel takes 82 pixels on the left, and the issuer's details fill the rest.
  auto& emitente = Banda(rlReportA4.AddBand(btTitle, "RLBand1"), TReportBorders::Box(), 80);
  auto& pLogo = emitente.Add<TReportPanel>("pLogo");
  pLogo.Align = alLeft;
  pLogo.Width = 82;
  auto& img = pLogo.Add<TReportImage>("imgLogo");
  img.Left = 2;
  img.Top = 2;
  img.Width = 75;
  img.Height = 70;
  img.Center = true;
  img.Scaled = true;
  auto& dados = emitente.Add<TReportPanel>("pDadosEmitente");
  dados.Align = alClient;
  dados.AutoSize = true;
  Rotulo(dados, "lNomeFantasia", "", Arial(15, true), taCenter);
  Rotulo(dados, "RLLabel1", "", std::nullopt, taCenter);
  auto& linha = dados.Add<TReportPanel>("pDocumentosEmitente");
  linha.Align = alTop;
  linha.Height = 17;
  // IE and IM each take 210 pixels on the right. The CNPJ label fills what remains of the row.
  for (const char* nome : {"RLLabel5", "RLLabel4"}) {
    auto& l = linha.Add<TReportLabel>(nome);
    l.Align = alRight;
    l.Width = 210;
    l.Alignment = taRightJustify;
  }
  auto& cnpj = linha.Add<TReportLabel>("RLLabel2");
  cnpj.Align = alClient;
  Memo(dados, "RLMemo3", std::nullopt);
  emitente.BeforePrint = [this](bool&) { PreencherEmitente(); };

  // The band is created with height 0, and AutoSize grows it to fit the two labels.
  auto& titulo = Banda(rlReportA4.AddBand(btTitle, "RLBand2"), TReportBorders::OpenTop(), 0);
  titulo.AutoSize = true;
  Rotulo(titulo, "RLLabel6", "DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
         Arial(13, true), taCenter);
  Rotulo(titulo, "RLLabel7", "Não permite aproveitamento de crédito de ICMS", Arial(13, true), taCenter);
}

void TOrvNFeDANFCeFortesFrA4::MontarItens() {
  auto& colunas = Banda(rlReportA4.AddBand(btColumnHeader, "RLBand3"), TReportBorders::OpenTop(), 22);
  Campo(colunas, "RLLabel8", "Produto", kCodigo, 3);
  Campo(colunas, "RLLabel9", "Descrição do Produto", kDescricao, 3);
  Campo(colunas, "RLLabel10", "Quantidade", kQuantidade, 3, std::nullopt, taRightJustify);
  Campo(colunas, "RLLabel11", "Vlr.Unitário", kUnitario, 3, std::nullopt, taRightJustify);
  Campo(colunas, "RLLabel14", "Desconto", kDesconto, 3, std::nullopt, taRightJustify);
  Campo(colunas, "RLLabel15", "Acrésc/Frete", kAcrescimo, 3, std::nullopt, taRightJustify);
  Campo(colunas, "RLLabel12", "Valor Total", kTotal, 3, std::nullopt, taRightJustify);
  // The discount and surcharge headers follow the same setting as the item columns on every print.
  colunas.BeforePrint = [this](bool&) {
    for (const char* nome : {"RLLabel14", "RLLabel15"})
      Controle<TReportLabel>(rlReportA4, nome).Visible = FPrinter.ImprimeDescAcrescItem;
  };

  auto& itens = rlReportA4.AddSubReport(btDetail, "subItens");
  // The record number is taken as counting from 1. With 3 items, records 1 to 3 print and record 4
  // ends the loop. IndiceItem is the zero-based position.
  itens.OnDataRecord = [this](int n, bool& eof) {
    eof = n > FPrinter.Nota().det.Count();
    IndiceItem = n - 1;
  };
  auto& item = Banda(itens.AddBand(btDetail, "RLBand4"), TReportBorders::Sides(), 18);
  item.Font = Arial(11);
  Campo(item, "RLLabel13", "", kCodigo, 2);
  auto& descricao = item.Add<TReportMemo>("RLMemo1");
  descricao.Left = kDescricao.Left;
  descricao.Top = 2;
  descricao.Width = kDescricao.Width;
  CampoValor(item, "RLLabel16", kQuantidade, 2);
  CampoValor(item, "RLLabel17", kUnitario, 2);
  CampoValor(item, "RLLabel18", kDesconto, 2);
  CampoValor(item, "RLLabel19", kAcrescimo, 2);
  CampoValor(item, "RLLabel20", kTotal, 2);
  item.BeforePrint = [this](bool&) { PreencherItem(); };
  // The closing band draws the line under the last item.
  Fecho(itens, "subItensFecho");
}

void TOrvNFeDANFCeFortesFrA4::MontarTotais() {
  auto& quantidade = Banda(rlReportA4.AddBand(btSummary, "RLBand5"), TReportBorders::Sides(), 20);
  Campo(quantidade, "RLLabel21", "Quantidade Total de Itens:", {4, 180}, 2);
  Campo(quantidade, "RLLabel22", "", {188, 80}, 2);
  LinhaDeTotal(quantidade, "Subtotal :", "RLLabel23", true);
  quantidade.BeforePrint = [this](bool&) {
    const TNFe& nfe = FPrinter.Nota();
    // The item count uses the ",0" mask, and the subtotal shows vProd.
    Controle<TReportLabel>(rlReportA4, "RLLabel22").Caption = FormatFloatBr(nfe.det.Count(), ",0");
    Controle<TReportLabel>(rlReportA4, "RLLabel23").Caption = Reais(nfe.total.ICMSTot.vProd);
  };

  struct TTotal {
    const char* Banda;
    const char* Titulo;
    const char* Valor;
    bool Negrito;
  };
  // RLBand17 is bordered like its neighbours so that the frame stays closed.
  for (const TTotal& t : {TTotal{"RLBand12", "Valor Desconto :", "RLLabel39", false},
                          TTotal{"RLBand13", "Valor Acréscimo :", "RLLabel3", false},
                          TTotal{"RLBand17", "Valor Frete :", "RLLabel52", false},
                          TTotal{"RLBand14", "VALOR TOTAL :", "RLLabel41", true}}) {
    // The four total bands are built alike. Their print handlers are attached below by name.
    auto& b = Banda(rlReportA4.AddBand(btSummary, t.Banda), TReportBorders::Sides(), 20);
    LinhaDeTotal(b, t.Titulo, t.Valor, t.Negrito);
  }
  Controle<TReportBand>(rlReportA4, "RLBand12").BeforePrint = [this](bool& imprimir) {
    const Currency v = FPrinter.Nota().total.ICMSTot.vDesc;
    // The discount row prints only when vDesc is positive.
    imprimir = v > Currency();
    Controle<TReportLabel>(rlReportA4, "RLLabel39").Caption = Reais(v);
  };
  Controle<TReportBand>(rlReportA4, "RLBand13").BeforePrint = [this](bool& imprimir) {
    const auto& tot = FPrinter.Nota().total.ICMSTot;
    // The row prints when insurance, freight and other charges add up to more than zero. It shows
    // vOutro + vSeg, and freight has its own row.
    imprimir = (tot.vSeg + tot.vFrete + tot.vOutro) > Currency();
    Controle<TReportLabel>(rlReportA4, "RLLabel3").Caption = Reais(tot.vOutro + tot.vSeg);
  };
  Controle<TReportBand>(rlReportA4, "RLBand17").BeforePrint = [this](bool& imprimir) {
    const Currency v = FPrinter.Nota().total.ICMSTot.vFrete;
    imprimir = v > Currency();
    Controle<TReportLabel>(rlReportA4, "RLLabel52").Caption = Reais(v);
  };
  // The grand total row always prints and shows vNF.
  Controle<TReportBand>(rlReportA4, "RLBand14").BeforePrint = [this](bool&) {
    Controle<TReportLabel>(rlReportA4, "RLLabel41").Caption = Reais(FPrinter.Nota().total.ICMSTot.vNF);
  };
}

void TOrvNFeDANFCeFortesFrA4::MontarPagamentos() {
  auto& pagamentos = rlReportA4.AddSubReport(btSummary, "RLSubDetail1");
  // The payment counter follows the same rule as the items: record n shows pag at position n - 1.
  pagamentos.OnDataRecord = [this](int n, bool& eof) {
    eof = n > FPrinter.Nota().pag.Count();
    IndicePagamento = n - 1;
  };
  auto& titulo = Banda(pagamentos.AddBand(btTitle, "RLBand6"), TReportBorders::Box(), 20);
  Campo(titulo, "RLLabel25", "Forma de Pagamento", {4, 380}, 2);
  Campo(titulo, "RLLabel26", "Valor Pago", kTotal, 2, std::nullopt, taRightJustify);

  auto& pagamento = Banda(pagamentos.AddBand(btDetail, "RLBand7"), TReportBorders::Sides(), 18);
  Campo(pagamento, "RLLabel27", "", {4, 600}, 1);
  CampoValor(pagamento, "RLLabel28", kTotal, 1);
  pagamento.BeforePrint = [this](bool&) {
    const auto& p = FPrinter.Nota().pag.ItemNaPosicao(IndicePagamento);
    Controle<TReportLabel>(rlReportA4, "RLLabel27").Caption = MeioPagamentoParaDescricao(p.tPag, p.xPag);
    Controle<TReportLabel>(rlReportA4, "RLLabel28").Caption = FormatFloatBr(p.vPag.ToDouble(), "R$ ,0.00");
  };

  auto& troco = Banda(pagamentos.AddBand(btSummary, "RLBand8"), TReportBorders::Sides(), 20);
  Campo(troco, "RLLabel29", "Troco :", {4, 380}, 2, Arial(13, true));
  CampoValor(troco, "RLLabel30", kTotal, 2, Arial(13, true));
  troco.BeforePrint = [this](bool& imprimir) {
    // A zero change in the note falls back to the printer's vTroco. The row prints only when the
    // result is positive.
    Currency v = FPrinter.Nota().pag.vTroco;
    if (v == Currency()) v = FPrinter.vTroco;
    imprimir = v > Currency();
    Controle<TReportLabel>(rlReportA4, "RLLabel30").Caption = FormatFloatBr(v.ToDouble(), "R$ ,0.00");
  };
  Fecho(pagamentos, "RLSubDetail1Fecho");
}

void TOrvNFeDANFCeFortesFrA4::MontarInformacoes() {
  auto& info = rlReportA4.AddSubReport(btSummary, "RLSubDetail2");

  auto& aproximados = Banda(info.AddBand(btDetail, "RLBand9"), TReportBorders::OpenTop(), 20);
  // The approximate-tax line prints in every mode except trbNenhum.
  CampoValor(aproximados, "RLLabel31", {342, 402}, 2);
  aproximados.BeforePrint = [this](bool& imprimir) {
    imprimir = FPrinter.ImprimeTributos != trbNenhum;
    if (imprimir) PreencherTributos();
  };

  auto& separados = Banda(info.AddBand(btDetail, "RLBand15"), TReportBorders::OpenTop(), 74);
  const char* const titulos[] = {"Tributos Federais :", "Tributos Estaduais :", "Tributos Municipais :"};
  const char* const valores[] = {"RLLabel45", "RLLabel47", "RLLabel49"};
  for (int i = 0; i < 3; ++i) {
    // The rows sit at tops 2, 19 and 36, and the "pelos" row continues the 17-pixel step at 53,
    // inside a band 74 high.
    Campo(separados, std::string(valores[i]) + "Titulo", titulos[i], kTituloTotal, 2 + 17 * i, std::nullopt,
          taRightJustify);
    CampoValor(separados, valores[i], kTotal, 2 + 17 * i);
  }
  Campo(separados, "RLLabel51", "pelos produtos/serviços :", kTituloTotal, 53, std::nullopt, taRightJustify);
  CampoValor(separados, "RlPelosProdutos", kTotal, 53);
  separados.BeforePrint = [this](bool& imprimir) {
    // The detail band prints only in separate mode.
    imprimir = FPrinter.ImprimeTributos == trbSeparadamente;
    if (imprimir) PreencherTributosSeparados();
  };

  auto& totais = Banda(info.AddBand(btDetail, "RLBand16"), TReportBorders::OpenTop(), 20);
  CampoValor(totais, "RLLabel50", {4, 740}, 2);
  // The total-tax line prints in every mode. Its text may be empty.
  totais.BeforePrint = [this](bool&) { PreencherTributosTotais(); };

  auto& contribuinte = Banda(info.AddBand(btDetail, "RLBand10"), TReportBorders::OpenTop(), 0);
  contribuinte.AutoSize = true;
  Rotulo(contribuinte, "RLLabel40", "ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE", Arial(9, true), taCenter);
  Memo(contribuinte, "RLMemo2", std::nullopt, taLeftJustify);
  // The band prints only when PreencherContribuinte finds complementary information.
  contribuinte.BeforePrint = [this](bool& imprimir) { imprimir = PreencherContribuinte(); };

  auto& fisco = Banda(info.AddBand(btDetail, "RLBand11"), TReportBorders::OpenTop(), 0);
  fisco.AutoSize = true;
  Rotulo(fisco, "RLLabel32", "ÁREA DE MENSAGEM FISCAL", Arial(9, true), taCenter);
  Rotulo(fisco, "RLLabel33", "", std::nullopt, taCenter);
  Rotulo(fisco, "RLLabel35", "", std::nullopt, taCenter);
  Rotulo(fisco, "RLLabel36", "CHAVE DE ACESSO", Arial(9, true), taCenter);
  Rotulo(fisco, "RLLabel37", "", std::nullopt, taCenter);
  Rotulo(fisco, "lCancelada", "", std::nullopt, taCenter);
  Rotulo(fisco, "rllFisco", "", Arial(13), taCenter);
  // The fiscal area is filled on every print.
  fisco.BeforePrint = [this](bool&) { PreencherFisco(); };

  auto& consumidor = Banda(info.AddBand(btDetail, "rlbConsumidor"), TReportBorders::OpenTop(), 0);
  consumidor.AutoSize = true;
  Rotulo(consumidor, "RLLabel38", "CONSUMIDOR", Arial(9, true), taCenter);
  Memo(consumidor, "lCPF_CNPJ_ID", Arial(13));
  Memo(consumidor, "lEnderecoConsumidor", Arial(13));
  consumidor.BeforePrint = [this](bool&) { PreencherConsumidor(); };
  // The footer becomes the info sub-report's summary band, so it prints after the consumer band.
  MontarRodape(info);
}

void TOrvNFeDANFCeFortesFrA4::MontarRodape(TReportSubReport& AInformacoes) {
  // The footer sizes itself to the QR image, which is 133 high, plus the protocol and system rows.
  auto& rodape = Banda(AInformacoes.AddBand(btSummary, "rlbRodape"), TReportBorders::OpenTop(), 0);
  rodape.AutoSize = true;
  Rotulo(rodape, "RLLabel42", "Consulta via leitor de QR Code", Arial(9), taCenter);
  auto& qr = rodape.Add<TReportImage>("imgQRCode");
  qr.Align = alTop;
  qr.Height = 133;
  qr.Center = true;
  qr.Scaled = true;
  Rotulo(rodape, "lProtocolo", "", Arial(8, true), taCenter);
  auto& pSistema = rodape.Add<TReportPanel>("RLPanel1");
  pSistema.Align = alTop;
  pSistema.AutoSize = true;
  RotuloSistema(pSistema, "lSistema", "");
  rodape.BeforePrint = [this](bool&) { PreencherRodape(); };
}

}  // namespace orv

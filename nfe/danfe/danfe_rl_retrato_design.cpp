// nfe/danfe/danfe_rl_retrato_design.cpp - the bands and controls of the
// portrait DANFe, placed for a content width of 742 pixels and stretched
// to the page's.
#include <string>

#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_kit.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/report_settings.h"

namespace orv {

using namespace danfe;

namespace {

// Every x(p) below is p * FLargura / 742. With FLargura 742 the design positions are used as they
// are; with 1484 they double.
constexpr double kLarguraDesenho = 742;
// The band height adds the issuer block's height to two cell rows.
constexpr double kAlturaEmitente = 130;
constexpr TReportColor kCinza = 0xD9D9D9;

// Each column has these parts: a cell, a vertical line, a header divider, a start and an end in
// design pixels, two header title controls with their texts, and an alignment. The columns abut
// from 0 to 742. MontarCabecalhoItens tests the literal bounds 243 and 715, so changing a bound
// needs those tests changed too. LarguraCodigoDescricao later moves the code and description
// columns.
constexpr TColunaItem kColunas[] = {
    {"txtCodigo", "LinhaItem", "rlsDivProd0", 0, 54, "rlmCodProd", "CÓDIGO DO PROD. / SERV.", "rlmCodProd2", "",
     taLeftJustify},
    {"rlmDescricao", "LinhaDescricao", "rlsDivProd", 54, 243, "rlmDescricaoProduto",
     "DESCRIÇÃO DO PRODUTO / SERVIÇO", "rlmDescricaoProduto2", "", taLeftJustify},
    {"txtNCM", "LinhaNCM", "rlsDivProd2", 243, 282, "lblNCM", "NCM / SH", "lblNCM2", "", taCenter},
    {"txtCST", "LinhaCST", "rlsDivProd3", 282, 307, "lblCST1", "CST", "lblCST2", "CST", taCenter},
    {"txtCFOP", "LinhaCFOP", "rlsDivProd4", 307, 330, "lblCFOP", "CFOP", "lblCFOP2", "", taCenter},
    {"txtUnidade", "LinhaUnidade", "rlsDivProd5", 330, 359, "lblUnidade", "UNID.", "lblUnidade2", "", taCenter},
    {"txtQuantidade", "LinhaQuantidade", "rlsDivProd6", 359, 404, "lblQuantidade", "QUANT.", "lblQuantidade2", "",
     taRightJustify},
    {"txtValorUnitario", "LinhaValorUnitario", "rlsDivProd7", 404, 455, "lblValorUnitarioSup", "VALOR",
     "lblValorUnitarioInf", "UNITÁRIO", taRightJustify},
    {"txtValorTotal", "LinhaValorTotal", "rlsDivProd8", 455, 508, "lblValorTotalSup", "VALOR", "lblValorTotal",
     "TOTAL", taRightJustify},
    {"txtValorDesconto", "LinhaDesconto", "rlsDivProd14", 508, 554, "lblPercValorDesc", "VALOR",
     "lblPercValorDesc1", "DESCONTO", taRightJustify},
    {"txtBaseICMS", "LinhaBaseICMS", "rlsDivProd9", 554, 609, "lblBaseICMS", "BASE", "lblBaseICMS2", "CÁLC. ICMS",
     taRightJustify},
    {"txtValorICMS", "LinhaValorICMS", "rlsDivProd10", 609, 650, "lblValorICMS", "VALOR", "lblValorICMS2",
     "I.C.M.S.", taRightJustify},
    {"txtValorIPI", "LinhaValorIPI", "rlsDivProd11", 650, 690, "lblValorIPI", "VALOR", "lblValorIPI2", "I.P.I.",
     taRightJustify},
    {"txtAliqICMS", "LinhaAliqICMS", "rlsDivProd12", 690, 715, "lblAliquotas", "ALÍQUOTAS", "lblAliqICMS",
     "ICMS", taRightJustify},
    {"txtAliqIPI", "LinhaAliqIPI", "rlsDivProd13", 715, 742, "lblAliquotas2", "", "lblAliqIPI", "IPI",
     taRightJustify},
};

}  // namespace

// Bands are added in the order the page stacks them. Filling is deferred to BeforePrint, so every
// control named later already exists when InicializarDados looks it up.
void TfrlDANFeRLRetrato::Montar() {
  PrepararRelatorio("Danfe Retrato", 0);
  RLNFe.BeforePrint = [this](bool&) { InicializarDados(); };
  auto& marca = Controle("rliMarcaDagua1");
  // The watermark is centred across the width. Its top is set at print time.
  marca.Left = (FLargura - marca.Width) / 2;

  // The stub heads page 1, or closes it under the additional information.
  const bool canhotoNoRodape = FDANFe->PosCanhoto == prRodape;
  if (!canhotoNoRodape) MontarCanhoto(btPageHeader);
  MontarEmitente();
  MontarDestinatario();
  MontarLocal("rlbRetirada", "RLLquadroRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA");
  MontarLocal("rlbEntrega", "RLLquadroEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA");
  MontarFatura();
  MontarQuadroValores("rlbFatura", "DUPLICATAS", "rliFatura", 60, true);
  MontarQuadroValores("rlbPagamentoReal", "PAGAMENTO", "rliPagamentoReal", 16, false);
  MontarImposto();
  MontarTransportadora();
  MontarAvisos();
  MontarCabecalhoItens();
  MontarItens();
  // The continuation band is boxed on all sides.
  MontarContinuacao().Borders = TReportBorders::Box();
  MontarISSQN();
  MontarDadosAdicionais();
  if (canhotoNoRodape) MontarCanhoto(btPageFooter);
}

// Both stub layouts are always built, and PosicionarCanhoto shows one of them. As a footer, the
// dashed divider is added before the stubs; as a header, it is added after them. Either way it
// separates the stub from the rest of the page.
void TfrlDANFeRLRetrato::MontarCanhoto(TReportBandKind AKind) {
  const double w = FLargura;
  // The right 120 px hold the NF-e number and series.
  const double direita = w - 120;
  // This keeps any earlier decision not to print and allows printing on page 1 only.
  auto primeiraPagina = [this](bool& AImprimir) { AImprimir = AImprimir && RLNFe.PageNumber() == 1; };
  auto divisao = [&] {
    auto& d = RLNFe.AddBand(AKind, "rlbDivisaoRecibo");
    d.Height = 10;
    d.BeforePrint = primeiraPagina;
    Horizontal(d, "rliDivisao", 0, 4, w).Pen.Style = psDash;
  };
  if (AKind == btPageFooter) divisao();

  auto& b = RLNFe.AddBand(AKind, "rlbReciboHeader");
  b.Height = 54;
  b.BeforePrint = primeiraPagina;
  Quadro(b, "rliCanhoto", 0, 0, w, 52);
  Texto(b, "rllRecebemosDe",
        "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", 3, 2,
        direita - 6, Arial(7), kTagCanhoto);
  Texto(b, "rllResumo", "", 3, 12, direita - 6, Arial(7), kTagCanhoto).ShrinkToFit = true;  // holds the total
  Horizontal(b, "rliCanhoto1", 0, 25, direita);
  Vertical(b, "rliCanhoto2", 150, 25, 27);
  Vertical(b, "rliCanhoto3", direita, 0, 52);
  Texto(b, "rllDataRecebimento", "DATA DE RECEBIMENTO", 3, 28, 144, Arial(7), kTagRotulo);
  Texto(b, "rllIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 153, 28, direita - 156, Arial(7),
        kTagRotulo);
  Texto(b, "rllNFe", "NF-e", direita, 4, 120, Arial(13, true), kTagTitulo, taCenter);
  Texto(b, "rllNumNF0", "", direita, 20, 120, Arial(11, true), kTagValor, taCenter);
  Texto(b, "rllSERIE0", "", direita, 34, 120, Arial(11, true), kTagValor, taCenter);

  // The bar layout: receipt text over a line, the key's bar code beside
  // the date and signature cells.
  auto& barra = RLNFe.AddBand(AKind, "rlbReciboHeaderBarra");
  barra.Height = 67;
  // This band stays hidden unless PosicionarCanhoto selects the bar layout.
  barra.Visible = false;
  barra.BeforePrint = primeiraPagina;
  Quadro(barra, "rlBarraiCanhoto", 0, 0, w, 65);
  auto& recibo = barra.Add<TReportMemo>("rlmBarraRecebemos");
  recibo.Left = 3;
  recibo.Top = 1;
  recibo.Width = 445;
  recibo.Height = 12;
  recibo.AutoSize = false;
  recibo.Tag = kTagInfAdicionais;
  auto& resumo = barra.Add<TReportMemo>("rlmBarraResumo");
  resumo.Left = 3;
  resumo.Top = 14;
  resumo.Width = 445;
  resumo.Height = 12;
  resumo.AutoSize = false;
  resumo.Tag = kTagInfAdicionais;
  resumo.Visible = false;
  // The tops and heights of these lines are reset by PosicionarCanhoto, depending on whether the
  // summary is shown.
  Horizontal(barra, "rlBarraiCanhoto1", 0, 24, 451);
  Vertical(barra, "rlBarraiCanhoto2", 150, 24, 41);
  Vertical(barra, "rlBarraiCanhoto3", 451, 0, 65);
  Texto(barra, "rllBarraDataRecebimento", "DATA DE RECEBIMENTO", 3, 25, 144, Arial(7), kTagRotulo);
  Texto(barra, "rllBarraIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 153, 25, 295, Arial(7),
        kTagRotulo);
  auto& codigo = barra.Add<TReportImage>("rlbBarraCodigoBarras");
  // The bar code starts at 468 and ends 14 px before the right edge.
  codigo.Left = 454 + 14;
  codigo.Top = 27;
  codigo.Width = w - codigo.Left - 14;
  codigo.Height = 34;
  codigo.Stretch = true;
  Texto(barra, "rllBarraNFe", "NF-e", 450, 3, 40, Arial(11, true), kTagTitulo);
  Texto(barra, "rllBarraNumNF", "", 490, 3, 110, Arial(11, true), kTagValor);
  Texto(barra, "rllBarraSERIE", "", 600, 3, w - 600, Arial(11, true), kTagValor);

  if (AKind == btPageHeader) divisao();
}

// The DANFE box is a fixed 292 px, while the key box's start scales with the width. Below them are
// one row of nature and protocol, and one row split into thirds. If h were 20, the band would be
// 130 + 2 + 40 + 1 + 2 = 175.
void TfrlDANFeRLRetrato::MontarEmitente() {
  const double w = FLargura;
  const double h = FAltura;
  // Issuer, DANFE box and key box side by side.
  const double danfe = 292, chave = 414 * w / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btPageHeader, "rlbEmitente");
  b.Height = kAlturaEmitente + 2 + 2 * h + 1 + 2;
  // This band prints on every page, so its hook is where per-page visibility is applied.
  b.BeforePrint = [this](bool&) { PaginaEmitente(); };

  MontarQuadrosEmitente(b, danfe, chave, kAlturaEmitente);

  const double t = kAlturaEmitente + 2, larguraChave = w - chave;
  Celula(b, "rllNatOp", "NATUREZA DE OPERAÇÃO", "rllNatOperacao", 0, t, chave, h);
  Celula(b, "rllDadosVariaveis3_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllDadosVariaveis3", chave, t,
         larguraChave, h, taCenter);
  const double terco = w / 3;
  Celula(b, "rllIE", "INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual", 0, t + h, terco, h + 1);
  Celula(b, "rllIEST", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscrEstSubst", terco, t + h, terco, h + 1);
  // The CNPJ cell takes w − 2 * terco, so any rounding falls into the last third.
  Celula(b, "rllCNPJRotulo", "CNPJ / CPF", "rllCNPJ", 2 * terco, t + h, w - 2 * terco, h + 1);
}

// The block has three rows of cells at scaled design positions. The last row is one pixel taller,
// and the band is t + 3h + 4 high. Each right-hand cell runs to FLargura, so it absorbs rounding.
void TfrlDANFeRLRetrato::MontarDestinatario() {
  const double h = FAltura;
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& b = RLNFe.AddBand(btTitle, "rlbDestinatario");
  TituloBloco(b, "rllDestinatario", "DESTINATÁRIO / REMETENTE");
  const double t = 13;
  b.Height = t + 3 * h + 2 + 2;
  Celula(b, "rllDestNomeRotulo", "NOME / RAZÃO SOCIAL", "rllDestNome", 0, t, x(440), h);
  Celula(b, "rllDestCNPJRotulo", "CNPJ / CPF", "rllDestCNPJ", x(440), t, x(600) - x(440), h, taCenter);
  Celula(b, "rllEmissaoRotulo", "DATA DA EMISSÃO", "rllEmissao", x(600), t, FLargura - x(600), h, taCenter);
  Celula(b, "rllDestEnderecoRotulo", "ENDEREÇO", "rllDestEndereco", 0, t + h, x(340), h);
  Celula(b, "rllDestBairroRotulo", "BAIRRO / DISTRITO", "rllDestBairro", x(340), t + h, x(520) - x(340), h);
  Celula(b, "rllDestCEPRotulo", "CEP", "rllDestCEP", x(520), t + h, x(600) - x(520), h, taCenter);
  Celula(b, "rllSaidaRotulo", "DATA SAÍDA / ENTRADA", "rllSaida", x(600), t + h, FLargura - x(600), h, taCenter);
  Celula(b, "rllDestCidadeRotulo", "MUNICÍPIO", "rllDestCidade", 0, t + 2 * h, x(280), h + 1);
  Celula(b, "rllDestFoneRotulo", "FONE / FAX", "rllDestFone", x(280), t + 2 * h, x(420) - x(280), h + 1);
  Celula(b, "rllDestUFRotulo", "UF", "rllDestUF", x(420), t + 2 * h, x(460) - x(420), h + 1, taCenter);
  Celula(b, "rllDestIERotulo", "INSCRIÇÃO ESTADUAL", "rllDestIE", x(460), t + 2 * h, x(600) - x(460), h + 1);
  Celula(b, "rllHoraSaidaRotulo", "HORA DA SAÍDA", "rllHoraSaida", x(600), t + 2 * h, FLargura - x(600), h + 1,
         taCenter);
}

// The same layout serves the pickup and the delivery places. Names are built from APrefixo, and
// the band is hidden as built; nothing in this method shows it.
void TfrlDANFeRLRetrato::MontarLocal(const std::string& ABanda, const std::string& APrefixo,
                                     const std::string& ATitulo) {
  const double h = FAltura;
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& b = RLNFe.AddBand(btTitle, ABanda);
  b.Visible = false;
  TituloBloco(b, ABanda + "Titulo", ATitulo);
  const double t = 13;
  b.Height = t + 3 * h + 2 + 2;
  const std::string p = APrefixo;
  Celula(b, p + "NomeRotulo", "NOME / RAZÃO SOCIAL", p + "Nome", 0, t, x(440), h);
  Celula(b, p + "DocumentoRotulo", "CNPJ / CPF", p + "Documento", x(440), t, x(600) - x(440), h, taCenter);
  Celula(b, p + "IERotulo", "INSCRIÇÃO ESTADUAL", p + "IE", x(600), t, FLargura - x(600), h);
  Celula(b, p + "EnderecoRotulo", "ENDEREÇO", p + "Endereco", 0, t + h, x(440), h);
  Celula(b, p + "BairroRotulo", "BAIRRO / DISTRITO", p + "Bairro", x(440), t + h, x(600) - x(440), h);
  Celula(b, p + "CepRotulo", "CEP", p + "Cep", x(600), t + h, FLargura - x(600), h, taCenter);
  Celula(b, p + "MunicipioRotulo", "MUNICÍPIO", p + "Municipio", 0, t + 2 * h, x(440), h + 1);
  Celula(b, p + "UFRotulo", "UF", p + "UF", x(440), t + 2 * h, x(480) - x(440), h + 1, taCenter);
  Celula(b, p + "TelefoneRotulo", "TELEFONE / FAX", p + "Telefone", x(480), t + 2 * h, FLargura - x(480), h + 1);
}

// The invoice block is a single row with an 11-px grey label strip. The last of the four value
// columns ends at FLargura. The values sit 13 px above the row's bottom. The number is
// left-aligned and does not shrink, while the amounts are right-aligned and shrink to fit. Labels
// leave 4 px at the right and values leave 6.
void TfrlDANFeRLRetrato::MontarFatura() {
  const double h = FAltura;
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& b = RLNFe.AddBand(btTitle, "rlbFaturaReal");
  TituloBloco(b, "rllFaturaTitulo", "FATURA");
  const double t = 13;
  b.Height = t + h + 1 + 2;
  Quadro(b, "rliFaturaReal", 0, t, FLargura, h + 1);
  Fundo(b, "rliFaturaRealFundo", 0, t, FLargura, 11, kCinza);
  Texto(b, "RLLabelPag", "PAGAMENTO", 3, t + 1, x(260), Arial(7), kTagRotulo);
  const double colunas[] = {264, 439, 541, 652};
  const char* rotulos[] = {"RLLabelNUmero", "RLLabelValorOriginal", "RLLabelValorDesconto",
                           "RLLabelValorLiquido"};
  const char* textos[] = {"NÚMERO", "VALOR ORIGINAL", "VALOR DESCONTO", "VALOR LÍQUIDO"};
  const char* valores[] = {"RlbDadoNumero", "RlbDadoValorOriginal", "RlbDadoValorDesconto",
                           "RlbDadoValorLiquido"};
  Texto(b, "RlbDadoPagamento", "", 3, t + h - 13, x(260), Arial(11), kTagValor);
  for (int i = 0; i < 4; ++i) {
    const double fim = i < 3 ? x(colunas[i + 1]) : FLargura;
    Texto(b, rotulos[i], textos[i], x(colunas[i]), t + 1, fim - x(colunas[i]) - 4, Arial(7), kTagRotulo);
    Texto(b, valores[i], "", x(colunas[i]), t + h - 13, fim - x(colunas[i]) - 6, Arial(11), kTagValor,
          i == 0 ? taLeftJustify : taRightJustify)
        .ShrinkToFit = i > 0;
  }
}

// The box has four equal columns with three dividers, and the band stays at 44 px. The count
// passed to MontarCelulasValores is 60 for the duplicates and 16 for payments.
void TfrlDANFeRLRetrato::MontarQuadroValores(const std::string& ABanda, const std::string& ATitulo,
                                             const std::string& AMoldura, int AQuantidade, bool ADuplicatas) {
  auto& b = RLNFe.AddBand(btTitle, ABanda);
  // As high as the rows filled (the empty labels below stay out).
  b.AutoExpand = false;
  b.Height = 44;
  TituloBloco(b, ABanda + "Titulo", ATitulo);
  const double t = 13, coluna = FLargura / 4;
  Quadro(b, AMoldura, 0, t, FLargura, 27);
  Fundo(b, AMoldura + "Fundo", 0, t, FLargura, 11, kCinza);
  for (int c = 1; c < 4; ++c) Vertical(b, AMoldura + std::to_string(c), c * coluna, t, 27);
  MontarCelulasValores(b, AMoldura, 0, t, coluna, AQuantidade, ADuplicatas);
}

// Only the second row is built here: five equal sixths of value cells, and a grey-backed total in
// the last sixth, which takes the remaining width.
void TfrlDANFeRLRetrato::MontarImposto() {
  const double h = FAltura;
  auto& b = RLNFe.AddBand(btTitle, "rlbImposto");
  TituloBloco(b, "rllImposto", "CÁLCULO DO IMPOSTO");
  const double t = 13;
  b.Height = t + 2 * h + 1 + 2;
  // The first row is divided when the note is known (with or without the
  // approximate taxes); the cells are laid out then.
  const char* rotulos[] = {"VALOR DO FRETE", "VALOR DO SEGURO", "DESCONTO", "OUTRAS DESP. ACESS.",
                           "VALOR DO IPI"};
  const char* valores[] = {"rllValorFrete", "rllValorSeguro", "rllDescontos", "rllAcessorias", "rllValorIPI"};
  const double sexto = FLargura / 6;
  for (int i = 0; i < 5; ++i)
    Celula(b, std::string(valores[i]) + "Rotulo", rotulos[i], valores[i], i * sexto, t + h, sexto, h + 1,
           taRightJustify);
  Fundo(b, "rliTotalNFFundo", 5 * sexto, t + h, FLargura - 5 * sexto, h + 1, kCinza);
  Celula(b, "rllTotalNFRotulo", "VALOR TOTAL DA NOTA", "rllTotalNF", 5 * sexto, t + h, FLargura - 5 * sexto,
         h + 1, taRightJustify);
}

// The third row's bounds come from the colunas array. It ends at kLarguraDesenho, so the last cell
// reaches exactly FLargura. Quantity and both weights are right-aligned.
void TfrlDANFeRLRetrato::MontarTransportadora() {
  const double h = FAltura;
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& b = RLNFe.AddBand(btTitle, "rlbTransp");
  TituloBloco(b, "rllTransp", "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
  const double t = 13;
  b.Height = t + 3 * h + 1 + 2;
  Celula(b, "rllTransNomeRotulo", "RAZÃO SOCIAL", "rllTransNome", 0, t, x(250), h);
  Celula(b, "rllTransModFreteRotulo", "FRETE POR CONTA", "rllTransModFrete", x(250), t, x(400) - x(250), h);
  Celula(b, "rllTransCodigoANTTRotulo", "CÓDIGO ANTT", "rllTransCodigoANTT", x(400), t, x(480) - x(400), h);
  Celula(b, "rllTransPlacaRotulo", "PLACA DO VEÍCULO", "rllTransPlaca", x(480), t, x(560) - x(480), h);
  Celula(b, "rllTransUFPlacaRotulo", "UF", "rllTransUFPlaca", x(560), t, x(590) - x(560), h, taCenter);
  Celula(b, "rllTransCNPJRotulo", "CNPJ / CPF", "rllTransCNPJ", x(590), t, FLargura - x(590), h, taCenter);
  Celula(b, "rllTransEnderecoRotulo", "ENDEREÇO", "rllTransEndereco", 0, t + h, x(330), h);
  Celula(b, "rllTransCidadeRotulo", "MUNICÍPIO", "rllTransCidade", x(330), t + h, x(560) - x(330), h);
  Celula(b, "rllTransUFRotulo", "UF", "rllTransUF", x(560), t + h, x(590) - x(560), h, taCenter);
  Celula(b, "rllTransIERotulo", "INSCRIÇÃO ESTADUAL", "rllTransIE", x(590), t + h, FLargura - x(590), h);
  const double colunas[] = {0, 90, 220, 360, 480, 610, kLarguraDesenho};
  const char* rotulos[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO", "PESO LÍQUIDO"};
  const char* valores[] = {"rllTransQTDE", "rllTransEspecie", "rllTransMarca", "rllTransNumeracao",
                           "rllTransPesoBruto", "rllTransPesoLiq"};
  // Index 0 and indexes 4 and up are the quantity and the two weights.
  for (int i = 0; i < 6; ++i)
    Celula(b, std::string(valores[i]) + "Rotulo", rotulos[i], valores[i], x(colunas[i]), t + 2 * h,
           x(colunas[i + 1]) - x(colunas[i]), h + 1, i == 0 || i >= 4 ? taRightJustify : taLeftJustify);
}


// Each column except the first gets a divider at its scaled start. The IPI rate divider (start
// 715) begins 14 px lower and is 17 px tall, under the rates title. Code and description get 28-px
// memos; the other columns get two 7-pt labels at t + 5 and t + 17.
void TfrlDANFeRLRetrato::MontarCabecalhoItens() {
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& b = RLNFe.AddBand(btColumnHeader, "rlbCabecalhoItens");
  b.Height = 45;
  auto& titulo = TituloBloco(b, "rlbCabecalhoItensTitulo", "DADOS DO PRODUTO / SERVIÇOS");
  titulo.Width = FLargura;
  const double t = 13;
  Fundo(b, "rlsRectProdutos", 0, t, FLargura, 31, kCinza);
  for (const TColunaItem& c : kColunas) {
    const double l = x(c.De), largura = x(c.Ate) - x(c.De);
    // The rates title spans both rate columns: their divider starts under it.
    if (c.De > 0) Vertical(b, c.Divisor, l, c.De == 715 ? t + 14 : t, c.De == 715 ? 17 : 31);
    if (c.De < 243) {
      // Code and description titles take one or two lines by their width.
      auto& m = b.Add<TReportMemo>(c.Nome1);
      m.Lines.SetText(c.Texto1);
      m.Left = l + 1;
      m.Top = t + 1;
      m.Width = largura - 2;
      m.Height = 28;
      m.AutoSize = false;
      m.Alignment = taCenter;
      m.Font = Arial(7);
      m.Tag = kTagRotulo;
      continue;
    }
    Texto(b, c.Nome1, c.Texto1, l + 1, t + 5, largura - 2, Arial(7), kTagRotulo, taCenter);
    Texto(b, c.Nome2, c.Texto2, l + 1, t + 17, largura - 2, Arial(7), kTagRotulo, taCenter);
  }
  // The rates title spans both rate columns.
  Label("lblAliquotas").Width = FLargura - x(690) - 2;
}

// The detail band from MontarSubItens gets a hidden full-width background shape and, per column, a
// 12-px line and a cell at top 1. A closing line at FLargura and a bottom line at 12 finish each
// row.
void TfrlDANFeRLRetrato::MontarItens() {
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& b = MontarSubItens();
  auto& fundo = b.Add<TReportShape>("FundoItem");
  fundo.Filled = true;
  fundo.Pen.Color = FCorFundoItem;
  fundo.Width = FLargura;
  fundo.Visible = false;
  for (const TColunaItem& c : kColunas) {
    const double l = x(c.De), largura = x(c.Ate) - x(c.De);
    Vertical(b, c.Linha, l, 0, 12);
    auto& m = b.Add<TReportMemo>(c.Celula);
    m.Left = l + 1;
    m.Top = 1;
    m.Width = largura - 2;
    m.Alignment = c.Alinhamento;
    m.ShrinkToFit = c.Alinhamento == taRightJustify;  // quantities, amounts and rates
    m.Font = Arial(8);
    m.Tag = kTagItem;
  }
  Vertical(b, "LinhaFinal", FLargura, 0, 12);
  Horizontal(b, "LinhaFimItens", 0, 12, FLargura);

  auto& inf = b.SubReport()->AddBand(btDetail, "RLBandInfAd");
  inf.Height = 12;
  // The memo's text is set even when the band will not print. The band prints only with non-empty
  // text and the infSeparadamente mode.
  inf.BeforePrint = [this](bool& AImprimir) {
    AImprimir = !FTextoInfAdProduto.empty() && FDANFe->ExibeInforAdicProduto == infSeparadamente;
    Memo("RLMemoInfAd").Lines.SetText(FTextoInfAdProduto);
  };
  inf.Borders = TReportBorders::OpenTop();
  auto& memo = inf.Add<TReportMemo>("RLMemoInfAd");
  memo.Left = 3;
  memo.Width = FLargura - 6;
  memo.Font = Arial(8);
  memo.Tag = kTagItem;
}

// The ISSQN footer is hidden as built and laid out in quarters. The last quarter takes FLargura −
// 3 * quarto, so it absorbs rounding.
void TfrlDANFeRLRetrato::MontarISSQN() {
  const double h = FAltura;
  auto& b = RLNFe.AddBand(btPageFooter, "rlbISSQN");
  b.Visible = false;
  TituloBloco(b, "rllISSQN", "CÁLCULO DO ISSQN");
  const double t = 13, quarto = FLargura / 4;
  b.Height = t + h + 1 + 2;
  Celula(b, "rllISSQNInscricaoRotulo", "INSCRIÇÃO MUNICIPAL", "rllISSQNInscricao", 0, t, quarto, h + 1);
  Celula(b, "rllISSQNValorServicosRotulo", "VALOR TOTAL DOS SERVIÇOS", "rllISSQNValorServicos", quarto, t,
         quarto, h + 1, taRightJustify);
  Celula(b, "rllISSQNBaseCalculoRotulo", "BASE DE CÁLCULO DO ISSQN", "rllISSQNBaseCalculo", 2 * quarto, t,
         quarto, h + 1, taRightJustify);
  Celula(b, "rllISSQNValorISSQNRotulo", "VALOR DO ISSQN", "rllISSQNValorISSQN", 3 * quarto, t,
         FLargura - 3 * quarto, h + 1, taRightJustify);
}

// The band is 13 + 136 + 30 = 179 px. The information memo spans 458 design px. Its print hook
// recentres the watermark, so the footer heights that method reads are known.
void TfrlDANFeRLRetrato::MontarDadosAdicionais() {
  const double larguraInf = 458 * FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btPageFooter, "rlbDadosAdicionais");
  b.BeforePrint = [this](bool&) { PosicionarMarcaDagua(); };
  TituloBloco(b, "rllDadosAdicionais", "DADOS ADICIONAIS");
  const double t = 13;
  b.Height = t + 136 + 30;
  Quadro(b, "RLDraw50", 0, t, FLargura, 136);
  MontarMemosRodape(b, 0, t, larguraInf, 136);
}

}  // namespace orv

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

constexpr double kLarguraDesenho = 742;
constexpr double kAlturaEmitente = 130;
constexpr TReportColor kCinza = 0xD9D9D9;

// Columns of the item grid: cell, item-line divider and header divider
// names, design edges, and the two title labels (name, design text).
struct TColunaItem {
  const char* Celula;
  const char* Linha;
  const char* Divisor;
  double De, Ate;
  const char* Nome1;
  const char* Texto1;
  const char* Nome2;
  const char* Texto2;
  TReportAlignment Alinhamento;
};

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

void TfrlDANFeRLRetrato::Montar() {
  RLNFe.Name = "RLNFe";
  RLNFe.Title = "Danfe Retrato";
  RLNFe.Margins = {7, 7, 7, 7};
  TDFeReportFortes::AjustarMargem(RLNFe, *FDANFe);
  FLargura = RLNFe.ContentWidth();
  FAltura = FDANFe->AltLinhaComun;
  // The note is the report's one record.
  RLNFe.OnDataRecord = [](int ARecNo, bool& AEof) { AEof = ARecNo > 1; };
  RLNFe.BeforePrint = [this](bool&) { InicializarDados(); };

  auto& marca = RLNFe.AddWatermark("rliMarcaDagua1");
  marca.Center = true;
  marca.Scaled = true;
  marca.Width = 327;
  marca.Height = 234;
  marca.Left = (FLargura - marca.Width) / 2;
  marca.Visible = false;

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
  MontarContinuacao();
  MontarISSQN();
  MontarDadosAdicionais();
  if (canhotoNoRodape) MontarCanhoto(btPageFooter);
}

void TfrlDANFeRLRetrato::MontarCanhoto(TReportBandKind AKind) {
  const double w = FLargura;
  const double direita = w - 120;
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
  Texto(b, "rllResumo", "", 3, 12, direita - 6, Arial(7), kTagCanhoto);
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
  Horizontal(barra, "rlBarraiCanhoto1", 0, 24, 451);
  Vertical(barra, "rlBarraiCanhoto2", 150, 24, 41);
  Vertical(barra, "rlBarraiCanhoto3", 451, 0, 65);
  Texto(barra, "rllBarraDataRecebimento", "DATA DE RECEBIMENTO", 3, 25, 144, Arial(7), kTagRotulo);
  Texto(barra, "rllBarraIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 153, 25, 295, Arial(7),
        kTagRotulo);
  auto& codigo = barra.Add<TReportImage>("rlbBarraCodigoBarras");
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

void TfrlDANFeRLRetrato::MontarEmitente() {
  const double w = FLargura;
  const double h = FAltura;
  // Issuer, DANFE box and key box side by side.
  const double danfe = 292, chave = 414 * w / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btPageHeader, "rlbEmitente");
  b.Height = kAlturaEmitente + 2 + 2 * h + 1 + 2;
  b.BeforePrint = [this](bool&) { PaginaEmitente(); };

  Quadro(b, "rliEmitente", 0, 0, danfe - 2, kAlturaEmitente);
  Texto(b, "rllEmitente", "IDENTIFICAÇAO DO EMITENTE", 0, 2, danfe - 2, Arial(7), kTagRotulo, taCenter);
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
  nome.Width = danfe - 94;
  nome.Height = 28;
  nome.AutoSize = false;
  nome.Alignment = taCenter;
  nome.Tag = 4;
  nome.Font = Arial(11, true);
  auto& endereco = b.Add<TReportMemo>("rlmEndereco");
  endereco.Left = 88;
  endereco.Top = 44;
  endereco.Width = danfe - 94;
  endereco.Height = 70;
  endereco.AutoSize = false;
  endereco.Alignment = taCenter;
  endereco.Tag = kTagValor;
  endereco.Font = Arial(9);

  const double larguraDanfe = chave - danfe - 2;
  Quadro(b, "rliTipoEntrada0", danfe, 0, larguraDanfe, kAlturaEmitente);
  Texto(b, "rllDANFE", "DANFE", danfe, 4, larguraDanfe, Arial(18, true), kTagTitulo, taCenter);
  Texto(b, "rllDocumento1", "DOCUMENTO AUXILIAR DA", danfe, 26, larguraDanfe, Arial(8), kTagRotulo, taCenter);
  Texto(b, "rllDocumento2", "NOTA FISCAL ELETRÔNICA", danfe, 37, larguraDanfe, Arial(8), kTagRotulo,
        taCenter);
  Texto(b, "rllTipoEntrada", "0 - ENTRADA", danfe + 8, 54, 70, Arial(8), kTagRotulo);
  Texto(b, "rllTipoSaida", "1 - SAÍDA", danfe + 8, 66, 70, Arial(8), kTagRotulo);
  Quadro(b, "rliTipoEntrada", danfe + larguraDanfe - 30, 54, 20, 22);
  Texto(b, "rllEntradaSaida", "", danfe + larguraDanfe - 30, 57, 20, Arial(13, true), kTagValor, taCenter);
  Texto(b, "rllNumNF1", "", danfe, 84, larguraDanfe, Arial(11, true), kTagValor, taCenter);
  Texto(b, "rllSERIE1", "", danfe, 98, larguraDanfe, Arial(11, true), kTagValor, taCenter);
  auto& folha = b.Add<TReportSystemInfo>("rlsPagina");
  folha.Info = itPageOfPages;
  folha.Caption = "fl. ";
  folha.Left = danfe;
  folha.Top = 112;
  folha.Width = larguraDanfe;
  folha.Height = 14;
  folha.AutoSize = false;
  folha.Alignment = taCenter;
  folha.Font = Arial(11, true);
  folha.Tag = kTagValor;

  // Key box: bar code with white room on both sides, the key, then the
  // authenticity lines or the contingency code.
  const double larguraChave = w - chave;
  Quadro(b, "rliChave", chave, 0, larguraChave, kAlturaEmitente);
  auto& barras = b.Add<TReportImage>("rlbCodigoBarras");
  barras.Left = chave + 22;
  barras.Top = 4;
  barras.Width = larguraChave - 44;
  barras.Height = 42;
  barras.Stretch = true;
  Horizontal(b, "rliChave2", chave, 50, larguraChave);
  Texto(b, "rllChaveAcesso", "CHAVE DE ACESSO", chave + 3, 51, 200, Arial(7), kTagRotulo);
  Texto(b, "rllChave", "", chave, 62, larguraChave, Arial(11, true), kTagValor, taCenter);
  Horizontal(b, "rliChave3", chave, 78, larguraChave);
  Texto(b, "rllDadosVariaveis1a", "Consulta de autenticidade no portal nacional da NF-e", chave, 81,
        larguraChave, Arial(10), kTagAutenticidade, taCenter);
  Texto(b, "rllDadosVariaveis1b", "www.nfe.fazenda.gov.br/portal", chave, 93, larguraChave, Arial(10),
        kTagAutenticidade, taCenter);
  Texto(b, "rllDadosVariaveis1c", "ou no site da Sefaz Autorizadora", chave, 105, larguraChave, Arial(10),
        kTagAutenticidade, taCenter);
  auto& barrasFS = b.Add<TReportImage>("rlbCodigoBarrasFS");
  barrasFS.Left = chave + 22;
  barrasFS.Top = 82;
  barrasFS.Width = larguraChave - 44;
  barrasFS.Height = 28;
  barrasFS.Stretch = true;
  barrasFS.Visible = false;
  // The status text lies under the bar code, which is drawn over it.
  auto& motivo = Texto(b, "rllXmotivo", "", chave, 13, larguraChave, Arial(19, true), 0, taCenter);
  motivo.Font->Color = clRed;

  const double t = kAlturaEmitente + 2;
  Celula(b, "rllNatOp", "NATUREZA DE OPERAÇÃO", "rllNatOperacao", 0, t, chave, h);
  Celula(b, "rllDadosVariaveis3_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllDadosVariaveis3", chave, t,
         larguraChave, h, taCenter);
  const double terco = w / 3;
  Celula(b, "rllIE", "INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual", 0, t + h, terco, h + 1);
  Celula(b, "rllIEST", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscrEstSubst", terco, t + h, terco, h + 1);
  Celula(b, "rllCNPJRotulo", "CNPJ / CPF", "rllCNPJ", 2 * terco, t + h, w - 2 * terco, h + 1);
}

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
          i == 0 ? taLeftJustify : taRightJustify);
  }
}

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
  for (int c = 0; c < 4; ++c) {
    const double l = c * coluna;
    if (c > 0) Vertical(b, AMoldura + std::to_string(c), l, t, 27);
    const std::string n = std::to_string(c);
    if (ADuplicatas) {
      Texto(b, AMoldura + "Num" + n, "Nº DUPLICATA", l + 3, t + 1, 70, Arial(7), kTagRotulo);
      Texto(b, AMoldura + "Venc" + n, "VENC.", l + 75, t + 1, 50, Arial(7), kTagRotulo);
      Texto(b, AMoldura + "Valor" + n, "VALOR", l + 137, t + 1, coluna - 142, Arial(7), kTagRotulo,
            taRightJustify);
    } else {
      Texto(b, AMoldura + "Descricao" + n, "DESCRIÇÃO", l + 3, t + 1, 100, Arial(7), kTagRotulo);
      Texto(b, AMoldura + "Valor" + n, "VALOR", l + 105, t + 1, coluna - 110, Arial(7), kTagRotulo,
            taRightJustify);
    }
  }
  const int primeiro = ADuplicatas ? 1 : 0;
  for (int i = 0; i < AQuantidade; ++i) {
    const double l = (i % 4) * coluna, top = t + 13 + (i / 4) * 13;
    const std::string n = std::to_string(primeiro + i);
    if (ADuplicatas) {
      Texto(b, "rllFatNum" + n, "", l + 3, top, 70, Arial(9), kTagValor);
      Texto(b, "rllFatData" + n, "", l + 75, top, 62, Arial(9), kTagValor);
      Texto(b, "rllFatValor" + n, "", l + 137, top, coluna - 142, Arial(9), kTagValor, taRightJustify);
    } else {
      Texto(b, "RLPagDescricao" + n, "", l + 3, top, 100, Arial(9), kTagValor);
      Texto(b, "RLPagValor" + n, "", l + 105, top, coluna - 110, Arial(9), kTagValor, taRightJustify);
    }
  }
}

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
  for (int i = 0; i < 6; ++i)
    Celula(b, std::string(valores[i]) + "Rotulo", rotulos[i], valores[i], x(colunas[i]), t + 2 * h,
           x(colunas[i + 1]) - x(colunas[i]), h + 1, i == 0 || i >= 4 ? taRightJustify : taLeftJustify);
}

void TfrlDANFeRLRetrato::MontarAvisos() {
  auto& c = RLNFe.AddBand(btColumnHeader, "rlbCanceladaDenegada");
  c.Height = 26;
  c.Visible = false;
  auto& carimbo = Texto(c, "RLLCanceladaDenegada", "", 0, 2, FLargura, Arial(16, true), 0, taCenter);
  carimbo.Height = 22;
  carimbo.Font->Color = clWhite;
  Fundo(c, "RLLCanceladaDenegadaFundo", 0, 2, FLargura, 22, clGray).BringToFront();
  carimbo.BringToFront();

  auto& a = RLNFe.AddBand(btColumnHeader, "rlbAvisoContingencia");
  a.Height = 40;
  a.Visible = false;
  Fundo(a, "rllAvisoContingenciaFundo", 0, 2, FLargura, 22, clGray);
  auto& aviso = Texto(a, "rllAvisoContingencia", "", 0, 2, FLargura, Arial(16, true), 0, taCenter);
  aviso.Height = 22;
  aviso.Font->Color = clWhite;
  Texto(a, "rllContingencia", "", 0, 26, FLargura, Arial(10), kTagValor, taCenter);
}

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

void TfrlDANFeRLRetrato::MontarItens() {
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  auto& sub = RLNFe.AddSubReport(btDetail, "subItens");
  sub.OnDataRecord = [this](int ARecNo, bool& AEof) {
    FItemAtual = ARecNo - 1;
    AEof = ARecNo > FQuantidadeItens;
  };
  auto& b = sub.AddBand(btDetail, "rlbItens");
  b.Height = 12;
  b.BeforePrint = [this](bool&) { PreencherItem(); };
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
    m.Font = Arial(8);
    m.Tag = kTagItem;
  }
  Vertical(b, "LinhaFinal", FLargura, 0, 12);
  Horizontal(b, "LinhaFimItens", 0, 12, FLargura);

  auto& inf = sub.AddBand(btDetail, "RLBandInfAd");
  inf.Height = 12;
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

void TfrlDANFeRLRetrato::MontarContinuacao() {
  auto& b = RLNFe.AddBand(btSummary, "rlbContinuacaoInformacoesComplementares");
  b.Visible = false;
  b.Height = 40;
  b.Borders = TReportBorders::Box();
  b.BeforePrint = [this](bool&) {
    if (!FDANFe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && RLNFe.PageNumber() == 1) RLNFe.NewPage();
  };
  Texto(b, "rllContinuacao", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", 3, 2, FLargura - 6, Arial(8, true),
        kTagTitulo);
  auto& m = b.Add<TReportMemo>("rlmContinuacaoDadosAdicionais");
  m.Left = 3;
  m.Top = 16;
  m.Width = FLargura - 6;
  m.Font = TReportFont::Px("Times New Roman", 9);
  m.Tag = kTagInfAdicionais;
}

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

void TfrlDANFeRLRetrato::MontarDadosAdicionais() {
  const double larguraInf = 458 * FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btPageFooter, "rlbDadosAdicionais");
  b.BeforePrint = [this](bool&) { PosicionarMarcaDagua(); };
  TituloBloco(b, "rllDadosAdicionais", "DADOS ADICIONAIS");
  const double t = 13;
  b.Height = t + 136 + 30;
  Quadro(b, "RLDraw50", 0, t, FLargura, 136);
  Vertical(b, "RLDraw51", larguraInf + 4, t, 136);
  Texto(b, "rllInfComplementares", "INFORMAÇÕES COMPLEMENTARES", 3, t + 1, larguraInf, Arial(7), kTagRotulo);
  Texto(b, "rllReservadoFisco", "RESERVADO AO FISCO", larguraInf + 7, t + 1, 200, Arial(7), kTagRotulo);
  const TReportFont times = TReportFont::Px("Times New Roman", 9);
  auto& dados = b.Add<TReportMemo>("rlmDadosAdicionais");
  dados.Left = 3;
  dados.Top = t + 12;
  dados.Width = larguraInf;
  dados.Height = 120;
  dados.AutoSize = false;
  dados.Font = times;
  dados.Tag = kTagInfAdicionais;
  auto& fisco = b.Add<TReportMemo>("rlmDadosFisco");
  fisco.Left = larguraInf + 7;
  fisco.Top = t + 12;
  fisco.Width = FLargura - larguraInf - 10;
  fisco.Height = 120;
  fisco.AutoSize = false;
  fisco.Font = times;
  fisco.Tag = kTagInfAdicionais;
  auto& homologacao = Texto(b, "rllHomologacao", "", 0, t + 60, FLargura, Arial(19, true), 0, taCenter);
  homologacao.Height = 24;
  homologacao.Font->Color = clGray;
  homologacao.Visible = false;
  Texto(b, "rllUsuario", "", 0, t + 138, FLargura / 2, Arial(8), 0).Visible = false;
  Texto(b, "rllSistema", "", FLargura / 2, t + 138, FLargura / 2, Arial(8), 0, taRightJustify).Visible = false;
}

}  // namespace orv

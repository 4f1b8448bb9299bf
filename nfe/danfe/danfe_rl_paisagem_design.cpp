// nfe/danfe/danfe_rl_paisagem_design.cpp - the bands and controls of the
// landscape DANFe, placed for bands 998 pixels wide beside the receipt stub
// and stretched to the page's.
#include <string>

#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_kit.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/report_settings.h"

namespace orv {

using namespace danfe;

namespace {

// Design width in pixels. Cell positions below use this scale and are multiplied by FLargura /
// 998, so with FLargura 1100 a cell at 600 lands at about 661.
constexpr double kLarguraDesenho = 998;
// The 57-pixel stub plus the 16-pixel dashed divider make the 73 pixels that Montar stores in
// FCanhoto and reserves as a band margin.
constexpr double kLarguraCanhoto = 57;
constexpr double kLarguraDivisao = 16;
// Height of the issuer frames; the operation and registration rows begin 2 pixels below them.
constexpr double kAlturaEmitente = 110;
// Rows' first cells and the horizontal lines inside the blocks start after this strip.
constexpr double kLateral = 22;  // the turned block titles
// Width of the item values panel. The last kColunasValores entry ends exactly here, and the code
// and description panel gets the band width less this and 1 pixel.
constexpr double kPainelValores = 634;
constexpr TReportColor kCinza = 0xD9D9D9;
constexpr int kTagValorPaisagem = 70;  // values printed a point larger
constexpr int kTagEndereco = 3;


// A cell of a framed row: caption and value names, caption, left edge in
// design pixels (the cell runs to the next one, the last to the frame's end).
struct TCelulaLinha {
  const char* NomeRotulo;
  const char* Rotulo;
  const char* NomeValor;
  // A cell whose De is 0 gets no divider in Linha, since the frame draws that edge.
  double De;
  // A right-justified value is also made to shrink to fit by Valor.
  TReportAlignment Alinhamento = taLeftJustify;
};

// Columns of the item values panel in panel pixels, each starting where the previous one ends,
// from 0 to 634. The header draws each entry's divider and two caption lines, and the item rows
// draw its line and cell, so both come from one table and stay aligned.
constexpr TColunaItem kColunasValores[] = {
    {"txtNCM", "LinhaNCM", "rlsMcm", 0, 45, "lblNCM", "NCM / SH", "lblNCM2", "", taCenter},
    {"txtCST", "LinhaCST", "rlsDivProd3", 45, 71, "lblCST1", "CST", "lblCST2", "CST", taCenter},
    {"txtCFOP", "LinhaCFOP", "rlsDivProd4", 71, 95, "lblCFOP", "CFOP", "lblCFOP2", "", taCenter},
    {"txtUnidade", "LinhaUnidade", "rlsDivProd5", 95, 124, "lblUnidade", "UNID.", "lblUnidade2", "", taCenter},
    {"txtQuantidade", "LinhaQuantidade", "rlsDivProd6", 124, 180, "lblQuantidade", "QUANTIDADE", "lblQuantidade2",
     "", taRightJustify},
    {"txtValorUnitario", "LinhaValorUnitario", "rlsDivProd7", 180, 244, "lblValorUnitarioSup", "VALOR",
     "lblValorUnitarioInf", "UNITÁRIO", taRightJustify},
    {"txtValorTotal", "LinhaValorTotal", "rlsDivProd8", 244, 292, "lblValorTotalSup", "VALOR", "lblValorTotal",
     "TOTAL", taRightJustify},
    {"txtValorDesconto", "LinhaDesconto", "rlsDivProd14", 292, 349, "lblPercValorDesc", "VALOR",
     "lblPercValorDesc1", "DESCONTO", taRightJustify},
    {"txtBaseICMS", "LinhaBaseICMS", "rlsDivProd9", 349, 408, "lblBaseICMS", "BASE", "lblBaseICMS2",
     "CÁLC. ICMS", taRightJustify},
    {"txtValorICMS", "LinhaValorICMS", "rlsDivProd10", 408, 448, "lblValorICMS", "VALOR", "lblValorICMS2",
     "I.C.M.S.", taRightJustify},
    {"txtBaseICMSST", "LinhaBaseICMSST", "rlsDivProd15", 448, 500, "lblBaseICMSST", "BASE CALC",
     "lblBaseICMSST2", "ICMS S.T.", taRightJustify},
    {"txtValorICMSST", "LinhaValorICMSST", "rlsDivProd16", 500, 542, "lblValorICMSST", "VALOR",
     "lblValorICMSST2", "ICMS S.T.", taRightJustify},
    {"txtValorIPI", "LinhaValorIPI", "rlsDivProd11", 542, 581, "lblValorIPI", "VALOR", "lblValorIPI2", "I.P.I.",
     taRightJustify},
    {"txtAliqICMS", "LinhaAliqICMS", "rlsDivProd12", 581, 607, "lblAliquotas", "ALÍQUOTAS", "lblAliqICMS", "ICMS",
     taRightJustify},
    {"txtAliqIPI", "LinhaAliqIPI", "rlsDivProd13", 607, 634, "lblAliquotas2", "", "lblAliqIPI", "IPI",
     taRightJustify},
};

// A cell's value; right-justified it is a number, printed whole.
TReportLabel& Valor(TReportPanel& APai, const std::string& ANome, double ALeft, double ATop, double AWidth,
                    TReportAlignment AAlinhamento = taLeftJustify, int ATag = kTagValorPaisagem) {
  // The value starts empty in Arial 11 and is filled later by name. Only right-justified values
  // shrink to fit, so text values keep their size.
  auto& v = Texto(APai, ANome, "", ALeft, ATop, AWidth, Arial(11), ATag, AAlinhamento);
  v.ShrinkToFit = AAlinhamento == taRightJustify;
  return v;
}

}  // namespace

// Where the landscape's data differ from the portrait's.
TfrlDANFeRLA4::TVariante TfrlDANFeRLPaisagem::Variante() {
  // Passed to the base constructor, so these settings hold before any band is built.
  // ValoresPorLinha 5 matches the five columns of MontarQuadroValores, and the two maxima of 15
  // match the counts Montar passes.
  TVariante v;
  v.SerieComZeros = false;
  v.CarimboPorCStat = false;
  v.AvisoNaoProtocolada = false;
  v.TamanhoLogoExplicito = false;
  v.TerceiraLinhaAutenticidade = false;
  v.BandaRetirada = "rlbQuandoRetirada";
  v.BandaEntrega = "rlbQuandoEntrega";
  v.BandaFaturaReal = "RLBFaturaReal";
  v.SeparadorCEP = " CEP:";
  v.TextoAVista = "PAGAMENTO À VISTA";
  v.ValoresPorLinha = 5;
  v.PassoLinhaValores = 12;
  v.BandaAlemDoQuadro = 1;
  v.MaxDuplicatas = 15;
  v.MaxPagamentos = 15;
  v.LarguraImposto = kLarguraDesenho;
  v.InicioImposto = kLateral;
  v.DivisorTotalProdutos = 790;
  v.DivisorTributos = 638;
  v.PassoComTributos = 151;
  v.PassoSemTributos = 189;
  v.TopoImposto = 0;
  v.TagValorMaior = kTagValorPaisagem;
  v.TagEndereco = kTagEndereco;
  v.FontesAninhadas = true;
  v.ReducaoNumeroCourier = 2;
  v.ReduzChaveCourier = false;
  return v;
}

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem() : TfrlDANFeRLA4(Variante()) {}

void TfrlDANFeRLPaisagem::Montar() {
  // The page and FCanhoto are fixed before PrepararRelatorio takes the stub width.
  // InicializarDados is deferred to BeforePrint so it runs after every band below exists. The
  // watermark's 427 holds on page 1, and PaginaEmitente lifts it on later pages.
  RLNFe.SetA4(poLandscape);
  FCanhoto = kLarguraCanhoto + kLarguraDivisao;
  PrepararRelatorio("Danfe Paisagem", FCanhoto);
  RLNFe.BeforePrint = [this](bool&) { InicializarDados(); };
  Controle("rliMarcaDagua1").Top = 427;

  MontarCanhoto();
  MontarEmitente();
  MontarDestinatario();
  MontarLocal("rlbQuandoRetirada", "RLLquadroRetirada", "DE RETIRADA");
  MontarLocal("rlbQuandoEntrega", "RLLquadroEntrega", "DE ENTREGA");
  MontarFatura();
  MontarQuadroValores("rlbFatura", "DUPLICATA", "rliFatura", 15, true);
  MontarQuadroValores("rlbPagamentoReal", "PAGAMENTO", "rliPagamentoReal", 15, false);
  MontarImposto();
  MontarTransportadora();
  MontarAvisos();
  MontarCabecalhoItens();
  MontarItens();
  MontarFrameContinuacao();
  MontarISSQN();
  MontarDadosAdicionais();

  // The bands stand beside the stub on page 1.
  const bool direita = FDANFe->PosCanhoto == prRodape;
  // With the stub in the footer position it is drawn at the right, so the 73 pixels go to the
  // right margin, converted to millimetres. UsarEspacoDoCanhoto later zeroes them on all but page
  // footers.
  auto margem = [&](TReportBand& ABanda) {
    (direita ? ABanda.Margins.Right : ABanda.Margins.Left) = ReportPixelsToMM(FCanhoto);
  };
  // Subreport bands get the same margin, so the item rows line up with the rest.
  for (const TReportSection& s : RLNFe.Sections()) {
    if (s.Band) margem(*s.Band);
    if (s.SubReport)
      for (const TReportSection& b : s.SubReport->Sections()) margem(*b.Band);
  }
}

void TfrlDANFeRLPaisagem::TituloLateral(TReportPanel& ABanda, const std::string& ANome, const std::string& ALinha1,
                                        const std::string& ALinha2, double AAltura) {
  // A single line sits at 6 within the 22-pixel strip; two lines sit at 1 and 11. Each is 10 wide,
  // turned 90 degrees and 3 pixels shorter than the block. The second is named ANome plus "2",
  // which is how InicializarDados reaches "rllTransp2".
  const bool duas = !ALinha2.empty();
  auto& l1 = Texto(ABanda, ANome, ALinha1, duas ? 1 : 6, 1, 10, Arial(7, true), kTagTitulo);
  l1.Angle = 90;
  l1.Height = AAltura - 3;
  if (duas) {
    auto& l2 = Texto(ABanda, ANome + "2", ALinha2, 11, 1, 10, Arial(7, true), kTagTitulo);
    l2.Angle = 90;
    l2.Height = AAltura - 3;
  }
}

namespace {

// A row of framed cells: the caption 1 pixel under the row's top, the value on
// its bottom, a divider before each cell.
void Linha(TReportPanel& APai, double ATop, double AAltura, double AEscala,
           std::initializer_list<TCelulaLinha> ACelulas, double AFim, int ATagValor = kTagValorPaisagem) {
  // Positions scale by AEscala but AFim does not, being already in band pixels, so MontarEmitente
  // passes positions it has already scaled with a scale of 1. For example, scale 1.1, cells at 22
  // and 600, and end 1100 give a first cell from 24.2 to 660: caption at 27.2, 629.8 wide; value
  // at 28.2, 627.8 wide, 14 pixels above the row's bottom.
  const TCelulaLinha* celulas = ACelulas.begin();
  const size_t n = ACelulas.size();
  for (size_t i = 0; i < n; ++i) {
    const double de = celulas[i].De * AEscala;
    const double ate = i + 1 < n ? celulas[i + 1].De * AEscala : AFim;
    if (de > 0) Vertical(APai, std::string(celulas[i].NomeRotulo) + "Divisor", de, ATop, AAltura);
    Texto(APai, celulas[i].NomeRotulo, celulas[i].Rotulo, de + 3, ATop + 1, ate - de - 6, Arial(7), kTagRotulo);
    Valor(APai, celulas[i].NomeValor, de + 4, ATop + AAltura - 14, ate - de - 8, celulas[i].Alinhamento, ATagValor);
  }
}

}  // namespace

void TfrlDANFeRLPaisagem::MontarCanhoto() {
  // The stub and its divider span the page's height less the top and bottom margins, in pixels. In
  // the footer position they stand past the bands and the divider; otherwise they stand at 0.
  const double altura = MMToReportPixels(RLNFe.PageHeightMM - RLNFe.Margins.Top - RLNFe.Margins.Bottom);
  const bool direita = FDANFe->PosCanhoto == prRodape;
  auto& canhoto = RLNFe.AddOverlay("pnlCanhoto");
  canhoto.Left = direita ? FLargura + kLarguraDivisao : 0;
  canhoto.Width = kLarguraCanhoto;
  canhoto.Height = altura;
  auto& divisao = RLNFe.AddOverlay("pnlDivisao");
  divisao.Left = direita ? FLargura : kLarguraCanhoto;
  divisao.Width = kLarguraDivisao;
  divisao.Height = altura;
  Vertical(divisao, "rliDivisao", kLarguraDivisao / 2, 0, altura).Pen.Style = psDash;

  // The portrait stub turned a quarter: the number on top, the receipt text
  // down the left, the date at the bottom and the signature above it.
  const double numero = 120, data = 150;
  // For example, a 700-pixel height gives the number the top 120 pixels and the date the bottom
  // 150, from 550. The signature caption takes the 426 pixels between them, from 122.
  Quadro(canhoto, "rliCanhoto", 0, 0, kLarguraCanhoto, altura);
  auto virado = [&](const std::string& ANome, const std::string& ATexto, double ALeft, double ATop,
                    double AWidth, double AHeight, const TReportFont& AFonte, int ATag) -> TReportLabel& {
    auto& l = Texto(canhoto, ANome, ATexto, ALeft, ATop, AWidth, AFonte, ATag);
    l.Angle = 90;
    l.Height = AHeight;
    return l;
  };
  virado("rllNFe", "NF-e", 3, 0, 16, numero, Arial(13, true), kTagTitulo);
  virado("rllNumNF0", "", 20, 0, 16, numero, Arial(11, true), kTagValorPaisagem);
  virado("rllSERIE0", "", 38, 0, 16, numero, Arial(11, true), kTagValorPaisagem);
  Horizontal(canhoto, "rliCanhoto3", 0, numero, kLarguraCanhoto);
  virado("rllRecebemosDe", "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO", 1,
         numero + 2, 12, altura - numero - 4, Arial(7), kTagCanhoto);
  virado("rllResumo", "", 13, numero + 2, 12, altura - numero - 4, Arial(7), kTagCanhoto);
  // These 25-pixel edges, and the captions at 28, are what PosicionarCanhoto moves to 15 and 18
  // without the summary.
  Vertical(canhoto, "rliCanhoto1", 25, numero, altura - numero);
  Horizontal(canhoto, "rliCanhoto2", 25, altura - data, kLarguraCanhoto - 25);
  virado("rllDataRecebimento", "DATA DE RECEBIMENTO", 28, altura - data + 2, 10, data - 4, Arial(7), kTagRotulo);
  virado("rllIdentificacao", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 28, numero + 2, 10,
         altura - data - numero - 4, Arial(7), kTagRotulo);
}

void TfrlDANFeRLPaisagem::MontarEmitente() {
  const double w = FLargura;
  const double h = FAltura;
  // Maps design pixels to the band; the 455 and 600 positions are handed to MontarQuadrosEmitente.
  auto x = [this](double p) { return p * FLargura / kLarguraDesenho; };
  const double danfe = x(455), chave = x(600);
  auto& b = RLNFe.AddBand(btPageHeader, "rlbEmitente");
  // The frames, a 2-pixel gap, two rows and 2 more pixels: FAltura 24 gives 110 + 2 + 48 + 2 =
  // 162.
  b.Height = kAlturaEmitente + 2 + 2 * h + 2;
  // Makes PaginaEmitente run before each page's header.
  b.BeforePrint = [this](bool&) { PaginaEmitente(); };

  MontarQuadrosEmitente(b, danfe, chave, kAlturaEmitente);

  const double t = kAlturaEmitente + 2;
  Quadro(b, "rliNatOpe", 0, t, w, h);
  Linha(b, t, h, 1,
        {{"rllNatOp", "NATUREZA DE OPERAÇÃO", "rllNatOperacao", 0},
         {"rllDadosVariaveis3_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllDadosVariaveis3", chave, taCenter}},
        w);
  // The second row is one pixel taller, and its frame and cells share that height.
  Quadro(b, "rliNatOpe1", 0, t + h, w, h + 1);
  Linha(b, t + h, h + 1, 1,
        {{"rllIE", "INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual", 0},
         {"rllIEST", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscrEstSubst", x(333)},
         {"rllCNPJRotulo", "CNPJ", "rllCNPJ", x(666)}},
        w);
}

void TfrlDANFeRLPaisagem::MontarDestinatario() {
  // Three rows in a 3h+1 frame, the last row taking the extra pixel; FAltura 24 gives a 73-pixel
  // frame and a 75-pixel band. The inner horizontal lines start after the side title, at kLateral
  // scaled.
  const double h = FAltura, e = FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btTitle, "rlbDestinatario");
  b.Height = 3 * h + 1 + 2;
  Quadro(b, "rliDestinatario", 0, 0, FLargura, 3 * h + 1);
  TituloLateral(b, "rllDestinatario", "DESTINATÁRIO", "/ REMETENTE", 3 * h + 1);
  Linha(b, 0, h, e,
        {{"rllDestNomeRotulo", "NOME / RAZÃO SOCIAL", "rllDestNome", kLateral},
         {"rllDestCNPJRotulo", "CNPJ / CPF", "rllDestCNPJ", 600, taCenter},
         {"rllEmissaoRotulo", "DATA DA EMISSÃO", "rllEmissao", 800, taCenter}},
        FLargura);
  Horizontal(b, "rliDestinatario1", kLateral * e, h, FLargura - kLateral * e);
  Linha(b, h, h, e,
        {{"rllDestEnderecoRotulo", "ENDEREÇO", "rllDestEndereco", kLateral},
         {"rllDestBairroRotulo", "BAIRRO / DISTRITO", "rllDestBairro", 450},
         {"rllDestCEPRotulo", "CEP", "rllDestCEP", 680, taCenter},
         {"rllSaidaRotulo", "DATA SAÍDA / ENTRADA", "rllSaida", 800, taCenter}},
        FLargura);
  Horizontal(b, "rliDestinatario2", kLateral * e, 2 * h, FLargura - kLateral * e);
  Linha(b, 2 * h, h + 1, e,
        {{"rllDestCidadeRotulo", "MUNICÍPIO", "rllDestCidade", kLateral},
         {"rllDestFoneRotulo", "FONE / FAX", "rllDestFone", 380},
         {"rllDestUFRotulo", "UF", "rllDestUF", 560, taCenter},
         {"rllDestIERotulo", "INSCRIÇÃO ESTADUAL", "rllDestIE", 600},
         {"rllHoraSaidaRotulo", "HORA DA SAÍDA", "rllHoraSaida", 800, taCenter}},
        FLargura);
}

void TfrlDANFeRLPaisagem::MontarLocal(const std::string& ABanda, const std::string& APrefixo,
                                      const std::string& ATitulo) {
  // Built hidden. Every name derives from APrefixo, such as "RLLquadroRetirada" plus "Cep". The
  // values use kTagValor rather than the larger landscape tag, which is how InicializarDados finds
  // them to give them the recipient's name font.
  const double h = FAltura, e = FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btTitle, ABanda);
  b.Visible = false;
  b.Height = 3 * h + 1 + 2;
  Quadro(b, ABanda + "Quadro", 0, 0, FLargura, 3 * h + 1);
  TituloLateral(b, ABanda + "Titulo", "INFORMAÇÕES", ATitulo, 3 * h + 1);
  const std::string p = APrefixo;
  auto nome = [&p](const char* ASufixo) { return p + ASufixo; };
  // The texts live as long as the band: the cells copy them.
  const std::string n[] = {nome("NomeRotulo"),      nome("Nome"),     nome("DocumentoRotulo"), nome("Documento"),
                           nome("IERotulo"),        nome("IE"),       nome("EnderecoRotulo"),  nome("Endereco"),
                           nome("BairroRotulo"),    nome("Bairro"),   nome("CepRotulo"),       nome("Cep"),
                           nome("MunicipioRotulo"), nome("Municipio"), nome("UFRotulo"),       nome("UF"),
                           nome("TelefoneRotulo"),  nome("Telefone")};
  Linha(b, 0, h, e,
        {{n[0].c_str(), "NOME / RAZÃO SOCIAL", n[1].c_str(), kLateral},
         {n[2].c_str(), "CNPJ / CPF", n[3].c_str(), 600, taCenter},
         {n[4].c_str(), "INSCRIÇÃO ESTADUAL", n[5].c_str(), 800}},
        FLargura, kTagValor);
  Horizontal(b, ABanda + "Linha1", kLateral * e, h, FLargura - kLateral * e);
  Linha(b, h, h, e,
        {{n[6].c_str(), "ENDEREÇO", n[7].c_str(), kLateral},
         {n[8].c_str(), "BAIRRO / DISTRITO", n[9].c_str(), 600},
         {n[10].c_str(), "CEP", n[11].c_str(), 800, taCenter}},
        FLargura, kTagValor);
  Horizontal(b, ABanda + "Linha2", kLateral * e, 2 * h, FLargura - kLateral * e);
  Linha(b, 2 * h, h + 1, e,
        {{n[12].c_str(), "MUNICÍPIO", n[13].c_str(), kLateral},
         {n[14].c_str(), "UF", n[15].c_str(), 600, taCenter},
         {n[16].c_str(), "TELEFONE / FAX", n[17].c_str(), 650}},
        FLargura, kTagValor);
}

void TfrlDANFeRLPaisagem::MontarFatura() {
  // A single row, 4 pixels taller than the others, with a one-line side title.
  const double h = FAltura + 4, e = FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btTitle, "RLBFaturaReal");
  b.Height = h + 2;
  Quadro(b, "rliFaturaReal", 0, 0, FLargura, h);
  TituloLateral(b, "rllFaturaTitulo", "FATURA", "", h);
  Linha(b, 0, h, e,
        {{"RLLabelPag", "PAGAMENTO", "RlbDadoPagamento", kLateral},
         {"RLLabelNUmero", "NÚMERO", "RlbDadoNumero", 300},
         {"RLLabelValorOriginal", "VALOR ORIGINAL", "RlbDadoValorOriginal", 480, taRightJustify},
         {"RLLabelValorDesconto", "VALOR DESCONTO", "RlbDadoValorDesconto", 650, taRightJustify},
         {"RLLabelValorLiquido", "VALOR LÍQUIDO", "RlbDadoValorLiquido", 820, taRightJustify}},
        FLargura);
}

void TfrlDANFeRLPaisagem::MontarQuadroValores(const std::string& ABanda, const std::string& ATitulo,
                                              const std::string& AMoldura, int AQuantidade, bool ADuplicatas) {
  // The band is fixed at 28 pixels and does not expand. Each of the five columns is (FLargura -
  // 22) / 5 wide, 195.2 for 998, under an 11-pixel grey strip. The separators are numbered from 1
  // for duplicates and from 0 for payments. The title's caption, top and height are set later by
  // AlturaQuadro.
  auto& b = RLNFe.AddBand(btTitle, ABanda);
  b.AutoExpand = false;
  b.Height = 28;
  Quadro(b, AMoldura, 0, 0, FLargura, 27);
  Texto(b, ADuplicatas ? "rllFatura" : "rllPagamento", ATitulo, 6, 1, 10, Arial(6, true), kTagTitulo).Angle = 90;
  const double coluna = (FLargura - kLateral) / 5;
  Fundo(b, AMoldura + "Fundo", kLateral, 0, FLargura - kLateral, 11, kCinza);
  // Separators: after the title, then between the five columns.
  const int primeiro = ADuplicatas ? 1 : 0;
  for (int c = 0; c < 5; ++c) Vertical(b, AMoldura + std::to_string(primeiro + c), kLateral + c * coluna, 0, 27);
  MontarCelulasValores(b, AMoldura, kLateral, 0, coluna, AQuantidade, ADuplicatas);
}

void TfrlDANFeRLPaisagem::MontarImposto() {
  // Six equal cells of (998 - 22) / 6 ≈ 162.67 design pixels. The grey underlay starts under the
  // sixth, at about 835.3 scaled, and covers the second row.
  const double h = FAltura, e = FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btTitle, "rlbImposto");
  b.Height = 2 * h + 2;
  Quadro(b, "rliImposto", 0, 0, FLargura, 2 * h + 1);
  TituloLateral(b, "rllImposto", "CÁLCULO", "DO IMPOSTO", 2 * h + 1);
  // The first row is divided when the note is known (with or without the
  // approximate taxes); the cells are laid out then.
  Vertical(b, "rliDivImposto0", kLateral * e, 0, 2 * h + 1);
  const double sexto = (kLarguraDesenho - kLateral) / 6;
  Fundo(b, "rliTotalNFFundo", (kLateral + 5 * sexto) * e, h, FLargura - (kLateral + 5 * sexto) * e, h + 1, kCinza);
  Horizontal(b, "rliImposto1", kLateral * e, h, FLargura - kLateral * e);
  Linha(b, h, h + 1, e,
        {{"rllValorFreteRotulo", "VALOR DO FRETE", "rllValorFrete", kLateral, taRightJustify},
         {"rllValorSeguroRotulo", "VALOR DO SEGURO", "rllValorSeguro", kLateral + sexto, taRightJustify},
         {"rllDescontosRotulo", "DESCONTO", "rllDescontos", kLateral + 2 * sexto, taRightJustify},
         {"rllAcessoriasRotulo", "OUTRAS DESP. ACESS.", "rllAcessorias", kLateral + 3 * sexto, taRightJustify},
         {"rllValorIPIRotulo", "VALOR DO IPI", "rllValorIPI", kLateral + 4 * sexto, taRightJustify},
         {"rllTotalNFRotulo", "VALOR TOTAL DA NOTA", "rllTotalNF", kLateral + 5 * sexto, taRightJustify}},
        FLargura);
}

void TfrlDANFeRLPaisagem::MontarTransportadora() {
  // Two rows of FAltura and a volumes row of FAltura+2 in a 3h+2 frame, the height
  // InicializarDados re-derives from the grown band. Each volume cell is framed on its own by
  // Celula; quantity and the two weights are right-justified. The first volume cell runs from 22
  // to 140.
  const double h = FAltura, e = FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btTitle, "rlbTransp");
  b.Height = 3 * h + 2 + 2;
  Quadro(b, "rliTransp", 0, 0, FLargura, 3 * h + 2);
  TituloLateral(b, "rllTransp", "TRANSPORTADOR", "VOL. TRANSP.", 3 * h + 2);
  Linha(b, 0, h, e,
        {{"rllTransNomeRotulo", "RAZÃO SOCIAL", "rllTransNome", kLateral},
         {"rllTransModFreteRotulo", "FRETE POR CONTA", "rllTransModFrete", 360},
         {"rllTransCodigoANTTRotulo", "CÓDIGO ANTT", "rllTransCodigoANTT", 540},
         {"rllTransPlacaRotulo", "PLACA DO VEÍCULO", "rllTransPlaca", 650},
         {"rllTransUFPlacaRotulo", "UF", "rllTransUFPlaca", 760, taCenter},
         {"rllTransCNPJRotulo", "CNPJ / CPF", "rllTransCNPJ", 800, taCenter}},
        FLargura);
  Horizontal(b, "rliTransp1", kLateral * e, h, FLargura - kLateral * e);
  Linha(b, h, h, e,
        {{"rllTransEnderecoRotulo", "ENDEREÇO", "rllTransEndereco", kLateral},
         {"rllTransCidadeRotulo", "MUNICÍPIO", "rllTransCidade", 450},
         {"rllTransUFRotulo", "UF", "rllTransUF", 760, taCenter},
         {"rllTransIERotulo", "INSCRIÇÃO ESTADUAL", "rllTransIE", 800}},
        FLargura);
  Horizontal(b, "rliTransp2", kLateral * e, 2 * h, FLargura - kLateral * e);
  // The volume cells grow with the further volumes: each has its own frame.
  const double colunas[] = {kLateral, 140, 320, 500, 680, 840, kLarguraDesenho};
  const char* rotulos[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO", "PESO LÍQUIDO"};
  const char* valores[] = {"rllTransQTDE", "rllTransEspecie", "rllTransMarca", "rllTransNumeracao",
                           "rllTransPesoBruto", "rllTransPesoLiq"};
  for (int i = 0; i < 6; ++i)
    Celula(b, std::string(valores[i]) + "Rotulo", rotulos[i], valores[i], colunas[i] * e, 2 * h,
           (colunas[i + 1] - colunas[i]) * e, h + 2, i == 0 || i >= 4 ? taRightJustify : taLeftJustify)
        .Tag = kTagValorPaisagem;
}


void TfrlDANFeRLPaisagem::MontarCabecalhoItens() {
  auto& b = RLNFe.AddBand(btColumnHeader, "rlbCabecalhoItens");
  b.Height = 36;
  // Re-placed before every print, just right of pnlCabecalho, so the two panels keep touching
  // after UsarEspacoDoCanhoto widens the first one.
  b.BeforePrint = [this](bool&) {
    auto& painel = Controle("pnlCabecalho");
    Controle("pnlCabecalho1").Left = painel.Width + 1;
  };
  auto& titulo = TituloBloco(b, "rlbCabecalhoItensTitulo", "DADOS DO PRODUTO / SERVIÇOS");
  titulo.Width = FLargura;
  // The title takes the band's top 13 pixels; the captions sit on a 22-pixel grey, framed strip
  // below.
  const double t = 13, altura = 22;
  Fundo(b, "rllCinza", 0, t, FLargura, altura, kCinza);
  Quadro(b, "rllborda", 0, t, FLargura, altura);

  // Code, GTIN and description; the grid sets their edges from the options.
  auto& p = b.Add<TReportPanel>("pnlCabecalho");
  p.Left = 0;
  p.Top = t;
  p.Width = FLargura - kPainelValores - 1;
  p.Height = altura;
  auto memo = [&p](const std::string& ANome, const std::string& ATexto, double ALeft, double AWidth) {
    auto& m = p.Add<TReportMemo>(ANome);
    m.Lines.SetText(ATexto);
    m.Left = ALeft;
    m.Top = 3;
    m.Width = AWidth;
    m.Height = 14;
    m.AutoSize = false;
    m.Alignment = taCenter;
    m.Font = Arial(7);
    m.Tag = kTagRotulo;
  };
  // Default edges for code (52 wide), divider at 56, GTIN from 58 to 128, divider at 130 and
  // description from 132; ColunasCodigoEAN replaces them from the options.
  memo("rlmCodProd", "CÓDIGO DO PROD. / SERV.", 1, 52);
  Vertical(p, "rlsDivProd", 56, 0, altura);
  Texto(p, "rllEAN", "EAN", 58, 6, 70, Arial(7), kTagRotulo, taCenter);
  Vertical(p, "rlsDivProdEAN", 130, 0, altura);
  memo("rlmDescricaoProduto", "DESCRIÇÃO DO PRODUTO / SERVIÇO", 132, p.Width - 135);

  auto& p1 = b.Add<TReportPanel>("pnlCabecalho1");
  p1.Left = p.Width + 1;
  p1.Top = t;
  p1.Width = kPainelValores;
  p1.Height = altura;
  for (const TColunaItem& c : kColunasValores) {
    // The rates title spans both rate columns: their divider starts under it.
    const bool aliquotaIPI = c.De == 607;
    Vertical(p1, c.Divisor, c.De, aliquotaIPI ? 11 : 0, aliquotaIPI ? altura - 11 : altura);
    Texto(p1, c.Nome1, c.Texto1, c.De + 1, 2, c.Ate - c.De - 2, Arial(6), kTagRotulo, taCenter);
    Texto(p1, c.Nome2, c.Texto2, c.De + 1, 11, c.Ate - c.De - 2, Arial(6), kTagRotulo, taCenter);
  }
  // The rates caption is widened from its own 24 pixels to 51, so it covers both rate columns,
  // from 581 to 634.
  Label("lblAliquotas").Width = kPainelValores - 581 - 2;
}

void TfrlDANFeRLPaisagem::MontarItens() {
  // Item rows mirror the header's two panels at 12 pixels high, each with a hidden background
  // filled in FCorFundoItem. The description cell starts at 132 and ends 22 pixels short of its
  // panel's edge.
  auto& b = MontarSubItens();
  auto painel = [&b, this](const std::string& ANome, const std::string& AFundo, double ALeft, double AWidth)
      -> TReportPanel& {
    auto& p = b.Add<TReportPanel>(ANome);
    p.Left = ALeft;
    p.Width = AWidth;
    p.Height = 12;
    p.AutoExpand = false;
    auto& fundo = p.Add<TReportShape>(AFundo);
    fundo.Filled = true;
    fundo.FillColor = fundo.Pen.Color = FCorFundoItem;
    fundo.Width = AWidth;
    fundo.Visible = false;
    return p;
  };
  auto celula = [](TReportPanel& APainel, const std::string& ANome, double ALeft, double AWidth,
                   TReportAlignment AAlinhamento) {
    auto& m = APainel.Add<TReportMemo>(ANome);
    m.Left = ALeft;
    m.Top = 0;
    m.Width = AWidth;
    m.Alignment = AAlinhamento;
    m.ShrinkToFit = AAlinhamento == taRightJustify;  // quantities, amounts and rates
    m.Font = Arial(8);
    m.Tag = kTagItem;
  };
  auto& p = painel("pnlItens", "FundoItem", 0, FLargura - kPainelValores - 1);
  Vertical(p, "LinhaItem", 0, 0, 12);
  celula(p, "txtCodigo", 2, 52, taLeftJustify);
  Vertical(p, "LinhaDescricao", 56, 0, 12);
  celula(p, "txtEAN", 58, 70, taLeftJustify);
  Vertical(p, "LinhaProdEAN", 130, 0, 12);
  celula(p, "rlmDescricao", 132, p.Width - 154, taLeftJustify);
  Horizontal(p, "LinhaFimItens", 0, 12, p.Width + 1);

  // One cell per kColunasValores entry, so the values sit between the same edges as the header's
  // captions.
  auto& p1 = painel("pnlItens1", "FundoItem1", p.Width + 1, kPainelValores);
  for (const TColunaItem& c : kColunasValores) {
    Vertical(p1, c.Linha, c.De, 0, 12);
    celula(p1, c.Celula, c.De + 1, c.Ate - c.De - 2, c.Alinhamento);
  }
  Vertical(p1, "LinhaFinal", kPainelValores, 0, 12);
  Horizontal(p1, "LinhaFimItens1", 0, 12, kPainelValores);

  auto& inf = b.SubReport()->AddBand(btDetail, "RLBandInfAd");
  inf.Height = 12;
  // Prints only when the product has additional text and the option shows it separately. The bar
  // and side lines follow the text's natural height plus 2, and the bottom line sits one pixel
  // above that: a 30-pixel text gives 32, with the line at 31.
  inf.BeforePrint = [this](bool& AImprimir) {
    AImprimir = !FTextoInfAdProduto.empty() && FDANFe->ExibeInforAdicProduto == infSeparadamente;
    auto& memo = Memo("RLMemoInfAd");
    memo.Lines.SetText(FTextoInfAdProduto);
    // The frame holds the whole text.
    const double altura = memo.NaturalHeight(memo.Width) + 2;
    for (const char* n : {"RLDInfAdcBarra", "RLDrawInicio", "RLDrawFinal"}) Controle(n).Height = altura;
    Controle("RLDInfAdcFim").Top = altura - 1;
  };
  Vertical(inf, "RLDrawInicio", 0, 0, 12);
  auto& barra = Quadro(inf, "RLDInfAdcBarra", 0, 0, FLargura, 12);
  barra.Pen.Width = 0;
  auto& memo = inf.Add<TReportMemo>("RLMemoInfAd");
  memo.Left = 3;
  memo.Width = FLargura - 6;
  memo.Font = Arial(8);
  memo.Tag = kTagItem;
  Vertical(inf, "RLDrawFinal", FLargura, 0, 12);
  Horizontal(inf, "RLDInfAdcFim", 0, 12, FLargura);
}

void TfrlDANFeRLPaisagem::MontarFrameContinuacao() {
  // Lines rather than borders: on page 1 the band's box reaches under the stub.
  auto& b = MontarContinuacao();
  // The base's BeforePrint is copied into the new handler before it replaces it, so that rule
  // still decides whether the band prints, and LayoutContinuacao then sizes the frame to the text.
  b.BeforePrint = [this, regra = b.BeforePrint](bool& AImprimir) {
    regra(AImprimir);
    LayoutContinuacao();
  };
  // These positions are only initial; LayoutContinuacao moves the lower and side lines to fit the
  // memo.
  Horizontal(b, "LinhaDCSuperior", 0, 1, FLargura);
  Horizontal(b, "LinhaDCInferior", 0, 38, FLargura);
  Vertical(b, "LinhaDCEsquerda", 0, 0, 38);
  Vertical(b, "LinhaDCDireita", FLargura, 0, 38);
}

void TfrlDANFeRLPaisagem::MontarISSQN() {
  // Hidden page footer with one row of FAltura+1. Each of its four cells is (998 - 22) / 4 = 244
  // design pixels wide.
  const double h = FAltura + 1, e = FLargura / kLarguraDesenho;
  auto& b = RLNFe.AddBand(btPageFooter, "rlbISSQN");
  b.Visible = false;
  b.Height = h + 2;
  Quadro(b, "rliISSQN", 0, 0, FLargura, h);
  TituloLateral(b, "rllISSQN", "ISSQN", "", h);
  const double quarto = (kLarguraDesenho - kLateral) / 4;
  Linha(b, 0, h, e,
        {{"rllISSQNInscricaoRotulo", "INSCRIÇÃO MUNICIPAL", "rllISSQNInscricao", kLateral},
         {"rllISSQNValorServicosRotulo", "VALOR TOTAL DOS SERVIÇOS", "rllISSQNValorServicos", kLateral + quarto,
          taRightJustify},
         {"rllISSQNBaseCalculoRotulo", "BASE DE CÁLCULO DO ISSQN", "rllISSQNBaseCalculo", kLateral + 2 * quarto,
          taRightJustify},
         {"rllISSQNValorISSQNRotulo", "VALOR DO ISSQN", "rllISSQNValorISSQN", kLateral + 3 * quarto,
          taRightJustify}},
        FLargura);
}

void TfrlDANFeRLPaisagem::MontarDadosAdicionais() {
  // The additional-data memo width is 660 design pixels scaled, about 727.5 for a 1100-pixel band.
  const double larguraInf = 660 * FLargura / kLarguraDesenho;
  const double quadro = 84;
  auto& b = RLNFe.AddBand(btPageFooter, "rlbDadosAdicionais");
  // The first print of this footer is what hands the stub's room to the later pages.
  b.BeforePrint = [this](bool&) { UsarEspacoDoCanhoto(); };
  b.Height = quadro + 14;
  Quadro(b, "RLDraw50", 0, 0, FLargura, quadro);
  // A single-line title would sit at 6; it is moved to 1 so that "ADICIONAIS" at 11 pairs with it.
  // ExpandirDadosAdicionais shortens both titles when the frame grows.
  TituloLateral(b, "RLAngleLabel9", "DADOS", "", quadro);
  auto& adicionais = Texto(b, "RLAngleLabel10", "ADICIONAIS", 11, 1, 10, Arial(7, true), kTagTitulo);
  adicionais.Angle = 90;
  adicionais.Height = quadro - 3;
  Label("RLAngleLabel9").Left = 1;
  Vertical(b, "RLDraw5", kLateral, 0, quadro);
  MontarMemosRodape(b, kLateral, 0, larguraInf, quadro);
}

}  // namespace orv

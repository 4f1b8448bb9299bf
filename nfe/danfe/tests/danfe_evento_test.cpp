// The event page: a cancellation with its note as a PDF read back with
// poppler and zbar, the bands, texts and watermark of each kind, the
// correction letter's lines, the answer's fields and the fonts.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_evento_rl.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using namespace danfce_teste;

const std::string kAmostraNota = "nfeProc_nfce_pr_4.00.xml";
const std::string kChaveAmostra = "41200323285089000185650010000013051817822496";

// The lines a control printed, in order (a memo gives one per line).
std::vector<std::string> Linhas(const TPreparedPage& p, const std::string& nome) {
  // A control that is not on the page gives an empty list, which the tests compare against {}.
  std::vector<std::string> r;
  for (const TPlacedItem* it : p.FindAll(nome)) r.push_back(it->Text);
  return r;
}

std::string Texto(const TPreparedPage& p, const std::string& nome) {
  const TPlacedItem* it = p.Find(nome);
  // The "<ausente>" marker stands for a control missing from the page. A failed lookup then shows
  // up in the assertion message instead of dereferencing null.
  return it ? it->Text : "<ausente>";
}

// The cancellation of the sample note, registered by the authority.
void Cancelamento(TInfEventoCollectionItem& ev, const std::string& chave) {
  TInfEvento& e = ev.InfEvento;
  // The Id joins "ID", the cancellation's event code 110111 (also printed on the page), the key
  // and the two-digit sequence matching nSeqEvento 1.
  e.Id = "ID110111" + chave + "01";
  e.tpAmb = taHomologacao;
  e.chNFe = chave;
  e.dhEvento = EncodeDateTime(2020, 3, 11, 15, 34, 0, 0);
  e.tpEvento = teCancelamento;
  e.nSeqEvento = 1;
  e.versaoEvento = "1.00";
  e.detEvento.nProt = "141200000160021";
  e.detEvento.xJust = "Venda desfeita a pedido do cliente";
  // The authority's answer: status 135 with its reason, which the page prints together as "135 -
  // ...". It also holds a protocol and a registration time twenty seconds after the event.
  TRetInfEvento& r = ev.RetInfEvento;
  r.cStat = 135;
  r.xMotivo = "Evento registrado e vinculado a NF-e";
  r.nProt = "135210128997350";
  r.dhRegEvento = EncodeDateTime(2020, 3, 11, 15, 34, 20, 0);
}

class EventoRL : public ::testing::Test {
 protected:
  TOrvNFeDANFeRL danfe;
  TInfEventoCollectionItem evento;
  TNFe nfe;
  TPastaTemporaria pasta;

  void SetUp() override {
    // Preview and status display are off, so preparing and saving need no window.
    danfe.MostraPreview = danfe.MostraStatus = false;
    LerAmostra(nfe, kAmostraNota);
    // Every test starts from the sample note and its cancellation, whose key is the note's own.
    Cancelamento(evento, kChaveAmostra);
  }

  TPreparedPage Pagina(TNFe* ANFe) {
    TPreparedReport p;
    // PrepararPaginas must report success and yield exactly one page. On an empty result an empty
    // page is returned, so later Find calls give null rather than indexing past the end.
    EXPECT_TRUE(TfrlDANFeEventoRL::PrepararPaginas(danfe, evento, ANFe, p));
    EXPECT_EQ(p.Pages.size(), 1u);
    return p.Pages.empty() ? TPreparedPage{} : p.Pages[0];
  }

  // A watermark picture in the printer's settings.
  void ComMarcaDagua() {
    // Writes a 400 × 280 light-grey PNG into the temporary folder. The page scales it, as the
    // 353-pixel width checked below shows.
    GravarTextoNoArquivo(pasta / "marca.png", PngDeUmaImagem(400, 280, Qt::lightGray));
    danfe.MarcadAgua = pasta / "marca.png";
  }

  std::string BarrasDaPagina(const std::string& pdf) {
    const std::string base = pasta / "barras";
    // Renders only page 1 at 300 dpi. -singlefile writes base + ".png" with no page suffix, and
    // that is the file zbarimg reads next.
    Executar("pdftoppm -r 300 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + base + "'");
    // Only Code 128 is enabled, and --raw prints the bare payload. Once the trailing newline is
    // trimmed, the result compares straight with the access key.
    return Trim(Executar("zbarimg --quiet --raw -Sdisable -Scode128.enable '" + base + ".png'"));
  }
};

TEST_F(EventoRL, CancelamentoComNotaEmPdfA4) {
  const std::string pdf = pasta / "sub/cancelamento.pdf";
  TfrlDANFeEventoRL::SalvarPDF(danfe, evento, &nfe, pdf);
  ASSERT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  // A4 portrait in points is 595.3 × 841.9, checked to within one point.
  EXPECT_NEAR(largura, 595.3, 1);
  EXPECT_NEAR(altura, 841.9, 1);
  const std::string info = Executar("pdfinfo '" + pdf + "'");
  // pdfinfo shows a title with the number masked to nine digits. It also shows a subject summing
  // up number, issue date, recipient, CNPJ and total.
  EXPECT_NE(info.find("Title:           Evento - Nota fiscal nº 000.001.305"), std::string::npos) << info;
  EXPECT_NE(info.find("Número:000.001.305; Data de emissão: 11/03/2020; Destinatário: Lumer Informática "
                      "Serviços Digitais LTDA; CNPJ: 10422724000187; Valor total: 30,00"),
            std::string::npos)
      << info;

  const std::string texto = TextoPdf(pdf);
  // The header, the event data, and the issuer and recipient blocks all reach the text layer. The
  // key appears in groups of four digits.
  for (const char* esperado :
       {"CANCELAMENTO DE NF-E", "Não possui valor fiscal. Simples representação do evento indicado abaixo.",
        "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", "NOTA FISCAL ELETRÔNICA", "000.001.305",
        "03/20", "4120 0323 2850 8900 0185 6500 1000 0013 0518 1782 2496", "HOMOLOGAÇÃO - SEM VALOR FISCAL",
        "11/03/2020 15:34:00", "110111", "Cancelamento", "135 - Evento registrado e vinculado a NF-e",
        "135210128997350", "11/03/2020 15:34:20", "JUSTIFICATIVA", "Venda desfeita a pedido do cliente",
        "EMITENTE", "ANA F. ZCHROTKE MARTIN SORVETERIA", "23.285.089/0001-85", "AV CEL OTAVIO TOSTA, 177 SALA",
        "85980-000", "GUAIRA", "(44)9976-4041", "9077361720", "DESTINATÁRIO / REMETENTE",
        "Lumer Informática Serviços Digitais LTDA", "10.422.724/0001-87", "Santa Gertrudes do Assaí de Baixo",
        "Orvelin - Automação Comercial"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // Captions that belong to other kinds of event stay off a cancellation's page.
  for (const char* ausente : {"CONDIÇÕES DE USO", "CORREÇÃO", "NOME DO EVENTO"})
    EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente;
  // The page's Code 128 bar code carries the key as plain digits.
  EXPECT_EQ(BarrasDaPagina(pdf), kChaveAmostra);

  TPreparedPage p = Pagina(&nfe);
  // Model 65 and series 001 match the key's digits at those places.
  EXPECT_EQ(Texto(p, "rllModeloNF"), "65");
  EXPECT_EQ(Texto(p, "rllSerieNF"), "001");
  EXPECT_EQ(Texto(p, "rllOrgao"), "41");  // no cOrgao: the key's state
  EXPECT_EQ(Texto(p, "rllNomeEvento"), "CANCELAMENTO DE NF-E");
}

// The issuer and recipient need the note; without it the PDF has no title.
TEST_F(EventoRL, SemNotaNemPartesNemInformacoesDoPdf) {
  std::stringstream s;
  // The stream overload writes the PDF into memory. Without a note, neither the issuer band nor
  // the recipient band is printed.
  TfrlDANFeEventoRL::SalvarPDF(danfe, evento, nullptr, s);
  GravarTextoNoArquivo(pasta / "s.pdf", s.str());
  EXPECT_EQ(PaginasPdf(pasta / "s.pdf"), 1);
  const std::string info = Executar("pdfinfo '" + pasta / "s.pdf" + "'");
  EXPECT_EQ(info.find("Nota fiscal"), std::string::npos) << info;
  const std::string texto = TextoPdf(pasta / "s.pdf");
  EXPECT_NE(texto.find("CANCELAMENTO DE NF-E"), std::string::npos);
  EXPECT_EQ(texto.find("EMITENTE"), std::string::npos);
  EXPECT_EQ(texto.find("DESTINATÁRIO"), std::string::npos);

  // A blank file name makes SalvarPDF throw.
  EXPECT_THROW(TfrlDANFeEventoRL::SalvarPDF(danfe, evento, nullptr, std::string(" ")), Exception);
}

// The number of the PDF's title: masked to nine digits, or plain.
TEST_F(EventoRL, NumeroDaNotaNoTituloDoPdf) {
  nfe.ide.nNF = 123;
  // nNF 123 masked gives 000.000.123. Without FormatarNumeroDocumento, both the title and the
  // subject carry the bare 123.
  for (const auto& [formatar, numero] : {std::pair{true, "000.000.123"}, std::pair{false, "123"}}) {
    danfe.FormatarNumeroDocumento = formatar;
    TfrlDANFeEventoRL::SalvarPDF(danfe, evento, &nfe, pasta / "n.pdf");
    const std::string info = Executar("pdfinfo '" + pasta / "n.pdf" + "'");
    EXPECT_NE(info.find(std::string("Title:           Evento - Nota fiscal nº ") + numero + "\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find(std::string("Número:") + numero + ";"), std::string::npos) << info;
  }
}

// Bands, texts and the watermark's place by the event's kind (page pixels;
// with a note, the default top margin of 8 mm).
struct CasoTipo {
  const char* nome;
  TTipoEventoDFe tipo;
  std::string titulo;
  // These flags say whether each box is placed: the justification memo, the conditions caption
  // with its memo, the correction caption, and the correction memo.
  bool justificativa, condicoes, tituloCorrecao, correcao;
  // Expected top of the watermark picture, in page pixels.
  double topoMarca;
};

// Each row holds a kind, its title, the boxes it shows and the watermark's top. The correction
// letter and EPEC show conditions but no justification. The last two kinds fall back to the
// placeholder title and show every box.
const CasoTipo kCasosTipo[] = {
    // Half of the correction box's bottom (814 + 71) less half the picture.
    {"CartaDeCorrecao", teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", false, true, true, true, 320},
    // Half of the recipient band's bottom (511 + 127).
    {"Cancelamento", teCancelamento, "CANCELAMENTO DE NF-E", true, false, false, false, 197},
    {"Confirmacao", teManifDestConfirmacao, "CONFIRMAÇÃO DA OPERAÇÃO", true, false, false, false, 197},
    {"OperacaoNaoRealizada", teManifDestOperNaoRealizada, "OPERAÇÃO NÃO REALIZADA", true, false, false, false,
     197},
    {"EPEC", teEPECNFe, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", false, true, false, false, 320},
    {"InsucessoDeEntrega", teEvento110192, "INSUCESSO DE ENTREGA DE NFE", true, false, false, false, 300},
    {"CancelamentoDoInsucesso", teEvento110193, "CANCELAMENTO DE INSUCESSO DE ENTREGA DE NFE", true, false, false,
     false, 300},
    {"PorSubstituicao", teCancelamentoPorSubstituicao, "CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO", true, true, true,
     true, 300},
    // 110112 is also the closure of other documents: not a note's kind.
    {"EncerramentoDeOutroDocumento", teEncerramento, "NOME DO EVENTO", true, true, true, true, 300},
    {"ConciliacaoFinanceira", teConcFinanceira, "NOME DO EVENTO", true, true, true, true, 300},
};

// gtest prints a parameter through PrintTo, so a failure names the case by nome instead of dumping
// its bytes.
void PrintTo(const CasoTipo& c, std::ostream* os) { *os << c.nome; }

class BandasPorTipo : public EventoRL, public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(BandasPorTipo, BandasTitulosEMarcaDagua) {
  const CasoTipo& c = GetParam();
  // Only the kind changes on the cancellation fixture, and the picture is set before the page is
  // prepared.
  evento.InfEvento.tpEvento = c.tipo;
  ComMarcaDagua();
  const TPreparedPage p = Pagina(&nfe);
  EXPECT_EQ(Texto(p, "rllTitulo"), c.titulo);
  // The same text appears as the page title and as the event's name field.
  EXPECT_EQ(Texto(p, "rllNomeEvento"), c.titulo);
  EXPECT_EQ(p.Find("rlmJustificativa") != nullptr, c.justificativa);
  EXPECT_EQ(p.Find("RLLabel21") != nullptr, c.condicoes);
  EXPECT_EQ(p.Find("rlmCondUso") != nullptr, c.condicoes);
  EXPECT_EQ(p.Find("RLLabel6") != nullptr, c.tituloCorrecao);
  EXPECT_EQ(p.Find("rlmCorrecao") != nullptr, c.correcao);
  // Every kind places the watermark; only its top differs.
  const TPlacedItem* marca = p.Find("rliMarcaDagua1");
  ASSERT_NE(marca, nullptr);
  EXPECT_NEAR(marca->Box.Top, c.topoMarca, 0.01);
  // Centred across the page: half its 794 pixels less half the picture's 353.
  EXPECT_NEAR(marca->Box.Left, 396 - 176, 0.01);
  EXPECT_NEAR(marca->Box.Width, 353, 0.01);
}

// The generator turns each case's nome into the test name's suffix, so these names must stay
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Tipos, BandasPorTipo, ::testing::ValuesIn(kCasosTipo),
                         [](const auto& i) { return std::string(i.param.nome); });

// Each numbered item after a colon and a blank starts a line; the note's
// marker breaks the correction's lines.
TEST_F(EventoRL, CartaDeCorrecaoItensEmLinhas) {
  TDetEvento& d = evento.InfEvento.detEvento;
  evento.InfEvento.tpEvento = teCCe;
  // A break comes before "I -", "II -" and "III -", each after ": ". The colon stays at the end of
  // the earlier line.
  d.AtribuirCondicaoUso("Vale desde que o erro nao seja: I - do imposto: II - do remetente: III - da data.");
  d.xCorrecao = "Onde se le 10 caixas|leia-se 12 caixas";
  // The correction letter's texts are laid out without the note.
  const TPreparedPage p = Pagina(nullptr);
  EXPECT_EQ(Linhas(p, "rlmCondUso"), (std::vector<std::string>{"Vale desde que o erro nao seja:", "I - do imposto:",
                                                                "II - do remetente:", "III - da data."}));
  // The '|' in xCorrecao splits the lines and is dropped from both.
  EXPECT_EQ(Linhas(p, "rlmCorrecao"), (std::vector<std::string>{"Onde se le 10 caixas", "leia-se 12 caixas"}));
  EXPECT_EQ(Texto(p, "RLLabel21"), "CONDIÇÕES DE USO");
}

// The correction letter as the authority filed it, read from its procEventoNFe.
TEST_F(EventoRL, CartaDeCorrecaoDaAmostraEmPdf) {
  TRetEventoNFe lido;
  // A filed event read from testdata. InterpretarResposta must parse it and find exactly one
  // retEvento.
  lido.XmlRetorno = LerArquivo(orv::teste::PastaTestdata() + "/samples/events/procEventoNFe_110110_real.xml");
  ASSERT_TRUE(lido.InterpretarResposta());
  ASSERT_EQ(lido.retEvento.Count(), 1);
  TInfEventoCollectionItem cce;
  // The event body is copied through CopiarEvento. Id, tpAmb and the four answer fields the page
  // prints are then set one by one from the parsed data.
  CopiarEvento(lido.InfEvento, cce.InfEvento);
  cce.InfEvento.Id = lido.InfEvento.Id;
  cce.InfEvento.tpAmb = lido.InfEvento.tpAmb;
  const TRetInfEvento& r = lido.retEvento[0].RetInfEvento;
  cce.RetInfEvento.cStat = r.cStat;
  cce.RetInfEvento.xMotivo = r.xMotivo;
  cce.RetInfEvento.nProt = r.nProt;
  cce.RetInfEvento.dhRegEvento = r.dhRegEvento;

  const std::string pdf = pasta / "cce.pdf";
  // Saved without a note, so the number 000.006.670 and the month 10/18 come from the key.
  TfrlDANFeEventoRL::SalvarPDF(danfe, cce, nullptr, pdf);
  const std::string texto = TextoPdf(pdf);
  for (const char* esperado :
       {"CARTA DE CORREÇÃO ELETRÔNICA", "CONDIÇÕES DE USO", "CORREÇÃO", "PRODUÇÃO", "110110", "Carta de Correcao",
        "Nota 6670 referente a serviços de transportes", "I - as variaveis que determinam", "000.006.670", "10/18"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // A correction letter's page has no justification box.
  EXPECT_EQ(texto.find("JUSTIFICATIVA"), std::string::npos);
  // The bar code equals the filed chNFe.
  EXPECT_EQ(BarrasDaPagina(pdf), cce.InfEvento.chNFe);
}

// The texts each kind puts in the justification and the conditions box.
struct CasoTextos {
  const char* nome;
  TTipoEventoDFe tipo;
  // Fills the kind's fields after the test has reset detEvento.
  void (*preencher)(TDetEvento&);
  std::string tituloCondicoes;
  // An empty vector means the memo is absent. {""} means the memo is placed with one empty line.
  std::vector<std::string> condicoes, justificativa;
};

// EPEC pads the captions so the colons line up. Its 1234567.5 prints as 1.234.567,50, and the zero
// ST value as 0,00. The delivery receipt prints dhEntrega in ISO form. Each authorised actor gets
// one line. The replacement cancellation puts the replacing key under its justification.
const CasoTextos kCasosTextos[] = {
    {"EPEC", teEPECNFe,
     [](TDetEvento& d) {
       d.dest.CNPJCPF = "10422724000187";
       d.vNF = Currency::FromDouble(1234567.5);
       d.vICMS = Currency::FromDouble(222.22);
       d.vST = Currency();
     },
     "DESCRIÇÃO",
     {"Destinatário    : 10422724000187", "Valor da Nota   : 1.234.567,50", "Valor do ICMS   : 222,22",
      "Valor do ICMS ST: 0,00"},
     {}},
    {"ComprovanteDeEntrega", teComprEntregaNFe,
     [](TDetEvento& d) {
       d.xNome = "MARIA";
       d.dhEntrega = EncodeDateTime(2024, 5, 10, 9, 5, 7, 0);
       d.nDoc = "12345";
     },
     "DESCRIÇÃO", {"Destinatário: MARIA", "Data/Hora   : 2024-05-10T09:05:07", "Num. Doc.   : 12345"}, {""}},
    {"AtorInteressado", teAtorInteressadoNFe,
     [](TDetEvento& d) {
       d.autXML.IncluirItem().CNPJCPF = "10422724000187";
       d.autXML.IncluirItem().CNPJCPF = "52998224725";
     },
     "ATOR", {"CNPJ/CPF: 10422724000187", "CNPJ/CPF: 52998224725"}, {""}},
    {"CancelamentoDoPedidoDeProrrogacao", teCanPedProrrog1,
     [](TDetEvento& d) { d.idPedidoCancelado = "ID1115004120032328508900018565001000001305181782249601"; },
     "Identificação do Pedido Cancelado", {"ID1115004120032328508900018565001000001305181782249601"}, {""}},
    {"PorSubstituicao", teCancelamentoPorSubstituicao,
     [](TDetEvento& d) {
       d.xJust = "Emitida outra nota no lugar";
       d.chNFeRef = "41200323285089000185650010000013061817822497";
     },
     "CONDIÇÕES DE USO", {""}, {"Emitida outra nota no lugar", "41200323285089000185650010000013061817822497"}},
    {"OperacaoNaoRealizada", teManifDestOperNaoRealizada,
     [](TDetEvento& d) { d.xJust = "Mercadoria devolvida na portaria"; }, "", {},
     {"Mercadoria devolvida na portaria"}},
    {"InsucessoDeEntrega", teEvento110192, [](TDetEvento& d) { d.xJustMotivo = "Endereco fechado"; }, "", {},
     {"Endereco fechado"}},
};

void PrintTo(const CasoTextos& c, std::ostream* os) { *os << c.nome; }

class TextosPorTipo : public EventoRL, public ::testing::WithParamInterface<CasoTextos> {};

TEST_P(TextosPorTipo, CondicoesEJustificativa) {
  const CasoTextos& c = GetParam();
  evento.InfEvento.tpEvento = c.tipo;
  // Reset so that the fixture's cancellation justification and protocol cannot leak into this
  // kind's texts.
  evento.InfEvento.detEvento = TDetEvento();
  c.preencher(evento.InfEvento.detEvento);
  const TPreparedPage p = Pagina(&nfe);
  // "" when the conditions caption is absent, which matches the rows that have no caption.
  EXPECT_EQ(p.Find("RLLabel21") ? Texto(p, "RLLabel21") : "", c.tituloCondicoes);
  EXPECT_EQ(Linhas(p, "rlmCondUso"), c.condicoes);
  EXPECT_EQ(Linhas(p, "rlmJustificativa"), c.justificativa);
}

INSTANTIATE_TEST_SUITE_P(Tipos, TextosPorTipo, ::testing::ValuesIn(kCasosTextos),
                         [](const auto& i) { return std::string(i.param.nome); });

// An answer not yet known: no status and no registration date.
TEST_F(EventoRL, RespostaSemStatusNemDataDeRegistro) {
  // Both zero and 31/12/1899 count as no registration date. Status and date are then left off,
  // while the protocol still shows.
  for (TDateTime registro : {0.0, EncodeDate(1899, 12, 31)}) {
    evento.RetInfEvento.cStat = 0;
    evento.RetInfEvento.dhRegEvento = registro;
    const TPreparedPage p = Pagina(&nfe);
    EXPECT_EQ(p.Find("rllStatusEvento"), nullptr);
    EXPECT_EQ(p.Find("rllDataHoraRegistro"), nullptr);
    EXPECT_EQ(Texto(p, "rllProtocoloEvento"), "135210128997350");
  }
  evento.RetInfEvento.dhRegEvento = EncodeDate(1900, 1, 1);
  // 01/01/1900 is already printed, at midnight.
  EXPECT_EQ(Texto(Pagina(&nfe), "rllDataHoraRegistro"), "01/01/1900 00:00:00");
}

// A short key fills what it reaches; a state's own organ code wins.
TEST_F(EventoRL, ChaveCurtaEOrgaoDoEvento) {
  // The short key stops after the series. Model, series and month/year are read from it, and the
  // number mask prints only its two dots.
  evento.InfEvento.chNFe = "4120032328508900018565001";
  evento.InfEvento.cOrgao = 91;
  const TPreparedPage p = Pagina(nullptr);
  EXPECT_EQ(Texto(p, "rllModeloNF"), "65");
  EXPECT_EQ(Texto(p, "rllSerieNF"), "001");
  EXPECT_EQ(Texto(p, "rllNumNF"), "..");
  EXPECT_EQ(Texto(p, "rllMesAnoEmissaoNF"), "03/20");
  // The event's cOrgao 91 replaces the 41 taken from the key's first digits.
  EXPECT_EQ(Texto(p, "rllOrgao"), "91");
}

TEST_F(EventoRL, FontesPelaFamiliaEPeloNegrito) {
  danfe.Fonte().Nome = nfCourierNew;
  TPreparedPage p = Pagina(&nfe);
  for (const char* nome : {"rllTitulo", "rllOrgao", "rllOrgaoRotulo", "rlmJustificativa", "rllSistema"})
    EXPECT_EQ(p.Find(nome)->Font.Name, "Courier New") << nome;
  // Courier New sizes shrink by 4/3 of a point: the title goes from 16 to about 14.667.
  EXPECT_NEAR(p.Find("rllTitulo")->Font.Size, 16 - 4.0 / 3, 1e-9);
  // The data fields go from 12 to about 10.667.
  EXPECT_NEAR(p.Find("rllOrgao")->Font.Size, 12 - 4.0 / 3, 1e-9);
  // Data fields follow Negrito; titles keep their bold face, captions none.
  EXPECT_FALSE(p.Find("rllOrgao")->Font.Bold);
  EXPECT_FALSE(p.Find("rlmJustificativa")->Font.Bold);
  EXPECT_TRUE(p.Find("rllTitulo")->Font.Bold);

  danfe.Fonte().Nome = nfArial;
  danfe.Fonte().Negrito = true;
  p = Pagina(&nfe);
  EXPECT_EQ(p.Find("rllOrgao")->Font.Name, "Arial");
  // Arial keeps the nominal sizes.
  EXPECT_EQ(p.Find("rllOrgao")->Font.Size, 12);
  // With Negrito on, the data fields and the issuer's name are bold, while captions such as
  // rllOrgaoRotulo stay regular.
  EXPECT_TRUE(p.Find("rllOrgao")->Font.Bold);
  EXPECT_TRUE(p.Find("rllEmitNome")->Font.Bold);
  EXPECT_FALSE(p.Find("rllOrgaoRotulo")->Font.Bold);
  EXPECT_TRUE(p.Find("rllTituloNFe")->Font.Bold);
}

// The header's texts make room for a logo; the footer shows what is set.
TEST_F(EventoRL, LogoERodape) {
  danfe.Sistema.clear();
  TPreparedPage p = Pagina(&nfe);
  // With no Logo set, no logo is placed and the title spans 730 pixels. With Sistema empty,
  // rllSistema is left off, and rllUsuario is absent here too.
  EXPECT_EQ(p.Find("rliLogo"), nullptr);
  EXPECT_NEAR(p.Find("rllTitulo")->Box.Width, 730, 0.01);
  EXPECT_EQ(p.Find("rllSistema"), nullptr);
  EXPECT_EQ(p.Find("rllUsuario"), nullptr);

  danfe.Logo = PngDeUmaImagem(150, 100, Qt::darkGreen);
  danfe.Sistema = "Loja da Esquina";
  danfe.Usuario = "ANA";
  p = Pagina(&nfe);
  EXPECT_NE(p.Find("rliLogo"), nullptr);
  // A logo narrows both header lines by 80 pixels, to 650.
  EXPECT_NEAR(p.Find("rllTitulo")->Box.Width, 650, 0.01);
  EXPECT_NEAR(p.Find("rllCabecalhoLinha2")->Box.Width, 650, 0.01);
  EXPECT_EQ(Texto(p, "rllSistema"), "Loja da Esquina");
  const std::string usuario = Texto(p, "rllUsuario");
  // The user line starts with the print-time caption and ends with " - ANA". The time between them
  // changes on every run, so only the two ends are checked.
  EXPECT_EQ(usuario.rfind("DATA / HORA DA IMPRESSÃO: ", 0), 0u) << usuario;
  EXPECT_EQ(usuario.substr(usuario.size() - 6), " - ANA");
}

}  // namespace
}  // namespace orv

// The cancellation and number-voiding receipts in the printer's tags: the
// refusals, the buffer entries of each receipt and the bytes they become.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/base/exceptions.h"
#include "nfe/danfe/tests/danfce_escpos_fixture.h"
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/voiding/inut_nfe.h"

namespace orv::danfce_teste {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using TImprimir = std::function<void(TOrvNFeDANFeESCPOS&, TNFe*)>;

// Whether the DANFCe has no component or has one with no loaded notes.
enum TLigacao { semComponente, componenteSemNotas };

struct CasoRecusa {
  const char* nome;
  TLigacao ligacao;
  // When set, the fixture's note is passed; otherwise null.
  bool notaDada;
  TImprimir imprimir;
  const char* mensagem;
};

const TImprimir kCancelamento = [](TOrvNFeDANFeESCPOS& d, TNFe* n) { d.ImprimirNotaCancelada(n); };
const TImprimir kEvento = [](TOrvNFeDANFeESCPOS& d, TNFe* n) { d.ImprimirEVENTO(n); };
// With Cancelada set, ImprimirDANFE prints the cancellation receipt, so it needs the events just
// like ImprimirNotaCancelada.
const TImprimir kCancelada = [](TOrvNFeDANFeESCPOS& d, TNFe* n) {
  d.Cancelada = true;
  d.ImprimirDANFE(n);
};
const TImprimir kInutilizacao = [](TOrvNFeDANFeESCPOS& d, TNFe* n) { d.ImprimirINUTILIZACAO(n); };

// Without a note, the missing component or missing loaded notes is reported. With a note but no
// component, the receipts stop at the missing events or the missing voiding object.
const CasoRecusa kRecusas[] = {
    {"CancelamentoSemNotaNemComponente", semComponente, false, kCancelamento, "Componente OrvNFe não atribuído"},
    {"CancelamentoSemNotasCarregadas", componenteSemNotas, false, kCancelamento,
     "XML da NFe não informado, obrigatório para o modelo ESCPOS"},
    {"CancelamentoSemEventos", semComponente, true, kCancelamento, "Arquivo de Evento não informado!"},
    {"EventoSemEventos", semComponente, true, kEvento, "Arquivo de Evento não informado!"},
    {"NotaCanceladaSemEventos", semComponente, true, kCancelada, "Arquivo de Evento não informado!"},
    {"InutilizacaoSemNotaNemComponente", semComponente, false, kInutilizacao, "Componente OrvNFe não atribuído"},
    {"InutilizacaoSemObjeto", semComponente, true, kInutilizacao, "Objeto de inutilização não atribuído."},
};

class RecusasTest : public DANFCeEscPosTest, public ::testing::WithParamInterface<CasoRecusa> {};

// Each refusal comes before any line reaches the buffer.
TEST_P(RecusasTest, RecusaAntesDeComporONada) {
  // The component is local and attached only for componenteSemNotas, so every other case runs
  // without one.
  const CasoRecusa& c = GetParam();
  TOrvNFe componente;
  if (c.ligacao == componenteSemNotas) danfce.SetOrvNFe(&componente);
  try {
    c.imprimir(danfce, c.notaDada ? &nfe : nullptr);
    ADD_FAILURE() << "sem exceção";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), c.mensagem);
  }
  // `entradas` is filled only when the buffer holds lines, so both checks together show nothing
  // was composed.
  EXPECT_TRUE(entradas.empty());
  EXPECT_EQ(impressora.Buffer().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusasTest, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

std::string Sp(int n) { return std::string(n, ' '); }

// A note cancelled in homologation, its event request and answer in the component.
class ComprovantesTest : public DANFCeEscPosTest {
 protected:
  // One cancellation event with its request and its answer. The answer is in homologation with
  // protocol and registration time, so the receipt's Ambiente, Protocolo and Registro lines come
  // from it.
  void SetUp() override {
    DANFCeEscPosTest::SetUp();
    danfce.SetOrvNFe(&componente);
    TInfEventoCollectionItem& item = componente.Eventos().Evento.IncluirItem();
    TInfEvento& e = item.InfEvento;
    e.tpEvento = teCancelamento;
    e.chNFe = OnlyNumber(nfe.infNFe.Id);
    e.dhEvento = EncodeDateTime(2024, 5, 10, 15, 0, 0, 0);
    e.nSeqEvento = 1;
    e.versaoEvento = "1.00";
    e.detEvento.nProt = nfe.procNFe.nProt;
    e.detEvento.xJust = "Cliente desistiu da compra";
    TRetInfEvento& r = item.RetInfEvento;
    r.tpAmb = taHomologacao;
    r.cStat = 135;
    r.xMotivo = "Evento registrado e vinculado a NF-e";
    r.nProt = "135240000999999";
    r.dhRegEvento = EncodeDateTime(2024, 5, 10, 15, 0, 5, 0);
  }
  // Gives tests the first event's request so they can change it after SetUp.
  TInfEvento& Evento() { return componente.Eventos().Evento.ItemNaPosicao(0).InfEvento; }

  TOrvNFe componente;
};

// The issuer header that opens the cancellation, event and voiding receipts.
const std::vector<std::string> kEmitente = {
    "</zera></ce></lf></logo>", "</ce><c>CNPJ: 11.222.333/0001-81 <n>MERCADINHO BOM PRECO LTDA</n>",
    "<c>RUA DAS FLORES, 100  CENTRO SAO PAULO-SP 01001-000",
    "</ce></fn><c>Fone:<n>(11)3333-4444</n> I.E.:111.111.111.111"};

// Concatenates the groups in order into one expected sequence of entries.
std::vector<std::string> Juntar(std::vector<std::vector<std::string>> partes) {
  std::vector<std::string> r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST_F(ComprovantesTest, CancelamentoEntradaPorEntrada) {
  danfce.ImprimirNotaCancelada(&nfe);
  const std::string qr = nfe.infNFeSupl.qrCode;
  // The note's value, 50,00, and the grouped key come before the event block. The consumer,
  // justification and QR code with the note's authorization protocol follow, and the cut closes
  // the receipt.
  EXPECT_EQ(entradas, Juntar({kEmitente,
                              {"</fn></ce><n>Nota Fiscal para Consumidor Final</n>", "Número: 000001234 Série: 001",
                               "Emissão: 10/05/2024 14:30:00</n>", "Valor Documento: R$ 50,00</n>", " ",
                               "<c>CHAVE ACESSO", "3524 0511 2223 3300 0181 6500 1000 0012 3411 0203 0408",
                               "</linha_simples>", "</fn><n>EVENTO</n>", "</fn></ae>Evento:    110111",
                               "Descrição: Cancelamento", "Orgão:     35",
                               "Ambiente:  HOMOLOGAÇÃO - SEM VALOR FISCAL", "Emissão:   10/05/2024 15:00:00",
                               "Sequencia: 1", "Versão:    1.00", "Status:    Evento registrado e vinculado a NF-e",
                               "Protocolo: 135240000999999", "Registro:  10/05/2024 15:00:05", "</linha_simples>",
                               "<c>CONSUMIDOR NÃO IDENTIFICADO\r\n", "</linha_simples>",
                               "</fn></ce><n>JUSTIFICATIVA</n>", "</fn></ae>Cliente desistiu da compra",
                               "</fn></linha_simples>\r\n</ce>Consulta via leitor de QR Code\r\n" + kQRCode + qr +
                                   "</qrcode>\r\n<c>Protocolo de Autorização\r\n"
                                   "<c>135240000123456 10/05/2024 14:31:00</fn>\r\n</linha_simples>\r\n",
                               "</corte>"}}));
  const std::string bytes = NaPorta();
  EXPECT_TRUE(teste::EscPosBemFormado(bytes));
  // The printer receives exactly one QR-code command, carrying the note's qrCode.
  EXPECT_THAT(QRCodesEnviados(bytes), ElementsAre(qr));
}

TEST_F(ComprovantesTest, NotaCanceladaSemValorNemProtocoloDaNota) {
  // An event organ of 91 and a production answer show on the receipt as set.
  Evento().cOrgao = 91;
  componente.Eventos().Evento.ItemNaPosicao(0).RetInfEvento.tpAmb = taProducao;
  TNFe& carregada = componente.ListaNotas().NovaNota().NFe;
  NotaAutorizada(carregada);
  // A zero vNF drops the Valor Documento line, and a zero dhRecbto leaves the protocol with no
  // date.
  carregada.total.ICMSTot.vNF = Currency();
  carregada.procNFe.dhRecbto = 0;
  danfce.Cancelada = true;  // the DANFCe of a cancelled note is its cancellation receipt
  // With no note given, the receipt is built from the component's first loaded note.
  danfce.ImprimirDANFE();   // of the component's first note
  EXPECT_THAT(entradas, Contains("Orgão:     91"));
  EXPECT_THAT(entradas, Contains("Ambiente:  PRODUCAO"));
  EXPECT_THAT(entradas, Not(Contains(HasSubstr("Valor Documento"))));
  EXPECT_THAT(entradas, Contains(HasSubstr("<c>135240000123456 </fn>\r\n")));
  EXPECT_THAT(entradas, Not(Contains(HasSubstr("Documento Auxiliar"))));
}

struct CasoDetalhe {
  const char* nome;
  std::string xJust, xCorrecao;
  std::vector<std::string> bloco;  // between the consumer and the QR code
};

// xJust takes precedence when both are set; only xCorrecao gives a CORREÇÃO block; neither leaves
// nothing between the consumer and the QR code.
const CasoDetalhe kDetalhes[] = {
    {"Justificativa", "Erro de digitação", "Outra",
     {"</linha_simples>", "</fn></ce><n>JUSTIFICATIVA</n>", "</fn></ae>Erro de digitação"}},
    {"Correcao", "", "Troca do CFOP",
     {"</linha_simples>", "</fn></ce><n>CORREÇÃO</n>", "</fn></ae>Troca do CFOP"}},
    {"Nenhum", "", "", {}},
};

class DetalhesTest : public ComprovantesTest, public ::testing::WithParamInterface<CasoDetalhe> {};

TEST_P(DetalhesTest, BlocoDoEvento) {
  Evento().detEvento.xJust = GetParam().xJust;
  Evento().detEvento.xCorrecao = GetParam().xCorrecao;
  danfce.ImprimirEVENTO(&nfe);
  // The block is the entries strictly between the consumer line and the first entry holding the QR
  // code.
  const auto consumidor = std::find(entradas.begin(), entradas.end(), "<c>CONSUMIDOR NÃO IDENTIFICADO\r\n");
  const auto qr = std::find_if(entradas.begin(), entradas.end(),
                               [](const std::string& e) { return e.find("<qrcode>") != std::string::npos; });
  ASSERT_LT(consumidor, qr);
  EXPECT_EQ(std::vector<std::string>(consumidor + 1, qr), GetParam().bloco);
}

INSTANTIATE_TEST_SUITE_P(Casos, DetalhesTest, ::testing::ValuesIn(kDetalhes),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ComprovantesTest, PedidoSemEventos) {
  // With no events, the receipt is only the four issuer entries, the consumer, the QR code and the
  // cut: 4 + 3 entries.
  componente.Eventos().Evento.Clear();
  danfce.ImprimirNotaCancelada(&nfe);
  ASSERT_EQ(entradas.size(), kEmitente.size() + 3);
  EXPECT_EQ(std::vector<std::string>(entradas.begin(), entradas.begin() + 4), kEmitente);
  EXPECT_THAT(std::vector<std::string>(entradas.begin() + 4, entradas.end()),
              ElementsAre("<c>CONSUMIDOR NÃO IDENTIFICADO\r\n", HasSubstr("<qrcode>"), "</corte>"));
}

// The voiding receipt opens with this title, before any issuer block.
const std::vector<std::string> kTituloInutilizacao = {
    "</ce><c><n>INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E</n>",
    "</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.",
    "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA", "</linha_simples>"};

TEST_F(ComprovantesTest, InutilizacaoComESemNota) {
  TRetInutNFe& r = componente.Inutilizacao().RetInutNFe;
  r.tpAmb = taProducao;
  r.cStat = 102;
  r.xMotivo = "Inutilização de número homologado";
  r.xJust = "Falha no sistema de emissão";
  r.cUF = 35;
  r.ano = 24;
  r.modelo = 65;
  r.serie = 1;
  r.nNFIni = 10;
  r.nNFFin = 15;
  r.nProt = "135240000777777";
  r.dhRecbto = EncodeDateTime(2024, 5, 10, 16, 0, 0, 0);
  // Labels are padded to column 18: "ÓRGÃO:" has 6 characters plus 12 blanks, "ANO:" 4 plus 14,
  // "NÚM. PROTOCOLO:" 15 plus 3.
  const std::vector<std::string> dados = {
      "</fn></ce><n>INUTILIZAÇÃO</n>", "</fn></ae>ÓRGÃO:" + Sp(12) + "35", "AMBIENTE:" + Sp(9) + "PRODUÇÃO",
      "ANO:" + Sp(14) + "24", "MODELO:" + Sp(11) + "65", "SERIE:" + Sp(12) + "1", "NUM. INUTILIZADA: 10 a 15",
      "STATUS:" + Sp(11) + "102 - Inutilização de número homologado",
      "NÚM. PROTOCOLO:" + Sp(3) + "135240000777777 10/05/2024 16:00:00", "</linha_simples>",
      "</fn></ce><n>JUSTIFICATIVA</n>", "</fn></ae>Falha no sistema de emissão", "</linha_simples>", "</corte>"};

  danfce.ImprimirINUTILIZACAO(&nfe);
  // With a note, the issuer header and a separator sit between the title and the voiding data.
  EXPECT_EQ(entradas, Juntar({kTituloInutilizacao, kEmitente, {"</linha_simples>"}, dados}));
  EXPECT_TRUE(teste::EscPosBemFormado(NaPorta()));

  // No note given and none loaded: no issuer block.
  danfce.ImprimirINUTILIZACAO();
  EXPECT_EQ(entradas, Juntar({kTituloInutilizacao, dados}));
}

// An answer not read yet prints the labels with empty texts and zeros.
TEST_F(ComprovantesTest, InutilizacaoSemResposta) {
  // Nothing was filled into the voiding answer, so numbers print as 0 and texts empty; an empty
  // xJust leaves out the justification block.
  danfce.ImprimirINUTILIZACAO();
  EXPECT_THAT(entradas, Contains("NUM. INUTILIZADA: 0 a 0"));
  EXPECT_THAT(entradas, Contains("STATUS:" + Sp(11) + "0 - "));
  EXPECT_THAT(entradas, Not(Contains(HasSubstr("JUSTIFICATIVA"))));
}

TEST_F(ComprovantesTest, SemImpressora) {
  // Without a printer, both receipts throw before anything reaches a buffer.
  danfce.SetPosPrinter(nullptr);
  for (const TImprimir& imprimir : {kCancelamento, kInutilizacao}) {
    try {
      imprimir(danfce, &nfe);
      ADD_FAILURE() << "sem exceção";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Componente PosPrinter não associado");
    }
  }
  EXPECT_TRUE(entradas.empty());
}

}  // namespace
}  // namespace orv::danfce_teste

// Events and number voiding offline: the request writer, the component's
// limits, the event samples signed again to the same bytes, and the voiding
// request and its processed document, answered through OnTransmit.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_document.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/events/carta_correcao.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/voiding/inut_nfe.h"
#include "nfe/services/voiding/nfe_inutilizacao.h"
#include "nfe/services/tests/notes_fixture.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::LerArquivo;
using ::testing::HasSubstr;

// The key of the corpus's NFC-e.
std::string ChaveValida() {
  // Note 1 of the corpus as an NFC-e; the key comes from its built data, not from a literal.
  TNFe nota;
  corpus::NotaNFCe(nota, 1);
  return corpus::ChaveDaNota(nota);
}
// Computed once at static initialisation and used as NovoEvento's default key.
const std::string kChave = ChaveValida();
const std::string kDsig = orv::teste::PastaTestdata() + "/dsig/deterministic/";

// Appends one event to the batch with sequence 1 and a fixed time; organ, author and environment
// are left unset, so the writer has to derive or default them.
TInfEvento& NovoEvento(TEventoNFe& lote, TTipoEventoDFe tipo, const std::string& chave = kChave) {
  TInfEvento& e = lote.Evento.IncluirItem().InfEvento;
  e.tpEvento = tipo;
  e.chNFe = chave;
  e.nSeqEvento = 1;
  e.dhEvento = EncodeDateTime(2024, 5, 10, 15, 0, 0, 0);
  return e;
}

// The Id is "ID" plus the six-digit type, the key and the sequence padded to two digits: 2 + 6 +
// 44 + 2 = 54; sequence 100 takes three digits, giving 55; an empty key gives 2 + 6 + 0 + 2 = 10
// and both alerts.
TEST(EscritorEventos, IdSequenciaEAlertas) {
  struct Caso {
    std::string chave;
    int32_t sequencia;
    size_t tamanhoId;
    std::string sufixo;
    bool alertaId;
  } casos[] = {{kChave, 1, 54, "01", false},
               {kChave, 100, 55, "100", false},
               {"", 1, 10, "01", true}};
  for (const Caso& c : casos) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    TInfEvento& e = NovoEvento(lote, teCancelamento, c.chave);
    e.nSeqEvento = c.sequencia;
    lote.MontarXml();
    SCOPED_TRACE(e.Id);
    EXPECT_EQ(e.Id.size(), c.tamanhoId);
    EXPECT_EQ(e.Id.substr(e.Id.size() - c.sufixo.size()), c.sufixo);
    // The sequence element holds the plain number, with no padding.
    EXPECT_THAT(lote.Xml, HasSubstr("<nSeqEvento>" + std::to_string(c.sequencia) + "</nSeqEvento>"));
    const std::string alertas = lote.ListaDeAlertas.Text();
    // Both alerts come together: each case expects both or neither.
    EXPECT_EQ(alertas.find("ID de Evento inválido") != std::string::npos, c.alertaId);
    EXPECT_EQ(alertas.find("Chave de NFe inválida") != std::string::npos, c.alertaId);
  }
}

TEST(EscritorEventos, CancelamentoComoOPontoDeVendaEnvia) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  lote.idLote = 1;
  TInfEvento& e = NovoEvento(lote, teCancelamento);
  e.detEvento.nProt = "135240000000001";
  e.detEvento.xJust = "Cliente desistiu da compra";
  // The fixed zone makes dhEvento carry the offset -03:00 in the expected text.
  teste::TFusoFixo fuso;
  lote.MontarXml();
  // cOrgao 35 and the CNPJ are not set on the event, so the writer takes both from the key, and
  // tpAmb is written as 1.
  EXPECT_EQ(lote.Xml,
            "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1"
            "</idLote><evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<infEvento Id=\"ID110111" + kChave + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb>"
            "<CNPJ>11222333000181</CNPJ><chNFe>" + kChave + "</chNFe><dhEvento>2024-05-10T15:00:00"
            "-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00"
            "</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>"
            "135240000000001</nProt><xJust>Cliente desistiu da compra</xJust></detEvento>"
            "</infEvento></evento></envEvento>");
  EXPECT_EQ(lote.ListaDeAlertas.Count(), 0) << lote.ListaDeAlertas.Text();
}

// The author comes from the key when not given; a key of the series 910 to
// 969 carries a CPF inside its 14 digits, except for a recipient's event.
TEST(EscritorEventos, DocumentoDoAutorPelaChave) {
  // 43 digits: state 35, year-month 2405, the 14-digit document 00052998224725, model 65, series
  // 920, then number and code; the check digit added below makes 44.
  std::string chaveCPF = "3524050005299822472565920000001234110203040";
  int32_t digito = 0;
  DigitoChaveAcessoCalculado(digito, chaveCPF);
  chaveCPF += std::to_string(digito);
  struct Caso {
    std::string chave;
    TTipoEventoDFe tipo;
    std::string documento;
  } casos[] = {{kChave, teCancelamento, "<CNPJ>11222333000181</CNPJ>"},
               {chaveCPF, teCancelamento, "<CPF>52998224725</CPF>"},
               {chaveCPF, teManifDestCiencia, "<CNPJ>00052998224725</CNPJ>"}};
  for (const Caso& c : casos) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    NovoEvento(lote, c.tipo, c.chave);
    lote.MontarXml();
    EXPECT_THAT(lote.Xml, HasSubstr(c.documento)) << c.documento;
  }
}

// Bad field values become alerts, never exceptions: a key empty, short or
// without digits, in the kinds that take the author's document or the
// model from it.
TEST(EscritorEventos, ChaveVaziaOuCurtaViraAlerta) {
  // An empty key, keys of 4 and 19 digits, and letters only; each kind is crossed with each key.
  for (const std::string chave : {"", "3524", "3524051122233300018", "chave"}) {
    for (TTipoEventoDFe tipo : {teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
                                teManifDestOperNaoRealizada, teEPECNFe, teCancelamento}) {
      TEventoNFe lote;
      lote.Versao = "1.00";
      NovoEvento(lote, tipo, chave);
      SCOPED_TRACE("chave \"" + chave + "\", evento " + TipoEventoDFeParaCodigo(tipo));
      // Writing must end without an exception, with the faults only in ListaDeAlertas.
      ASSERT_NO_THROW(lote.MontarXml());
      const std::string alertas = lote.ListaDeAlertas.Text();
      EXPECT_THAT(alertas, HasSubstr("Chave de NFe inválida"));
      EXPECT_THAT(alertas, HasSubstr("ID de Evento inválido"));
      EXPECT_THAT(alertas, HasSubstr("CPF"));  // no CNPJ to be had from the key
    }
  }
}

TEST(EscritorEventos, VinteEUmEventosEscritosComUmAlerta) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  // 21 events, one over the limit of 20.
  for (int i = 0; i < 21; ++i) NovoEvento(lote, teCCe);
  lote.MontarXml();
  size_t eventos = 0;
  // The count starts again one past each match, and the trailing space limits it to evento start
  // tags; all 21 are written, so the limit only adds an alert.
  for (size_t p = 0; (p = lote.Xml.find("<evento ", p)) != std::string::npos; ++p) ++eventos;
  EXPECT_EQ(eventos, 21u);
  EXPECT_THAT(lote.ListaDeAlertas.Text(),
              HasSubstr("Número de ocorrências maior que o máximo permitido - Máximo 20"));
}

TEST(EscritorEventos, DetalhesPorTipo) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  TInfEvento& epec = NovoEvento(lote, teEPECNFe);  // an NFC-e with no recipient's document
  epec.detEvento.dest.UF = "SP";
  // With no recipient document set, the test expects the EPEC detail to have no dest block, an
  // empty IE and vICMS written as 0.00.
  epec.detEvento.vNF = Currency::FromDouble(10);
  TInfEvento& insucesso = NovoEvento(lote, teEvento110192);
  insucesso.detEvento.tpMotivo = tmRecusa;
  // With tpMotivo tmRecusa this text is left out of the XML even though it is set.
  insucesso.detEvento.xJustMotivo = "Justificativa que não vai";
  insucesso.detEvento.UF = "SP";
  TInfEvento& cce = NovoEvento(lote, teCCe);
  // The empty condition gets the default text, which is then written in xCondUso.
  cce.detEvento.AtribuirCondicaoUso("");
  NovoEvento(lote, teEPEC);  // no detail for this kind
  lote.MontarXml();
  EXPECT_THAT(lote.Xml, HasSubstr("<IE></IE><vNF>10.00</vNF><vICMS>0.00</vICMS></detEvento>"));
  EXPECT_EQ(lote.Xml.find("<dest>"), std::string::npos);
  EXPECT_EQ(lote.Xml.find("xJustMotivo"), std::string::npos);
  EXPECT_THAT(lote.Xml, HasSubstr("<tpMotivo>2</tpMotivo>"));
  EXPECT_THAT(lote.Xml, HasSubstr(std::string("<xCondUso>") + kCondicaoUsoCCe + "</xCondUso>"));
  // teEPEC gets no detEvento, so its infEvento closes right after verEvento.
  EXPECT_THAT(lote.Xml, HasSubstr("<verEvento>1.00</verEvento></infEvento>"));
}

// The samples' events, written by our writer and signed with their
// certificate, give the samples' signatures.
TEST(EscritorEventos, AmostrasAssinadasDeNovoAosMesmosBytes) {
  // The fixed zone keeps the written dhEvento equal to the sample's, which the byte-equal digest
  // depends on.
  teste::TFusoFixo fuso;
  teste::TNFeTeste nfe;
  nfe.Configuracoes().Geral().SetSSLLib(libOpenSSL);
  nfe.Configuracoes().Certificados().SetArquivoPFX(
      orv::teste::PastaTestdata() + "/certs/peer-test/novo_test_certificate_senha_nfephp.pfx");
  nfe.Configuracoes().Certificados().SetSenha("nfephp");
  for (const std::string nome : {"envEvento_110111", "envEvento_110110"}) {
    SCOPED_TRACE(nome);
    TRetEventoNFe amostra;
    // Each template is read as an envEvento document, so the reader fills InfEvento from the
    // sample's event.
    amostra.XmlRetorno = SeparaDados(LerArquivo(kDsig + nome + ".template.xml"), "envEvento", true);
    ASSERT_TRUE(amostra.InterpretarResposta());
    TEventoNFe lote;
    lote.Versao = amostra.versao;
    // Accents are kept, so the written text matches the sample byte for byte.
    lote.Opcoes().RetirarAcentos = false;
    TInfEvento& evento = lote.Evento.IncluirItem().InfEvento;
    CopiarEvento(amostra.InfEvento, evento);
    // The environment is also set from the sample, so tpAmb is written with its value.
    evento.tpAmb = amostra.InfEvento.tpAmb;
    lote.MontarXml();
    // An equal Id shows the writer rebuilt the same identifier from the copied fields.
    EXPECT_EQ(evento.Id, amostra.InfEvento.Id);
    const std::string escrito = SeparaDados(lote.Xml, "evento", true);
    const std::string assinado = nfe.Seguranca().AssinarXml(escrito, "evento", "infEvento");
    const std::string esperado = LerArquivo(kDsig + nome + ".expected_signed.xml");
    // Line breaks are removed from the expected values before comparing, so only the base64
    // characters of the digest and signature value have to match.
    for (const char* campo : {"DigestValue", "SignatureValue"})
      EXPECT_EQ(SeparaDados(assinado, campo), FastStringReplace(SeparaDados(esperado, campo), "\n", "", {rfReplaceAll}))
          << campo;
  }
}

// Each test runs as an NFC-e sender with a fixed zone, and the simulated transmission records
// every request in Pedidos instead of sending it.
class EnvioOffline : public ::testing::Test {
 protected:
  EnvioOffline() { nfe.Configuracoes().Geral().SetModeloDF(moNFCe); }
  teste::TFusoFixo fuso;
  teste::TNFeTeste nfe;
  // Declared after nfe, so nfe is built before the simulated transmission that takes it.
  teste::TTransmissaoSimulada transmissao{nfe};
};

TEST_F(EnvioOffline, LimitesDoLoteDosEventosEDaConsulta) {
  // Each limit fails with its own message before anything is sent.
  EXPECT_EQ(FalhaDe([&] { nfe.TransmitirLote(1); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
  EXPECT_EQ(FalhaDe([&] { nfe.ConsultarNotas(); }),
            "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  EXPECT_EQ(FalhaDe([&] { nfe.TransmitirEventos(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  // 21 cancellations are over the limit of 20 and are refused by count alone.
  for (int i = 0; i < 21; ++i) NovoEvento(nfe.Eventos(), teCancelamento);
  EXPECT_EQ(FalhaDe([&] { nfe.TransmitirEventos(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  // 51 corpus notes of model NFe exceed the batch limit of 50.
  for (int n = 1; n <= 51; ++n) teste::NotaDoCorpus(nfe.ListaNotas().NovaNota(), moNFe, n);
  EXPECT_EQ(FalhaDe([&] { nfe.TransmitirLote(1); }),
            "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
            "Quantidade atual: 51");
  nfe.Eventos().Evento.Clear();
  // A single event whose key matches no loaded note is refused by name of the key.
  NovoEvento(nfe.Eventos(), teCancelamento, "35240511222333000181650010000099991102030401");
  EXPECT_THAT(FalhaDe([&] { nfe.TransmitirEventos(1); }),
              "Não existe NFe com a chave [35240511222333000181650010000099991102030401] "
              "carregada");
  // No case reached the transport: the list of requests is still empty.
  EXPECT_TRUE(transmissao.Pedidos.empty());
}

// A correction letter kept in the component's Correcao is a batch of its
// own: TransmitirEventos neither sends it nor empties it.
TEST_F(EnvioOffline, CartaDeCorrecaoForaDoLoteDosEventos) {
  // The correction letter's batch belongs to Correcao, apart from the component's Eventos.
  TEventoNFe& carta = nfe.Correcao().Eventos();
  carta.Versao = "1.00";
  NovoEvento(carta, teCCe).detEvento.xCorrecao = "Peso bruto correto: 12,5 kg";
  // TransmitirEventos sees an empty Eventos batch and fails, leaving the letter in place, as the
  // count below checks.
  EXPECT_EQ(FalhaDe([&] { nfe.TransmitirEventos(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  ASSERT_EQ(carta.Evento.Count(), 1);
  carta.MontarXml();
  EXPECT_THAT(carta.Xml, HasSubstr("<tpEvento>110110</tpEvento>"));
  EXPECT_THAT(carta.Xml, HasSubstr("<xCorrecao>Peso bruto correto: 12,5 kg</xCorrecao>"));
  EXPECT_TRUE(transmissao.Pedidos.empty());
}

// A kind the sender has no detail schema for is refused before anything is
// sent.
TEST_F(EnvioOffline, LoteSemSchemaConhecidoRecusado) {
  nfe.UsarCertificadoTeste();
  // The service table gives one event URL, under the national NFC-e section for the test
  // environment.
  nfe.UsarTabelaServicos("[NFCe_AN_H]\nRecepcaoEvento_4.00=https://sefaz.exemplo/evento\n");
  TInfEvento& e = NovoEvento(nfe.Eventos(), teEPEC);
  // The author is set by hand; only the missing detail makes the message invalid.
  e.CNPJ = "11222333000181";
  // Without a detail the message already fails its own schema.
  EXPECT_THAT(FalhaDe([&] { nfe.TransmitirEventos(1); }),
              ::testing::StartsWith("Falha na validação da Mensagem do Evento: "));
  EXPECT_TRUE(transmissao.Pedidos.empty());
}

// The request Id is "ID" + state + two-digit year + 14-digit document + model + 3-digit series +
// 9-digit first and last numbers; year 2024 and 24 both give 24, and the CPF 52998224725 is padded
// to 00052998224725.
TEST(Inutilizacao, IdentificadorDoPedido) {
  struct Caso {
    int32_t cUF, ano;
    std::string documento, id, elemento;
  } casos[] = {
      {35, 2024, "11.222.333/0001-81", "ID35241122233300018155001000000010000000012",
       "<ano>24</ano><CNPJ>11222333000181</CNPJ>"},
      {35, 24, "11222333000181", "ID35241122233300018155001000000010000000012",
       "<ano>24</ano><CNPJ>11222333000181</CNPJ>"},
      {51, 2024, "529.982.247-25", "ID51240005299822472555001000000010000000012",
       "<ano>24</ano><CPF>52998224725</CPF>"},
  };
  for (const Caso& c : casos) {
    TinutNFe pedido;
    pedido.cUF = c.cUF;
    pedido.ano = c.ano;
    // Dots, slash and dash are stripped; 11 digits are written as CPF, 14 as CNPJ.
    pedido.CNPJ = c.documento;
    pedido.modelo = 55;
    pedido.serie = 1;
    pedido.nNFIni = 10;
    pedido.nNFFin = 12;
    pedido.Versao = "4.00";
    const std::string xml = pedido.MontarXml("http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(pedido.ID, c.id);
    EXPECT_THAT(xml, HasSubstr(c.elemento));
    EXPECT_THAT(xml, HasSubstr("<nNFIni>10</nNFIni><nNFFin>12</nNFFin>"));
  }
}

// Adds a test certificate, saving into a temporary folder and a voiding request for NFC-e numbers
// 10 to 12 of 2024, whose justification holds '&', '<' and '>'.
class InutilizacaoOffline : public EnvioOffline {
 protected:
  InutilizacaoOffline() {
    nfe.UsarCertificadoTeste();
    nfe.Configuracoes().Arquivos().Salvar = true;
    nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.Caminho());
    nfe.Configuracoes().Arquivos().PathInu = pasta.Caminho();
    servico.CNPJ = "11222333000181";
    servico.Modelo = 65;
    servico.Serie = 1;
    servico.Ano = 2024;
    servico.NumeroInicial = 10;
    servico.NumeroFinal = 12;
    servico.Justificativa = "Numeracao pulada por falha & erro <no sistema>";
  }
  teste::TPastaTemporaria pasta;
  // A reference into nfe's own voiding service, so each test drives the component's instance.
  TNFeInutilizacao& servico = nfe.Servicos().ServicoInutilizacao();
};

TEST_F(InutilizacaoOffline, FaixaInutilizadaGuardaOProcessado) {
  // The recorded answer is from state 52, while the request Id below is built with 35.
  transmissao.Respostas = {teste::RespostaGravada("inutilizacao_go_cnpj_4.00.xml")};
  ASSERT_TRUE(servico.ExecutarChamada()) << servico.Msg;
  EXPECT_EQ(servico.cStat, 102);
  // Msg takes the answer's text.
  EXPECT_EQ(servico.Msg, "Inutilização de número homologado");
  // cUF reports the answer's state, though the Id sent used 35.
  EXPECT_EQ(servico.cUF, 52);
  EXPECT_FALSE(servico.Protocolo.empty());

  // The justification was escaped, so the request is well-formed and signed.
  const std::string& pedido = transmissao.Pedidos[0].Dados;
  EXPECT_THAT(pedido, HasSubstr("falha &amp; erro &lt;no sistema&gt;"));
  EXPECT_THAT(pedido, HasSubstr("<Signature"));
  EXPECT_EQ(servico.ID, "ID35241122233300018165001000000010000000012");

  // The processed document is written under the Id's digits with the suffix -procInutNFe.xml.
  ASSERT_TRUE(std::filesystem::exists(servico.NomeArquivo)) << servico.NomeArquivo;
  EXPECT_THAT(servico.NomeArquivo,
              ::testing::EndsWith("/35241122233300018165001000000010000000012-procInutNFe.xml"));
  const std::string proc = LerArquivo(servico.NomeArquivo);
  EXPECT_THAT(proc, HasSubstr("<ProcInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe"));
  TOrvXmlDocument documento;
  // Loading shows the saved document is well-formed.
  EXPECT_NO_THROW(documento.CarregarTexto(proc));
}

TEST_F(InutilizacaoOffline, RecusaSoGuardaAFaixaJaInutilizada) {
  struct Caso {
    int cStat;
    bool resultado, arquivo;
  } casos[] = {{563, false, true}, {241, false, false}};
  for (const Caso& c : casos) {
    // The folder is emptied each round so one case's file cannot count for the next.
    std::filesystem::remove_all(pasta.Caminho());
    std::filesystem::create_directories(pasta.Caminho());
    transmissao.Respostas = {teste::EnvelopeResposta(
        "NFeInutilizacao4",
        "<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut>"
        "<tpAmb>2</tpAmb><cStat>" + std::to_string(c.cStat) +
            "</cStat><xMotivo>Rejeição</xMotivo><cUF>35</cUF></infInut></retInutNFe>")};
    // Both codes make the call return false; only 563 also writes the processed file.
    EXPECT_EQ(servico.ExecutarChamada(), c.resultado);
    EXPECT_EQ(servico.Msg, "Rejeição");
    EXPECT_EQ(std::filesystem::exists(pasta.Caminho().string() + "/" +
                                      "35241122233300018165001000000010000000012-procInutNFe.xml"),
              c.arquivo)
        << c.cStat;
  }
}

TEST_F(InutilizacaoOffline, ModeloDesconhecidoRecusadoAntesDeEnviar) {
  // Model 57 is neither 55 nor 65; the call fails with its own message and nothing is sent.
  servico.Modelo = 57;
  EXPECT_EQ(FalhaDe([&] { servico.ExecutarChamada(); }), "Modelo Inválido: 57");
  EXPECT_TRUE(transmissao.Pedidos.empty());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The routing's step, reached without signing or sending.
class TEnvioRoteado : public TNFeEnvEvento {
 public:
  using TNFeEnvEvento::TNFeEnvEvento;
  using TNFeEnvEvento::DefinirURL;
};

// The first event decides where the batch goes: the key's state (or the
// contingency authoriser), the national environment, or SVRS.
TEST(RoteamentoEventos, AutorizadorPeloPrimeiroEvento) {
  // Each case fixes the first event's kind, the form of emission and the state, then expects the
  // chosen URL and layout.
  struct Caso {
    TTipoEventoDFe tipo;
    TpcnTipoEmissao emissao;
    std::string uf;
    std::string url;
    TLayOut layout;
  } casos[] = {
      {teCancelamento, teNormal, "SP", "https://SP/evento", LayNFeEvento},
      {teCancelamento, teSVCAN, "SP", "https://SVC-AN/evento", LayNFeEvento},
      {teManifDestCiencia, teNormal, "SP", "https://AN/evento", LayNFeEventoAN},
      {teEvento110192, teNormal, "SP", "https://SVRS/evento", LayNFeEvento},
      {teEPECNFe, teNormal, "SP", "https://SP/epec", LayNFCeEPEC},
      {teEPECNFe, teNormal, "PR", "https://AN/evento", LayNFeEventoAN},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.url);
    teste::TNFeTeste nfe;
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    // teSVCAN moves a cancellation to the SVC-AN section instead of the state's.
    nfe.Configuracoes().Geral().FormaEmissao = c.emissao;
    nfe.Configuracoes().WebServices().SetUF(c.uf);
    std::string tabela;
    // Every authoriser gets both an event URL and an EPEC URL that name it, so the chosen URL
    // shows which section and which service were picked.
    for (const char* autorizador : {"SP", "SVC-AN", "AN", "SVRS"})
      tabela += std::string("[NFCe_") + autorizador + "_H]\nRecepcaoEvento_4.00=https://" +
                autorizador + "/evento\nEventoEPEC_4.00=https://" + autorizador + "/epec\n";
    nfe.UsarTabelaServicos(tabela);
    TEventoNFe eventos;
    // The homologation environment makes the lookup use the "_H" sections.
    NovoEvento(eventos, c.tipo).tpAmb = taHomologacao;
    TEnvioRoteado envio(&nfe, eventos);
    // Only the routing step runs: nothing is signed or sent.
    envio.DefinirURL();
    EXPECT_EQ(envio.URL, c.url);
    EXPECT_EQ(envio.Layout, c.layout);
    // The table keys say 4.00, but the version taken is 1.00.
    EXPECT_EQ(envio.VersaoServico, "1.00");  // the events' own layout
  }
}

}  // namespace
}  // namespace orv

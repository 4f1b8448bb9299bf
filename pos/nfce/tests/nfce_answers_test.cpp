// Every answer of the tax authority through the NFC-e road, against the
// SEFAZ stand-in over TLS: a refused note built again from the corrected
// sale with the same number; a note whose number is another's given a new
// one; a denial stored for good; a lost answer, or none, followed by a
// question about the key; an answer with another note's protocol stored
// never; what the operator reads each time. No number ever
// holds two notes: the stand-in's record has the sale's key for its number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/dfe/access_key.h"
#include "pos/nfce/stored_sale_nfce.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kConsulta = "/ws/" + kServicoConsulta;
const std::string kEmitirDepois = "emita a NFC-e depois pela lista de vendas, em \"Gerar NFC-e da venda\".";
const std::string kCPFIrregular = "111.444.777-35";  // the stand-in denies its notes

orv::TDateTime MinutosAtras(int minutos) { return orv::Now() - minutos / (24.0 * 60); }

class RespostasDaSefazTest : public EmissaoNFCeTest {
 public:
  // What the tables of cases below reach.
  using EmissaoNFCeTest::Emissor;
  using EmissaoNFCeTest::Executar;
  using EmissaoNFCeTest::MudarEnderecos;
  using EmissaoNFCeTest::Parametro;
  using EmissaoNFCeTest::Pasta;
  orv::teste::TSefazSimulada& Sefaz() { return *sefaz; }

 protected:
  void SetUp() override {
    EmissaoNFCeTest::SetUp();
    if (HasFatalFailure()) return;
    sefaz->JanelaDeEmissao(5 * 60);
  }

  // Issues the sale's NFC-e; the operator expects what `roteiro` says.
  void Emitir(int32_t nr, std::vector<TPasso> roteiro = {}) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    Emissor().EmitirNFCe(nr);
    OperadorDoTeste().Conferir();
  }
  // Requests to the authorisation service that carried this key.
  int EnviosDaChave(const std::string& chave) {
    int n = 0;
    for (const auto& p : sefaz->Pedidos())
      n += p.Caminho == kAutorizacao && p.Corpo.find("Id=\"NFe" + chave + "\"") != std::string::npos;
    return n;
  }
  // The sale holds the authority's protocol (cStat) for note `numero`, and
  // the authority's record has this sale's key, the only one, for it.
  void ConferirNumero(int32_t nr, const std::string& numero, int cStat = 100) {
    const std::string chave = Coluna(nr, "CHAVENFCE");
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(Coluna(nr, "NRO_NFCE"), numero);
    EXPECT_EQ(chave.substr(25, 9), std::string(9 - numero.size(), '0') + numero);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO").size(), 15u);
    EXPECT_THAT(Coluna(nr, "XML"), HasSubstr("<cStat>" + std::to_string(cStat) + "</cStat>"));
    ConferirNumeroNaSefaz(chave, cStat);
  }
};

// A refusal keeps the number; what was wrong is set right and the next try
// builds the note again from the sale, with a new key, and it is authorised.
struct TRecusa {
  const char* nome;
  std::function<void(RespostasDaSefazTest&)> antes, corrigir;
  const char* cpf;
  const char* resposta;  // cStat and text, as the operator reads them
};

class RecusaTest : public RespostasDaSefazTest, public ::testing::WithParamInterface<TRecusa> {};

TEST_P(RecusaTest, CorrigidaEAutorizadaComOMesmoNumero) {
  const TRecusa& c = GetParam();
  c.antes(*this);
  const int32_t nr = VendaFechada({{"DINHEIRO", 18}}, c.cpf);
  Emitir(nr, {Mensagem("Erro: ", std::string("A SEFAZ recusou a NFC-e nº 42 (") + c.resposta +
                                      "). A venda foi gravada; corrija o que a SEFAZ apontou e emita a NFC-e de "
                                      "novo pela lista de vendas, em \"Gerar NFC-e da venda\": a nota será gerada "
                                      "outra vez, com o mesmo número.")});
  const std::string recusada = Coluna(nr, "ARQUIVOXML");
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  EXPECT_EQ(Coluna(nr, "CHAVENFCE"), "");
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  EXPECT_EQ(Coluna(nr, "EVENTO"), std::string(c.resposta).substr(6));
  EXPECT_EQ(Impressoes, 0);

  c.corrigir(*this);
  Emitir(nr);
  ConferirNumero(nr, "42");
  EXPECT_EQ(Impressoes, 1);
  EXPECT_EQ(UltimaNFCe(), "42");
  // The refused note stays beside the authorised one, for the record.
  EXPECT_TRUE(std::filesystem::exists(recusada));
  EXPECT_NE(Coluna(nr, "ARQUIVOXML"), recusada);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaTest,
    ::testing::Values(
        TRecusa{"CPFErrado", [](RespostasDaSefazTest&) {},
                [](RespostasDaSefazTest& t) { t.Executar("UPDATE VENDAMANUAL SET CPF_CONSUMIDOR = '123.456.789-09'"); },
                "123.456.789-00", "237 - Rejeição: CPF do destinatário inválido"},
        // The clock was behind: the authority refuses the emission time.
        TRecusa{"EmissaoForaDaJanela", [](RespostasDaSefazTest& t) { t.Emissor().Relogio = [] { return MinutosAtras(10); }; },
                [](RespostasDaSefazTest& t) { t.Emissor().Relogio = nullptr; }, "123.456.789-09",
                "704 - Rejeição: NFC-e com Data-Hora de emissão atrasada"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Number 42 was used by another note the authority holds (a backup put
// back): the sale is refused with 539, takes 43 and is authorised.
TEST_F(RespostasDaSefazTest, NumeroDeOutraNotaDaUmNumeroNovo) {
  const int32_t outra = VendaFechada();
  Emitir(outra);
  const std::string chaveDaOutra = Coluna(outra, "CHAVENFCE");
  Executar("UPDATE VENDAMANUAL SET NRO_NFCE = NULL, CHAVENFCE = NULL, PROTOCOLO = NULL");
  Parametro("NRULTIMANFCE", "41");

  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith("A SEFAZ recusou a NFC-e nº 42 (539 - Rejeição: Duplicidade de NF-e com "
                                            "diferença na Chave de Acesso [chNFe: " + chaveDaOutra +
                                            "]). O número 42 já é de outra nota: a venda foi gravada e receberá um "
                                            "número novo ao emitir a NFC-e de novo pela lista de vendas, em \"Gerar "
                                            "NFC-e da venda\"."))});
  EXPECT_EQ(Coluna(nr, "COALESCE(NRO_NFCE, 0)"), "0");
  EXPECT_EQ(Coluna(nr, "CHAVENFCE"), "");

  Emitir(nr);
  ConferirNumero(nr, "43");
  EXPECT_EQ(UltimaNFCe(), "43");
  EXPECT_EQ(sefaz->NumerosUsados().at(chaveDaOutra.substr(6, 28)).Chave, chaveDaOutra);
}

// Denied: stored with its protocol, the operator told, never tried again,
// and the sales list says so; whether the answer came at once or was lost
// and asked for.
TEST_F(RespostasDaSefazTest, DenegadaGuardadaENuncaTentadaDeNovo) {
  for (const bool perdida : {false, true}) {
    SCOPED_TRACE(perdida ? "resposta perdida" : "resposta na hora");
    const int32_t nr = VendaFechada({{"DINHEIRO", 18}}, kCPFIrregular);
    const std::string numero = perdida ? "43" : "42";
    const std::string denegada = "A SEFAZ denegou a NFC-e nº " + numero +
                                 " (302 - Uso Denegado: Irregularidade fiscal do destinatário). A denegação foi "
                                 "gravada com a venda, protocolo ";
    if (perdida) {
      MudarEnderecos([](const std::string& url) { return url + "/perdida"; });
      Emitir(nr, {Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ (a SEFAZ respondeu com o erro "
                                                "HTTP 504). A venda foi gravada; " + kEmitirDepois))});
      EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
      sefaz->Configurar(Emissor().OrvNFe1());
    }
    Emitir(nr, {Mensagem("Erro: ", ::testing::AllOf(StartsWith(denegada),
                                                    HasSubstr("; o número " + numero +
                                                              " fica usado e esta venda não terá outra NFC-e.")))});
    ConferirNumero(nr, numero, 302);
    EXPECT_EQ(Coluna(nr, "EVENTO"), "Uso Denegado: Irregularidade fiscal do destinatário");

    // Issued again, or reached from the sales list: said so, nothing sent.
    const size_t pedidos = sefaz->Pedidos().size();
    Emitir(nr);
    const std::string jaDenegada = "A SEFAZ denegou a NFC-e nº " + numero + " desta venda, protocolo " +
                                   Coluna(nr, "PROTOCOLO") + ": o número fica usado e esta venda não terá outra NFC-e.";
    OperadorDoTeste().Roteiro({Mensagem("Atenção", jaDenegada), Mensagem("Atenção", jaDenegada)});
    GerarNFCeDaVenda(Emissor(), Modulo(), nr);
    EXPECT_FALSE(NFCeAutorizada(Emissor(), Modulo(), nr, "Essa venda é manual, e não fiscal"));
    OperadorDoTeste().Conferir();
    EXPECT_EQ(sefaz->Pedidos().size(), pedidos);
    EXPECT_EQ(UltimaNFCe(), numero);
  }
  EXPECT_EQ(Impressoes, 0);
}

// The authority never got the note and its emission time has left the
// window meanwhile: asked about the key first, then built again with the
// same number and a new emission time, never sent as it was.
TEST_F(RespostasDaSefazTest, SemRespostaForaDaJanelaGeradaDeNovo) {
  Emissor().Relogio = [] { return MinutosAtras(10); };
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ (a SEFAZ respondeu com o erro HTTP "
                                            "503). A venda foi gravada; " + kEmitirDepois +
                                            "\n\nDetalhe técnico: Erro Interno: 0\nErro HTTP: 503\n"))});
  const std::string antiga = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(antiga.size(), 44u);

  sefaz->Esquecer(kAutorizacao);
  Emissor().Relogio = nullptr;
  Emitir(nr);
  ConferirNumero(nr, "42");
  EXPECT_NE(Coluna(nr, "CHAVENFCE"), antiga);
  EXPECT_EQ(EnviosDaChave(antiga), 1);
  EXPECT_EQ(UltimaNFCe(), "42");
  EXPECT_EQ(Impressoes, 1);
}

// The authority cannot be reached: the operator reads why, that the sale is
// kept, and where to issue the note later; the transport's words follow.
struct TSemConexao {
  const char* nome;
  std::function<void(RespostasDaSefazTest&)> quebrar;
  const char* causa;
  const char* detalhe;
};

class SemConexaoTest : public RespostasDaSefazTest, public ::testing::WithParamInterface<TSemConexao> {};

TEST_P(SemConexaoTest, DizOQueHouveEOQueFazer) {
  GetParam().quebrar(*this);
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith(std::string("Não foi possível falar com a SEFAZ (") + GetParam().causa +
                                            "). A venda foi gravada; " + kEmitirDepois + "\n\nDetalhe técnico: " +
                                            GetParam().detalhe))});
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  EXPECT_EQ(Coluna(nr, "CHAVENFCE").size(), 44u);
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SemConexaoTest,
    ::testing::Values(
        TSemConexao{"Recusada",
                    [](RespostasDaSefazTest& t) {
                      t.MudarEnderecos([](const std::string& url) { return "https://127.0.0.1:1" + url.substr(url.find("/ws/")); });
                    },
                    "conexão recusada", "Erro Interno: 7\nErro HTTP: 0\nURL: https://127.0.0.1:1/ws/"},
        TSemConexao{"TempoEsgotado",
                    [](RespostasDaSefazTest& t) {
                      t.Emissor().OrvNFe1().Configuracoes().WebServices().SetTimeOut(1000);
                      t.Sefaz().Responder(kAutorizacao, orv::teste::TRespostaServidor::Atrasada(3, ""));
                      t.Sefaz().Responder(kConsulta, orv::teste::TRespostaServidor::Atrasada(3, ""));
                    },
                    "tempo de espera esgotado", "Erro Interno: 28\n"},
        TSemConexao{"Derrubada",
                    [](RespostasDaSefazTest& t) {
                      t.Sefaz().Responder(kAutorizacao, orv::teste::TRespostaServidor::Derrubada());
                      t.Sefaz().Responder(kConsulta, orv::teste::TRespostaServidor::Derrubada());
                    },
                    "a conexão foi fechada sem resposta", "Erro Interno: 52\n"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The counter set back below numbers sales hold (by hand, or a database put
// back): the sale takes the first number above it that no sale holds, the
// counter moves there and the operator is told; a gap is used.
TEST_F(RespostasDaSefazTest, ContadorAtrasadoDaOPrimeiroNumeroLivre) {
  for (int i = 0; i < 2; ++i) Emitir(VendaFechada());  // 42 and 43
  const int32_t comNumero = VendaFechada();
  Executar("UPDATE VENDAMANUAL SET NRO_NFCE = 45 WHERE NRVENDA = " + std::to_string(comNumero));
  Parametro("NRULTIMANFCE", "41");
  const auto atrasado = [](const char* contador, const char* numero) {
    return Mensagem("Atenção", std::string("O contador de NFC-e (parâmetro NRULTIMANFCE) estava em ") + contador +
                                   ", atrás de números que outras vendas já têm: esta venda recebeu o número " +
                                   numero + ", o primeiro livre, e o contador foi acertado para ele.");
  };
  const int32_t naLacuna = VendaFechada();
  Emitir(naLacuna, {atrasado("41", "44")});
  ConferirNumero(naLacuna, "44");
  EXPECT_EQ(UltimaNFCe(), "44");

  const int32_t depois = VendaFechada();
  Emitir(depois, {atrasado("44", "46")});
  ConferirNumero(depois, "46");
  EXPECT_EQ(UltimaNFCe(), "46");

  // A counter in step says nothing.
  const int32_t seguinte = VendaFechada();
  Emitir(seguinte);
  ConferirNumero(seguinte, "47");
}

// Storing what became of the note fails (the database refuses the write):
// the operator reads what really happened, with the database's error, and
// the next try goes on from what the row still holds.
struct TGravacaoQueFalha {
  const char* nome;
  std::string cpf;
  std::function<void(RespostasDaSefazTest&, int32_t nr)> antes;  // before the first try
  std::string mensagem;                                           // up to the database's error
  std::vector<TPasso> depois;                                     // the next try, the write allowed
  int cStat;                                                      // what the sale holds then (0: no protocol)
};

class GravacaoQueFalhaTest : public RespostasDaSefazTest, public ::testing::WithParamInterface<TGravacaoQueFalha> {
 protected:
  void SetUp() override {
    RespostasDaSefazTest::SetUp();
    if (HasFatalFailure()) return;
    // Any write of the sale's status text fails while the switch is on.
    Executar("CREATE EXCEPTION E_GRAVACAO_TESTE 'gravacao recusada pelo teste'");
    Executar("CREATE TRIGGER VENDAMANUAL_FALHA_TESTE FOR VENDAMANUAL BEFORE UPDATE AS BEGIN "
             "IF (NEW.EVENTO IS DISTINCT FROM OLD.EVENTO AND EXISTS (SELECT 1 FROM CONFIGURACOES "
             "WHERE NOPARAMETRO = 'FALHAR_GRAVACAO_TESTE')) THEN EXCEPTION E_GRAVACAO_TESTE; END");
  }
  void FalharGravacao(bool falhar) {
    Executar(falhar ? "INSERT INTO CONFIGURACOES (NOPARAMETRO, VALORPARAMETRO) VALUES ('FALHAR_GRAVACAO_TESTE', 'S')"
                    : "DELETE FROM CONFIGURACOES WHERE NOPARAMETRO = 'FALHAR_GRAVACAO_TESTE'");
  }
};

const std::string kRecusaCPF = "237 - Rejeição: CPF do destinatário inválido";
const std::string kDenegacao = "302 - Uso Denegado: Irregularidade fiscal do destinatário";

TEST_P(GravacaoQueFalhaTest, DizOQueHouveEANovaTentativaSegue) {
  const TGravacaoQueFalha& c = GetParam();
  const int32_t nr = VendaFechada({{"DINHEIRO", 18}}, c.cpf);
  c.antes(*this, nr);
  FalharGravacao(true);
  Emitir(nr, {Mensagem("Erro: ", ::testing::AllOf(StartsWith(c.mensagem + "\n\n"),
                                                   ::testing::EndsWith("\n\nDetalhe técnico: exception 1 - "
                                                                       "E_GRAVACAO_TESTE - gravacao recusada pelo "
                                                                       "teste - At trigger 'VENDAMANUAL_FALHA_TESTE' "
                                                                       "line: 1, col: 213")))});
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  EXPECT_EQ(Impressoes, 0);

  FalharGravacao(false);
  Emitir(nr, c.depois);
  if (c.cStat) ConferirNumero(nr, "42", c.cStat);
  else EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  EXPECT_EQ(UltimaNFCe(), "42");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, GravacaoQueFalhaTest,
    ::testing::Values(
        TGravacaoQueFalha{"Autorizada", "123.456.789-09", [](RespostasDaSefazTest&, int32_t) {},
                          "A SEFAZ autorizou a NFC-e nº 42, mas ela não pôde ser gravada com a venda. Emita a "
                          "NFC-e de novo pela lista de vendas, em \"Gerar NFC-e da venda\": a SEFAZ será consultada "
                          "pela chave e a nota, gravada, sem outro número.",
                          {}, 100},
        TGravacaoQueFalha{"Recusada", "123.456.789-00", [](RespostasDaSefazTest&, int32_t) {},
                          "A SEFAZ recusou a NFC-e nº 42 (" + kRecusaCPF +
                              "), mas a recusa não pôde ser gravada com a venda. Emita a NFC-e de novo pela lista "
                              "de vendas, em \"Gerar NFC-e da venda\": a SEFAZ será consultada pela chave antes de "
                              "a nota ser enviada outra vez, e uma nova recusa, gravada.",
                          {Mensagem("Erro: ", StartsWith("A SEFAZ recusou a NFC-e nº 42 (" + kRecusaCPF +
                                                         "). A venda foi gravada; corrija"))},
                          0},
        TGravacaoQueFalha{"Denegada", kCPFIrregular, [](RespostasDaSefazTest&, int32_t) {},
                          "A SEFAZ denegou a NFC-e nº 42 (" + kDenegacao +
                              "), mas a denegação não pôde ser gravada com a venda. Emita a NFC-e de novo pela "
                              "lista de vendas, em \"Gerar NFC-e da venda\": a SEFAZ será consultada pela chave e "
                              "a denegação, gravada; o número 42 fica usado e esta venda não terá outra NFC-e.",
                          {Mensagem("Erro: ", StartsWith("A SEFAZ denegou a NFC-e nº 42 (" + kDenegacao +
                                                         "). A denegação foi gravada com a venda"))},
                          302},
        // The note is signed and stored, then cannot be checked against its
        // schema (missing from the folder): nothing goes out.
        TGravacaoQueFalha{"NaoEnviada", "123.456.789-09",
                          [](RespostasDaSefazTest& t, int32_t) {
                            const std::filesystem::path schemas = t.Pasta() / "schemas-sem-nfe";
                            std::filesystem::copy(kSchemasNFCe, schemas);
                            for (const char* schema : {"nfe_v4.00.xsd", "enviNFe_v4.00.xsd"})
                              std::filesystem::remove(schemas / schema);
                            t.Parametro("PASTASCHEMASNFCE", schemas.string());
                          },
                          "A NFC-e nº 42 não foi enviada à SEFAZ, e isso não pôde ser gravado com a venda. Corrija "
                          "o problema e emita a NFC-e de novo pela lista de vendas, em \"Gerar NFC-e da venda\": "
                          "a SEFAZ será consultada pela chave antes de a nota ser enviada.\n\nMotivo: Falha na "
                          "validação dos dados da nota: 42",
                          {Mensagem("Atenção", StartsWith("A NFC-e não foi gerada e nada foi enviado à SEFAZ."))},
                          0}),
    [](const auto& info) { return std::string(info.param.nome); });

// What the operator reads when the authority's answer is no decision on the
// note: the HTTP status with the SOAP fault's own words (never the
// envelope), an answer that came but could not be read, a server the roots
// do not trust (naming the roots' setting and its file).
struct TSemDecisao {
  const char* nome;
  std::function<void(RespostasDaSefazTest&)> quebrar;
  std::function<testing::Matcher<const std::string&>(RespostasDaSefazTest&)> mensagem;
};

class RespostaSemDecisaoTest : public RespostasDaSefazTest,
                               public ::testing::WithParamInterface<TSemDecisao> {};

TEST_P(RespostaSemDecisaoTest, DizOQueChegou) {
  GetParam().quebrar(*this);
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", GetParam().mensagem(*this))});
  EXPECT_EQ(Coluna(nr, "CHAVENFCE").size(), 44u);
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
}

std::string FalhaSoap(const std::string& soap, const std::string& falha) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + soap + "\"><soap:Body>" + falha +
         "</soap:Body></soap:Envelope>";
}

std::string SemConexao(const std::string& causa, const std::string& detalhe) {
  return "Não foi possível falar com a SEFAZ (" + causa + "). A venda foi gravada; " + kEmitirDepois +
         "\n\nDetalhe técnico: " + detalhe;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RespostaSemDecisaoTest,
    ::testing::Values(
        TSemDecisao{
            "FalhaSoap12",
            [](RespostasDaSefazTest& t) {
              t.Sefaz().Responder(
                  kAutorizacao,
                  {500,
                   FalhaSoap("http://www.w3.org/2003/05/soap-envelope",
                             "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
                             "<soap:Text xml:lang=\"pt\">Serviço paralisado &amp; sem previsão</soap:Text>"
                             "</soap:Reason></soap:Fault>"),
                   {{"Content-Type", "application/soap+xml; charset=utf-8"}}});
            },
            [](RespostasDaSefazTest& t) {
              return SemConexao("a SEFAZ respondeu com o erro HTTP 500: Serviço paralisado & sem previsão",
                                "Erro Interno: 0\nErro HTTP: 500\nURL: " + t.Sefaz().URLServico(kServicoAutorizacao));
            }},
        TSemDecisao{
            "FalhaSoap11",
            [](RespostasDaSefazTest& t) {
              t.Sefaz().Responder(kAutorizacao,
                                  {500,
                                   FalhaSoap("http://schemas.xmlsoap.org/soap/envelope/",
                                             "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was "
                                             "unable to process request</faultstring></soap:Fault>"),
                                   {{"Content-Type", "text/xml; charset=utf-8"}}});
            },
            [](RespostasDaSefazTest& t) {
              return SemConexao("a SEFAZ respondeu com o erro HTTP 500: Server was unable to process request",
                                "Erro Interno: 0\nErro HTTP: 500\nURL: " + t.Sefaz().URLServico(kServicoAutorizacao));
            }},
        TSemDecisao{
            "Ilegivel",
            [](RespostasDaSefazTest& t) {
              t.Sefaz().Responder(kAutorizacao, {200, "<html><body>Manutenção</body></html>",
                                                 {{"Content-Type", "text/html; charset=utf-8"}}});
            },
            [](RespostasDaSefazTest&) {
              return "A SEFAZ respondeu sobre a NFC-e nº 42, mas a resposta não pôde ser lida. A venda foi gravada; " +
                     kEmitirDepois +
                     " A SEFAZ será consultada pela chave antes de a nota ser enviada outra vez.\n\nDetalhe técnico: "
                     "Erro ao obter resposta do webservice.";
            }},
        TSemDecisao{
            "ServidorDeOutraAC",
            [](RespostasDaSefazTest& t) {
              t.Parametro("CAMINHODOARQUIVOCA", orv::teste::CaminhoCertificadoTeste("outra-ca.crt"));
            },
            [](RespostasDaSefazTest&) {
              return StartsWith(
                  "Nada foi enviado à SEFAZ: o certificado do servidor dela não é reconhecido pelas autoridades "
                  "certificadoras do arquivo \"" +
                  orv::teste::CaminhoCertificadoTeste("outra-ca.crt") +
                  "\", do parâmetro CAMINHODOARQUIVOCA. A venda foi gravada; ponha nesse arquivo as autoridades "
                  "certificadoras da SEFAZ (ICP-Brasil), ou no parâmetro o arquivo que as tem, e então emita a "
                  "NFC-e pela lista de vendas, em \"Gerar NFC-e da venda\".\n\nDetalhe técnico: Erro Interno: 60");
            }},
        TSemDecisao{
            "ServidorSemArquivoDeAC", [](RespostasDaSefazTest& t) { t.Parametro("CAMINHODOARQUIVOCA", ""); },
            [](RespostasDaSefazTest&) {
              return StartsWith(
                  "Nada foi enviado à SEFAZ: o certificado do servidor dela não é reconhecido pelas autoridades "
                  "certificadoras do sistema, e o parâmetro CAMINHODOARQUIVOCA está vazio. A venda foi gravada; "
                  "informe nesse parâmetro o arquivo das autoridades certificadoras da SEFAZ (ICP-Brasil), e então "
                  "emita a NFC-e pela lista de vendas, em \"Gerar NFC-e da venda\".\n\nDetalhe técnico: Erro "
                  "Interno: 60");
            }}),
    [](const auto& info) { return std::string(info.param.nome); });

// The question about a pending note cannot even be made (no schemas to
// check it against): said as such, not as a failure to reach the authority.
TEST_F(RespostasDaSefazTest, ConsultaQueNaoSaiDizPorQue) {
  const int32_t nr = VendaFechada();
  Emissor().PrepararNFCe(nr);
  const std::string pasta = (Pasta() / "sem-schemas").string();
  Parametro("PASTASCHEMASNFCE", pasta);
  Emitir(nr, {Mensagem("Erro: ", "O pedido à SEFAZ sobre a NFC-e nº 42 não pôde ser montado, e nada foi enviado. A "
                                 "venda foi gravada; corrija o problema e " + kEmitirDepois +
                                     "\n\nMotivo: Nenhum arquivo de Schema encontrado na pasta: \n" + pasta + "/")});
  EXPECT_TRUE(sefaz->Pedidos().empty());
  EXPECT_EQ(Coluna(nr, "CHAVENFCE").size(), 44u);
}

// An answer whose protocol is another note's: a query answering
// "authorised" with the protocol of another issuer's key, or of the sale's
// key with a digest value that is not the note's; a denial, at once, of
// another key. Nothing is stored, the operator reads that the answer was not
// about this note, and the next try asks again and gets the note authorised.
struct TProtocoloAlheio {
  const char* nome;
  std::string caminho;  // the service whose answer brings it
  // The answer, from the note's key and its signature's digest.
  std::function<orv::teste::TRespostaServidor(const std::string& chave, const std::string& digest)> resposta;
  // How the message says whose protocol it is.
  std::function<std::string(const std::string& chave)> deQuem;
};

class ProtocoloAlheioTest : public RespostasDaSefazTest, public ::testing::WithParamInterface<TProtocoloAlheio> {};

const std::string kProtocoloAlheio = "135260000000999";
const std::string kDigestAlheio = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";

TEST_P(ProtocoloAlheioTest, NadaGuardadoEPerguntadoDeNovo) {
  const TProtocoloAlheio& c = GetParam();
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  sefaz->Responder(kConsulta, orv::teste::TRespostaServidor::Derrubada());
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ (a SEFAZ respondeu com o erro HTTP "
                                            "503)."))});
  const std::string chave = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(chave.size(), 44u);
  const std::string xml = Coluna(nr, "XML");
  const std::string assinada = Modulo().NotaAssinadaDaVenda(nr, chave);
  const size_t inicio = assinada.find("<DigestValue>") + 13;
  const std::string digest = assinada.substr(inicio, assinada.find("</DigestValue>") - inicio);
  ASSERT_EQ(digest.size(), 28u);
  sefaz->Esquecer(kAutorizacao);
  sefaz->Esquecer(kConsulta);

  sefaz->Responder(c.caminho, c.resposta(chave, digest));
  Emitir(nr, {Mensagem("Erro: ", "A SEFAZ respondeu sobre a NFC-e nº 42, de chave " + chave + ", com o protocolo " +
                                      kProtocoloAlheio + ", " + c.deQuem(chave) +
                                      ": a resposta não é sobre esta nota. Nada foi gravado e a venda continua à "
                                      "espera da resposta da SEFAZ; " + kEmitirDepois +
                                      " A SEFAZ será consultada outra vez. Se a resposta se repetir, procure o "
                                      "suporte.")});
  EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  EXPECT_EQ(Coluna(nr, "XML"), xml);
  EXPECT_EQ(Texto("SELECT COALESCE(SITUACAO, '') FROM CHAVES_NFCE WHERE CHAVE = '" + chave + "'"), "");
  EXPECT_EQ(Impressoes, 0);

  sefaz->Esquecer(c.caminho);
  Emitir(nr);
  ConferirNumero(nr, "42");
  EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
  EXPECT_NE(Coluna(nr, "PROTOCOLO"), kProtocoloAlheio);
  EXPECT_EQ(Impressoes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ProtocoloAlheioTest,
    ::testing::Values(
        TProtocoloAlheio{"ConsultaComChaveDeOutroEmitente", kConsulta,
                         [](const std::string& chave, const std::string& digest) {
                           return ConsultaComProtocolo(chave, 100, "Autorizado o uso da NF-e",
                                                       ProtNFe(ChaveDeOutroEmitente(chave), 100,
                                                               "Autorizado o uso da NF-e", kProtocoloAlheio, digest));
                         },
                         [](const std::string& chave) { return "que é da chave " + ChaveDeOutroEmitente(chave); }},
        TProtocoloAlheio{"ConsultaComOutroDigest", kConsulta,
                         [](const std::string& chave, const std::string&) {
                           return ConsultaComProtocolo(
                               chave, 100, "Autorizado o uso da NF-e",
                               ProtNFe(chave, 100, "Autorizado o uso da NF-e", kProtocoloAlheio, kDigestAlheio));
                         },
                         [](const std::string&) {
                           return "da chave desta nota, mas com o resumo digital (digVal) \"" + kDigestAlheio +
                                  "\", que não é o da nota assinada";
                         }},
        TProtocoloAlheio{"DenegacaoDeOutraChave", kAutorizacao,
                         [](const std::string& chave, const std::string& digest) {
                           return LoteProcessado(ProtNFe(ChaveDeOutroEmitente(chave), 302,
                                                         "Uso Denegado: Irregularidade fiscal do destinatário",
                                                         kProtocoloAlheio, digest));
                         },
                         [](const std::string& chave) { return "que é da chave " + ChaveDeOutroEmitente(chave); }}),
    [](const auto& info) { return std::string(info.param.nome); });

// A wrong CSC (464): the refusal names the issuer's CSC settings of the
// environment in use and the id the note took.
TEST_F(RespostasDaSefazTest, CSCErradoDizOndeConferir) {
  const std::string motivo = "Rejeição: Código Hash no QR-Code difere do calculado";
  sefaz->Responder(kAutorizacao, LoteComRecusa(464, motivo));
  Emitente("IDCSC_HOMOLOGACAO", "000003");
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", "A SEFAZ recusou a NFC-e nº 42 (464 - " + motivo +
                                      "). O CSC da nota não confere com o que a SEFAZ tem para o emitente: confira o "
                                      "CSC de homologação do emitente, o identificador na coluna IDCSC_HOMOLOGACAO (a "
                                      "nota usou \"000003\") e o código com \"definir-segredo CSC_HOMOLOGACAO\". A "
                                      "venda foi gravada; corrija o que a SEFAZ apontou e emita a NFC-e de novo pela "
                                      "lista de vendas, em \"Gerar NFC-e da venda\": a nota será gerada outra vez, com "
                                      "o mesmo número.")});
  EXPECT_EQ(Coluna(nr, "EVENTO"), motivo);
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
}

}  // namespace
}  // namespace pdv::teste

// A sale's NFC-e keeps every key it had, each with its note as signed, in
// the database: against the SEFAZ stand-in over TLS, a note the authority
// authorised late becomes the sale's note when a later one is told its
// number is taken (539, 562, 613, 216), never a second note for the sale; a
// query answer the road does not know, about the sale's key or an earlier
// one, leaves the sale pending, with no new number, and is asked again;
// a note whose file was lost or damaged is stored and sent from the
// database, its file written again; one whose file cannot be written at all
// goes out all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kConsulta = "/ws/" + kServicoConsulta;

orv::TDateTime DaquiAMinutos(int minutos) { return orv::Now() + minutos / (24.0 * 60); }

class ChavesDaVendaTest : public EmissaoNFCeTest {
 public:
  orv::teste::TSefazSimulada& Sefaz() { return *sefaz; }
  using EmissaoNFCeTest::MudarEnderecos;

 protected:
  void Emitir(int32_t nr, std::vector<TPasso> roteiro = {}) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    Emissor().EmitirNFCe(nr);
    OperadorDoTeste().Conferir();
  }
  // The sale's keys as kept: key -> situation ("" while unknown).
  std::map<std::string, std::string> Chaves(int32_t nr) {
    std::map<std::string, std::string> chaves;
    for (const TChaveNFCe& c : Modulo().ChavesNFCeDaVenda(nr)) chaves[c.CHAVE] = c.SITUACAO;
    return chaves;
  }
  // Every note the authority authorised is held, with its protocol, by a sale.
  void ConferirNenhumaAutorizadaSemVenda() {
    for (const auto& [numero, usado] : sefaz->NumerosUsados()) {
      if (usado.cStat != 100) continue;
      EXPECT_EQ(Texto("SELECT COUNT(*) FROM VENDAMANUAL WHERE PROTOCOLO IS NOT NULL AND CHAVENFCE = '" +
                      usado.Chave + "'"),
                "1")
          << "nº " << numero << ", chave " << usado.Chave;
    }
  }
  // The sale's first note is authorised and its answer lost, while queries
  // say the authority never got it (217); the program starts again past the
  // window. Its key.
  std::string PrimeiraSemRespostaForaDaJanela(int32_t nr) {
    MudarEnderecos([](const std::string& url) {
      return url.find(kServicoAutorizacao) != std::string::npos ? url + "/perdida" : url;
    });
    sefaz->ConsultaRespondendo(217, "Rejeição: NF-e não consta na base de dados da SEFAZ");
    Emitir(nr, {Mensagem("Erro: ", HasSubstr("504"))});
    ReiniciarPrograma();
    Emissor().Relogio = [] { return DaquiAMinutos(10); };
    return Coluna(nr, "CHAVENFCE");
  }
  // The note the row names in its file holds the key's note with its protocol.
  void ConferirArquivoProcessado(int32_t nr) {
    const std::string arquivo = LerArquivo(Coluna(nr, "ARQUIVOXML"));
    EXPECT_THAT(arquivo, HasSubstr("<nfeProc"));
    EXPECT_THAT(arquivo, HasSubstr("Id=\"NFe" + Coluna(nr, "CHAVENFCE") + "\""));
    EXPECT_THAT(arquivo, HasSubstr("<nProt>" + Coluna(nr, "PROTOCOLO") + "</nProt>"));
  }
};

// The first note reaches the authority, which is still busy with it when the
// answer is lost and the query fails; past the window the next try finds it
// "not there" (217), and the authority authorises it right then. The note
// built again with the same number is told the number is taken, at once
// (539) or by the query after its send was lost before the authority took
// it (562, 613 naming the first key; 216 naming none): the first note is the
// sale's, with its protocol; the second is recorded as never authorised.
struct TTardia {
  const char* nome;
  std::function<void(ChavesDaVendaTest&)> segundaTentativa;
  int pedidosDeAutorizacao;
};

class AutorizacaoTardiaTest : public ChavesDaVendaTest, public ::testing::WithParamInterface<TTardia> {};

TEST_P(AutorizacaoTardiaTest, ChaveAnteriorAutorizadaEANotaDaVenda) {
  MudarEnderecos([](const std::string& url) {
    return url.find(kServicoAutorizacao) != std::string::npos ? url + "/tardia" : url;
  });
  sefaz->Responder(kConsulta, orv::teste::TRespostaServidor::Derrubada());
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ ("))});
  const std::string primeira = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(primeira.size(), 44u);
  EXPECT_TRUE(sefaz->NumerosUsados().empty());

  sefaz->Esquecer(kConsulta);
  sefaz->Configurar(Emissor().OrvNFe1());
  Emissor().Relogio = [] { return DaquiAMinutos(10); };
  GetParam().segundaTentativa(*this);
  Emitir(nr);  // no dialog: the late answer is taken as it comes

  ConferirAutorizada(nr, primeira);
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  EXPECT_THAT(Coluna(nr, "XML"), HasSubstr("<nfeProc"));
  ConferirArquivoProcessado(nr);
  const auto chaves = Chaves(nr);
  ASSERT_EQ(chaves.size(), 2u);
  for (const auto& [chave, situacao] : chaves)
    EXPECT_EQ(situacao, chave == primeira ? "AUTORIZADA" : "NAO AUTORIZADA") << chave;
  ConferirNenhumaAutorizadaSemVenda();
  EXPECT_EQ(UltimaNFCe(), "42");
  EXPECT_EQ(PedidosDeAutorizacao(), GetParam().pedidosDeAutorizacao);
  EXPECT_EQ(Impressoes, 1);

  // Settled: asked again, nothing more is sent.
  const size_t pedidos = sefaz->Pedidos().size();
  Emitir(nr);
  EXPECT_EQ(sefaz->Pedidos().size(), pedidos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AutorizacaoTardiaTest,
    ::testing::Values(TTardia{"NumeroDeOutraNota539", [](ChavesDaVendaTest&) {}, 2},
                      TTardia{"CodigoNumericoDiferente562",
                              [](ChavesDaVendaTest& t) {
                                t.Sefaz().Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
                                t.Sefaz().ConsultaDeNumeroUsado(562);
                              },
                              2},
                      TTardia{"ChaveDiferenteDaExistente613",
                              [](ChavesDaVendaTest& t) {
                                t.Sefaz().Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
                                t.Sefaz().ConsultaDeNumeroUsado(613);
                              },
                              2},
                      TTardia{"ChaveDifereDaCadastrada216",
                              [](ChavesDaVendaTest& t) {
                                t.Sefaz().Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
                                t.Sefaz().ConsultaDeNumeroUsado(216);
                              },
                              2}),
    [](const auto& info) { return std::string(info.param.nome); });

// The query answers a status the road does not know: the sale stays pending
// with its key, the operator reads the status, its text and what to do, and
// nothing is sent; each later try asks again, until the authority's word
// lets the same note go.
TEST_F(ChavesDaVendaTest, SituacaoDesconhecidaDaConsultaPerguntadaDeNovo) {
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  sefaz->ConsultaRespondendo(999, "Rejeição: Erro não catalogado");
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ (a SEFAZ respondeu com o erro HTTP 503)"))});
  const std::string chave = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(chave.size(), 44u);
  sefaz->Esquecer(kAutorizacao);

  const std::string semDecisao =
      "A SEFAZ respondeu à consulta da NFC-e nº 42 com 999 - Rejeição: Erro não catalogado, sem dizer se a "
      "autorizou. A venda foi gravada e a nota não foi enviada de novo; emita a NFC-e depois pela lista de "
      "vendas, em \"Gerar NFC-e da venda\": a SEFAZ será consultada outra vez. Se a resposta se repetir, "
      "procure o suporte com este código.";
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    const size_t consultas = sefaz->Pedidos().size();
    Emitir(nr, {Mensagem("Erro: ", semDecisao)});
    EXPECT_EQ(sefaz->Pedidos().size(), consultas + 1);  // the query, and nothing else
    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  }
  EXPECT_EQ(PedidosDeAutorizacao(), 1);

  sefaz->ConsultaRespondendo(0);
  Emitir(nr);
  ConferirAutorizada(nr, chave);
  EXPECT_EQ(PedidosDeAutorizacao(), 2);
  EXPECT_EQ(Impressoes, 1);
}

// The first note was authorised but its answer lost, and the authority's
// queries said "not there" (217) until the rebuilt note was told its number
// is another's (539, naming no key): the sale gave up the number. Then the
// first key's query answers a status that says nothing of its fate: each try
// says so and takes no new number, sends nothing; once the authority
// confirms the first note, it is the sale's, with its number.
TEST_F(ChavesDaVendaTest, ChaveAnteriorSemDecisaoNaoDaNumeroNovo) {
  const int32_t nr = VendaFechada();
  const std::string primeira = PrimeiraSemRespostaForaDaJanela(nr);
  ASSERT_EQ(primeira.size(), 44u);
  const std::string duplicidade = "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso";
  sefaz->Responder(kAutorizacao, LoteComRecusa(539, duplicidade));
  Emitir(nr, {Mensagem("Erro: ", "A SEFAZ recusou a NFC-e nº 42 (539 - " + duplicidade +
                                     "). O número 42 já é de outra nota: a venda foi gravada e receberá um número "
                                     "novo ao emitir a NFC-e de novo pela lista de vendas, em \"Gerar NFC-e da "
                                     "venda\".")});
  EXPECT_EQ(Coluna(nr, "CHAVENFCE"), "");
  sefaz->Esquecer(kAutorizacao);

  sefaz->ConsultaRespondendo(999, "Rejeição: Erro não catalogado");
  const std::string semDecisao =
      "A SEFAZ respondeu à consulta da NFC-e nº 42 de chave " + primeira +
      ", uma nota anterior desta venda, com 999 - Rejeição: Erro não catalogado, sem dizer se a autorizou. A "
      "venda foi gravada e não terá nota nova enquanto a SEFAZ não disser o que houve com essa; emita a NFC-e "
      "depois pela lista de vendas, em \"Gerar NFC-e da venda\". A SEFAZ será consultada outra vez. Se a "
      "resposta se repetir, procure o suporte com este código.";
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    Emitir(nr, {Mensagem("Erro: ", semDecisao)});
    EXPECT_EQ(UltimaNFCe(), "42");
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
    EXPECT_EQ(PedidosDeAutorizacao(), 2);
  }

  sefaz->ConsultaRespondendo(0);
  Emitir(nr);
  ConferirAutorizada(nr, primeira);
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  EXPECT_EQ(UltimaNFCe(), "42");
  const auto chaves = Chaves(nr);
  ASSERT_EQ(chaves.size(), 2u);
  for (const auto& [chave, situacao] : chaves)
    EXPECT_EQ(situacao, chave == primeira ? "AUTORIZADA" : "NAO AUTORIZADA") << chave;
  ConferirNenhumaAutorizadaSemVenda();
  EXPECT_EQ(PedidosDeAutorizacao(), 2);
  EXPECT_EQ(Impressoes, 1);
}

// A pending sale whose key is in no row of the sale's keys (kept before
// they were, and not copied yet) is built again past the window: the first
// key stays among the sale's keys, as never authorised, beside the new one.
TEST_F(ChavesDaVendaTest, ChaveSemLinhaGuardadaAoGerarDeNovo) {
  const int32_t nr = VendaFechada();
  Emissor().PrepararNFCe(nr);  // never sent
  const std::string primeira = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(primeira.size(), 44u);
  Executar("DELETE FROM CHAVES_NFCE");
  Emissor().Relogio = [] { return DaquiAMinutos(10); };

  Emitir(nr);
  const std::string nova = Coluna(nr, "CHAVENFCE");
  ASSERT_NE(nova, primeira);
  ConferirAutorizada(nr, nova);
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  const std::map<std::string, std::string> esperadas = {{primeira, "NAO AUTORIZADA"}, {nova, "AUTORIZADA"}};
  EXPECT_EQ(Chaves(nr), esperadas);
}

// The note's file is lost, or damaged, after its key was stored and before
// the answer came: the authority's protocol is stored with the note the
// database holds, and the file is written again with it.
TEST_F(ChavesDaVendaTest, ArquivoPerdidoOuEstragadoRefeitoDoBanco) {
  const std::pair<const char*, std::function<void(const fs::path&)>> casos[] = {
      {"apagado", [](const fs::path& arquivo) { fs::remove(arquivo); }},
      {"estragado", [](const fs::path& arquivo) { GravarArquivo(arquivo, "<NFe>lixo"); }},
  };
  for (const auto& [nome, estragar] : casos) {
    SCOPED_TRACE(nome);
    MudarEnderecos([](const std::string& url) { return url + "/perdida"; });
    const int32_t nr = VendaFechada();
    Emitir(nr, {Mensagem("Erro: ", HasSubstr("504"))});
    const std::string chave = Coluna(nr, "CHAVENFCE");
    ASSERT_EQ(chave.size(), 44u);
    estragar(Coluna(nr, "ARQUIVOXML"));

    sefaz->Configurar(Emissor().OrvNFe1());
    Emitir(nr);  // no dialog
    ConferirAutorizada(nr, chave);
    ConferirArquivoProcessado(nr);
    EXPECT_EQ(LerArquivo(Coluna(nr, "ARQUIVOXML")).find("lixo"), std::string::npos);
  }
  EXPECT_EQ(PedidosDeAutorizacao(), 2);
  EXPECT_EQ(Impressoes, 2);
}

// The authority says the rebuilt note's number is held by the sale's first
// key, which its query does not confirm yet: the sale waits, with no new
// number, and once the query confirms that key it is the sale's note.
TEST_F(ChavesDaVendaTest, NumeroDeChaveDaVendaNaoConfirmadaEspera) {
  const int32_t nr = VendaFechada();
  const std::string primeira = PrimeiraSemRespostaForaDaJanela(nr);
  ASSERT_EQ(primeira.size(), 44u);
  const std::string motivo =
      "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso [chNFe: " + primeira + "]";
  const std::string espera =
      "A SEFAZ diz que o número 42 já é da chave " + primeira +
      ", uma NFC-e anterior desta mesma venda (539 - " + motivo +
      "), mas ainda não confirma essa nota. A venda foi gravada e não receberá número novo; emita a NFC-e "
      "depois pela lista de vendas, em \"Gerar NFC-e da venda\". A SEFAZ será consultada outra vez.";
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    Emitir(nr, {Mensagem("Erro: ", espera)});
    EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
    EXPECT_EQ(UltimaNFCe(), "42");
  }

  sefaz->ConsultaRespondendo(0);
  Emitir(nr);
  ConferirAutorizada(nr, primeira);
  ConferirNenhumaAutorizadaSemVenda();
  EXPECT_EQ(Impressoes, 1);
}

// The notes' folder cannot be made (a file stands where it should be): the
// operator is told the file was not written, the note is sent and stored
// from the database all the same, and its file is written once the folder
// can be.
TEST_F(ChavesDaVendaTest, ArquivoQueNaoPodeSerGravadoNaoImpedeANota) {
  const fs::path bloqueio = fs::path(Pasta()) / "bloqueio";
  GravarArquivo(bloqueio, "um arquivo, não uma pasta");
  const std::string pasta = (bloqueio / "NFCE").string();
  Parametro("PASTAARQUIVOSNFCEGERADAS", pasta);
  Parametro("SEPARARPASTANFCEPORMES", "N");
  const auto copiaNaoGravada =
      Mensagem("Atenção", AllOf(StartsWith("O arquivo \"" + pasta + "/"),
                                HasSubstr("-nfe.xml\" da NFC-e nº 42 não pôde ser gravado. A nota está guardada no "
                                          "banco de dados com a venda; o arquivo será gravado de novo na próxima "
                                          "vez em que a nota for usada.\n\nDetalhe técnico: ")));
  const int32_t nr = VendaFechada();
  Emitir(nr, {copiaNaoGravada, copiaNaoGravada});
  ConferirAutorizada(nr, Coluna(nr, "CHAVENFCE"));
  EXPECT_THAT(Coluna(nr, "XML"), HasSubstr("<nfeProc"));
  EXPECT_EQ(Impressoes, 1);
  EXPECT_FALSE(fs::exists(Coluna(nr, "ARQUIVOXML")));

  fs::remove(bloqueio);
  Emissor().CarregarNotaDaVenda(nr);
  ConferirArquivoProcessado(nr);
}

// A note the authority never got is sent again from the database, byte for
// byte what went out the first time, though its file is gone.
TEST_F(ChavesDaVendaTest, ReenvioDoBancoIgualAoPrimeiroEnvio) {
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  const int32_t nr = VendaFechada();
  Emitir(nr, {Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ"))});
  const std::string chave = Coluna(nr, "CHAVENFCE");
  fs::remove(Coluna(nr, "ARQUIVOXML"));

  sefaz->Esquecer(kAutorizacao);
  Emitir(nr);
  ConferirAutorizada(nr, chave);
  std::vector<std::string> envios;
  for (const auto& p : sefaz->Pedidos())
    if (p.Caminho == kAutorizacao) envios.push_back(p.Corpo);
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_EQ(envios[1], envios[0]);
  ConferirArquivoProcessado(nr);
}

}  // namespace
}  // namespace pdv::teste

// What the operator reads about a cancelled sale whose note the authority
// has not settled, against the SEFAZ stand-in over TLS: "Cancelar Venda
// DAV" asks about it, and so does each later "Imprimir NFC-e" or "Cancelar
// NFC-e". A cancelled sale never gets a note built, sent or a new number, so
// every answer sends the operator only to asking again, never to "Gerar
// NFC-e da venda".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "pos/nfce/stored_sale_nfce.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kConsulta = "/ws/" + kServicoConsulta;
const std::string kConsultarDepois =
    "consulte a SEFAZ de novo mais tarde pela lista de vendas, em \"Imprimir NFC-e\" ou \"Cancelar NFC-e\".";
const std::string kConsultarDeNovo =
    "Consulte a SEFAZ de novo pela lista de vendas, em \"Imprimir NFC-e\" ou \"Cancelar NFC-e\"";
const std::string kNadaParaCancelada = "Nenhuma nota será gerada ou enviada para esta venda cancelada; ";
const std::string kDuplicidade = "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso";
const std::string kSemNota =
    "Esta venda foi cancelada sem NFC-e autorizada: nenhuma nota será gerada, enviada à SEFAZ ou impressa para ela.";

class VendaCanceladaTest : public EmissaoNFCeTest {
 public:
  using EmissaoNFCeTest::Coluna;
  using EmissaoNFCeTest::Emissor;
  using EmissaoNFCeTest::Executar;
  using EmissaoNFCeTest::MudarEnderecos;
  using EmissaoNFCeTest::NovoModulo;
  using EmissaoNFCeTest::Parametro;
  using EmissaoNFCeTest::VendaAutorizadaSemResposta;
  using EmissaoNFCeTest::VendaFechada;
  orv::teste::TSefazSimulada& Sefaz() { return *sefaz; }

  // A closed sale with its signed note stored with its key, never sent.
  int32_t VendaPendente() {
    const int32_t nr = VendaFechada();
    Emissor().PrepararNFCe(nr);
    return nr;
  }
  // Writes of the sale's status text fail from now on.
  void FalharGravacao() {
    Executar("CREATE EXCEPTION E_GRAVACAO_TESTE 'gravacao recusada pelo teste'");
    Executar("CREATE TRIGGER VENDAMANUAL_FALHA_TESTE FOR VENDAMANUAL BEFORE UPDATE AS BEGIN "
             "IF (NEW.EVENTO IS DISTINCT FROM OLD.EVENTO) THEN EXCEPTION E_GRAVACAO_TESTE; END");
  }
  std::string Chave(int32_t nr) { return Coluna(nr, "CHAVENFCE"); }
};

// One state of a cancelled sale: made before the sale is cancelled, with the
// stand-in set to answer as the case says; what the operator then reads.
struct TCaso {
  const char* nome;
  // The sale (still FECHADA) and the authority's answers; the message
  // expected, from what the sale holds.
  std::function<int32_t(VendaCanceladaTest&, std::string& chave)> preparar;
  std::function<testing::Matcher<const std::string&>(const std::string& chave)> mensagem;
  std::string titulo;
  // The sale's note is still to be asked about afterwards: the next
  // "Imprimir NFC-e" says the same; else the sale is said to have none.
  bool pendente;
};

void PrintTo(const TCaso& c, std::ostream* os) { *os << c.nome; }

class MensagensDaVendaCanceladaTest : public VendaCanceladaTest, public ::testing::WithParamInterface<TCaso> {};

TEST_P(MensagensDaVendaCanceladaTest, SoNomeiamOQueAgeNaVenda) {
  const TCaso& c = GetParam();
  std::string chave;
  const int32_t nr = c.preparar(*this, chave);
  const int autorizacoes = PedidosDeAutorizacao();
  const int impressoes = Impressoes;
  const size_t vistos = OperadorDoTeste().Vistos().size();
  const std::string numero = Coluna(nr, "NRO_NFCE");

  OperadorDoTeste().Roteiro({Mensagem(c.titulo, c.mensagem(chave))});
  CancelarVendaDAV(Emissor(), Modulo(), nr);
  OperadorDoTeste().Conferir();
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");

  // "Imprimir NFC-e" and "Cancelar NFC-e" ask first.
  OperadorDoTeste().Roteiro(
      {c.pendente ? Mensagem(c.titulo, c.mensagem(chave)) : Mensagem("Atenção", kSemNota)});
  EXPECT_FALSE(NFCeAutorizada(Emissor(), Modulo(), nr, "Essa venda é manual, e não fiscal"));
  OperadorDoTeste().Conferir();

  const auto& dialogos = OperadorDoTeste().Vistos();
  for (auto d = dialogos.begin() + vistos; d != dialogos.end(); ++d) {
    EXPECT_THAT(d->texto, testing::Not(HasSubstr("Gerar NFC-e")));
    for (const char* novo : {"número novo", "novo número", "outro número", "nova NFC-e", "nota nova"})
      EXPECT_THAT(d->texto, testing::Not(HasSubstr(novo)));
  }
  EXPECT_EQ(PedidosDeAutorizacao(), autorizacoes);
  EXPECT_EQ(Impressoes, impressoes);
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  if (c.pendente) {
    EXPECT_EQ(Coluna(nr, "NRO_NFCE"), numero);
  }
}

// What the authority says of a note whose number is another note's.
std::string NumeroDeOutraNota(int cStat, const std::string& motivo) {
  return "A SEFAZ informa que o número 42 já é de outra nota (" + std::to_string(cStat) + " - " + motivo +
         "): a NFC-e nº 42 desta venda cancelada não foi autorizada, e nenhuma nota será gerada ou enviada para ela.";
}

// The sale's key, never sent, is asked about while number 42 is held at the
// authority by another sale's note (put back in the database as if never
// issued): the note was never authorised, and the number leaves the sale.
// `chave` is the other note's, which 562 and 613 name.
TCaso NumeroDeOutraChave(const char* nome, int cStat, const std::string& texto) {
  return {nome,
          [cStat](VendaCanceladaTest& t, std::string& chave) {
            const int32_t outra = t.VendaFechada();
            t.Emissor().EmitirNFCe(outra);
            chave = t.Chave(outra);
            t.Executar("UPDATE VENDAMANUAL SET NRO_NFCE = NULL, CHAVENFCE = NULL, PROTOCOLO = NULL");
            t.Parametro("NRULTIMANFCE", "41");
            const int32_t nr = t.VendaPendente();
            t.Sefaz().ConsultaDeNumeroUsado(cStat);
            return nr;
          },
          [cStat, texto](const std::string& chave) -> testing::Matcher<const std::string&> {
            return NumeroDeOutraNota(cStat, texto + (cStat == 216 ? "" : " [chNFe: " + chave + "]"));
          },
          "Erro: ", false};
}

// The authority's word could not be stored: what the operator reads, then
// the database's text.
testing::Matcher<const std::string&> NaoGravada(const std::string& texto) {
  return AllOf(StartsWith(texto + "\n\nDetalhe técnico: "), HasSubstr("E_GRAVACAO_TESTE"));
}

const std::string kProtocoloAlheio = "135260000000999";
const std::string kDigestAlheio = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";

INSTANTIATE_TEST_SUITE_P(
    Casos, MensagensDaVendaCanceladaTest,
    ::testing::Values(
        // The query answers "authorised" with a protocol whose digest is not the note's.
        TCaso{"ProtocoloDeOutraNota",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaPendente();
                chave = t.Chave(nr);
                t.Sefaz().Responder(kConsulta, ConsultaComProtocolo(chave, 100, "Autorizado o uso da NF-e",
                                                                    ProtNFe(chave, 100, "Autorizado o uso da NF-e",
                                                                            kProtocoloAlheio, kDigestAlheio)));
                return nr;
              },
              [](const std::string& chave) -> testing::Matcher<const std::string&> {
                return "A SEFAZ respondeu sobre a NFC-e nº 42, de chave " + chave + ", com o protocolo " +
                       kProtocoloAlheio + ", da chave desta nota, mas com o resumo digital (digVal) \"" +
                       kDigestAlheio +
                       "\", que não é o da nota assinada: a resposta não é sobre esta nota. Nada foi gravado, e "
                       "nenhuma nota será gerada ou enviada para esta venda cancelada; " +
                       kConsultarDepois + " Se a resposta se repetir, procure o suporte.";
              },
              "Erro: ", true},
        // The sale's row holds no key; an earlier one is asked about and the
        // answer does not say what became of it.
        TCaso{"ChaveAnteriorSemDecisao",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaPendente();
                chave = t.Chave(nr);
                t.Executar("UPDATE VENDAMANUAL SET CHAVENFCE = NULL");
                t.Sefaz().ConsultaRespondendo(999, "Rejeição: Erro não catalogado");
                return nr;
              },
              [](const std::string& chave) -> testing::Matcher<const std::string&> {
                return "A SEFAZ respondeu à consulta da NFC-e nº 42 de chave " + chave +
                       ", uma nota anterior desta venda, com 999 - Rejeição: Erro não catalogado, sem dizer se a "
                       "autorizou. " +
                       kNadaParaCancelada + kConsultarDepois +
                       " Se a resposta se repetir, procure o suporte com este código.";
              },
              "Erro: ", true},
        // The number is held by an earlier key of the sale itself, which the
        // authority does not confirm.
        TCaso{"NumeroDeChaveAnteriorDaVenda",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaPendente();
                chave = t.Chave(nr);
                t.Executar("UPDATE VENDAMANUAL SET CHAVENFCE = NULL");
                t.Emissor().PrepararNFCe(nr);  // a second key, the same number
                t.Sefaz().ConsultaRespondendo(539, kDuplicidade + " [chNFe: " + chave + "]");
                return nr;
              },
              [](const std::string& chave) -> testing::Matcher<const std::string&> {
                return "A SEFAZ diz que o número 42 já é da chave " + chave +
                       ", uma NFC-e anterior desta mesma venda (539 - " + kDuplicidade + " [chNFe: " + chave +
                       "]), mas ainda não confirma essa nota. " + kNadaParaCancelada + kConsultarDepois;
              },
              "Erro: ", true},
        // The authority authorised the note; the database refuses to store it.
        TCaso{"AutorizadaNaoGravada",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaAutorizadaSemResposta();
                chave = t.Chave(nr);
                t.FalharGravacao();
                return nr;
              },
              [](const std::string&) {
                return NaoGravada("A SEFAZ autorizou a NFC-e nº 42, mas ela não pôde ser gravada com a venda. " +
                                  kConsultarDeNovo + ": a SEFAZ será consultada pela chave e a nota, gravada.");
              },
              "Erro: ", true},
        // The number is another note's; the database refuses to store that.
        TCaso{"RecusaNaoGravada",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaPendente();
                chave = t.Chave(nr);
                t.Sefaz().ConsultaRespondendo(539, kDuplicidade);
                t.FalharGravacao();
                return nr;
              },
              [](const std::string&) {
                return NaoGravada("A SEFAZ recusou a NFC-e nº 42 (539 - " + kDuplicidade +
                                  "), mas a recusa não pôde ser gravada com a venda. " + kConsultarDeNovo +
                                  ": a SEFAZ será consultada pela chave e a recusa, gravada.");
              },
              "Erro: ", true},
        // Another workstation stores the same answer first, while this one
        // waits for it.
        TCaso{"MudadaPorOutraEstacao",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaPendente();
                chave = t.Chave(nr);
                t.Sefaz().ConsultaRespondendo(539, kDuplicidade);
                std::shared_ptr<TModuloDadosVendas> outra = t.NovoModulo();
                auto gravou = std::make_shared<bool>(false);
                orv::TOrvNFe& nfe = t.Emissor().OrvNFe1();
                nfe.OnStatusChange = [outra, gravou, nr, chave, &nfe](orv::TComponent*) {
                  if (*gravou || nfe.Status() != 0) return;  // the answer came
                  *gravou = true;
                  outra->GravarRecusaNFCe(nr, chave, kDuplicidade, true);
                };
                return nr;
              },
              [](const std::string&) -> testing::Matcher<const std::string&> {
                return "Outra estação mudou a NFC-e desta venda enquanto esta consultava a SEFAZ. Esta estação não "
                       "gravou nada; para saber o que houve com a nota, " +
                       kConsultarDepois;
              },
              "Atenção", false},
        TCaso{"NumeroDeOutraNota539",
              [](VendaCanceladaTest& t, std::string& chave) {
                const int32_t nr = t.VendaPendente();
                chave = t.Chave(nr);
                t.Sefaz().ConsultaRespondendo(539, kDuplicidade);
                return nr;
              },
              [](const std::string&) -> testing::Matcher<const std::string&> {
                return NumeroDeOutraNota(539, kDuplicidade);
              },
              "Erro: ", false},
        NumeroDeOutraChave("CodigoNumericoDiferente562", 562,
                           "Rejeição: Código Numérico informado na Chave de Acesso difere do Código Numérico da "
                           "NF-e"),
        NumeroDeOutraChave("ChaveDiferenteDaExistente613", 613, "Rejeição: Chave de Acesso difere da existente em BD"),
        NumeroDeOutraChave("ChaveDifereDaCadastrada216", 216, "Rejeição: Chave de Acesso difere da cadastrada")),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace pdv::teste

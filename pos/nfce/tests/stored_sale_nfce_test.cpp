// A stored sale's NFC-e as the sales list treats it, without a window and
// against the SEFAZ stand-in: which sales count as authorised, a pending one
// recovered and printed once, then reprinted; a sale's NFC-e issued
// afterwards; a cancellation sent as chosen and the sale marked only once
// the authority registers it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/nfce_reprint.h"
#include "pos/nfce/stored_sale_nfce.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

TPasso Aviso(const testing::Matcher<const std::string&>& texto) { return Mensagem("Atenção", texto); }

class VendaGuardadaTest : public EmissaoNFCeTest {
 protected:
  // A closed sale with its signed note: never sent (pending) or with a protocol.
  int32_t VendaComNota(bool autorizada) {
    const int32_t nr = VendaFechada();
    Emissor().PrepararNFCe(nr);
    if (autorizada) Modulo().GravarProtocolo(nr, "135260000000042");
    return nr;
  }
  bool Autorizada(int32_t nr, std::vector<TPasso> roteiro = {}) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    const bool autorizada = NFCeAutorizada(Emissor(), Modulo(), nr, "Essa venda é manual, e não fiscal");
    OperadorDoTeste().Conferir();
    return autorizada;
  }
  bool Cancelar(int32_t nr, const std::string& justificativa, std::vector<TPasso> roteiro) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    const bool cancelada = CancelarNFCeDaVenda(Emissor(), Modulo(), nr, justificativa);
    OperadorDoTeste().Conferir();
    return cancelada;
  }
  // The procEventoNFe files under the test's folder.
  std::vector<std::string> ArquivosDeEvento() {
    std::vector<std::string> achados;
    for (const auto& e : fs::recursive_directory_iterator(Pasta()))
      if (e.is_regular_file() && e.path().string().find("procEventoNFe") != std::string::npos)
        achados.push_back(e.path().string());
    return achados;
  }
};

TEST_F(VendaGuardadaTest, SoAVendaComChaveEProtocoloEstaAutorizada) {
  EXPECT_FALSE(Autorizada(VendaFechada(), {Aviso("Essa venda é manual, e não fiscal")}));
  EXPECT_TRUE(Autorizada(VendaComNota(true)));
  EXPECT_EQ(PedidosDeAutorizacao(), 0);
  EXPECT_EQ(Impressoes, 0);
}

TEST_F(VendaGuardadaTest, PendenteRecuperadaEImpressaUmaVezDepoisReimpressa) {
  const int32_t nr = VendaComNota(false);  // key stored, never sent
  EXPECT_FALSE(Autorizada(nr));            // recovered: no dialog
  EXPECT_EQ(Impressoes, 1);
  EXPECT_FALSE(Coluna(nr, "PROTOCOLO").empty());
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");

  ASSERT_TRUE(Autorizada(nr));
  ReimprimirNFCe(Emissor(), Modulo(), nr);
  EXPECT_EQ(Impressoes, 2);
  const auto& notas = Emissor().OrvNFe1().ListaNotas();
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].ChaveSomenteDigitos(), Coluna(nr, "CHAVENFCE"));
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
}

TEST_F(VendaGuardadaTest, GerarEmiteSoAVendaFechadaSemNotaAutorizada) {
  struct TCaso {
    const char* nome;
    std::function<int32_t()> venda;
    std::vector<TPasso> roteiro;
    int impressoes;
  };
  const TCaso casos[] = {
      {"sem nota", [&] { return VendaFechada(); }, {}, 1},
      {"pendente", [&] { return VendaComNota(false); }, {}, 1},
      {"autorizada", [&] { return VendaComNota(true); }, {Aviso("Esta venda já tem NFC-e autorizada.")}, 0},
      {"cancelada",
       [&] {
         const int32_t nr = VendaFechada();
         Modulo().CancelarVenda(nr);
         return nr;
       },
       {Aviso("Venda cancelada")}, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = c.venda();
    const std::string chave = Coluna(nr, "CHAVENFCE");
    Impressoes = 0;
    OperadorDoTeste().Roteiro(c.roteiro);
    GerarNFCeDaVenda(Emissor(), Modulo(), nr);
    OperadorDoTeste().Conferir();
    EXPECT_EQ(Impressoes, c.impressoes);
    if (c.impressoes == 0) continue;
    EXPECT_EQ(Coluna(nr, "CHAVENFCE").size(), 44u);
    if (!chave.empty()) {
      EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);  // recovered, not issued anew
    }
    EXPECT_FALSE(Coluna(nr, "PROTOCOLO").empty());
  }
  // Each sale took one number.
  EXPECT_EQ(UltimaNFCe(), "44");
}

TEST_F(VendaGuardadaTest, EventoRegistradoCancelaEUmaRecusaNaoMudaAVenda) {
  const int32_t nr = VendaComNota(true);
  const std::string chave = Coluna(nr, "CHAVENFCE");
  const std::string justificativa = "Produto ou serviço emitido incorretamente (descrição, quantidade ou valor).";

  EXPECT_TRUE(Cancelar(nr, justificativa, {Caixa("NFC-e cancelada com sucesso!")}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_FALSE(Coluna(nr, "RETORNOEVENTOCANCELAMENTO").empty());
  const std::string pedido = sefaz->Pedidos().back().Corpo;
  EXPECT_NE(pedido.find("<chNFe>" + chave + "</chNFe>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<nProt>135260000000042</nProt>"), std::string::npos);
  EXPECT_NE(pedido.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  // The text chosen, without accents as the component's settings ask.
  EXPECT_NE(pedido.find("<xJust>Produto ou servico emitido incorretamente (descricao, quantidade ou valor).</xJust>"),
            std::string::npos) << pedido;
  ASSERT_EQ(ArquivosDeEvento().size(), 1u);
  EXPECT_NE(LerArquivo(ArquivosDeEvento()[0]).find("<nProt>" + Coluna(nr, "RETORNOEVENTOCANCELAMENTO")),
            std::string::npos);

  // The same note again: the authority refuses, and a sale it finds
  // uncancelled stays so.
  Executar("UPDATE VENDAMANUAL SET SITUACAO = 'FECHADA', RETORNOEVENTOCANCELAMENTO = NULL");
  EXPECT_FALSE(Cancelar(nr, justificativa,
                        {Aviso(testing::StartsWith("A SEFAZ não registrou o cancelamento da NFC-e: 573 - "))}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "");
}

// What an answer does to the sale: only a registered event (with its
// protocol) cancels it; the batch's status is kept either way.
TEST_F(VendaGuardadaTest, SoOEventoRegistradoCancelaAVenda) {
  const std::string chave = "35261211222333000181650010000000421000000427";
  const std::string protocolo = "135260000000001";
  const int32_t nr = VendaFechada();
  Executar("UPDATE VENDAMANUAL SET CHAVENFCE = '" + chave + "', PROTOCOLO = '" + protocolo + "'");

  OperadorDoTeste().Roteiro({Aviso("A SEFAZ não registrou o cancelamento da NFC-e: 573 - Rejeição: Duplicidade de evento")});
  EXPECT_FALSE(RegistrarCancelamento(Modulo(), nr, chave, protocolo, {128, 573, "Rejeição: Duplicidade de evento", ""}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "");

  OperadorDoTeste().Roteiro({Caixa("NFC-e cancelada com sucesso!")});
  EXPECT_TRUE(RegistrarCancelamento(Modulo(), nr, chave, protocolo,
                                    {128, 135, "Evento registrado e vinculado a NF-e", "135260000000099"}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "135260000000099");
}

// Reprint and cancel reach a sale's note only while the sale stands: a
// cancelled sale gets no note built or sent, whatever its note's state; a
// refused sale waiting for its note is named as such, not as manual.
TEST_F(VendaGuardadaTest, SemNotaAutorizadaNadaEnviadoEOQueHouveDito) {
  const std::string cancelada =
      "Esta venda foi cancelada sem NFC-e autorizada: nenhuma nota será gerada, enviada à SEFAZ ou impressa para ela.";
  struct TCaso {
    const char* nome;
    std::function<int32_t()> venda;
    std::string mensagem;
  };
  const auto recusada = [&] {
    const int32_t nr = VendaFechada({{"DINHEIRO", 18}}, "123.456.789-00");  // refused: the CPF
    OperadorDoTeste().Roteiro({Mensagem("Erro: ", testing::StartsWith("A SEFAZ recusou"))});
    Emissor().EmitirNFCe(nr);
    OperadorDoTeste().Conferir();
    return nr;
  };
  const TCaso casos[] = {
      {"pendente cancelada",
       [&] {
         const int32_t nr = VendaComNota(false);
         Modulo().CancelarVenda(nr);
         return nr;
       },
       cancelada},
      {"recusada cancelada",
       [&] {
         const int32_t nr = recusada();
         Modulo().CancelarVenda(nr);
         return nr;
       },
       cancelada},
      {"recusada", recusada,
       "A NFC-e desta venda não foi autorizada e ainda não foi emitida de novo; use \"Gerar NFC-e da venda\".\n\n"
       "Motivo: Rejeição: CPF do destinatário inválido"},
      {"numerada, nunca gerada",
       [&] {
         const int32_t nr = VendaFechada();
         Modulo().NumeroNFCeDaVenda(nr);
         return nr;
       },
       "A NFC-e desta venda não foi autorizada e ainda não foi emitida de novo; use \"Gerar NFC-e da venda\"."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = c.venda();
    const size_t pedidos = sefaz->Pedidos().size();
    const std::string chave = Coluna(nr, "CHAVENFCE");
    // "Imprimir NFC-e" and "Cancelar NFC-e" ask the same.
    for (int vez = 0; vez < 2; ++vez) EXPECT_FALSE(Autorizada(nr, {Aviso(c.mensagem)}));
    EXPECT_EQ(sefaz->Pedidos().size(), pedidos);
    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  }
  EXPECT_EQ(Impressoes, 0);
}

// The authority takes a justification of 15 to 255 characters (letters,
// not bytes): any other is said in Portuguese and nothing is sent.
TEST_F(VendaGuardadaTest, JustificativaForaDoTamanhoNaoEnviada) {
  const int32_t nr = VendaComNota(true);
  const auto tamanho = [](const std::string& quantos) {
    return Aviso("A justificativa do cancelamento deve ter de 15 a 255 caracteres; a informada tem " + quantos +
                 ". Nada foi enviado à SEFAZ.");
  };
  EXPECT_FALSE(Cancelar(nr, "Venda em dupla", {tamanho("14")}));
  EXPECT_FALSE(Cancelar(nr, "Preço digitado", {tamanho("14")}));  // 15 bytes
  EXPECT_FALSE(Cancelar(nr, "  Venda em dupla  ", {tamanho("14")}));
  EXPECT_FALSE(Cancelar(nr, std::string(256, 'x'), {tamanho("256")}));
  EXPECT_TRUE(sefaz->Pedidos().empty());
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");

  EXPECT_TRUE(Cancelar(nr, "Preço digitado.", {Caixa("NFC-e cancelada com sucesso!")}));
  EXPECT_NE(sefaz->Pedidos().back().Corpo.find("<xJust>Preco digitado.</xJust>"), std::string::npos);
}

}  // namespace
}  // namespace pdv::teste

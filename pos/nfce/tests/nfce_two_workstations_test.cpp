// Two workstations on one database acting on the same pending sale: each
// write of the sale's NFC-e holds only while the row is as its writer read
// it (the key it answers for, no protocol yet), so one workstation never
// clears or overwrites what the other stored; the one that finds the sale
// settled reads it again and says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

using ::testing::StartsWith;

class DuasEstacoesTest : public EmissaoNFCeTest {
 protected:
  // A closed sale whose signed note is stored with its key, never sent.
  int32_t VendaPendente(std::string& chave) {
    const int32_t nr = VendaFechada();
    Emissor().PrepararNFCe(nr);
    chave = Coluna(nr, "CHAVENFCE");
    EXPECT_EQ(chave.size(), 44u);
    return nr;
  }
  static TRespostaNFCe Autorizada(const std::string& chave, const std::string& protocolo) {
    return {chave, "", protocolo, "<nfeProc>" + chave + "</nfeProc>", "Autorizado o uso da NF-e", "AUTORIZADA"};
  }
};

// Each write of the second workstation after the first one's, on the sale
// as both read it: refused, and the row is the first one's.
TEST_F(DuasEstacoesTest, EscritaSoValeComAVendaComoFoiLida) {
  auto outra = NovoModulo();
  struct TCaso {
    const char* nome;
    // The first workstation's write, on the sale as read (key `lida`).
    std::function<void(TModuloDadosVendas&, int32_t, const std::string& lida)> primeira;
    std::string protocolo;  // what the row then holds
  };
  const std::string novaChave(44, '5');
  const TCaso casos[] = {
      {"autorizada pela outra",
       [](TModuloDadosVendas& m, int32_t nr, const std::string& lida) {
         m.GravarRespostaNFCe(nr, lida, Autorizada(lida, "135260000000001"));
       },
       "135260000000001"},
      {"gerada de novo pela outra",
       [&](TModuloDadosVendas& m, int32_t nr, const std::string& lida) {
         m.GravarNotaDaVenda(nr, lida, "", novaChave, "<NFe/>");
       },
       ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string lida;
    const int32_t nr = VendaPendente(lida);
    c.primeira(*outra, nr, lida);
    const std::string chave = Coluna(nr, "CHAVENFCE");

    // This workstation's writes, each for the key it read.
    EXPECT_THROW(Modulo().GravarRecusaNFCe(nr, lida, "Rejeição: CPF do destinatário inválido", false),
                 ENFCeDaVendaMudou);
    EXPECT_THROW(Modulo().GravarRecusaNFCe(nr, lida, "Rejeição: Duplicidade de NF-e", true), ENFCeDaVendaMudou);
    EXPECT_THROW(Modulo().GravarRespostaNFCe(nr, lida, Autorizada(lida, "135260000000999")), ENFCeDaVendaMudou);
    EXPECT_THROW(Modulo().GravarNotaDaVenda(nr, lida, "", std::string(44, '6'), "<NFe/>"), ENFCeDaVendaMudou);

    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), c.protocolo);
    EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
    EXPECT_EQ(Texto("SELECT COUNT(*) FROM CHAVES_NFCE WHERE CHAVE = '" + std::string(44, '6') + "'"), "0");
    Parametro("NRULTIMANFCE", "41");
    Executar("UPDATE VENDAMANUAL SET NRO_NFCE = NULL WHERE NRVENDA = " + std::to_string(nr));
  }
}

// Workstation B recovers the pending sale while workstation A, which asked
// about the same key, is about to send it again: B's authorisation is the
// sale's; A, whose own answer came too late to be stored, says so and
// prints nothing.
TEST_F(DuasEstacoesTest, EstacaoQueChegaDepoisDizQueOutraResolveu) {
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  const int32_t nr = VendaFechada();
  OperadorDoTeste().Roteiro({Mensagem("Erro: ", StartsWith("Não foi possível falar com a SEFAZ"))});
  Emissor().EmitirNFCe(nr);
  OperadorDoTeste().Conferir();
  const std::string chave = Coluna(nr, "CHAVENFCE");
  sefaz->Esquecer(kAutorizacao);

  auto moduloB = NovoModulo();
  TEmissorNFCe estacaoB(*moduloB);
  sefaz->Configurar(estacaoB.OrvNFe1());
  int impressoesB = 0;
  estacaoB.ImprimirDANFCe = [&] { ++impressoesB; };
  // A's first look at the clock comes once it has the note to send again.
  bool primeira = true;
  Emissor().Relogio = [&] {
    if (primeira) {
      primeira = false;
      estacaoB.EmitirNFCe(nr);
    }
    return orv::Now();
  };
  OperadorDoTeste().Roteiro({Mensagem(
      "Atenção", StartsWith("Outra estação já gravou a resposta da SEFAZ sobre a NFC-e nº 42 desta venda, protocolo "))});
  Emissor().EmitirNFCe(nr);
  OperadorDoTeste().Conferir();

  ConferirAutorizada(nr, chave);
  EXPECT_EQ(impressoesB, 1);
  EXPECT_EQ(Impressoes, 0);
  EXPECT_EQ(UltimaNFCe(), "42");
}

}  // namespace
}  // namespace pdv::teste

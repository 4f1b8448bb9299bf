// A note of the list checked against the rejection rules with its owner's
// settings and clock.
#include <gtest/gtest.h>

#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/tests/notes_test_owner.h"
#include "nfe/document/tests/rules_fixture.h"

namespace orv::teste {
namespace {

// Fixture that builds one valid NFC-e inside a note list owned by a test owner, so each test can
// change the owner's settings or the note and then run the rejection rules through the note
// itself.
class RegrasDaNota : public ::testing::Test {
 protected:
  // A valid NFC-e issued a minute ago by the owner's clock (the system's zone).
  RegrasDaNota() : nota(notas.NovaNota()) {
    PreencherNFCeValida(nota.NFe);
    // One minute in the past keeps the note clear of the late-emission rejection.
    // HoraDaVerificacaoEhADoDono shows that six minutes is enough to trip it.
    nota.NFe.ide.dhEmi = Now() - kMinuto;
    // The key is rebuilt after the emission time changes so that Id still matches the note's
    // fields. A stale key gives rejection 502, as LeAmbienteEChaveDaNotaEUFDoDono shows.
    AtualizarChave(nota.NFe);
  }
  // Declaration order matters: dono is built before notas, which takes its address, and notas
  // before the reference nota is bound to a note it creates.
  TDonoTeste dono;
  TNotasFiscais notas{&dono};
  NotaFiscal& nota;
};

TEST_F(RegrasDaNota, NotaValidaPassaEEsvaziaOErro) {
  // Seeding an old error proves that a passing check clears ErroRegrasNegocio, not just leaves it
  // alone.
  nota.ErroRegrasNegocio = "anterior";
  EXPECT_TRUE(nota.VerificarRegrasRejeicao());
  EXPECT_EQ(nota.ErroRegrasNegocio, "");
}

TEST_F(RegrasDaNota, LeAmbienteEChaveDaNotaEUFDoDono) {
  // Environment and UF come from the owner's settings, while the series change leaves the key
  // stale. The three rejections are expected in exactly this order.
  dono.Cfg.WebServices.Ambiente = taProducao;
  dono.Cfg.WebServices.UFCodigo = 33;
  nota.NFe.ide.serie = 2;
  EXPECT_FALSE(nota.VerificarRegrasRejeicao());
  EXPECT_EQ(nota.ErroRegrasNegocio,
            ErrosEsperados(nota.NFe,
                           {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à "
                            "concatenação dos campos correspondentes",
                            "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora",
                            "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento "
                            "(Tipo do ambiente da NF-e difere do ambiente do Web Service)"}));
}

TEST_F(RegrasDaNota, HoraDaVerificacaoEhADoDono) {
  nota.NFe.ide.dhEmi = Now() - 6 * kMinuto;
  AtualizarChave(nota.NFe);
  EXPECT_FALSE(nota.VerificarRegrasRejeicao());
  EXPECT_EQ(nota.ErroRegrasNegocio,
            ErrosEsperados(nota.NFe, {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}));
}

}  // namespace
}  // namespace orv::teste

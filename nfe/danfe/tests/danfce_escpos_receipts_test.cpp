// The cancellation and number-voiding receipts in the printer's tags.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/base/exceptions.h"
#include "nfe/danfe/tests/danfce_escpos_fixture.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv::danfce_teste {
namespace {

enum TLigacao { semComponente, componenteSemNotas };

struct CasoRecusa {
  const char* nome;
  TLigacao ligacao;
  bool notaDada;
  std::function<void(TOrvNFeDANFeESCPOS&, TNFe*)> imprimir;
  const char* mensagem;
};

const auto kCancelamento = [](TOrvNFeDANFeESCPOS& d, TNFe* n) { d.ImprimirNotaCancelada(n); };
const auto kEvento = [](TOrvNFeDANFeESCPOS& d, TNFe* n) { d.ImprimirEVENTO(n); };
const auto kCancelada = [](TOrvNFeDANFeESCPOS& d, TNFe* n) {
  d.Cancelada = true;
  d.ImprimirDANFE(n);
};
const auto kInutilizacao = [](TOrvNFeDANFeESCPOS& d, TNFe* n) { d.ImprimirINUTILIZACAO(n); };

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
  const CasoRecusa& c = GetParam();
  TOrvNFe componente;
  if (c.ligacao == componenteSemNotas) danfce.SetOrvNFe(&componente);
  try {
    c.imprimir(danfce, c.notaDada ? &nfe : nullptr);
    ADD_FAILURE() << "sem exceção";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), c.mensagem);
  }
  EXPECT_TRUE(entradas.empty());
  EXPECT_EQ(impressora.Buffer().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusasTest, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace orv::danfce_teste

// The CEP on the A4 pages of a note: portrait and landscape DANFe and the
// event page print a CEP the note does not give as an empty cell, never as
// "00000-000", in every address they show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfe/danfe/danfe_evento_rl.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/services/events/evento_nfe.h"

namespace orv {
namespace {

using namespace danfce_teste;

struct CasoLayout {
  const char* nome;
  std::function<TPreparedPage(TOrvNFeDANFeRL&, TNFe&)> pagina;
  std::vector<std::string> celulas;  // the CEP cells of the issuer and the recipient
  bool locais;                       // shows the pick-up or delivery place
};

template <class TForm>
TPreparedPage PaginaDANFe(TOrvNFeDANFeRL& ADANFe, TNFe& ANFe) {
  return TfrlDANFeRL::PrepararNotas([] { return std::make_unique<TForm>(); }, ADANFe, {&ANFe}).Pages.at(0);
}

// A correction letter of the note shows the issuer and the recipient.
TPreparedPage PaginaEvento(TOrvNFeDANFeRL& ADANFe, TNFe& ANFe) {
  TInfEventoCollectionItem evento;
  evento.InfEvento.chNFe = corpus::ChaveDaNota(ANFe);
  evento.InfEvento.tpEvento = teCCe;
  evento.InfEvento.nSeqEvento = 1;
  evento.InfEvento.detEvento.xCorrecao = "Peso bruto correto: 12,5 kg";
  TPreparedReport p;
  EXPECT_TRUE(TfrlDANFeEventoRL::PrepararPaginas(ADANFe, evento, &ANFe, p));
  return p.Pages.at(0);
}

const CasoLayout kLayouts[] = {
    {"retrato", PaginaDANFe<TfrlDANFeRLRetrato>, {"rllDestCEP"}, true},
    {"paisagem", PaginaDANFe<TfrlDANFeRLPaisagem>, {"rllDestCEP"}, true},
    {"evento", PaginaEvento, {"rllEmitCEP", "rllDestCEP"}, false},
};

// Every line a control printed, joined.
std::string Texto(const TPreparedPage& APagina, const std::string& ANome) {
  std::string r;
  for (const TPlacedItem* item : APagina.FindAll(ANome)) r += item->Text + "\n";
  return r;
}

TEST(DANFeCEP, NaoInformadoSaiVazioEmTodosOsLayouts) {
  struct CasoCEP {
    int32_t cep;
    std::string impresso;
  } ceps[] = {{0, ""}, {1310100, "01310-100"}, {88010400, "88010-400"}};
  for (const CasoLayout& layout : kLayouts) {
    for (const CasoCEP& c : ceps) {
      for (const bool entrega : {false, true}) {
        SCOPED_TRACE(std::string(layout.nome) + " " + std::to_string(c.cep) + (entrega ? " entrega" : " retirada"));
        TOrvNFeDANFeRL danfe;
        danfe.MostraStatus = danfe.MostraPreview = false;
        TNFe nfe;
        corpus::NotaNFe(nfe, 2);
        nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
        nfe.procNFe.cStat = 100;
        nfe.procNFe.nProt = "135240000123456";
        nfe.emit.enderEmit.CEP = c.cep;
        nfe.dest.enderDest.CEP = c.cep;
        TRetirada& local = entrega ? nfe.entrega : nfe.retirada;
        local.xLgr = "RUA DO DEPOSITO";
        local.nro = "15";
        local.xBairro = "DISTRITO INDUSTRIAL";
        local.xMun = "SAO PAULO";
        local.UF = "SP";
        local.CEP = c.cep;

        const TPreparedPage pagina = layout.pagina(danfe, nfe);
        std::vector<std::string> celulas = layout.celulas;
        if (layout.locais) celulas.push_back(entrega ? "RLLquadroEntregaCep" : "RLLquadroRetiradaCep");
        for (const std::string& celula : celulas) {
          ASSERT_NE(pagina.Find(celula), nullptr) << celula;
          EXPECT_EQ(pagina.Find(celula)->Text, c.impresso) << celula;
        }
        // The issuer's address memo of the DANFe holds its CEP too.
        const std::string emitente = Texto(pagina, "rlmEndereco");
        EXPECT_EQ(emitente.find("00000-000"), std::string::npos) << emitente;
        if (layout.locais) {
          EXPECT_NE(emitente.find(c.impresso), std::string::npos) << emitente;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orv

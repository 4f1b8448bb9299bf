// Every amount the report layouts print is whole in its box, from R$ 12,50 to
// the cart's bound of R$ 9.999.999.999,99 an item, a sale, a payment and the
// change: cut at its box an amount reads as another one. Ordinary amounts
// keep their font.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfce_a4.h"
#include "nfe/danfe/danfce_fortes.h"
#include "nfe/danfe/danfe_evento_rl.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_paisagem.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/danfe_rl_simplificado.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "report/report_text.h"

namespace orv {
namespace {

using namespace danfce_teste;

struct TValor {
  int64_t Centavos;
  std::string Texto;
};
const TValor kValores[] = {
    {1250, "12,50"}, {1000000, "10.000,00"}, {12345678, "123.456,78"}, {999999999999, "9.999.999.999,99"}};

// One item of that unit price and total, the sale's total, its payment and
// the change all of that amount (and, on an NF-e, its ICMS base and value).
void UmItemDe(TNFe& nfe, int64_t centavos) {
  const Currency v = corpus::Valor(centavos);
  TProd& prod = nfe.det[0].prod;
  prod.qCom = prod.qTrib = 1;
  prod.vUnCom = prod.vUnTrib = v.ToDouble();
  prod.vProd = v;
  nfe.det[0].imposto.ICMS.vBC = nfe.det[0].imposto.ICMS.vICMS = v;
  auto& tot = nfe.total.ICMSTot;
  tot.vProd = tot.vNF = v;
  if (nfe.ide.mod == 55) tot.vBC = tot.vICMS = v;
  nfe.pag[0].vPag = v;
  nfe.pag.vTroco = v;
}

void NFCe(TNFe& nfe) {
  NotaAutorizada(nfe, 1);
}

void NFe(TNFe& nfe) {
  corpus::NotaNFe(nfe, 1);
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000123456";
}

TPreparedReport DANFCe80(TNFe& nfe, bool cancelamento) {
  TOrvNFeDANFCeFortes d;
  d.MostraPreview = d.MostraStatus = false;
  // As the sales screen sets it.
  d.CasasDecimais().MaskqCom = d.CasasDecimais().MaskvUnCom = "###,###,###,##0.00";
  d.SetTipoDANFE(tiNFCe);
  d.FormularioContinuo = true;
  d.FonteLinhaItem = TReportFont::Px("Lucida Console", 9);
  TPreparedReport p;
  EXPECT_TRUE(d.PrepararPaginas(nfe, cancelamento, cancelamento, p));
  return p;
}

TPreparedReport DANFCeA4(TNFe& nfe) {
  TOrvNFe componente;
  TOrvNFeDANFCeFortesA4 d;
  d.MostraPreview = d.MostraStatus = false;
  d.SetOrvNFe(&componente);
  TPreparedReport p;
  EXPECT_TRUE(d.PrepararPaginas(nfe, p));
  return p;
}

template <class TForm>
TPreparedReport DANFe(TNFe& nfe) {
  TOrvNFeDANFeRL danfe;
  danfe.MostraStatus = false;
  return TfrlDANFeRL::PrepararNotas([] { return std::make_unique<TForm>(); }, danfe, {&nfe});
}

// The prior-registration event of a note of that total.
TPreparedReport EventoEPEC(TNFe& nfe) {
  TOrvNFeDANFeRL danfe;
  danfe.MostraPreview = danfe.MostraStatus = false;
  TInfEventoCollectionItem evento;
  TInfEvento& e = evento.InfEvento;
  e.chNFe = OnlyNumber(nfe.infNFe.Id);
  e.Id = "ID110140" + e.chNFe + "01";
  e.tpEvento = teEPECNFe;
  e.nSeqEvento = 1;
  e.detEvento.vNF = e.detEvento.vICMS = e.detEvento.vST = nfe.total.ICMSTot.vNF;
  TPreparedReport p;
  EXPECT_TRUE(TfrlDANFeEventoRL::PrepararPaginas(danfe, evento, &nfe, p));
  return p;
}

// A control that prints the amount, and its font size (in pixels) as designed.
struct TCampo {
  std::string Nome;
  double Tamanho;
};

struct TLayout {
  std::string Nome;
  std::function<void(TNFe&)> Nota;
  std::function<TPreparedReport(TNFe&)> Preparar;
  std::vector<TCampo> Campos;
};

const std::vector<TLayout>& Layouts() {
  static const std::vector<TLayout> layouts = {
      {"DANFCe 80 mm", NFCe, [](TNFe& n) { return DANFCe80(n, false); },
       {{"mLinhaTotalItem", 9}, {"lTotalItem", 9}, {"lTotal", 9}, {"lPagamento", 9}, {"lTroco", 9}}},
      {"cancelamento 80 mm", NFCe, [](TNFe& n) { return DANFCe80(n, true); }, {}},
      {"DANFCe A4", NFCe, DANFCeA4,
       {{"RLLabel17", 11}, {"RLLabel20", 11}, {"RLLabel23", 13}, {"RLLabel41", 13}, {"RLLabel28", 13},
        {"RLLabel30", 13}}},
      {"DANFe retrato", NFe, DANFe<TfrlDANFeRLRetrato>,
       {{"txtValorUnitario", 8}, {"txtValorTotal", 8}, {"txtBaseICMS", 8}, {"txtValorICMS", 8},
        {"rllBaseICMS", 11}, {"rllValorICMS", 11}, {"rllTotalProdutos", 11}, {"rllTotalNF", PointsToReportPixels(8)}}},
      {"DANFe paisagem", NFe, DANFe<TfrlDANFeRLPaisagem>,
       {{"txtValorUnitario", 8}, {"txtValorTotal", 8}, {"rllTotalProdutos", 11}, {"rllTotalNF", 12}}},
      {"DANFe simplificado", NFe, DANFe<TfrlDANFeRLSimplificado>,
       {{"rlmProdutoValor", 11}, {"rlmProdutoTotal", 11}, {"rlmPagValor", 13}}},
      {"evento", NFe, EventoEPEC, {{"rlmCondUso", 12}}},
  };
  return layouts;
}

TEST(ValoresImpressos, CadaValorInteiroNoSeuCampoEOsComunsComoSempre) {
  for (const TLayout& layout : Layouts()) {
    for (const TValor& valor : kValores) {
      SCOPED_TRACE(layout.Nome + ", R$ " + valor.Texto);
      TNFe nfe;
      layout.Nota(nfe);
      UmItemDe(nfe, valor.Centavos);
      const TPreparedReport r = layout.Preparar(nfe);
      ASSERT_EQ(r.Pages.size(), 1u);
      const TPreparedPage& p = r.Pages[0];
      // Each text holding the amount is no wider than its box.
      for (const TPlacedItem& it : p.Items) {
        if (it.Kind == pkText && it.Text.find(valor.Texto) != std::string::npos) {
          const double comprimento = it.Angle == 0 ? it.Box.Width : it.Box.Height;  // turned a quarter
          EXPECT_LE(TextWidth(it.Font, it.Text), comprimento + 0.01) << it.Name << " \"" << it.Text << "\"";
        }
      }
      // Each field of an amount prints it whole, on one line; ordinary
      // amounts in the font the field was designed with.
      for (const TCampo& campo : layout.Campos) {
        const TPlacedItem* achado = nullptr;
        for (const TPlacedItem* it : p.FindAll(campo.Nome))
          if (it->Text.find(valor.Texto) != std::string::npos) achado = it;
        EXPECT_NE(achado, nullptr) << campo.Nome << " sem o valor inteiro numa linha";
        if (!achado) continue;
        if (valor.Centavos == 1250)
          EXPECT_NEAR(achado->Font.Size, campo.Tamanho, 0.01) << campo.Nome;
        else
          EXPECT_LE(achado->Font.Size, campo.Tamanho + 0.01) << campo.Nome;
      }
    }
  }
}

}  // namespace
}  // namespace orv

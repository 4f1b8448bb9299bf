// Presets of a new note and the owned lists of the model.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "nfe/document/nfe.h"

namespace orv {
namespace {

// A note built with no arguments already has the country preset in the emitter and recipient
// addresses, a regime whose code is "3", and change (vTroco) equal to a zero Currency.
TEST(NFeModelo, NovaNotaTemOsValoresIniciais) {
  TNFe nfe;
  EXPECT_EQ(nfe.infNFe.versao, 0);
  EXPECT_EQ(nfe.emit.enderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.emit.enderEmit.cPais, 1058);
  EXPECT_EQ(nfe.dest.enderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.dest.enderDest.cPais, 1058);
  EXPECT_EQ(RegimeTributarioParaCodigo(nfe.emit.CRT), "3");
  EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, tpgNenhum);
  // tpgNenhum is the "none" value of the guide type, and its code is the empty text, so a written
  // note gets no code from a note that never set one.
  EXPECT_EQ(TpGuiaParaCodigo(nfe.agropecuario.guiaTransito.tpGuia), "");
  EXPECT_EQ(nfe.pag.vTroco, Currency());
  // The other parties' addresses carry no country preset.
  EXPECT_EQ(nfe.retirada.cPais, 0);
  EXPECT_EQ(nfe.entrega.xPais, "");
  // Each owned list, at the top of the note or nested in a group, starts empty; the initializer
  // list gathers every Count() so that one loop checks them all.
  for (int32_t n : {nfe.det.Count(), nfe.pag.Count(), nfe.autXML.Count(), nfe.ide.NFref.Count(),
                    nfe.cobr.dup.Count(), nfe.transp.vol.Count(), nfe.transp.reboque.Count(),
                    nfe.infAdic.obsCont.Count(), nfe.infAdic.obsFisco.Count(),
                    nfe.infAdic.procRef.Count(), nfe.cana.forDia.Count(),
                    nfe.cana.deduc.Count()})
    EXPECT_EQ(n, 0);
  // Numbers, dates, the emitter's document, the protocol status and the signature digest all start
  // at zero or empty.
  EXPECT_EQ(nfe.ide.nNF, 0);
  EXPECT_EQ(nfe.ide.dhEmi, 0);
  EXPECT_TRUE(nfe.emit.CNPJCPF.empty());
  EXPECT_EQ(nfe.procNFe.cStat, 0);
  EXPECT_TRUE(nfe.Signature.DigestValue.empty());
}

TEST(NFeModelo, NovoItemTemOsValoresIniciais) {
  TNFe nfe;
  // IncluirItem appends a new item and returns a reference to the item held inside the list, so
  // the checks below read the stored item itself.
  TDetCollectionItem& det = nfe.det.IncluirItem();
  EXPECT_EQ(det.prod.indEscala, ieNenhum);
  EXPECT_EQ(IndEscalaParaCodigo(det.prod.indEscala), "");
  EXPECT_EQ(det.imposto.ICMS.indDeduzDeson, ddNenhum);
  EXPECT_EQ(DeducaoDesoneracaoParaCodigo(det.imposto.ICMS.indDeduzDeson), "");
  // Enums start at their "none" value with an empty code, and amounts start at a zero Currency.
  EXPECT_EQ(det.prod.nItem, 0);  // numbered by the caller, not the list
  EXPECT_EQ(det.prod.qCom, 0);
  EXPECT_EQ(det.prod.vProd, Currency());
  EXPECT_EQ(det.imposto.ICMS.vBC, Currency());
  // The lists inside prod and comb are owned by the item and start empty as well.
  for (int32_t n : {det.prod.DI.Count(), det.prod.NVE.Count(), det.prod.detExport.Count(),
                    det.prod.rastro.Count(), det.prod.med.Count(), det.prod.arma.Count(),
                    det.prod.gCred.Count(), det.prod.comb.origComb.Count()})
    EXPECT_EQ(n, 0);
}

TEST(NFeModelo, NovoPagamentoNaoTemBandeiraNemIndicador) {
  TNFe nfe;
  TpagCollectionItem& pag = nfe.pag.IncluirItem();
  EXPECT_EQ(pag.indPag, ipNenhum);
  // The card-operator field's raw value is 255 on a new payment, and that value converts to an
  // empty code, as indPag's does.
  EXPECT_EQ(static_cast<int>(pag.tBand), 255);
  EXPECT_EQ(OperadoraCartaoParaCodigo(pag.tBand), "");
  EXPECT_EQ(IndicadorPagamentoParaCodigo(pag.indPag), "");
}

// A reference item holds refNF, refNFP and refECF together without any kind being chosen; values
// written through the reference from IncluirItem read back through ItemNaPosicao(0), and
// refECF.mod keeps its "none" value.
TEST(NFeModelo, ReferenciaNovaJaTemAsTresPartes) {
  TNFe nfe;
  TNFrefCollectionItem& ref = nfe.ide.NFref.IncluirItem();
  ref.refNF.nNF = 10;
  ref.refNFP.CNPJCPF = "12345678901";
  ref.refECF.nCOO = "123";
  const TNFrefCollectionItem& lida = nfe.ide.NFref.ItemNaPosicao(0);
  EXPECT_EQ(lida.refNF.nNF, 10);
  EXPECT_EQ(lida.refNFP.CNPJCPF, "12345678901");
  EXPECT_EQ(lida.refECF.nCOO, "123");
  EXPECT_EQ(lida.refECF.mod, mrNenhum);
}

// A note filled through every level of nested lists: each item stays where
// it was put, and freeing the note frees them all (checked under the
// sanitizer build).
TEST(NFeModelo, ListasAninhadasGuardamSeusItens) {
  // The note is held by unique_ptr so that reset() at the end destroys the whole tree at one known
  // point.
  auto nfe = std::make_unique<TNFe>();
  for (int i = 1; i <= 3; ++i) {
    TDetCollectionItem& det = nfe->det.IncluirItem();
    det.prod.nItem = i;
    TDICollectionItem& di = det.prod.DI.IncluirItem();
    di.nDI = "DI" + std::to_string(i);
    // Item i gets i additions numbered 1..i: item 1 has one, item 3 has three.
    for (int a = 1; a <= i; ++a) di.adi.IncluirItem().nAdicao = a;
    det.prod.comb.origComb.IncluirItem().cUFOrig = 35;
    det.prod.med.IncluirItem().cProdANVISA = "1234567890123";
  }
  TVolCollectionItem& vol = nfe->transp.vol.IncluirItem();
  vol.lacres.IncluirItem().nLacre = "L1";
  vol.lacres.IncluirItem().nLacre = "L2";
  nfe->cana.forDia.IncluirItem().dia = 5;
  // FromRaw takes ten-thousandths: 12345 reads back as "1.23" with two decimals, and 5000 as
  // "0.50".
  nfe->cana.deduc.IncluirItem().vDed = Currency::FromRaw(12345);
  nfe->pag.IncluirItem().vPag = Currency::FromRaw(100000);
  nfe->pag.vTroco = Currency::FromRaw(5000);

  ASSERT_EQ(nfe->det.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TDetCollectionItem& det = nfe->det.ItemNaPosicao(i);
    EXPECT_EQ(det.prod.nItem, i + 1);
    EXPECT_EQ(det.prod.DI.ItemNaPosicao(0).nDI, "DI" + std::to_string(i + 1));
    EXPECT_EQ(det.prod.DI.ItemNaPosicao(0).adi.Count(), i + 1);
    // Position i is the last addition of item i+1, and its number is i+1. For item 3 that is
    // position 2 with number 3.
    EXPECT_EQ(det.prod.DI.ItemNaPosicao(0).adi.ItemNaPosicao(i).nAdicao, i + 1);
  }
  EXPECT_EQ(nfe->transp.vol.ItemNaPosicao(0).lacres.ItemNaPosicao(1).nLacre, "L2");
  EXPECT_EQ(nfe->cana.deduc.ItemNaPosicao(0).vDed.ToString(2), "1.23");
  EXPECT_EQ(nfe->pag.vTroco.ToString(2), "0.50");
  nfe.reset();
}

TEST(NFeModelo, IncluirItemDesmarcaALista) {
  TNFe nfe;
  nfe.infAdic.obsCont.IncluirItem().xCampo = "B";
  // Sort marks the list as sorted even when the comparator calls every pair equal.
  nfe.infAdic.obsCont.Sort([](const TobsContCollectionItem&, const TobsContCollectionItem&) {
    return 0;
  });
  ASSERT_TRUE(nfe.infAdic.obsCont.Sorted());
  // Adding any item clears the sorted mark, so code that relies on Sorted() must sort again after
  // each addition.
  nfe.infAdic.obsCont.IncluirItem();
  EXPECT_FALSE(nfe.infAdic.obsCont.Sorted());
}

TEST(NFeModelo, PosicaoForaDaListaLevantaErro) {
  TNFe nfe;
  // ItemNaPosicao checks both ends. On an empty list position 0 throws; after one item 0 is valid,
  // while 1 and -1 throw std::out_of_range.
  EXPECT_THROW(nfe.det.ItemNaPosicao(0), std::out_of_range);
  nfe.det.IncluirItem();
  EXPECT_NO_THROW(nfe.det.ItemNaPosicao(0));
  EXPECT_THROW(nfe.det.ItemNaPosicao(1), std::out_of_range);
  EXPECT_THROW(nfe.det.ItemNaPosicao(-1), std::out_of_range);
}

TEST(NFeModelo, CFOPGuardadoSemAlteracao) {
  TProd prod;
  // AtribuirCFOP keeps the text exactly as given, with its blanks and dot, and does no trimming or
  // digit filtering.
  prod.AtribuirCFOP(" 5.102 ");
  EXPECT_EQ(prod.CFOP, " 5.102 ");
}

}  // namespace
}  // namespace orv

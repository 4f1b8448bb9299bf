// The text builders and value operations every DANFe and DANFCe layout
// shares, the unimplemented print operations, the link rule, and the DANFCe
// class's options and payment lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/base/component.h"
#include "nfe/danfe/danfce_class.h"
#include "nfe/document/nfe.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/tests/nfe_corpus.h"
#include "dfe/configuration/arquivos_conf.h"
#include "foundation/util/files.h"
#include "dfe/configuration/web_services_conf.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv {
namespace {

using corpus::Valor;

// With the EAN option, a blank or "SEM GTIN" barcode falls back to the trimmed product code and a
// real one is trimmed; without it the trimmed product code is always printed.
TEST(DANFeTextos, CodigoDoProduto) {
  struct {
    bool ean;
    const char* cEAN;
    const char* cProd;
    const char* esperado;
  } casos[] = {
      {true, "SEM GTIN", " P1 ", "P1"},         {true, "   ", "P1", "P1"},
      {true, " 7891000315507 ", "P1", "7891000315507"}, {false, "7891000315507", " P1", "P1"},
  };
  for (const auto& c : casos) {
    TOrvDFeDANFeReport r;
    r.ImprimeCodigoEan = c.ean;
    EXPECT_EQ(r.CodigoProdutoImpresso(c.cEAN, c.cProd), c.esperado) << c.cEAN;
  }
}

// A second quantity or unit value is appended after CRLF only when nonzero; 11 digits are labelled
// CPF and 14 CNPJ, each with a leading space; joining trims both parts and adds CRLF only before a
// nonempty second part.
TEST(DANFeTextos, QuantidadeValorDocumentoENome) {
  TOrvDFeDANFeReport r;
  EXPECT_EQ(r.TextoQuantidade(2, 0), "2,00");
  EXPECT_EQ(r.TextoQuantidade(2, 24), "2,00\r\n24,00");
  EXPECT_EQ(r.TextoValorUnitario(12.5, 0), "12,50");
  EXPECT_EQ(r.TextoValorUnitario(12.5, 1.04), "12,50\r\n1,04");
  EXPECT_EQ(r.TextoDocumentoComRotulo(""), "");
  EXPECT_EQ(r.TextoDocumentoComRotulo("12345678909"), " CPF: 123.456.789-09");
  EXPECT_EQ(r.TextoDocumentoComRotulo("11222333000181"), " CNPJ: 11.222.333/0001-81");
  EXPECT_EQ(r.ConcatenarComQuebra(" a ", " "), "a");
  EXPECT_EQ(r.ConcatenarComQuebra(" a ", " b"), "a\r\nb");
  EXPECT_EQ(r.NomeEmitenteImpresso("RAZAO", "FANTASIA"), "RAZAO");
  r.ImprimeNomeFantasia = true;
  EXPECT_EQ(r.NomeEmitenteImpresso("RAZAO", "FANTASIA"), "FANTASIA");
  // The fantasy name is used only when its option is on and the name is not empty.
  EXPECT_EQ(r.NomeEmitenteImpresso("RAZAO", ""), "RAZAO");
}

TEST(DANFeTextos, PedidoEInformacaoAdicionalDoItem) {
  TNFe nfe;
  corpus::NotaNFCe(nfe, 1);
  nfe.det[0].prod.xPed = "123";
  nfe.det[0].infAdProd = " lote 5|val 12/26 ";
  TOrvDFeDANFeReport r;
  // The order line stays empty until its option is on; the item number prints empty because the
  // note leaves it unset.
  EXPECT_EQ(r.TextoPedidoItem(nfe, 0), "");
  r.ImprimeXPedNItemPed = true;
  EXPECT_EQ(r.TextoPedidoItem(nfe, 0), "\r\nN.Pedido = 123  N.Item = ");
  // Each "|" in the item's additional information becomes a CRLF, and the text is trimmed first.
  EXPECT_EQ(r.TextoAdicionalProduto(nfe, 0), "\r\nlote 5\r\nval 12/26");
  EXPECT_EQ(r.DescricaoProdutoImpressa(nfe, 0),
            "PRODUTO 1\r\nlote 5\r\nval 12/26\r\nN.Pedido = 123  N.Item = ");
  // An index past the items gives an empty description.
  EXPECT_EQ(r.DescricaoProdutoImpressa(nfe, 5), "");
  r.QuebraLinhaEmDetalhamentos = false;
  // Without line breaks in details the pieces are joined with " - " instead.
  EXPECT_EQ(r.TextoAdicionalProduto(nfe, 0), " - lote 5 - val 12/26");
  r.ExibeInforAdicProduto = infSeparadamente;
  // When additional information is shown separately, none is added to the item text.
  EXPECT_EQ(r.TextoAdicionalProduto(nfe, 0), "");
  EXPECT_EQ(r.QuebraLinha(), "|");  // no component linked
}

TEST(DANFeTextos, InformacoesAdicionais) {
  TNFe nfe;
  TOrvDFeDANFeReport r;
  EXPECT_EQ(r.TextoObservacoesContribuinte(nfe), "");
  EXPECT_EQ(r.TextoProcessosReferenciados(nfe), "");
  EXPECT_EQ(r.TextoInteresseFisco(nfe), "");

  nfe.infAdic.infAdFisco = "FISCO\r\n";
  // A trailing CRLF is dropped when nothing follows the fiscal text.
  EXPECT_EQ(r.TextoInteresseFisco(nfe), "FISCO");  // nothing follows it
  auto& a = nfe.infAdic.obsCont.IncluirItem();
  a.xCampo = "A";
  a.xTexto = "x";
  auto& b = nfe.infAdic.obsCont.IncluirItem();
  b.xCampo = "B";
  b.xTexto = "y";
  // Once contributor observations exist, a "|" separator follows the fiscal text.
  EXPECT_EQ(r.TextoInteresseFisco(nfe), "FISCO|");
  nfe.infAdic.infAdFisco = "FISCO|";
  nfe.infAdic.infCpl = "COMPLEMENTAR";
  // A fiscal text already ending in "|" gets no second separator.
  EXPECT_EQ(r.TextoInteresseFisco(nfe), "FISCO|");
  // Each observation prints as "campo: texto" followed by "|", and the whole ends with a space.
  EXPECT_EQ(r.TextoObservacoesContribuinte(nfe), "A: x|B: y| ");
  r.ImprimeInfContr = false;
  EXPECT_EQ(r.TextoObservacoesContribuinte(nfe), "");
  EXPECT_EQ(r.TextoInformacoesComplementares(nfe), "COMPLEMENTAR");

  auto& f = nfe.infAdic.obsFisco.IncluirItem();
  f.xCampo = "F";
  f.xTexto = "z";
  EXPECT_EQ(r.TextoObservacoesFisco(nfe), "F: z| ");
  auto& p1 = nfe.infAdic.procRef.IncluirItem();
  p1.nProc = "1";
  p1.indProc = opSefaz;
  auto& p2 = nfe.infAdic.procRef.IncluirItem();
  p2.nProc = "2";
  p2.indProc = opJusticaFederal;
  // Each referenced process prints its number and the name of its origin, separated by "|", with a
  // trailing space.
  EXPECT_EQ(r.TextoProcessosReferenciados(nfe),
            "PROCESSO OU ATO CONCESSÓRIO Nº: 1 - ORIGEM: SEFAZ|"
            "PROCESSO OU ATO CONCESSÓRIO Nº: 2 - ORIGEM: JUSTIÇA FEDERAL| ");
}

TEST(DANFeTextos, CSTouCSOSN) {
  TOrvDFeDANFeReport r;
  // For Simples Nacional the CSOSN prints while the CST is 00, but CST 61 prints as itself; other
  // regimes always print the CST.
  EXPECT_EQ(r.TextoCSTouCSOSN(rtSimplesNacional, csosn102, cst00), "102");
  EXPECT_EQ(r.TextoCSTouCSOSN(rtSimplesNacional, csosn102, cst61), "61");
  EXPECT_EQ(r.TextoCSTouCSOSN(rtRegimeNormal, csosn102, cst20), "20");
  EXPECT_EQ(r.TextoCSTouCSOSN(rtSimplesExcessoSublimite, csosn102, cst40), "40");
}

TEST(DANFeValores, AjustesDoItemEDescontos) {
  TNFe nfe;
  corpus::NotaNFCe(nfe, 1);
  TProd& prod = nfe.det[0].prod;
  prod.vProd = Valor(10000);
  prod.vDesc = Valor(1000);
  nfe.det[0].imposto.ICMS.vICMSDeson = Valor(500);
  nfe.total.ICMSTot.vDesc = Valor(1000);
  nfe.total.ICMSTot.vICMSDeson = Valor(500);
  TOrvDFeDANFeReport r;
  // With these amounts the adjusted item value is 90, and an index past the items gives 0.
  EXPECT_DOUBLE_EQ(r.ValorItemAjustado(nfe, 0, 2), 90);
  EXPECT_DOUBLE_EQ(r.ValorItemAjustado(nfe, 3, 2), 0);
  EXPECT_DOUBLE_EQ(r.DescontoItem(nfe, 0), 10);
  EXPECT_DOUBLE_EQ(r.DescontoTotal(nfe), 10);
  r.ExibeICMSDesoneradoComoDesconto = true;
  // Counting the exempted ICMS as a discount lowers the item value by 5 and raises both discounts
  // by 5.
  EXPECT_DOUBLE_EQ(r.ValorItemAjustado(nfe, 0, 2), 85);
  EXPECT_DOUBLE_EQ(r.DescontoItem(nfe, 0), 15);
  EXPECT_DOUBLE_EQ(r.DescontoTotal(nfe), 15);
  r.ExibeICMSDesoneradoComoDesconto = false;
  prod.vFrete = Valor(300);
  prod.vSeg = Valor(200);
  prod.vOutro = Valor(100);
  // Net item value traced: 100 minus 10 discount plus 3 freight, 2 insurance and 1 other expenses
  // is 96.
  EXPECT_DOUBLE_EQ(r.ValorLiquidoItem(nfe, 0), 96);
  EXPECT_DOUBLE_EQ(r.ValorItemAjustado(nfe, 0, 8), 105);
  EXPECT_DOUBLE_EQ(r.ValorItemAjustado(nfe, 0, 9), 105);  // freight and insurance once
  EXPECT_EQ(r.ValorTotalExibido(100, 10), "100,00");
  r.ImprimeTotalLiquido = true;
  // The total shown drops the discount only when the net-total option is on.
  EXPECT_EQ(r.ValorTotalExibido(100, 10), "90,00");
  // Item taxes print as zero unless their display option is on.
  EXPECT_EQ(r.ValorTributosItemExibido(3.5), "0,00");
  r.ExibeTotalTributosItem = true;
  EXPECT_EQ(r.ValorTributosItemExibido(3.5), "3,50");
}

TEST(DANFeImpressao, OperacoesNaoImplementadasDizemQualEOnde) {
  TOrvNFeDANFCEClass r;
  std::stringstream s;
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"ImprimirDANFE", [&] { r.ImprimirDANFE(); }},
      {"ImprimirDANFEResumido", [&] { r.ImprimirDANFEResumido(); }},
      {"ImprimirDANFEPDF", [&] { r.ImprimirDANFEPDF(); }},
      {"ImprimirDANFEPDF", [&] { r.ImprimirDANFEPDF(s); }},
      {"ImprimirDANFEResumidoPDF", [&] { r.ImprimirDANFEResumidoPDF(s); }},
      {"ImprimirEVENTO", [&] { r.ImprimirEVENTO(); }},
      {"ImprimirEVENTOPDF", [&] { r.ImprimirEVENTOPDF(); }},
      {"ImprimirINUTILIZACAO", [&] { r.ImprimirINUTILIZACAO(); }},
      {"ImprimirINUTILIZACAOPDF", [&] { r.ImprimirINUTILIZACAOPDF(s); }},
  };
  // Each call must throw; a call that returns is reported with its name, and the message must name
  // both the operation and this class.
  for (const auto& [nome, chamar] : casos) {
    try {
      chamar();
      ADD_FAILURE() << nome;
    } catch (const EOrvNFeException& e) {
      EXPECT_EQ(e.Message(), std::string(nome) + " não implementado em: TOrvNFeDANFCEClass");
    }
  }
  // The cancelled print clears its flag also when printing fails.
  EXPECT_THROW(r.ImprimirNotaCancelada(), EOrvNFeException);
  EXPECT_FALSE(r.Cancelada);
}

TEST(DANFeImpressao, LigacaoComOComponenteNosDoisSentidos) {
  TOrvNFeDANFCEClass r;
  EXPECT_EQ(r.QuebraLinha(), "|");
  // Without a linked component the requested folder is returned unchanged.
  EXPECT_EQ(r.CaminhoPDF("/srv/pdf/"), "/srv/pdf/");  // no component
  auto primeiro = std::make_unique<TOrvNFe>();
  TOrvNFe segundo;
  // Linking sets the pointer on both sides, and relinking to another component clears the first
  // one's link.
  r.SetOrvNFe(primeiro.get());
  EXPECT_EQ(primeiro->DANFE(), &r);
  primeiro->Configuracoes().WebServices().QuebradeLinha = "#";
  EXPECT_EQ(r.QuebraLinha(), "#");
  r.SetOrvNFe(&segundo);
  EXPECT_EQ(primeiro->DANFE(), nullptr);
  EXPECT_EQ(segundo.DANFE(), &r);
  EXPECT_EQ(r.OrvNFe(), &segundo);
  primeiro->SetDANFE(&r);  // either side may link
  EXPECT_EQ(r.OrvNFe(), primeiro.get());
  EXPECT_EQ(segundo.DANFE(), nullptr);
  // Destroying either side clears the other's pointer, as the reset and the inner scope below
  // show.
  primeiro.reset();
  EXPECT_EQ(r.OrvNFe(), nullptr);
  {
    TOrvNFeDANFCEClass outro;
    segundo.SetDANFE(&outro);
  }
  EXPECT_EQ(segundo.DANFE(), nullptr);
}

TEST(DANFeImpressao, PastaDoPdfPelaConfiguracaoDoComponente) {
  TOrvNFe componente;
  TOrvNFeDANFCEClass r;
  r.SetOrvNFe(&componente);
  TNFe& nfe = componente.ListaNotas().NovaNota().NFe;
  corpus::NotaNFCe(nfe, 1);
  componente.Configuracoes().Arquivos().EmissaoPathNFe = true;
  componente.Configuracoes().Arquivos().SetSepararPorMes(true);
  componente.Configuracoes().Arquivos().AdicionarLiteral = true;
  const std::string pasta = ::testing::TempDir() + "danfe_pdf";
  // The component's file settings add a month folder from the note's emission and the literal
  // model name below the given folder.
  EXPECT_EQ(PathWithDelim(r.CaminhoPDF(pasta)), pasta + "/202405/NFCe/");
  r.UsaSeparadorPathPDF = true;
  // With the separator option on, SetPathPDF applies the same subfolders to the stored path.
  r.SetPathPDF(pasta);
  EXPECT_EQ(r.PathPDF(), pasta + "/202405/NFCe/");
  // Removes the folders the path rules created during the test.
  std::filesystem::remove_all(pasta);
}

TEST(DANFCeClasse, UmaOuDuasLinhasNuncaAmbas) {
  TOrvNFeDANFCEClass r;
  EXPECT_EQ(r.LarguraBobina, 302);
  EXPECT_EQ(r.EspacoFinal, 38);
  EXPECT_FALSE(r.ViaConsumidor);
  EXPECT_EQ(r.vTroco, Currency());
  r.SetImprimeEmUmaLinha(true);
  // The two layouts exclude each other: enabling two lines turns one line off, and disabling two
  // lines leaves both off.
  r.SetImprimeEmDuasLinhas(true);
  EXPECT_FALSE(r.ImprimeEmUmaLinha());
  EXPECT_TRUE(r.ImprimeEmDuasLinhas());
  r.SetImprimeEmDuasLinhas(false);
  EXPECT_FALSE(r.ImprimeEmUmaLinha());
  EXPECT_FALSE(r.ImprimeEmDuasLinhas());
}

TEST(DANFCeClasse, TextoDaFormaDePagamento) {
  TpagCollectionItem dinheiro;
  dinheiro.tPag = mpDinheiro;
  TpagCollectionItem cartao;
  cartao.tPag = mpCartaoCredito;
  cartao.tBand = ocVisa;
  cartao.cAut = "A1B2";
  TpagCollectionItem outro;
  outro.tPag = mpOutro;
  outro.xPag = "Vale da casa";

  TOrvNFeDANFCEClass r;
  // With default options only the payment type's description or the free text prints, followed by
  // two spaces.
  EXPECT_EQ(r.TextoFormaPagamento(dinheiro), "Dinheiro  ");
  EXPECT_EQ(r.TextoFormaPagamento(outro), "Vale da casa  ");
  r.DescricaoPagamentos.set();
  // With every description option set, a card adds its brand and authorisation code; with all
  // cleared its text is empty.
  EXPECT_EQ(r.TextoFormaPagamento(cartao), "Cartão de Crédito Visa - Aut: A1B2");
  r.DescricaoPagamentos.reset();
  EXPECT_EQ(r.TextoFormaPagamento(cartao), "");
}

}  // namespace
}  // namespace orv

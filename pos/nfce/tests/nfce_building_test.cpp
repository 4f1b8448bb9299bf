// The NFC-e of a stored sale: built from the sale, its items, payments and
// consumer; signed, saved with its key in the sale's row before anything is
// sent, loaded back, valid against the national schema.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <filesystem>
#include <functional>

#include "foundation/base/exceptions.h"
#include "nfe/services/component/orv_nfe.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_note_settings.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

std::string Falha(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

class ConstrucaoNFCeTest : public NFCeSemTelaTest {
 protected:
  orv::TNFe& Montar(int32_t nr) {
    const TAjustesNFCe ajustes = LerAjustesNFCe(Modulo());
    Emissor().ConfigurarNFCe(ajustes);
    Emissor().GerarNFCe(nr, ajustes);
    return Emissor().OrvNFe1().ListaNotas().NotaPorIndice(0).NFe;
  }
};

TEST_F(ConstrucaoNFCeTest, NotaAssinadaGuardadaComAChaveERelidaDoArquivo) {
  const int32_t nr = VendaFechada({{"DINHEIRO", 20}}, "123.456.789-09", "MARIA DA SILVA", 2);
  EXPECT_EQ(Valor("SELECT CPF_CONSUMIDOR || '|' || NOME_CONSUMIDOR FROM VENDAMANUAL").toString().toStdString(),
            "123.456.789-09|MARIA DA SILVA");

  Emissor().PrepararNFCe(nr);

  // The number is taken once: the parameter and nNF agree.
  EXPECT_EQ(Valor("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'").toString(), "42");
  EXPECT_EQ(Valor("SELECT NRO_NFCE FROM VENDAMANUAL").toInt(), 42);
  const std::string arquivo = Valor("SELECT ARQUIVOXML FROM VENDAMANUAL").toString().toStdString();
  const std::string chave = Valor("SELECT CHAVENFCE FROM VENDAMANUAL").toString().toStdString();
  ASSERT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
  EXPECT_EQ(arquivo.rfind((Pasta() / "NFE" / "NFCE" / "11222333000181").string(), 0), 0u) << arquivo;
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_TRUE(Valor("SELECT PROTOCOLO FROM VENDAMANUAL").isNull());

  // What is loaded is the signed file of that key, valid and checked.
  auto& notas = Emissor().OrvNFe1().ListaNotas();
  ASSERT_EQ(notas.Count(), 1);
  orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  EXPECT_EQ(nota.NomeArquivo, arquivo);
  EXPECT_EQ(nota.ChaveSomenteDigitos(), chave);
  EXPECT_NE(nota.XmlOriginal.find("<Signature"), std::string::npos);
  EXPECT_NO_THROW(nota.ValidarContraSchema()) << nota.ErroValidacaoCompleto;
  const orv::TNFe& nfe = nota.NFe;
  EXPECT_EQ(nfe.ide.nNF, 42);
  EXPECT_EQ(nfe.ide.mod, 65);
  EXPECT_EQ(nfe.ide.tpAmb, orv::taHomologacao);
  EXPECT_EQ(nfe.ide.cUF, 35);
  EXPECT_EQ(nfe.emit.CNPJCPF, "11222333000181");
  EXPECT_EQ(nfe.emit.enderEmit.CEP, 1001000);
  // The consumer of the sale's row, the CPF without punctuation.
  EXPECT_EQ(nfe.dest.CNPJCPF, "12345678909");
  // In homologation the layout's fixed text stands for the name.
  EXPECT_EQ(nfe.dest.xNome, "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  ASSERT_EQ(nfe.det.Count(), 2);
  EXPECT_EQ(nfe.det[0].prod.vProd.ToString(2), "13.00");
  EXPECT_EQ(nfe.det[1].prod.vProd.ToString(2), "5.00");
  EXPECT_EQ(nfe.total.ICMSTot.vNF.ToString(2), "18.00");
  ASSERT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.pag[0].vPag.ToString(2), "20.00");
  EXPECT_EQ(nfe.pag.vTroco.ToString(2), "2.00");
  EXPECT_EQ(nfe.infAdic.obsCont[0].xCampo, "QRCODE da Venda");
  nota.VerificarRegrasRejeicao();  // runs on the loaded note; its verdict is not ours to test here
}

// The consumer comes from the sale's row; a name without a CPF is left out.
TEST_F(ConstrucaoNFCeTest, ConsumidorDaVenda) {
  const int32_t comCPF = VendaFechada({{"DINHEIRO", 18}}, "987.654.321-00", "JOSE");
  const int32_t semCPF = VendaFechada({{"DINHEIRO", 18}}, "", "JOSE");
  const orv::TNFe& nfe = Montar(comCPF);
  EXPECT_EQ(nfe.dest.CNPJCPF, "98765432100");
  EXPECT_EQ(nfe.dest.xNome, "JOSE");
  EXPECT_EQ(nfe.dest.indIEDest, orv::cdNaoContribuinte);
  const orv::TNFe& sem = Montar(semCPF);
  EXPECT_EQ(sem.dest.CNPJCPF, "");
  EXPECT_EQ(sem.dest.xNome, "");
  EXPECT_EQ(Emissor().OrvNFe1().ListaNotas().NotaPorIndice(0).XmlOriginal.find("<dest>"), std::string::npos);
}

TEST_F(ConstrucaoNFCeTest, FormasDePagamentoDaNota) {
  const int32_t nr = VendaFechada({{"PIX", 5}, {"PRAZO", 6}, {"CARTAO DE DEBITO", 3}, {"CHEQUE", 1},
                                   {"CARTAO DE CREDITO", 1}, {"VALE", 2}});
  const orv::TNFe& nfe = Montar(nr);
  const std::vector<std::tuple<orv::TMeioPagamento, std::string, std::string>> esperadas = {
      {orv::mpPixDinamico, "PIX", "5.00"}, {orv::mpOutro, "CADERNETA", "6.00"},
      {orv::mpCartaoDebito, "", "3.00"}, {orv::mpCheque, "", "1.00"}, {orv::mpCartaoCredito, "", "1.00"},
      {orv::mpOutro, "VALE", "2.00"}};
  ASSERT_EQ(nfe.pag.Count(), static_cast<int32_t>(esperadas.size()));
  for (size_t i = 0; i < esperadas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nfe.pag[i].tPag, std::get<0>(esperadas[i]));
    EXPECT_EQ(nfe.pag[i].xPag, std::get<1>(esperadas[i]));
    EXPECT_EQ(nfe.pag[i].vPag.ToString(2), std::get<2>(esperadas[i]));
  }
}

// A name the note cannot take, kept by a sale stored before such names were
// refused, is refused before the sale takes a number.
TEST_F(ConstrucaoNFCeTest, FormaDePagamentoQueANotaNaoAceitaRecusadaAntesDoNumero) {
  const int32_t nr = VendaFechada({{"DINHEIRO", 18}});
  Executar("UPDATE FORMA_PAGAMENTO_NA_VENDA SET FORMAPAGAMENTO = 'X' WHERE NRVENDA = " + std::to_string(nr));
  EXPECT_EQ(Falha([&] { Montar(nr); }),
            "A forma de pagamento \"X\" não cabe na NFC-e, que aceita nomes de 2 a 60 caracteres; renomeie-a "
            "em FormasPagamento.ini. A nota não foi gerada.");
  EXPECT_EQ(Valor("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'").toString(), "41");
  EXPECT_TRUE(Valor("SELECT NRO_NFCE FROM VENDAMANUAL").isNull());
}

// ICMS by the issuer's regime, and item amounts rounded so that the items
// add up to the printed total.
TEST_F(ConstrucaoNFCeTest, ICMSEValoresDosItens) {
  struct TCaso {
    const char* nome;
    int crt;
    const char* cfop;
    double aliquota, qtde, unitario;
    orv::TSituacaoSimplesNacional csosn;
    const char *vProd, *vBC, *vICMS;
  };
  const TCaso casos[] = {
      {"simples, substituição", 1, "5405", 0, 1, 10, orv::csosn500, "10.00", "0.00", "0.00"},
      {"simples, tributada", 1, "5102", 18, 1, 10, orv::csosn900, "10.00", "0.00", "0.00"},
      {"MEI", 4, "5102", 0, 3, 0.333, orv::csosn900, "1.00", "0.00", "0.00"},
      {"regime normal", 3, "5102", 18, 3, 10, orv::csosnVazio, "30.00", "30.00", "5.40"},
      {"excesso de sublimite", 2, "5102", 12, 3, 0.335, orv::csosnVazio, "1.01", "1.01", "0.12"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    Emitente("CODIGO_DO_TIPO_EMPRESA", std::to_string(c.crt));
    Executar("UPDATE PRODUTO SET CFOP = '" + std::string(c.cfop) + "', ALIQUOTAICMS = " +
             std::to_string(c.aliquota) + " WHERE CDPRODUTO = 1");
    Modulo().InserirItemTemporario(1, "REFRIGERANTE", "UN", c.qtde, c.unitario);
    const int32_t nr = Modulo().ProximoNumeroVenda();
    Modulo().Estado.NrVendaPagamentos = nr;
    Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", 50}};
    GravarFechamento(nr, 0, true);
    const orv::TNFe& nfe = Montar(nr);
    ASSERT_EQ(nfe.det.Count(), 1);
    const auto& icms = nfe.det[0].imposto.ICMS;
    EXPECT_EQ(icms.CSOSN, c.csosn);
    if (c.crt == 2 || c.crt == 3) {
      EXPECT_EQ(icms.CST, orv::cst00);
    }
    EXPECT_EQ(nfe.det[0].prod.vProd.ToString(2), c.vProd);
    EXPECT_EQ(icms.vBC.ToString(2), c.vBC);
    EXPECT_EQ(icms.vICMS.ToString(4), std::string(c.vICMS) + "00");
    EXPECT_EQ(nfe.total.ICMSTot.vBC.ToString(2), c.vBC);
    EXPECT_EQ(nfe.total.ICMSTot.vICMS.ToString(2), c.vICMS);
    EXPECT_EQ(nfe.total.ICMSTot.vProd, nfe.det[0].prod.vProd);
    EXPECT_EQ(nfe.total.ICMSTot.vNF, nfe.det[0].prod.vProd);
  }
}

// Each item with its product as read alone (LerProduto), in the items'
// order: many items, products on several of them, and one whose product
// left the register after the sale. The total is the sale's, read before
// its number was taken.
TEST_F(ConstrucaoNFCeTest, ProdutosDosItensComoLidosUmAUm) {
  Executar("INSERT INTO PRODUTO (CDPRODUTO, PRODUTO, UNIDADE, NCM, CFOP) VALUES (50, 'SAIU', 'UN', '21069090', '5102')");
  const int32_t codigos[] = {3, 1, 50, 3, 9, 1, 2, 8, 4, 5, 6, 7, 3, 3, 2, 1, 9, 8, 7, 6, 5, 4, 1, 1, 2};
  double total = 0;
  for (size_t i = 0; i < std::size(codigos); ++i) {
    Modulo().InserirItemTemporario(codigos[i], "ITEM", "UN", static_cast<double>(i + 1), 1);
    total += static_cast<double>(i + 1);
  }
  const int32_t nr = Modulo().ProximoNumeroVenda();
  Modulo().Estado.NrVendaPagamentos = nr;
  Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", total}};
  GravarFechamento(nr, 0, true);
  Executar("DELETE FROM PRODUTO WHERE CDPRODUTO = 50");

  const orv::TNFe& nfe = Montar(nr);
  const std::vector<TItemVenda> itens = Modulo().ItensDaVenda(nr);
  ASSERT_EQ(itens.size(), std::size(codigos));
  ASSERT_EQ(nfe.det.Count(), static_cast<int32_t>(itens.size()));
  for (size_t i = 0; i < itens.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(itens[i].CDPRODUTO, codigos[i]);
    tProduto p;
    Modulo().LerProduto(itens[i].CDPRODUTO, p);
    const auto& prod = nfe.det[static_cast<int32_t>(i)].prod;
    EXPECT_EQ(prod.qCom, itens[i].QTDE);
    EXPECT_EQ(prod.cProd, std::to_string(p.CDPRODUTO));
    EXPECT_EQ(prod.xProd, p.PRODUTO);
    EXPECT_EQ(prod.NCM, p.NCM);
    EXPECT_EQ(prod.uCom, p.UNIDADE);
    EXPECT_EQ(prod.CFOP, p.CFOP);
  }
  EXPECT_EQ(nfe.det[2].prod.cProd, "0");
  EXPECT_EQ(nfe.det[2].prod.xProd, "");
  EXPECT_EQ(nfe.total.ICMSTot.vNF.ToString(2), "325.00");
  EXPECT_EQ(Modulo().Estado.TotalVenda, Modulo().TotalDaVenda(nr));
}

// Each sale gets the next number once; a sale that already has its number
// keeps it when built again.
TEST_F(ConstrucaoNFCeTest, NumeroDaNotaTomadoUmaVezPorVenda) {
  const int32_t nr = VendaFechada();
  EXPECT_EQ(Montar(nr).ide.nNF, 42);
  EXPECT_EQ(Montar(nr).ide.nNF, 42);
  EXPECT_EQ(Valor("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'").toString(), "42");
  Parametro("NRULTIMANFCE", "x1");
  const int32_t outra = VendaFechada();
  EXPECT_EQ(Falha([&] { Montar(outra); }), "'x1' não é um valor inteiro válido");
  EXPECT_EQ(Valor("SELECT NRO_NFCE FROM VENDAMANUAL WHERE NRVENDA = " + std::to_string(outra)).toInt(), 0);
}

}  // namespace
}  // namespace pdv::teste

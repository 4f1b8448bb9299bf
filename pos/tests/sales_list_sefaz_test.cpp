// The sales list's NF-e roads through the SEFAZ stand-in: a cancellation
// sent as chosen and marked only once registered; a pending sale recovered
// and printed once, then reprinted; a sale's NFC-e issued afterwards.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/screens/sales_list_form.h"
#include "pos/tests/nfce_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

class ListaVendasSefazTest : public NFCeTest {
 protected:
  // A closed sale with its signed note and a protocol, listed today.
  int32_t VendaAutorizada(Tfrm_lista_vendas& frm) {
    const int32_t nr = VendaFechada();
    Emissor().PrepararNFCe(nr);
    Modulo().GravarProtocolo(nr, "135260000000042");
    Listar(frm);
    return nr;
  }
  // Today's sales, the list's component pointed at the stand-in.
  void Listar(Tfrm_lista_vendas& frm) {
    Sefaz.Configurar(frm.Emissor().OrvNFe1());
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    frm.edt_dtinicial->setText(hoje);
    frm.edt_dtfinal->setText(hoje);
    frm.FiltrarVendas();
  }
  // Clicks `botao`; the operator expects what `roteiro` says.
  void Clicar(QPushButton* botao, std::vector<TPasso> roteiro = {}) {
    TOperadorRoteirizado operador(std::move(roteiro));
    botao->click();
  }
  std::string Coluna(const std::string& coluna) { return Valor("SELECT " + coluna + " FROM VENDAMANUAL").toString().toStdString(); }
  void Cancelar(Tfrm_lista_vendas& frm, int justificativa, TPasso resultado) {
    TOperadorRoteirizado operador({std::move(resultado)});
    frm.btn_cancelar_nfce->click();
    frm.cb_justificativa->setCurrentIndex(justificativa);
    frm.btn_Ok->click();
  }
  // The procEventoNFe files under the test's folder.
  std::vector<std::string> ArquivosDeEvento() {
    std::vector<std::string> achados;
    for (const auto& e : fs::recursive_directory_iterator(Pasta()))
      if (e.is_regular_file() && e.path().string().find("procEventoNFe") != std::string::npos)
        achados.push_back(e.path().string());
    return achados;
  }

  orv::teste::TSefazSimulada Sefaz;
};

TEST_F(ListaVendasSefazTest, EventoRegistradoCancelaEUmaRecusaNaoMudaAVenda) {
  Tfrm_lista_vendas frm(Modulo());
  VendaAutorizada(frm);
  const std::string chave = Coluna("CHAVENFCE");

  Cancelar(frm, 1, Caixa("NFC-e cancelada com sucesso!"));
  EXPECT_EQ(Coluna("SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna("EVENTO"), "128");
  EXPECT_FALSE(Coluna("RETORNOEVENTOCANCELAMENTO").empty());
  EXPECT_EQ(frm.DBGrid1->model()->index(0, 3).data().toString().toStdString(), "CANCELADA");
  const std::string pedido = Sefaz.Pedidos().back().Corpo;
  EXPECT_NE(pedido.find("<chNFe>" + chave + "</chNFe>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<nProt>135260000000042</nProt>"), std::string::npos);
  // The text chosen, without accents as the component's settings ask.
  EXPECT_NE(pedido.find("<xJust>Produto ou servico emitido incorretamente (descricao, quantidade ou valor).</xJust>"),
            std::string::npos) << pedido;
  ASSERT_EQ(ArquivosDeEvento().size(), 1u);
  EXPECT_NE(LerArquivo(ArquivosDeEvento()[0]).find("<nProt>" + Coluna("RETORNOEVENTOCANCELAMENTO")),
            std::string::npos);

  // The same note again: the authority refuses, and a sale it finds
  // uncancelled stays so.
  Executar("UPDATE VENDAMANUAL SET SITUACAO = 'FECHADA', RETORNOEVENTOCANCELAMENTO = NULL");
  frm.FiltrarVendas();
  Cancelar(frm, 1, Mensagem("Atenção", testing::StartsWith("A SEFAZ não registrou o cancelamento da NFC-e: 573 - ")));
  EXPECT_EQ(Coluna("SITUACAO"), "FECHADA");
  EXPECT_EQ(Coluna("RETORNOEVENTOCANCELAMENTO"), "");
}

TEST_F(ListaVendasSefazTest, PendenteRecuperadaEImpressaUmaVezDepoisReimpressa) {
  Tfrm_lista_vendas frm(Modulo());
  int impressoes = 0;
  frm.Emissor().ImprimirDANFCe = [&] { ++impressoes; };
  const int32_t nr = VendaFechada();
  Emissor().PrepararNFCe(nr);  // key stored, never sent
  Listar(frm);

  Clicar(frm.btn_imprimir_nfce);
  EXPECT_EQ(impressoes, 1);
  EXPECT_FALSE(Coluna("PROTOCOLO").empty());
  EXPECT_EQ(Coluna("NRO_NFCE"), "42");

  frm.FiltrarVendas();
  Clicar(frm.btn_imprimir_nfce);
  EXPECT_EQ(impressoes, 2);
  const auto& notas = frm.Emissor().OrvNFe1().ListaNotas();
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].ChaveSomenteDigitos(), Coluna("CHAVENFCE"));

  frm.FiltrarVendas();
  Clicar(frm.btn_gerar_nfce, {Mensagem("Atenção", "Esta venda já tem NFC-e autorizada.")});
  EXPECT_EQ(impressoes, 2);
}

TEST_F(ListaVendasSefazTest, GerarEmiteAVendaSemNota) {
  Tfrm_lista_vendas frm(Modulo());
  int impressoes = 0;
  frm.Emissor().ImprimirDANFCe = [&] { ++impressoes; };
  VendaFechada();
  Listar(frm);
  Clicar(frm.btn_gerar_nfce);
  EXPECT_EQ(impressoes, 1);
  EXPECT_EQ(Coluna("NRO_NFCE"), "42");
  EXPECT_EQ(Coluna("CHAVENFCE").size(), 44u);
  EXPECT_FALSE(Coluna("PROTOCOLO").empty());
}

}  // namespace
}  // namespace pdv::teste

// The sales list's NFC-e buttons through the real form and the SEFAZ
// stand-in: the justification chosen in the box goes in the event, and the
// sale shows cancelled in the list listed again; after a note issued or
// recovered, the sale's row shows what was stored, its number among it. The
// roads behind the list's buttons are tested without a window
// (pos/nfce/tests).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

#include "nfe/services/component/orv_nfe.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/screens/sales_list_form.h"
#include "pos/tests/nfce_fixture.h"

namespace pdv::teste {
namespace {

class ListaVendasSefazTest : public NFCeTest {
 protected:
  std::string Coluna(const std::string& coluna) { return Valor("SELECT " + coluna + " FROM VENDAMANUAL").toString().toStdString(); }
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
  // The selected row of the list, as the grid shows it.
  std::string NaGrade(Tfrm_lista_vendas& frm, const char* coluna) {
    const auto* lista = qobject_cast<const QSqlQueryModel*>(frm.DBGrid1->model());
    if (!lista || !frm.DBGrid1->currentIndex().isValid()) return "(nenhuma venda selecionada)";
    return lista->record(frm.DBGrid1->currentIndex().row()).value(coluna).toString().toStdString();
  }

  orv::teste::TSefazSimulada Sefaz;
};

TEST_F(ListaVendasSefazTest, CancelamentoPeloFormularioComAJustificativaEscolhida) {
  Tfrm_lista_vendas frm(Modulo());
  const int32_t nr = VendaFechada();
  Emissor().PrepararNFCe(nr);
  Modulo().GravarProtocolo(nr, "135260000000042");
  // Today's closed sales, the list's component pointed at the stand-in.
  Sefaz.Configurar(frm.Emissor().OrvNFe1());
  const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
  frm.edt_dtinicial->setText(hoje);
  frm.edt_dtfinal->setText(hoje);
  frm.cb_situacao->setEditText("FECHADA");
  frm.FiltrarVendas();

  TOperadorRoteirizado operador({Caixa("NFC-e cancelada com sucesso!")});
  frm.btn_cancelar_nfce->click();
  frm.cb_justificativa->setCurrentIndex(1);
  frm.btn_Ok->click();
  operador.Conferir();
  EXPECT_EQ(Coluna("SITUACAO"), "CANCELADA");
  // The text chosen, without accents as the component's settings ask.
  const std::string pedido = Sefaz.Pedidos().back().Corpo;
  EXPECT_NE(pedido.find("<xJust>Produto ou servico emitido incorretamente (descricao, quantidade ou valor).</xJust>"),
            std::string::npos) << pedido;
  // Listed again, every situation: the sale shows cancelled.
  EXPECT_EQ(frm.cb_situacao->currentText().toStdString(), "");
  ASSERT_EQ(frm.DBGrid1->model()->rowCount(), 1);
  EXPECT_EQ(frm.DBGrid1->model()->index(0, 3).data().toString().toStdString(), "CANCELADA");
}

TEST_F(ListaVendasSefazTest, GerarMostraNaLinhaDaVendaONumeroEANota) {
  Tfrm_lista_vendas frm(Modulo());
  frm.Emissor().ImprimirDANFCe = [] {};
  const int32_t nr = VendaFechada();
  Listar(frm);
  Clicar(frm.btn_gerar_nfce);
  EXPECT_EQ(Coluna("NRO_NFCE"), "42");
  EXPECT_EQ(Coluna("CHAVENFCE").size(), 44u);
  EXPECT_FALSE(Coluna("PROTOCOLO").empty());
  EXPECT_EQ(NaGrade(frm, "NRVENDA"), std::to_string(nr));
  for (const char* coluna : {"NRO_NFCE", "ARQUIVOXML", "PROTOCOLO", "CHAVENFCE"})
    EXPECT_EQ(NaGrade(frm, coluna), Coluna(coluna)) << coluna;
  const QAbstractItemModel& grade = *frm.DBGrid1->model();
  EXPECT_EQ(grade.headerData(5, Qt::Horizontal).toString().toStdString(), "NFC-e");
  EXPECT_EQ(grade.index(frm.DBGrid1->currentIndex().row(), 5).data().toString().toStdString(), "42");
}

// A road that stops after taking the number (no schemas to check the note
// against) shows what it stored in the sale's row all the same.
TEST_F(ListaVendasSefazTest, GerarQueFalhaMostraOQueFicouGravado) {
  Tfrm_lista_vendas frm(Modulo());
  const int32_t nr = VendaFechada();
  Listar(frm);
  Parametro("PASTASCHEMASNFCE", (Pasta() / "sem-schemas").string());
  Clicar(frm.btn_gerar_nfce, {Mensagem(testing::_, testing::_)});
  EXPECT_EQ(Coluna("NRO_NFCE"), "42");
  EXPECT_EQ(Coluna("PROTOCOLO"), "");
  EXPECT_EQ(NaGrade(frm, "NRVENDA"), std::to_string(nr));
  for (const char* coluna : {"NRO_NFCE", "ARQUIVOXML", "CHAVENFCE"})
    EXPECT_EQ(NaGrade(frm, coluna), Coluna(coluna)) << coluna;
}

// "Imprimir NFC-e" of a pending sale recovers it: its row shows the protocol.
TEST_F(ListaVendasSefazTest, PendenteRecuperadaMostraOProtocolo) {
  Tfrm_lista_vendas frm(Modulo());
  frm.Emissor().ImprimirDANFCe = [] {};
  Emissor().PrepararNFCe(VendaFechada());  // key stored, never sent
  Listar(frm);
  Clicar(frm.btn_imprimir_nfce);
  EXPECT_FALSE(Coluna("PROTOCOLO").empty());
  EXPECT_EQ(NaGrade(frm, "PROTOCOLO"), Coluna("PROTOCOLO"));
}

// "Cancelar Venda DAV" of a sale whose note the authority authorised, the
// answer lost: the note is asked about and stored, the operator told how to
// cancel it, and the row shows the sale cancelled with its protocol.
TEST_F(ListaVendasSefazTest, CancelarVendaDAVGuardaANotaAutorizadaSemResposta) {
  Tfrm_lista_vendas frm(Modulo());
  const int32_t nr = VendaFechada();
  MudarEnderecosDaSefaz(Sefaz, Emissor().OrvNFe1(), [](const std::string& url) { return url + "/perdida"; });
  {
    TOperadorRoteirizado operador({Mensagem("Erro: ", testing::HasSubstr("504"))});
    Emissor().EmitirNFCe(nr);
  }
  ASSERT_EQ(Coluna("PROTOCOLO"), "");
  Listar(frm);
  Clicar(frm.btn_cancelar_venda,
         {Pergunta("Atenção", "Deseja cancelar essa venda?", true),
          Mensagem("Atenção", testing::StartsWith("A venda foi cancelada, mas a SEFAZ autorizou a NFC-e nº 42 dela, "
                                                  "protocolo "))});
  EXPECT_EQ(Coluna("SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna("PROTOCOLO").size(), 15u);
  EXPECT_EQ(NaGrade(frm, "NRVENDA"), std::to_string(nr));
  for (const char* coluna : {"SITUACAO", "PROTOCOLO", "CHAVENFCE"})
    EXPECT_EQ(NaGrade(frm, coluna), Coluna(coluna)) << coluna;
}

}  // namespace
}  // namespace pdv::teste

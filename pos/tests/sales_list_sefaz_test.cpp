// The sales list's cancellation through the real form and the SEFAZ
// stand-in: the justification chosen in the box goes in the event, and the
// sale shows cancelled in the list listed again. The roads behind the list's
// buttons are tested without a window (pos/nfce/tests).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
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

}  // namespace
}  // namespace pdv::teste

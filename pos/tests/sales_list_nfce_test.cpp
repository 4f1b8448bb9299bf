// The sales list's NFC-e buttons: which sales they treat as fiscal and the
// justification box. What an event's answer does to the sale is tested with
// the roads, without a window (pos/nfce/tests).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "pos/screens/sales_list_form.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

const std::string kChave = "35261211222333000181650010000000421000000427";

class ListaVendasNFCeTest : public BancoDeTesteTest {
 protected:
  // Sale 41 of 01/12/2026 with one item; a key, its file and a protocol
  // when given.
  void Venda(const std::string& situacao, const std::string& chave, const std::string& protocolo) {
    Modulo().ExecutarSQL("INSERT", "ITENS_VENDA_MANUAL",
                         {"CDVENDA", "CDPRODUTO", "QTDE", "VALORUNITARIO", "VALORTOTAL", "UN"},
                         {"41", "1", "1", "18", "18", "UN"}, {});
    Modulo().ExecutarSQL("INSERT", "VENDAMANUAL",
                         {"NRVENDA", "SITUACAO", "DATAVENDA", "CHAVENFCE", "PROTOCOLO", "ARQUIVOXML"},
                         {"41", situacao, "01.12.2026", chave, protocolo,
                          chave.empty() ? "" : "/nfce/" + chave + "-nfe.xml"},
                         {});
    FForm = std::make_unique<Tfrm_lista_vendas>(Modulo());
    FForm->edt_dtinicial->setText("01/12/2026");
    FForm->edt_dtfinal->setText("01/12/2026");
    FForm->FiltrarVendas();
  }
  Tfrm_lista_vendas& Form() { return *FForm; }
  std::string Coluna(const std::string& coluna) {
    return Modulo().ConsultaValor("SELECT " + coluna + " FROM VENDAMANUAL WHERE NRVENDA = 41", {})
        .toString().toStdString();
  }
  // The form reads the data module, which the base frees.
  void TearDown() override {
    FForm.reset();
    BancoDeTesteTest::TearDown();
  }
  // Clicks `botao`; the operator expects what `roteiro` says.
  void Clicar(QPushButton* botao, std::vector<TPasso> roteiro = {}) {
    TOperadorRoteirizado operador(std::move(roteiro));
    botao->click();
  }

 private:
  std::unique_ptr<Tfrm_lista_vendas> FForm;
};

using Roteiro = std::vector<TPasso>;

TPasso Aviso(const std::string& texto) { return Mensagem("Atenção", texto); }

// Refusals before any NF-e road; the roads themselves are tested against the
// SEFAZ stand-in.
TEST_F(ListaVendasNFCeTest, SoVendaComChaveEProtocoloEFiscal) {
  struct Caso {
    std::string nome, situacao, chave, protocolo;
    Roteiro imprimir, cancelar, gerar;
    bool caixa;  // the justification box opens
  };
  for (const Caso& c : {
           Caso{"manual", "FECHADA", "", "", {Aviso("Essa venda é manual, e não fiscal")},
                {Aviso("Não é um venda FISCAL")}, {}, false},
           Caso{"autorizada", "FECHADA", kChave, "135260000000001", {}, {},
                {Aviso("Esta venda já tem NFC-e autorizada.")}, true},
           Caso{"cancelada", "CANCELADA", "", "",
                {Aviso("Não é indicado imprimir uma NFC-e que foi cancelada"),
                 Pergunta("Atenção", "Deseja imprimir essa NFC-e?", true), Aviso("Essa venda é manual, e não fiscal")},
                {Aviso("Não é um venda FISCAL")}, {Aviso("Venda cancelada")}, false}}) {
    SCOPED_TRACE(c.nome);
    Venda(c.situacao, c.chave, c.protocolo);
    if (!c.imprimir.empty()) Clicar(Form().btn_imprimir_nfce, c.imprimir);
    if (!c.gerar.empty()) Clicar(Form().btn_gerar_nfce, c.gerar);
    Clicar(Form().btn_cancelar_nfce, c.cancelar);
    EXPECT_EQ(Form().gb_Justificativa->isVisibleTo(&Form()), c.caixa);
    EXPECT_EQ(Coluna("SITUACAO"), c.situacao);  // starting a cancellation changes nothing
    Modulo().ExecutarSQL("DELETE", "VENDAMANUAL", {}, {}, {{"NRVENDA", "41"}});
    Modulo().ExecutarSQL("DELETE", "ITENS_VENDA_MANUAL", {}, {}, {{"CDVENDA", "41"}});
  }
}

TEST_F(ListaVendasNFCeTest, ImprimirCanceladaSoComSim) {
  Venda("CANCELADA", kChave, "135260000000001");
  Clicar(Form().btn_imprimir_nfce, {Aviso("Não é indicado imprimir uma NFC-e que foi cancelada"),
                                    Pergunta("Atenção", "Deseja imprimir essa NFC-e?", false)});
}

TEST_F(ListaVendasNFCeTest, JustificativaObrigatoriaEEnviadaComoEscolhida) {
  Venda("FECHADA", kChave, "135260000000001");
  Clicar(Form().btn_cancelar_nfce);
  EXPECT_EQ(Modulo().Estado.NrVendaCancelamento, 41);
  ASSERT_EQ(Form().cb_justificativa->count(), 10);
  Clicar(Form().btn_Ok, {Caixa("Voce precisa informar alguma justificativa para o cancelamento")});
  EXPECT_TRUE(Form().gb_Justificativa->isVisibleTo(&Form()));
  // Too short for the authority: said before anything goes, the box stays.
  Form().cb_justificativa->setEditText("Venda em dupla");
  Clicar(Form().btn_Ok, {Caixa("A justificativa do cancelamento deve ter de 15 a 255 caracteres; a informada tem "
                               "14. Nada foi enviado à SEFAZ.")});
  EXPECT_TRUE(Form().gb_Justificativa->isVisibleTo(&Form()));
  EXPECT_EQ(Modulo().Estado.JustificativaCancelamento, "");

  // The event cannot go (no certificate here): the error shown, nothing changed.
  Form().cb_justificativa->setCurrentIndex(3);
  Clicar(Form().btn_Ok, {Caixa(testing::_)});
  EXPECT_EQ(Modulo().Estado.JustificativaCancelamento,
            "O consumidor desistiu da compra antes de o pagamento ser finalizado, e a NFC-e já havia "
            "sido emitida.");
  EXPECT_FALSE(Form().gb_Justificativa->isVisibleTo(&Form()));
  EXPECT_EQ(Coluna("SITUACAO"), "FECHADA");
  EXPECT_EQ(Coluna("EVENTO"), "");
}

}  // namespace
}  // namespace pdv::teste

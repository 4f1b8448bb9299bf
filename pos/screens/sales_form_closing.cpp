// The sales screen's part of the closing: its fields, the payment form and
// the customer search, lent to the closing road.
#include <QLineEdit>
#include <memory>

#include "pos/sale/sale_closing.h"
#include "pos/screens/payment_form.h"
#include "pos/screens/receipt_memo.h"
#include "pos/screens/sales_form.h"

namespace pdv {

void ConfirmarVenda(Tfrm_CadVendas& vendas) {
  TTelaDoFechamento tela;
  tela.FormaPagamento = [](int32_t nrVenda, double total) {
    auto forma = std::make_unique<Tfrm_cadforma_pagamento>();
    forma->ValorTotal = total;
    forma->NrVenda = nrVenda;
    forma->exec();
    return !forma->Encerrando;
  };
  tela.Cliente = [&vendas] { return vendas.edt_Cliente->text().toStdString(); };
  tela.BuscarCliente = [&vendas] { vendas.edt_ClienteDblClick(); };
  tela.NovaVenda = [&vendas] { vendas.lbl_fechar_vendaClick(); };
  tela.DefinirNrVenda = [&vendas](int32_t nr) { vendas.NrVenda = nr; };
  tela.CPFConsumidor = [&vendas] { return vendas.edt_cpf->text().toStdString(); };
  tela.NomeConsumidor = [&vendas] { return vendas.edt_Nome_do_consumidor->text().toStdString(); };
  tela.ImprimirNFCe = [&vendas](int32_t nr) { vendas.ImprimirNFCe(nr); };
  tela.VisorCupom = VisorDaTelaDeVendas();
  ConfirmarVenda(tela);
}

}  // namespace pdv

// pos/sale/tests/sale_rules_fixture.h - the sale rules on a fresh database
// with no window: a QCoreApplication (QtSql needs one), the test's scripted
// operator, the cart and the dialogs read back.
#pragma once
#include <string>
#include <vector>

#include "pos/tests/sale_fixture.h"

namespace pdv::teste {

class RegraDeVendaTest : public VendaTest {
 protected:
  void IniciarAplicacao() override { AplicacaoSemTela(); }

  std::vector<TLinhaCarrinho> Carrinho() { return CarrinhoNoBanco(Modulo()); }
  // The dialogs the operator saw, each as "title | text | answer".
  std::vector<std::string> Conversa() {
    std::vector<std::string> conversa;
    for (const TDialogo& d : OperadorDoTeste().Vistos())
      conversa.push_back(d.titulo + " | " + d.texto + " | " + d.resposta);
    return conversa;
  }
};

}  // namespace pdv::teste

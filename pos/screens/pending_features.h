// pos/screens/pending_features.h - the screens and roads that the sales
// screen and the customer search open but that are not part of the program
// yet. Each one, until its own work lands, tells the operator that the
// feature is not available yet and changes nothing; wire the real screen in
// its function in pending_features.cpp (and remove it from this list).
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

class Tfrm_CadVendas;

// F5, "F5 - Finalizar", the hidden "Finalizar Venda" panel: closing a sale.
void ConfirmarVenda(Tfrm_CadVendas& vendas);
// F3, "F3 - Vendas": the sales list.
void AbrirListaDeVendas();
// The ticket picture: the order-ticket board.
void AbrirQuadroDeComandas();
// "Enviar XML": the month's archive of NFC-e files by e-mail.
void EnviarXmlDoMes(Tfrm_CadVendas& vendas);
// "Verificar contas" of the customer search: the customer's receivables.
void AbrirContasDoCliente(int32_t codigoCliente, const std::string& nomeCliente);
// Whether a customer has a receivable without payment (shows "Verificar
// contas"); false until the receivables storage lands.
bool ClienteTemDebito(int32_t codigoCliente);

// The message of a feature that is not available yet, titled "Atenção".
void FuncaoIndisponivel(const std::string& funcao);

}  // namespace pdv

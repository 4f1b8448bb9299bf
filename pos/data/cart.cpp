// The cart of this workstation: rows of TEMP_VENDA told apart by COMPUTADOR.
#include <unistd.h>

#include <QSqlQuery>
#include <climits>
#include <cstdlib>

#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"

namespace pdv {

namespace {

std::string NomeDoHost() {
  char nome[HOST_NAME_MAX + 1] = {};
  if (gethostname(nome, sizeof nome - 1) != 0) return {};
  return nome;
}

}  // namespace

std::string TModuloDadosVendas::NomeDoComputador() const {
  const char* ambiente = std::getenv("COMPUTERNAME");
  if (ambiente && *ambiente) return ambiente;
  // Without the host name every workstation would share one cart.
  const std::string host = NomeDoHost();
  if (!host.empty()) return host;
  return "Nome do Computador Indisponível";
}

void TModuloDadosVendas::NomeMaquina(std::string& nome) const {
  const std::string host = NomeDoHost();
  if (!host.empty()) nome = host;
}

void TModuloDadosVendas::LimparVendaTemporaria() {
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q, "DELETE FROM TEMP_VENDA WHERE COMPUTADOR=:COMPUTADOR");
  q.bindValue(":COMPUTADOR", QString::fromStdString(NomeDoComputador()));
  ExecutarOuFalhar(q);
  Transacao.Commit();
  Estado.ComandasNoCarrinho.clear();
}

void TModuloDadosVendas::InserirItemTemporario(int32_t CDPRODUTO, const std::string& PRODUTO,
                                               const std::string& UN, double QTDE,
                                               double VALORUNITARIO, double VALORTOTAL) {
  const std::string computador = NomeDoComputador();
  VerificarTextoParaColuna("TEMP_VENDA", "PRODUTO", PRODUTO);
  VerificarTextoParaColuna("TEMP_VENDA", "UN", UN);
  VerificarTextoParaColuna("TEMP_VENDA", "COMPUTADOR", computador);
  // Committed at once, so that a later rollback elsewhere cannot take the item.
  Transacao.Executar("INSERT INTO TEMP_VENDA (CDPRODUTO, PRODUTO, UN, QTDE, VALORUNITARIO,"
                     " VALORTOTAL, COMPUTADOR) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {CDPRODUTO, QString::fromStdString(PRODUTO), QString::fromStdString(UN), QTDE,
                      VALORUNITARIO, VALORTOTAL, QString::fromStdString(computador)});
  Transacao.Commit();
}

void TModuloDadosVendas::AbrirVendaTemporaria() {
  qry_Vendas_Temp->Fechar();
  qry_Vendas_Temp->Abrir(NomeDoComputador());
}

void TModuloDadosVendas::FecharVendaTemporaria() { qry_Vendas_Temp->Fechar(); }

void TModuloDadosVendas::ExcluirItemTemporario(int32_t CDCONTROLE) {
  QSqlQuery q(Conexao.Banco());
  PrepararOuFalhar(q, "DELETE FROM TEMP_VENDA WHERE CDCONTROLE = :CDCONTROLE AND COMPUTADOR = :COMPUTADOR");
  q.bindValue(":CDCONTROLE", CDCONTROLE);
  q.bindValue(":COMPUTADOR", QString::fromStdString(NomeDoComputador()));
  ExecutarOuFalhar(q);
  Transacao.Commit();
}

double TModuloDadosVendas::TotalVendaTemporaria() {
  QSqlQuery q = Transacao.Executar("SELECT SUM(VALORTOTAL) TOTAL FROM TEMP_VENDA WHERE COMPUTADOR = ?",
                                   {QString::fromStdString(NomeDoComputador())});
  return q.next() ? CampoNumero(q, "TOTAL") : 0.0;
}

}  // namespace pdv

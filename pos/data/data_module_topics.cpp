// The data module's members that forward to its topic classes.
#include <QSqlQueryModel>

#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"

namespace pdv {

// ---- statement builder
void TModuloDadosVendas::ExecutarSQL(const std::string& operacao, const std::string& tabela,
                                     const std::vector<std::string>& colunas,
                                     const std::vector<std::string>& valores, const TCondicaoSQL& condicao) {
  FConstrutor.ExecutarSQL(operacao, tabela, colunas, valores, condicao);
}
QVariant TModuloDadosVendas::ConsultaValor(const std::string& sql, const std::vector<std::string>& valores) {
  return FConstrutor.ConsultaValor(sql, valores);
}
void TModuloDadosVendas::VerificarTextoParaColuna(const std::string& tabela, const std::string& coluna,
                                                  const std::string& valor) {
  FConstrutor.VerificarTextoParaColuna(tabela, coluna, valor);
}

// ---- readers
void TModuloDadosVendas::LerParametro(const std::string& nome, TConfiguracoes& configuracao) {
  FLeitores.LerParametro(nome, configuracao);
}
std::string TModuloDadosVendas::Parametro(const std::string& nome) { return FLeitores.Parametro(nome); }
void TModuloDadosVendas::LerEmitente(int32_t controle, TEmitente& emitente) {
  FLeitores.LerEmitente(controle, emitente);
}
void TModuloDadosVendas::LerCliente(int32_t codigo, TCliente& cliente) { FLeitores.LerCliente(codigo, cliente); }
void TModuloDadosVendas::LerProduto(int32_t codigo, tProduto& produto) { FLeitores.LerProduto(codigo, produto); }
void TModuloDadosVendas::BuscarProdutos(const std::string& descricao, const std::string& codigoBarras,
                                        int32_t codigo) {
  FLeitores.BuscarProdutos(*Qry_Produtos, descricao, codigoBarras, codigo);
}
void TModuloDadosVendas::BuscarClientes(const std::string& nome) { FLeitores.BuscarClientes(*qry_Clientes, nome); }

// ---- cart of this workstation
std::string TModuloDadosVendas::NomeDoComputador() const { return TCarrinho::NomeDoComputador(); }
void TModuloDadosVendas::NomeMaquina(std::string& nome) const { TCarrinho::NomeMaquina(nome); }
void TModuloDadosVendas::LimparVendaTemporaria() {
  FCarrinho.Limpar();
  Estado.ComandasNoCarrinho.clear();
}
void TModuloDadosVendas::InserirItemTemporario(int32_t CDPRODUTO, const std::string& PRODUTO,
                                               const std::string& UN, double QTDE, double VALORUNITARIO,
                                               double VALORTOTAL) {
  FCarrinho.InserirItem(CDPRODUTO, PRODUTO, UN, QTDE, VALORUNITARIO, VALORTOTAL);
}
void TModuloDadosVendas::AbrirVendaTemporaria() {
  qry_Vendas_Temp->Fechar();
  qry_Vendas_Temp->Abrir(NomeDoComputador());
}
void TModuloDadosVendas::FecharVendaTemporaria() { qry_Vendas_Temp->Fechar(); }
void TModuloDadosVendas::ExcluirItemTemporario(int32_t CDCONTROLE) { FCarrinho.ExcluirItem(CDCONTROLE); }
double TModuloDadosVendas::TotalVendaTemporaria() { return FCarrinho.Total(); }

// ---- order tickets
bool TModuloDadosVendas::ComandaAberta(const std::string& comanda) { return FComandas.ComandaAberta(comanda); }
void TModuloDadosVendas::ApelidoComanda(const std::string& comanda, std::string& apelido) {
  FComandas.ApelidoComanda(comanda, apelido);
}
void TModuloDadosVendas::CarregarComanda(const std::string& comanda) {
  FComandas.CarregarComanda(comanda);
  Estado.ComandasNoCarrinho.push_back(comanda);
}
void TModuloDadosVendas::AbrirComanda(const std::string& comanda, const std::string& apelido) {
  FComandas.AbrirComanda(comanda, apelido);
}
void TModuloDadosVendas::CancelarComanda(const std::string& comanda) { FComandas.CancelarComanda(comanda); }
void TModuloDadosVendas::LancarItemComanda(const std::string& comanda, int32_t cdproduto, int32_t qtde) {
  FComandas.LancarItemComanda(comanda, cdproduto, qtde);
}
void TModuloDadosVendas::ExcluirItemComanda(int32_t cdcontrole) { FComandas.ExcluirItemComanda(cdcontrole); }
void TModuloDadosVendas::TransferirItemComanda(int32_t cdcontrole, const std::string& destino) {
  FComandas.TransferirItemComanda(cdcontrole, destino);
}
void TModuloDadosVendas::TransferirComanda(const std::string& origem, const std::string& destino) {
  FComandas.TransferirComanda(origem, destino);
}
std::vector<TGrupoComanda> TModuloDadosVendas::GruposDoBar() { return FComandas.GruposDoBar(); }
std::vector<TProdutoComanda> TModuloDadosVendas::ProdutosDoGrupo(int32_t cdgrupo) {
  return FComandas.ProdutosDoGrupo(cdgrupo);
}
std::vector<TLinhaItemComanda> TModuloDadosVendas::ItensDaComanda(const std::string& comanda) {
  return FComandas.ItensDaComanda(comanda);
}
double TModuloDadosVendas::TotalDaComanda(const std::string& comanda) { return FComandas.TotalDaComanda(comanda); }

}  // namespace pdv

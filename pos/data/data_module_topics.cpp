// The data module's members that forward to its topic classes.
#include <QSqlQueryModel>
#include <algorithm>

#include "pos/data/cart_model.h"
#include "pos/data/data_module.h"

namespace pdv {

// ---- statement builder
void TModuloDadosVendas::ExecutarSQL(const std::string& operacao, const std::string& tabela,
                                     const std::vector<std::string>& colunas,
                                     const std::vector<std::string>& valores, const TCondicaoSQL& condicao) {
  // Each member of this group hands its arguments unchanged to FConstrutor, so the checks on
  // tables, columns and values are the builder's, not the module's.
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
  // Reads go to FLeitores; LerParametro, LerEmitente, LerCliente and LerProduto fill the caller's
  // object in place instead of returning one.
  FLeitores.LerParametro(nome, configuracao);
}
std::string TModuloDadosVendas::Parametro(const std::string& nome) { return FLeitores.Parametro(nome); }
std::vector<std::string> TModuloDadosVendas::Parametros(const std::vector<std::string>& nomes) {
  return FLeitores.Parametros(nomes);
}
void TModuloDadosVendas::LerEmitente(int32_t controle, TEmitente& emitente) {
  FLeitores.LerEmitente(controle, emitente);
}
void TModuloDadosVendas::LerCliente(int32_t codigo, TCliente& cliente) { FLeitores.LerCliente(codigo, cliente); }
void TModuloDadosVendas::LerProduto(int32_t codigo, tProduto& produto) { FLeitores.LerProduto(codigo, produto); }
std::map<int32_t, tProduto> TModuloDadosVendas::ProdutosDaVenda(int32_t NRVENDA) {
  return FLeitores.ProdutosDaVenda(NRVENDA);
}
void TModuloDadosVendas::BuscarProdutos(const std::string& descricao, const std::string& codigoBarras,
                                        int32_t codigo) {
  // The results land in the module's Qry_Produtos, which is dereferenced here and so must exist
  // before any search; BuscarClientes fills qry_Clientes the same way.
  FLeitores.BuscarProdutos(*Qry_Produtos, descricao, codigoBarras, codigo);
}
void TModuloDadosVendas::BuscarClientes(const std::string& nome) { FLeitores.BuscarClientes(*qry_Clientes, nome); }

// ---- cart of this workstation
std::string TModuloDadosVendas::NomeDoComputador() const { return TCarrinho::NomeDoComputador(); }
void TModuloDadosVendas::NomeMaquina(std::string& nome) const { TCarrinho::NomeMaquina(nome); }
// The cart query is marked with Desatualizar before FCarrinho empties. Estado's ticket lists are
// cleared along with the cart, so BaixarComandaVendida never counts items of an emptied cart as
// loaded from a ticket.
void TModuloDadosVendas::LimparVendaTemporaria() {
  qry_Vendas_Temp->Desatualizar();
  FCarrinho.Limpar();
  Estado.ComandasNoCarrinho.clear();
  Estado.ItensDeComandasNoCarrinho.clear();
}
void TModuloDadosVendas::InserirItemTemporario(int32_t CDPRODUTO, const std::string& PRODUTO,
                                               const std::string& UN, double QTDE,
                                               double VALORUNITARIO) {
  // FCarrinho takes the item first. The open query gets the returned row appended only while EmDia
  // holds; otherwise the row waits for AtualizarVendaTemporaria to reopen the query.
  const TItemCarrinho item = FCarrinho.InserirItem(CDPRODUTO, PRODUTO, UN, QTDE, VALORUNITARIO);
  if (qry_Vendas_Temp->EmDia()) qry_Vendas_Temp->Acrescentar(item);
}
void TModuloDadosVendas::AbrirVendaTemporaria() {
  // Fechar comes first, so calling this on an open query reloads it; rows are opened for
  // NomeDoComputador, the same name BaixarComandaVendida lists the cart by.
  qry_Vendas_Temp->Fechar();
  qry_Vendas_Temp->Abrir(NomeDoComputador());
}
void TModuloDadosVendas::AtualizarVendaTemporaria() {
  // Reopens only when EmDia is false, so repeated calls on a current query do no work.
  if (!qry_Vendas_Temp->EmDia()) AbrirVendaTemporaria();
}
void TModuloDadosVendas::FecharVendaTemporaria() { qry_Vendas_Temp->Fechar(); }
void TModuloDadosVendas::ExcluirItemTemporario(int32_t CDCONTROLE) {
  // As in LimparVendaTemporaria, the query is marked before cart row CDCONTROLE is removed, rather
  // than the row being taken out of the query.
  qry_Vendas_Temp->Desatualizar();
  FCarrinho.ExcluirItem(CDCONTROLE);
}
double TModuloDadosVendas::TotalVendaTemporaria() { return FCarrinho.Total(); }
double TModuloDadosVendas::TotalDoCarrinho() {
  // A current query answers from its own Total; otherwise the total is FCarrinho's, the same value
  // TotalVendaTemporaria gives.
  return qry_Vendas_Temp->EmDia() ? qry_Vendas_Temp->Total() : TotalVendaTemporaria();
}

// ---- order tickets
bool TModuloDadosVendas::ComandaAberta(const std::string& comanda) { return FComandas.ComandaAberta(comanda); }
void TModuloDadosVendas::ApelidoComanda(const std::string& comanda, std::string& apelido) {
  FComandas.ApelidoComanda(comanda, apelido);
}
void TModuloDadosVendas::CarregarComanda(const std::string& comanda) {
  // Kept row by row as they go in: a failure halfway leaves rows in the cart.
  qry_Vendas_Temp->Desatualizar();
  // CarregarComanda returns pairs of a ticket item and the cart row it became. The ticket name
  // joins ComandasNoCarrinho once however often it is loaded, while the pairs are appended every
  // time: loading ticket 12 twice leaves one 12 and both batches of pairs.
  const auto copiados = FComandas.CarregarComanda(comanda);
  if (std::find(Estado.ComandasNoCarrinho.begin(), Estado.ComandasNoCarrinho.end(), comanda) ==
      Estado.ComandasNoCarrinho.end())
    Estado.ComandasNoCarrinho.push_back(comanda);
  for (const auto& [item, linha] : copiados) Estado.ItensDeComandasNoCarrinho.push_back({comanda, item, linha});
}
// Works out what this workstation's cart kept of `comanda`: carregados holds every item loaded
// from it, and vendidos holds those whose cart row (CDCONTROLE) is still in the cart. Example:
// items 5 and 6 are loaded as rows 101 and 102, then row 102 is deleted: carregados {5, 6},
// vendidos {5}.
EBaixaDeComanda TModuloDadosVendas::BaixarComandaVendida(const std::string& comanda) {
  std::vector<int32_t> linhas;
  for (const TItemCarrinho& i : FCarrinho.Itens(NomeDoComputador())) linhas.push_back(i.CDCONTROLE);
  std::vector<int32_t> vendidos, carregados;
  for (const TItemDeComandaNoCarrinho& i : Estado.ItensDeComandasNoCarrinho) {
    if (i.comanda != comanda) continue;
    carregados.push_back(i.item);
    // Only presence matters, so a row listed twice changes nothing; the search is linear in the
    // cart's size for each loaded item.
    if (std::find(linhas.begin(), linhas.end(), i.linha) != linhas.end()) vendidos.push_back(i.item);
  }
  // FComandas gets both lists and decides the EBaixaDeComanda result; Estado is not changed here,
  // and LimparVendaTemporaria is what clears it.
  return FComandas.BaixarItensVendidos(comanda, vendidos, carregados);
}
// The remaining ticket members forward unchanged to FComandas and, unlike CarregarComanda, touch
// neither the cart query nor Estado.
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

// ---- sales and payments
int32_t TModuloDadosVendas::ProximoNumeroVenda() { return FVendas.ProximoNumeroVenda(); }
void TModuloDadosVendas::LiberarNumeroVenda(int32_t NRVENDA) { FVendas.LiberarNumeroVenda(NRVENDA); }
void TModuloDadosVendas::GravarVenda(int32_t NRVENDA, int32_t CDCLIENTE, const std::string& SITUACAO,
                                     const std::string& PC, double TROCO) {
  qry_Vendas_Temp->Desatualizar();  // the sale takes the cart's rows
  FVendas.GravarVenda(NRVENDA, CDCLIENTE, SITUACAO, PC, TROCO);
}
// Same as GravarVenda except for the FVendas member it calls.
void TModuloDadosVendas::GravarVendaSemMensagem(int32_t NRVENDA, int32_t CDCLIENTE, const std::string& SITUACAO,
                                                const std::string& PC, double TROCO) {
  qry_Vendas_Temp->Desatualizar();  // the sale takes the cart's rows
  FVendas.GravarVendaSemMensagem(NRVENDA, CDCLIENTE, SITUACAO, PC, TROCO);
}
void TModuloDadosVendas::FecharVenda(int32_t NRVENDA) { FVendas.FecharVenda(NRVENDA); }
void TModuloDadosVendas::AtualizarEstoque(int32_t NRVENDA) { FVendas.AtualizarEstoque(NRVENDA); }
void TModuloDadosVendas::CancelarVenda(int32_t NRVENDA) { FVendas.CancelarVenda(NRVENDA); }
double TModuloDadosVendas::TotalDaVenda(int32_t NRVENDA) { return FVendas.TotalDaVenda(NRVENDA); }
void TModuloDadosVendas::LerVendaManual(int32_t NRVENDA, TVendaManual& venda) {
  FVendas.LerVendaManual(NRVENDA, venda);
}
void TModuloDadosVendas::LerItemVenda(int32_t CDCONTROLE, TItemVenda& item) { FVendas.LerItemVenda(CDCONTROLE, item); }
std::vector<TItemVenda> TModuloDadosVendas::ItensDaVenda(int32_t NRVENDA) { return FVendas.ItensDaVenda(NRVENDA); }
void TModuloDadosVendas::GravarConsumidorDaVenda(int32_t NRVENDA, const std::string& CPF, const std::string& NOME) {
  FVendas.GravarConsumidorDaVenda(NRVENDA, CPF, NOME);
}
// contadorAtrasado may be null. When given, it ends at -1 unless the stored counter was behind a
// number some sale held: a counter of 40 with notes 41 to 43 held and 44 free gives 44 and sets it
// to 40.
int32_t TModuloDadosVendas::NumeroNFCeDaVenda(int32_t NRVENDA, int32_t* contadorAtrasado) {
  return FVendas.NumeroNFCeDaVenda(NRVENDA, contadorAtrasado);
}
void TModuloDadosVendas::GravarNotaDaVenda(int32_t NRVENDA, const std::string& chaveAnterior,
                                           const std::string& arquivo, const std::string& chave,
                                           const std::string& assinada) {
  FVendas.GravarNotaDaVenda(NRVENDA, chaveAnterior, arquivo, chave, assinada);
}
// cancelamento may be null; then an answer whose SITUACAO is CANCELADA only marks the sale's
// cancellation as sent with no outcome, which CancelamentoSemDesfecho then reports.
void TModuloDadosVendas::GravarRespostaNFCe(int32_t NRVENDA, const std::string& chaveDaVenda,
                                            const TRespostaNFCe& resposta, const TCancelamentoNFCe* cancelamento) {
  FVendas.GravarRespostaNFCe(NRVENDA, chaveDaVenda, resposta, cancelamento);
}
// With liberarNumero, the sale loses its NRO_NFCE along with its key, so the next
// NumeroNFCeDaVenda takes a fresh number for it; without it, the sale keeps its number.
void TModuloDadosVendas::GravarRecusaNFCe(int32_t NRVENDA, const std::string& chave, const std::string& evento,
                                          bool liberarNumero) {
  FVendas.GravarRecusaNFCe(NRVENDA, chave, evento, liberarNumero);
}
std::vector<TChaveNFCe> TModuloDadosVendas::ChavesNFCeDaVenda(int32_t NRVENDA) {
  return FVendas.ChavesNFCeDaVenda(NRVENDA);
}
std::string TModuloDadosVendas::NotaAssinadaDaVenda(int32_t NRVENDA, const std::string& chave) {
  return FVendas.NotaAssinadaDaVenda(NRVENDA, chave);
}
std::string TModuloDadosVendas::NotaDaVenda(int32_t NRVENDA) { return FVendas.NotaDaVenda(NRVENDA); }
// An empty anoMes walks all of the CNPJ's notes instead of one month's; a notasPorPagina below 1
// counts as 1, and `nota` is called once per note in NRVENDA order.
void TModuloDadosVendas::PercorrerNotasDoArquivo(const std::string& cnpj, const std::string& anoMes,
                                                 const std::function<void(const TNotaDoArquivo&)>& nota,
                                                 int notasPorPagina) {
  FVendas.PercorrerNotasDoArquivo(cnpj, anoMes, nota, notasPorPagina);
}
void TModuloDadosVendas::GravarCancelamentoNFCe(int32_t NRVENDA, const TCancelamentoNFCe& cancelamento) {
  FVendas.GravarCancelamentoNFCe(NRVENDA, cancelamento);
}
void TModuloDadosVendas::GravarCancelamentoEnviado(int32_t NRVENDA, const std::string& chave,
                                                   const std::string& protocolo) {
  FVendas.GravarCancelamentoEnviado(NRVENDA, chave, protocolo);
}
void TModuloDadosVendas::LimparCancelamentoEnviado(int32_t NRVENDA, const std::string& chave) {
  FVendas.LimparCancelamentoEnviado(NRVENDA, chave);
}
bool TModuloDadosVendas::CancelamentoSemDesfecho(int32_t NRVENDA) { return FVendas.CancelamentoSemDesfecho(NRVENDA); }
int32_t TModuloDadosVendas::UltimoCodigoFormaPagamento() { return FVendas.UltimoCodigoFormaPagamento(); }
void TModuloDadosVendas::GravarArquivoXML(int32_t NRVENDA, const std::string& arquivo) {
  FVendas.GravarArquivoXML(NRVENDA, arquivo);
}
void TModuloDadosVendas::GravarXML(int32_t NRVENDA, const std::string& xml) { FVendas.GravarXML(NRVENDA, xml); }
void TModuloDadosVendas::GravarProtocolo(int32_t NRVENDA, const std::string& protocolo) {
  FVendas.GravarProtocolo(NRVENDA, protocolo);
}
void TModuloDadosVendas::GravarChaveNFCe(int32_t NRVENDA, const std::string& chave) {
  FVendas.GravarChaveNFCe(NRVENDA, chave);
}
void TModuloDadosVendas::GravarEvento(const std::string& CHAVENFCE, const std::string& PROTOCOLO,
                                      const std::string& valor) {
  FVendas.GravarEvento(CHAVENFCE, PROTOCOLO, valor);
}
void TModuloDadosVendas::GravarRetornoCancelamento(const std::string& CHAVENFCE, const std::string& PROTOCOLO,
                                                   const std::string& valor) {
  FVendas.GravarRetornoCancelamento(CHAVENFCE, PROTOCOLO, valor);
}
void TModuloDadosVendas::GravarFormasPagamento() {
  // Takes both the payments and the sale number from Estado rather than from arguments, so
  // PagamentosPendentes and NrVendaPagamentos must be filled before the call.
  FVendas.GravarFormasPagamento(Estado.PagamentosPendentes, Estado.NrVendaPagamentos);
}
double TModuloDadosVendas::ValorAPrazoDaVenda(int32_t NRVENDA) { return FVendas.ValorAPrazoDaVenda(NRVENDA); }
void TModuloDadosVendas::LerFormaPagamentoDaVenda(int32_t NRVENDA, TFormaPagamento& forma) {
  FVendas.LerFormaPagamentoDaVenda(NRVENDA, forma);
}
void TModuloDadosVendas::LerFormaPagamentoPorControle(int32_t CDCONTROLE, TFormaPagamento& forma) {
  FVendas.LerFormaPagamentoPorControle(CDCONTROLE, forma);
}
std::vector<TFormaPagamento> TModuloDadosVendas::FormasPagamentoDaVenda(int32_t NRVENDA) {
  return FVendas.FormasPagamentoDaVenda(NRVENDA);
}
void TModuloDadosVendas::AbrirFormasPagamentoDaVenda(int32_t NRVENDA) {
  // Unlike the other Abrir members, this replaces qry_Pesq2 with the query FVendas returns instead
  // of filling an existing one.
  qry_Pesq2 = FVendas.AbrirFormasPagamentoDaVenda(NRVENDA);
}
void TModuloDadosVendas::AbrirVendaImpressao(int32_t NRVENDA) {
  FVendas.AbrirVendaImpressao(*qry_Vendas_Impressao, NRVENDA);
}
void TModuloDadosVendas::AbrirVendaEFormasImpressao(int32_t NRVENDA) {
  // Fills both qry_Vendas_Impressao and qry_formas_de_pagamento for the same NRVENDA in one call.
  FVendas.AbrirVendaEFormasImpressao(*qry_Vendas_Impressao, *qry_formas_de_pagamento, NRVENDA);
}
void TModuloDadosVendas::AbrirResumoVenda(double dtinicial, double dtfinal) {
  FVendas.AbrirResumoVenda(*Qry_Resumo_Venda, dtinicial, dtfinal);
}
void TModuloDadosVendas::AbrirResumoItensVendidos(double dtinicial, double dtfinal) {
  FVendas.AbrirResumoItensVendidos(*qry_Resumo_Itens_Vendidos, dtinicial, dtfinal);
}

// ---- receivables
void TModuloDadosVendas::SaldoDevedorCliente(int32_t CDCLIENTE, std::string& saldo) {
  // Receivables go to FContasReceber; SaldoDevedorCliente hands the balance back as text in
  // `saldo`.
  FContasReceber.SaldoDevedorCliente(CDCLIENTE, saldo);
}
bool TModuloDadosVendas::ClienteTemDebito(int32_t CDCLIENTE) { return FContasReceber.ClienteTemDebito(CDCLIENTE); }
void TModuloDadosVendas::LerContaReceber(int32_t CDCONTROLE, TContaReceber& conta) {
  FContasReceber.LerContaReceber(CDCONTROLE, conta);
}
void TModuloDadosVendas::GravarContaAPrazo(int32_t CDCLIENTE, double DATA_COMPRA, double VALOR_DEVEDOR,
                                           int32_t CODVENDA) {
  FContasReceber.GravarContaAPrazo(CDCLIENTE, DATA_COMPRA, VALOR_DEVEDOR, CODVENDA);
}
void TModuloDadosVendas::MarcarContaReceber(int32_t CDCONTROLE, bool marcada) {
  FContasReceber.MarcarContaReceber(CDCONTROLE, marcada);
}
void TModuloDadosVendas::DesmarcarContasReceber() { FContasReceber.DesmarcarContasReceber(); }
void TModuloDadosVendas::ContasDoCliente(int32_t CDCLIENTE) {
  FContasReceber.ContasDoCliente(*qry_ContasReceber, CDCLIENTE);
}
void TModuloDadosVendas::AbrirItensDaVenda(int32_t NRVENDA) {
  // Fills Qry_Itens_da_Venda through FContasReceber, not FVendas.
  FContasReceber.AbrirItensDaVenda(*Qry_Itens_da_Venda, NRVENDA);
}
void TModuloDadosVendas::QuitarConta(int32_t CDCONTROLE, double valorRecebido) {
  FContasReceber.QuitarConta(CDCONTROLE, valorRecebido);
}
void TModuloDadosVendas::BaixarParcial(int32_t CDCONTROLE, int32_t CODVENDA) {
  // The client comes from Estado.CodigoCliente, not from the arguments, so it has to name the
  // account's client before this call.
  FContasReceber.BaixarParcial(CDCONTROLE, CODVENDA, Estado.CodigoCliente);
}

}  // namespace pdv

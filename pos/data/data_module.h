// pos/data/data_module.h - TModuloDadosVendas, the program's data module: the
// front the screens, rules and printing use. It holds the connection, its
// transaction and the shared state; the work of its members lives in topic
// classes (statement builder, cart, readers, tickets...). It needs no
// window: it reaches the operator through pos/data/operator.h.
#pragma once
#include <QObject>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/readers.h"
#include "pos/data/receivables.h"
#include "pos/data/records.h"
#include "pos/data/sales.h"
#include "pos/data/shared_state.h"
#include "pos/data/statement_builder.h"
#include "pos/data/tickets.h"

class QSqlQuery;
class QSqlQueryModel;

namespace orv {
struct TPreparedReport;
class TOrvPosPrinter;
}

namespace pdv {

class TCarrinhoModelo;
struct TDataSetModelo;

class TModuloDadosVendas : public QObject {
 public:
  explicit TModuloDadosVendas(QObject* parent = nullptr);
  ~TModuloDadosVendas() override;

  // ---- installation (Linux stand-ins for the Windows folders)
  // Folder of "Config.INI", "Atualiza.sql", "FormasPagamento.ini" and the
  // templates: the executable's folder unless a caller (a test) changes it.
  std::string DiretorioPrograma;
  // The base folder that stands for "C:\NFE\": [PASTAS] BASE of
  // "Config.INI", else the folder "NFE" beside the program; ends in '/'.
  std::string PastaBase() const;
  // A file of "Config.INI"'s folder.
  std::string ArquivoDoPrograma(const std::string& nome) const;

  // ---- connection
  TConexao Conexao;
  TTransacao Transacao;
  // Creation handler: path from "Config.INI", connect, missing tables, issuer
  // and vendor notice, update script; an error shows "Ocorreu algum erro : " and the
  // rest is skipped.
  void DataModuleCreate();
  // Runs "Atualiza.sql" beside the program once, statement by statement.
  void ExecutarAtualizacao();
  // Creates the tables this version uses that an older database lacks
  // (pos/data/schema_upgrade.cpp); run by DataModuleCreate once connected.
  void AtualizarEstrutura();
  bool TabelaExiste(const std::string& tabela);
  // Width of a text column; -1 when the table has no such column.
  int32_t LarguraDaColuna(const std::string& tabela, const std::string& coluna);
  // Shows the pending vendor notice of an issuer's CNPJ; empty: none.
  std::function<void(const std::string& cnpj)> MostrarAvisoFornecedor;

  // ---- shared state set by one screen and read by another
  TEstadoCompartilhado Estado;

  // ---- readers
  void LerParametro(const std::string& nome, TConfiguracoes& configuracao);
  // The parameter's value; empty when missing.
  std::string Parametro(const std::string& nome);
  // The values of several parameters, in their order; empty when missing.
  std::vector<std::string> Parametros(const std::vector<std::string>& nomes);
  // "Não existe Config.INI" in a plain message box when the file is missing.
  void LerConfigIni(const std::string& secao, const std::string& chave, std::string& valor);
  // The values of several keys ({section, key}), in their order, from one
  // reading of the file; a missing file as above, said once.
  std::vector<std::string> LerConfigIni(const std::vector<std::pair<std::string, std::string>>& chaves);
  // Raises, in Portuguese, when "Config.INI" is missing, cannot be read or
  // names no database (`local`, its [BANCO] LOCAL).
  void ConferirConfigIni(const std::string& local) const;
  // The secrets (SENHACERTIFICADO, CSC, CSC_HOMOLOGACAO, EMAIL_SENHA) come
  // deciphered; a clear value of an older row is read as it stands.
  void LerEmitente(int32_t controle, TEmitente& emitente);
  // The issuer whose CONTROLE is EMITENTEPADRAONFCE read as an integer
  // (EConvertError when it is not one).
  void LerEmitentePadrao(TEmitente& emitente);
  static constexpr const char* kEmitentePadrao = "EMITENTEPADRAONFCE";
  // The same with the parameter's value already read (with others).
  void LerEmitentePadrao(const std::string& valorDoParametro, TEmitente& emitente);
  void LerCliente(int32_t codigo, TCliente& cliente);
  void LerProduto(int32_t codigo, tProduto& produto);
  // The products of sale NRVENDA's items by code, read by one statement; a
  // code without a row is left out (LerProduto reads it as an empty product).
  std::map<int32_t, tProduto> ProdutosDaVenda(int32_t NRVENDA);
  // Reopens Qry_Produtos: by description prefix, else bar code, else code > 0;
  // with none of them the query keeps its rows.
  void BuscarProdutos(const std::string& descricao, const std::string& codigoBarras,
                      int32_t codigo);
  // Reopens qry_Clientes on the customers whose name starts with `nome`.
  void BuscarClientes(const std::string& nome);
  // The quick registration's customer; commits or raises "Erro ao executar SQL: ...".
  void IncluirCliente(const std::string& NOME, const std::string& TELEFONE1);
  QSqlQueryModel* Qry_Produtos = nullptr;
  QSqlQueryModel* qry_Clientes = nullptr;

  // ---- statement builder
  // "INSERT", "UPDATE" or "DELETE" (any case) on a table of the program's own;
  // values bound as text parameters, converted by the database; commits, or
  // rolls the transaction back and raises "Erro ao executar SQL: ...".
  void ExecutarSQL(const std::string& operacao, const std::string& tabela,
                   const std::vector<std::string>& colunas,
                   const std::vector<std::string>& valores, const TCondicaoSQL& condicao);
  // First column of the first row (null when none); parameters bound as texts
  // in the order their names first appear. Raises "Erro ao executar a consulta SQL: ...".
  QVariant ConsultaValor(const std::string& sql, const std::vector<std::string>& valores);
  // Refuses, before any write, a text that the table's column cannot hold:
  // characters outside ISO 8859-1 or more characters than its width.
  void VerificarTextoParaColuna(const std::string& tabela, const std::string& coluna,
                                const std::string& valor);

  // ---- cart of this workstation
  // COMPUTERNAME, else the host name, else "Nome do Computador Indisponível".
  std::string NomeDoComputador() const;
  // The operating system's name for the machine; `nome` unchanged on failure.
  void NomeMaquina(std::string& nome) const;
  void LimparVendaTemporaria();
  // Inserts one cart row of this workstation and commits it at once; its
  // total is QTDE x VALORUNITARIO rounded to cents, half away from zero.
  // The row stored also joins the cart query while that holds the cart as it is.
  void InserirItemTemporario(int32_t CDPRODUTO, const std::string& PRODUTO,
                             const std::string& UN, double QTDE, double VALORUNITARIO);
  void AbrirVendaTemporaria();
  // Opens the cart query again only when it does not hold the cart as it is
  // (closed, or the cart changed without it): an item entry costs the same
  // whatever the cart holds.
  void AtualizarVendaTemporaria();
  void FecharVendaTemporaria();
  void ExcluirItemTemporario(int32_t CDCONTROLE);
  double TotalVendaTemporaria();
  // The total the sales screen shows: the cart query's rows added up while it
  // holds the cart as it is, else TotalVendaTemporaria.
  double TotalDoCarrinho();
  TCarrinhoModelo* qry_Vendas_Temp = nullptr;

  // ---- sales (sale_storage.cpp)
  // Takes the number of a new sale: the count of stored sales plus one, or
  // the next one free when another workstation holds or stored it. The number
  // stays reserved for this workstation until LiberarNumeroVenda or until the
  // sale is stored; the workstation's older reservations are dropped.
  int32_t ProximoNumeroVenda();
  void LiberarNumeroVenda(int32_t NRVENDA);
  // Stores the sale and its items from this workstation's cart, empties the
  // cart and closes the sale, all in one transaction: inside a longer save it
  // joins that save, else it commits. A failure shows "Ocorreu uma falha : ",
  // rolls everything back (the cart stays) and stops the caller (EAbort).
  void GravarVenda(int32_t NRVENDA, int32_t CDCLIENTE, const std::string& SITUACAO,
                   const std::string& PC, double TROCO);
  // GravarVenda's work without the message: raises the database's error.
  void GravarVendaSemMensagem(int32_t NRVENDA, int32_t CDCLIENTE, const std::string& SITUACAO,
                              const std::string& PC, double TROCO);
  void FecharVenda(int32_t NRVENDA);
  void AtualizarEstoque(int32_t NRVENDA);
  void CancelarVenda(int32_t NRVENDA);
  double TotalDaVenda(int32_t NRVENDA);
  void LerVendaManual(int32_t NRVENDA, TVendaManual& venda);
  void LerItemVenda(int32_t CDCONTROLE, TItemVenda& item);
  // The sale's items in the order they were stored.
  std::vector<TItemVenda> ItensDaVenda(int32_t NRVENDA);
  // The consumer's CPF and name typed for the sale, inside the closing's
  // transaction (a longer save) or committed.
  void GravarConsumidorDaVenda(int32_t NRVENDA, const std::string& CPF, const std::string& NOME);
  // The sale's NFC-e number: the one it holds, or the next one (NRULTIMANFCE
  // + 1) taken and stored with the sale in one transaction that no other
  // workstation can interleave. EConvertError when the parameter is not an
  // integer; EDatabaseError when the sale does not exist. A counter behind a
  // number some sale holds gives the first number above it no sale holds
  // (the counter moves there) and sets `contadorAtrasado` to the counter's
  // value it found; -1 otherwise.
  int32_t NumeroNFCeDaVenda(int32_t NRVENDA, int32_t* contadorAtrasado = nullptr);
  // The signed note saved for the sale, in one transaction: its file and key
  // in the sale's row and, with the note as signed, among the sale's keys
  // (CHAVES_NFCE). Refused (ENFCeDaVendaMudou, nothing written) unless the
  // row still holds `chaveAnterior` (empty: none) and no protocol: a key the
  // authority may have authorised is never replaced unseen. Here and in the
  // two writes below, the key the row held stays among the sale's keys,
  // copied there first when it is missing.
  void GravarNotaDaVenda(int32_t NRVENDA, const std::string& chaveAnterior, const std::string& arquivo,
                         const std::string& chave, const std::string& assinada);
  // The authority's last word on one of the sale's keys (the row's own, or an
  // earlier one it authorised late), in one transaction: the protocol, that
  // key, its number, its file, the note with its protocol and the answer's
  // text in the row; the key's situation among the sale's keys, and every
  // other key of the sale as never authorised; with `cancelamento`, the
  // cancellation the answer brought, that too (as GravarCancelamentoNFCe);
  // a note said cancelled without it is marked as a cancellation whose
  // outcome is not known (as GravarCancelamentoEnviado). Refused
  // (ENFCeDaVendaMudou, nothing written) unless the row still holds
  // `chaveDaVenda` and no protocol.
  void GravarRespostaNFCe(int32_t NRVENDA, const std::string& chaveDaVenda, const TRespostaNFCe& resposta,
                          const TCancelamentoNFCe* cancelamento = nullptr);
  // The note of key `chave` was refused, or never went out: the key leaves
  // the sale's row (the next note is built anew), kept among its keys as
  // never authorised, and the reason stays in EVENTO; with `liberarNumero`
  // (the number is another note's) the number leaves too. Refused
  // (ENFCeDaVendaMudou, nothing written) unless the row still holds that key
  // and no protocol.
  void GravarRecusaNFCe(int32_t NRVENDA, const std::string& chave, const std::string& evento, bool liberarNumero);
  // Every key the sale's NFC-e had, in no particular order.
  std::vector<TChaveNFCe> ChavesNFCeDaVenda(int32_t NRVENDA);
  // The note of one of the sale's keys as it was signed; empty when the
  // database does not hold it (a key stored before the notes were).
  std::string NotaAssinadaDaVenda(int32_t NRVENDA, const std::string& chave);
  // The note stored with the sale (XML): with its protocol once answered.
  std::string NotaDaVenda(int32_t NRVENDA);
  // The sales holding a note with the authority's protocol whose key is the
  // issuer `cnpj`'s (14 digits) and of the year and month `anoMes` ("AAMM";
  // empty: any), by sale number, with the notes as stored: each handed to
  // `nota` as it is read, one in memory at a time whatever the month holds.
  // Raises EDatabaseError, and what `nota` raises, the read then ended.
  // Reads `notasPorPagina` notes (at least one) to a transaction: what the
  // engine holds for the BLOBs a transaction read goes only at its end.
  static constexpr int kNotasPorPaginaDoArquivo = 1000;
  void PercorrerNotasDoArquivo(const std::string& cnpj, const std::string& anoMes,
                               const std::function<void(const TNotaDoArquivo&)>& nota,
                               int notasPorPagina = kNotasPorPaginaDoArquivo);
  // The registered cancellation of the sale's note, in one transaction: the
  // sale marked CANCELADA with the batch's status, the event's protocol and
  // the event itself, and its key's situation CANCELADA. Refused
  // (ENFCeDaVendaMudou, nothing written) unless the row still holds that key
  // with that protocol. It clears the mark of a cancellation sent.
  void GravarCancelamentoNFCe(int32_t NRVENDA, const TCancelamentoNFCe& cancelamento);
  // The mark that the cancellation of the sale's note (key `chave`,
  // authorised under `protocolo`) is being sent, committed at once, before
  // the event goes: from then on until the registered event is stored, or
  // the mark cleared, the sale's cancellation outcome is not known. Refused
  // (ENFCeDaVendaMudou, nothing written) unless the row still holds that key
  // with that protocol.
  void GravarCancelamentoEnviado(int32_t NRVENDA, const std::string& chave, const std::string& protocolo);
  // The mark cleared, committed: the authority shows the note of `chave`
  // authorised and not cancelled.
  void LimparCancelamentoEnviado(int32_t NRVENDA, const std::string& chave);
  // The outcome of the sale's note's cancellation is not known
  // (kCancelamentoSemDesfecho, pos/data/nfce_cancellation_outcome.h): the
  // note is never taken as valid until the authority is asked about it.
  bool CancelamentoSemDesfecho(int32_t NRVENDA);
  int32_t UltimoCodigoFormaPagamento();
  void GravarArquivoXML(int32_t NRVENDA, const std::string& arquivo);
  void GravarXML(int32_t NRVENDA, const std::string& xml);
  void GravarProtocolo(int32_t NRVENDA, const std::string& protocolo);
  void GravarChaveNFCe(int32_t NRVENDA, const std::string& chave);
  void GravarEvento(const std::string& CHAVENFCE, const std::string& PROTOCOLO,
                    const std::string& valor);
  void GravarRetornoCancelamento(const std::string& CHAVENFCE, const std::string& PROTOCOLO,
                                 const std::string& valor);

  // ---- payments and receivables (payments_storage.cpp)
  // Inserts the state's pending payments under its NrVendaPagamentos into the
  // current transaction (no commit of its own); raises the database's error.
  void GravarFormasPagamento();
  double ValorAPrazoDaVenda(int32_t NRVENDA);
  void LerFormaPagamentoDaVenda(int32_t NRVENDA, TFormaPagamento& forma);
  void LerFormaPagamentoPorControle(int32_t CDCONTROLE, TFormaPagamento& forma);
  // The sale's payments in the order they were stored.
  std::vector<TFormaPagamento> FormasPagamentoDaVenda(int32_t NRVENDA);
  // Opens the sale's payments on qry_Pesq2 at its first row.
  void AbrirFormasPagamentoDaVenda(int32_t NRVENDA);
  void SaldoDevedorCliente(int32_t CDCLIENTE, std::string& saldo);
  bool ClienteTemDebito(int32_t CDCLIENTE);
  void LerContaReceber(int32_t CDCONTROLE, TContaReceber& conta);
  // The store-credit part of a sale as the customer's receivable
  // ("VENDA_LOCAL_PRAZO", bought on the date given): inside a longer save it
  // joins that save, else it commits; raises "Erro ao executar SQL: ...".
  void GravarContaAPrazo(int32_t CDCLIENTE, double DATA_COMPRA, double VALOR_DEVEDOR, int32_t CODVENDA);
  // The receivables list's mark ("S") of one row, and every mark cleared; each commits.
  void MarcarContaReceber(int32_t CDCONTROLE, bool marcada);
  void DesmarcarContasReceber();
  std::unique_ptr<QSqlQuery> qry_Pesq2;

  // ---- order tickets
  bool ComandaAberta(const std::string& comanda);
  void ApelidoComanda(const std::string& comanda, std::string& apelido);
  // Copies the ticket's items into the cart and keeps which rows they
  // became; a ticket without items shows its message and stops the caller
  // (EAbort); one with an item the cart refuses (ConferirLinhaDoCarrinho)
  // raises EValorRecusado naming it, nothing copied.
  void CarregarComanda(const std::string& comanda);
  // Inside the closing's transaction: takes off the ticket the items loaded
  // from it that are still in this workstation's cart (tickets.h).
  EBaixaDeComanda BaixarComandaVendida(const std::string& comanda);
  // Writes of the ticket screens (pos/data/tickets_writes.cpp); each commits
  // or rolls back whole and raises "Erro ao executar SQL: ..." on failure.
  void AbrirComanda(const std::string& comanda, const std::string& apelido);
  void CancelarComanda(const std::string& comanda);
  // An item the cart could not take at the product's price (its quantity,
  // its total: ConferirLinhaDoCarrinho) raises EValorRecusado, nothing written.
  void LancarItemComanda(const std::string& comanda, int32_t cdproduto, int32_t qtde);
  void ExcluirItemComanda(int32_t cdcontrole);
  void TransferirItemComanda(int32_t cdcontrole, const std::string& destino);
  // Moves every item of `origem` to `destino` and closes `origem`, as one
  // transaction; a ticket moved onto itself is left untouched.
  void TransferirComanda(const std::string& origem, const std::string& destino);
  // Readers of the items window, rows in the database's order.
  std::vector<TGrupoComanda> GruposDoBar();
  std::vector<TProdutoComanda> ProdutosDoGrupo(int32_t cdgrupo);
  std::vector<TLinhaItemComanda> ItensDaComanda(const std::string& comanda);
  // Sum of VALORTOTAL of the ticket's items; 0 when it has none.
  double TotalDaComanda(const std::string& comanda);

  // ---- receivables list and sales list (receivables_queries.cpp, sales_list.cpp)
  // The customer's receivables, newest purchase first, in the grid's column
  // order (MARCADO, CDCONTROLE, CDCLIENTE, DATA_COMPRA, VALOR_DEVIDO,
  // VALOR_PAGO, DATA_PAGAMENTO, CODVENDA, DATA_VENCIMENTO) and then QUITADA,
  // DESCRICAOLANCAMENTO, DATA_RECEBIMENTO, SITUACAO, ESPECIE.
  void ContasDoCliente(int32_t CDCLIENTE);
  // The print-view rows of one sale.
  void AbrirItensDaVenda(int32_t NRVENDA);
  QSqlQueryModel* qry_ContasReceber = nullptr;
  QSqlQueryModel* Qry_Itens_da_Venda = nullptr;
  // One row per sale of the period (inclusive), of one situation unless it is
  // empty, in CDCONTROLE order, with its NFC-e's number, file, protocol,
  // status texts and key; Estado.TotalVenda := the sum of TOTALDAVENDA. A start
  // after the end shows its message and stops the caller (EAbort).
  void ListarVendas(const std::string& SITUACAO, double dataInicial, double dataFinal);
  void FecharListaVendas();
  QSqlQueryModel* qry_ListaVendas = nullptr;

  // ---- receivables settlement (receivables_settlement.cpp)
  // Settles the receivable in full with the amount received, paid and
  // received today by the database's date; commits.
  void QuitarConta(int32_t CDCONTROLE, double valorRecebido);
  // Asks the amount received, then settles in full, or settles and books the
  // rest (in cents) as a new receivable of Estado.CodigoCliente due in 30 days, both
  // in one transaction. A text that is not an amount or an amount above the
  // debt shows its message and stops the caller (EAbort) without a change.
  void BaixarParcial(int32_t CDCONTROLE, int32_t CODVENDA);

  // ---- printed receipts (print_views.cpp, pos/printing/receipts.cpp)
  // The sale's print-view rows (V_VENDA_IMPRESSAO) on qry_Vendas_Impressao,
  // and with AbrirVendaEFormasImpressao its payments on qry_formas_de_pagamento:
  // the datasets "DataSet_ReciboVenda" and "DataSet_Formas_de_pagamento" of
  // the templates.
  void AbrirVendaImpressao(int32_t NRVENDA);
  void AbrirVendaEFormasImpressao(int32_t NRVENDA);
  QSqlQueryModel* qry_Vendas_Impressao = nullptr;
  QSqlQueryModel* qry_formas_de_pagamento = nullptr;
  // Those two as the templates name them.
  std::vector<TDataSetModelo> DataSetsDaVenda() const;
  // The program's folder as the messages show it, ending in '/'.
  std::string PastaDoPrograma() const;
  // The message of a sale with nothing to print.
  static std::string VendaSemItens(int32_t NRVENDA);
  // The A5 sale receipt from "ReciboVenda.lrf", previewed, with a second copy
  // on request. Without the template or without items: message, silent stop.
  void ImprimirReciboVenda(int32_t NRVENDA);
  // The thermal payment receipt and debt acknowledgement (OrvPosPrinter2).
  void ImprimirReciboPagamento(const std::string& cliente, double valor);
  void ImprimirConfissaoDivida(const std::string& cliente, double valor);
  // The receipt printers: OrvPosPrinter1 prints the sales screen's thermal
  // DAV (80 columns), OrvPosPrinter2 the payment receipts and debt
  // acknowledgements (48); model and port are set at each print.
  std::unique_ptr<orv::TOrvPosPrinter> OrvPosPrinter1, OrvPosPrinter2;
  // Prints tagged lines with the model and port of MODELOPOSPRINTER and
  // PORTAPOSPRINTER, read now (a model that is not an integer raises
  // EConvertError before anything is printed), and deactivates the printer
  // again, also when printing fails.
  void ImprimirNaImpressoraDeRecibos(orv::TOrvPosPrinter& impressora, const std::vector<std::string>& linhas);
  // Shows a prepared report (template receipts, closing report) to the
  // operator, who prints it from there.
  void Visualizar(const orv::TPreparedReport& relatorio, const std::string& titulo);

  // ---- closing summaries (closing_summaries.cpp), dates inclusive
  // One row per payment method of the period's closed sales, cash less the
  // change, with TOTAL_VENDIDO, TOTAL_CANCELADO and QTDE on every row.
  void AbrirResumoVenda(double dtinicial, double dtfinal);
  // One row per product sold in the period's closed sales.
  void AbrirResumoItensVendidos(double dtinicial, double dtfinal);
  QSqlQueryModel* Qry_Resumo_Venda = nullptr;
  QSqlQueryModel* qry_Resumo_Itens_Vendidos = nullptr;

  // ---- dialogs, through the installed operator (pos/data/operator.h)
  void MostrarMensagem(const std::string& titulo, const std::string& mensagem);
  bool Pergunta(const std::string& titulo, const std::string& pergunta);
  // The price dialog for product `codigo` (kept in Estado.CodigoProdutoPreco): a
  // number confirmed is asked about and, on "&Sim", stored by AlterarPrecoVenda;
  // a price ConferirPrecoDeVenda refuses is told without the question, the
  // dialog staying open.
  void CorrigirPreco(int32_t codigo, const std::string& precoAtual);
  // VLPRECOVENDA := `valor` in its shortest decimal form; raises as ExecutarSQL,
  // or EValorRecusado (ConferirPrecoDeVenda) with nothing written.
  void AlterarPrecoVenda(int32_t CDPRODUTO, double valor);

 private:
  // Where the members above do their work (pos/data/data_module_topics.cpp
  // forwards them); each holds the connection and its transaction.
  TConstrutorSQL FConstrutor{Conexao, Transacao};
  TCarrinho FCarrinho{Transacao, FConstrutor};
  TLeitores FLeitores{Conexao, Transacao, FConstrutor};
  TComandas FComandas{Transacao, FConstrutor, FCarrinho};
  TVendas FVendas{Conexao, Transacao, FConstrutor, FLeitores};
  TContasReceber FContasReceber{Conexao, Transacao, FConstrutor};
};

// The program's one data module, created at start-up.
extern TModuloDadosVendas* ModuloDadosVendas;

}  // namespace pdv

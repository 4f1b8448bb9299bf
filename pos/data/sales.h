// pos/data/sales.h - sales and their payments: the sale number, storing and
// closing a sale from the cart, the NFC-e columns and number of a sale, the
// payments stored with it, the readers of sales and payments, a sale's print
// views and the closing summaries of a period.
#pragma once
#include <QSqlQuery>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pos/data/connection.h"
#include "pos/data/records.h"
#include "pos/data/shared_state.h"

class QSqlQueryModel;

namespace pdv {

class TConexao;
class TConstrutorSQL;
class TLeitores;
class TTransacao;

// A write of a sale's NFC-e found the sale's row other than it expected
// (another workstation settled the note, or gave the sale another key):
// nothing was written.
class ENFCeDaVendaMudou : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

class TVendas {
 public:
  TVendas(TConexao& conexao, TTransacao& transacao, TConstrutorSQL& construtor, TLeitores& leitores)
      : FConexao(conexao), FTransacao(transacao), FConstrutor(construtor), FLeitores(leitores) {}

  // The contracts are those of TModuloDadosVendas's members of the same names.
  int32_t ProximoNumeroVenda();
  void LiberarNumeroVenda(int32_t NRVENDA);
  void GravarVenda(int32_t NRVENDA, int32_t CDCLIENTE, const std::string& SITUACAO,
                   const std::string& PC, double TROCO);
  void GravarVendaSemMensagem(int32_t NRVENDA, int32_t CDCLIENTE, const std::string& SITUACAO,
                              const std::string& PC, double TROCO);
  void FecharVenda(int32_t NRVENDA);
  void AtualizarEstoque(int32_t NRVENDA);
  void CancelarVenda(int32_t NRVENDA);
  double TotalDaVenda(int32_t NRVENDA);
  void LerVendaManual(int32_t NRVENDA, TVendaManual& venda);
  void LerItemVenda(int32_t CDCONTROLE, TItemVenda& item);
  std::vector<TItemVenda> ItensDaVenda(int32_t NRVENDA);
  void GravarConsumidorDaVenda(int32_t NRVENDA, const std::string& CPF, const std::string& NOME);
  int32_t NumeroNFCeDaVenda(int32_t NRVENDA, int32_t* contadorAtrasado = nullptr);
  void GravarNotaDaVenda(int32_t NRVENDA, const std::string& chaveAnterior, const std::string& arquivo,
                         const std::string& chave, const std::string& assinada);
  void GravarRespostaNFCe(int32_t NRVENDA, const std::string& chaveDaVenda, const TRespostaNFCe& resposta,
                          const TCancelamentoNFCe* cancelamento = nullptr);
  void GravarRecusaNFCe(int32_t NRVENDA, const std::string& chave, const std::string& evento, bool liberarNumero);
  std::vector<TChaveNFCe> ChavesNFCeDaVenda(int32_t NRVENDA);
  std::string NotaAssinadaDaVenda(int32_t NRVENDA, const std::string& chave);
  std::string NotaDaVenda(int32_t NRVENDA);
  void PercorrerNotasDoArquivo(const std::string& cnpj, const std::string& anoMes,
                               const std::function<void(const TNotaDoArquivo&)>& nota, int notasPorPagina);
  void GravarCancelamentoNFCe(int32_t NRVENDA, const TCancelamentoNFCe& cancelamento);
  void GravarCancelamentoEnviado(int32_t NRVENDA, const std::string& chave, const std::string& protocolo);
  void LimparCancelamentoEnviado(int32_t NRVENDA, const std::string& chave);
  bool CancelamentoSemDesfecho(int32_t NRVENDA);
  int32_t UltimoCodigoFormaPagamento();
  void GravarArquivoXML(int32_t NRVENDA, const std::string& arquivo);
  void GravarXML(int32_t NRVENDA, const std::string& xml);
  void GravarProtocolo(int32_t NRVENDA, const std::string& protocolo);
  void GravarChaveNFCe(int32_t NRVENDA, const std::string& chave);
  void GravarEvento(const std::string& CHAVENFCE, const std::string& PROTOCOLO, const std::string& valor);
  void GravarRetornoCancelamento(const std::string& CHAVENFCE, const std::string& PROTOCOLO,
                                 const std::string& valor);

  // The payments taken for sale NRVENDA, inserted into the current
  // transaction (no commit of its own); raises the database's error.
  void GravarFormasPagamento(const std::vector<TPagamentoPendente>& pagamentos, int32_t NRVENDA);
  double ValorAPrazoDaVenda(int32_t NRVENDA);
  void LerFormaPagamentoDaVenda(int32_t NRVENDA, TFormaPagamento& forma);
  void LerFormaPagamentoPorControle(int32_t CDCONTROLE, TFormaPagamento& forma);
  std::vector<TFormaPagamento> FormasPagamentoDaVenda(int32_t NRVENDA);
  // The sale's payments, open at the first row.
  std::unique_ptr<QSqlQuery> AbrirFormasPagamentoDaVenda(int32_t NRVENDA);

  // The print views and the closing summaries into the front's models.
  void AbrirVendaImpressao(QSqlQueryModel& venda, int32_t NRVENDA);
  void AbrirVendaEFormasImpressao(QSqlQueryModel& venda, QSqlQueryModel& formas, int32_t NRVENDA);
  void AbrirResumoVenda(QSqlQueryModel& resumo, double dtinicial, double dtfinal);
  void AbrirResumoItensVendidos(QSqlQueryModel& resumo, double dtinicial, double dtfinal);

 private:
  TConexao& FConexao;
  TTransacao& FTransacao;
  TConstrutorSQL& FConstrutor;
  TLeitores& FLeitores;
};

}  // namespace pdv

// The sales list of a period (ListarVendas) and its total.
#include <QDate>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <iterator>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/data/nfce_cancellation_outcome.h"
#include "pos/data/operator.h"

namespace pdv {

void TModuloDadosVendas::ListarVendas(const std::string& SITUACAO, double dataInicial,
                                      double dataFinal) {
  // Dates are compared as calendar days, so a start after the end stops here before the previous
  // list is closed.
  const QDate inicio = ParaQDate(dataInicial), fim = ParaQDate(dataFinal);
  if (inicio > fim) {
    ShowMessage("A data inicial não pode ser maior que a data final");
    Abort();
  }
  // Closing first frees the old model, so each listing leaves at most one model alive.
  FecharListaVendas();
  qry_ListaVendas = new QSqlQueryModel(this);
  QSqlQuery q(Conexao.Banco());
  // A note whose cancellation's outcome is not known says so where its
  // event goes, and what settles it.
  PrepararOuFalhar(
      q, QString("SELECT DISTINCT CDCONTROLE, DATAVENDA, NOME, SITUACAO, TOTALDAVENDA, NRO_NFCE,"
                 " ARQUIVOXML, PROTOCOLO, CASE WHEN EXISTS (SELECT 1 FROM VENDAMANUAL V"
                 " WHERE V.NRVENDA = L.NRVENDA AND %2) THEN CAST(:SEMDESFECHO AS VARCHAR(255)) ELSE EVENTO END"
                 " AS EVENTO, RETORNOEVENTOCANCELAMENTO, CHAVENFCE, NRVENDA"
                 " FROM V_VENDA_IMPRESSAO L WHERE DATAVENDA BETWEEN :DTINICIAL AND :DTFINAL%1"
                 " ORDER BY CDCONTROLE")
             .arg(QString::fromLatin1(SITUACAO.empty() ? "" : " AND SITUACAO = :SITUACAO"),
                  QString::fromLatin1(kCancelamentoSemDesfecho)));
  // A sale whose cancellation has no known outcome shows this text in its EVENTO column instead of
  // the stored event.
  q.bindValue(":SEMDESFECHO", QString::fromUtf8(kCancelamentoSemDesfechoNaLista));
  q.bindValue(":DTINICIAL", inicio);
  q.bindValue(":DTFINAL", fim);
  // An empty SITUACAO adds no filter to the query, so every situation is listed.
  if (!SITUACAO.empty()) q.bindValue(":SITUACAO", QString::fromStdString(SITUACAO));
  ExecutarOuFalhar(q);
  qry_ListaVendas->setQuery(std::move(q));
  while (qry_ListaVendas->canFetchMore()) qry_ListaVendas->fetchMore();
  // The titles follow the twelve SELECT columns in order.
  const char* titulos[] = {"Código",    "Data da Venda", "Cliente",           "Situação", "R$ Valor",
                           "NFC-e",     "XML",           "Protocolo",         "Evento",   "Retorno de Evento",
                           "Chave",     "Nro da Venda"};
  for (int i = 0; i < static_cast<int>(std::size(titulos)); ++i)
    qry_ListaVendas->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulos[i]));
  // The total is restarted and summed over the rows: rows of 10.50 and 4.25 give 14.75.
  Estado.TotalVenda = 0;
  for (int linha = 0; linha < qry_ListaVendas->rowCount(); ++linha)
    Estado.TotalVenda += qry_ListaVendas->record(linha).value("TOTALDAVENDA").toDouble();
}

void TModuloDadosVendas::FecharListaVendas() {
  // Deleting a null pointer does nothing, so this also works before any list was opened.
  delete qry_ListaVendas;
  qry_ListaVendas = nullptr;
}

}  // namespace pdv

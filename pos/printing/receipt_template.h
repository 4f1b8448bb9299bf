// pos/printing/receipt_template.h - the report templates "ReciboVenda.lrf" and
// "DAV.lrf": a small text format of our own (README, "Receipt templates") read
// into a band report whose bands print the rows of named datasets.
//
//   pagina largura=148 altura=210 margens=10 titulo="Recibo de venda"
//   fonte nome="Arial" tamanho=9
//   banda titulo altura=12
//   texto x=0 y=0 largura=128 alinhamento=centro negrito "[FANTASIA]"
//   banda detalhe dados=DataSet_ReciboVenda altura=5
//   texto x=0 y=0 largura=90 "[PRODUTO]"
//   texto x=90 y=0 largura=38 alinhamento=direita "[VALORTOTAL|#,#0.00]"
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "report/report.h"

class QSqlQueryModel;

namespace pdv {

// A dataset that a template may name: the rows of a query model.
struct TDataSetModelo {
  std::string Nome;
  const QSqlQueryModel* Dados = nullptr;
};

// A band report loaded from a template.
class TRelatorioModelo {
 public:
  // The first dataset is the main one: a field without a dataset name in a
  // band of no dataset is read from its current row (the first, outside the
  // detail bands).
  explicit TRelatorioModelo(std::vector<TDataSetModelo> dados);
  ~TRelatorioModelo();
  TRelatorioModelo(const TRelatorioModelo&) = delete;
  TRelatorioModelo& operator=(const TRelatorioModelo&) = delete;

  // Replaces the report by the template's. Raises orv::EOrvReportException
  // naming the file and the line when the text does not fit the format or
  // names a dataset or a field that does not exist.
  void LoadFromFile(const std::string& arquivo);
  void LoadFromText(const std::string& texto, const std::string& origem);
  // Lays the datasets' rows out on pages.
  orv::TPreparedReport PrepareReport();

 private:
  struct TEstado;
  std::unique_ptr<TEstado> F;
};

}  // namespace pdv

// pos/printing/closing_report_layout.h - the two roll reports of a period's
// sales ("Fechamento de Vendas"), by payment method (RLResumoVendas over
// Qry_Resumo_Venda) and by product (RLResumoItensVendidos over
// qry_Resumo_Itens_Vendidos). The caller opens the summaries, sets the period
// labels and previews the reports.
#pragma once
#include <string>

#include "report/report.h"

namespace pdv {

class TModuloDadosVendas;

class TRelatoriosFechamento {
 public:
  explicit TRelatoriosFechamento(TModuloDadosVendas& modulo);
  TRelatoriosFechamento(const TRelatoriosFechamento&) = delete;
  TRelatoriosFechamento& operator=(const TRelatoriosFechamento&) = delete;

  static inline const std::string Titulo = "Fechamento de Vendas";

  orv::TReport RLResumoVendas;
  orv::TReportLabel* rl_fantasia = nullptr;
  orv::TReportLabel* rl_cnpj = nullptr;
  orv::TReportLabel* rl_endereco = nullptr;
  orv::TReportLabel* rl_cep = nullptr;
  orv::TReportLabel* rl_cidade = nullptr;
  orv::TReportLabel* rl_periodo = nullptr;
  orv::TReportLabel* rl_valor_bruto = nullptr;
  orv::TReportLabel* rl_valores_cancelados = nullptr;
  orv::TReportLabel* rl_total_liquido = nullptr;
  orv::TReportLabel* rl_resumo_qtde_vendas = nullptr;

  orv::TReport RLResumoItensVendidos;
  orv::TReportLabel* rl_fantasia1 = nullptr;
  orv::TReportLabel* rl_cnpj1 = nullptr;
  orv::TReportLabel* rl_endereco1 = nullptr;
  orv::TReportLabel* rl_cep1 = nullptr;
  orv::TReportLabel* rl_cidade1 = nullptr;
  orv::TReportLabel* rl_periodo1 = nullptr;

  // Fills the issuer and total labels of both reports.
  void RLBand1BeforePrint(bool& PrintIt);
  // Prepares a report and shows it in the data module's preview.
  void Visualizar(orv::TReport& relatorio);

 private:
  void MontarResumoVendas();
  void MontarResumoItensVendidos();
  TModuloDadosVendas& FModulo;
  int FLinhaVenda = 0, FLinhaItem = 0;
};

}  // namespace pdv

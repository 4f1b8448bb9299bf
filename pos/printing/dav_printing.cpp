#include "pos/printing/dav_printing.h"

#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <filesystem>

#include "foundation/util/date_text.h"
#include "foundation/util/text_utils.h"
#include "pos/app/facade.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/printing/receipt_template.h"
#include "pos/printing/thermal_texts.h"
#include "pos/screens/sales_form.h"

namespace pdv {

namespace {

constexpr int kColunas = 48;

std::string F7(double v) { return FormatFloatBr(v, "#,###,##0.00"); }
std::string F3(double v) { return FormatFloatBr(v, ",0.000"); }
std::string P(const std::string& texto) { return PadCenter(texto, kColunas); }

QVariant Campo(const QSqlQueryModel& m, int linha, const char* coluna) {
  return m.record(linha).value(QString::fromLatin1(coluna));
}

}  // namespace

std::vector<std::string> TextoCupomDAV(const TDadosDAV& d) {
  const TEmitente& e = d.emitente;
  const std::string tracos = LinhaTracejada();
  std::vector<std::string> l{"</zera>",
                             P("</fn><n>" + e.FANTASIA) + "</n>",
                             P("</fn>" + e.CNPJ),
                             P("</fn>" + e.LOGRADOURO + ", " + e.NUMERO),
                             P("</fn>" + e.CELULAR),
                             P("</fn>" + e.CIDADE),
                             tracos,
                             P("</fn>RECIBO DE VENDA"),
                             tracos,
                             "Data da Venda : " + orv::FormatDateBr(d.DATAVENDA, "dd/mm/yyyy") + "-" +
                                 orv::FormatDateTimeBr(d.HORA, "hh:nn:ss"),
                             "Venda Nro : " + PadLeft(std::to_string(d.CDCONTROLE), 5, '0'),
                             "Cliente : " + d.cliente,
                             tracos,
                             "</pular_linhas>",
                             "<c><n> Qtde  UN  Descricao          R$ Unit    R$ Total </c></n>",
                             tracos,
                             "</pular_linhas>"};
  for (const TItemDAV& i : d.itens)
    l.push_back("<c>" + F3(i.QTDE) + PadLeft(orv::LeftStrNativeString(i.UN, 2), 3) + "  " +
                PadRight(orv::LeftStrNativeString(i.PRODUTO, 18), 20) + "  " + PadRight(F7(i.VALORUNITARIO), 9) +
                " " + PadRight(F7(i.VALORTOTAL), 9) + "</c>");
  l.insert(l.end(), {tracos, "</pular_linhas>", "<c><n>Formas de pagamento : </c></n>", "</pular_linhas>"});
  for (const TFormaPagamento& p : d.pagamentos) {
    l.push_back("<c><n>" + p.FORMAPAGAMENTO + " : " + FormatFloatBr(p.VALOR, "#,#0.00") + "</c></n>");
    l.push_back("</pular_linhas>");
  }
  l.insert(l.end(), {"</pular_linhas>", tracos, "<c>Total da Venda : " + PadRight(F7(d.TOTALDAVENDA), 9) + "</c>",
                     tracos, P("<c>*** SEM VALOR FISCAL ***</c>")});
  l.insert(l.end(), 6, "</pular_linhas>");
  return l;
}

void TCupomDAV::ImprimirDAV(int32_t NrVenda) {
  if (!FModulo.Pergunta("Atenção", "Deseja imprimir o cupom não fiscal ?")) return;
  TConfiguracoes estilo;
  FModulo.LerParametro("ESTILOIMPRESSAORECIBOVENDA", estilo);
  if (estilo.valor == "TERMICA") ImprimirCupomDAV(NrVenda);
  else if (estilo.valor == "A5") FModulo.ImprimirReciboVenda(NrVenda);
}

void TCupomDAV::ImprimirCupomDAV(int32_t NrVenda) {
  TConfiguracoes tipo;
  FModulo.LerParametro("TIPOIMPRESSAODAV", tipo);
  if (tipo.valor.empty()) {
    FModulo.MostrarMensagem("Atenção", "Não existe definição no parâmetro TIPO DE DAV");
    Abort();
  }
  if (tipo.valor == "TIPO_1") {
    DAVModelo(NrVenda);
  } else if (tipo.valor == "TIPO_2") {
    const TDadosDAV dados = LerDadosDAV(NrVenda);
    LimparCupom();
    for (const std::string& linha : TextoCupomDAV(dados)) AdicionarLinhaCupom(linha);
    ImprimirCupom();
  }
}

void TCupomDAV::AdicionarLinhaCupom(const std::string& texto) {
  mm_cupom.push_back(texto);
  if (FMemo) FMemo->appendPlainText(QString::fromStdString(texto));
}

void TCupomDAV::LimparCupom() {
  mm_cupom.clear();
  if (FMemo) FMemo->clear();
}

void TCupomDAV::ImprimirCupom() { FModulo.ImprimirNaImpressoraDeRecibos(*FModulo.OrvPosPrinter1, mm_cupom); }

void TCupomDAV::DAVModelo(int32_t NrVenda) {
  FModulo.AbrirVendaEFormasImpressao(NrVenda);
  const std::string arquivo = FModulo.ArquivoDoPrograma("DAV.lrf");
  if (!std::filesystem::is_regular_file(arquivo)) {
    FModulo.MostrarMensagem("Atenção", "Arquivo \"DAV.lrf\" não encontrado em : " + FModulo.PastaDoPrograma());
    Abort();
  }
  if (FModulo.qry_Vendas_Impressao->rowCount() == 0) {
    FModulo.MostrarMensagem("Atenção", TModuloDadosVendas::VendaSemItens(NrVenda));
    Abort();
  }
  TRelatorioModelo DAV(FModulo.DataSetsDaVenda());
  DAV.LoadFromFile(arquivo);
  FModulo.Visualizar(DAV.PrepareReport(), "DAV");
  if (FModulo.Pergunta("Atenção", "Deseja imprimir mais uma via ?")) FModulo.Visualizar(DAV.PrepareReport(), "DAV");
}

TDadosDAV TCupomDAV::LerDadosDAV(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  m.AbrirVendaEFormasImpressao(NrVenda);
  const QSqlQueryModel& vista = *m.qry_Vendas_Impressao;
  const QSqlQueryModel& formas = *m.qry_formas_de_pagamento;
  if (vista.rowCount() == 0) {
    m.MostrarMensagem("Atenção", TModuloDadosVendas::VendaSemItens(NrVenda));
    Abort();
  }
  TDadosDAV d;
  m.LerEmitentePadrao(d.emitente);
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  d.DATAVENDA = venda.DATAVENDA;
  TFormaPagamento primeira;
  m.LerFormaPagamentoDaVenda(NrVenda, primeira);
  d.HORA = primeira.HORA;
  TCliente cliente;
  m.LerCliente(venda.CDCLIENTE, cliente);
  d.cliente = cliente.NOME;
  d.CDCONTROLE = Campo(vista, 0, "CDCONTROLE").toInt();
  d.TOTALDAVENDA = Campo(vista, 0, "TOTALDAVENDA").toDouble();
  for (int i = 0; i < vista.rowCount(); ++i) {
    tProduto produto;
    m.LerProduto(Campo(vista, i, "CDPRODUTO").toInt(), produto);
    d.itens.push_back({Campo(vista, i, "QTDE").toDouble(), Campo(vista, i, "UN").toString().toStdString(),
                       produto.PRODUTO, Campo(vista, i, "VALORUNITARIO").toDouble(),
                       Campo(vista, i, "VALORTOTAL").toDouble()});
  }
  for (int i = 0; i < formas.rowCount(); ++i) {
    TFormaPagamento p;
    p.FORMAPAGAMENTO = Campo(formas, i, "FORMAPAGAMENTO").toString().toStdString();
    p.VALOR = Campo(formas, i, "VALOR").toDouble();
    d.pagamentos.push_back(p);
  }
  // The print view is closed before the printer is touched.
  m.qry_Vendas_Impressao->clear();
  m.qry_formas_de_pagamento->clear();
  return d;
}

namespace {
QPlainTextEdit* MemoDaTelaDeVendas() { return frm_CadVendas ? frm_CadVendas->mm_cupom : nullptr; }
}  // namespace

void ImprimirDAV(int32_t NrVenda) { TCupomDAV(*ModuloDadosVendas, MemoDaTelaDeVendas()).ImprimirDAV(NrVenda); }
void ImprimirCupomDAV(int32_t NrVenda) {
  TCupomDAV(*ModuloDadosVendas, MemoDaTelaDeVendas()).ImprimirCupomDAV(NrVenda);
}

}  // namespace pdv

/*
 * Prints a sale's non-fiscal receipt. ImprimirDAV asks first and picks the thermal or A5 path from
 * a setting, and ImprimirCupomDAV then picks the template or the text layout. The text layout
 * reads the sale into a TDadosDAV, rebuilds the mm_cupom buffer line by line (echoing each line to
 * the optional visor) and sends it to the receipt printer. The free functions run each request on
 * a fresh TCupomDAV over the program's data module.
 */
#include "pos/printing/dav_printing.h"

#include <QSqlQueryModel>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/printing/sale_template_print.h"

namespace pdv {

void TCupomDAV::ImprimirDAV(int32_t NrVenda) {
  if (!FModulo.Pergunta("Atenção", "Deseja imprimir o cupom não fiscal ?")) return;
  TConfiguracoes estilo;
  FModulo.LerParametro("ESTILOIMPRESSAORECIBOVENDA", estilo);
  // Any other style value, empty included, prints nothing.
  if (estilo.valor == "TERMICA") ImprimirCupomDAV(NrVenda);
  else if (estilo.valor == "A5") FModulo.ImprimirReciboVenda(NrVenda);
}

void TCupomDAV::ImprimirCupomDAV(int32_t NrVenda) {
  TConfiguracoes tipo;
  FModulo.LerParametro("TIPOIMPRESSAODAV", tipo);
  if (tipo.valor.empty()) {
    FModulo.MostrarMensagem("Atenção", "Não existe definição no parâmetro TIPO DE DAV");
    // Abort leaves through EAbort, so the caller stops without a second message.
    Abort();
  }
  // A non-empty type other than TIPO_1 or TIPO_2 prints nothing.
  if (tipo.valor == "TIPO_1") {
    DAVModelo(NrVenda);
  } else if (tipo.valor == "TIPO_2") {
    const TDadosDAV dados = LerDadosDAV(NrVenda);
    // The buffer is cleared only after the data is read, so a sale that aborts in LerDadosDAV
    // leaves the earlier text in place.
    LimparCupom();
    for (const std::string& linha : TextoCupomDAV(dados)) AdicionarLinhaCupom(linha);
    ImprimirCupom();
  }
}

void TCupomDAV::AdicionarLinhaCupom(const std::string& texto) {
  mm_cupom.push_back(texto);
  // The visor callbacks are optional; an empty one is skipped.
  if (FVisor.Adicionar) FVisor.Adicionar(texto);
}

void TCupomDAV::LimparCupom() {
  mm_cupom.clear();
  if (FVisor.Limpar) FVisor.Limpar();
}

void TCupomDAV::ImprimirCupom() { FModulo.ImprimirNaImpressoraDeRecibos(*FModulo.OrvPosPrinter1, mm_cupom); }

void TCupomDAV::DAVModelo(int32_t NrVenda) {
  ImprimirModeloDaVenda(FModulo, NrVenda,
                        {"DAV.lrf", "DAV", [this](const std::string& m) { FModulo.MostrarMensagem("Atenção", m); },
                         [this] { return FModulo.Pergunta("Atenção", "Deseja imprimir mais uma via ?"); }});
}

TDadosDAV TCupomDAV::LerDadosDAV(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  m.AbrirVendaEFormasImpressao(NrVenda);
  const QSqlQueryModel& vista = *m.qry_Vendas_Impressao;
  const QSqlQueryModel& formas = *m.qry_formas_de_pagamento;
  // A sale with no rows in the print view shows its message and aborts before anything else is
  // read.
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
  // Only the hour is used from the payment record read here.
  d.HORA = primeira.HORA;
  TCliente cliente;
  m.LerCliente(venda.CDCLIENTE, cliente);
  d.cliente = cliente.NOME;
  // The control number and the sale total come from the first row of the print view.
  d.CDCONTROLE = CampoDoModelo(vista, 0, "CDCONTROLE").toInt();
  d.TOTALDAVENDA = CampoDoModelo(vista, 0, "TOTALDAVENDA").toDouble();
  for (int i = 0; i < vista.rowCount(); ++i) {
    tProduto produto;
    // Each item's description is looked up by product code rather than read from the view.
    m.LerProduto(CampoDoModelo(vista, i, "CDPRODUTO").toInt(), produto);
    d.itens.push_back({CampoDoModelo(vista, i, "QTDE").toDouble(), CampoDoModelo(vista, i, "UN").toString().toStdString(),
                       produto.PRODUTO, CampoDoModelo(vista, i, "VALORUNITARIO").toDouble(),
                       CampoDoModelo(vista, i, "VALORTOTAL").toDouble()});
  }
  for (int i = 0; i < formas.rowCount(); ++i) {
    TFormaPagamento p;
    p.FORMAPAGAMENTO = CampoDoModelo(formas, i, "FORMAPAGAMENTO").toString().toStdString();
    p.VALOR = CampoDoModelo(formas, i, "VALOR").toDouble();
    d.pagamentos.push_back(p);
  }
  // The print view is closed before the printer is touched.
  m.qry_Vendas_Impressao->clear();
  m.qry_formas_de_pagamento->clear();
  return d;
}

void ImprimirDAV(int32_t NrVenda, const TVisorCupom& visor) {
  TCupomDAV(*ModuloDadosVendas, visor).ImprimirDAV(NrVenda);
}
void ImprimirCupomDAV(int32_t NrVenda, const TVisorCupom& visor) {
  TCupomDAV(*ModuloDadosVendas, visor).ImprimirCupomDAV(NrVenda);
}

}  // namespace pdv

// The data module's printed receipts: the A5 sale receipt from its template,
// and the thermal payment receipt and debt acknowledgement.
#include "foundation/util/integer_text.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/printing/receipt_template.h"
#include "pos/printing/sale_template_print.h"
#include "pos/printing/thermal_texts.h"
#include "posprinter/printer/pos_printer.h"

namespace pdv {

// Reads the issuer whose number is stored in the kEmitentePadrao parameter; the overload below
// turns that parameter's text into the number.
void TModuloDadosVendas::LerEmitentePadrao(TEmitente& emitente) {
  LerEmitentePadrao(Parametro(kEmitentePadrao), emitente);
}

// The text goes through orv::StrToInt before LerEmitente runs, so whatever that conversion does
// with text that is not a number happens here.
void TModuloDadosVendas::LerEmitentePadrao(const std::string& valorDoParametro, TEmitente& emitente) {
  LerEmitente(orv::StrToInt(valorDoParametro), emitente);
}

void TModuloDadosVendas::Visualizar(const orv::TPreparedReport& relatorio, const std::string& titulo) {
  Operador().VisualizarRelatorio(relatorio, titulo);
}

// Passes the sale receipt's template file and preview title, a message box for the reasons to
// stop, and a yes/no question whose answer decides whether a second copy is previewed for the
// customer.
void TModuloDadosVendas::ImprimirReciboVenda(int32_t NRVENDA) {
  ImprimirModeloDaVenda(*this, NRVENDA,
                        {"ReciboVenda.lrf", "Recibo de venda", [](const std::string& m) { ShowMessage(m); },
                         [] { return PerguntaSimNao("Atenção", "Imprime mais uma via para o cliente ?"); }});
}

// A template's "dados=" must use these names. The first entry is the main dataset: its current row
// feeds the fields that name no dataset.
std::vector<TDataSetModelo> TModuloDadosVendas::DataSetsDaVenda() const {
  return {{"DataSet_ReciboVenda", qry_Vendas_Impressao},
          {"DataSet_Formas_de_pagamento", qry_formas_de_pagamento}};
}

// The result always ends in exactly one '/': an empty DiretorioPrograma gives "/", and "/opt/pdv"
// gives "/opt/pdv/".
std::string TModuloDadosVendas::PastaDoPrograma() const {
  std::string pasta = DiretorioPrograma;
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

std::string TModuloDadosVendas::VendaSemItens(int32_t NRVENDA) {
  return "A venda " + std::to_string(NRVENDA) + " não tem itens para imprimir.";
}

// An empty TIPORECIBOPAGAMENTO, or the value "TIPO_1", shows a message and stops silently (Abort)
// before the issuer is read; any other value prints the thermal receipt.
void TModuloDadosVendas::ImprimirReciboPagamento(const std::string& cliente, double valor) {
  TConfiguracoes tipo;
  LerParametro("TIPORECIBOPAGAMENTO", tipo);
  if (tipo.valor.empty()) {
    MostrarMensagem("Atenção", "Falta definição de parâmetro Tipo de recibo de pagamento");
    Abort();
  }
  if (tipo.valor == "TIPO_1") {
    MostrarMensagem("Atenção", "Este tipo de impresso ainda não foi implementado");
    Abort();
  }
  TEmitente emitente;
  LerEmitentePadrao(emitente);
  ImprimirNaImpressoraDeRecibos(*OrvPosPrinter2, TextoReciboPagamento(emitente, cliente, valor, orv::Now()));
}

void TModuloDadosVendas::ImprimirConfissaoDivida(const std::string& cliente, double valor) {
  TEmitente emitente;
  LerEmitentePadrao(emitente);
  ImprimirNaImpressoraDeRecibos(*OrvPosPrinter2, TextoConfissaoDivida(emitente, cliente, valor, orv::Now()));
}

// The printer is deactivated first so that the model and port set below take effect on Ativar. A
// model number outside 0..kUltimoModeloPosPrinter throws EConvertError before the port is read or
// opened.
void TModuloDadosVendas::ImprimirNaImpressoraDeRecibos(orv::TOrvPosPrinter& impressora,
                                                      const std::vector<std::string>& linhas) {
  impressora.Desativar();
  TConfiguracoes modelo, porta;
  LerParametro("MODELOPOSPRINTER", modelo);
  const int32_t ordinal = orv::StrToInt(modelo.valor);
  if (ordinal < 0 || ordinal > orv::kUltimoModeloPosPrinter)
    throw orv::EConvertError("'" + modelo.valor + "' não é um modelo de impressora válido");
  LerParametro("PORTAPOSPRINTER", porta);
  // A print that fails leaves the port closed, not half in use.
  try {
    impressora.SetModelo(static_cast<orv::TOrvPosPrinterModelo>(ordinal));
    impressora.SetPorta(porta.valor);
    impressora.Ativar();
    impressora.Buffer().Clear();
    for (const std::string& linha : linhas) impressora.Buffer().Add(linha);
    impressora.Imprimir("", false, true, true, 1);
  } catch (...) {
    impressora.Buffer().Clear();
    impressora.Desativar();
    throw;
  }
  // A successful print closes the port as well, so each call opens and closes it on its own.
  impressora.Desativar();
}

}  // namespace pdv

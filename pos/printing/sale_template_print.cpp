/*
 * Prints a stored sale from a report template. The sale's print queries are opened, then the
 * template file and the presence of items are checked. The template is loaded over the data
 * module's datasets, prepared and previewed, and previewed a second time when the operator asks
 * for another copy.
 */
#include "pos/printing/sale_template_print.h"

#include <QSqlQueryModel>
#include <filesystem>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/printing/receipt_template.h"

namespace pdv {

void ImprimirModeloDaVenda(TModuloDadosVendas& modulo, int32_t NrVenda, const TImpressoDaVenda& impresso) {
  modulo.AbrirVendaEFormasImpressao(NrVenda);
  const std::string arquivo = modulo.ArquivoDoPrograma(impresso.Modelo);
  if (!std::filesystem::is_regular_file(arquivo)) {
    impresso.Avisar("Arquivo \"" + impresso.Modelo + "\" não encontrado em : " + modulo.PastaDoPrograma());
    Abort();
  }
  // This check comes after AbrirVendaEFormasImpressao, because rowCount reads the query that call
  // filled.
  if (modulo.qry_Vendas_Impressao->rowCount() == 0) {
    impresso.Avisar(TModuloDadosVendas::VendaSemItens(NrVenda));
    Abort();
  }
  TRelatorioModelo relatorio(modulo.DataSetsDaVenda());
  relatorio.LoadFromFile(arquivo);
  modulo.Visualizar(relatorio.PrepareReport(), impresso.Titulo);
  // The second copy calls PrepareReport again, so its pages are laid out anew from the same loaded
  // template.
  if (impresso.MaisUmaVia()) modulo.Visualizar(relatorio.PrepareReport(), impresso.Titulo);
}

}  // namespace pdv

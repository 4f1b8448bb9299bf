// The local steps of a sale's NFC-e: configured, built, signed, saved with
// its key in the sale's row, and loaded back from its file.
#include "nfe/services/component/orv_nfe.h"
#include "pos/app/nfce_issuer.h"
#include "pos/data/data_module.h"

namespace pdv {

void TEmissorNFCe::PrepararNFCe(int32_t NrVenda) {
  TModuloDadosVendas& m = FModulo;
  orv::TNotasFiscais& notas = FNFe->ListaNotas();
  ConfigurarNFCe();
  notas.Clear();
  GerarNFCe(NrVenda);
  notas.AssinarTodas();
  orv::NotaFiscal& nota = notas.NotaPorIndice(0);
  nota.SalvarXmlEmArquivo("", "");
  m.GravarArquivoXML(NrVenda, nota.NomeArquivo);
  // The key is known from here on: a lost answer is then recovered by
  // asking the tax authority about this very note.
  m.GravarChaveNFCe(NrVenda, nota.ChaveSomenteDigitos());
  notas.Clear();
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  notas.CarregarDeArquivo(venda.ARQUIVOXML, false);
}

}  // namespace pdv

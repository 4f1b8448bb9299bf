// nfe/danfe/danfe_rl_retrato.h - TfrlDANFeRLRetrato, the portrait A4 DANFe:
// receipt stub, issuer block with the DANFE and key boxes on every page, the
// note's blocks on page 1, the item grid continued over the pages, and the
// additional information with its continuation after the last item.
#pragma once
#include <string>

#include "nfe/danfe/danfe_rl_a4.h"

namespace orv {

class TfrlDANFeRLRetrato : public TfrlDANFeRLA4 {
 public:
  TfrlDANFeRLRetrato() : TfrlDANFeRLA4(TVariante{}) {}

 protected:
  void Montar() override;

 private:
  // Design of the bands.
  void MontarCanhoto(TReportBandKind AKind);
  void MontarEmitente();
  void MontarDestinatario();
  void MontarLocal(const std::string& ABanda, const std::string& APrefixo, const std::string& ATitulo);
  void MontarFatura();
  void MontarQuadroValores(const std::string& ABanda, const std::string& ATitulo, const std::string& AMoldura,
                           int AQuantidade, bool ADuplicatas);
  void MontarImposto();
  void MontarTransportadora();
  void MontarCabecalhoItens();
  void MontarItens();
  void MontarISSQN();
  void MontarDadosAdicionais();

  // Filling, once before page 1, and the page rules.
  void InicializarDados();
  void LarguraCodigoDescricao();
  void PosicionarCanhoto();
  void PaginaEmitente();
  void PosicionarMarcaDagua();
};

}  // namespace orv

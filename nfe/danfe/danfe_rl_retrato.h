// nfe/danfe/danfe_rl_retrato.h - TfrlDANFeRLRetrato, the portrait A4 DANFe:
// receipt stub, issuer block with the DANFE and key boxes on every page, the
// note's blocks on page 1, the item grid continued over the pages, and the
// additional information with its continuation after the last item.
#pragma once
#include <string>

#include "nfe/danfe/danfe_rl_form.h"

namespace orv {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  TfrlDANFeRLRetrato() = default;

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
  void MontarAvisos();
  void MontarCabecalhoItens();
  void MontarItens();
  void MontarContinuacao();
  void MontarISSQN();
  void MontarDadosAdicionais();

  // Filling, once before page 1.
  void InicializarDados();
  void AjustarFontes();
  void DadosNFe();
  void DadosEmitente();
  void DadosDestinatario();
  void DadosLocal(bool AEntrega);
  void DadosImposto();
  void DadosISSQN();
  void DadosTransportadora();
  void DadosFaturaReal();
  void DadosDuplicatas();
  void DadosPagamentos();
  void StatusNota();
  void LarguraColunasValores();
  void TitulosCST();
  void QuebrarDadosAdicionais();
  void PosicionarCanhoto();
  void FormularioContinuo();
  void AlturaQuadro(const std::string& ABanda, const std::string& AMoldura, int AQuantidade);

  // Per item and per page.
  void PreencherItem();
  void PaginaEmitente();
  void PosicionarMarcaDagua();

  TReportLabel& Label(const std::string& ANome) const;
  TReportMemo& Memo(const std::string& ANome) const;
  TReportControl& Controle(const std::string& ANome) const;
  TReportBand& Banda(const std::string& ANome) const;

  double FLargura = 0;   // content width of the page
  double FAltura = 30;   // height of a row of the framed blocks
  int FItemAtual = 0;
  std::string FTextoInfAdProduto;
  std::string FMascaraRecebemosDe;  // the receipt text with %s for the issuer
};

// An item's infAdProd, trimmed, with the printer's line-break marker as CR LF.
std::string TextoInfAdProduto(const std::string& AinfAdProd, const std::string& AQuebraLinha);

}  // namespace orv

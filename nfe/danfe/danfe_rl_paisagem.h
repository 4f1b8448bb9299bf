// nfe/danfe/danfe_rl_paisagem.h - TfrlDANFeRLPaisagem, the landscape A4 DANFe:
// the portrait's data on a wide page, block titles turned on the blocks' left,
// a vertical receipt stub beside the bands of page 1 whose room the later
// pages take, duplicates and payments five a row, a GTIN column and the ICMS
// ST of each item.
#pragma once
#include <string>

#include "nfe/danfe/danfe_rl_a4.h"

namespace orv {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLA4 {
 public:
  TfrlDANFeRLPaisagem();

 protected:
  void Montar() override;
  void TitulosCST() override;
  void AlturaQuadro(const std::string& ABanda, const std::string& AMoldura, int AQuantidade) override;
  void PreencherItemLayout(const TDetCollectionItem& ADet) override;
  double AlturaMinimaItem() const override;
  void ExpandirDadosAdicionais(double AAlturaTexto) override;

 private:
  // Design of the bands.
  void MontarCanhoto();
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
  void MontarFrameContinuacao();
  void MontarISSQN();
  void MontarDadosAdicionais();
  // A block's title turned on its left, one or two lines.
  void TituloLateral(TReportPanel& ABanda, const std::string& ANome, const std::string& ALinha1,
                     const std::string& ALinha2, double AAltura);

  // Filling, once before page 1, and the page rules.
  void InicializarDados();
  void PosicionarCanhoto();
  void ColunasCodigoEAN();
  void LayoutContinuacao();
  void PaginaEmitente();
  void UsarEspacoDoCanhoto();

  static TVariante Variante();

  double FCanhoto = 0;           // stub and cutting strip, in pixels
  bool FCanhotoOculto = false;   // the later pages took the stub's room
};

}  // namespace orv

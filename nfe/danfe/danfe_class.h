// nfe/danfe/danfe_class.h - TOrvNFeDANFEClass, the base of the A4 DANFE
// printers of the NF-e: the DANFE options, the product-specific details
// appended to item descriptions, the approximate taxes of an item, and the
// additional-information block.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "nfe/danfe/danfe_report.h"

namespace orv {

// Each enumerator is a bit position in TDetVeiculos, and the 24 enumerators fill bits 0 to 23 of
// the bitset<24>. A new enumerator needs a wider bitset, or bitset::set with its value throws
// out_of_range.
enum TDetVeiculo : uint8_t {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb,
  dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN,
  dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
using TDetVeiculos = std::bitset<24>;
// The five enumerators index the five bits of TDetMedicamentos. The same one-bit-per-enumerator
// rule holds for the armament (4), fuel (8) and traceability (5) sets below.
enum TDetMedicamento : uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
using TDetMedicamentos = std::bitset<5>;
enum TDetArmamento : uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
using TDetArmamentos = std::bitset<4>;
enum TDetCombustivel : uint8_t {
  dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
using TDetCombustiveis = std::bitset<8>;
enum TDetRastro : uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
using TDetRastros = std::bitset<5>;

class TOrvNFeDANFEClass : public TOrvDFeDANFeReport {
 public:
  explicit TOrvNFeDANFEClass(TComponent* AOwner = nullptr);

  // Public options with in-class defaults, read by the printers built on this class.
  TImprimirUnidQtdeValor ImprimeValor = iuComercial;
  bool ImprimeDescPorPercentual = false;
  bool ImprimeDetalhamentoEspecifico = true;
  TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
  TPosRecibo PosCanhoto = prCabecalho;
  TPosReciboLayout PosCanhotoLayout = prlPadrao;
  bool ExibeResumoCanhoto = true;
  std::string TextoResumoCanhoto;
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  bool ExibeDadosInscricaoSuframa = true;
  // Indexed by TDetVeiculo, for example DetVeiculos[dv_chassi].
  TDetVeiculos DetVeiculos;  // chassi, xCor, nSerie, tpComb, nMotor, anoMod, anoFab
  TDetMedicamentos DetMedicamentos;
  TDetArmamentos DetArmamentos;
  TDetCombustiveis DetCombustiveis;
  TDetRastros DetRastros;
  bool ExpandirDadosAdicionaisAuto = false;
  TpcnInformacoesDePagamento ExibeCampoDePagamento = eipNunca;
  bool Etiqueta = false;
  bool FormatarNumeroDocumento = true;
  bool ExibeCampoDuplicata = true;

  // Any base other than ptPersonalizado sets the custom percentage to 0.
  TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
  void SetTributosPercentual(TpcnPercentualTributos AValue);
  // Kept only while the base is ptPersonalizado.
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  void SetTributosPercentualPersonalizado(double AValue);

  // AItem picks the item of ANFe. Each of these hooks is virtual so a printer can replace the text
  // it appends to that item.
  virtual std::string TextoDetalheVeiculo(const TNFe& ANFe, int32_t AItem);
  virtual std::string TextoDetalheMedicamento(const TNFe& ANFe, int32_t AItem);
  virtual std::string TextoDetalheArmamento(const TNFe& ANFe, int32_t AItem);
  virtual std::string TextoDetalheCombustivel(const TNFe& ANFe, int32_t AItem);
  virtual std::string TextoDetalheRastro(const TNFe& ANFe, int32_t AItem);
  virtual double ValorDescontoImpresso(Currency ADesconto, double AValorUnitario, double AQuantidade);
  virtual std::string TextoDocumentosReferenciados(const TNFe& ANFe);
  virtual std::string TextoContingencia(const TNFe& ANFe);
  virtual double PercentualTributos(double AValorTributos, double AValorProdutos, double AValorNF);
  virtual std::string TextoTributosAproximados(const TNFe& ANFe, int32_t AItem);

  // The override of the base report's hook for the text that follows an item's description.
  std::string TextoAdicionalProduto(const TNFe& ANFe, int32_t AItem) override;
  // The whole additional-information block, the marker turned into CR LF.
  std::string MontarDadosAdicionais(const TNFe& ANFe);
  bool ImprimirDescAcrescItem(double AValor) const;

  // A fixed literal, so a derived printer that does not override this reports the base name.
  std::string NomeClasse() const override { return "TOrvNFeDANFEClass"; }

 private:
  // Read only through TributosPercentual(); starts on the product-value base with a custom
  // percentage of 0.
  TpcnPercentualTributos FTributosPercentual = ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
};

}  // namespace orv

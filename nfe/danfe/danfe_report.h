// nfe/danfe/danfe_report.h - TOrvDFeDANFeReport, the abstract printer of NF-e
// and NFC-e documents: its link to the NF-e component, the print operations
// each printer implements, and the text builders and value operations that
// make a code, a quantity or an additional-information block read the same on
// every layout.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "nfe/danfe/dfe_report.h"
#include "nfe/document/notes/danfe_printer.h"

namespace orv {

class TNFe;
class TOrvNFe;

// The approximate-tax line: none, the total only, or its three parts.
enum TpcnTributos : uint8_t { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's infAdProd is printed.
enum TinfAdcProd : uint8_t { infNenhum, infDescricao, infSeparadamente };

class TOrvDFeDANFeReport : public TOrvDFeReport {
 public:
  explicit TOrvDFeDANFeReport(TComponent* AOwner = nullptr);
  ~TOrvDFeDANFeReport() override;

  // The NF-e component printed for. Linking sets the component's DANFE to
  // this printer and clears the previous component's.
  TOrvNFe* OrvNFe() const override { return FOrvNFe; }
  void SetOrvNFe(TOrvNFe* AValue) override;

  TpcnTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
  virtual void SetTipoDANFE(TpcnTipoImpressao AValue);

  bool QuebraLinhaEmDetalhamentos = true;
  bool ImprimeTotalLiquido = false;
  TpcnTributos ImprimeTributos = trbNormal;
  bool ExibeICMSDesoneradoComoDesconto = false;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  // Set by the caller before printing.
  std::string Protocolo;
  bool Cancelada = false;
  Currency vTribFed;
  Currency vTribEst;
  Currency vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;

  std::string CaminhoPDF(const std::string& APath) override;

  // Print operations; the base raises "<operação> não implementado em: <classe>".
  void ImprimirDANFE(TNFe* NFE = nullptr) override;
  virtual void ImprimirNotaCancelada(TNFe* NFE = nullptr);
  virtual void ImprimirDANFEResumido(TNFe* NFE = nullptr);
  virtual void ImprimirDANFEPDF(TNFe* NFE = nullptr);
  virtual void ImprimirDANFEPDF(std::ostream& AStream, TNFe* NFE = nullptr);
  virtual void ImprimirDANFEResumidoPDF(TNFe* NFE = nullptr);
  virtual void ImprimirDANFEResumidoPDF(std::ostream& AStream, TNFe* NFE = nullptr);
  virtual void ImprimirEVENTO(TNFe* NFE = nullptr);
  virtual void ImprimirEVENTOPDF(TNFe* NFE = nullptr);
  virtual void ImprimirEVENTOPDF(std::ostream& AStream, TNFe* NFE = nullptr);
  virtual void ImprimirINUTILIZACAO(TNFe* NFE = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(TNFe* NFE = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(std::ostream& AStream, TNFe* NFE = nullptr);

  // Text builders. Item arguments are zero-based indexes into the note's det.
  virtual std::string SeparadorDetalhamentos();
  virtual std::string CodigoProdutoImpresso(const std::string& cEAN, const std::string& cProd);
  virtual std::string NomeEmitenteImpresso(const std::string& xNome, const std::string& xFant);
  virtual std::string ConcatenarComQuebra(const std::string& Primeiro, const std::string& Segundo);
  virtual std::string TextoQuantidade(double qCom, double qTrib);
  virtual std::string TextoValorUnitario(double vUnCom, double vUnTrib);
  virtual std::string TextoInteresseFisco(const TNFe& ANFe);
  virtual std::string TextoDocumentoComRotulo(const std::string& ADocumento);
  virtual std::string TextoAdicionalProduto(const TNFe& ANFe, int32_t AItem);
  virtual std::string TextoPedidoItem(const TNFe& ANFe, int32_t AItem);
  virtual std::string TextoInformacoesComplementares(const TNFe& ANFe);
  virtual std::string TextoObservacoesContribuinte(const TNFe& ANFe);
  virtual std::string TextoObservacoesFisco(const TNFe& ANFe);
  virtual std::string TextoProcessosReferenciados(const TNFe& ANFe);
  virtual std::string ValorTotalExibido(double ATotal, double ADesconto);
  virtual std::string TextoCSTouCSOSN(TRegimeTributario ACRT, TSituacaoSimplesNacional ACSOSN,
                                      TSituacaoTributariaICMS ACST);
  virtual std::string ValorTributosItemExibido(double AValor);

  // The line-break marker of the note's fiscal texts: the component's
  // setting, "|" without a component.
  std::string QuebraLinha() const;
  [[noreturn]] void MetodoNaoImplementado(const std::string& AOperacao) const;
  std::string DescricaoProdutoImpressa(const TNFe& ANFe, int32_t AItem);

  // Flags: 1 or 8 freight and insurance, 2 discount, 4 other expenses. An
  // index out of range gives 0.
  double ValorItemAjustado(const TNFe& ANFe, int32_t AItem, int32_t AFlags);
  double ValorLiquidoItem(const TNFe& ANFe, int32_t AItem);
  double DescontoItem(const TNFe& ANFe, int32_t AItem);
  double DescontoTotal(const TNFe& ANFe);

  // The class name the unimplemented operations report.
  virtual std::string NomeClasse() const { return "TOrvDFeDANFeReport"; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The linked component's loaded notes (none without a component).
  int32_t QuantidadeNotasCarregadas() const;
  TNFe& NotaCarregada(int32_t AIndex) const;  // std::out_of_range outside the list

 private:
  TOrvNFe* FOrvNFe = nullptr;
  TpcnTipoImpressao FTipoDANFE = tiRetrato;
};

}  // namespace orv

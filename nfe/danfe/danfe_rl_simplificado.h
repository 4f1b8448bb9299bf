// nfe/danfe/danfe_rl_simplificado.h - TfrlDANFeRLSimplificado, the simplified
// DANFe on a 90 mm page as long as its content: key and bar code, issuer,
// general data, recipient, items, totals, invoice, duplicates, tributes and
// additional information. With the printer's Etiqueta option it prints the
// label version: no items, invoice, duplicates or tributes, the note's total
// on one line.
#pragma once
#include <string>

#include "nfe/danfe/danfe_rl_form.h"

namespace orv {

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
 public:
  TfrlDANFeRLSimplificado() = default;

 protected:
  void Montar() override;

  // Page, title and margins shared with the label; the design width of
  // the bands is stretched to the page's content width.
  void MontarPagina(double ALarguraMM, double AAlturaMM, double ALarguraDesenho);
  // Design coordinate to the page's.
  double X(double AValor) const { return AValor * FEscala; }

  // Handlers shared with the label.
  void RLNFeBeforePrint();
  void rlb01_ChaveBeforePrint(bool& PrintIt);
  void RLb02_EmitenteBeforePrint();
  void RLb03_DadosGeraisBeforePrint();
  void RLb04_DestinatarioBeforePrint();
  void RLBand1BeforePrint();
  // True when the logo loaded; else the issuer band shrinks.
  bool CarregarLogoEmitente();
  void LinhasEmitente();
  virtual void InicializarDados();

  std::string NumeroNota() const;
  TReportControl& Controle(const std::string& ANome) const;
  TReportLabel& Label(const std::string& ANome) const;
  TReportMemo& Memo(const std::string& ANome) const;
  TReportBand& Banda(const std::string& ANome) const;

  int FItemAtual = 0;

 private:
  void MontarChave();
  void MontarEmitente();
  void MontarDadosGerais();
  void MontarDestinatario();
  void MontarItens();
  void MontarTotais();
  void MontarFaturaReal();
  void MontarDuplicatas();
  void MontarTributos();
  void MontarDadosAdicionais();

  void DadosFaturaReal();
  void DadosDuplicatas();
  void rlb05b_Desc_ItensBeforePrint();
  void RLb06a_TotaisBeforePrint();
  void rlb06a_Totais_EtiquetaBeforePrint();
  void RLb06b_TributosBeforePrint();
  std::string TextoDescricaoItem() const;

  double FEscala = 1;
};

// The issuer's or recipient's address on one line: street, number (none
// when "0"), complement, district, "city/ UF".
std::string EnderecoSimplificado(const std::string& AxLgr, const std::string& Anro, const std::string& AxCpl,
                                 const std::string& AxBairro, const std::string& AxMun, const std::string& AUF);

}  // namespace orv

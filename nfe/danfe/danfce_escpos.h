// nfe/danfe/danfce_escpos.h - TOrvNFeDANFeESCPOS, the DANFCe written as
// tagged text into a receipt printer's line buffer and printed by it; the
// printer's model turns the tags into its own commands.
#pragma once
#include <cstdint>
#include <string>

#include "nfe/danfe/danfce_class.h"

namespace orv {

class TEventoNFe;
class TNFe;
class TOrvPosPrinter;
class TRetInutNFe;

class TOrvNFeDANFeESCPOS : public TOrvNFeDANFCEClass {
 public:
  explicit TOrvNFeDANFeESCPOS(TComponent* AOwner = nullptr);

  // The printer whose buffer receives the receipt; not owned, cleared when
  // it is freed.
  TOrvPosPrinter* PosPrinter() const { return FPosPrinter; }
  void SetPosPrinter(TOrvPosPrinter* AValue);
  // Lay the receipt out for the condensed columns, every line condensed.
  bool SuportaCondensado = true;

  void ImprimirDANFE(TNFe* NFE = nullptr) override;
  void ImprimirDANFEResumido(TNFe* NFE = nullptr) override;
  // The cancellation receipt: the note with the first event of the
  // component's event request and its answer.
  void ImprimirNotaCancelada(TNFe* NFE = nullptr) override;
  void ImprimirEVENTO(TNFe* NFE = nullptr) override;
  // The number-voiding receipt; the note, when there is one, gives the issuer.
  void ImprimirINUTILIZACAO(TNFe* NFE = nullptr) override;

  std::string NomeClasse() const override { return "TOrvNFeDANFeESCPOS"; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Raises "Componente PosPrinter não associado" without a printer.
  void AtivarImpressora();
  // The given note, else the first loaded one.
  void DefinirNota(TNFe* NFE);
  // The given note, else the first loaded one, else none.
  void DefinirNotaOuNenhuma(TNFe* NFE);
  void ComporDANFCe(TNFe* NFE, bool Resumido);
  // The buffer of the linked printer, printed and emptied.
  void ImprimirBuffer();
  void Adicionar(const std::string& ALinha);

  // Sections that add their lines to the buffer.
  void ComporEmitente();
  void ComporTitulo();
  void ComporItens();
  void ComporTotais();
  void ComporPagamentos();
  void ComporConsultaChave();
  void ComporObservacoes();
  void ComporTributos();
  void ComporRodape();
  // Sections of the cancellation and voiding receipts.
  void ComporDadosEvento();
  void ComporJustificativaEvento();
  void ComporTituloInutilizacao();
  void ComporDadosInutilizacao(const TRetInutNFe& ARet);
  // Sections that return their lines, each ended by CR LF.
  // APreenchimento '\0' lays the notice out for the column beside the QR code.
  std::string ComporAvisoEmissao(char APreenchimento);
  std::string ComporConsumidor(bool Lateral);
  std::string ComporIdentificacao(bool Lateral);
  std::string ComporFisco();
  std::string ComporQRCode(const std::string& ATextoQR, bool ComProtocolo);
  std::string TextoQRCode();

  int32_t ColunasUteis() const;
  std::string TagCondensado() const;
  bool PodeUsarModoPagina() const;

  TNFe* FNFe = nullptr;  // the note being printed; not owned
  TEventoNFe* FEvento = nullptr;  // the component's event request; not owned

 private:
  std::string ParteLogo() const;
  void ComporEmitenteLateral(const std::string& ALogo);
  void ComporItem(int32_t AItem);
  void ComporAjustesItem(int32_t AItem);
  void ComporQRCodeLateral(const std::string& ATextoQR);
  std::string NumeroNota() const;
  // A note text with the fiscal line-break marker turned into CR LF.
  std::string ComQuebras(const std::string& ATexto) const;

  TOrvPosPrinter* FPosPrinter = nullptr;
};

}  // namespace orv

// nfe/danfe/danfe_rl_a4.h - TfrlDANFeRLA4, what the A4 DANFe layouts (portrait
// and landscape) share: the note's blocks filled into controls found by name,
// the status of the note, the item line and the additional information cut to
// its footer. Each layout designs its own bands and says where its data differ.
#pragma once
#include <functional>
#include <string>

#include "nfe/danfe/danfe_rl_form.h"

namespace orv {

class TDetCollectionItem;

class TfrlDANFeRLA4 : public TfrlDANFeRL {
 protected:
  // Where the layouts' data differ; the portrait's values by default.
  struct TVariante {
    bool SerieComZeros = true;            // "SÉRIE 001", else the plain number
    bool CarimboPorCStat = true;          // a cancelling cStat shows the stamp band too
    bool AvisoNaoProtocolada = true;      // an unsent note gets the grey line in the footer
    bool TamanhoLogoExplicito = true;     // the logo-size options are read
    bool TerceiraLinhaAutenticidade = true;
    const char* BandaRetirada = "rlbRetirada";
    const char* BandaEntrega = "rlbEntrega";
    const char* BandaFaturaReal = "rlbFaturaReal";
    const char* SeparadorCEP = " - CEP:";
    const char* TextoAVista = "PAGAMENTO A VISTA";
    // Duplicates and payments: cells a row, rows' step, band beyond the frame.
    int ValoresPorLinha = 4;
    double PassoLinhaValores = 13;
    double BandaAlemDoQuadro = 17;
    int MaxDuplicatas = 60;
    int MaxPagamentos = 16;
    // First row of the taxes, in design pixels: the designed width, where the
    // first cell starts, the dividers before the products' total and before
    // the approximate taxes, and the cells' steps with and without them.
    double LarguraImposto = 742;
    double InicioImposto = 0;
    double DivisorTotalProdutos = 602;
    double DivisorTributos = 460;
    double PassoComTributos = 115;
    double PassoSemTributos = 143;
    double TopoImposto = 13;
    // Fonts: the values' tag and the points added to their size, the address
    // memo's tag, whether cells inside panels take the font too, and how much
    // the DANFE box's number shrinks with Courier (the key shrinks with it).
    int TagValorMaior = -1;
    int TagEndereco = -1;
    bool FontesAninhadas = false;
    double ReducaoNumeroCourier = 3;
    bool ReduzChaveCourier = true;
  };

  explicit TfrlDANFeRLA4(const TVariante& AVariante) : FVariante(AVariante) {}

  // Design both layouts share. The report's title, margins, record and
  // hidden watermark; the bands are FLargura wide, the content less AFaixa.
  void PrepararRelatorio(const std::string& ATitulo, double AFaixa);
  void MontarQuadrosEmitente(TReportBand& ABanda, double ADanfe, double AChave, double AAltura);
  void MontarAvisos();
  // Captions and value labels of the duplicates or payments frame, the
  // layout's number a row.
  void MontarCelulasValores(TReportBand& ABanda, const std::string& AMoldura, double ALeft, double ATop,
                            double AColuna, int AQuantidade, bool ADuplicatas);
  // The additional information and fiscal area of the footer frame, its
  // divider, the homologation line and the credits under the frame.
  void MontarMemosRodape(TReportBand& ABanda, double ALeft, double ATop, double ALarguraInf, double AAltura);
  // The item sub-report and its line band, filled by PreencherItem.
  TReportBand& MontarSubItens();
  // The summary band of the additional information's rest, on a new page
  // unless the printer allows page 1; the layout draws its frame.
  TReportBand& MontarContinuacao();
  int TagValor() const;  // the tag of the value labels

  TReportLabel& Label(const std::string& ANome) const;
  TReportMemo& Memo(const std::string& ANome) const;
  TReportControl& Controle(const std::string& ANome) const;
  TReportControl* ControleOpcional(const std::string& ANome) const;
  TReportBand& Banda(const std::string& ANome) const;

  // Logo, watermark, stub summary, footer credits and the homologation line.
  void DadosGerais();
  void StatusNota();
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
  virtual void TitulosCST();
  void LarguraColunasValores();
  // Titles of the code and description columns for their widths.
  static std::string TituloCodigo(double ALargura);
  static std::string TituloDescricao(double ALargura);
  void QuebrarDadosAdicionais();
  void FormularioContinuo();
  // The texts of item FItemAtual; then the line as high as its tallest cell.
  void PreencherItem();
  // Every control of a band and of the panels inside it.
  static void ParaCadaControle(TReportPanel& APainel, const std::function<void(TReportControl&)>& AFazer);

  // Hooks of the layouts.
  virtual void AlturaQuadro(const std::string& ABanda, const std::string& AMoldura, int AQuantidade);
  virtual void PreencherItemLayout(const TDetCollectionItem&) {}
  virtual double AlturaMinimaItem() const;
  // The footer frame grown to the whole additional information.
  virtual void ExpandirDadosAdicionais(double AAlturaTexto);

  const TVariante FVariante;
  double FLargura = 0;  // content width of the bands
  double FAltura = 30;  // height of a row of the framed blocks
  int FItemAtual = 0;
  std::string FTextoInfAdProduto;
  std::string FMascaraRecebemosDe;  // the receipt text with %s for the issuer
};

// An item's infAdProd, trimmed, with the printer's line-break marker as CR LF.
std::string TextoInfAdProduto(const std::string& AinfAdProd, const std::string& AQuebraLinha);

}  // namespace orv

// nfe/document/writer/nfe_writer.h - TNFeW: writes a TNFe as the XML of the
// national NF-e layout (4.00, with the branches of 2.00, 3.00 and 3.10)
// through a TGerador. Bad content never raises: it becomes alerts and the
// document is still written to its end. The group writers live in one file
// per group family (nfe_writer_*.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/xml/xml_generator.h"
#include "nfe/document/nfe.h"
#include "nfe/document/writer/writer_options.h"

namespace orv {

class TNFeW {
 public:
  explicit TNFeW(TNFe& ANFe);
  TNFeW(const TNFeW&) = delete;
  TNFeW& operator=(const TNFeW&) = delete;

  TGerador Gerador;
  TNFe& NFe;  // not owned
  nfewriter::TGeradorOpcoes Opcoes;
  int32_t IdCSRT = 0;
  std::string CSRT;  // never written into the document, only hashed
  // Not read: the writer takes these from the document.
  TpcnVersaoDF VersaoDF = ve200;
  TpcnModeloDF ModeloDF = moNFe;
  TpcnTipoAmbiente tpAmb = taProducao;
  TpcnTipoEmissao tpEmis = teNormal;

  // Writes the whole document into Gerador.ArquivoFormatoXML (and the TXT
  // form when asked). Sets infNFe.Id, ide.cDV and ide.cNF from the key built
  // here. True when no alert was raised.
  bool WriteNFeXml();
  void WriteInfNFeGroups();
  // Writes again what follows </infNFe> in the last document written
  // (infNFeSupl, Signature, the closing tags, protNFe) from the model as it
  // is now, keeping the text and the alerts up to </infNFe> as they were:
  // the same text and alerts as WriteNFeXml for a model whose signed element
  // has not changed since, with the same options (an NFC-e given its QR code
  // and the signature read back). Runs WriteNFeXml when no such document is
  // at hand or a TXT form is being built. True when no alert was raised.
  bool ReescreverAposInfNFe();

 private:
  // Set at the start of each run.
  std::string ChaveGerada;
  std::string VersaoTexto;
  bool PercentualQuatroDecimais = false;
  TpcnFormatoCampo FormatoPercentual = fcDecimal2;
  TpcnFormatoCampo FormatoValorUnitario = fcDecimal10;

  double Versao() const { return NFe.infNFe.versao; }
  std::string AtributoVersao() const { return "versao=\"" + VersaoTexto + "\""; }

  // Field-writing shorthands over the generator.
  void Campo(TpcnFormatoCampo Tipo, const std::string& ID, const std::string& TAG, int32_t Min,
             int32_t Max, int32_t Ocorrencias, const TValorCampo& Valor,
             const std::string& Descricao, bool ParseTextoXML = true);
  // A rate: FormatoPercentual, size 1-7 (four decimals) or 1-5.
  void Percentual(const std::string& ID, const std::string& TAG, int32_t Ocorrencias,
                  const TValorCampo& Valor, const std::string& Descricao);
  void Alerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
              const std::string& Mensagem);
  // The one alert of a repeated group written beyond its limit.
  void AlertaLimite(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                    int32_t Quantidade, int32_t Limite);
  // Opens a group whose tag carries attributes without leaving it in the
  // alerts' path: its closing tag could never take it out again.
  void AbrirGrupoForaDoCaminho(const std::string& Tag, const std::string& ID,
                               bool AlterarNivel = true);
  // obsCont / obsFisco with their xCampo attribute and xTexto (item and note).
  void GerarObservacao(const std::string& Grupo, const std::string& IDGrupo,
                       const std::string& IDAlerta, const std::string& IDTexto,
                       const std::string& xCampo, const std::string& xTexto);

  // Where </infNFe> ended in the last document written; TamanhoXml is npos
  // when there is none.
  struct TFimInfNFe {
    size_t TamanhoXml = std::string::npos;
    int32_t Alertas = 0;
    std::string TagNivel;
    int32_t Nivel = 0;
    bool Processada = false;  // written inside nfeProc
  } FimInfNFe;

  // Frame.
  void GerarAposInfNFe();
  void GerarInfNFeSupl();
  void GerarSignature();
  void GerarProtNFe();

  // Identification and parties.
  void GerarIde();
  void GerarNFref();
  void GerarRefNF(const TRefNF& Ref);
  void GerarRefNFP(const TRefNFP& Ref);
  void GerarRefECF(const TRefECF& Ref);
  void GerarEmit();
  void GerarEnderEmit();
  void GerarAvulsa();
  void GerarDest();
  void GerarEnderDest();
  void GerarRetirada();
  void GerarEntrega();
  void GerarLocal(const std::string& Grupo, char Letra, const TRetirada& Local,
                  const std::string& UF, const std::string& xMun, int32_t cMun);
  void GerarAutXML();
  void GerarAgropecuario();
  // "ISENTO" as it stands, any other registration as its digits.
  static std::string ValorIE(const std::string& IE);

  // Items and products.
  void GerarDet(int32_t i);
  void GerarDetProd(int32_t i);
  void GerarNVE(const TProd& Prod);
  void GerarGCred(const TProd& Prod);
  void GerarDI(const TProd& Prod);
  void GerarAdi(const TDICollectionItem& DI);
  void GerarDetExport(const TProd& Prod);
  void GerarRastro(const TProd& Prod);
  void GerarVeicProd(const TveicProd& Veic);
  void GerarMed(const TProd& Prod);
  void GerarArma(const TProd& Prod);
  void GerarComb(const TComb& Comb);
  void GerarCIDE(const TCIDE& CIDE);
  void GerarEncerrante(const Tencerrante& Enc);
  void GerarOrigComb(const TComb& Comb);
  void GerarICMSComb(const TComb& Comb);

  // Taxes of an item.
  void GerarImposto(int32_t i);
  void GerarICMS(const TICMS& ICMS);
  void GerarIPI(TIPI& IPI);
  void GerarII(const TII& II, const std::string& CFOP);
  void GerarPIS(const TPIS& PIS);
  void GerarPISST(const TPISST& PISST);
  void GerarCOFINS(const TCOFINS& COFINS);
  void GerarCOFINSST(const TCOFINSST& COFINSST);
  void GerarISSQN(const TISSQN& ISSQN);
  void GerarICMSUFDest(const TICMSUFDest& ICMSUFDest);
  void GerarImpostoDevol(const TDetCollectionItem& Det);
  void GerarObsItem(const TDetCollectionItem& Det);
  friend class TEscritorICMS;
  friend class TEscritorContribuicao;
  // The two rules under which fields the tax authority demands are written
  // even when zero.
  bool RegraForcada(TForcarGeracaoTag Opcao) const;
  bool Regra938() const { return RegraForcada(Opcoes.ForcarGerarTagRejeicao938); }
  bool Regra906() const;

  // Totals, transport, billing and payment.
  void GerarTotal();
  void GerarICMSTot();
  void GerarISSQNtot();
  void GerarRetTrib();
  void GerarTransp();
  void GerarTransporta();
  void GerarRetTransp();
  void GerarVeiculo(const std::string& Grupo, const std::string& IDGrupo,
                    const std::string& IDs, const TveicTransp& Veiculo);
  void GerarVol();
  void GerarCobr();
  void GerarPag();

  // Additional groups.
  void GerarInfIntermed();
  void GerarInfAdic();
  void GerarExporta();
  void GerarCompra();
  void GerarCana();
  void GerarInfRespTec();

 public:
  // The UF, name and code to write for an address: fixed for a foreign one,
  // completed from the municipality table when NormatizarMunicipios is on.
  void AjustarMunicipioUF(int32_t cMun, const std::string& xMun, const std::string& UF,
                          int32_t cPais, std::string& UFSaida, std::string& xMunSaida,
                          int32_t& cMunSaida) const;
};

}  // namespace orv

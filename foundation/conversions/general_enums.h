// foundation/conversions/general_enums.h - the general enumerations of the
// fiscal documents with their layout codes, the UF table and the schema names
// of distributed documents.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// tpImp: print format of the DANFe.
enum TpcnTipoImpressao : uint8_t {
  tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
// tpEmis: emission type.
enum TpcnTipoEmissao : uint8_t {
  teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
// tpAmb: environment.
enum TpcnTipoAmbiente : uint8_t { taProducao, taHomologacao };
// procEmi: how the document was issued.
enum TAplicativoEmissao : uint8_t {
  aeAplicativoContribuinte, aeAvulsaFisco, aeAvulsaContribuinteSite, aeAplicativoFisco
};
// cRegTrib: special ISSQN regime ("0", reNenhum, comes last in ordinal order).
enum TRegimeEspecialISSQN : uint8_t {
  reMicroempresaMunicipal, reEstimativa, reSociedadeProfissionais, reCooperativa,
  reMicroempresarioIndividual, reMicroempresaEPP, reNenhum
};
// indIEDest: recipient's ICMS taxpayer indicator.
enum TContribuinteICMSDest : uint8_t { cdContribuinte, cdIsento, cdNaoContribuinte };
// indIncentivo.
enum TIncentivoFiscalISSQN : uint8_t { ifSim, ifNao };
// cSitNFe of a distributed NF-e summary.
enum TSituacaoResumoNFe : uint8_t { snAutorizada, snDenegada, snCancelada, snCodigo4 };
// modal of a distributed CT-e summary.
enum TModalResumoCTe : uint8_t {
  mcRodoviario, mcAereo, mcAquaviario, mcFerroviario, mcDutoviario, mcMultimodal
};
// tpIntegra of a card payment.
enum TIntegracaoPagamento : uint8_t { itNenhum, itIntegrado, itNaoIntegrado };
// indDeduzDeson.
enum TDeducaoDesoneracao : uint8_t { ddNenhum, ddDeduz, ddNaoDeduz };
// tpNF.
enum TEntradaSaidaNF : uint8_t { tnEntrada, tnSaida };
// Schema of a distributed document.
enum TSchemaDFe : uint8_t {
  schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe,
  schprocCTeOS, schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe,
  schresBPe, schprocBPe, schprocEventoBPe, schprocGTVe
};

// Without converters: writer and printer options.
enum TpcnTagAssinatura : uint8_t {
  taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada
};
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };

// Digest of the security facade. Kept here so that the signature template of
// the foundation needs nothing from the fiscal-document infrastructure.
enum TSSLDgst : uint8_t {
  dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512
};

std::string TipoImpressaoParaCodigo(TpcnTipoImpressao v);
TpcnTipoImpressao CodigoParaTipoImpressao(bool& ok, const std::string& codigo);
std::string TipoEmissaoParaCodigo(TpcnTipoEmissao v);
TpcnTipoEmissao CodigoParaTipoEmissao(bool& ok, const std::string& codigo);
std::string TipoAmbienteParaCodigo(TpcnTipoAmbiente v);
TpcnTipoAmbiente CodigoParaTipoAmbiente(bool& ok, const std::string& codigo);
std::string AplicativoEmissaoParaCodigo(TAplicativoEmissao v);
TAplicativoEmissao CodigoParaAplicativoEmissao(bool& ok, const std::string& codigo);
std::string RegimeEspecialISSQNParaCodigo(TRegimeEspecialISSQN v);
TRegimeEspecialISSQN CodigoParaRegimeEspecialISSQN(bool& ok, const std::string& codigo);
std::string ContribuinteICMSDestParaCodigo(TContribuinteICMSDest v);
TContribuinteICMSDest CodigoParaContribuinteICMSDest(bool& ok, const std::string& codigo);
std::string IncentivoFiscalISSQNParaCodigo(TIncentivoFiscalISSQN v);
TIncentivoFiscalISSQN CodigoParaIncentivoFiscalISSQN(bool& ok, const std::string& codigo);
TSituacaoResumoNFe CodigoParaSituacaoResumoNFe(bool& ok, const std::string& codigo);
TModalResumoCTe CodigoParaModalResumoCTe(bool& ok, const std::string& codigo);
// itNenhum writes the empty text, and the empty code reads as itNenhum with ok.
std::string IntegracaoPagamentoParaCodigo(TIntegracaoPagamento v);
TIntegracaoPagamento CodigoParaIntegracaoPagamento(bool& ok, const std::string& codigo);
std::string DeducaoDesoneracaoParaCodigo(TDeducaoDesoneracao v);
std::string EntradaSaidaNFParaCodigo(TEntradaSaidaNF v);
TEntradaSaidaNF CodigoParaEntradaSaidaNF(bool& ok, const std::string& codigo);

// The 27 federative units and their IBGE codes, as two parallel arrays.
extern const std::array<std::string_view, 27> SiglasUF;
extern const std::array<int32_t, 27> CodigosIBGEUF;

// IBGE code of an abbreviation matched exactly ("sp" is not "SP"); -1 when unlisted.
int32_t SiglaUFParaCodigoIBGE(const std::string& sigla);
// Abbreviation of an IBGE state code; empty when unlisted.
std::string CodigoIBGEParaSiglaUF(int32_t codigo);

// The schema of a distributed document from its schema attribute
// ("resNFe_v1.01.xsd" -> schresNFe). Raises orv::Exception when the name
// matches no member.
TSchemaDFe NomeParaSchemaDFe(const std::string& nome);

}  // namespace orv

// foundation/conversions/general_enums.cpp
#include "foundation/conversions/general_enums.h"

#include <algorithm>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/conversion.h"

namespace orv {

namespace {

// A short name for the row type. Each constexpr array below converts to the span the generic
// converters take, and its first row is what an unlisted code reads as.
template <typename T>
using Tabela = TEntradaCodigo<T>;

// Codes follow the ordinals: tiRetrato writes "1" and "1" reads tiRetrato, while "9" reads
// tiSemGeracao with ok false.
constexpr Tabela<TpcnTipoImpressao> kTipoImpressao[] = {
    {"0", tiSemGeracao}, {"1", tiRetrato}, {"2", tiPaisagem},
    {"3", tiSimplificado}, {"4", tiNFCe}, {"5", tiMsgEletronica}};

// Codes start at "1", one above the ordinal: teNormal writes "1", and an unlisted "0" reads
// teNormal with ok false.
constexpr Tabela<TpcnTipoEmissao> kTipoEmissao[] = {
    {"1", teNormal}, {"2", teContingencia}, {"3", teSCAN}, {"4", teDPEC}, {"5", teFSDA},
    {"6", teSVCAN}, {"7", teSVCRS}, {"8", teSVCSP}, {"9", teOffLine}};

constexpr Tabela<TpcnTipoAmbiente> kTipoAmbiente[] = {{"1", taProducao}, {"2", taHomologacao}};

constexpr Tabela<TAplicativoEmissao> kAplicativoEmissao[] = {
    {"0", aeAplicativoContribuinte}, {"1", aeAvulsaFisco},
    {"2", aeAvulsaContribuinteSite}, {"3", aeAplicativoFisco}};

// "0" first, so an unlisted code reads as reNenhum.
constexpr Tabela<TRegimeEspecialISSQN> kRegimeEspecialISSQN[] = {
    {"0", reNenhum}, {"1", reMicroempresaMunicipal}, {"2", reEstimativa},
    {"3", reSociedadeProfissionais}, {"4", reCooperativa},
    {"5", reMicroempresarioIndividual}, {"6", reMicroempresaEPP}};

// The codes skip to "9", so "3" is unlisted and reads cdContribuinte with ok false.
constexpr Tabela<TContribuinteICMSDest> kContribuinteICMSDest[] = {
    {"1", cdContribuinte}, {"2", cdIsento}, {"9", cdNaoContribuinte}};

constexpr Tabela<TIncentivoFiscalISSQN> kIncentivoFiscalISSQN[] = {{"1", ifSim}, {"2", ifNao}};

constexpr Tabela<TSituacaoResumoNFe> kSituacaoResumoNFe[] = {
    {"1", snAutorizada}, {"2", snDenegada}, {"3", snCancelada}, {"4", snCodigo4}};

// Two-digit codes are compared whole: "1" does not match "01", so it reads mcRodoviario with ok
// false.
constexpr Tabela<TModalResumoCTe> kModalResumoCTe[] = {
    {"01", mcRodoviario}, {"02", mcAereo}, {"03", mcAquaviario},
    {"04", mcFerroviario}, {"05", mcDutoviario}, {"06", mcMultimodal}};

// The empty row is also first, so an unlisted code reads itNenhum too; only ok tells the two
// apart.
constexpr Tabela<TIntegracaoPagamento> kIntegracaoPagamento[] = {
    {"", itNenhum}, {"1", itIntegrado}, {"2", itNaoIntegrado}};

// Here "0" means ddNaoDeduz and "1" means ddDeduz, against the ordinal order, and ddNenhum writes
// the empty text. Only a writer uses this table.
constexpr Tabela<TDeducaoDesoneracao> kDeducaoDesoneracao[] = {
    {"", ddNenhum}, {"1", ddDeduz}, {"0", ddNaoDeduz}};

constexpr Tabela<TEntradaSaidaNF> kEntradaSaidaNF[] = {{"0", tnEntrada}, {"1", tnSaida}};

// Member names, by ordinal.
constexpr std::string_view kNomesSchemaDFe[] = {
    "schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe",
    "schprocCTe", "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe",
    "schprocEventoMDFe", "schresBPe", "schprocBPe", "schprocEventoBPe", "schprocGTVe"};
// Checks the count only; the names must still be kept in the enumeration's order by hand.
static_assert(std::size(kNomesSchemaDFe) == schprocGTVe + 1);

}  // namespace

// T is deduced from v alone, because the table parameter goes through type_identity and takes no
// part in deduction.
std::string TipoImpressaoParaCodigo(TpcnTipoImpressao v) {
  return EnumeradoParaCodigo(v, kTipoImpressao);
}
// Readers name T explicitly, as no deducible argument carries it.
TpcnTipoImpressao CodigoParaTipoImpressao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnTipoImpressao>(ok, codigo, kTipoImpressao);
}
std::string TipoEmissaoParaCodigo(TpcnTipoEmissao v) {
  return EnumeradoParaCodigo(v, kTipoEmissao);
}
TpcnTipoEmissao CodigoParaTipoEmissao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnTipoEmissao>(ok, codigo, kTipoEmissao);
}
std::string TipoAmbienteParaCodigo(TpcnTipoAmbiente v) {
  return EnumeradoParaCodigo(v, kTipoAmbiente);
}
TpcnTipoAmbiente CodigoParaTipoAmbiente(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TpcnTipoAmbiente>(ok, codigo, kTipoAmbiente);
}
std::string AplicativoEmissaoParaCodigo(TAplicativoEmissao v) {
  return EnumeradoParaCodigo(v, kAplicativoEmissao);
}
TAplicativoEmissao CodigoParaAplicativoEmissao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TAplicativoEmissao>(ok, codigo, kAplicativoEmissao);
}
std::string RegimeEspecialISSQNParaCodigo(TRegimeEspecialISSQN v) {
  return EnumeradoParaCodigo(v, kRegimeEspecialISSQN);
}
TRegimeEspecialISSQN CodigoParaRegimeEspecialISSQN(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TRegimeEspecialISSQN>(ok, codigo, kRegimeEspecialISSQN);
}
std::string ContribuinteICMSDestParaCodigo(TContribuinteICMSDest v) {
  return EnumeradoParaCodigo(v, kContribuinteICMSDest);
}
TContribuinteICMSDest CodigoParaContribuinteICMSDest(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TContribuinteICMSDest>(ok, codigo, kContribuinteICMSDest);
}
std::string IncentivoFiscalISSQNParaCodigo(TIncentivoFiscalISSQN v) {
  return EnumeradoParaCodigo(v, kIncentivoFiscalISSQN);
}
TIncentivoFiscalISSQN CodigoParaIncentivoFiscalISSQN(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TIncentivoFiscalISSQN>(ok, codigo, kIncentivoFiscalISSQN);
}
// Read only: the summary situation and the modal have no writer here.
TSituacaoResumoNFe CodigoParaSituacaoResumoNFe(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSituacaoResumoNFe>(ok, codigo, kSituacaoResumoNFe);
}
TModalResumoCTe CodigoParaModalResumoCTe(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TModalResumoCTe>(ok, codigo, kModalResumoCTe);
}
std::string IntegracaoPagamentoParaCodigo(TIntegracaoPagamento v) {
  return EnumeradoParaCodigo(v, kIntegracaoPagamento);
}
TIntegracaoPagamento CodigoParaIntegracaoPagamento(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TIntegracaoPagamento>(ok, codigo, kIntegracaoPagamento);
}
std::string DeducaoDesoneracaoParaCodigo(TDeducaoDesoneracao v) {
  return EnumeradoParaCodigo(v, kDeducaoDesoneracao);
}
std::string EntradaSaidaNFParaCodigo(TEntradaSaidaNF v) {
  return EnumeradoParaCodigo(v, kEntradaSaidaNF);
}
TEntradaSaidaNF CodigoParaEntradaSaidaNF(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TEntradaSaidaNF>(ok, codigo, kEntradaSaidaNF);
}

// Parallel to CodigosIBGEUF: the abbreviation at each index belongs to the code at the same index.
const std::array<std::string_view, 27> SiglasUF = {
    "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
const std::array<int32_t, 27> CodigosIBGEUF = {
    12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
    25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17};

// An exact, case-sensitive search whose position indexes the parallel array: "SP" sits at 24,
// where the code is 35.
int32_t SiglaUFParaCodigoIBGE(const std::string& sigla) {
  const auto it = std::ranges::find(SiglasUF, sigla);
  return it == SiglasUF.end() ? -1 : CodigosIBGEUF[it - SiglasUF.begin()];
}

// The reverse search: 35 gives "SP", and an unlisted 99 gives the empty text.
std::string CodigoIBGEParaSiglaUF(int32_t codigo) {
  const auto it = std::ranges::find(CodigosIBGEUF, codigo);
  return it == CodigosIBGEUF.end() ? std::string()
                                   : std::string(SiglasUF[it - CodigosIBGEUF.begin()]);
}

TSchemaDFe NomeParaSchemaDFe(const std::string& nome) {
  // Takes the text before the first underscore, or the whole name when it has none:
  // "resNFe_v1.01.xsd" gives "resNFe".
  std::string schema = nome.substr(0, nome.find('_'));
  // Prefixed to match the member names: "resNFe" becomes "schresNFe", which then matches ordinal 0
  // without regard to letter case.
  if (!schema.starts_with("sch")) schema = "sch" + schema;
  for (size_t i = 0; i < std::size(kNomesSchemaDFe); ++i)
    if (detail::CodigosIguais(schema, kNomesSchemaDFe[i])) return static_cast<TSchemaDFe>(i);
  // The message quotes the prefixed text, not the name as given.
  throw Exception("\"" + schema + "\" não é um valor TSchemaDFe válido.");
}

}  // namespace orv

// foundation/conversions/nfe_tax_codes.cpp
#include "foundation/conversions/nfe_tax_codes.h"

#include "foundation/conversions/conversion.h"

namespace orv {

namespace {

// This is the same alias the layout converters use: each table pairs a code text with a member,
// and the empty text counts as a code like any other.
template <typename T>
using Tabela = TEntradaCodigo<T>;

// The empty code must stay first: a note without CRT reads as the normal
// regime, and rtRegimeNormal still writes "3" from its later entry.
constexpr Tabela<TRegimeTributario> kRegimeTributario[] = {
    {"", rtRegimeNormal}, {"1", rtSimplesNacional}, {"2", rtSimplesExcessoSublimite},
    {"3", rtRegimeNormal}, {"4", rtMicroempreendedorIndividual}};

// Codes "0" to "3" match the ordinals; mbNenhuma is keyed by the empty text, so an absent modBC
// maps to a member of its own.
constexpr Tabela<TModalidadeBaseICMS> kModalidadeBaseICMS[] = {
    {"0", mbMargemValorAgregado}, {"1", mbPauta}, {"2", mbPrecoTabelado},
    {"3", mbValorOperacao}, {"", mbNenhuma}};

// This table follows the same pattern for modBCST, with codes "0" to "6" and mstNenhuma on the
// empty text.
constexpr Tabela<TModalidadeBaseICMSST> kModalidadeBaseICMSST[] = {
    {"0", mstPrecoTabelado}, {"1", mstListaNegativa}, {"2", mstListaPositiva},
    {"3", mstListaNeutra}, {"4", mstMargemValorAgregado}, {"5", mstPauta},
    {"6", mstValorOperacao}, {"", mstNenhuma}};

// The codes skip 13 to 15 and jump to 90, so an ordinal does not give the code: mdOlimpiadas has
// ordinal 12 but code "16", and mdSolicitadoFisco has code "90".
constexpr Tabela<TMotivoDesoneracao> kMotivoDesoneracao[] = {
    {"1", mdTaxi}, {"2", mdDeficienteFisico}, {"3", mdProdutorAgropecuario},
    {"4", mdFrotistaLocadora}, {"5", mdDiplomaticoConsular}, {"6", mdAmazoniaLivreComercio},
    {"7", mdSuframa}, {"8", mdVendaOrgaoPublico}, {"9", mdOutros},
    {"10", mdDeficienteCondutor}, {"11", mdDeficienteNaoCondutor},
    {"12", mdFomentoAgropecuario}, {"16", mdOlimpiadas}, {"90", mdSolicitadoFisco},
    {"", mdNenhum}};

// Only the codes "1" and "9" exist; any other text finds no member.
constexpr Tabela<TmotRedAdRem> kMotRedAdRem[] = {{"1", motTranspColetivo}, {"9", motOutros}};

// Rows are not in code order (00, 49, 50, 99, then 01 to 05 and 51 to 55), and every code has two
// digits with a leading zero, so ipi01 writes "01".
constexpr Tabela<TSituacaoTributariaIPI> kSituacaoTributariaIPI[] = {
    {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99}, {"01", ipi01},
    {"02", ipi02}, {"03", ipi03}, {"04", ipi04}, {"05", ipi05}, {"51", ipi51},
    {"52", ipi52}, {"53", ipi53}, {"54", ipi54}, {"55", ipi55}};

// The codes are single letters, with tsqNenhuma on the empty text.
constexpr Tabela<TTributacaoISSQN> kTributacaoISSQN[] = {
    {"", tsqNenhuma}, {"N", tsqNormal}, {"R", tsqRetida}, {"S", tsqSubstituta},
    {"I", tsqIsenta}};

// Codes start at "1", so exiExigivel, ordinal 0, writes "1".
constexpr Tabela<TExigibilidadeISS> kExigibilidadeISS[] = {
    {"1", exiExigivel}, {"2", exiNaoIncidencia}, {"3", exiIsencao}, {"4", exiExportacao},
    {"5", exiImunidade}, {"6", exiSuspensaDecisaoJudicial},
    {"7", exiSuspensaProcessoAdministrativo}};

// There are three states: the empty text for a field left out, "0" for not summed and "1" for
// summed; kSomaCOFINSST has the same layout.
constexpr Tabela<TSomaPISST> kSomaPISST[] = {{"", spsNenhum}, {"0", spsNaoSoma}, {"1", spsSoma}};

constexpr Tabela<TSomaCOFINSST> kSomaCOFINSST[] = {
    {"", scsNenhum}, {"0", scsNaoSoma}, {"1", scsSoma}};

}  // namespace

// Every function below binds a pair of helpers to one table, so a new member needs only its table
// row.
std::string RegimeTributarioParaCodigo(TRegimeTributario v) {
  return EnumeradoParaCodigo(v, kRegimeTributario);
}
// Because the table has two rtRegimeNormal rows, both "" and "3" name that regime and reading
// either one gives it.
TRegimeTributario CodigoParaRegimeTributario(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TRegimeTributario>(ok, codigo, kRegimeTributario);
}
std::string ModalidadeBaseICMSParaCodigo(TModalidadeBaseICMS v) {
  return EnumeradoParaCodigo(v, kModalidadeBaseICMS);
}
TModalidadeBaseICMS CodigoParaModalidadeBaseICMS(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TModalidadeBaseICMS>(ok, codigo, kModalidadeBaseICMS);
}
std::string ModalidadeBaseICMSSTParaCodigo(TModalidadeBaseICMSST v) {
  return EnumeradoParaCodigo(v, kModalidadeBaseICMSST);
}
TModalidadeBaseICMSST CodigoParaModalidadeBaseICMSST(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TModalidadeBaseICMSST>(ok, codigo, kModalidadeBaseICMSST);
}
std::string MotivoDesoneracaoParaCodigo(TMotivoDesoneracao v) {
  return EnumeradoParaCodigo(v, kMotivoDesoneracao);
}
TMotivoDesoneracao CodigoParaMotivoDesoneracao(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TMotivoDesoneracao>(ok, codigo, kMotivoDesoneracao);
}
std::string MotRedAdRemParaCodigo(TmotRedAdRem v) { return EnumeradoParaCodigo(v, kMotRedAdRem); }
TmotRedAdRem CodigoParaMotRedAdRem(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TmotRedAdRem>(ok, codigo, kMotRedAdRem);
}
std::string SituacaoTributariaIPIParaCodigo(TSituacaoTributariaIPI v) {
  return EnumeradoParaCodigo(v, kSituacaoTributariaIPI);
}
TSituacaoTributariaIPI CodigoParaSituacaoTributariaIPI(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSituacaoTributariaIPI>(ok, codigo, kSituacaoTributariaIPI);
}
std::string TributacaoISSQNParaCodigo(TTributacaoISSQN v) {
  return EnumeradoParaCodigo(v, kTributacaoISSQN);
}
TTributacaoISSQN CodigoParaTributacaoISSQN(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TTributacaoISSQN>(ok, codigo, kTributacaoISSQN);
}
std::string ExigibilidadeISSParaCodigo(TExigibilidadeISS v) {
  return EnumeradoParaCodigo(v, kExigibilidadeISS);
}
TExigibilidadeISS CodigoParaExigibilidadeISS(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TExigibilidadeISS>(ok, codigo, kExigibilidadeISS);
}
std::string SomaPISSTParaCodigo(TSomaPISST v) { return EnumeradoParaCodigo(v, kSomaPISST); }
TSomaPISST CodigoParaSomaPISST(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSomaPISST>(ok, codigo, kSomaPISST);
}
std::string SomaCOFINSSTParaCodigo(TSomaCOFINSST v) {
  return EnumeradoParaCodigo(v, kSomaCOFINSST);
}
TSomaCOFINSST CodigoParaSomaCOFINSST(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSomaCOFINSST>(ok, codigo, kSomaCOFINSST);
}

}  // namespace orv

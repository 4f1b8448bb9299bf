// foundation/conversions/nfe_tax_codes.h - the issuer's tax regime and the
// codes of an NF-e item's tax groups (ICMS bases and exemptions, IPI, ISSQN,
// PIS and COFINS under tax substitution).
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// CRT of the issuer.
enum TRegimeTributario : uint8_t {
  rtSimplesNacional, rtSimplesExcessoSublimite, rtRegimeNormal, rtMicroempreendedorIndividual
};
// modBC.
enum TModalidadeBaseICMS : uint8_t {
  mbMargemValorAgregado, mbPauta, mbPrecoTabelado, mbValorOperacao, mbNenhuma
};
// modBCST; mstNenhuma (empty code) is stored as 255.
enum TModalidadeBaseICMSST : uint8_t {
  mstPrecoTabelado, mstListaNegativa, mstListaPositiva, mstListaNeutra,
  mstMargemValorAgregado, mstPauta, mstValorOperacao,
  mstNenhuma = 255
};
// motDesICMS and motDesICMSST; mdNenhum (empty code) is stored as 255.
enum TMotivoDesoneracao : uint8_t {
  mdTaxi, mdDeficienteFisico, mdProdutorAgropecuario, mdFrotistaLocadora,
  mdDiplomaticoConsular, mdAmazoniaLivreComercio, mdSuframa, mdVendaOrgaoPublico, mdOutros,
  mdDeficienteCondutor, mdDeficienteNaoCondutor, mdFomentoAgropecuario, mdOlimpiadas,
  mdSolicitadoFisco,
  mdNenhum = 255
};
// motRedAdRem of the single-phase ICMS on fuel.
enum TmotRedAdRem : uint8_t { motTranspColetivo, motOutros };
// CST of the IPI groups; "00", "49", "50" and "99" come first.
enum TSituacaoTributariaIPI : uint8_t {
  ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54,
  ipi55
};
// cSitTrib of the ISSQN group.
enum TTributacaoISSQN : uint8_t { tsqNenhuma, tsqNormal, tsqRetida, tsqSubstituta, tsqIsenta };
// indISS: enforceability of the ISS.
enum TExigibilidadeISS : uint8_t {
  exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade,
  exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo
};
// indSomaPISST and indSomaCOFINSST: "1" enters the note's total, "0" does not.
enum TSomaPISST : uint8_t { spsNenhum, spsNaoSoma, spsSoma };
enum TSomaCOFINSST : uint8_t { scsNenhum, scsNaoSoma, scsSoma };

// The empty code reads as rtRegimeNormal with `ok` true, which writes "3".
std::string RegimeTributarioParaCodigo(TRegimeTributario v);
TRegimeTributario CodigoParaRegimeTributario(bool& ok, const std::string& codigo);
std::string ModalidadeBaseICMSParaCodigo(TModalidadeBaseICMS v);
TModalidadeBaseICMS CodigoParaModalidadeBaseICMS(bool& ok, const std::string& codigo);
std::string ModalidadeBaseICMSSTParaCodigo(TModalidadeBaseICMSST v);
TModalidadeBaseICMSST CodigoParaModalidadeBaseICMSST(bool& ok, const std::string& codigo);
std::string MotivoDesoneracaoParaCodigo(TMotivoDesoneracao v);
TMotivoDesoneracao CodigoParaMotivoDesoneracao(bool& ok, const std::string& codigo);
std::string MotRedAdRemParaCodigo(TmotRedAdRem v);
TmotRedAdRem CodigoParaMotRedAdRem(bool& ok, const std::string& codigo);
std::string SituacaoTributariaIPIParaCodigo(TSituacaoTributariaIPI v);
TSituacaoTributariaIPI CodigoParaSituacaoTributariaIPI(bool& ok, const std::string& codigo);
std::string TributacaoISSQNParaCodigo(TTributacaoISSQN v);
TTributacaoISSQN CodigoParaTributacaoISSQN(bool& ok, const std::string& codigo);
std::string ExigibilidadeISSParaCodigo(TExigibilidadeISS v);
TExigibilidadeISS CodigoParaExigibilidadeISS(bool& ok, const std::string& codigo);
std::string SomaPISSTParaCodigo(TSomaPISST v);
TSomaPISST CodigoParaSomaPISST(bool& ok, const std::string& codigo);
std::string SomaCOFINSSTParaCodigo(TSomaCOFINSST v);
TSomaCOFINSST CodigoParaSomaCOFINSST(bool& ok, const std::string& codigo);

}  // namespace orv

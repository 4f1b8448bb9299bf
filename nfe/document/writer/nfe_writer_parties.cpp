// nfe/document/writer/nfe_writer_parties.cpp - emit (C01), avulsa (D01), dest
// (E01), retirada (F01), entrega (G01), autXML (G50) and agropecuario (ZF01).
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

namespace {
// Text that GerarDest writes in xNome in place of the recipient's real name whenever ide.tpAmb is
// taHomologacao.
constexpr char kHomologacao[] = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
// Country code used as the fixed issuer cPais in enderEmit and as the home country in
// AjustarMunicipioUF. GerarDest also compares the recipient's cPais against it to decide whether
// the recipient is foreign.
constexpr int32_t kBrasil = 1058;
}  // namespace

// If IE equals "ISENTO" after Trim, the original untrimmed IE is returned as is. Any other value
// is passed through OnlyNumber, so an exempt marker is never reduced to an empty string.
std::string TNFeW::ValorIE(const std::string& IE) {
  return Trim(IE) == "ISENTO" ? IE : OnlyNumber(IE);
}

// Fields are written in the order they are emitted, so the enderEmit group lands between xFant and
// IE.
void TNFeW::GerarEmit() {
  const TEmit& emit = NFe.emit;
  Gerador.EscreverTagGrupo("emit", "C01");
  // The issuer's document goes out as CNPJ (C02) or CPF (C02a) from the single CNPJCPF value.
  Gerador.EscreverCampoCNPJouCPF("C02", "C02a", emit.CNPJCPF, true, true);
  Campo(fcTexto, "C03", "xNome", 2, 60, 1, emit.xNome, "Razão social ou Nome");
  Campo(fcTexto, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome fantasia");
  GerarEnderEmit();
  // GerarEnderEmit opened the nested C05 group, so IDNivel is set back to C01 for the emit fields
  // that follow.
  Gerador.IDNivel = "C01";
  // ValorIE keeps "ISENTO" intact and strips any other IE through OnlyNumber before it is written.
  Campo(fcTexto, "C17", "IE", 0, 14, 1, ValorIE(emit.IE), "Inscrição Estadual");
  Campo(fcTexto, "C18", "IEST", 2, 14, 0, emit.IEST,
        "Inscrição Estadual do Substituto tributário");
  Campo(fcTexto, "C19", "IM", 1, 15, 0, emit.IM, "Inscrição Municipal");
  // CNAE is emitted only when a municipal registration (IM) is present.
  if (!emit.IM.empty())
    Campo(fcTexto, "C20", "CNAE", 7, 7, 0, emit.CNAE,
          "Classificação Nacional de Atividades Econômicas");
  // CRT exists only from layout 2.00, and the enum is converted to its code first.
  if (Versao() >= 2.00)
    Campo(fcTexto, "C21", "CRT", 1, 1, 1, RegimeTributarioParaCodigo(emit.CRT),
          "Código de Regime Tributário");
  Gerador.EscreverTagGrupo("/emit", "");
}

void TNFeW::GerarEnderEmit() {
  const TenderEmit& ender = NFe.emit.enderEmit;
  std::string uf, xMun;
  int32_t cMun = 0;
  // The written municipality code, municipality name and UF come from AjustarMunicipioUF, not
  // straight from the address, with kBrasil as the country. Later fields use these outputs.
  AjustarMunicipioUF(ender.cMun, ender.xMun, ender.UF, kBrasil, uf, xMun, cMun);
  Gerador.EscreverTagGrupo("enderEmit", "C05");
  Campo(fcTexto, "C06", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro");
  Campo(fcTexto, "C07", "nro", 1, 60, 1, ender.nro, "Número do Logradouro");
  Campo(fcTexto, "C08", "xCpl", 1, 60, 0, ender.xCpl, "Complemento");
  Campo(fcTexto, "C09", "xBairro", 2, 60, 1, ender.xBairro, "Bairro");
  Campo(fcInteiro, "C10", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
  // The code is checked after it has been written, so an invalid cMun raises an Alerta but still
  // appears in the output.
  if (!CodigoMunicipioValido(cMun)) Alerta("C10", "cMun", "Código IBGE do município", kInvalido);
  Campo(fcTexto, "C11", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(fcTexto, "C12", "UF", 2, 2, 1, uf, "Sigla da UF");
  if (!SiglaUFValida(uf)) Alerta("C12", "UF", "Sigla da UF", kInvalido);
  Campo(fcInteiro, "C13", "CEP", 8, 8, 1, ender.CEP, "CEP");
  // The issuer is always in Brazil.
  Campo(fcInteiro, "C14", "cPais", 4, 4, 0, kBrasil, "Código do País");
  // xPais still comes from the address even though cPais above is fixed.
  Campo(fcTexto, "C15", "xPais", 1, 60, 0, ender.xPais, "Nome do País");
  // The phone number is passed through OnlyNumber before it is written.
  Campo(fcTexto, "C16", "fone", 6, 14, 0, OnlyNumber(ender.fone), "Telefone");
  Gerador.EscreverTagGrupo("/enderEmit", "");
}

void TNFeW::GerarAvulsa() {
  const TAvulsa& avulsa = NFe.avulsa;
  // The whole avulsa group is skipped when the CNPJ is blank, so none of its required fields are
  // checked in that case.
  if (Branco(avulsa.CNPJ)) return;
  Gerador.EscreverTagGrupo("avulsa", "D01");
  Campo(fcTexto, "D02", "CNPJ", 14, 14, 1, avulsa.CNPJ, "CNPJ(MF)");
  Campo(fcTexto, "D03", "xOrgao", 1, 60, 1, avulsa.xOrgao, "Orgão emitente");
  Campo(fcTexto, "D04", "matr", 1, 60, 1, avulsa.matr, "Matrícula do agente");
  Campo(fcTexto, "D05", "xAgente", 1, 60, 1, avulsa.xAgente, "Nome do agente");
  Campo(fcTexto, "D06", "fone", 6, 14, 0, OnlyNumber(avulsa.fone), "Telefone");
  Campo(fcTexto, "D07", "UF", 2, 2, 1, avulsa.UF, "Sigla da UF");
  // The UF is validated only after it is written, so a bad value yields an Alerta, not an
  // omission.
  if (!SiglaUFValida(avulsa.UF)) Alerta("D07", "UF", "Sigla da UF", kInvalido);
  Campo(fcTexto, "D08", "nDAR", 1, 60, 0, avulsa.nDAR,
        "Número do Documento Arrecadação de Receita");
  Campo(fcData, "D09", "dEmi", 10, 10, 0, avulsa.dEmi, "Data de emissão");
  Campo(fcDecimal2, "D10", "vDAR", 1, 15, 0, avulsa.vDAR,
        "Valor total constante no Documento de arrecadação de Receita");
  Campo(fcTexto, "D11", "repEmi", 1, 60, 1, avulsa.repEmi, "Repartição Fiscal emitente");
  Campo(fcData, "D12", "dPag", 10, 10, 0, avulsa.dPag,
        "Data de pagamento do Documento de Arrecadação");
  Gerador.EscreverTagGrupo("/avulsa", "");
}

// dest is taken by non-const reference because layouts below 3.10 overwrite dest.indIEDest further
// down.
void TNFeW::GerarDest() {
  TDest& dest = NFe.dest;
  // obrigatorio is 1 only for model 55. It is passed as the required flag of the document and as
  // the occurrence argument of xNome, so other models may leave both empty.
  const int32_t obrigatorio = NFe.ide.mod == 55 ? 1 : 0;
  const int32_t cPais = dest.enderDest.cPais;
  Gerador.EscreverTagGrupo("dest", "E01");
  // From 3.00 a recipient counts as foreign when idEstrangeiro is filled or cPais is non-zero and
  // not kBrasil. A cPais of 0 counts as domestic, so the CNPJ/CPF branch is taken.
  if (Versao() >= 3.00 && (!dest.idEstrangeiro.empty() || (cPais != 0 && cPais != kBrasil)))
    Campo(fcTexto, "E03a", "idEstrangeiro", 0, 20, 1, dest.idEstrangeiro,
          "Documento de Identificação do Estrangeiro");
  else
    Gerador.EscreverCampoCNPJouCPF("E02", "E03", dest.CNPJCPF, obrigatorio == 1, true);
  // In the test environment the real name is replaced by kHomologacao whatever dest.xNome holds.
  Campo(fcTexto, "E04", "xNome", 2, 60, obrigatorio,
        NFe.ide.tpAmb == taHomologacao ? std::string(kHomologacao) : dest.xNome,
        "Razão social ou Nome");
  // For model 55 the address is always written. For other models it is written only when a street
  // (xLgr) was given.
  if (NFe.ide.mod == 55 || !dest.enderDest.xLgr.empty()) {
    GerarEnderDest();
    // Restores the dest group's ID after the nested enderDest group.
    Gerador.IDNivel = "E01";
  }
  // Before 3.10 there is no indIEDest tag, so the value is forced to cdContribuinte. This changes
  // NFe.dest and makes the IE test below treat the recipient as a contributor.
  if (Versao() >= 3.10)
    Campo(fcTexto, "E16a", "indIEDest", 1, 1, 1, ContribuinteICMSDestParaCodigo(dest.indIEDest),
          "Indicador da IE do Destinatário");
  else
    dest.indIEDest = cdContribuinte;
  // IE is written unless the recipient is exempt, it is empty on layout 3.00 or later, or the
  // model is 65 with a blank IE. For example, layout 2.00 model 55 with an empty IE still writes
  // the tag, while layout 4.00 with an empty IE omits it.
  if (dest.indIEDest != cdIsento && (!dest.IE.empty() || Versao() < 3.00) &&
      !(NFe.ide.mod == 65 && Branco(dest.IE)))
    Campo(fcTexto, "E17", "IE", 0, 14, 1, ValorIE(dest.IE), "Inscrição Estadual");
  Campo(fcTexto, "E18", "ISUF", 8, 9, 0, dest.ISUF, "Inscrição na SUFRAMA");
  Campo(fcTexto, "E18a", "IM", 1, 15, 0, dest.IM, "Inscrição Municipal");
  Campo(fcTexto, "E19", "email", 1, 60, 0, dest.email, "Endereço de E-mail");
  Gerador.EscreverTagGrupo("/dest", "");
}

void TNFeW::GerarEnderDest() {
  const TenderDest& ender = NFe.dest.enderDest;
  std::string uf, xMun;
  int32_t cMun = 0;
  // Unlike the issuer, the recipient's own cPais is handed to AjustarMunicipioUF.
  AjustarMunicipioUF(ender.cMun, ender.xMun, ender.UF, ender.cPais, uf, xMun, cMun);
  Gerador.EscreverTagGrupo("enderDest", "E05");
  Campo(fcTexto, "E06", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro");
  Campo(fcTexto, "E07", "nro", 1, 60, 1, ender.nro, "Número do Logradouro");
  Campo(fcTexto, "E08", "xCpl", 1, 60, 0, ender.xCpl, "Complemento");
  Campo(fcTexto, "E09", "xBairro", 1, 60, 1, ender.xBairro, "Bairro");
  Campo(fcInteiro, "E10", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
  if (!CodigoMunicipioValido(cMun)) Alerta("E10", "cMun", "Código IBGE do município", kInvalido);
  Campo(fcTexto, "E11", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(fcTexto, "E12", "UF", 2, 2, 1, uf, "Sigla da UF");
  if (!SiglaUFValida(uf)) Alerta("E12", "UF", "Sigla da UF", kInvalido);
  Campo(fcInteiro, "E13", "CEP", 8, 8, 0, ender.CEP, "CEP");
  Campo(fcInteiro, "E14", "cPais", 2, 4, 0, ender.cPais, "Código do País");
  // The check digit of cPais is tested only for positive codes, so 0 (not given) never raises an
  // Alerta.
  if (ender.cPais > 0 && DigitoCodigoPaisConfere(ender.cPais) != 1)
    Alerta("E14", "cPais", "Código do País", kInvalido);
  Campo(fcTexto, "E15", "xPais", 2, 60, 0, ender.xPais, "Nome do País");
  Campo(fcTexto, "E16", "fone", 6, 14, 0, OnlyNumber(ender.fone), "Telefone");
  Gerador.EscreverTagGrupo("/enderDest", "");
}

void TNFeW::GerarRetirada() {
  const TRetirada& local = NFe.retirada;
  // The retirada group is skipped entirely when no street is given.
  if (Branco(local.xLgr)) return;
  std::string uf, xMun;
  int32_t cMun = 0;
  // Municipality and UF are adjusted using the issuer's address country, not local.cPais.
  AjustarMunicipioUF(local.cMun, local.xMun, local.UF, NFe.emit.enderEmit.cPais, uf, xMun, cMun);
  GerarLocal("retirada", 'F', local, uf, xMun, cMun);
}

void TNFeW::GerarEntrega() {
  const TEntrega& local = NFe.entrega;
  if (Branco(local.xLgr)) return;
  // The delivery address goes to GerarLocal with its UF, xMun and cMun unadjusted, since
  // AjustarMunicipioUF is not called here.
  GerarLocal("entrega", 'G', local, local.UF, local.xMun, local.cMun);
}

// Shared writer for retirada and entrega. Every element ID is the letter plus a fixed suffix, so
// 'F' gives F01, F02, F02a, and so on, and 'G' gives G01, G02, and so on.
void TNFeW::GerarLocal(const std::string& Grupo, char Letra, const TRetirada& Local,
                       const std::string& UF, const std::string& xMun, int32_t cMun) {
  const std::string l(1, Letra);
  Gerador.EscreverTagGrupo(Grupo, l + "01");
  Gerador.EscreverCampoCNPJouCPF(l + "02", l + "02a", Local.CNPJCPF, true, false);
  Campo(fcTexto, l + "02b", "xNome", 2, 60, 0, Local.xNome, "Razão social ou Nome");
  Campo(fcTexto, l + "03", "xLgr", 2, 60, 1, Local.xLgr, "Logradouro");
  Campo(fcTexto, l + "04", "nro", 1, 60, 1, Local.nro, "Número do Logradouro");
  Campo(fcTexto, l + "05", "xCpl", 1, 60, 0, Local.xCpl, "Complemento");
  Campo(fcTexto, l + "06", "xBairro", 1, 60, 1, Local.xBairro, "Bairro");
  Campo(fcInteiro, l + "07", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
  // As elsewhere, the municipality is validated after being written, and a failure only raises an
  // Alerta.
  if (!CodigoMunicipioValido(cMun))
    Alerta(l + "07", "cMun", "Código IBGE do município", kInvalido);
  Campo(fcTexto, l + "08", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(fcTexto, l + "09", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!SiglaUFValida(UF)) Alerta(l + "09", "UF", "Sigla da UF", kInvalido);
  Campo(fcInteiro, l + "10", "CEP", 8, 8, 0, Local.CEP, "CEP");
  Campo(fcInteiro, l + "11", "cPais", 2, 4, 0, Local.cPais, "Código do País");
  if (Local.cPais > 0 && DigitoCodigoPaisConfere(Local.cPais) != 1)
    Alerta(l + "11", "cPais", "Código do País", kInvalido);
  Campo(fcTexto, l + "12", "xPais", 2, 60, 0, Local.xPais, "Nome do País");
  Campo(fcTexto, l + "13", "fone", 6, 14, 0, OnlyNumber(Local.fone), "Telefone");
  Campo(fcTexto, l + "14", "email", 1, 60, 0, Local.email, "Endereço de E-mail");
  // The literal "ISENTO" is written untouched with minimum size 0 and occurrence 1. Any other IE
  // is reduced by OnlyNumber and written with minimum size 2 and occurrence 0.
  if (Trim(Local.IE) == "ISENTO")
    Campo(fcTexto, l + "15", "IE", 0, 14, 1, Local.IE, "Inscrição Estadual");
  else
    Campo(fcTexto, l + "15", "IE", 2, 14, 0, OnlyNumber(Local.IE), "Inscrição Estadual");
  Gerador.EscreverTagGrupo("/" + Grupo, "");
}

void TNFeW::GerarAutXML() {
  // Each authorized entry gets its own autXML group holding one CNPJ or CPF.
  for (const auto& aut : NFe.autXML) {
    Gerador.EscreverTagGrupo("autXML", "G50");
    Gerador.EscreverCampoCNPJouCPF("G51", "G52", aut->CNPJCPF, true, true);
    Gerador.EscreverTagGrupo("/autXML", "");
  }
  // AlertaLimite receives the entry count and the limit 10 after all groups have been written.
  AlertaLimite("G50", "autXML", "", NFe.autXML.Count(), 10);
}

void TNFeW::GerarAgropecuario() {
  const Tagropecuario& agro = NFe.agropecuario;
  // The defensivo branch is chosen by a non-blank receipt number (nReceituario).
  const bool defensivo = !Branco(agro.defensivo.nReceituario);
  // Nothing is written when there is no receipt number and the guide type is tpgNenhum.
  if (!defensivo && agro.guiaTransito.tpGuia == tpgNenhum) return;
  Gerador.EscreverTagGrupo("agropecuario", "ZF01");
  // defensivo takes precedence: guiaTransito is written only when nReceituario is blank, so the
  // two groups never appear together.
  if (defensivo) {
    Gerador.EscreverTagGrupo("defensivo", "ZF02");
    Campo(fcTexto, "ZF03", "nReceituario", 1, 20, 1, agro.defensivo.nReceituario,
          "Número da Receita ou Receituário de Aplicação do defensivo");
    Campo(fcTexto, "ZF03a", "CPFRespTec", 1, 11, 1, agro.defensivo.CPFRespTec,
          "CPF do Responsável Técnico, emitente do receituário");
    Gerador.EscreverTagGrupo("/defensivo", "");
  } else {
    const TguiaTransito& guia = agro.guiaTransito;
    Gerador.EscreverTagGrupo("guiaTransito", "ZF04");
    Campo(fcTexto, "ZF06", "tpGuia", 0, 1, 1, TpGuiaParaCodigo(guia.tpGuia), "Tipo da Guia");
    Campo(fcTexto, "ZF05", "UFGuia", 0, 2, 0, guia.UFGuia, " UF de emissão da guia");
    Campo(fcTexto, "ZF07", "serieGuia", 1, 9, 0, guia.serieGuia, "Série da Guia");
    Campo(fcTexto, "ZF08", "nGuia", 1, 9, 1, guia.nGuia, "Número da Guia");
    Gerador.EscreverTagGrupo("/guiaTransito", "");
  }
  Gerador.EscreverTagGrupo("/agropecuario", "");
}
}  // namespace orv

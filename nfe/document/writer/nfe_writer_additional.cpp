// nfe/document/writer/nfe_writer_additional.cpp - infIntermed (YB01), infAdic
// (Z01), exporta (ZA01), compra (ZB01), cana (ZC01), infRespTec (#081) and the
// municipality and UF adjustment of addresses.
#include "foundation/base/exceptions.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/dfe/hash_csrt.h"
#include "foundation/dfe/municipality_lookup.h"
#include "foundation/util/text_utils.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

namespace {
constexpr int32_t kMunicipioExterior = 9999999;
}  // namespace

// Writes the intermediary group only when the CNPJ or the seller identifier has text after
// trimming. Once the group is open, both fields are passed to Campo as required (occurrence 1),
// even if one of them is blank.
void TNFeW::GerarInfIntermed() {
  const TinfIntermed& intermed = NFe.infIntermed;
  // Joining the two trimmed values gives an empty string only when both are blank. For example,
  // CNPJ "  " with idCadIntTran "" writes nothing.
  if ((Trim(intermed.CNPJ) + Trim(intermed.idCadIntTran)).empty()) return;
  Gerador.EscreverTagGrupo("infIntermed", "YB01");
  Campo(fcTexto, "YB02", "CNPJ", 14, 14, 1, intermed.CNPJ, "CNPJ do Intermediador da Transação");
  Campo(fcTexto, "YB03", "idCadIntTran", 2, 60, 1, intermed.idCadIntTran,
        "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
  Gerador.EscreverTagGrupo("/infIntermed", "");
}

// The group is left out only when both texts are blank and all three collections are empty. The
// limits are 10 for each kind of observation and 100 for procRef. They only raise an alert: every
// loop still writes every entry in its collection.
void TNFeW::GerarInfAdic() {
  const TInfAdic& adic = NFe.infAdic;
  if (Branco(adic.infAdFisco) && Branco(adic.infCpl) && adic.obsCont.Count() == 0 &&
      adic.obsFisco.Count() == 0 && adic.procRef.Count() == 0)
    return;
  Gerador.EscreverTagGrupo("infAdic", "Z01");
  Campo(fcTexto, "Z02", "infAdFisco", 1, 2000, 0, adic.infAdFisco,
        "Informações adicionais de interesse do Fisco");
  Campo(fcTexto, "Z03", "infCpl", 1, 5000, 0, adic.infCpl,
        "Informações complementares de interesse do Contribuinte");
  // The observation limits are checked before their loops, so each limit alert comes before any
  // alerts raised by the entries themselves.
  AlertaLimite("Z04", "obsCont", "Observações de interesse do Contribuite", adic.obsCont.Count(),
               10);
  for (const auto& obs : adic.obsCont)
    GerarObservacao("obsCont", "Z04", "ZO5", "Z06", obs->xCampo, obs->xTexto);
  AlertaLimite("Z07", "obsFisco", "Observações de interesse do Fisco", adic.obsFisco.Count(), 10);
  for (const auto& obs : adic.obsFisco)
    GerarObservacao("obsFisco", "Z07", "ZO8", "Z09", Trim(obs->xCampo), obs->xTexto);
  for (const auto& proc : adic.procRef) {
    Gerador.EscreverTagGrupo("procRef", "Z10");
    Campo(fcTexto, "Z11", "nProc", 1, 60, 1, proc->nProc,
          "Identificador do processo ou ato concessório");
    Campo(fcTexto, "Z12", "indProc", 1, 1, 1, OrigemProcessoParaCodigo(proc->indProc),
          "Indicador da origem do processo");
    // tpAto is written only when its code is non-empty. When it is written it is optional
    // (occurrence 0), with a fixed size of 2.
    if (!TpAtoParaCodigo(proc->tpAto).empty())
      Campo(fcTexto, "Z13", "tpAto", 2, 2, 0, TpAtoParaCodigo(proc->tpAto),
            "Tipo do Ato Concessório");
    Gerador.EscreverTagGrupo("/procRef", "");
  }
  // Unlike the observation limits, this check runs after the procRef groups are written, so its
  // alert follows any alerts raised inside them.
  AlertaLimite("Z10", "procRef", "", adic.procRef.Count(), 100);
  Gerador.EscreverTagGrupo("/infAdic", "");
}

// Layouts below 3.10 use UFEmbarq and xLocEmbarq. Later layouts use UFSaidaPais and xLocExporta,
// plus an optional xLocDespacho. Only the pair for the current layout decides whether the group is
// written. For example, a 3.10 document with only UFEmbarq filled writes no exporta group.
void TNFeW::GerarExporta() {
  const TExporta& exporta = NFe.exporta;
  const bool antiga = Versao() < 3.10;
  const std::string& uf = antiga ? exporta.UFEmbarq : exporta.UFSaidaPais;
  const std::string& local = antiga ? exporta.xLocEmbarq : exporta.xLocExporta;
  const std::string tagUF = antiga ? "UFEmbarq" : "UFSaidaPais";
  if ((Trim(uf) + Trim(local)).empty()) return;
  const char* descricaoUF = "Sigla da UF onde ocorrerá o embarque dos produtos";
  Gerador.EscreverTagGrupo("exporta", "ZA01");
  Campo(fcTexto, "ZA02", tagUF, 2, 2, 1, uf, descricaoUF);
  // The UF is checked after it is written, so an invalid sigla still reaches the XML. It also gets
  // this extra alert, under the same ID, alongside any alert Campo may raise.
  if (!SiglaUFValida(uf)) Alerta("ZA02", tagUF, descricaoUF, "Conteúdo inválido");
  Campo(fcTexto, "ZA03", antiga ? "xLocEmbarq" : "xLocExporta", 1, 60, 1, local,
        "Local onde ocorrerá o embarque dos produtos");
  if (!antiga)
    Campo(fcTexto, "ZA04", "xLocDespacho", 1, 60, 0, exporta.xLocDespacho, "Local de Despacho");
  Gerador.EscreverTagGrupo("/exporta", "");
}

void TNFeW::GerarCompra() {
  const TCompra& compra = NFe.compra;
  // Any one of the three fields with text opens the group. All three fields are optional, so blank
  // ones can be left out.
  if ((Trim(compra.xNEmp) + Trim(compra.xPed) + Trim(compra.xCont)).empty()) return;
  Gerador.EscreverTagGrupo("compra", "ZB01");
  Campo(fcTexto, "ZB02", "xNEmp", 1, 22, 0, compra.xNEmp, "Nota de Empenho");
  Campo(fcTexto, "ZB03", "xPed", 1, 60, 0, compra.xPed, "Pedido");
  Campo(fcTexto, "ZB04", "xCont", 1, 60, 0, compra.xCont, "Contrato");
  Gerador.EscreverTagGrupo("/compra", "");
}

// The group opens when safra or ref has text, or when there is at least one forDia or deduc entry.
// Once it is open, the six totals are required even if they are zero. The daily limit is 31 and
// the deduction limit is 10; both are checked before their loops.
void TNFeW::GerarCana() {
  const TCana& cana = NFe.cana;
  if (Branco(cana.safra) && Branco(cana.ref) && cana.forDia.Count() == 0 &&
      cana.deduc.Count() == 0)
    return;
  Gerador.EscreverTagGrupo("cana", "ZC01");
  Campo(fcTexto, "ZC02", "safra", 4, 9, 0, cana.safra, "Identificação da safra");
  Campo(fcTexto, "ZC03", "ref", 4, 9, 0, cana.ref, "Mês e ano de referência");
  AlertaLimite("ZC04", "forDia", "Grupo de Fornecimento diário de cana", cana.forDia.Count(), 31);
  for (const auto& dia : cana.forDia) {
    // The dia attribute is part of the tag text, for example forDia dia="5". This call and the
    // closing tag both pass false for the level change, so the two must stay paired. Changing only
    // one of them would unbalance the generator's nesting.
    AbrirGrupoForaDoCaminho("forDia dia=\"" + std::to_string(dia->dia) + "\"", "ZC04", false);
    Campo(fcDecimal10, "ZC06", "qtde", 11, 21, 1, dia->qtde, "Quantidade");
    Gerador.EscreverTagGrupo("/forDia", "", false);
  }
  Campo(fcDecimal10, "ZC07", "qTotMes", 1, 21, 1, cana.qTotMes, "Quantidade Total do Mês");
  Campo(fcDecimal10, "ZC08", "qTotAnt", 1, 21, 1, cana.qTotAnt, "Quantidade Total Anterior");
  Campo(fcDecimal10, "ZC09", "qTotGer", 1, 21, 1, cana.qTotGer, "Quantidade Total Geral");
  AlertaLimite("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", cana.deduc.Count(),
               10);
  for (const auto& deduc : cana.deduc) {
    Gerador.EscreverTagGrupo("deduc", "ZC10");
    Campo(fcTexto, "ZC11", "xDed", 1, 60, 1, deduc->xDed, "Descrição da Dedução");
    Campo(fcDecimal2, "ZC12", "vDed", 1, 15, 1, deduc->vDed, "Valor da Dedução");
    Gerador.EscreverTagGrupo("/deduc", "");
  }
  Campo(fcDecimal2, "ZC13", "vFor", 1, 15, 1, cana.vFor, "Valor dos Fornecimentos");
  Campo(fcDecimal2, "ZC14", "vTotDed", 1, 15, 1, cana.vTotDed, "Valor Total da Dedução");
  Campo(fcDecimal2, "ZC15", "vLiqFor", 1, 15, 1, cana.vLiqFor, "Valor Líquido dos Fornecimentos");
  Gerador.EscreverTagGrupo("/cana", "");
}

void TNFeW::GerarInfRespTec() {
  const TinfRespTec& resp = NFe.infRespTec;
  // Unlike the other optional groups in this file, the test here is for an empty CNPJ, not a
  // trimmed one. A CNPJ made only of spaces still opens the group.
  if (resp.CNPJ.empty()) return;
  Gerador.EscreverTagGrupo("infRespTec", "#081");
  Gerador.EscreverCampoCNPJ("#82", resp.CNPJ, 1058, true);
  Campo(fcTexto, "#083", "xContato", 2, 60, 1, resp.xContato, "Nome da pessoa a ser contatada");
  Campo(fcTexto, "#084", "email", 6, 60, 1, resp.email, "Endereço de E-mail");
  Campo(fcTexto, "#085", "fone", 7, 12, 1, resp.fone, "Telefone");
  // The code itself is a setting of the caller; only its hash with this
  // run's key goes into the note.
  if (IdCSRT != 0 && !CSRT.empty()) {
    Campo(fcInteiro, "#086", "idCSRT", 2, 2, 1, IdCSRT,
          "Identificador do código de segurança do responsável técnico");
    Campo(fcTexto, "#087", "hashCSRT", 28, 28, 1, HashCSRTBase64(CSRT, ChaveGerada),
          "Hash do token do código de segurança do responsável técnico");
  }
  Gerador.EscreverTagGrupo("/infRespTec", "");
}

// First sets the outputs from the inputs. Country 1058 copies UF, name and code; any other
// country, including 0, becomes EX, EXTERIOR and kMunicipioExterior. Only when
// NormatizarMunicipios is on does the table fill in a missing piece. For example, country 1058
// with code 0, name "X" and UF "SP" looks up the code of "X" within SP. An address that has both a
// code and a name is left as it is.
void TNFeW::AjustarMunicipioUF(int32_t cMun, const std::string& xMun, const std::string& UF,
                               int32_t cPais, std::string& UFSaida, std::string& xMunSaida,
                               int32_t& cMunSaida) const {
  if (cPais == 1058) {
    UFSaida = UF;
    xMunSaida = xMun;
    cMunSaida = cMun;
  } else {
    UFSaida = "EX";
    xMunSaida = "EXTERIOR";
    cMunSaida = kMunicipioExterior;
  }
  if (!Opcoes.NormatizarMunicipios) return;
  // The writer never raises: a table that cannot be read finds nothing.
  try {
    // This branch wins whenever the code is 0, even when the name is empty too. In that case the
    // lookup is by an empty name, and the name is never filled in.
    if (cMunSaida == 0 && xMunSaida != "EXTERIOR") {
      cMunSaida = CodigoMunicipioPorNome(xMunSaida, UFSaida, Opcoes.PathArquivoMunicipios);
    } else if (xMunSaida.empty() && cMunSaida != kMunicipioExterior) {
      NomeMunicipioPorCodigo(cMunSaida, xMunSaida, Opcoes.PathArquivoMunicipios, false, UFSaida);
    }
  } catch (const Exception&) {
    // The code stays 0 and the address writer reports it.
  }
}
}  // namespace orv

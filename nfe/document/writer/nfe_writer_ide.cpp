// nfe/document/writer/nfe_writer_ide.cpp - ide (B01) with its referenced
// documents (NFref, B12a).
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/dfe/access_key.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

// Writes the ide group one field at a time, in output order. Versao() decides which tags appear,
// what they are called, which format they use and where the NFref block goes. Moving a call
// therefore moves the tag in the output.
void TNFeW::GerarIde() {
  const TIde& ide = NFe.ide;
  Gerador.EscreverTagGrupo("ide", "B01");
  Campo(fcInteiro, "B02", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
  // A failing check never stops output. The cUF value is written first, and a failing check only
  // adds an alert for B02.
  if (!CodigoUFValido(ide.cUF)) Alerta("B02", "cUF", "Código IBGE da UF", kInvalido);
  // cNF is taken from the access key in infNFe.Id, not from ide, and is then zero-padded to eight
  // digits. For example, a numeric code of 1234 is written as "00001234".
  Campo(fcTexto, "B03", "cNF", 8, 8, 1, IntToStrZero(CodigoNumericoDaChave(NFe.infNFe.Id), 8),
        "Código do Documento Fiscal");
  Campo(fcTexto, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
  // indPag is written only for layouts below 4.00. From 4.00 the tag is left out entirely.
  if (Versao() < 4.00)
    Campo(fcTexto, "B05", "indPag", 1, 1, 1, IndicadorPagamentoParaCodigo(ide.indPag),
          "Indicador da forma de pagamento");
  Campo(fcInteiro, "B06", "mod", 2, 2, 1, ide.mod, "Modelo do Documento Fiscal");
  Campo(fcInteiro, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
  Campo(fcInteiro, "B08", "nNF", 1, 9, 1, ide.nNF, "Numero do Documento Fiscal");
  // From 3.00 each date is a single 25-character text that includes time and zone, built from the
  // date and the UF code. Before 3.00, date and hour are separate fcData and fcHora fields.
  if (Versao() >= 3.00) {
    Campo(fcTexto, "B09", "dhEmi", 25, 25, 1, DateTimeWithTimeZone(ide.dhEmi, ide.cUF),
          "Data de emissão");
    // dhSaiEnt is written only for model 55 and only when its date is non-zero. Any other model,
    // or a zero date, leaves the tag out.
    if (ide.mod == 55 && ide.dhSaiEnt != 0)
      Campo(fcTexto, "B10", "dhSaiEnt", 25, 25, 0, DateTimeWithTimeZone(ide.dhSaiEnt, ide.cUF),
            "Data de saída ou entrada da mercadoria/produto");
  } else {
    Campo(fcData, "B09", "dEmi", 10, 10, 1, ide.dhEmi, "Data de emissão");
    Campo(fcData, "B10", "dSaiEnt", 10, 10, 0, ide.dhSaiEnt,
          "Data de saída ou entrada da mercadoria/produto");
    // In the old layout dSaiEnt is always passed as optional, while hSaiEnt is added only when a
    // date is present. A zero date therefore produces no hour tag.
    if (ide.dhSaiEnt > 0)
      Campo(fcHora, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt,
            "Hora de saída ou entrada da mercadoria/produto");
  }
  Campo(fcTexto, "B11", "tpNF", 1, 1, 1, EntradaSaidaNFParaCodigo(ide.tpNF),
        "Tipo do Documento Fiscal");
  if (Versao() >= 3.00)
    Campo(fcTexto, "B11a", "idDest", 1, 1, 1, LocalDestinoOperacaoParaCodigo(ide.idDest),
          "Destino da Operação");
  Campo(fcInteiro, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(ide.cMunFG))
    Alerta("B12", "cMunFG", "Código do Município FG", kInvalido);
  // NFref sits in a different place depending on the version. Before 3.00 it follows cMunFG, and
  // from 3.00 it is written at the very end of ide, after the contingency fields.
  if (Versao() < 3.00) GerarNFref();
  // Sets the generator level back to B01 after the NFref block that may have been written above,
  // so the fields that follow are recorded at the ide level.
  Gerador.IDNivel = "B01";
  Campo(fcTexto, "B21", "tpImp", 1, 1, 1, TipoImpressaoParaCodigo(ide.tpImp),
        "Formato de Impressão do Documento Auxiliar");
  Campo(fcTexto, "B22", "tpEmis", 1, 1, 1, TipoEmissaoParaCodigo(ide.tpEmis), "Tipo de Emissão");
  Campo(fcInteiro, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  Campo(fcTexto, "B24", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(ide.tpAmb),
        "Identificação do Ambiente");
  Campo(fcTexto, "B25", "finNFe", 1, 1, 1, FinalidadeNFeParaCodigo(ide.finNFe),
        "Finalidade de emissão da NFe");
  // indFinal and indPres are written only from 3.00. indIntermed is written only from 4.00, and
  // there it is optional.
  if (Versao() >= 3.00) {
    Campo(fcTexto, "B25a", "indFinal", 1, 1, 1, OperacaoConsumidorFinalParaCodigo(ide.indFinal),
          "Indicador de Operação com Consumidor Final");
    Campo(fcTexto, "B25b", "indPres", 1, 1, 1, IndicadorPresencaParaCodigo(ide.indPres),
          "Indicador de Presença do Consumidor Final");
  }
  if (Versao() >= 4.00)
    Campo(fcTexto, "B25b", "indIntermed", 1, 1, 0, IndIntermedParaCodigo(ide.indIntermed),
          "Indicador de Intermediador/marketplace");
  Campo(fcTexto, "B26", "procEmi", 1, 1, 1, AplicativoEmissaoParaCodigo(ide.procEmi),
        "Processo de emissão do DF-e");
  Campo(fcTexto, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
  // Having either a contingency date or a justification writes both fields, and both are marked
  // required. For example, a justification with no date still produces dhCont. dhCont is 25
  // characters with zone from 3.00 and 19 characters without zone before that.
  if (ide.dhCont > 0 || !ide.xJust.empty()) {
    if (Versao() >= 3.00)
      Campo(fcTexto, "B28", "dhCont", 25, 25, 1, DateTimeWithTimeZone(ide.dhCont, ide.cUF),
            "Data e Hora da entrada em contingência");
    else
      Campo(fcTexto, "B28", "dhCont", 19, 19, 1, DateTimeTodh(ide.dhCont),
            "Data e Hora da entrada em contingência");
    Campo(fcTexto, "B29", "xJust", 1, 256, 1, ide.xJust,
          "Justificativa da entrada em contingência");
  }
  if (Versao() >= 3.00) GerarNFref();
  Gerador.EscreverTagGrupo("/ide", "");
}

// Writes one NFref group per referenced item. Within an item, each kind of reference is written
// only when its key field is filled, so a single item can carry several kinds. After the loop the
// count is checked against 999, and this check runs even for an empty list.
void TNFeW::GerarNFref() {
  const TNFrefCollection& lista = NFe.ide.NFref;
  for (const auto& item : lista) {
    const TNFrefCollectionItem& ref = *item;
    Gerador.EscreverTagGrupo("NFref", "B12a");
    if (!ref.refNFe.empty() || !ref.refNFeSig.empty()) {
      const char* descricao = "Chave de acesso das NF-e referenciadas";
      // When both keys are set, refNFe is written and refNFeSig is ignored. Only refNFe goes
      // through ChaveAcessoValida. OnlyNumber strips every non-digit before the value fills the
      // fixed 44-digit field.
      if (!ref.refNFe.empty()) {
        Campo(fcDigitos, "B13", "refNFe", 44, 44, 1, OnlyNumber(ref.refNFe), descricao);
        if (!ChaveAcessoValida(ref.refNFe)) Alerta("B13", "refNFe", descricao, kInvalido);
      } else {
        Campo(fcDigitos, "B13", "refNFeSig", 44, 44, 1, OnlyNumber(ref.refNFeSig), descricao);
      }
    }
    // refNF and refNFP are written when their nNF is positive. refECF is written when its nCOO is
    // non-empty.
    if (ref.refNF.nNF > 0) GerarRefNF(ref.refNF);
    if (ref.refNFP.nNF > 0) GerarRefNFP(ref.refNFP);
    if (!ref.refCTe.empty()) {
      const char* descricao = "Chave de acesso do CT-e referenciado";
      Campo(fcDigitos, "B20i", "refCTe", 44, 44, 1, OnlyNumber(ref.refCTe), descricao);
      if (!ChaveAcessoValida(ref.refCTe)) Alerta("B20i", "refCTe", descricao, kInvalido);
    }
    if (!ref.refECF.nCOO.empty()) GerarRefECF(ref.refECF);
    Gerador.EscreverTagGrupo("/NFref", "");
  }
  AlertaLimite("B12a", "NFref", "Quantidade de Documento Fiscal", lista.Count(), 999);
}

// Writes refNF with UF, period, CNPJ, model, series and number. The UF, period and model checks
// add alerts but never stop the write. The set of accepted models depends on the layout version
// passed to ModeloNFReferenciadaValido.
void TNFeW::GerarRefNF(const TRefNF& Ref) {
  Gerador.EscreverTagGrupo("refNF", "B14");
  Campo(fcInteiro, "B15", "cUF", 2, 2, 1, Ref.cUF, "Código IBGE da UF");
  if (!CodigoUFValido(Ref.cUF)) Alerta("B15", "cUF", "Código IBGE da UF", kInvalido);
  Campo(fcDigitos, "B16", "AAMM", 4, 4, 1, Ref.AAMM, "Ano e Mês");
  if (!AnoMesValido(Ref.AAMM)) Alerta("B16", "AAMM", "Ano e Mês", "Periodo inválido");
  Gerador.EscreverCampoCNPJ("B17", Ref.CNPJ, 1058, true);
  Campo(fcInteiro, "B18", "mod", 2, 2, 1, Ref.mod, "Modelo do Documento Fiscal");
  if (!ModeloNFReferenciadaValido(Ref.mod, Versao()))
    Alerta("B18", "mod", "Modelo do Documento Fiscal", "Modelo de documento inválido");
  Campo(fcInteiro, "B19", "serie", 1, 3, 1, Ref.serie, "Série do Documento Fiscal");
  Campo(fcInteiro, "B20", "nNF", 1, 9, 1, Ref.nNF, "Numero do Documento Fiscal");
  Gerador.EscreverTagGrupo("/refNF", "");
}

// Writes refNFP in the same shape as refNF, except that the issuer's document goes to
// EscreverCampoCNPJouCPF with both IDs, B20d and B20e, and an IE field follows it.
void TNFeW::GerarRefNFP(const TRefNFP& Ref) {
  Gerador.EscreverTagGrupo("refNFP", "B20a");
  Campo(fcInteiro, "B20b", "cUF", 2, 2, 1, Ref.cUF, "Código IBGE da UF");
  if (!CodigoUFValido(Ref.cUF)) Alerta("B20b", "cUF", "Código IBGE da UF", kInvalido);
  Campo(fcDigitos, "B20c", "AAMM", 4, 4, 1, Ref.AAMM, "Ano e Mês");
  if (!AnoMesValido(Ref.AAMM)) Alerta("B20c", "AAMM", "Ano e Mês", "Periodo inválido");
  Gerador.EscreverCampoCNPJouCPF("B20d", "B20e", Ref.CNPJCPF, true, true);
  Campo(fcTexto, "B20f", "IE", 1, 14, 1, Ref.IE, "Inscrição Estadual");
  Campo(fcInteiro, "B20f", "mod", 2, 2, 1, Ref.mod, "Modelo do Documento Fiscal");
  Campo(fcInteiro, "B20g", "serie", 1, 3, 1, Ref.serie, "Série do Documento Fiscal");
  Campo(fcInteiro, "B20h", "nNF", 1, 9, 1, Ref.nNF, "Numero do Documento Fiscal");
  Gerador.EscreverTagGrupo("/refNFP", "");
}

// Writes refECF. The model enum is converted to its code, and nECF and nCOO are fixed at exactly 3
// and 6 characters.
void TNFeW::GerarRefECF(const TRefECF& Ref) {
  Gerador.EscreverTagGrupo("refECF", "B20j");
  Campo(fcTexto, "B20k", "mod", 2, 2, 1, ModeloECFReferenciadoParaCodigo(Ref.mod),
        "Modelo do Documento Fiscal");
  Campo(fcInteiro, "B20l", "nECF", 3, 3, 1, Ref.nECF, "Número de ordem seqüencial do ECF");
  Campo(fcInteiro, "B20m", "nCOO", 6, 6, 1, Ref.nCOO,
        "Número do Contador de Ordem de Operação - COO");
  Gerador.EscreverTagGrupo("/refECF", "");
}
}  // namespace orv

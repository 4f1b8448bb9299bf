// nfe/document/rules/nfe_rules.cpp - rules of the goods note (model 55):
// dates, print format, referenced notes, recipient, payment group and the
// invoice's values.
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/uf_codes.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

namespace {

// Only complementary and return notes are constrained. A complementary note needs exactly one
// reference, and a return note needs at least one.
void RegrasDasReferencias(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TNFrefCollection& Refs = NFe.ide.NFref;
  const bool Complementar = NFe.ide.finNFe == fnComplementar;
  Run.Regra(Complementar && Refs.Count() == 0,
            "254-Rejeição: NF-e complementar não possui NF referenciada");
  Run.Regra(Complementar && Refs.Count() > 1,
            "255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
  // The issuer and state checks run only when exactly one reference exists, so they are skipped
  // when rule 254 or 255 has already fired.
  if (Complementar && Refs.Count() == 1) {
    const TNFrefCollectionItem& Ref = Refs[0];
    const std::string& CNPJEmit = NFe.emit.CNPJCPF;
    // Plain string comparison with the issuer's CNPJCPF as stored, with no digit extraction. An
    // empty referenced document skips its side of the check.
    Run.Regra((!Ref.refNF.CNPJ.empty() && Ref.refNF.CNPJ != CNPJEmit) ||
                  (!Ref.refNFP.CNPJCPF.empty() && Ref.refNFP.CNPJCPF != CNPJEmit),
              "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF "
              "Referenciada");
    const int32_t UFEmit = CodigoIBGEdaUF(NFe.emit.enderEmit.UF);
    // Each reference kind is compared only when its number is set, using the state code derived
    // from the issuer's UF.
    Run.Regra((Ref.refNF.nNF > 0 && Ref.refNF.cUF != UFEmit) ||
                  (Ref.refNFP.nNF > 0 && Ref.refNFP.cUF != UFEmit),
              "678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
  }
  Run.Regra(NFe.ide.finNFe == fnDevolucao && Refs.Count() == 0,
            "321-Rejeição: NF-e devolução não possui NF referenciada");
}

void RegrasDoDestinatario(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TIde& ide = NFe.ide;
  const TDest& Dest = NFe.dest;
  const std::string& UFDest = Dest.enderDest.UF;
  const std::string Digitos = DigitosDe(Dest.CNPJCPF);

  // A recipient document of 1 to 11 digits is checked as a CPF. An empty one is allowed here, but
  // an interstate operation rejects it through 721.
  Run.Regra(!Digitos.empty() && Digitos.size() <= 11 && !CPFValido(Dest.CNPJCPF),
            "237-Rejeição: CPF do destinatário inválido");
  Run.Regra(ide.idDest == ldoInterestadual && !Preenchido(Dest.CNPJCPF),
            "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
  Run.Regra(ide.idDest == ldoInterna && Preenchido(Dest.idEstrangeiro) &&
                ide.indFinal != ocfConsumidorFinal,
            "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para "
            "consumidor final");
  Run.Regra(!Preenchido(Dest.xNome), "724-Rejeição: NF-e sem o nome do destinatário");
  Run.Regra(!Preenchido(Dest.enderDest.xLgr),
            "726-Rejeição: NF-e sem a informação de endereço do destinatário");
  // The UF "EX" requires city code 9999999, independently of idDest. The next two rules tie "EX"
  // to operations abroad.
  Run.Regra(UFDest == "EX" && Dest.enderDest.cMun != 9999999,
            "509-Rejeição: Informado código de município diferente de \"9999999\" para "
            "operação com o exterior");
  Run.Regra(ide.idDest == ldoExterior && UFDest != "EX",
            "727-Rejeição: Operação com Exterior e UF diferente de EX");
  Run.Regra(ide.idDest == ldoInterestadual && UFDest == "EX",
            "771-Rejeição: Operação Interestadual e UF de destino com EX");
  // An internal operation may name another state only when the buyer is present.
  Run.Regra(ide.idDest == ldoInterna && UFDest != NFe.emit.enderEmit.UF &&
                ide.indPres != presPresencial,
            "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
            "presencial");
  Run.Regra(ide.idDest == ldoExterior && Dest.indIEDest != cdNaoContribuinte,
            "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
}

}  // namespace

// Called only for model 55 notes. Rules 768 and 769 then split on layout version 4.00, which gates
// everything after the first return.
void RegrasDaNFe(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TIde& ide = NFe.ide;
  const double versao = NFe.infNFe.versao;

  // Unset (0) entry/exit dates give a large negative difference, so 504 never fires for them.
  // Rules 505 and 506 guard on != 0 explicitly. Limits are 30 days either side of reception.
  Run.Regra(ide.dhSaiEnt - Run.Recebimento > 30,
            "504-Rejeição: Data de Entrada/Saída posterior ao permitido");
  Run.Regra(ide.dhSaiEnt != 0 && Run.Recebimento - ide.dhSaiEnt > 30,
            "505-Rejeição: Data de Entrada/Saída anterior ao permitido");
  Run.Regra(ide.dhSaiEnt != 0 && ide.dhSaiEnt < ide.dhEmi,
            "506-Rejeição: Data de Saída menor que a Data de Emissão");
  Run.Regra(ide.tpImp == tiNFCe || ide.tpImp == tiMsgEletronica,
            "710-Rejeição: NF-e com formato de DANFE inválido");
  Run.Regra(ide.tpEmis == teOffLine, "711-Rejeição: NF-e com contingência off-line");
  RegrasDasReferencias(Run);
  Run.Regra(ide.indPres == presEntregaDomicilio,
            "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
  RegrasDoDestinatario(Run);
  Run.Regra(versao < 4.00 && NFe.pag.Count() > 0,
            "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
  Run.Regra(versao >= 4.00 && NFe.pag.Count() == 0,
            "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
  // Notes below version 4.00 stop here and skip rules 864, 868, 895 and 896.
  if (versao < 4.00) return;

  Run.Regra(ide.indPres == presForaEstabelecimento && ide.NFref.Count() == 0,
            "864-Rejeição: NF-e com indicativo de Operação presencial, fora do "
            "estabelecimento e não informada NF referenciada");
  Run.Regra(ide.idDest == ldoInterestadual &&
                (VeiculoInformado(NFe.transp.veicTransp) || NFe.transp.reboque.Count() > 0),
            "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");
  // The invoice values are checked only on normal or complementary notes.
  if (ide.finNFe != fnNormal && ide.finNFe != fnComplementar) return;

  const TFat& Fat = NFe.cobr.fat;
  Run.Regra(Fat.vDesc > Fat.vOrig,
            "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
  // Exact Currency equality. Example: vOrig 100.00 and vDesc 10.00 require vLiq 90.00. A note with
  // no invoice has all three at zero and passes.
  Run.Regra(Fat.vLiq != Fat.vOrig - Fat.vDesc,
            "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
            "Desconto");
}

}  // namespace orv

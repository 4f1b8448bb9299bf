// nfe/document/rules/document_rules.cpp - rules on the frame, issuer, places
// and carrier that every note must pass.
#include "foundation/dfe/access_key.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/rule_run.h"

namespace orv {

namespace {

constexpr int32_t kMunicipioExterior = 9999999;

// The three messages that differ between the withdrawal place and the delivery place, filled in
// with rejection codes 513/276/277 for retirada and 515/278/279 for entrega.
struct TMensagensLocal {
  const char* MunicipioExterior;
  const char* DigitoMunicipio;
  const char* UFMunicipio;
};

// retirada and entrega are checked alike.
void RegrasDoLocal(TExecucaoRegras& Run, const TRetirada& Local, const TMensagensLocal& Msg) {
  // A place abroad is marked only by the literal UF "EX". Its city code must then be 9999999, and
  // its first two digits are compared against 99 rather than against a state's code.
  const bool Exterior = Local.UF == "EX";
  Run.Regra(Exterior && Local.cMun != kMunicipioExterior, Msg.MunicipioExterior);
  // The digit check runs only for places in Brazil whose city name is filled. A place abroad, or
  // one with no city name, never raises the digit message.
  Run.Regra(!Exterior && !Local.xMun.empty() && !CodigoMunicipioValido(Local.cMun),
            Msg.DigitoMunicipio);
  // Example: cMun 3550308 gives 35, which must equal CodigoIBGEdaUF(Local.UF), while an "EX" place
  // with 9999999 gives 99 against 99. An empty UF or a cMun of 0 skips this rule.
  Run.Regra(!Local.UF.empty() && Local.cMun > 0 &&
                DoisPrimeirosDigitos(Local.cMun) != (Exterior ? 99 : CodigoIBGEdaUF(Local.UF)),
            Msg.UFMunicipio);
}

void RegrasDoTransportador(TExecucaoRegras& Run, const TTransporta& Transp) {
  // Digitos decides between the CNPJ and CPF rules by length. Informado keeps an empty document
  // from failing either check.
  const std::string Digitos = DigitosDe(Transp.CNPJCPF);
  const bool Informado = Preenchido(Transp.CNPJCPF);
  Run.Regra(Informado && Digitos.size() >= 14 && !CNPJValido(Transp.CNPJCPF),
            "542-Rejeição: CNPJ do Transportador inválido");
  Run.Regra(Informado && Digitos.size() <= 11 && !CPFValido(Transp.CNPJCPF),
            "543-Rejeição: CPF do Transportador inválido");
  // An IE without a UF raises 559 here. The same IE is still passed with that empty UF to the IE
  // validator on the next rule.
  Run.Regra(Preenchido(Transp.IE) && !Preenchido(Transp.UF),
            "559-Rejeição: UF do Transportador não informada");
  Run.Regra(Preenchido(Transp.IE) && !InscricaoEstadualValida(Transp.IE, Transp.UF),
            "544-Rejeição: IE do Transportador inválida");
}

}  // namespace

// Each rule is evaluated and recorded independently, so one note can collect many messages. The
// order of the Regra calls is the order the messages appear in the error text.
void RegrasDoDocumento(TExecucaoRegras& Run) {
  const TNFe& NFe = Run.NFe;
  const TIde& ide = NFe.ide;
  const TenderEmit& Ender = NFe.emit.enderEmit;
  const TContextoRegrasNegocio& Conf = Run.Contexto;
  const TpcnTipoEmissao tpEmis = ide.tpEmis;
  const TpcnTipoEmissao Forma = Conf.FormaEmissao;

  Run.Regra(NFe.infNFe.versao < 3.10, "701-Rejeição: Versão inválida");
  Run.Regra(!Conf.ChaveConfere,
            "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação "
            "dos campos correspondentes");
  Run.Regra(!CodigoNumericoDFeAceito(ide.cNF, ide.nNF, 8),
            "897-Rejeição: Código numérico em formato inválido ");
  // Compares text, not numbers. The configured state code as a string must equal the first two
  // characters of the issuer's city code, e.g. UFCodigo 35 with cMun 3550308.
  Run.Regra(std::to_string(Conf.UFCodigo) != std::to_string(Ender.cMun).substr(0, 2),
            "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  // Run.Recebimento is the clock plus five minutes, so an emission time up to five minutes ahead
  // of this machine's clock still passes.
  Run.Regra(ide.dhEmi > Run.Recebimento,
            "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
  // TDateTime differences are in days, so this rejects an emission more than 30 days before the
  // assumed reception.
  Run.Regra(Run.Recebimento - ide.dhEmi > 30, "228-Rejeição: Data de Emissão muito atrasada");
  Run.Regra(!ChaveAcessoValida(NFe.infNFe.Id),
            "253-Rejeição: Digito Verificador da chave de acesso composta inválida");
  Run.Regra(!CodigoMunicipioValido(ide.cMunFG),
            "270-Rejeição: Código Município do Fato Gerador: dígito inválido");
  Run.Regra(CodigoIBGEdaUF(Ender.UF) != DoisPrimeirosDigitos(ide.cMunFG),
            "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
  // 570 fires when the note claims SCAN or SVC but the component is configured for normal
  // emission. 571 and 713 require the note's type to match a configured SCAN or SVC contingency.
  // Any other combination raises none of the three.
  Run.Regra((tpEmis == teSCAN || tpEmis == teSVCAN || tpEmis == teSVCRS) && Forma == teNormal,
            "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
  Run.Regra(Forma == teSCAN && tpEmis != teSCAN,
            "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN");
  Run.Regra((Forma == teSVCAN || Forma == teSVCRS) && tpEmis != teSVCAN && tpEmis != teSVCRS,
            "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC "
            "acessada");
  Run.Regra(ide.tpAmb != Conf.Ambiente,
            "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do "
            "ambiente da NF-e difere do ambiente do Web Service)");
  Run.Regra((ide.procEmi == aeAvulsaFisco || ide.procEmi == aeAvulsaContribuinteSite) &&
                tpEmis != teNormal,
            "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
  // A contingency time counts as given whenever dhCont is non-zero. Under normal emission, either
  // a justification or such a time raises 556.
  Run.Regra(tpEmis == teNormal && (!ide.xJust.empty() || ide.dhCont != 0),
            "556-Justificativa de entrada em contingência não deve ser informada para tipo de "
            "emissão normal");
  Run.Regra((tpEmis == teContingencia || tpEmis == teFSDA || tpEmis == teOffLine) &&
                ide.xJust.empty(),
            "557-A Justificativa de entrada em contingência deve ser informada");
  // With dhCont left at 0 this never fires. Rule 569 likewise guards on dhCont > 0, so an unset
  // contingency time is never "too old".
  Run.Regra(ide.dhCont > Run.Recebimento,
            "558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
  Run.Regra(ide.dhCont > 0 && Run.Recebimento - ide.dhCont > 30,
            "569-Rejeição: Data de entrada em contingência muito atrasada");

  Run.Regra(!CNPJouCPFValido(NFe.emit.CNPJCPF), "207-Rejeição: CNPJ do emitente inválido");
  Run.Regra(!CodigoMunicipioValido(Ender.cMun),
            "272-Rejeição: Código Município do Emitente: dígito inválido");
  Run.Regra(CodigoIBGEdaUF(Ender.UF) != DoisPrimeirosDigitos(Ender.cMun),
            "273-Rejeição: Código Município do Emitente: difere da UF do emitente");
  Run.Regra(NFe.emit.IE.empty(), "229-Rejeição: IE do emitente não informada");
  Run.Regra(!InscricaoEstadualValida(NFe.emit.IE, Ender.UF),
            "209-Rejeição: IE do emitente inválida ");
  // Only a destination document of 14 or more digits is checked as a CNPJ here. A CPF recipient is
  // checked by the model 55 rules.
  Run.Regra(DigitosDe(NFe.dest.CNPJCPF).size() >= 14 && !CNPJValido(NFe.dest.CNPJCPF),
            "208-Rejeição: CNPJ do destinatário inválido");

  // Both places run through the same checks, differing only in their message texts.
  RegrasDoLocal(Run, NFe.retirada,
                {"513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF "
                 "retirada = \"EX\"",
                 "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
                 "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local "
                 "de Retirada"});
  RegrasDoLocal(Run, NFe.entrega,
                {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF "
                 "entrega = \"EX\"",
                 "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
                 "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de "
                 "Entrega"});
  RegrasDoTransportador(Run, NFe.transp.transporta);
}

}  // namespace orv

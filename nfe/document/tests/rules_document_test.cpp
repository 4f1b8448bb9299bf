// The rules on the note as a whole: frame, issuer, places, carrier, and the
// blocks of each model.
#include <gtest/gtest.h>

#include "nfe/document/tests/rules_table.h"

namespace orv::teste {
namespace {

using N = TNFe;
using C = TContextoRegrasNegocio;

// Makes the note complementary and adds the given number of references, each to the note's own
// key: the Id without its first three characters. Zero references gives 254 and two give 255.
void Complementar(N& n, int refs) {
  n.ide.finNFe = fnComplementar;
  for (int i = 0; i < refs; ++i) n.ide.NFref.IncluirItem().refNFe = n.infNFe.Id.substr(3);
}

// Fills what a home delivery needs: the destination street and the carrier's CNPJ and name. R787
// and R786 then blank one of these to get their own rejection.
void EntregaADomicilio(N& n) {
  n.ide.indPres = presEntregaDomicilio;
  n.dest.enderDest.xLgr = "RUA B";
  n.transp.transporta.CNPJCPF = "11444777000161";
  n.transp.transporta.xNome = "TRANSPORTES LTDA";
}

// Moves the destination to UF RJ with 3304557, the code that R271 and R273 treat as outside the
// issuer's UF.
void DestinoRJ(N& n) {
  n.dest.enderDest.UF = "RJ";
  n.dest.enderDest.cMun = 3304557;
}

// A foreign destination: UF EX with 9999999, the code that 509, 513 and 515 demand for EX.
void DestinoExterior(N& n) {
  n.dest.enderDest.UF = "EX";
  n.dest.enderDest.cMun = 9999999;
}

// Each case gives a name, the model it starts from, an edit to the note and/or the context, and
// the rejection texts it expects, where an empty list means none. R253 flips the key's last
// character between '0' and '1' so it can never equal the check digit. R229's empty IE is reported
// both as missing and as invalid.
const CasoRegra kRegrasDoDocumento[] = {
    {"R701_Versao300", kNFCe, [](N& n, C&) { n.infNFe.versao = 3.00; },
     {"701-Rejeição: Versão inválida"}},
    {"R502_ChaveNaoConfere", kNFCe, [](N&, C& c) { c.ChaveConfere = false; },
     {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
      "campos correspondentes"}},
    {"R897_CodigoIgualAoNumero", kNFCe, [](N& n, C&) { n.ide.cNF = n.ide.nNF; },
     {"897-Rejeição: Código numérico em formato inválido "}},
    {"R897_CodigoSequencial", kNFCe, [](N& n, C&) { n.ide.cNF = 12345678; },
     {"897-Rejeição: Código numérico em formato inválido "}},
    {"R226_UFAutorizadora", kNFCe, [](N&, C& c) { c.UFCodigo = 33; },
     {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"}},
    {"R703_EmissaoFutura", kNFCe, [](N& n, C&) { n.ide.dhEmi = kAgoraRegras + 6 * kMinuto; },
     {"703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"}},
    {"R228_EmissaoAtrasada", kNFe, [](N& n, C&) { n.ide.dhEmi = kAgoraRegras - 31; },
     {"228-Rejeição: Data de Emissão muito atrasada"}},
    {"R253_DigitoDaChave", kNFCe,
     [](N& n, C&) { n.infNFe.Id.back() = n.infNFe.Id.back() == '0' ? '1' : '0'; },
     {"253-Rejeição: Digito Verificador da chave de acesso composta inválida"}},
    {"R270_DigitoMunicipioFG", kNFCe, [](N& n, C&) { n.ide.cMunFG = 3550309; },
     {"270-Rejeição: Código Município do Fato Gerador: dígito inválido"}},
    {"R271_MunicipioFGOutraUF", kNFCe, [](N& n, C&) { n.ide.cMunFG = 3304557; },
     {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"}},
    {"R570_SCANSemContingencia", kNFe, [](N& n, C&) { n.ide.tpEmis = teSCAN; },
     {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"}},
    {"R571_NormalEmSCAN", kNFe, [](N&, C& c) { c.FormaEmissao = teSCAN; },
     {"571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN"}},
    {"R713_NormalEmSVC", kNFe, [](N&, C& c) { c.FormaEmissao = teSVCRS; },
     {"713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"}},
    {"R252_Ambiente", kNFCe, [](N&, C& c) { c.Ambiente = taProducao; },
     {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente "
      "da NF-e difere do ambiente do Web Service)"}},
    {"R370_AvulsaEmContingencia", kNFe,
     [](N& n, C&) {
       // A note issued on the site as avulsa may not use contingency. The justification is given
       // so that 557 stays away and only 370 is expected.
       n.ide.procEmi = aeAvulsaContribuinteSite;
       n.ide.tpEmis = teContingencia;
       n.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
     },
     {"370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"}},
    {"R556_JustificativaEmNormal", kNFCe, [](N& n, C&) { n.ide.xJust = "SEM MOTIVO"; },
     {"556-Justificativa de entrada em contingência não deve ser informada para tipo de "
      "emissão normal"}},
    {"R556_DataContingenciaEmNormal", kNFCe, [](N& n, C&) { n.ide.dhCont = n.ide.dhEmi; },
     {"556-Justificativa de entrada em contingência não deve ser informada para tipo de "
      "emissão normal"}},
    {"R557_ContingenciaSemJustificativa", kNFe, [](N& n, C&) { n.ide.tpEmis = teFSDA; },
     {"557-A Justificativa de entrada em contingência deve ser informada"}},
    {"R558_ContingenciaFutura", kNFe,
     [](N& n, C&) {
       // An entry six minutes past kAgoraRegras lies beyond the five minutes the reception is
       // taken after it, so the entry is later than the reception: 558.
       n.ide.tpEmis = teContingencia;
       n.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
       n.ide.dhCont = kAgoraRegras + 6 * kMinuto;
     },
     {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento"}},
    {"R569_ContingenciaAntiga", kNFe,
     [](N& n, C&) {
       // An entry 31 days before kAgoraRegras is more than 30 days old at reception, giving 569
       // while the issue date is left as the base note has it.
       n.ide.tpEmis = teContingencia;
       n.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
       n.ide.dhCont = kAgoraRegras - 31;
     },
     {"569-Rejeição: Data de entrada em contingência muito atrasada"}},
    {"R207_CNPJEmitente", kNFCe, [](N& n, C&) { n.emit.CNPJCPF = "11222333000182"; },
     {"207-Rejeição: CNPJ do emitente inválido"}},
    {"R272_DigitoMunicipioEmitente", kNFCe,
     [](N& n, C&) { n.emit.enderEmit.cMun = 3550309; },
     {"272-Rejeição: Código Município do Emitente: dígito inválido"}},
    {"R273_MunicipioEmitenteOutraUF", kNFCe,
     [](N& n, C& c) {
       // The issuer's municipality comes from another UF than the issuer's. The authorising UF
       // moves to 33 alongside it, and the case still expects 273 alone.
       n.emit.enderEmit.cMun = 3304557;
       c.UFCodigo = 33;
     },
     {"273-Rejeição: Código Município do Emitente: difere da UF do emitente"}},
    {"R229_IEVazia", kNFCe, [](N& n, C&) { n.emit.IE = ""; },
     {"229-Rejeição: IE do emitente não informada", "209-Rejeição: IE do emitente inválida "}},
    {"R209_IEInvalida", kNFCe, [](N& n, C&) { n.emit.IE = "110.042.490.115"; },
     {"209-Rejeição: IE do emitente inválida "}},
    {"R208_CNPJDestinatario", kNFe, [](N& n, C&) { n.dest.CNPJCPF = "11444777000162"; },
     {"208-Rejeição: CNPJ do destinatário inválido"}},
    {"R513_RetiradaExterior", kNFe,
     [](N& n, C&) {
       // A pickup abroad must use 9999999, so any other code gives 513.
       n.retirada.UF = "EX";
       n.retirada.cMun = 9912345;
     },
     {"513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada "
      "= \"EX\""}},
    {"R276_DigitoMunicipioRetirada", kNFe,
     [](N& n, C&) {
       // The same bad-digit code as R270 and R272, now on a pickup in SP, gives 276.
       n.retirada.UF = "SP";
       n.retirada.xMun = "SAO PAULO";
       n.retirada.cMun = 3550309;
     },
     {"276-Rejeição: Código Município do Local de Retirada: dígito inválido"}},
    {"R277_MunicipioRetiradaOutraUF", kNFe,
     [](N& n, C&) {
       // A well-formed code from another UF against pickup UF SP gives 277, the pickup's own rule
       // rather than the issuer's.
       n.retirada.UF = "SP";
       n.retirada.xMun = "RIO DE JANEIRO";
       n.retirada.cMun = 3304557;
     },
     {"277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de "
      "Retirada"}},
    {"R515_EntregaExterior", kNFe,
     [](N& n, C&) {
       // As with the pickup, a delivery in EX with any code but 9999999 gives 515.
       n.entrega.UF = "EX";
       n.entrega.cMun = 9912345;
     },
     {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
      "\"EX\""}},
    {"R278_DigitoMunicipioEntrega", kNFe,
     [](N& n, C&) {
       n.entrega.UF = "SP";
       n.entrega.xMun = "SAO PAULO";
       n.entrega.cMun = 3550309;
     },
     {"278-Rejeição: Código Município do Local de Entrega: dígito inválido"}},
    {"R279_MunicipioEntregaOutraUF", kNFe,
     [](N& n, C&) {
       n.entrega.UF = "SP";
       n.entrega.cMun = 3304557;
     },
     {"279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
    {"R279_EntregaExteriorComMunicipioDeUF", kNFe,
     [](N& n, C&) {
       // A delivery in EX with another UF's code breaks two rules at once: it is not 9999999 (515)
       // and it does not match the delivery UF (279).
       n.entrega.UF = "EX";
       n.entrega.cMun = 3304557;
     },
     {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
      "\"EX\"",
      "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
    {"R542_CNPJTransportador", kNFe,
     [](N& n, C&) { n.transp.transporta.CNPJCPF = "11444777000162"; },
     {"542-Rejeição: CNPJ do Transportador inválido"}},
    {"R543_CPFTransportador", kNFe,
     [](N& n, C&) { n.transp.transporta.CNPJCPF = "529.982.247-24"; },
     {"543-Rejeição: CPF do Transportador inválido"}},
    {"R559_UFTransportador", kNFe,
     [](N& n, C&) { n.transp.transporta.IE = "110.042.490.114"; },
     {"559-Rejeição: UF do Transportador não informada",
      "544-Rejeição: IE do Transportador inválida"}},
    {"R544_IETransportador", kNFe,
     [](N& n, C&) {
       // With UF SP given, only the bad IE is reported. R559 above leaves the UF out and gets both
       // 559 and 544 for an IE that differs only in its last digit.
       n.transp.transporta.IE = "110.042.490.115";
       n.transp.transporta.UF = "SP";
     },
     {"544-Rejeição: IE do Transportador inválida"}},
};
// Instantiates every whole-note case under the prefix TodaNota.
INSTANTIATE_TEST_SUITE_P(TodaNota, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDoDocumento),
                         NomeDoCaso);

// Rules only an NFC-e must keep. Every case here starts from kNFCe, and most set a single field
// that the model forbids.
const CasoRegra kRegrasDaNFCe[] = {
    {"R704_EmissaoAtrasada", kNFCe, [](N& n, C&) { n.ide.dhEmi = kAgoraRegras - 6 * kMinuto; },
     {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}},
    {"R705_DataSaida", kNFCe, [](N& n, C&) { n.ide.dhSaiEnt = n.ide.dhEmi; },
     {"705-Rejeição: NFC-e com data de entrada/saída"}},
    {"R706_Entrada", kNFCe, [](N& n, C&) { n.ide.tpNF = tnEntrada; },
     {"706-Rejeição: NFC-e para operação de entrada"}},
    {"R707_Interestadual", kNFCe, [](N& n, C&) { n.ide.idDest = ldoInterestadual; },
     {"707-NFC-e para operação interestadual ou com o exterior"}},
    {"R709_FormatoDANFE", kNFCe, [](N& n, C&) { n.ide.tpImp = tiRetrato; },
     {"709-Rejeição: NFC-e com formato de DANFE inválido"}},
    {"R782_SCAN", kNFCe,
     [](N& n, C& c) {
       // Note and context both use SCAN, so 570 and 571, which fire when only one side does, stay
       // quiet and only 782 is expected.
       n.ide.tpEmis = teSCAN;
       c.FormaEmissao = teSCAN;
     },
     {"782-Rejeição: NFC-e não é autorizada pelo SCAN"}},
    {"R783_SVC", kNFCe,
     [](N& n, C& c) {
       // As with SCAN, the note and context agree on SVC, so 713 stays quiet and the model itself
       // is rejected with 783.
       n.ide.tpEmis = teSVCAN;
       c.FormaEmissao = teSVCAN;
     },
     {"783-Rejeição: NFC-e não é autorizada pela SVC"}},
    {"R715_Finalidade", kNFCe, [](N& n, C&) { n.ide.finNFe = fnAjuste; },
     {"715-Rejeição: Rejeição: NFC-e com finalidade inválida"}},
    {"R716_NaoConsumidorFinal", kNFCe, [](N& n, C&) { n.ide.indFinal = ocfNormal; },
     {"716-Rejeição: NFC-e em operação não destinada a consumidor final"}},
    {"R717_NaoPresencial", kNFCe, [](N& n, C&) { n.ide.indPres = presInternet; },
     {"717-Rejeição: NFC-e em operação não presencial"}},
    {"R785_UFSemEntregaDomicilio", kNFCe,
     [](N& n, C&) {
       // An unknown issuer UF XX: the FG municipality, the issuer's municipality and the IE are
       // all judged against it, so 271, 273 and 209 come along with 785.
       EntregaADomicilio(n);
       n.emit.enderEmit.UF = "XX";
     },
     {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente",
      "273-Rejeição: Código Município do Emitente: difere da UF do emitente",
      "209-Rejeição: IE do emitente inválida ",
      "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF"}},
    {"R708_DocumentoReferenciado", kNFCe,
     [](N& n, C&) { n.ide.NFref.IncluirItem().refNFe = n.infNFe.Id.substr(3); },
     {"708-Rejeição: NFC-e não pode referenciar documento fiscal"}},
    {"R718_IEST", kNFCe, [](N& n, C&) { n.emit.IEST = "110042490114"; },
     {"718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"}},
    {"R787_EntregaSemEndereco", kNFCe,
     [](N& n, C&) {
       // A street of a single space counts as no address: 787.
       EntregaADomicilio(n);
       n.dest.enderDest.xLgr = " ";
     },
     {"787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"}},
    {"R789_Contribuinte", kNFCe, [](N& n, C&) { n.dest.indIEDest = cdIsento; },
     {"789-Rejeição: NFC-e para destinatário contribuinte de ICMS"}},
    {"R729_IEDestinatario", kNFCe, [](N& n, C&) { n.dest.IE = "110042490114"; },
     {"729-Rejeição: NFC-e com informação da IE do destinatário"}},
    {"R730_Suframa", kNFCe, [](N& n, C&) { n.dest.ISUF = "101010101"; },
     {"730-Rejeição: NFC-e com Inscrição Suframa"}},
    {"R753_Frete", kNFCe, [](N& n, C&) { n.transp.modFrete = mfContaEmitente; },
     {"753-Rejeição: NFC-e com Frete"}},
    {"R754_Transportador", kNFCe, [](N& n, C&) { n.transp.transporta.xMun = "SAO PAULO"; },
     {"754-Rejeição: NFC-e com dados do Transportador"}},
    {"R786_EntregaSemTransportador", kNFCe,
     [](N& n, C&) {
       // Without the carrier's name the delivery lacks its carrier: 786.
       EntregaADomicilio(n);
       n.transp.transporta.xNome = "";
     },
     {"786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"}},
    {"R755_RetencaoTransporte", kNFCe, [](N& n, C&) { n.transp.retTransp.cMunFG = 3550308; },
     {"755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"}},
    {"R756_Veiculo", kNFCe, [](N& n, C&) { n.transp.veicTransp.RNTC = "123"; },
     {"756-Rejeição: NFC-e com dados do veículo de Transporte"}},
    {"R757_Reboque", kNFCe, [](N& n, C&) { n.transp.reboque.IncluirItem().placa = "ABC1234"; },
     {"757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte"}},
    {"R758_Vagao", kNFCe, [](N& n, C&) { n.transp.vagao = "V1"; },
     {"758-Rejeição: NFC-e com dados do Vagão de Transporte"}},
    {"R759_Balsa", kNFCe, [](N& n, C&) { n.transp.balsa = "B1"; },
     {"759-Rejeição: NFC-e com dados da Balsa de Transporte"}},
    {"R760_Fatura", kNFCe, [](N& n, C&) { n.cobr.fat.vLiq = Valor(11); },
     {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"}},
    {"R769_SemPagamento", kNFCe, [](N& n, C&) { n.pag.Clear(); },
     {"769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento",
      "865-Rejeição: Total dos pagamentos menor que o total da nota"}},
    {"R762_Compra", kNFCe, [](N& n, C&) { n.compra.xCont = "C1"; },
     {"762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)"}},
    {"R763_Cana", kNFCe, [](N& n, C&) { n.cana.deduc.IncluirItem().xDed = "FRETE"; },
     {"763-Rejeição: NFC-e com dados de aquisição de Cana"}},
};
// Instantiates the NFC-e cases. There, R769 also gets 865 because nothing paid is less than the
// note's total.
INSTANTIATE_TEST_SUITE_P(NFCe, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDaNFCe), NomeDoCaso);

// Rules only an NF-e must keep. R505's exit 31 days before kAgoraRegras also lies before the
// issue, so 506 comes with it.
const CasoRegra kRegrasDaNFe[] = {
    {"R504_SaidaMuitoAdiante", kNFe, [](N& n, C&) { n.ide.dhSaiEnt = kAgoraRegras + 31; },
     {"504-Rejeição: Data de Entrada/Saída posterior ao permitido"}},
    {"R505_SaidaMuitoAntiga", kNFe, [](N& n, C&) { n.ide.dhSaiEnt = kAgoraRegras - 31; },
     {"505-Rejeição: Data de Entrada/Saída anterior ao permitido",
      "506-Rejeição: Data de Saída menor que a Data de Emissão"}},
    {"R506_SaidaAntesDaEmissao", kNFe,
     [](N& n, C&) { n.ide.dhSaiEnt = n.ide.dhEmi - kMinuto; },
     {"506-Rejeição: Data de Saída menor que a Data de Emissão"}},
    {"R710_FormatoDANFE", kNFe, [](N& n, C&) { n.ide.tpImp = tiMsgEletronica; },
     {"710-Rejeição: NF-e com formato de DANFE inválido"}},
    {"R711_OffLine", kNFe,
     [](N& n, C&) {
       // Off-line contingency, which NFC-e may use (see the clock cases), is rejected on NF-e with
       // 711. The justification keeps 557 away.
       n.ide.tpEmis = teOffLine;
       n.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
     },
     {"711-Rejeição: NF-e com contingência off-line"}},
    {"R254_ComplementarSemReferencia", kNFe, [](N& n, C&) { Complementar(n, 0); },
     {"254-Rejeição: NF-e complementar não possui NF referenciada"}},
    {"R255_ComplementarDuasReferencias", kNFe, [](N& n, C&) { Complementar(n, 2); },
     {"255-Rejeição: NF-e complementar possui mais de uma NF referenciada"}},
    {"R269_ComplementarDeOutroCNPJ", kNFe,
     [](N& n, C&) {
       // A single reference whose producer CNPJ differs from the issuer's CNPJ gives 269.
       Complementar(n, 1);
       n.ide.NFref[0].refNFP.CNPJCPF = "11444777000161";
     },
     {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada"}},
    {"R678_ComplementarDeOutraUF", kNFe,
     [](N& n, C&) {
       // The referenced paper note shares the issuer's CNPJ, so 269 stays quiet, but its UF 33
       // differs from the complementary note's: 678.
       Complementar(n, 1);
       n.ide.NFref[0].refNF.CNPJ = n.emit.CNPJCPF;
       n.ide.NFref[0].refNF.nNF = 10;
       n.ide.NFref[0].refNF.cUF = 33;
     },
     {"678-Rejeição: NF referenciada com UF diferente da NF-e complementar"}},
    {"R321_DevolucaoSemReferencia", kNFe,
     [](N& n, C&) {
       // A return with no reference gives 321. The payment is marked as none, and 321 is the only
       // rejection expected.
       n.ide.finNFe = fnDevolucao;
       n.pag[0].tPag = mpSemPagamento;
     },
     {"321-Rejeição: NF-e devolução não possui NF referenciada"}},
    {"R794_EntregaDomicilio", kNFe, [](N& n, C&) { n.ide.indPres = presEntregaDomicilio; },
     {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"}},
    {"R237_CPFDestinatario", kNFe, [](N& n, C&) { n.dest.CNPJCPF = "52998224724"; },
     {"237-Rejeição: CPF do destinatário inválido"}},
    {"R721_InterestadualSemDocumento", kNFe,
     [](N& n, C&) {
       // An interstate operation to RJ with a blank document gives 721. A single space counts as
       // not given.
       n.ide.idDest = ldoInterestadual;
       DestinoRJ(n);
       n.dest.CNPJCPF = " ";
     },
     {"721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"}},
    {"R723_EstrangeiroNaoConsumidor", kNFe, [](N& n, C&) { n.dest.idEstrangeiro = "AB123"; },
     {"723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor "
      "final"}},
    {"R724_SemNomeDestinatario", kNFe, [](N& n, C&) { n.dest.xNome = ""; },
     {"724-Rejeição: NF-e sem o nome do destinatário"}},
    {"R726_SemEnderecoDestinatario", kNFe, [](N& n, C&) { n.dest.enderDest.xLgr = ""; },
     {"726-Rejeição: NF-e sem a informação de endereço do destinatário"}},
    {"R509_MunicipioExterior", kNFe,
     [](N& n, C&) {
       // A foreign destination with 3550308 instead of 9999999 gives 509.
       DestinoExterior(n);
       n.dest.enderDest.cMun = 3550308;
     },
     {"509-Rejeição: Informado código de município diferente de \"9999999\" para operação "
      "com o exterior"}},
    {"R727_ExteriorSemEX", kNFe, [](N& n, C&) { n.ide.idDest = ldoExterior; },
     {"727-Rejeição: Operação com Exterior e UF diferente de EX"}},
    {"R771_InterestadualParaEX", kNFe,
     [](N& n, C&) {
       // An interstate flag with a destination in EX gives 771.
       n.ide.idDest = ldoInterestadual;
       DestinoExterior(n);
     },
     {"771-Rejeição: Operação Interestadual e UF de destino com EX"}},
    {"R773_InternaOutraUFNaoPresencial", kNFe,
     [](N& n, C&) {
       // The flag stays internal while the destination is RJ and the sale is by phone. 773 applies
       // only to non-presential operations.
       DestinoRJ(n);
       n.ide.indPres = presTeleatendimento;
     },
     {"773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
      "presencial"}},
    {"R790_ExteriorContribuinte", kNFe,
     [](N& n, C&) {
       // Exports to a destination flagged as an ICMS contributor give 790.
       n.ide.idDest = ldoExterior;
       DestinoExterior(n);
       n.dest.indIEDest = cdContribuinte;
     },
     {"790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"}},
    {"R768_PagamentoAntesDa400", kNFe, [](N& n, C&) { n.infNFe.versao = 3.10; },
     {"768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
    {"R769_SemPagamento", kNFe, [](N& n, C&) { n.pag.Clear(); },
     {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"}},
    {"R864_ForaDoEstabelecimento", kNFe,
     [](N& n, C&) { n.ide.indPres = presForaEstabelecimento; },
     {"864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e "
      "não informada NF referenciada"}},
    {"R868_VeiculoInterestadual", kNFe,
     [](N& n, C&) {
       // An interstate operation to RJ carrying a trailer gives 868.
       n.ide.idDest = ldoInterestadual;
       DestinoRJ(n);
       n.transp.reboque.IncluirItem().placa = "ABC1234";
     },
     {"868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"}},
    {"R895_DescontoMaiorQueOriginal", kNFe, [](N& n, C&) { n.cobr.fat.vDesc = Valor(12); },
     {"895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura",
      "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
      "Desconto"}},
    {"R896_LiquidoDiverge", kNFe, [](N& n, C&) { n.cobr.fat.vLiq = Valor(10.99); },
     {"896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
      "Desconto"}},
};
// Instantiates the NF-e-only cases under the prefix NFe.
INSTANTIATE_TEST_SUITE_P(NFe, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDaNFe), NomeDoCaso);

// Shared by R894_VenceAntesDaEmissao and R867_SegundaAntesDaPrimeira, which both expect it.
const char* const k867 =
    "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
    "vencimento da parcela anterior";

// Shared by the three cases that make the net value disagree with original less discount.
const char* const k896 =
    "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto";

// Splits the bill into two instalments due vencimento1 and vencimento2 days after the issue date,
// worth 5 and 6. With (30, 20) the second falls due before the first: 867. Equal dates pass.
void DuasParcelas(N& n, double vencimento1, double vencimento2) {
  n.cobr.dup[0].dVenc = DateOf(n.ide.dhEmi) + vencimento1;
  n.cobr.dup[0].vDup = Valor(5);
  TDupCollectionItem& segunda = n.cobr.dup.IncluirItem();
  segunda.nDup = "002";
  segunda.dVenc = DateOf(n.ide.dhEmi) + vencimento2;
  segunda.vDup = Valor(6);
}

// The cases below fix the base invoice at an original of 11 with a single instalment. 10.99 falls
// short of the net and fails, while 12 passes, so only a shortfall is rejected. R895's discount of
// 12 exceeds 11 and breaks 11 = 11 - 12 too, giving 896. A due date a day before the issue also
// trips 867.
const CasoRegra kParcelasEAutorizados[] = {
    {"R857_ParcelaSemNumero", kNFe, [](N& n, C&) { n.cobr.dup[0].nDup = ""; },
     {"857-Rejeição: Número da parcela inválido ou não informado"}},
    {"R894_VenceAntesDaEmissao", kNFe,
     [](N& n, C&) { n.cobr.dup[0].dVenc = DateOf(n.ide.dhEmi) - 1; },
     {"894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de "
      "Emissão",
      k867}},
    {"R894_VenceNoDiaDaEmissao", kNFe,
     [](N& n, C&) { n.cobr.dup[0].dVenc = DateOf(n.ide.dhEmi); }, {}},
    {"R867_SegundaAntesDaPrimeira", kNFe, [](N& n, C&) { DuasParcelas(n, 30, 20); }, {k867}},
    {"R867_MesmoVencimento", kNFe, [](N& n, C&) { DuasParcelas(n, 30, 30); }, {}},
    {"R872_ParcelasAbaixoDoLiquido", kNFe, [](N& n, C&) { n.cobr.dup[0].vDup = Valor(10.99); },
     {"872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"}},
    {"R872_ParcelasAcimaDoLiquido", kNFe, [](N& n, C&) { n.cobr.dup[0].vDup = Valor(12); }, {}},
    // The instalment rules run on every note, whatever its version or purpose.
    {"R857_ParcelaEmDevolucao", kNFe,
     [](N& n, C&) {
       // The reference and the absent payment make the return otherwise acceptable, so only the
       // unnumbered instalment is reported.
       n.ide.finNFe = fnDevolucao;
       n.ide.NFref.IncluirItem().refNFe = n.infNFe.Id.substr(3);
       n.pag[0].tPag = mpSemPagamento;
       n.cobr.dup[0].nDup = "";
     },
     {"857-Rejeição: Número da parcela inválido ou não informado"}},
    {"R857_ParcelaAntesDa400", kNFe,
     [](N& n, C&) {
       // Version 3.10 must not carry payments (768), so they are cleared and only 857 remains.
       n.infNFe.versao = 3.10;
       n.pag.Clear();
       n.cobr.dup[0].nDup = "";
     },
     {"857-Rejeição: Número da parcela inválido ou não informado"}},
    // A net value of zero is taken as not given: the instalments must then
    // cover the original value less the discount.
    {"R872_LiquidoZeroParcelasAbaixoDoOriginalMenosDesconto", kNFe,
     [](N& n, C&) {
       // Net 0 with a discount of 1: the instalments must reach 11 - 1 = 10, and 9.99 falls short
       // (872). 896 fires as well because 0 differs from 10.
       n.cobr.fat.vLiq = Valor(0);
       n.cobr.fat.vDesc = Valor(1);
       n.cobr.dup[0].vDup = Valor(9.99);
     },
     {k896, "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"}},
    {"R872_LiquidoZeroParcelasCobremOriginalMenosDesconto", kNFe,
     [](N& n, C&) {
       // An instalment of 10 covers 11 - 1 exactly, so only 896 remains.
       n.cobr.fat.vLiq = Valor(0);
       n.cobr.fat.vDesc = Valor(1);
       n.cobr.dup[0].vDup = Valor(10);
     },
     {k896}},
    {"R872_LiquidoInformadoPrevaleceSobreOriginal", kNFe,
     [](N& n, C&) { n.cobr.fat.vOrig = Valor(20); },
     {k896}},
    {"R872_ParcelasSemFatura", kNFe,
     [](N& n, C&) {
       // With no invoice number and zero original and net, the instalment of 11 brings no
       // rejection.
       n.cobr.fat.nFat = "";
       n.cobr.fat.vOrig = Valor(0);
       n.cobr.fat.vLiq = Valor(0);
     },
     {}},
    {"R325_CPFAutorizado", kNFCe, [](N& n, C&) { n.autXML.IncluirItem().CNPJCPF = "52998224724"; },
     {"325-Rejeição: CPF autorizado para download inválido"}},
    {"R323_CNPJAutorizado", kNFCe,
     [](N& n, C&) { n.autXML.IncluirItem().CNPJCPF = "11.444.777/0001-62"; },
     {"323-Rejeição: CNPJ autorizado para download inválido"}},
    {"R325_R323_CadaAutorizado", kNFCe,
     [](N& n, C&) {
       // The valid CNPJ passes, and the bad CPF and the bad CNPJ are each reported once.
       n.autXML.IncluirItem().CNPJCPF = "11444777000161";
       n.autXML.IncluirItem().CNPJCPF = "52998224724";
       n.autXML.IncluirItem().CNPJCPF = "11444777000162";
     },
     {"325-Rejeição: CPF autorizado para download inválido",
      "323-Rejeição: CNPJ autorizado para download inválido"}},
};
// Instantiates the instalment and download-authorisation cases under the prefix Parcelas.
INSTANTIATE_TEST_SUITE_P(Parcelas, TabelaRegrasTest, ::testing::ValuesIn(kParcelasEAutorizados),
                         NomeDoCaso);

// Hands every instantiated case to ConferirCaso. The test's name says a case must fail in its own
// rules and no others.
TEST_P(TabelaRegrasTest, FalhaSoNasSuasRegras) { ConferirCaso(GetParam()); }

}  // namespace
}  // namespace orv::teste

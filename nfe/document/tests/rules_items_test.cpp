// The rules on each item, the totals against the items' sums, and the
// payments.
#include <gtest/gtest.h>

#include "nfe/document/tests/rules_table.h"

namespace orv::teste {
namespace {

using N = TNFe;
using C = TContextoRegrasNegocio;

// The fixture notes hold one item, so these return the item the cases change.
TProd& Prod(N& n) { return n.det[0].prod; }
TImposto& Imposto(N& n) { return n.det[0].imposto; }

// Item rules append the item's number to the message. For the single item of the base notes, that
// number is 1.
std::string DoItem(const std::string& mensagem) { return mensagem + " [nItem: 1]"; }

// Both its check digit and its prefix pass. The cases pair it with the GTIN under test, so only
// that one fails.
const char* const kGTINValido = "7894900011517";
const char* const kGTINDigitoErrado = "7894900011518";  // its prefix check fails too
const char* const kGTINPrefixoInvalido = "1400000000007";  // prefix 140 is not assigned
const int32_t kGLP = 210203001;

// Turns the item into the gas product measured in kg and sets two of the three percentages; pGNi
// is left as it is.
void Gas(N& n, double pGLP, double pGNn) {
  Prod(n).comb.cProdANP = kGLP;
  Prod(n).uTrib = "kg";
  Prod(n).comb.pGLP = Valor(pGLP);
  Prod(n).comb.pGNn = Valor(pGNn);
}

// Adds a batch with the given dates; its quantity of 2 equals the item's qCom. Dates count in
// days, so +1 is a day and kMinuto a minute.
TRastroCollectionItem& Lote(N& n, double fabricacao, double validade) {
  TRastroCollectionItem& lote = Prod(n).rastro.IncluirItem();
  lote.nLote = "L1";
  lote.qLote = Valor(2);
  lote.dFab = fabricacao;
  lote.dVal = validade;
  return lote;
}

// Each case starts from the named base note, applies its change to the note and context, and lists
// the messages the run must give, in order. An empty list means the note still passes. One fault
// can give several messages: CST 51 is also outside the NFC-e list (766 and 740), and an item left
// out of the total also breaks 564 and 610.
const CasoRegra kRegrasDoItem[] = {
    {"R777_NCMIncompleto", kNFCe, [](N& n, C&) { Prod(n).NCM = "0901210"; },
     {DoItem("777-Rejeição: Obrigatória a informação do NCM completo")}},
    {"R777_ServicoSemNCM", kNFCe,
     [](N& n, C&) {
       // NCM 00 makes the item a service. Its 11 moves from vProd to the ISSQN service total and
       // the emitter's IM is filled, and the case expects no message at all.
       Prod(n).NCM = "00";
       Prod(n).indTot = ctiSomaTotal;
       n.emit.IM = "12345";
       n.total.ICMSTot.vProd = Valor(0);
       n.total.ISSQNtot.vServ = Valor(11);
     },
     {}},
    {"R383_CSOSN", kNFCe, [](N& n, C&) { Imposto(n).ICMS.CSOSN = csosn203; },
     {DoItem("383-Rejeição: NFC-e Item com CSOSN indevido")}},
    {"R766_CST", kNFCe, [](N& n, C&) { Imposto(n).ICMS.CST = cst30; },
     {DoItem("766-Rejeição: NFC-e Item com CST indevido")}},
    {"R725_CFOP", kNFCe, [](N& n, C&) { Prod(n).CFOP = "5910"; },
     {DoItem("725-Rejeição: NFC-e com CFOP inválido")}},
    {"R725_CFOPVazio", kNFCe, [](N& n, C&) { Prod(n).CFOP = ""; },
     {DoItem("725-Rejeição: NFC-e com CFOP inválido")}},
    {"R725_CFOPDaListaComPonto", kNFCe, [](N& n, C&) { Prod(n).CFOP = "5.405"; }, {}},
    {"R774_ItemForaDoTotal", kNFCe, [](N& n, C&) { Prod(n).indTot = ctiNaoSomaTotal; },
     {DoItem("774-Rejeição: NFC-e com indicador de item não participante do total"),
      "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
      "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"R736_Veiculo", kNFCe, [](N& n, C&) { Prod(n).veicProd.chassi = "9BWZZZ377VT004251"; },
     {DoItem("736-Rejeição: NFC-e com grupo de Veículos novos")}},
    {"R737_Medicamento", kNFCe, [](N& n, C&) { Prod(n).med.IncluirItem().vPMC = Valor(5); },
     {DoItem("737-Rejeição: NFC-e com grupo de Medicamentos")}},
    {"R738_Arma", kNFCe, [](N& n, C&) { Prod(n).arma.IncluirItem().nSerie = "A1"; },
     {DoItem("738-Rejeição: NFC-e com grupo de Armamentos")}},
    {"R348_RECOPI", kNFCe, [](N& n, C&) { Prod(n).nRECOPI = "20240510123456789012"; },
     {DoItem("348-Rejeição: NFC-e com grupo RECOPI")}},
    {"R740_Diferimento", kNFCe, [](N& n, C&) { Imposto(n).ICMS.CST = cst51; },
     {DoItem("766-Rejeição: NFC-e Item com CST indevido"),
      DoItem("740-Rejeição: NFC-e com CST 51-Diferimento")}},
    {"R741_Partilha", kNFCe, [](N& n, C&) { Imposto(n).ICMS.CST = cstPart90; },
     {DoItem("741-Rejeição: NFC-e com Partilha de ICMS entre UF")}},
    {"R742_IPI", kNFCe, [](N& n, C&) { Imposto(n).IPI.cEnq = "999"; },
     {DoItem("742-Rejeição: NFC-e com grupo do IPI")}},
    {"R742_IPINegativo", kNFCe, [](N& n, C&) { Imposto(n).IPI.qUnid = Valor(-1); },
     {DoItem("742-Rejeição: NFC-e com grupo do IPI")}},
    {"R743_II", kNFCe, [](N& n, C&) { Imposto(n).II.vIOF = Valor(0.01); },
     {DoItem("743-Rejeição: NFC-e com grupo do II")}},
    {"R743_CFOPImportacao", kNFCe, [](N& n, C&) { Prod(n).CFOP = "3102"; },
     {DoItem("725-Rejeição: NFC-e com CFOP inválido"),
      DoItem("743-Rejeição: NFC-e com grupo do II")}},
    {"R746_PISST", kNFCe, [](N& n, C&) { Imposto(n).PISST.qBCProd = Valor(1); },
     {DoItem("746-Rejeição: NFC-e com grupo do PIS-ST")}},
    {"R749_COFINSST", kNFCe, [](N& n, C&) { Imposto(n).COFINSST.vAliqProd = Valor(1); },
     {DoItem("749-Rejeição: NFC-e com grupo da COFINS-ST")}},
    {"R629_ValorComercial", kNFe, [](N& n, C&) { Prod(n).vUnCom = 5.49; },
     {DoItem("629-Rejeição: Valor do Produto difere do produto Valor Unitário de "
             "Comercialização e Quantidade Comercial")}},
    {"R629_DentroDaTolerancia", kNFe,
     [](N& n, C&) {
       // 3 × 3.6666 = 10.9998 against vProd 11: a gap of 0.0002 is within the tolerance.
       // R629_ValorComercial's 2 × 5.49 = 10.98 is not.
       Prod(n).qCom = 3;
       Prod(n).vUnCom = 3.6666;
     },
     {}},
    {"R630_ValorTributavel", kNFe, [](N& n, C&) { Prod(n).qTrib = 2.01; },
     {DoItem("630-Rejeição: Valor do Produto difere do produto Valor Unitário de Tributação "
             "e Quantidade Tributável")}},
    {"R629_R630_SoNaFinalidadeNormal", kNFe,
     [](N& n, C&) {
       // In an adjustment note, unit prices of 1 give 2 against vProd 11, yet neither 629 nor 630
       // is expected.
       n.ide.finNFe = fnAjuste;
       Prod(n).vUnCom = 1;
       Prod(n).vUnTrib = 1;
     },
     {}},
    {"R528_ICMS", kNFCe,
     [](N& n, C&) {
       // 11 × 18% is 1.98, and 1.96 is two cents off. So 528 fires even though the note totals are
       // made to match the item.
       TICMS& icms = Imposto(n).ICMS;
       icms.CST = cst00;
       icms.vBC = Valor(11);
       icms.pICMS = Valor(18);
       icms.vICMS = Valor(1.96);
       n.total.ICMSTot.vBC = Valor(11);
       n.total.ICMSTot.vICMS = Valor(1.96);
     },
     {DoItem("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota")}},
    {"R528_DentroDaTolerancia", kNFCe,
     [](N& n, C&) {
       // Same base and rate with 1.97, one cent off, passes. CST 20 here and CST 00 above also
       // raise no 766.
       TICMS& icms = Imposto(n).ICMS;
       icms.CST = cst20;
       icms.vBC = Valor(11);
       icms.pICMS = Valor(18);
       icms.vICMS = Valor(1.97);
       n.total.ICMSTot.vBC = Valor(11);
       n.total.ICMSTot.vICMS = Valor(1.97);
     },
     {}},
    {"R625_ZonaFrancaSemSuframa", kNFe, [](N& n, C&) { Imposto(n).ICMS.motDesICMS = mdSuframa; },
     {DoItem("625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para "
             "ZFM")}},
    {"R530_ISSQNSemInscricaoMunicipal", kNFCe, [](N& n, C&) { Imposto(n).ISSQN.vAliq = Valor(2); },
     {DoItem("530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição "
             "Municipal")}},
    {"R287_MunicipioISSQN", kNFCe,
     [](N& n, C&) {
       // With the IM filled, the only fault left is the ISSQN municipality 3550309, reported by
       // its check digit.
       n.emit.IM = "12345";
       Imposto(n).ISSQN.cMunFG = 3550309;
     },
     {DoItem("287-Rejeição: Código Município do FG - ISSQN: dígito inválido")}},
    {"R611_GTIN", kNFCe,
     [](N& n, C&) {
       // Only cEAN is bad. The valid cEANTrib keeps 885 and the cEANTrib rules quiet.
       Prod(n).cEAN = kGTINDigitoErrado;
       Prod(n).cEANTrib = kGTINValido;
     },
     {DoItem("611-Rejeição: GTIN (cEAN) inválido"),
      DoItem("882-Rejeição: GTIN (cEAN) com prefixo inválido")}},
    {"R882_PrefixoGTIN", kNFCe,
     [](N& n, C&) {
       // The check digit holds but the prefix is unassigned, so 882 comes alone without 611.
       Prod(n).cEAN = kGTINPrefixoInvalido;
       Prod(n).cEANTrib = kGTINValido;
     },
     {DoItem("882-Rejeição: GTIN (cEAN) com prefixo inválido")}},
    {"R885_SemGTINTributavel", kNFCe, [](N& n, C&) { Prod(n).cEAN = kGTINValido; },
     {DoItem("885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável")}},
    {"R612_GTINTributavel", kNFCe,
     [](N& n, C&) {
       // Mirror of R611 on cEANTrib: a wrong check digit gives both 612 and 884.
       Prod(n).cEAN = kGTINValido;
       Prod(n).cEANTrib = kGTINDigitoErrado;
     },
     {DoItem("612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido"),
      DoItem("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido")}},
    {"R884_PrefixoGTINTributavel", kNFCe,
     [](N& n, C&) {
       // Mirror of R882 on cEANTrib: a bad prefix alone gives only 884.
       Prod(n).cEAN = kGTINValido;
       Prod(n).cEANTrib = kGTINPrefixoInvalido;
     },
     {DoItem("884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido")}},
    {"R886_SoGTINTributavel", kNFCe, [](N& n, C&) { Prod(n).cEANTrib = kGTINValido; },
     {DoItem("886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN")}},
    {"R889_SemGTIN", kNFCe, [](N& n, C&) { Prod(n).cEAN = "  "; },
     {DoItem("889-Rejeição: Obrigatória a informação do GTIN para o produto")}},
    {"R889_SoDesdeA400", kNFCe,
     [](N& n, C&) {
       // Under version 3.10 an empty cEAN passes; 889 applies only from version 4.00 on.
       n.infNFe.versao = 3.10;
       Prod(n).cEAN = "";
     },
     {}},
    {"R879_EscalaNaoRelevanteSemFabricante", kNFCe,
     [](N& n, C&) { Prod(n).indEscala = ieNaoRelevante; },
     {DoItem("879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado "
             "CNPJ do Fabricante")}},
    {"R489_CNPJFabricante", kNFCe, [](N& n, C&) { Prod(n).CNPJFab = "11444777000162"; },
     {DoItem("489-Rejeição: CNPJFab informado inválido (DV ou zeros)")}},
    {"R854_GLPForaDeKG", kNFCe,
     [](N& n, C&) {
       // A gas product measured in UN rather than kg gives 854. Its percentages of 100 + 0 sum to
       // 100, so 855 stays quiet.
       Gas(n, 100, 0);
       Prod(n).uTrib = "UN";
     },
     {DoItem("854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto "
             "informado")}},
    {"R877_FabricadoDepoisDaEmissao", kNFCe,
     [](N& n, C&) { Lote(n, n.ide.dhEmi + kMinuto, n.ide.dhEmi + 365); },
     {DoItem("877-Rejeição: Data de fabricação maior que a data de processamento")}},
    {"R870_ValidadeAntesDaFabricacao", kNFCe,
     [](N& n, C&) { Lote(n, n.ide.dhEmi - 10, n.ide.dhEmi - 11); },
     {DoItem("870-Rejeição: Data de validade incompatível com data de fabricação")}},
    {"R877_R870_CadaLote", kNFCe,
     [](N& n, C&) {
       // One batch is made a day after emission and one has its validity before fabrication. Each
       // batch is checked on its own, and the messages follow batch order.
       Lote(n, n.ide.dhEmi + 1, n.ide.dhEmi + 365);
       Lote(n, n.ide.dhEmi - 10, n.ide.dhEmi - 11);
     },
     {DoItem("877-Rejeição: Data de fabricação maior que a data de processamento"),
      DoItem("870-Rejeição: Data de validade incompatível com data de fabricação")}},
    {"R873_MedicamentoSemRastro", kNFe,
     [](N& n, C&) { Prod(n).med.IncluirItem().cProdANVISA = "1234567890123"; },
     {DoItem("873-Rejeição: Operação com medicamentos e não informado os campos de "
             "rastreabilidade")}},
    {"R873_MedicamentoComRastro", kNFe,
     [](N& n, C&) {
       // A medicine with a batch passes 873. The batch dates fall before emission and after
       // fabrication, so 877 and 870 stay quiet.
       Prod(n).med.IncluirItem().cProdANVISA = "1234567890123";
       Lote(n, n.ide.dhEmi - 10, n.ide.dhEmi + 365);
     },
     {}},
    {"R873_CFOPDeRemessa", kNFe,
     [](N& n, C&) {
       // With CFOP 5922, a medicine without a batch raises no 873.
       Prod(n).med.IncluirItem().cProdANVISA = "1234567890123";
       Prod(n).CFOP = "5922";
     },
     {}},
    {"R461_PercentuaisSemGLP", kNFCe, [](N& n, C&) { Prod(n).comb.pGNi = Valor(1); },
     {DoItem("461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para "
             "produto diferente de GLP")}},
    {"R855_PercentuaisDoGLP", kNFCe, [](N& n, C&) { Gas(n, 60, 39.99); },
     {DoItem("855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi "
             "diferente de 100")}},
    {"R855_GLPCompleto", kNFCe, [](N& n, C&) { Gas(n, 60, 40); }, {}},
};
// Registers the item table; each test takes its name from NomeDoCaso.
INSTANTIATE_TEST_SUITE_P(Itens, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDoItem), NomeDoCaso);

// Sets one total of the note to 1.00, which no item sums up.
CasoRegra TotalDivergente(const char* nome, ModeloBase base, Currency TICMSTot::*campo,
                          const char* mensagem) {
  // The member pointer lets one helper serve any ICMSTot field. The lambda captures it by value
  // because the case is kept in a static table long after this call returns.
  return {nome, base, [campo](N& n, C&) { n.total.ICMSTot.*campo = Valor(1); }, {mensagem}};
}

// Each total is compared with its sum over the items; a difference under one cent passes, as the
// R564 and R610 tolerance cases show.
const CasoRegra kRegrasDosTotais[] = {
    {"R772_InterestadualNaMesmaUF", kNFe,
     [](N& n, C&) {
       // An interstate operation delivered in SP, the emitter's own state, gives 772.
       n.ide.idDest = ldoInterestadual;
       n.entrega.UF = "SP";
     },
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
    {"R772_CombustivelConsumidoEmOutraUF", kNFe,
     [](N& n, C&) {
       // Same delivery, but for a fuel consumed in RJ; the case expects no 772.
       n.ide.idDest = ldoInterestadual;
       n.entrega.UF = "SP";
       Prod(n).comb.UFCons = "RJ";
     },
     {}},
    TotalDivergente("R531_BaseICMS", kNFCe, &TICMSTot::vBC,
                    "531-Rejeição: Total da BC ICMS difere do somatório dos itens"),
    TotalDivergente("R532_ICMS", kNFCe, &TICMSTot::vICMS,
                    "532-Rejeição: Total do ICMS difere do somatório dos itens"),
    TotalDivergente("R795_ICMSDesonerado", kNFCe, &TICMSTot::vICMSDeson,
                    "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"),
    TotalDivergente("R533_BaseST", kNFCe, &TICMSTot::vBCST,
                    "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"),
    TotalDivergente("R534_ST", kNFe, &TICMSTot::vST,
                    "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"),
    {"R564_Produtos", kNFe, [](N& n, C&) { n.total.ICMSTot.vProd = Valor(11.01); },
     {"564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"}},
    {"R564_DentroDaTolerancia", kNFe, [](N& n, C&) { n.total.ICMSTot.vProd = Valor(11.009); },
     {}},
    TotalDivergente("R535_Frete", kNFe, &TICMSTot::vFrete,
                    "535-Rejeição: Total do Frete difere do somatório dos itens"),
    TotalDivergente("R536_Seguro", kNFe, &TICMSTot::vSeg,
                    "536-Rejeição: Total do Seguro difere do somatório dos itens"),
    TotalDivergente("R537_Desconto", kNFe, &TICMSTot::vDesc,
                    "537-Rejeição: Total do Desconto difere do somatório dos itens"),
    TotalDivergente("R601_II", kNFe, &TICMSTot::vII,
                    "601-Rejeição: Total do II difere do somatório dos itens"),
    TotalDivergente("R538_IPI", kNFe, &TICMSTot::vIPI,
                    "538-Rejeição: Total do IPI difere do somatório dos itens"),
    TotalDivergente("R602_PIS", kNFCe, &TICMSTot::vPIS,
                    "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"),
    TotalDivergente("R603_COFINS", kNFCe, &TICMSTot::vCOFINS,
                    "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao "
                    "ICMS"),
    TotalDivergente("R604_Outros", kNFe, &TICMSTot::vOutro,
                    "604-Rejeição: Total do vOutro difere do somatório dos itens"),
    {"R608_PISServicos", kNFCe, [](N& n, C&) { n.total.ISSQNtot.vPIS = Valor(1); },
     {"608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"R609_COFINSServicos", kNFCe, [](N& n, C&) { n.total.ISSQNtot.vCOFINS = Valor(1); },
     {"609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"R608_PISDeServicoNaoContaComoICMS", kNFCe,
     [](N& n, C&) {
       // Adds a service item with PIS 1. The ISSQN PIS total stays 0, giving 608, while the ICMS
       // PIS sum is unchanged, so 602 stays quiet. vNF and vPag rise to 22 to keep 610 and 865
       // away.
       IncluirItem(n).prod.NCM = "00";
       n.emit.IM = "12345";
       n.det[1].imposto.PIS.vPIS = Valor(1);
       n.total.ISSQNtot.vServ = Valor(11);
       n.total.ICMSTot.vNF = Valor(22);
       n.pag[0].vPag = Valor(22);
     },
     {"608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"}},
    {"R532_ItemForaDoTotalSomaSoFreteEImpostos", kNFe,
     [](N& n, C&) {
       // For an item outside the total, vProd drops to 0 and vNF becomes 1, the freight alone. Its
       // PIS of 0.5 still counts in the PIS total, and the case expects no message.
       TDetCollectionItem& det = n.det[0];
       det.prod.indTot = ctiNaoSomaTotal;
       det.prod.vFrete = Valor(1);
       det.imposto.ICMS.vICMS = Valor(1);
       det.imposto.PIS.vPIS = Valor(0.5);
       n.total.ICMSTot.vProd = Valor(0);
       n.total.ICMSTot.vFrete = Valor(1);
       n.total.ICMSTot.vPIS = Valor(0.5);
       n.total.ICMSTot.vNF = Valor(1);
       n.pag[0].vPag = Valor(1);
     },
     {}},
    TotalDivergente("R861_FCP", kNFCe, &TICMSTot::vFCP,
                    "861-Rejeição: Total do FCP difere do somatório dos itens"),
    TotalDivergente("R862_FCPST", kNFe, &TICMSTot::vFCPST,
                    "862-Rejeição: Total do FCP ST difere do somatório dos itens"),
    TotalDivergente("R859_FCPSTRetido", kNFe, &TICMSTot::vFCPSTRet,
                    "859-Rejeição: Total do FCP retido anteriormente por Substituição "
                    "Tributária difere do somatório dos itens"),
    TotalDivergente("R863_IPIDevolvido", kNFe, &TICMSTot::vIPIDevol,
                    "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"),
    {"R862_R859_R863_SoNaNFe", kNFCe,
     [](N& n, C&) {
       // These totals, which no item sums, are set on an NFC-e. Their rules run only for the goods
       // note, so nothing is reported.
       n.total.ICMSTot.vFCPST = Valor(1);
       n.total.ICMSTot.vFCPSTRet = Valor(1);
       n.total.ICMSTot.vIPIDevol = Valor(1);
     },
     {}},
    {"R610_TotalDaNota", kNFe,
     [](N& n, C&) {
       // vPag follows vNF, so only 610 fires and the payment rules stay quiet.
       n.total.ICMSTot.vNF = Valor(11.01);
       n.pag[0].vPag = Valor(11.01);
     },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"R610_DentroDaTolerancia", kNFe,
     [](N& n, C&) {
       // Exceeding the sum by 0.009 passes, while 0.01 in R610_TotalDaNota fails.
       n.total.ICMSTot.vNF = Valor(11.009);
       n.pag[0].vPag = Valor(11.009);
     },
     {}},
    {"R610_TotalSemDeduzirDesoneracao", kNFe,
     [](N& n, C&) {
       // 2 of desonerated ICMS sits on both item and total while vNF stays 11. The case expects
       // vNF not to be reduced by that amount.
       Imposto(n).ICMS.vICMSDeson = Valor(2);
       n.total.ICMSTot.vICMSDeson = Valor(2);
     },
     {}},
    {"R610_NuncaEmImportacao", kNFe,
     [](N& n, C&) {
       // An import CFOP with vNF 20 against items of 11 raises nothing, so 610 is not checked for
       // this CFOP.
       Prod(n).CFOP = "3102";
       n.total.ICMSTot.vNF = Valor(20);
       n.pag[0].vPag = Valor(20);
     },
     {}},
    TotalDivergente("R685_TributosAproximados", kNFCe, &TICMSTot::vTotTrib,
                    "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório "
                    "dos itens"),
};
// Registers the totals table.
INSTANTIATE_TEST_SUITE_P(Totais, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDosTotais),
                         NomeDoCaso);

// A return note gets this message once for each payment that is not Sem Pagamento.
const char* const k871 =
    "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento";

// Sets the first payment and the change against the base total of 11. For example, 50 paid must
// carry 39 of change; 38 gives 869.
void Troco(N& n, double pago, double troco) {
  n.pag[0].vPag = Valor(pago);
  n.pag.vTroco = Valor(troco);
}

// Makes the note a return that references its own key. substr(3) drops the NFe prefix that
// AtualizarChave puts on Id.
void Devolucao(N& n) {
  n.ide.finNFe = fnDevolucao;
  n.ide.NFref.IncluirItem().refNFe = n.infNFe.Id.substr(3);
}

// Payment rules run against the base total of 11. Only the NFC-e gets 865 for paying less, and any
// overpayment needs change.
const CasoRegra kRegrasDosPagamentos[] = {
    {"R767_NFCeAntesDa400", kNFCe,
     [](N& n, C&) {
       // Version 3.10 keeps the older rule that payments must equal the total, so 12 paid with 1
       // of change gives 767.
       n.infNFe.versao = 3.10;
       Troco(n, 12, 1);
     },
     {"767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"}},
    {"R899_SemPagamentoNaNFCe", kNFCe,
     [](N& n, C&) {
       // Two Sem Pagamento payments on a sale NFC-e give a single 899.
       n.pag[0].tPag = mpSemPagamento;
       n.pag.IncluirItem().tPag = mpSemPagamento;
     },
     {"899-Rejeição: Informado incorretamente o campo meio de pagamento"}},
    {"R865_PagamentoMenor", kNFCe, [](N& n, C&) { Troco(n, 10.99, 0); },
     {"865-Rejeição: Total dos pagamentos menor que o total da nota"}},
    {"R865_SoNaNFCe", kNFe, [](N& n, C&) { Troco(n, 10.99, 0); }, {}},
    {"R866_SemTroco", kNFe, [](N& n, C&) { Troco(n, 11.01, 0); },
     {"866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior "
      "que o total da nota"}},
    {"R869_TrocoIncorreto", kNFCe, [](N& n, C&) { Troco(n, 50, 38); },
     {"869-Rejeição: Valor do troco incorreto"}},
    {"R869_TrocoCerto", kNFCe, [](N& n, C&) { Troco(n, 50, 39); }, {}},
    {"R871_DevolucaoComPagamento", kNFe,
     [](N& n, C&) {
       // The base payment is boleto. With Sem Pagamento and cash added, two of the three payments
       // are not Sem Pagamento, so 871 appears twice.
       Devolucao(n);
       n.pag.IncluirItem().tPag = mpSemPagamento;
       n.pag.IncluirItem().tPag = mpDinheiro;
     },
     {k871, k871}},
    {"R871_DevolucaoSemPagamento", kNFe,
     [](N& n, C&) {
       // A return whose only payment is Sem Pagamento passes.
       Devolucao(n);
       n.pag[0].tPag = mpSemPagamento;
     },
     {}},
};
// Registers the payments table.
INSTANTIATE_TEST_SUITE_P(Pagamentos, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDosPagamentos),
                         NomeDoCaso);

}  // namespace
}  // namespace orv::teste

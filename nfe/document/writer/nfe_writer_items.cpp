// nfe/document/writer/nfe_writer_items.cpp - det (H01) and prod (I01) with the
// product's repeated groups (NVE, gCred, DI/adi, detExport, rastro, med,
// arma) and veicProd. Fuel is in nfe_writer_fuel.cpp.
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/dfe/access_key.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/validator.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

namespace {
// Text written in place of a blank bar code from layout 4.00 on. GTIN validation skips any field
// that holds this text.
constexpr char kSemGTIN[] = "SEM GTIN";
// Replaces xProd of the item whose nItem is 1 when the note is an NFC-e (model 65) issued in
// homologation.
constexpr char kXProdHomologacao[] =
    "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
}  // namespace

// Writes one det group for the item at position i, in this order: product, taxes, then the
// devolution group only when pDevol is above kZero, then infAdProd and the item notes. The order
// of these calls is the order of the output.
void TNFeW::GerarDet(int32_t i) {
  TDetCollectionItem& det = NFe.det.ItemNaPosicao(i);
  // The generator also puts the nItem attribute into the TXT record.
  Gerador.EscreverTagGrupo("det nItem=\"" + std::to_string(det.prod.nItem) + "\"", "H01");
  GerarDetProd(i);
  GerarImposto(i);
  if (det.pDevol > kZero) GerarImpostoDevol(det);
  // The nested prod and imposto groups are written before this point, so the level is set back to
  // H01 before infAdProd, which belongs to det.
  Gerador.IDNivel = "H01";
  Campo(fcTexto, "V01", "infAdProd", 1, 500, 0, det.infAdProd,
        "Informações adicionais do Produto");
  GerarObsItem(det);
  Gerador.EscreverTagGrupo("/det", "");
}

// Writes prod in layout order. prod is a non-const reference because the gtin helper can overwrite
// cEAN and cEANTrib.
void TNFeW::GerarDetProd(int32_t i) {
  TProd& prod = NFe.det.ItemNaPosicao(i).prod;
  // I03 and I12: from layout 4.00 a blank bar code is "SEM GTIN", kept in the
  // note for later runs and the printed note.
  auto gtin = [&](std::string& codigo, const std::string& ID, const std::string& TAG,
                  const std::string& descricao) {
    // The placeholder is stored into the product field itself, so it stays in the note after this
    // call. Before 4.00 a blank code is written unchanged.
    if (Versao() >= 4.00 && Branco(codigo)) codigo = kSemGTIN;
    Campo(fcTexto, ID, TAG, 0, 14, 1, codigo, descricao);
    // Validation is skipped for an empty code and for the placeholder. For any other value, the
    // result of ValidarGTIN is passed to Alerta as its message.
    if (!codigo.empty() && codigo != kSemGTIN) Alerta(ID, TAG, descricao, ValidarGTIN(codigo));
  };

  Gerador.EscreverTagGrupo("prod", "I01");
  Campo(fcTexto, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço");
  gtin(prod.cEAN, "I03", "cEAN", "Código de Barra do Item");
  Campo(fcTexto, "I03a", "cBarra", 3, 30, 0, prod.cBarra,
        "Código de Barras próprio ou de terceiros");
  // For example, a model 65 note in homologation gets the fixed text on item 1, while later items
  // and every model 55 item keep their own xProd.
  const bool homologacaoNFCe = NFe.ide.mod == 65 && NFe.ide.tpAmb == taHomologacao;
  Campo(fcTexto, "I04", "xProd", 1, 120, 1,
        homologacaoNFCe && prod.nItem == 1 ? std::string(kXProdHomologacao) : prod.xProd,
        "Descrição do Produto ou Serviço");
  // NCM is required from layout 2.00 and optional before that.
  Campo(fcTexto, "I05", "NCM", 2, 8, Versao() >= 2.00 ? 1 : 0, prod.NCM, "Código NCM");
  // Digits are counted after OnlyNumber. "8471.30.12" yields 8 and passes, a 2-digit code also
  // passes, and "847130" yields 6 and raises an alert.
  const size_t digitosNCM = OnlyNumber(prod.NCM).size();
  if (digitosNCM != 2 && digitosNCM != 8) Alerta("I05", "NCM", "Código NCM", kInvalido);
  GerarNVE(prod);
  const std::string cest = OnlyNumber(prod.CEST);
  const char* descricaoCEST = "Código Identificador da Substitução Tributária";
  // From 4.00, indEscala and CNPJFab are written only when CEST has digits, while cBenef and gCred
  // are written regardless of CEST. Before 4.00, CEST uses ID I05w and is optional.
  if (Versao() >= 4.00) {
    if (!cest.empty()) {
      Campo(fcTexto, "I05c", "CEST", 7, 7, 1, cest, descricaoCEST);
      Campo(fcTexto, "I05d", "indEscala", 1, 1, 0, IndEscalaParaCodigo(prod.indEscala),
            "Indicador de Escala de Produção");
      Campo(fcTexto, "I05e", "CNPJFab", 14, 14, 0, prod.CNPJFab,
            "CNPJ do Fabricante da Mercadoria");
    }
    Campo(fcTexto, "I05f", "cBenef", 8, 10, 0, prod.cBenef,
          "Código de Benefício Fiscal na UF aplicado ao item");
    GerarGCred(prod);
  } else {
    Campo(fcTexto, "I05w", "CEST", 7, 7, 0, cest, descricaoCEST);
  }
  Campo(fcTexto, "I06", "EXTIPI", 2, 3, 0, prod.EXTIPI, "EX_TIPI");
  Campo(fcDigitos, "I08", "CFOP", 4, 4, 1, OnlyNumber(prod.CFOP), "CFOP");
  Campo(fcTexto, "I09", "uCom", 1, 6, 1, prod.uCom, "Unidade Comercial");
  Campo(fcDecimal4, "I10", "qCom", 0, 15, 1, prod.qCom, "Quantidade Comercial");
  // Both unit values (vUnCom and vUnTrib) use FormatoValorUnitario instead of a fixed decimal
  // format and allow up to 21 characters.
  Campo(FormatoValorUnitario, "I10a", "vUnCom", 0, 21, 1, prod.vUnCom,
        "Valor Unitário de Comercialização");
  Campo(fcDecimal2, "I11", "vProd", 0, 15, 1, prod.vProd,
        "Valor Total Bruto dos Produtos ou Serviços");
  gtin(prod.cEANTrib, "I12", "cEANTrib", "Código de Barra do Item Tributação");
  Campo(fcTexto, "I12a", "cBarraTrib", 3, 30, 0, prod.cBarraTrib,
        "Código de Barras próprio ou de terceiros (Tributação)");
  Campo(fcTexto, "I13", "uTrib", 1, 6, 1, prod.uTrib, "Unidade Tributável");
  Campo(fcDecimal4, "I14", "qTrib", 0, 15, 1, prod.qTrib, "Quantidade Tributável");
  Campo(FormatoValorUnitario, "I14a", "vUnTrib", 0, 21, 1, prod.vUnTrib,
        "Valor unitário de Tributação");
  Campo(fcDecimal2, "I15", "vFrete", 0, 15, 0, prod.vFrete, "Valor Total do Frete");
  Campo(fcDecimal2, "I16", "vSeg", 0, 15, 0, prod.vSeg, "Valor Total do Seguro");
  Campo(fcDecimal2, "I17", "vDesc", 0, 15, 0, prod.vDesc, "Valor do desconto");
  Campo(fcDecimal2, "I17a", "vOutro", 0, 15, 0, prod.vOutro, "Outras Despesas Acessórias");
  // indTot exists from 2.00 and is required there.
  if (Versao() >= 2.00)
    Campo(fcTexto, "I17b", "indTot", 1, 1, 1, ComposicaoTotalItemParaCodigo(prod.indTot),
          "Indicador de soma no total da NFe");
  GerarDI(prod);
  GerarDetExport(prod);
  Campo(fcTexto, "I30", "xPed", 1, 15, 0, prod.xPed, "Pedido");
  Campo(fcTexto, "I31", "nItemPed", 1, 6, 0, OnlyNumber(prod.nItemPed),
        "Item do Pedido de Compra da DI – adição");
  Campo(fcTexto, "I70", "nFCI", 36, 36, 0, prod.nFCI, "Número de Controle da FCI");
  // rastro is written only from 4.00. The groups after it each decide for themselves whether to
  // emit anything: veicProd checks its chassi, and the list groups write nothing when empty.
  if (Versao() >= 4.00) GerarRastro(prod);
  GerarVeicProd(prod.veicProd);
  GerarMed(prod);
  GerarArma(prod);
  GerarComb(prod.comb);
  Campo(fcTexto, "L109", "nRECOPI", 20, 20, 0, prod.nRECOPI, "Número do RECOPI");
  // nRECOPI is optional, so its number check runs only when the field is not blank.
  if (!Branco(prod.nRECOPI) && !NumeroRECOPIValido(prod.nRECOPI))
    Alerta("L109", "nRECOPI", "Número do RECOPI", kInvalido);
  Gerador.EscreverTagGrupo("/prod", "");
}

// Writes one NVE tag per entry and checks each code. After the loop the entry count is checked
// against a limit of 8.
void TNFeW::GerarNVE(const TProd& Prod) {
  const char* descricao = "Nomenclatura de Valor Aduaneiro e Estatística";
  for (const auto& item : Prod.NVE) {
    Campo(fcTexto, "I05a", "NVE", 6, 6, 0, item->NVE, descricao);
    if (!CodigoNVEValido(item->NVE)) Alerta("I05a", "NVE", descricao, kInvalido);
  }
  AlertaLimite("I05a", "NVE", kNumeroDoItem, Prod.NVE.Count(), 8);
}

// Writes one gCred group per entry, with a limit of 4 per item. GerarDetProd calls this only from
// layout 4.00.
void TNFeW::GerarGCred(const TProd& Prod) {
  for (const auto& item : Prod.gCred) {
    Gerador.EscreverTagGrupo("gCred", "I05g");
    Campo(fcTexto, "I05h", "cCredPresumido", 8, 10, 1, item->cCredPresumido,
          "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item");
    Percentual("I05i", "pCredPresumido", 1, item->pCredPresumido,
               "Percentual do Crédito Presumido");
    Campo(fcDecimal2, "I05j", "vCredPresumido", 1, 15, 1, item->vCredPresumido,
          "Valor do Crédito Presumido");
    Gerador.EscreverTagGrupo("/gCred", "");
  }
  AlertaLimite("I05g", "gCred", kNumeroDoItem, Prod.gCred.Count(), 4);
}

// Writes one DI group per import declaration, with its adi groups nested inside. From 3.00 each DI
// also carries transport, AFRMM, import-form, third-party document and third-party UF fields. The
// limit is 100 DI groups per item.
void TNFeW::GerarDI(const TProd& Prod) {
  for (const auto& item : Prod.DI) {
    const TDICollectionItem& di = *item;
    Gerador.EscreverTagGrupo("DI", "I18");
    Campo(fcTexto, "I19", "nDI", 1, 15, 1, di.nDI, "Numero do Documento de Importação DI/DSI/DA");
    Campo(fcData, "I20", "dDI", 10, 10, 1, di.dDI, "Data de registro da DI/DSI/DA");
    Campo(fcTexto, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
    const char* descricaoUF = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
    Campo(fcTexto, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, descricaoUF);
    // UFDesemb is always checked. UFTerceiro is optional and is checked only when it is filled.
    if (!SiglaUFValida(di.UFDesemb)) Alerta("I22", "UFDesemb", descricaoUF, kInvalido);
    Campo(fcData, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
    if (Versao() >= 3.00) {
      Campo(fcTexto, "I23a", "tpViaTransp", 1, 2, 1,
            ViaTransporteImportacaoParaCodigo(di.tpViaTransp), "Via de Transporte Internacional");
      // The AFRMM is due on sea transport only.
      Campo(fcDecimal2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == vtiMaritima ? 1 : 0, di.vAFRMM,
            "Valor da AFRMM");
      Campo(fcTexto, "I23c", "tpIntermedio", 1, 1, 1, FormaImportacaoParaCodigo(di.tpIntermedio),
            "Forma de Importação");
      Gerador.EscreverCampoCNPJouCPF("I23d", "I23d1", di.CNPJCPF, false, true);
      Campo(fcTexto, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF");
      if (!di.UFTerceiro.empty() && !SiglaUFValida(di.UFTerceiro))
        Alerta("I23e", "UFTerceiro", "Sigla da UF", kInvalido);
    }
    Campo(fcTexto, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
    // The adi groups must be written before the DI closing tag, because they belong inside that
    // DI.
    GerarAdi(di);
    Gerador.EscreverTagGrupo("/DI", "");
  }
  AlertaLimite("I18", "DI", kNumeroDoItem, Prod.DI.Count(), 100);
}

// Writes one adi group per addition. nAdicao is optional, and nDraw is checked only when it is
// filled. The limit is 999 adi groups per DI.
void TNFeW::GerarAdi(const TDICollectionItem& DI) {
  for (const auto& item : DI.adi) {
    const TAdiCollectionItem& adi = *item;
    Gerador.EscreverTagGrupo("adi", "I25");
    Campo(fcInteiro, "I26", "nAdicao", 1, 3, 0, adi.nAdicao, "Numero da Adição");
    Campo(fcInteiro, "I27", "nSeqAdic", 1, 5, 1, adi.nSeqAdic,
          "Numero seqüencial do item dentro da adição");
    Campo(fcTexto, "I28", "cFabricante", 1, 60, 1, adi.cFabricante, "Fabricante");
    Campo(fcDecimal2, "I29", "vDescDI", 0, 15, 0, adi.vDescDI,
          "Valor do desconto do item da DI – adição");
    Campo(fcTexto, "I29a", "nDraw", 1, 20, 0, adi.nDraw, "Número do Drawback");
    if (!Branco(adi.nDraw) && !AtoDrawbackValido(adi.nDraw))
      Alerta("I29a", "nDraw", "Número do Drawback", kInvalido);
    Gerador.EscreverTagGrupo("/adi", "");
  }
  AlertaLimite("I25", "adi", kNumeroDoItem, DI.adi.Count(), 999);
}

// Writes one detExport group per entry. The exportInd subgroup appears when nRE or chNFe is
// filled, and once it appears both are checked. For example, an nRE with no chNFe still raises an
// alert on the key. The limit is 500.
void TNFeW::GerarDetExport(const TProd& Prod) {
  for (const auto& item : Prod.detExport) {
    const TdetExportCollectionItem& exp = *item;
    Gerador.EscreverTagGrupo("detExport", "I50");
    Campo(fcTexto, "I51", "nDraw", 1, 20, 0, exp.nDraw, "Número do Drawback");
    if (!Branco(exp.nDraw) && !AtoDrawbackValido(exp.nDraw))
      Alerta("I51", "nDraw", "Número do Drawback", kInvalido);
    if (!exp.nRE.empty() || !exp.chNFe.empty()) {
      Gerador.EscreverTagGrupo("exportInd", "I52");
      const char* descricaoRE = "Número do Registro de Exportação";
      Campo(fcTexto, "I53", "nRE", 0, 12, 1, exp.nRE, descricaoRE);
      if (!RegistroExportacaoValido(exp.nRE)) Alerta("I53", "nRE", descricaoRE, kInvalido);
      const char* descricaoChave = "Chave de acesso das NF-e referenciadas";
      Campo(fcDigitos, "I54", "chNFe", 44, 44, 1, OnlyNumber(exp.chNFe), descricaoChave);
      if (!ChaveAcessoValida(exp.chNFe)) Alerta("I54", "chNFe", descricaoChave, kInvalido);
      Campo(fcDecimal4, "I55", "qExport", 0, 15, 1, exp.qExport, "Qtde Exportada");
      Gerador.EscreverTagGrupo("/exportInd", "");
    }
    Gerador.EscreverTagGrupo("/detExport", "");
  }
  AlertaLimite("I50", "detExport", kNumeroDoItem, Prod.detExport.Count(), 500);
}

// Writes one rastro group per batch entry, with a limit of 500 per item.
void TNFeW::GerarRastro(const TProd& Prod) {
  for (const auto& item : Prod.rastro) {
    const TRastroCollectionItem& rastro = *item;
    Gerador.EscreverTagGrupo("rastro", "I80");
    Campo(fcTexto, "I81", "nLote", 1, 20, 1, rastro.nLote, "Número do Lote do medicamento");
    Campo(fcDecimal3, "I82", "qLote", 0, 11, 1, rastro.qLote,
          "Quantidade de produto no Lote do medicamento");
    Campo(fcData, "I83", "dFab", 10, 10, 1, rastro.dFab, "Data de fabricação");
    Campo(fcData, "I84", "dVal", 10, 10, 1, rastro.dVal, "Data de validade");
    Campo(fcTexto, "I85", "cAgreg", 1, 20, 0, rastro.cAgreg, "Código de Agregação");
    Gerador.EscreverTagGrupo("/rastro", "");
  }
  AlertaLimite("I80", "rastro", kNumeroDoItem, Prod.rastro.Count(), 500);
}

// A blank chassi means the item is not a vehicle, so the whole group is skipped. Before 2.00, the
// cylinder and traction values use the tags CM3 and CMKG with fixed lengths of 4 and 9. J24
// through J26 are written only from 2.00.
void TNFeW::GerarVeicProd(const TveicProd& Veic) {
  if (Branco(Veic.chassi)) return;
  Gerador.EscreverTagGrupo("veicProd", "J01");
  Campo(fcTexto, "J02", "tpOp", 1, 1, 1, TipoOperacaoParaCodigo(Veic.tpOp), "Tipo da operação");
  Campo(fcTexto, "J03", "chassi", 17, 17, 1, Veic.chassi, "Número do chassi");
  Campo(fcTexto, "J04", "cCor", 1, 4, 1, Veic.cCor, "Cor do Veículo");
  Campo(fcTexto, "J05", "xCor", 1, 40, 1, Veic.xCor, "Descrição da Cor");
  Campo(fcTexto, "J06", "pot", 1, 4, 1, Veic.pot, "Potência Motor");
  if (Versao() >= 2.00)
    Campo(fcTexto, "J07", "cilin", 1, 4, 1, Veic.cilin, "Cilindradas");
  else
    Campo(fcTexto, "J07", "CM3", 4, 4, 1, Veic.cilin, "Cilindradas");
  Campo(fcTexto, "J08", "pesoL", 0, 9, 1, Veic.pesoL, "Peso Líquido (em kg)");
  Campo(fcTexto, "J09", "pesoB", 0, 9, 1, Veic.pesoB, "Peso Bruto (em kg)");
  Campo(fcTexto, "J10", "nSerie", 0, 9, 1, Veic.nSerie, "Número de série");
  Campo(fcTexto, "J11", "tpComb", 1, 2, 1, Veic.tpComb, "Tipo de combustível");
  Campo(fcTexto, "J12", "nMotor", 0, 21, 1, Veic.nMotor, "Número de Motor");
  if (Versao() >= 2.00)
    Campo(fcTexto, "J13", "CMT", 1, 9, 1, Veic.CMT, "Capacidade Máxima de Tração");
  else
    Campo(fcTexto, "J13", "CMKG", 9, 9, 1, Veic.CMT, "Capacidade Máxima de Tração");
  Campo(fcTexto, "J14", "dist", 0, 4, 1, Veic.dist, "Distância entre os eixos");
  Campo(fcInteiro, "J16", "anoMod", 0, 4, 1, Veic.anoMod, "Ano do Modelo de Fabricação");
  Campo(fcInteiro, "J17", "anoFab", 0, 4, 1, Veic.anoFab, "Ano de Fabricação");
  Campo(fcTexto, "J18", "tpPint", 0, 1, 1, Veic.tpPint, "Tipo de Pintura");
  Campo(fcInteiro, "J19", "tpVeic", 0, 2, 1, Veic.tpVeic, "Tipo de Veículo");
  Campo(fcInteiro, "J20", "espVeic", 0, 1, 1, Veic.espVeic, "Espécie de veículo");
  Campo(fcTexto, "J21", "VIN", 0, 1, 1, Veic.VIN, "Condição do VIN");
  Campo(fcTexto, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoParaCodigo(Veic.condVeic),
        "Condições do Veículo");
  Campo(fcTexto, "J23", "cMod", 0, 6, 1, Veic.cMod, "Modelo do Veículo");
  if (Versao() >= 2.00) {
    Campo(fcTexto, "J24", "cCorDENATRAN", 0, 2, 1, Veic.cCorDENATRAN, "Código da Cor DENATRAN");
    Campo(fcInteiro, "J25", "lota", 1, 3, 1, Veic.lota, "Indicador de lotação");
    Campo(fcInteiro, "J26", "tpRest", 1, 1, 1, Veic.tpRest, "Restrição");
  }
  Gerador.EscreverTagGrupo("/veicProd", "");
}

// From 4.00 each med group holds cProdANVISA and xMotivoIsencao. Below 4.00 it holds batch number,
// quantity and dates instead. vPMC is written in both cases. The limit is 1 group at 4.00 and 500
// before.
void TNFeW::GerarMed(const TProd& Prod) {
  for (const auto& item : Prod.med) {
    const TmedCollectionItem& med = *item;
    Gerador.EscreverTagGrupo("med", "K01");
    if (Versao() >= 4.00) {
      const char* descricao = "Código de Produto da ANVISA";
      Campo(fcTexto, "K01a", "cProdANVISA", 6, 13, 1, med.cProdANVISA, descricao);
      // The minimum length is 6, so a 6-character value passes only when it equals "ISENTO". For
      // example, "123456" raises an alert, while a 7-character code does not.
      if (TamanhoNativeString(med.cProdANVISA) == 6 && med.cProdANVISA != "ISENTO")
        Alerta("K01a", "cProdANVISA", descricao, "Valor inválido.");
      Campo(fcTexto, "K01b", "xMotivoIsencao", 1, 255, 0, med.xMotivoIsencao, descricao);
    } else {
      Campo(fcTexto, "K02", "nLote", 1, 20, 1, med.nLote, "Número do Lote do medicamento");
      Campo(fcDecimal3, "K03", "qLote", 0, 11, 1, med.qLote,
            "Quantidade de produto no Lote do medicamento");
      Campo(fcData, "K04", "dFab", 10, 10, 1, med.dFab, "Data de fabricação");
      Campo(fcData, "K05", "dVal", 10, 10, 1, med.dVal, "Data de validade");
    }
    Campo(fcDecimal2, "K06", "vPMC", 0, 15, 1, med.vPMC, "Preço Máximo ao Consumidor");
    Gerador.EscreverTagGrupo("/med", "");
  }
  AlertaLimite("K01", "med", kNumeroDoItem, Prod.med.Count(), Versao() >= 4.00 ? 1 : 500);
}

// Writes one arma group per firearm entry, with a limit of 500 per item.
void TNFeW::GerarArma(const TProd& Prod) {
  for (const auto& item : Prod.arma) {
    const TarmaCollectionItem& arma = *item;
    Gerador.EscreverTagGrupo("arma", "L01");
    Campo(fcTexto, "L02", "tpArma", 1, 1, 1, TipoArmaParaCodigo(arma.tpArma),
          "Indicador do tipo de arma de fogo");
    Campo(fcTexto, "L03", "nSerie", 1, 15, 1, arma.nSerie, "Número de série");
    Campo(fcTexto, "L04", "nCano", 1, 15, 1, arma.nCano, "Numero de série do cano");
    Campo(fcTexto, "L05", "descr", 1, 256, 1, arma.descr, "Descrição completa");
    Gerador.EscreverTagGrupo("/arma", "");
  }
  AlertaLimite("L01", "arma", kNumeroDoItem, Prod.arma.Count(), 500);
}
}  // namespace orv

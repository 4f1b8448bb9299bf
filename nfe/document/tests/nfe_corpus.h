// Builders of complete notes for the schema corpus and the benchmark: an
// NFC-e as the point of sale makes it and an NF-e with a recipient.
#pragma once
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "nfe/document/nfe.h"

namespace orv::corpus {

inline Currency Valor(int64_t centavos) { return Currency::FromRaw(centavos * 100); }

inline void PreencherEmitente(TNFe& nfe) {
  // Several corpus cases repeat this document number by value, for the carrier, the pickup place
  // and the technical contact. Changing it here does not change them.
  nfe.emit.CNPJCPF = "11222333000181";
  nfe.emit.xNome = "MERCADINHO BOM PRECO LTDA";
  nfe.emit.xFant = "BOM PRECO";
  nfe.emit.enderEmit.xLgr = "RUA DAS FLORES";
  nfe.emit.enderEmit.nro = "100";
  nfe.emit.enderEmit.xBairro = "CENTRO";
  nfe.emit.enderEmit.cMun = 3550308;
  nfe.emit.enderEmit.xMun = "SAO PAULO";
  nfe.emit.enderEmit.UF = "SP";
  nfe.emit.enderEmit.CEP = 1001000;
  nfe.emit.enderEmit.fone = "1133334444";
  nfe.emit.IE = "111111111111";
}

inline void PreencherIde(TNFe& nfe, int32_t modelo) {
  nfe.infNFe.versao = 4.00;
  nfe.ide.cUF = 35;
  nfe.ide.cNF = 10203040;
  nfe.ide.natOp = "VENDA DE MERCADORIA";
  nfe.ide.mod = modelo;
  nfe.ide.serie = 1;
  nfe.ide.nNF = 1234;
  // The emission time is fixed, so the access key that ChaveDaNota builds from it is the same on
  // every run.
  nfe.ide.dhEmi = EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
  nfe.ide.tpNF = tnSaida;
  nfe.ide.idDest = ldoInterna;
  nfe.ide.cMunFG = 3550308;
  // Model 65 gets NFC-e printing and a final consumer; any other model gets portrait printing and
  // a normal consumer.
  nfe.ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
  nfe.ide.tpEmis = teNormal;
  nfe.ide.tpAmb = taProducao;
  nfe.ide.finNFe = fnNormal;
  nfe.ide.indFinal = modelo == 65 ? ocfConsumidorFinal : ocfNormal;
  nfe.ide.indPres = presPresencial;
  nfe.ide.procEmi = aeAplicativoContribuinte;
  nfe.ide.verProc = "Orvelin 1.0";
}

// Item n of a sale: a product with its commercial and taxable data.
inline TDetCollectionItem& IncluirProduto(TNFe& nfe, int32_t n) {
  // IncluirItem hands back the new item; n only names and numbers it, and items are not checked
  // for duplicate numbers here.
  TDetCollectionItem& det = nfe.det.IncluirItem();
  det.prod.nItem = n;
  det.prod.cProd = "P" + std::to_string(n);
  det.prod.cEAN = "7891000315507";
  det.prod.xProd = "PRODUTO " + std::to_string(n);
  det.prod.NCM = "09012100";
  det.prod.CFOP = nfe.ide.mod == 65 ? "5102" : "5101";
  det.prod.uCom = "UN";
  det.prod.qCom = 2;
  det.prod.vUnCom = 12.5;
  // 25.00 is qCom 2 times vUnCom 12.5; the taxable quantity and unit price repeat the commercial
  // ones, so the same total holds.
  det.prod.vProd = Valor(2500);
  det.prod.cEANTrib = "7891000315507";
  det.prod.uTrib = "UN";
  det.prod.qTrib = 2;
  det.prod.vUnTrib = 12.5;
  det.imposto.vTotTrib = Valor(350);
  det.imposto.PIS.CST = pis01;
  det.imposto.PIS.vBC = Valor(2500);
  // With base 25.00, the PIS rate's raw 16500 yields 0.4125, which is stored as 0.41. The COFINS
  // raw 76000 yields exactly 1.90.
  det.imposto.PIS.pPIS = Currency::FromRaw(16500);
  det.imposto.PIS.vPIS = Valor(41);
  det.imposto.COFINS.CST = cof01;
  det.imposto.COFINS.vBC = Valor(2500);
  det.imposto.COFINS.pCOFINS = Currency::FromRaw(76000);
  det.imposto.COFINS.vCOFINS = Valor(190);
  return det;
}

inline void PreencherTotais(TNFe& nfe) {
  Currency produtos;
  for (const auto& det : nfe.det) produtos += det->prod.vProd;
  // With the builders' two items, vProd and vNF are both 50.00. vNF equals vProd because no
  // freight, insurance, discount or other charge is set here.
  nfe.total.ICMSTot.vProd = produtos;
  nfe.total.ICMSTot.vNF = produtos;
}

// An NFC-e of a Simples Nacional shop (CSOSN 102), paid in cash with change.
inline void NotaNFCe(TNFe& nfe, int32_t itens) {
  // The ide comes first, because IncluirProduto reads the model from it.
  PreencherIde(nfe, 65);
  PreencherEmitente(nfe);
  nfe.emit.CRT = rtSimplesNacional;
  for (int32_t n = 1; n <= itens; ++n) {
    TDetCollectionItem& det = IncluirProduto(nfe, n);
    // These overwrite the CST 01 that IncluirProduto gave PIS and COFINS; their base, rate and
    // value are kept.
    det.imposto.ICMS.CSOSN = csosn102;
    det.imposto.PIS.CST = pis99;
    det.imposto.COFINS.CST = cof99;
  }
  // Totals are filled only after every item is added, so the sum covers them all.
  PreencherTotais(nfe);
  nfe.transp.modFrete = mfSemFrete;
  TpagCollectionItem& pag = nfe.pag.IncluirItem();
  pag.tPag = mpDinheiro;
  // Paying vNF plus 5.00 with 5.00 change makes payments minus change equal vNF. It also keeps
  // payments at or above vNF, so rules 865, 866 and 869 pass. With two items that is 55.00 paid
  // for 50.00.
  pag.vPag = nfe.total.ICMSTot.vNF + Valor(500);
  nfe.pag.vTroco = Valor(500);
  nfe.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
}

// An NF-e of a normal-regime issuer (CST 00) to a company in the same state.
inline void NotaNFe(TNFe& nfe, int32_t itens) {
  PreencherIde(nfe, 55);
  PreencherEmitente(nfe);
  nfe.emit.CRT = rtRegimeNormal;
  nfe.dest.CNPJCPF = "99888777000100";
  nfe.dest.xNome = "CLIENTE ATACADO LTDA";
  nfe.dest.enderDest.xLgr = "AVENIDA BRASIL";
  nfe.dest.enderDest.nro = "2000";
  nfe.dest.enderDest.xBairro = "JARDIM";
  nfe.dest.enderDest.cMun = 3509502;
  nfe.dest.enderDest.xMun = "CAMPINAS";
  nfe.dest.enderDest.UF = "SP";
  nfe.dest.enderDest.CEP = 13010000;
  nfe.dest.indIEDest = cdContribuinte;
  nfe.dest.IE = "244000000112";
  for (int32_t n = 1; n <= itens; ++n) {
    TICMS& icms = IncluirProduto(nfe, n).imposto.ICMS;
    icms.CST = cst00;
    icms.modBC = mbValorOperacao;
    icms.vBC = Valor(2500);
    // A rate of raw 180000 on a base of 25.00 gives the 4.50 set as vICMS.
    icms.pICMS = Currency::FromRaw(180000);
    icms.vICMS = Valor(450);
  }
  PreencherTotais(nfe);
  nfe.transp.modFrete = mfContaEmitente;
  TpagCollectionItem& pag = nfe.pag.IncluirItem();
  pag.indPag = ipPrazo;
  pag.tPag = mpBoletoBancario;
  // One payment of exactly vNF, so no change is needed and vTroco is left as it was.
  pag.vPag = nfe.total.ICMSTot.vNF;
}

// The key the writer will build for the note.
inline std::string ChaveDaNota(const TNFe& nfe) {
  // The key reads only ide fields and the emitter's document number, so it needs PreencherIde and
  // PreencherEmitente first. A later change to those fields makes an earlier key stale.
  return MontarChaveAcessoDFe(nfe.ide.cUF, nfe.ide.dhEmi, nfe.emit.CNPJCPF, nfe.ide.mod,
                              nfe.ide.serie, nfe.ide.nNF, 1, nfe.ide.cNF, -1);
}

// The online QR code of an NFC-e (version 2), with a made-up hash.
inline void PreencherQRCode(TNFe& nfe) {
  // tpAmb is read at call time, so call this after any case switches the environment; the hash
  // part is a fixed text.
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/"
                          "Paginas/ConsultaQRCode.aspx?p=" +
                          ChaveDaNota(nfe) + "|2|" + TipoAmbienteParaCodigo(nfe.ide.tpAmb) +
                          "|1|0123456789ABCDEF0123456789ABCDEF01234567";
}

// Signature values that only have the right shape.
inline void AssinaturaFicticia(TNFe& nfe) {
  // These texts are constant and do not depend on the note, so every case carries the same
  // signature values.
  nfe.Signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  nfe.Signature.SignatureValue = "QUJDREVGR0g=";
  nfe.Signature.X509Certificate = "TUlJQ0VydGlmaWNhZG8=";
}

}  // namespace orv::corpus

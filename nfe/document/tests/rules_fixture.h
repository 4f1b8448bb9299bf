// Notes that pass every rejection rule, the fixed clock they are checked
// against, and the run that gives the error text.
#pragma once
#include <string>
#include <vector>

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "nfe/document/nfe.h"
#include "nfe/document/rules/business_rules.h"

namespace orv::teste {

// The checks run at this moment; the authority receives five minutes later.
inline const TDateTime kAgoraRegras = EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
inline constexpr double kMinuto = 1.0 / (24 * 60);

inline Currency Valor(double v) { return Currency::FromDouble(v); }

// The key of the note's own fields, so 253 passes.
inline void AtualizarChave(TNFe& nfe) {
  nfe.infNFe.Id = "NFe" + MontarChaveAcessoDFe(nfe.ide.cUF, nfe.ide.dhEmi, nfe.emit.CNPJCPF,
                                               nfe.ide.mod, nfe.ide.serie, nfe.ide.nNF,
                                               static_cast<int32_t>(nfe.ide.tpEmis) + 1,
                                               nfe.ide.cNF, -1);
}

inline void PreencherEmitente(TNFe& nfe) {
  nfe.emit.CNPJCPF = "11222333000181";
  nfe.emit.xNome = "LOJA TESTE LTDA";
  nfe.emit.enderEmit.xLgr = "RUA A";
  nfe.emit.enderEmit.nro = "10";
  nfe.emit.enderEmit.xBairro = "CENTRO";
  nfe.emit.enderEmit.cMun = 3550308;
  nfe.emit.enderEmit.xMun = "SAO PAULO";
  nfe.emit.enderEmit.UF = "SP";
  nfe.emit.IE = "110.042.490.114";
  nfe.emit.CRT = rtSimplesNacional;
}

// One item of 2 x 5.50 under the Simples Nacional, no GTIN.
inline TDetCollectionItem& IncluirItem(TNFe& nfe) {
  TDetCollectionItem& det = nfe.det.IncluirItem();
  det.prod.nItem = nfe.det.Count();
  det.prod.cProd = "001";
  det.prod.cEAN = "SEM GTIN";
  det.prod.xProd = "CAFE";
  det.prod.NCM = "09012100";
  det.prod.CFOP = "5102";
  det.prod.uCom = "UN";
  det.prod.qCom = 2;
  det.prod.vUnCom = 5.5;
  det.prod.vProd = Valor(11);
  det.prod.cEANTrib = "SEM GTIN";
  det.prod.uTrib = "UN";
  det.prod.qTrib = 2;
  det.prod.vUnTrib = 5.5;
  det.imposto.ICMS.CSOSN = csosn102;
  det.imposto.ICMS.CST = cstSN;
  return det;
}

inline void PreencherIdentificacao(TNFe& nfe, int32_t modelo) {
  nfe.infNFe.versao = 4.00;
  nfe.ide.cUF = 35;
  nfe.ide.cNF = 30571922;
  nfe.ide.natOp = "VENDA";
  nfe.ide.mod = modelo;
  nfe.ide.serie = 1;
  nfe.ide.nNF = 42;
  nfe.ide.dhEmi = kAgoraRegras - kMinuto;
  nfe.ide.tpNF = tnSaida;
  nfe.ide.idDest = ldoInterna;
  nfe.ide.cMunFG = 3550308;
  nfe.ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
  nfe.ide.tpEmis = teNormal;
  nfe.ide.tpAmb = taHomologacao;
  nfe.ide.finNFe = fnNormal;
  nfe.ide.indFinal = ocfConsumidorFinal;
  nfe.ide.indPres = presPresencial;
  nfe.ide.procEmi = aeAplicativoContribuinte;
  nfe.ide.verProc = "Orvelin 1.0";
}

// A consumer note of one item paid in cash.
inline void PreencherNFCeValida(TNFe& nfe) {
  PreencherIdentificacao(nfe, 65);
  PreencherEmitente(nfe);
  nfe.dest.indIEDest = cdNaoContribuinte;
  IncluirItem(nfe);
  nfe.total.ICMSTot.vProd = Valor(11);
  nfe.total.ICMSTot.vNF = Valor(11);
  nfe.transp.modFrete = mfSemFrete;
  TpagCollectionItem& pag = nfe.pag.IncluirItem();
  pag.tPag = mpDinheiro;
  pag.vPag = Valor(11);
  AtualizarChave(nfe);
}

// A goods note of one item to a company in the same state, billed in one
// instalment due in 30 days.
inline void PreencherNFeValida(TNFe& nfe) {
  PreencherIdentificacao(nfe, 55);
  nfe.ide.indFinal = ocfNormal;
  PreencherEmitente(nfe);
  nfe.dest.CNPJCPF = "11444777000161";
  nfe.dest.xNome = "CLIENTE LTDA";
  nfe.dest.enderDest.xLgr = "RUA B";
  nfe.dest.enderDest.nro = "20";
  nfe.dest.enderDest.cMun = 3550308;
  nfe.dest.enderDest.xMun = "SAO PAULO";
  nfe.dest.enderDest.UF = "SP";
  nfe.dest.indIEDest = cdNaoContribuinte;
  IncluirItem(nfe);
  nfe.total.ICMSTot.vProd = Valor(11);
  nfe.total.ICMSTot.vNF = Valor(11);
  nfe.transp.modFrete = mfSemFrete;
  nfe.cobr.fat.nFat = "42";
  nfe.cobr.fat.vOrig = Valor(11);
  nfe.cobr.fat.vLiq = Valor(11);
  TDupCollectionItem& dup = nfe.cobr.dup.IncluirItem();
  dup.nDup = "001";
  dup.dVenc = DateOf(nfe.ide.dhEmi) + 30;
  dup.vDup = Valor(11);
  TpagCollectionItem& pag = nfe.pag.IncluirItem();
  pag.tPag = mpBoletoBancario;
  pag.vPag = Valor(11);
  AtualizarChave(nfe);
}

// The settings that match the notes above, and the fixed clock.
inline TContextoRegrasNegocio ContextoRegras() {
  TContextoRegrasNegocio c;
  c.UFCodigo = 35;
  c.Ambiente = taHomologacao;
  c.FormaEmissao = teNormal;
  c.ChaveConfere = true;
  c.Agora = [] { return kAgoraRegras; };
  return c;
}

inline std::string CabecalhoErros(const TNFe& nfe) {
  return "Erro(s) nas Regras de negócios da nota: " + std::to_string(nfe.ide.nNF) + "\r\n";
}

// The error text a run gives when exactly these messages fail, in order.
inline std::string ErrosEsperados(const TNFe& nfe, const std::vector<std::string>& mensagens) {
  if (mensagens.empty()) return "";
  std::string texto = CabecalhoErros(nfe);
  for (const std::string& m : mensagens) texto += m + "\r\n";
  return texto;
}

}  // namespace orv::teste

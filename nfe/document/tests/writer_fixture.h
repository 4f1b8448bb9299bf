// A small valid note and helpers to look into the writer's output.
#pragma once
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/util/date_time.h"
#include "nfe/document/nfe.h"
#include "nfe/document/writer/nfe_writer.h"

namespace orv::teste {

// A version 4.00 NFC-e of one item, issued in São Paulo, homologation off.
inline void PreencherNFCe(TNFe& nfe) {
  nfe.infNFe.versao = 4.00;
  nfe.ide.cUF = 35;
  nfe.ide.cNF = 12345678;
  nfe.ide.natOp = "VENDA";
  nfe.ide.mod = 65;
  nfe.ide.serie = 1;
  nfe.ide.nNF = 42;
  nfe.ide.dhEmi = EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
  nfe.ide.tpNF = tnSaida;
  nfe.ide.idDest = ldoInterna;
  nfe.ide.cMunFG = 3550308;
  nfe.ide.tpImp = tiNFCe;
  nfe.ide.tpEmis = teNormal;
  nfe.ide.tpAmb = taProducao;
  nfe.ide.finNFe = fnNormal;
  nfe.ide.indFinal = ocfConsumidorFinal;
  nfe.ide.indPres = presPresencial;
  nfe.ide.procEmi = aeAplicativoContribuinte;
  nfe.ide.verProc = "Orvelin 1.0";
  nfe.emit.CNPJCPF = "11222333000181";
  nfe.emit.xNome = "LOJA TESTE LTDA";
  nfe.emit.enderEmit.xLgr = "RUA A";
  nfe.emit.enderEmit.nro = "10";
  nfe.emit.enderEmit.xBairro = "CENTRO";
  nfe.emit.enderEmit.cMun = 3550308;
  nfe.emit.enderEmit.xMun = "SAO PAULO";
  nfe.emit.enderEmit.UF = "SP";
  nfe.emit.enderEmit.CEP = 1001000;
  nfe.emit.IE = "111.111.111.111";
  nfe.emit.CRT = rtSimplesNacional;
  TDetCollectionItem& det = nfe.det.IncluirItem();
  det.prod.nItem = 1;
  det.prod.cProd = "001";
  det.prod.xProd = "CAFE";
  det.prod.NCM = "09012100";
  det.prod.CFOP = "5102";
  det.prod.uCom = "UN";
  det.prod.qCom = 2;
  det.prod.vUnCom = 5.5;
  det.prod.vProd = Currency::FromRaw(110000);
  det.prod.uTrib = "UN";
  det.prod.qTrib = 2;
  det.prod.vUnTrib = 5.5;
  det.imposto.ICMS.CSOSN = csosn102;
}

// The text between the first "<tag" ... "</tag>" (both included); empty when absent.
inline std::string Trecho(const std::string& xml, const std::string& tag) {
  const size_t ini = xml.find("<" + tag);
  if (ini == std::string::npos) return "";
  const size_t fim = xml.find("</" + tag + ">", ini);
  if (fim == std::string::npos) return "";
  return xml.substr(ini, fim + tag.size() + 3 - ini);
}

// Alerts whose text holds `parte` (such as "ID:G07/cMun").
inline int AlertasCom(const TNFeW& w, const std::string& parte) {
  int n = 0;
  for (const std::string& a : w.Gerador.ListaDeAlertas.Strings)
    if (a.find(parte) != std::string::npos) ++n;
  return n;
}

inline int Contar(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// A test with the note above and its writer.
class EscritorTeste : public ::testing::Test {
 protected:
  EscritorTeste() { PreencherNFCe(nfe); }
  std::string Escrever() {
    ok = w.WriteNFeXml();
    return w.Gerador.ArquivoFormatoXML;
  }
  std::string Grupo(const std::string& tag) { return Trecho(Escrever(), tag); }
  TNFe nfe;
  TNFeW w{nfe};
  bool ok = false;
};

}  // namespace orv::teste

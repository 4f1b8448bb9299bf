// nfe/services/tests/notes_fixture.h - notes of the corpus, signed with the
// test PKI's e-CNPJ, in a list owned by the test, and an NF-e component on
// the SEFAZ stand-in.
#pragma once
#include <string>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/tests/component_test_util.h"
#include "dfe/tests/dfe_test_util.h"
#include "foundation/util/fast_replace.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/tests/nfe_corpus.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv::teste {

// A note of the corpus in homologation, numbered nNF: a key of its own.
inline void NotaDoCorpus(NotaFiscal& nota, TpcnModeloDF modelo, int32_t nNF) {
  if (modelo == moNFCe)
    corpus::NotaNFCe(nota.NFe, 1);
  else
    corpus::NotaNFe(nota.NFe, 1);
  nota.NFe.ide.tpAmb = taHomologacao;
  nota.NFe.ide.nNF = nNF;
}

// The component, its list of notes and a folder for its files, on the
// stand-in (started once per suite).
class TServicosNaSefaz : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sefaz = new TSefazSimulada; }
  static void TearDownTestSuite() {
    delete sefaz;
    sefaz = nullptr;
  }

  explicit TServicosNaSefaz(TpcnModeloDF modelo = moNFCe) {
    nfe.Configuracoes().Geral().SetModeloDF(modelo);
    sefaz->Configurar(nfe);
    nfe.Configuracoes().Arquivos().SetPathSalvar(pasta.Caminho());
    nfe.Configuracoes().Arquivos().PathNFe = pasta.Caminho();
  }

  // A new signed note; each gets its own number, so its own key.
  NotaFiscal& NotaAssinada(TpcnModeloDF modelo) {
    NotaFiscal& nota = notas.NovaNota();
    NotaDoCorpus(nota, modelo, ++numero);
    nota.AssinarNota();
    return nota;
  }

  // The stand-in's path of a service of the table.
  static std::string Caminho(TLayOut layout) { return "/ws/" + LayOutParaServico(layout); }
  // The services table with one service moved to another path.
  void MudarCaminho(TLayOut layout, const std::string& sufixo) {
    const std::string url = sefaz->URLServico(LayOutParaServico(layout));
    nfe.UsarTabelaServicos(FastStringReplace(sefaz->TabelaServicos("SP"), url + "\r\n",
                                             url + sufixo + "\r\n", {rfReplaceAll}));
  }

  static TSefazSimulada* sefaz;
  static inline int32_t numero = 100;
  TFusoFixo fuso;
  TPastaTemporaria pasta;
  TNFeTeste nfe;
  TNotasFiscais& notas = nfe.ListaNotas();
};
inline TSefazSimulada* TServicosNaSefaz::sefaz = nullptr;

// The SOAP answer of the stand-in's shape around a message.
inline std::string EnvelopeResposta(const std::string& servico, const std::string& mensagem) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" +
         servico + "\">" + mensagem + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

inline TRespostaServidor RespostaSoap(const std::string& servico, const std::string& mensagem) {
  return {200, EnvelopeResposta(servico, mensagem),
          {{"Content-Type", "application/soap+xml; charset=utf-8"}}};
}

}  // namespace orv::teste

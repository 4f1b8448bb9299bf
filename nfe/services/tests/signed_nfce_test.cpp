// A signed NFC-e gets its QR-code supplement without the note being written
// twice: the signed text, the alerts and the file name must be what a whole
// new writing of the same signed note gives, for each form the supplement and
// the document can take.
#include <gtest/gtest.h>

#include <functional>

#include "dfe/configuration/web_services_conf.h"
#include "nfe/document/tests/nfe_corpus.h"
#include "dfe/tests/dfe_test_util.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::TNFeTeste;

// A services table giving both SP environments these NFC-e addresses.
std::string TabelaNFCe(const std::string& qrCode, const std::string& consulta) {
  std::string tabela;
  for (const char* ambiente : {"H", "P"})
    tabela += std::string("[NFCe_SP_") + ambiente + "]\nURL-QRCode=" + qrCode +
              "\nURL-ConsultaNFCe=" + consulta + "\n";
  return tabela;
}

// Query strings that hold the characters XML escapes.
const std::string kTabelaComCaracteresEspeciais = TabelaNFCe(
    "https://qr.exemplo.br/nfce?origem=pdv&loja=<1>", "https://consulta.exemplo.br/nfce?a=1&b='2'");

// The component signing with the test PKI's e-CNPJ, with a CSC.
void Configurar(TNFeTeste& nfe) {
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
  nfe.Configuracoes().Geral().SetIdCSC("1");
  nfe.Configuracoes().Geral().SetCSC("SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES");
  nfe.UsarCertificadoTeste();
}

TEST(NFCeAssinada, SuplementoComoNumaEscritaInteira) {
  struct Caso {
    const char* oque;
    std::function<void(TNFeTeste&, NotaFiscal&)> preparar;
    const char* formaDoQRCode;  // what the signed text must hold
  };
  const Caso casos[] = {
      {"versão 2, homologação, consumidor com CPF",
       [](TNFeTeste& nfe, NotaFiscal& n) {
         nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
         n.NFe.ide.tpAmb = taHomologacao;
         n.NFe.dest.CNPJCPF = "52998224725";
       },
       "</infNFe><infNFeSupl><qrCode>https://www.homologacao.nfce.fazenda.sp.gov.br/"},
      {"versão 1, produção, sem consumidor",
       [](TNFeTeste& nfe, NotaFiscal& n) {
         nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
         n.NFe.ide.tpAmb = taProducao;
       },
       "</infNFe><infNFeSupl><qrCode><![CDATA[https://www.nfce.fazenda.sp.gov.br/"},
      {"versão 1, consumidor estrangeiro",
       [](TNFeTeste& nfe, NotaFiscal& n) {
         nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
         n.NFe.dest.idEstrangeiro = "AB-1234";
         n.NFe.dest.xNome = "JOHN O'BRIEN & SONS";
       },
       "&cDest=AB-1234&"},
      {"endereços com caracteres que o XML escapa, versão 2",
       [](TNFeTeste& nfe, NotaFiscal&) { nfe.UsarTabelaServicos(kTabelaComCaracteresEspeciais); },
       "<qrCode>https://qr.exemplo.br/nfce?origem=pdv&loja=<1>?p="},
      {"endereços com caracteres que o XML escapa, versão 1",
       [](TNFeTeste& nfe, NotaFiscal&) {
         nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
         nfe.UsarTabelaServicos(kTabelaComCaracteresEspeciais);
       },
       "<qrCode><![CDATA[https://qr.exemplo.br/nfce?origem=pdv&loja=<1>&chNFe="},
      {"XML identado",
       [](TNFeTeste& nfe, NotaFiscal&) { nfe.Configuracoes().Geral().IdentarXML = true; },
       "</infNFe>\r\n   <infNFeSupl>\r\n      <qrCode>"},
      {"quebra de linha própria num texto da nota",
       [](TNFeTeste& nfe, NotaFiscal& n) {
         nfe.Configuracoes().WebServices().QuebradeLinha = ";";
         n.NFe.infAdic.infCpl = "PRIMEIRA LINHA\nSEGUNDA LINHA";
       },
       "<infCpl>PRIMEIRA LINHA;SEGUNDA LINHA</infCpl>"},
      // urlChave beyond its 85 characters, and an alert inside infNFe: the
      // alerts keep the order and the paths of a whole writing, also when the
      // text signed again held a supplement with its own alerts.
      {"alertas dentro e depois do elemento assinado, assinada de novo dentro de nfeProc",
       [](TNFeTeste& nfe, NotaFiscal& n) {
         nfe.UsarTabelaServicos(TabelaNFCe("https://qr.exemplo.br/nfce",
                                           "https://" + std::string(90, 'c') + ".br"));
         n.NFe.emit.xFant = std::string(70, 'F');
         n.NFe.procNFe.nProt = "135240000000001";
         n.AssinarNota();
         nfe.Configuracoes().Geral().SetCSC("OUTRO-CODIGO-CSC-CONTRIBUINTE-36-CARACTER");
       },
       "<urlChave>https://cccc"},
      {"nota dentro de nfeProc",
       [](TNFeTeste&, NotaFiscal& n) { n.NFe.procNFe.nProt = "135240000000001"; },
       "</Signature></NFe><protNFe"},
      // The text signed again carries the former supplement and signature.
      {"assinada de novo com outro CSC",
       [](TNFeTeste& nfe, NotaFiscal& n) {
         n.AssinarNota();
         nfe.Configuracoes().Geral().SetCSC("OUTRO-CODIGO-CSC-CONTRIBUINTE-36-CARACTER");
       },
       "</infNFe><infNFeSupl>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.oque);
    teste::TFusoFixo fuso;
    TNFeTeste nfe;
    Configurar(nfe);
    NotaFiscal& n = nfe.ListaNotas().NovaNota();
    corpus::NotaNFCe(n.NFe, 2);
    n.NomeArquivo = "/notas/nota.xml";
    caso.preparar(nfe, n);
    const std::string qrAntes = n.NFe.infNFeSupl.qrCode;
    n.AssinarNota();
    ASSERT_FALSE(n.XmlAssinado.empty());
    ASSERT_NE(n.NFe.infNFeSupl.qrCode, qrAntes);
    EXPECT_NE(n.XmlAssinado.find(caso.formaDoQRCode), std::string::npos) << n.XmlAssinado;
    const std::string assinado = n.XmlAssinado, original = n.XmlOriginal, alertas = n.Alertas,
                      arquivo = n.NomeArquivo;
    n.RegerarXml();
    EXPECT_EQ(assinado, n.XmlAssinado);
    EXPECT_EQ(original, n.XmlOriginal);
    EXPECT_EQ(alertas, n.Alertas);
    EXPECT_EQ(arquivo, n.NomeArquivo);
  }
}

}  // namespace
}  // namespace orv

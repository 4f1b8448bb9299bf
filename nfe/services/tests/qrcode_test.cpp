// The NFC-e QR code and consultation address, each digest checked against
// the openssl command.
#include <stdio.h>

#include <gtest/gtest.h>

#include "dfe/tests/component_test_util.h"
#include "dfe/tests/dfe_test_util.h"
#include "foundation/util/date_time.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/qrcode/nfce_qrcode.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::TNFeTeste;

// `printf '%s' "$texto" | openssl dgst -sha1`, in upper case.
std::string Sha1PeloOpenSSL(const std::string& texto) {
  teste::TPastaTemporaria pasta;
  teste::GravarArquivo(pasta / "texto", texto);
  // The -r option puts the digest first on the line; the path is quoted for the shell.
  FILE* saida = popen(("openssl dgst -sha1 -r '" + (pasta / "texto") + "'").c_str(), "r");
  // Zeroed, so a failed read leaves an empty string rather than garbage.
  char linha[128] = {};
  const bool lido = saida && fgets(linha, sizeof linha, saida);
  if (saida) pclose(saida);
  EXPECT_TRUE(lido);
  // SHA-1 is 160 bits, 40 hex digits, taken from the start of the line and upper-cased to match
  // the component's output.
  return UpperCase(std::string(linha).substr(0, 40));
}

// The CSC appended to the parameters before every digest here.
const char kCSCManual[] = "SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES";
// Hexadecimal forms of "2026-12-07T10:00:00-03:00" and of the manual's digest
// "yzGYhUx1/XYYzksWB+fPR3Qc50c=".
const char kDhEmiHex[] = "323032362d31322d30375431303a30303a30302d30333a3030";
const char kDigValHex[] = "797a4759685578312f5859597a6b7357422b6650523351633530633d";

class QRCodeNFCe : public ::testing::Test {
 protected:
  // NFC-e model with CSC id "1"; that id appears as the last field of version 2 parameters and,
  // padded to six digits, as cIdToken in version 1.
  QRCodeNFCe() {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.Configuracoes().Geral().SetIdCSC("1");
    nfe.Configuracoes().Geral().SetCSC(kCSCManual);
  }
  std::string QRCode(int32_t cUF, TpcnTipoAmbiente amb, const std::string& chave,
                     const std::string& dest, double versao, TDateTime emissao = 0) {
    // Fixed total 60.9, ICMS 1.8 and digest; an emission of 0 means kEmissao.
    return nfe.MontarURLQRCode(cUF, amb, chave, dest, emissao ? emissao : kEmissao,
                               Currency::FromDouble(60.9), Currency::FromDouble(1.8),
                               "yzGYhUx1/XYYzksWB+fPR3Qc50c=", versao);
  }
  // Local 10:00 on 2026-12-07, which with the -03:00 zone is the text behind kDhEmiHex.
  const TDateTime kEmissao = EncodeDateTime(2026, 12, 7, 10, 0, 0, 0);
  teste::TFusoFixo fuso;  // -03:00
  TNFeTeste nfe;
};

TEST_F(QRCodeNFCe, Versao2OnlineReproduzOExemploNacional) {
  const std::string chave = "28170800156225000131650110000151341562040824";
  // Online version 2 fields: key, version 2, environment 1, CSC id 1, then the digest.
  EXPECT_EQ(QRCode(28, taProducao, chave, "", 4.00),
            "http://www.nfce.se.gov.br/nfce/qrcode?p=" + chave +
                "|2|1|1|DC6AE2C2B9A992BE59679AC365E29922DE6B7511");
  // Homologation: same fields, environment 2, digest of the new text.
  const std::string parametros = chave + "|2|2|1";
  // The recipient is passed but never appears in version 2 parameters; only the environment
  // changes to 2.
  EXPECT_EQ(QRCode(28, taHomologacao, chave, "11222333000181", 4.00),
            "http://www.hom.nfe.se.gov.br/nfce/qrcode?p=" + parametros + "|" +
                Sha1PeloOpenSSL(parametros + kCSCManual));
}

TEST_F(QRCodeNFCe, Versao2OfflineAcrescentaDiaValorEDigest) {
  // The national manual's offline example writes the digest's hexadecimal
  // form in lower case; outside the states 35, 41 and 50 (this one is 28) it
  // is written in upper case here, so only the case of that field differs.
  const std::string chave = "28170800156225000131650110000151349562040824";
  // Only the key differs from the online case: its emission-type digit is 9. Added fields: day of
  // emission "02", total "60.90" and the digest in hex.
  const std::string parametros = chave + "|2|1|02|60.90|" + UpperCase(kDigValHex) + "|1";
  EXPECT_EQ(QRCode(28, taProducao, chave, "", 4.00, EncodeDateTime(2017, 8, 2, 9, 0, 0, 0)),
            "http://www.nfce.se.gov.br/nfce/qrcode?p=" + parametros + "|" +
                Sha1PeloOpenSSL(parametros + kCSCManual));
}

TEST_F(QRCodeNFCe, Versao1ComHexadecimalMinusculoSoNosEstados35_41_50) {
  const std::string chave = "35170800156225000131650110000151341562040824";
  // States 35, 41 and 50 write the hex fields in lower case; 31 stands for every other state, in
  // upper case.
  for (int32_t cUF : {35, 41, 50, 31}) {
    const bool minusculo = cUF != 31;
    // Version 1 parameters: nVersao=100, the trimmed recipient as cDest, emission time and digest
    // in hex, and cIdToken "000001" from CSC id "1".
    const std::string parametros =
        "chNFe=" + chave + "&nVersao=100&tpAmb=2&cDest=11222333000181&dhEmi=" +
        (minusculo ? std::string(kDhEmiHex) : UpperCase(kDhEmiHex)) +
        "&vNF=60.90&vICMS=1.80&digVal=" +
        (minusculo ? std::string(kDigValHex) : UpperCase(kDigValHex)) + "&cIdToken=000001";
    // Spaces around the recipient are trimmed before it goes into cDest.
    const std::string qr = QRCode(cUF, taHomologacao, chave, " 11222333000181 ", 3.10);
    const size_t inicio = qr.find("chNFe=");
    ASSERT_NE(inicio, std::string::npos) << qr;
    // cHashQRCode is the SHA-1 of the parameters followed by the CSC.
    EXPECT_EQ(qr.substr(inicio), parametros + "&cHashQRCode=" +
                                     Sha1PeloOpenSSL(parametros + kCSCManual)) << cUF;
    // Every base address here has no query, so the parameters start after '?'.
    EXPECT_EQ(qr[inicio - 1], '?') << qr;
  }
}

TEST_F(QRCodeNFCe, EnderecosBaseComConsultaJaIniciada) {
  // The homologation QR base already ends in "?p=" and the production one already has a query.
  nfe.UsarTabelaServicos(
      "[NFCe_MG_H]\n"
      "URL-QRCode=https://qr.exemplo.br/nfce?p=\n"
      "URL-ConsultaNFCe=https://consulta.exemplo.br/nfce\n"
      "[NFCe_MG_P]\n"
      "URL-QRCode=https://qr.exemplo.br/nfce?origem=pdv\n");
  const std::string chave = "31170800156225000131650110000151341562040824";
  const std::string v2 = QRCode(31, taHomologacao, chave, "", 4.00);
  // Version 2 puts the key straight after "?p=" without repeating it.
  EXPECT_EQ(v2.rfind("https://qr.exemplo.br/nfce?p=" + chave + "|2|2|1|", 0), 0u) << v2;
  const std::string v1 = QRCode(31, taProducao, chave, "", 3.10);
  // Version 1 joins with '&' because the base already holds a query.
  EXPECT_EQ(v1.rfind("https://qr.exemplo.br/nfce?origem=pdv&chNFe=" + chave +
                         "&nVersao=100&tpAmb=1&dhEmi=",
                     0),
            0u)
      << v1;
  // No recipient means no cDest field at all.
  EXPECT_EQ(v1.find("cDest"), std::string::npos);
  // The consultation address is URL-ConsultaNFCe as written.
  EXPECT_EQ(nfe.EnderecoConsultaNFCe(31, taHomologacao, 4.00), "https://consulta.exemplo.br/nfce");
}

TEST_F(QRCodeNFCe, EstadoDesconhecidoERecusadoPelaTabela) {
  // State 99 is in no table, so an exception is thrown instead of an empty address.
  EXPECT_THROW(nfe.EnderecoConsultaNFCe(99, taHomologacao, 4.00), EOrvDFeException);
  EXPECT_EQ(nfe.EnderecoConsultaNFCe(35, taHomologacao, 4.00),
            "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");
}

TEST(VersaoQRCode, EfetivaPeloLayout) {
  // Layout 3.10 lowers version 200 to 000; with 4.00, 000 becomes 100, while 100 and 200 are kept.
  EXPECT_EQ(VersaoQRCodeEfetiva(veqr200, ve310), veqr000);
  EXPECT_EQ(VersaoQRCodeEfetiva(veqr000, ve400), veqr100);
  EXPECT_EQ(VersaoQRCodeEfetiva(veqr100, ve400), veqr100);
  EXPECT_EQ(VersaoQRCodeEfetiva(veqr200, ve400), veqr200);
}

}  // namespace
}  // namespace orv

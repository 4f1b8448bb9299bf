// bench/xml_signature_bench.cpp - signs a 3-item NFC-e (about 5 KB) 1,000
// times and checks the signed note 1,000 times, in separate loops, with our
// libxml2 back-end (through the security facade, as the program does) and
// with libxmlsec1 on the same key, and prints ms per document. Signing must
// be no slower than libxmlsec1. Our check loads the document's certificate
// and releases it each time, as the back-end does.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "bench/xmlsec_signer.h"
#include "dfe/backends/xml_sign_backend.h"
#include "dfe/dfe_ssl.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/xml_html_text.h"
#include "test_support/build_paths.h"

namespace {

constexpr int kVezes = 1000;
const std::string kDados = orv::teste::PastaTestdata() + "/";
const std::string kCertificados = kDados + "certs/selfmade/";

std::string Ler(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The 2-item sample without blanks between tags, its second item copied as
// the third.
std::string NFCeDeTresItens() {
  std::string xml = std::regex_replace(Ler(kDados + "samples/nfce/nfce_unsigned_modelo_65.xml"),
                                       std::regex(">\\s+<"), "><");
  const size_t inicio = xml.find("<det nItem=\"2\"");
  const size_t fim = xml.find("</det>", inicio) + 6;
  std::string item = xml.substr(inicio, fim - inicio);
  item.replace(0, 14, "<det nItem=\"3\"");
  return xml.insert(fim, item);
}

template <typename F>
double MsPorDocumento(F f) {
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < kVezes; ++i) f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
             .count() /
         kVezes;
}

// libxmlsec1 breaks its Base64 into lines.
std::string ValorSemQuebras(const std::string& xml, const std::string& elemento) {
  return orv::ChangeLineBreak(orv::SeparaDados(xml, elemento), "");
}

}  // namespace

int main() {
  const std::string nfce = NFCeDeTresItens();
  const std::string modelo = bench::ModeloParaXmlSec(nfce);

  orv::TDFeSSL ssl;
  ssl.SetSSLCryptLib(orv::cryOpenSSL);
  ssl.SetSSLXmlSignLib(orv::xsLibXml2);
  ssl.SetArquivoPFX(kCertificados + "cert_senha_teste123.p12");
  ssl.SetSenha("teste123");
  bench::TXmlSec xmlsec(kCertificados + "key.pem", kCertificados + "cert.pem");

  std::string nosso, deles, mensagem;
  int validos = 0;
  nosso = ssl.AssinarXml(nfce, "NFe", "infNFe");  // loads the certificate and libxml2
  const double assinarNosso =
      MsPorDocumento([&] { nosso = ssl.AssinarXml(nfce, "NFe", "infNFe"); });
  const double verificarNosso = MsPorDocumento([&] {
    validos +=
        ssl.ClasseAssinaturaXml().ValidarAssinatura(nosso, mensagem, "infNFe", "", "", "", "");
  });
  deles = xmlsec.Assinar(modelo);
  const double assinarDeles = MsPorDocumento([&] { deles = xmlsec.Assinar(modelo); });
  const double verificarDeles = MsPorDocumento([&] { validos += xmlsec.Verificar(deles); });

  std::printf("NFC-e de 3 itens, %zu bytes sem assinatura, %zu assinada; %d vezes cada:\n",
              nfce.size(), nosso.size(), kVezes);
  std::printf(
      "  assinar    libxml2 (nosso) %7.3f ms   libxmlsec1 %7.3f ms   razão %.2f (meta: até 1,00)\n",
      assinarNosso, assinarDeles, assinarNosso / assinarDeles);
  std::printf("  verificar  libxml2 (nosso) %7.3f ms   libxmlsec1 %7.3f ms   razão %.2f\n",
              verificarNosso, verificarDeles, verificarNosso / verificarDeles);
  std::printf("  assinaturas válidas: %d de %d; mesmo SignatureValue: %s\n", validos, 2 * kVezes,
              ValorSemQuebras(nosso, "SignatureValue") == ValorSemQuebras(deles, "SignatureValue")
                  ? "sim"
                  : "não");
  return 0;
}

// The configuration's defaults, its setters' rules, the back-end presets and
// Assign.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/geral_conf.h"
#include "dfe/configuration/resp_tec_conf.h"
#include "dfe/dfe_ssl.h"
#include "dfe/tests/component_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/util/files.h"

namespace orv {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Defaults of a component built as-is: empty INI section and key, UF "SP" (code 35) in homologação
// (code 2), TLS 1.2, five tries 1000 ms apart, and the "OrvServicos" resource.
TEST(ConfiguracaoPadraoTest, ValoresAposCriar) {
  TOrvDFe dfe;
  const TConfiguracoes& c = dfe.Configuracoes();
  EXPECT_EQ(c.SecaoIni, "");
  EXPECT_EQ(c.ChaveCriptografiaINI, "");

  const TGeralConf& g = c.Geral();
  EXPECT_EQ(g.SSLLib(), libNone);
  EXPECT_EQ(g.SSLCryptLib(), cryNone);
  EXPECT_EQ(g.SSLHttpLib(), httpNone);
  EXPECT_EQ(g.SSLXmlSignLib(), xsNone);
  EXPECT_EQ(g.FormaEmissao, teNormal);
  EXPECT_EQ(g.FormaEmissaoCodigo(), 1);
  EXPECT_TRUE(g.Salvar);
  EXPECT_TRUE(g.ExibirErroSchema);
  // The default alert format, also the value SetFormatoAlerta falls back to when a format is
  // refused.
  EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_TRUE(g.RetirarAcentos);
  EXPECT_TRUE(g.RetirarEspacos);
  EXPECT_FALSE(g.IdentarXML);
  EXPECT_TRUE(g.ValidarDigest);

  const TWebServicesConf& w = c.WebServices();
  EXPECT_FALSE(w.Visualizar);
  EXPECT_EQ(w.UF(), "SP");
  EXPECT_EQ(w.UFCodigo(), 35);
  EXPECT_EQ(w.Ambiente, taHomologacao);
  EXPECT_EQ(w.AmbienteCodigo(), 2);
  // Concatenating the four proxy fields checks that all are empty in one comparison.
  EXPECT_EQ(w.ProxyHost() + w.ProxyPort() + w.ProxyUser() + w.ProxyPass(), "");
  EXPECT_EQ(w.AguardarConsultaRet, 0u);
  EXPECT_EQ(w.Tentativas(), 5);
  EXPECT_EQ(w.IntervaloTentativas(), 1000u);
  EXPECT_FALSE(w.AjustaAguardaConsultaRet);
  EXPECT_FALSE(w.Salvar);
  EXPECT_EQ(w.Params().Count(), 0);
  EXPECT_EQ(w.TimeOut(), 5000);
  EXPECT_FALSE(w.TimeOutPorThread());
  EXPECT_EQ(w.QuebradeLinha, "|");
  EXPECT_EQ(w.TimeZoneConf.ModoDeteccao(), tzSistema);
  EXPECT_EQ(w.TimeZoneConf.TimeZoneStr(), "");
  EXPECT_EQ(w.SSLType(), LT_TLSv1_2);
  EXPECT_EQ(w.NomeRecursoServicos, "OrvServicos");

  const TCertificadosConf& cert = c.Certificados();
  EXPECT_EQ(cert.URLPFX() + cert.ArquivoPFX() + cert.DadosPFX() + cert.NumeroSerie() + cert.Senha(), "");
  EXPECT_TRUE(cert.VerificarValidade);

  const TArquivosConf& a = c.Arquivos();
  // Folders derive from ApplicationPath and end in "/"; the services INI is named after the
  // resource.
  EXPECT_EQ(a.PathSalvar(), ApplicationPath() + "Docs/");
  EXPECT_EQ(a.PathSchemas(), ApplicationPath() + "Schemas/");
  EXPECT_EQ(a.IniServicos(), ApplicationPath() + "OrvServicos.ini");
  EXPECT_TRUE(a.Salvar);
  EXPECT_FALSE(a.AdicionarLiteral || a.SepararPorCNPJ || a.SepararPorIE || a.SepararPorModelo ||
               a.SepararPorAno || a.SepararPorMes() || a.SepararPorDia());
  EXPECT_EQ(a.OrdenacaoPath.Count(), 0);
  EXPECT_EQ(a.DownloadDFe.PathDownload, "");
  EXPECT_FALSE(a.DownloadDFe.SepararPorNome);

  EXPECT_EQ(c.RespTec().IdCSRT(), 0);
  EXPECT_EQ(c.RespTec().CSRT(), "");
}

// Without an owning component no folder defaults are made; the setter trims spaces and appends the
// final "/".
TEST(ConfiguracaoPadraoTest, PastasSemComponenteFicamVazias) {
  TConfiguracoes c;
  EXPECT_EQ(c.Arquivos().PathSalvar(), "");
  EXPECT_EQ(c.Arquivos().IniServicos(), "");
  c.Arquivos().SetPathSalvar("  /dados/xml ");
  EXPECT_EQ(c.Arquivos().PathSalvar(), "/dados/xml/");
}

// The derived configuration's resource name gives the INI file "OrvNFeServicos.ini".
TEST(ConfiguracaoPadraoTest, ConfiguracaoDerivadaTemSuasPartesESeuRecurso) {
  teste::TDFeTeste dfe;
  EXPECT_EQ(dfe.Configuracoes().SecaoIni, "NFe");
  EXPECT_EQ(dfe.Configuracoes().Arquivos().IniServicos(), ApplicationPath() + "OrvNFeServicos.ini");
  // The parts and the configuration carry their component names.
  EXPECT_EQ(dfe.Configuracoes().Geral().Name, "GeralConf");
  EXPECT_EQ(dfe.Configuracoes().Name, "Configuracoes");
}

// An owner that is not a TOrvDFe is refused in the constructor, and the owner is left with no
// child component.
TEST(ConfiguracaoPadraoTest, DonoQueNaoEhComponenteFiscal) {
  TComponent outro;
  EXPECT_THAT([&] { TConfiguracoes c(&outro); },
              ThrowsMessage<EOrvDFeException>(StrEq("Owner de TConfiguracoes deve ser do tipo TOrvDFe")));
  EXPECT_EQ(outro.ComponentCount(), 0);
}

TEST(ConfiguracaoRegrasTest, LimitesDeTentativasEIntervalo) {
  TConfiguracoes c;
  TWebServicesConf& w = c.WebServices();
  // Tries below 1 fall back to 5; any positive count is kept.
  for (const auto& [valor, guardado] : {std::pair{0, 5}, {-3, 5}, {1, 1}, {7, 7}}) {
    w.SetTentativas(valor);
    EXPECT_EQ(w.Tentativas(), guardado) << valor;
  }
  // Intervals under 1000 ms, 0 included, are raised to 1000; larger ones are kept.
  for (const auto& [valor, guardado] : {std::pair{999u, 1000u}, {1000u, 1000u}, {1001u, 1001u}, {0u, 1000u}}) {
    w.SetIntervaloTentativas(valor);
    EXPECT_EQ(w.IntervaloTentativas(), guardado) << valor;
  }
}

// Only an upper-case code from the state table is taken; "rs", "XX" and the empty text leave the
// previous UF and its code.
TEST(ConfiguracaoRegrasTest, UFSoDaTabelaDeEstados) {
  TConfiguracoes c;
  TWebServicesConf& w = c.WebServices();
  w.SetUF("rs");
  EXPECT_EQ(w.UF(), "SP");
  w.SetUF("XX");
  EXPECT_EQ(w.UFCodigo(), 35);
  w.SetUF("RS");
  EXPECT_EQ(w.UF(), "RS");
  EXPECT_EQ(w.UFCodigo(), 43);
  w.SetUF("AM");
  EXPECT_EQ(w.UFCodigo(), 13);
  w.SetUF("");
  EXPECT_EQ(w.UF(), "AM");
}

// A format without a marker, and the empty one, give back the default; "%MSG%" alone is kept.
TEST(ConfiguracaoRegrasTest, FormatoDoAlertaPrecisaDeUmaMarca) {
  TConfiguracoes c;
  TGeralConf& g = c.Geral();
  g.SetFormatoAlerta("Erro na nota");
  EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  g.SetFormatoAlerta("%MSG%");
  EXPECT_EQ(g.FormatoAlerta(), "%MSG%");
  g.SetFormatoAlerta("");
  EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
}

// teOffLine maps to code 9 and taProducao to 1.
TEST(ConfiguracaoRegrasTest, CodigoDaFormaDeEmissao) {
  TConfiguracoes c;
  c.Geral().FormaEmissao = teOffLine;
  EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 9);
  c.WebServices().Ambiente = taProducao;
  EXPECT_EQ(c.WebServices().AmbienteCodigo(), 1);
}

// Setting the libraries one by one: all three OpenSSL's give libOpenSSL, a partial or mixed choice
// gives libCustom.
TEST(ConfiguracaoRegrasTest, SSLLibSegueAsTresBibliotecas) {
  TConfiguracoes c;  // without a component nothing is refused
  TGeralConf& g = c.Geral();
  g.SetSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.SetSSLHttpLib(httpOpenSSL);
  g.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libOpenSSL);
  g.SetSSLHttpLib(httpWinHttp);
  EXPECT_EQ(g.SSLLib(), libCustom);

  // A preset sets the crypto and HTTP libraries but leaves the XML signer, here libXml2, as it
  // was; SSLLib still reads libWinCrypt.
  g.SetSSLLib(libWinCrypt);
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(g.SSLHttpLib(), httpWinHttp);
  EXPECT_EQ(g.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libWinCrypt);

  // libCustom keeps the parts as they are; libNone clears the crypto library as well.
  g.SetSSLLib(libCustom);
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.SetSSLLib(libNone);
  EXPECT_EQ(g.SSLCryptLib(), cryNone);
  EXPECT_EQ(g.SSLLib(), libNone);
}

// With a component the facade checks each library: a refused one raises and leaves both the
// settings and the facade on their previous choice.
TEST(ConfiguracaoRegrasTest, BibliotecaRecusadaPelaFachadaMantemAConfiguracao) {
  TOrvDFe dfe;
  TGeralConf& g = dfe.Configuracoes().Geral();
  g.SetSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(dfe.Seguranca().SSLCryptLib(), cryOpenSSL);

  EXPECT_THROW(g.SetSSLCryptLib(cryCapicom), EOrvDFeException);
  EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(dfe.Seguranca().SSLCryptLib(), cryOpenSSL);

  // A refused preset leaves SSLLib at libCustom and the crypto library unchanged.
  EXPECT_THROW(g.SetSSLLib(libCapicom), EOrvDFeException);
  EXPECT_EQ(g.SSLLib(), libCustom);
  EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
}

// Daily folders turn monthly ones on; turning monthly off turns daily off, and turning it back on
// does not restore daily.
TEST(ConfiguracaoRegrasTest, SepararPorDiaEMesAndamJuntos) {
  TConfiguracoes c;
  TArquivosConf& a = c.Arquivos();
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());
  a.SetSepararPorMes(true);
  EXPECT_FALSE(a.SepararPorDia());
}

TEST(ConfiguracaoRegrasTest, CertificadoRepassadoAFachada) {
  TOrvDFe dfe;
  TCertificadosConf& cert = dfe.Configuracoes().Certificados();
  // The serial number loses its spaces and is upper-cased before both the settings and the facade
  // see it.
  cert.SetNumeroSerie(" 0a 1b2c ");
  EXPECT_EQ(cert.NumeroSerie(), "0A1B2C");
  EXPECT_EQ(dfe.Seguranca().NumeroSerie(), "0A1B2C");

  cert.SetSenha("segredo");
  EXPECT_EQ(cert.Senha(), "segredo");
  EXPECT_EQ(dfe.Seguranca().Senha(), "segredo");

  TWebServicesConf& w = dfe.Configuracoes().WebServices();
  w.SetProxyHost("127.0.0.1");
  w.SetProxyPort("3128");
  w.SetProxyUser("caixa");
  w.SetProxyPass("senha do proxy");
  w.SetTimeOut(9000);
  w.SetTimeOutPorThread(true);
  w.SetSSLType(LT_TLSv1_3);
  const TDFeSSL& ssl = dfe.Seguranca();
  // Proxy, time-out, per-thread time-out and protocol are handed to the facade as they are set.
  EXPECT_EQ(ssl.ProxyHost + ssl.ProxyPort + ssl.ProxyUser + ssl.ProxyPass,
            "127.0.0.13128caixasenha do proxy");
  EXPECT_EQ(ssl.TimeOut, 9000);
  EXPECT_TRUE(ssl.TimeOutPorThread);
  EXPECT_EQ(ssl.SSLType, LT_TLSv1_3);
}

// The facade forgets the file whose bytes it read, and a source that another
// took the place of; each change of the settings gives it all their sources
// again, so it always loads what they name.
TEST(ConfiguracaoRegrasTest, FachadaCarregaOQueAsConfiguracoesNomeiam) {
  TOrvDFe dfe;
  dfe.Configuracoes().Geral().SetSSLCryptLib(cryOpenSSL);
  TCertificadosConf& cert = dfe.Configuracoes().Certificados();
  TDFeSSL& ssl = dfe.Seguranca();
  cert.SetSenha(teste::kSenhaCertificadosTeste);
  cert.SetArquivoPFX(teste::CaminhoCertificadoTeste("ecnpj.pfx"));
  // Loading the PFX file named by the settings yields the certificate's CNPJ.
  ASSERT_EQ(ssl.CNPJDoCertificado(), "11222333000181");

  cert.SetNumeroSerie("1200AB00CD");  // the certificate store, which OpenSSL lacks
  EXPECT_FALSE(ssl.CertificadoLido());
  // With a serial number set, nothing is read and loading on demand raises.
  EXPECT_THROW(ssl.CarregarCertificadoSeNecessario(), EOrvDFeException);
  cert.SetNumeroSerie("");
  // Clearing the serial number makes the facade load the PFX file again.
  EXPECT_EQ(ssl.CNPJDoCertificado(), "11222333000181");

  cert.SetURLPFX("https://127.0.0.1:1/certificado.pfx");
  EXPECT_EQ(ssl.ArquivoPFX(), cert.ArquivoPFX());  // the address's cache
  // Clearing the address brings the file back as the source.
  cert.SetURLPFX("");
  EXPECT_EQ(ssl.CNPJDoCertificado(), "11222333000181");
  // A new file replaces the loaded certificate: this one gives a CPF of 11 digits.
  cert.SetArquivoPFX(teste::CaminhoCertificadoTeste("ecpf.pfx"));
  EXPECT_EQ(ssl.CNPJDoCertificado(), "52998224725");
}

// The password is kept masked but read back as set; setting the same one again still reads back
// unchanged.
TEST(ConfiguracaoRegrasTest, SenhaGuardadaMascarada) {
  TConfiguracoes c;
  TCertificadosConf& cert = c.Certificados();
  cert.SetSenha("1234");
  EXPECT_EQ(cert.Senha(), "1234");
  cert.SetSenha("1234");  // the same password keeps its masking
  EXPECT_EQ(cert.Senha(), "1234");
  cert.SetSenha("outra senha");
  EXPECT_EQ(cert.Senha(), "outra senha");
}

// Assign copies every part, fields set through setters and plain fields alike.
TEST(ConfiguracaoAssignTest, CopiaTodasAsPartes) {
  TConfiguracoes origem;
  TGeralConf& g = origem.Geral();
  g.SetSSLLib(libOpenSSL);
  g.FormaEmissao = teOffLine;
  g.Salvar = false;
  g.ExibirErroSchema = false;
  g.SetFormatoAlerta("%MSG% em %TAG%");
  g.RetirarAcentos = false;
  g.RetirarEspacos = false;
  g.IdentarXML = true;
  g.ValidarDigest = false;

  TWebServicesConf& w = origem.WebServices();
  w.NomeRecursoServicos = "OrvNFeServicos";
  w.Visualizar = true;
  w.SetUF("AM");
  w.Ambiente = taProducao;
  w.SetProxyHost("proxy");
  w.SetProxyPort("8080");
  w.SetProxyUser("u");
  w.SetProxyPass("p");
  w.AguardarConsultaRet = 1500;
  w.SetTentativas(8);
  w.SetIntervaloTentativas(2500);
  w.AjustaAguardaConsultaRet = true;
  w.Salvar = true;
  w.Params().SetText("[NFe_SP_P]\r\nA=1\r\n");
  w.SetTimeOut(12000);
  w.SetTimeOutPorThread(true);
  w.QuebradeLinha = ";";
  w.TimeZoneConf.SetModoDeteccao(tzManual);
  w.TimeZoneConf.SetTimeZoneStr("-04:00");
  w.SetSSLType(LT_TLSv1_3);

  TCertificadosConf& cert = origem.Certificados();
  // Built with an explicit length so the zero bytes are part of the data.
  cert.SetDadosPFX(std::string("\x30\x82\x00\x01", 4));
  cert.SetSenha("senha");
  cert.VerificarValidade = false;

  TArquivosConf& a = origem.Arquivos();
  a.SetPathSalvar("/xml");
  a.SetPathSchemas("/schemas");
  a.SetIniServicos("/servicos.ini");
  a.Salvar = false;
  a.AdicionarLiteral = true;
  a.SepararPorCNPJ = true;
  a.SepararPorIE = true;
  a.SepararPorModelo = true;
  a.SepararPorAno = true;
  a.SetSepararPorDia(true);
  a.DownloadDFe.PathDownload = "/down";
  a.DownloadDFe.SepararPorNome = true;
  // Two ordering items, whose order must survive the copy.
  a.OrdenacaoPath.New().Item = opData;
  a.OrdenacaoPath.New().Item = opCNPJ;

  origem.RespTec().SetIdCSRT(2);
  origem.RespTec().SetCSRT("csrt");

  TConfiguracoes copia;
  copia.Assign(origem);

  const TGeralConf& g2 = copia.Geral();
  EXPECT_EQ(g2.SSLLib(), libOpenSSL);
  // The HTTP library follows from the libOpenSSL preset set on the source.
  EXPECT_EQ(g2.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(g2.FormaEmissao, teOffLine);
  EXPECT_FALSE(g2.Salvar || g2.ExibirErroSchema || g2.RetirarAcentos || g2.RetirarEspacos ||
               g2.ValidarDigest);
  EXPECT_EQ(g2.FormatoAlerta(), "%MSG% em %TAG%");
  EXPECT_TRUE(g2.IdentarXML);

  const TWebServicesConf& w2 = copia.WebServices();
  EXPECT_EQ(w2.NomeRecursoServicos, "OrvNFeServicos");
  EXPECT_TRUE(w2.Visualizar);
  EXPECT_EQ(w2.UFCodigo(), 13);
  EXPECT_EQ(w2.Ambiente, taProducao);
  EXPECT_EQ(w2.ProxyHost() + w2.ProxyPort() + w2.ProxyUser() + w2.ProxyPass(), "proxy8080up");
  EXPECT_EQ(w2.AguardarConsultaRet, 1500u);
  EXPECT_EQ(w2.Tentativas(), 8);
  EXPECT_EQ(w2.IntervaloTentativas(), 2500u);
  EXPECT_TRUE(w2.AjustaAguardaConsultaRet && w2.Salvar && w2.TimeOutPorThread());
  // Params are copied as raw text, line breaks included.
  EXPECT_EQ(w2.Params().Text(), "[NFe_SP_P]\r\nA=1\r\n");
  EXPECT_EQ(w2.TimeOut(), 12000);
  EXPECT_EQ(w2.QuebradeLinha, ";");
  EXPECT_EQ(w2.TimeZoneConf.ModoDeteccao(), tzManual);
  EXPECT_EQ(w2.TimeZoneConf.TimeZoneStr(), "-04:00");
  EXPECT_EQ(w2.SSLType(), LT_TLSv1_3);

  const TCertificadosConf& c2 = copia.Certificados();
  // The binary PFX data, zero bytes included, arrive intact.
  EXPECT_EQ(c2.DadosPFX(), std::string("\x30\x82\x00\x01", 4));
  EXPECT_EQ(c2.Senha(), "senha");
  EXPECT_FALSE(c2.VerificarValidade);

  const TArquivosConf& a2 = copia.Arquivos();
  // Folders set on the source were already stored with their final "/"; the services INI path is
  // kept without one.
  EXPECT_EQ(a2.PathSalvar(), "/xml/");
  EXPECT_EQ(a2.PathSchemas(), "/schemas/");
  EXPECT_EQ(a2.IniServicos(), "/servicos.ini");
  EXPECT_FALSE(a2.Salvar);
  EXPECT_TRUE(a2.AdicionarLiteral && a2.SepararPorCNPJ && a2.SepararPorIE && a2.SepararPorModelo &&
              a2.SepararPorAno && a2.SepararPorMes() && a2.SepararPorDia());
  EXPECT_EQ(a2.DownloadDFe.PathDownload, "/down");
  EXPECT_TRUE(a2.DownloadDFe.SepararPorNome);
  // ASSERT stops here before indexing when the count differs.
  ASSERT_EQ(a2.OrdenacaoPath.Count(), 2);
  EXPECT_EQ(a2.OrdenacaoPath[0].Item, opData);
  EXPECT_EQ(a2.OrdenacaoPath[1].Item, opCNPJ);

  EXPECT_EQ(copia.RespTec().IdCSRT(), 2);
  EXPECT_EQ(copia.RespTec().CSRT(), "csrt");
}

// Each ordering tag's display name; opNenhum shows as "(nenhum)".
TEST(OrdenacaoPathTest, TextosDosItens) {
  TOrdenacaoPathItem item;
  const std::pair<TTagOrdenacaoPath, const char*> casos[] = {
      {opNenhum, "(nenhum)"}, {opCNPJ, "CNPJ"}, {opModelo, "Modelo"},
      {opData, "Data"},       {opLiteral, "Literal"}, {opIE, "IE"}};
  for (const auto& [tag, texto] : casos) {
    item.Item = tag;
    EXPECT_EQ(item.GetDisplayName(), texto);
  }
}

}  // namespace
}  // namespace orv

// Saving the configuration to an INI file and loading it back: keys, order,
// secrets enciphered on disk and the forms older files hold.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/geral_conf.h"
#include "dfe/configuration/resp_tec_conf.h"
#include "dfe/tests/component_test_util.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"

namespace orv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Round-trips a filled TConfiguracoes through an INI file on disk. The tests check the values
// field by field, the sections and key order written, and how the three secrets are stored: the
// certificate password, the proxy password and the CSRT. Preencher sets a value in every
// configuration group and ConferirIguais expects those values back in the forms the setters
// normalise them to. Further tests load older encodings, an empty file, out-of-range values, a bad
// time zone and a wrong key. The saved text is searched for these secret constants to prove they
// never appear in readable form.
const std::string kSenhaPFX = "senha-do-pfx-123";
const std::string kSenhaProxy = "senha-do-proxy";
const std::string kCSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

// Every check in ConferirIguais compares against these values. SetSepararPorDia(true) is also
// relied on there to set SepararPorMes.
void Preencher(TConfiguracoes& c) {
  TGeralConf& g = c.Geral();
  g.SetSSLCryptLib(cryOpenSSL);
  g.FormaEmissao = teOffLine;
  g.Salvar = false;
  g.SetFormatoAlerta("%ID%: %MSG%");
  g.IdentarXML = true;
  g.ValidarDigest = false;

  TWebServicesConf& w = c.WebServices();
  w.SetUF("AM");
  w.TimeZoneConf.SetModoDeteccao(tzManual);
  w.TimeZoneConf.SetTimeZoneStr("-04:00");
  w.SetProxyHost("proxy.loja");
  w.SetProxyPort("3128");
  w.SetProxyUser("caixa");
  w.SetProxyPass(kSenhaProxy);
  w.Ambiente = taProducao;
  w.Salvar = true;
  w.SetTimeOut(15000);
  w.SetTimeOutPorThread(true);
  w.Visualizar = true;
  w.AjustaAguardaConsultaRet = true;
  w.AguardarConsultaRet = 2000;
  w.SetIntervaloTentativas(3000);
  w.SetTentativas(9);
  w.SetSSLType(LT_TLSv1_3);
  w.QuebradeLinha = ";";

  TCertificadosConf& cert = c.Certificados();
  // The explicit length 5 keeps the embedded zero byte, so the round trip shows that binary PFX
  // data is not cut short at a NUL.
  cert.SetDadosPFX(std::string("\x30\x82\x05\x00\xff", 5));
  cert.SetSenha(kSenhaPFX);
  cert.VerificarValidade = false;

  TArquivosConf& a = c.Arquivos();
  a.SetPathSalvar("/dados/xml");
  a.SetPathSchemas("/dados/schemas");
  a.SetIniServicos("/dados/servicos.ini");
  a.Salvar = false;
  a.AdicionarLiteral = true;
  a.SepararPorCNPJ = true;
  a.SepararPorAno = true;
  a.SetSepararPorDia(true);
  a.DownloadDFe.PathDownload = "/dados/down";
  a.DownloadDFe.SepararPorNome = true;

  c.RespTec().SetIdCSRT(1);
  c.RespTec().SetCSRT(kCSRT);
}

// Expects derived and normalised forms: SSLLib reads libCustom after only SSLCryptLib was set,
// UFCodigo is 13 for AM, both paths gain a trailing slash, and SepararPorMes is true although only
// SepararPorDia was set.
void ConferirIguais(const TConfiguracoes& c) {
  const TGeralConf& g = c.Geral();
  EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(g.SSLLib(), libCustom);
  EXPECT_EQ(g.FormaEmissao, teOffLine);
  EXPECT_FALSE(g.Salvar);
  EXPECT_EQ(g.FormatoAlerta(), "%ID%: %MSG%");
  EXPECT_TRUE(g.IdentarXML);
  EXPECT_FALSE(g.ValidarDigest);

  const TWebServicesConf& w = c.WebServices();
  EXPECT_EQ(w.UF(), "AM");
  EXPECT_EQ(w.UFCodigo(), 13);
  EXPECT_EQ(w.TimeZoneConf.ModoDeteccao(), tzManual);
  EXPECT_EQ(w.TimeZoneConf.TimeZoneStr(), "-04:00");
  EXPECT_EQ(w.ProxyHost(), "proxy.loja");
  EXPECT_EQ(w.ProxyPort(), "3128");
  EXPECT_EQ(w.ProxyUser(), "caixa");
  EXPECT_EQ(w.ProxyPass(), kSenhaProxy);
  EXPECT_EQ(w.Ambiente, taProducao);
  EXPECT_TRUE(w.Salvar && w.TimeOutPorThread() && w.Visualizar && w.AjustaAguardaConsultaRet);
  EXPECT_EQ(w.TimeOut(), 15000);
  EXPECT_EQ(w.AguardarConsultaRet, 2000u);
  EXPECT_EQ(w.IntervaloTentativas(), 3000u);
  EXPECT_EQ(w.Tentativas(), 9);
  EXPECT_EQ(w.SSLType(), LT_TLSv1_3);
  EXPECT_EQ(w.QuebradeLinha, ";");

  const TCertificadosConf& cert = c.Certificados();
  EXPECT_EQ(cert.DadosPFX(), std::string("\x30\x82\x05\x00\xff", 5));
  EXPECT_EQ(cert.Senha(), kSenhaPFX);
  EXPECT_FALSE(cert.VerificarValidade);

  const TArquivosConf& a = c.Arquivos();
  EXPECT_EQ(a.PathSalvar(), "/dados/xml/");
  EXPECT_EQ(a.PathSchemas(), "/dados/schemas/");
  EXPECT_EQ(a.IniServicos(), "/dados/servicos.ini");
  EXPECT_FALSE(a.Salvar);
  EXPECT_TRUE(a.AdicionarLiteral && a.SepararPorCNPJ && a.SepararPorAno && a.SepararPorMes() &&
              a.SepararPorDia());
  EXPECT_FALSE(a.SepararPorIE || a.SepararPorModelo);
  EXPECT_EQ(a.DownloadDFe.PathDownload, "/dados/down");
  EXPECT_TRUE(a.DownloadDFe.SepararPorNome);

  EXPECT_EQ(c.RespTec().IdCSRT(), 1);
  EXPECT_EQ(c.RespTec().CSRT(), kCSRT);
}

class IniTest : public ::testing::Test {
 protected:
  // Writes through UpdateFile and returns the text read back from disk, so assertions see exactly
  // what was stored.
  std::string SalvarEmArquivo(const TConfiguracoes& c) {
    TMemIniFile ini(arquivo);
    c.SalvarEmIni(ini);
    ini.UpdateFile();
    return teste::LerArquivo(arquivo);
  }
  teste::TPastaTemporaria pasta;
  // Members initialise in declaration order, so pasta exists before this path is built from it.
  const std::string arquivo = pasta / "Config.ini";
};

TEST_F(IniTest, IdaEVoltaComSegredosCifradosNoDisco) {
  // Runs once with a key and once with an empty key; both must keep secrets out of the file in
  // readable form.
  for (const char* chave : {"chave da loja", ""}) {
    SCOPED_TRACE(chave);
    teste::TDFeTeste origem;
    origem.Configuracoes().ChaveCriptografiaINI = chave;
    Preencher(origem.Configuracoes());
    const std::string texto = SalvarEmArquivo(origem.Configuracoes());

    // Neither the plain secret nor its plain Base64 may appear in the file.
    for (const std::string& segredo : {kSenhaPFX, kSenhaProxy, kCSRT}) {
      EXPECT_THAT(texto, Not(HasSubstr(segredo)));
      EXPECT_THAT(texto, Not(HasSubstr(CodificarBase64(segredo))));
    }
    TMemIniFile ini(arquivo);
    // DadosPFX, unlike the passwords, is stored as plain Base64 of its bytes.
    EXPECT_EQ(ini.ReadString("DFe", "DadosPFX", ""), CodificarBase64(std::string("\x30\x82\x05\x00\xff", 5)));

    teste::TDFeTeste destino;
    destino.Configuracoes().ChaveCriptografiaINI = chave;
    // The destination uses the same key as the source, so every secret must decipher.
    destino.Configuracoes().CarregarDeIni(ini);
    ConferirIguais(destino.Configuracoes());
    // The facade got what was loaded.
    EXPECT_EQ(destino.Seguranca().Senha(), kSenhaPFX);
    EXPECT_EQ(destino.Seguranca().ProxyPass, kSenhaProxy);
    EXPECT_EQ(destino.Seguranca().TimeOut, 15000);
  }
}

// Section and key order are asserted exactly, so adding, renaming or moving a key breaks this
// test. The per-model keys land in the NFe section of TDFeTeste's configuration.
TEST_F(IniTest, ChavesNaOrdemENasSecoes) {
  teste::TDFeTeste dfe;
  Preencher(dfe.Configuracoes());
  SalvarEmArquivo(dfe.Configuracoes());
  TMemIniFile ini(arquivo);
  EXPECT_THAT(ini.ReadSections(), ElementsAre("DFe", "NFe", "Proxy"));
  EXPECT_THAT(ini.ReadSection("DFe"),
              ElementsAre("SSLCryptLib", "SSLHttpLib", "SSLXmlSignLib", "UF", "TimeZone.Modo",
                          "TimeZone.Str", "URLPFX", "ArquivoPFX", "DadosPFX", "Senha",
                          "NumeroSerie", "VerificarValidade"));
  EXPECT_THAT(ini.ReadSection("Proxy"), ElementsAre("Servidor", "Porta", "Usuario", "Senha"));
  const std::vector<std::string> nfe = ini.ReadSection("NFe");
  const std::vector<std::string> esperadas = {
      "FormaEmissao", "SalvarGer", "ExibirErroSchema", "FormatoAlerta", "RetirarAcentos",
      "RetirarEspacos", "IdentarXML", "ValidarDigest", "Ambiente", "SalvarWS", "Timeout",
      "TimeoutPorThread", "Visualizar", "AjustaAguardaConsultaRet", "AguardarConsultaRet",
      "IntervaloTentativas", "Tentativas", "SSLType", "QuebradeLinha", "PathSalvar",
      "PathSchemas", "IniServicos", "SalvarArq", "AdicionarLiteral", "SepararPorCNPJ",
      "SepararPorIE", "SepararPorModelo", "SepararPorAno", "SepararPorMes", "SepararPorDia",
      "Download.PathDownload", "Download.SepararPorNome", "IdCSRT", "CSRT"};
  EXPECT_EQ(nfe, esperadas);
  // Enumerations and booleans are stored as numbers: teOffLine is written as 8, false as 0, true
  // as 1 and cryOpenSSL as 1.
  EXPECT_EQ(ini.ReadString("NFe", "FormaEmissao", ""), "8");
  EXPECT_EQ(ini.ReadString("NFe", "SalvarGer", ""), "0");
  EXPECT_EQ(ini.ReadString("NFe", "SalvarWS", ""), "1");
  EXPECT_EQ(ini.ReadString("DFe", "SSLCryptLib", ""), "1");
}

// With an empty SecaoIni the per-model keys are not written at all, leaving only the DFe and Proxy
// sections.
TEST_F(IniTest, SemSecaoIniSoDFeEProxy) {
  TOrvDFe dfe;  // SecaoIni empty
  Preencher(dfe.Configuracoes());
  SalvarEmArquivo(dfe.Configuracoes());
  TMemIniFile ini(arquivo);
  EXPECT_THAT(ini.ReadSections(), ElementsAre("DFe", "Proxy"));
}

// Two older encodings are still accepted. With a key, both passwords are Base64 of StrCrypt under
// that key. Without a key, the certificate password is plain Base64 and the proxy password is
// StrCrypt under the proxy host. The CSRT is given in plain text and still loads.
TEST_F(IniTest, FormasAntigasAindaSaoLidas) {
  struct Caso {
    const char* chave;
    std::string senhaPFX, senhaProxy;
  };
  const Caso casos[] = {
      {"chave antiga", CodificarBase64(StrCrypt(kSenhaPFX, "chave antiga")),
       CodificarBase64(StrCrypt(kSenhaProxy, "chave antiga"))},
      // Without a key: the certificate password in Base64, the proxy's
      // scrambled under the proxy's host.
      {"", CodificarBase64(kSenhaPFX), CodificarBase64(StrCrypt(kSenhaProxy, "proxy.loja"))},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    TMemIniFile ini;
    ini.SetText("[DFe]\r\nSenha=" + c.senhaPFX + "\r\n[Proxy]\r\nServidor=proxy.loja\r\nSenha=" +
                c.senhaProxy + "\r\n[NFe]\r\nCSRT=" + kCSRT + "\r\n");
    teste::TDFeTeste dfe;
    dfe.Configuracoes().ChaveCriptografiaINI = c.chave;
    dfe.Configuracoes().CarregarDeIni(ini);
    EXPECT_EQ(dfe.Configuracoes().Certificados().Senha(), kSenhaPFX);
    EXPECT_EQ(dfe.Configuracoes().WebServices().ProxyPass(), kSenhaProxy);
    EXPECT_EQ(dfe.Configuracoes().RespTec().CSRT(), kCSRT);

    // Saved again, every secret takes the enciphered form.
    const std::string texto = SalvarEmArquivo(dfe.Configuracoes());
    EXPECT_THAT(texto, Not(HasSubstr(kCSRT)));
    EXPECT_THAT(texto, Not(HasSubstr(c.senhaPFX)));
  }
}

// Loading an empty file leaves ordinary settings as they were, but clears DadosPFX and both
// passwords, so secrets held before the load are not kept.
TEST_F(IniTest, ChavesAusentesMantemOsValoresMenosSegredosEPFX) {
  teste::TDFeTeste dfe;
  Preencher(dfe.Configuracoes());
  TMemIniFile vazio;
  dfe.Configuracoes().CarregarDeIni(vazio);
  const TConfiguracoes& c = dfe.Configuracoes();
  EXPECT_EQ(c.Certificados().DadosPFX(), "");
  EXPECT_EQ(c.Certificados().Senha(), "");
  EXPECT_EQ(c.WebServices().ProxyPass(), "");
  EXPECT_EQ(c.WebServices().UF(), "AM");
  EXPECT_EQ(c.WebServices().Tentativas(), 9);
  EXPECT_EQ(c.Geral().SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(c.Arquivos().PathSalvar(), "/dados/xml/");
  EXPECT_EQ(c.RespTec().CSRT(), kCSRT);  // read with the current value as default
}

// Values outside their ranges are mapped by the setters: UF "rs" becomes SP, SSLHttpLib 77 becomes
// httpNone, mode 9 becomes tzSistema, 0 retries becomes 5, an interval of 10 becomes 1000,
// Ambiente 5 becomes taHomologacao, and a FormatoAlerta without markers falls back to the default
// pattern.
TEST_F(IniTest, ValoresLidosPassamPelasRegras) {
  TMemIniFile ini;
  ini.SetText(
      "[DFe]\r\nUF=rs\r\nSSLHttpLib=77\r\nTimeZone.Modo=9\r\n"
      "[NFe]\r\nTentativas=0\r\nIntervaloTentativas=10\r\nSepararPorDia=1\r\nSepararPorMes=0\r\n"
      "FormatoAlerta=sem marcas\r\nAmbiente=5\r\n");
  teste::TDFeTeste dfe;
  dfe.Configuracoes().CarregarDeIni(ini);
  const TConfiguracoes& c = dfe.Configuracoes();
  EXPECT_EQ(c.WebServices().UF(), "SP");
  EXPECT_EQ(c.Geral().SSLHttpLib(), httpNone);
  EXPECT_EQ(c.WebServices().TimeZoneConf.ModoDeteccao(), tzSistema);
  EXPECT_EQ(c.WebServices().Tentativas(), 5);
  EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(c.WebServices().Ambiente, taHomologacao);
  // SepararPorMes (read first) is cleared, then SepararPorDia sets both.
  EXPECT_TRUE(c.Arquivos().SepararPorMes());
  EXPECT_TRUE(c.Arquivos().SepararPorDia());
  EXPECT_EQ(c.Geral().FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
}

// Manual mode with the offset -25:00 raises rather than falling back to a default.
TEST_F(IniTest, FusoInvalidoNoArquivoFalha) {
  TMemIniFile ini;
  ini.SetText("[DFe]\r\nTimeZone.Modo=2\r\nTimeZone.Str=-25:00\r\n");
  teste::TDFeTeste dfe;
  EXPECT_THROW(dfe.Configuracoes().CarregarDeIni(ini), Exception);
}

// A load under the wrong key raises and leaves the file byte for byte as written, so the secrets
// remain recoverable with the right key.
TEST_F(IniTest, ChaveDiferenteNaoDecifraNemApagaOArquivo) {
  teste::TDFeTeste origem;
  origem.Configuracoes().ChaveCriptografiaINI = "certa";
  Preencher(origem.Configuracoes());
  const std::string texto = SalvarEmArquivo(origem.Configuracoes());

  teste::TDFeTeste destino;
  destino.Configuracoes().ChaveCriptografiaINI = "errada";
  TMemIniFile ini(arquivo);
  EXPECT_THROW(destino.Configuracoes().CarregarDeIni(ini), EOrvDFeException);
  EXPECT_EQ(teste::LerArquivo(arquivo), texto);
}

}  // namespace
}  // namespace orv

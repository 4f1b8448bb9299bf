// The NF-e configuration: its settings' write rules, the INI file and the
// folders of notes, events and voidings.
#include <gtest/gtest.h>

#include "dfe/tests/component_test_util.h"
#include "foundation/util/ini_file.h"
#include "nfe/services/tests/services_test_util.h"

namespace orv {
namespace {

using teste::TPastaTemporaria;
using teste::TNFeTeste;

TEST(ConfiguracaoNFe, ModeloDefineSeuCodigo) {
  TNFeTeste nfe;
  TGeralConfNFe& geral = nfe.Configuracoes().Geral();
  // A new component defaults to model code 55; the code follows each later model change.
  EXPECT_EQ(geral.ModeloDFCodigo(), 55);
  geral.SetModeloDF(moNFCe);
  EXPECT_EQ(geral.ModeloDFCodigo(), 65);
  geral.SetModeloDF(moNFe);
  EXPECT_EQ(geral.ModeloDFCodigo(), 55);
}

TEST(ConfiguracaoNFe, IdCSCGuardadoComSeisDigitos) {
  const struct {
    const char* valor;
    const char* guardado;
  } casos[] = {{"1", "000001"}, {"abc", "000000"}, {"1234567", "123456"}, {" 42 ", "000042"}};
  for (const auto& c : casos) {
    TNFeTeste nfe;
    nfe.Configuracoes().Geral().SetIdCSC(c.valor);
    EXPECT_EQ(nfe.Configuracoes().Geral().IdCSC(), c.guardado) << c.valor;
  }
}

TEST(ConfiguracaoNFe, CSCSemBrancosNemControlesNasPontas) {
  TNFeTeste nfe;
  // Tabs, blanks and line ends are trimmed at both ends, while the inner blank stays.
  nfe.Configuracoes().Geral().SetCSC(" \tABC-123 DEF\r\n");
  EXPECT_EQ(nfe.Configuracoes().Geral().CSC(), "ABC-123 DEF");
}

TEST(ConfiguracaoNFe, IniGuardaELeTudoComOCSCCifrado) {
  TMemIniFile ini;
  {
    TNFeTeste nfe;
    nfe.Configuracoes().ChaveCriptografiaINI = "chave de teste";
    TGeralConfNFe& g = nfe.Configuracoes().Geral();
    g.SetIdCSC("7");
    g.SetCSC("SEGREDO-DO-CSC");
    g.SetModeloDF(moNFCe);
    g.VersaoDF = ve310;
    g.AtualizarXMLCancelado = true;
    g.VersaoQRCode = veqr100;
    g.CamposFatObrigatorios = false;
    g.ForcarGerarTagRejeicao938 = fgtSomenteHomologacao;
    g.ForcarGerarTagRejeicao906 = fgtSempre;
    TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
    a.SalvarEvento = a.SalvarApenasNFeProcessadas = a.EmissaoPathNFe = a.NormatizarMunicipios = true;
    a.PathNFe = "/dados/nfe";
    a.PathInu = "/dados/inu";
    a.PathEvento = "/dados/evento";
    a.PathArquivoMunicipios = "/dados/municipios.xml";
    nfe.Configuracoes().SalvarEmIni(ini);
  }
  // The 938 setting is saved under the key TagNT2018005, not under its own name.
  EXPECT_EQ(ini.ReadInteger("NFe", "TagNT2018005", -1), fgtSomenteHomologacao);
  EXPECT_FALSE(ini.ValueExists("NFe", "ForcarGerarTagRejeicao938"));
  // The CSC is ciphered with ChaveCriptografiaINI, so its text is absent from the file, and the
  // reader sets the same key before loading.
  EXPECT_EQ(ini.GetText().find("SEGREDO-DO-CSC"), std::string::npos);

  TNFeTeste lido;
  lido.Configuracoes().ChaveCriptografiaINI = "chave de teste";
  lido.Configuracoes().CarregarDeIni(ini);
  const TGeralConfNFe& g = lido.Configuracoes().Geral();
  EXPECT_EQ(g.IdCSC(), "000007");
  EXPECT_EQ(g.CSC(), "SEGREDO-DO-CSC");
  EXPECT_EQ(g.ModeloDF(), moNFCe);
  EXPECT_EQ(g.ModeloDFCodigo(), 65);
  EXPECT_EQ(g.VersaoDF, ve310);
  EXPECT_TRUE(g.AtualizarXMLCancelado);
  EXPECT_EQ(g.VersaoQRCode, veqr100);
  EXPECT_FALSE(g.CamposFatObrigatorios);
  EXPECT_EQ(g.ForcarGerarTagRejeicao938, fgtSomenteHomologacao);
  EXPECT_EQ(g.ForcarGerarTagRejeicao906, fgtSempre);
  const TArquivosConfNFe& a = lido.Configuracoes().Arquivos();
  EXPECT_TRUE(a.SalvarEvento && a.SalvarApenasNFeProcessadas && a.EmissaoPathNFe &&
              a.NormatizarMunicipios);
  EXPECT_EQ(a.PathNFe, "/dados/nfe");
  EXPECT_EQ(a.PathInu, "/dados/inu");
  EXPECT_EQ(a.PathEvento, "/dados/evento");
  EXPECT_EQ(a.PathArquivoMunicipios, "/dados/municipios.xml");
}

TEST(ConfiguracaoNFe, CSCEmTextoClaroDeArquivoAntigoAindaELido) {
  TMemIniFile ini;
  // A plain-text CSC without the cipher key is still read, trimmed, and its IdCSC is padded to six
  // digits.
  ini.SetText("[NFe]\r\nCSC= CODIGO-ANTIGO \r\nIdCSC=3\r\n");
  TNFeTeste nfe;
  nfe.Configuracoes().CarregarDeIni(ini);
  EXPECT_EQ(nfe.Configuracoes().Geral().CSC(), "CODIGO-ANTIGO");
  EXPECT_EQ(nfe.Configuracoes().Geral().IdCSC(), "000003");
}

TEST(ConfiguracaoNFe, PastasDeNotasEventosEInutilizacoes) {
  TPastaTemporaria pasta;
  TNFeTeste nfe;
  TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
  a.AdicionarLiteral = true;
  a.SepararPorModelo = true;
  a.PathNFe = pasta / "nfe";
  a.PathEvento = pasta / "eventos";
  a.PathInu = pasta / "inu";
  nfe.Configuracoes().Geral().SetModeloDF(moNFCe);

  // With AdicionarLiteral and SepararPorModelo set, the model's name becomes a folder level: 0
  // uses the component's model, and 55 uses NFe.
  EXPECT_EQ(a.CaminhoNFe(0, "", "", 0), pasta / "nfe/NFCe");
  EXPECT_EQ(a.CaminhoNFe(0, "", "", 55), pasta / "nfe/NFe");
  // No literal for a model that is neither; the model level still names the component's.
  EXPECT_EQ(a.CaminhoNFe(0, "", "", 57), pasta / "nfe/NFCe");
  // The voidings folder adds the literal Inu under the model level.
  EXPECT_EQ(a.CaminhoInutilizacao("", ""), pasta / "inu/NFCe/Inu");
  const std::string evento = a.CaminhoEvento(teCancelamento, "", "", 0);
  EXPECT_EQ(evento, pasta / "eventos/NFCe/Evento/" + TipoEventoDFeParaNome(teCancelamento));
  // Asking for the event path also creates the folder on disk.
  EXPECT_TRUE(std::filesystem::is_directory(evento));
}

}  // namespace
}  // namespace orv

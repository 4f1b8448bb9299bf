// The NFC-e's settings read before each note, the certificate kept between
// notes while its file and password stay as they were, the issuer's enciphered
// secrets, the NFC-e number taken by two workstations at once, and a
// database made before the consumer and secret columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_ssl.h"
#include "nfe/danfe/danfce_fortes.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_note_settings.h"
#include "pos/nfce/tests/nfce_road_fixture.h"
#include "test_support/shell_command.h"

namespace pdv::teste {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class ConfiguracaoNFCeTest : public NFCeSemTelaTest {
 protected:
  orv::TConfiguracoesNFe& Cfg() { return Emissor().OrvNFe1().Configuracoes(); }
};

TEST_F(ConfiguracaoNFCeTest, AmbienteEscolheCSCEVersaoDoQRCode) {
  Emitente("IDCSC", "000007");
  Segredo("CSC", "PRODUCAO-CSC");
  Cfg().Geral().VersaoQRCode = orv::veqr100;
  Emissor().ConfigurarNFCe();
  EXPECT_EQ(Cfg().Geral().CSC(), "123456789012345678901234567890123456");
  EXPECT_EQ(Cfg().WebServices().Ambiente, orv::taHomologacao);
  EXPECT_EQ(Cfg().Geral().VersaoQRCode, orv::veqr100);

  Parametro("AMBIENTE_NFCE", "1");
  Emissor().ConfigurarNFCe();
  EXPECT_EQ(Cfg().Geral().IdCSC(), "000007");
  EXPECT_EQ(Cfg().Geral().CSC(), "PRODUCAO-CSC");
  EXPECT_EQ(Cfg().WebServices().Ambiente, orv::taProducao);
  EXPECT_EQ(Cfg().Geral().VersaoQRCode, orv::veqr200);

  for (const char* ambiente : {"3", "", "01"}) {
    Parametro("AMBIENTE_NFCE", ambiente);
    try {
      Emissor().ConfigurarNFCe();
      ADD_FAILURE() << "aceitou \"" << ambiente << "\"";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "O parâmetro AMBIENTE_NFCE deve ser 1 (produção) ou 2 (homologação);"
                                       " valor atual: \"" + std::string(ambiente) + "\".");
    }
  }
}

TEST_F(ConfiguracaoNFCeTest, ValoresDasTresFontes) {
  Emissor().ConfigurarNFCe();
  EXPECT_EQ(Cfg().Certificados().ArquivoPFX(), orv::teste::CaminhoCertificadoTeste("ecnpj.pfx"));
  EXPECT_EQ(Cfg().Certificados().Senha(), orv::teste::kSenhaCertificadosTeste);
  EXPECT_EQ(Cfg().Geral().SSLHttpLib(), orv::httpOpenSSL);
  EXPECT_EQ(Emissor().OrvNFe1().Seguranca().SSLType, orv::LT_TLSv1_2);
  EXPECT_EQ(Cfg().WebServices().UF(), "SP");
  EXPECT_EQ(Cfg().Arquivos().PathSchemas().rfind(kSchemasNFCe, 0), 0u);
  EXPECT_TRUE(Cfg().Arquivos().SepararPorCNPJ);
  EXPECT_TRUE(Cfg().Arquivos().SepararPorMes());
  orv::TOrvNFeDANFCeFortes& danfce = Emissor().OrvNFeDANFCeFortes1();
  EXPECT_EQ(Emissor().OrvNFe1().RelatorioDANFE(), &danfce);
  EXPECT_FALSE(danfce.MostraPreview);
  // An empty preview parameter keeps the last choice.
  Parametro("PREVIEW_IMPRESSAO_DA_NFCE", "");
  danfce.MostraPreview = true;
  GravarArquivo(Pasta() / "Config.INI",
                "[BANCO]\r\nLOCAL=" + ArquivoBanco().string() +
                    "\r\n[MARGEM_DIREITA_NFCE]\r\nVALOR=1,25\r\n[MARGEM_ESQUERDA_NFCE]\r\nVALOR=2.5\r\n"
                    "[MARGEM_RODAPE_NFCE]\r\nVALOR=3\r\n[MARGEM_TOPO_NFCE]\r\nVALOR=0,1\r\n");
  Emissor().ConfigurarNFCe();
  EXPECT_TRUE(danfce.MostraPreview);
  EXPECT_DOUBLE_EQ(danfce.MargemDireita, 1.25);
  EXPECT_DOUBLE_EQ(danfce.MargemEsquerda, 2.5);
  EXPECT_DOUBLE_EQ(danfce.MargemInferior, 3);
  EXPECT_DOUBLE_EQ(danfce.MargemSuperior, 0.1);
  // A margin that is not a number stops the configuration.
  GravarArquivo(Pasta() / "Config.INI", "[BANCO]\r\nLOCAL=" + ArquivoBanco().string() + "\r\n");
  EXPECT_THROW(Emissor().ConfigurarNFCe(), std::exception);
}

// The authority's roots come from CAMINHODOARQUIVOCA, read before each note:
// without them the stand-in's certificate is not trusted; a file that is not
// there is said before anything is sent.
TEST_F(ConfiguracaoNFCeTest, RaizesDaAutoridadeDoParametro) {
  orv::teste::TSefazSimulada sefaz;
  sefaz.Configurar(Emissor().OrvNFe1());
  Emissor().PrepararNFCe(VendaFechada());
  orv::TOrvNFe& nfe = Emissor().OrvNFe1();
  EXPECT_EQ(nfe.Seguranca().ArquivoCA, orv::teste::CaminhoCertificadoTeste("ca.crt"));
  EXPECT_NO_THROW(nfe.ConsultarNotas());

  Parametro("CAMINHODOARQUIVOCA", "");
  Emissor().ConfigurarNFCe();
  EXPECT_EQ(nfe.Seguranca().ArquivoCA, "");
  EXPECT_THROW(nfe.ConsultarNotas(), std::exception);

  const std::string ausente = (Pasta() / "raizes.pem").string();
  Parametro("CAMINHODOARQUIVOCA", ausente);
  try {
    Emissor().ConfigurarNFCe();
    ADD_FAILURE() << "aceitou um arquivo que não existe";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "O arquivo das autoridades certificadoras da SEFAZ (parâmetro "
                                     "CAMINHODOARQUIVOCA) \"" + ausente + "\" não existe.");
  }
}

// A new password releases the loaded certificate: it serves the next note.
TEST_F(ConfiguracaoNFCeTest, NovaSenhaDoCertificadoValeParaAProximaNota) {
  const int32_t nr = VendaFechada();
  Segredo("SENHACERTIFICADO", "senha-errada");
  EXPECT_THROW(Emissor().PrepararNFCe(nr), std::exception);
  EXPECT_TRUE(Valor("SELECT ARQUIVOXML FROM VENDAMANUAL").isNull());
  Segredo("SENHACERTIFICADO", orv::teste::kSenhaCertificadosTeste);
  EXPECT_NO_THROW(Emissor().PrepararNFCe(nr));
  EXPECT_EQ(Valor("SELECT CHAVENFCE FROM VENDAMANUAL").toString().size(), 44);
}

// Notes in a row through the stand-in, the settings changed between them.
class NotasSeguidasTest : public EmissaoNFCeTest {
 protected:
  // The certificate in the note stored with the sale.
  std::string CertificadoDaNota(int32_t nr) {
    const std::string xml = Coluna(nr, "XML");
    const size_t inicio = xml.find("<X509Certificate>") + 17;
    return xml.substr(inicio, xml.find("</X509Certificate>") - inicio);
  }
  // The certificate's DER in Base64, as a signature carries it.
  static std::string Base64DoCertificado(const std::string& nome) {
    std::string base64;
    std::istringstream pem(orv::teste::LerArquivoTeste(orv::teste::CaminhoCertificadoTeste(nome + ".crt")));
    for (std::string linha; std::getline(pem, linha);)
      if (linha.rfind("-----", 0) != 0) base64 += linha;
    return base64;
  }
  // `printf '%s' "$texto" | openssl dgst -sha1`, in upper case.
  std::string Sha1PeloOpenSSL(const std::string& texto) {
    GravarArquivo(Pasta() / "texto", texto);
    std::string saida = orv::teste::Saida("openssl dgst -sha1 -r '" + (Pasta() / "texto").string() + "'");
    saida = saida.substr(0, saida.find(' '));
    for (char& c : saida) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return saida;
  }
};

// The certificate stays loaded from one note to the next, yet each note
// signs with the certificate file and password of its own time: a file
// replaced or written again on disk, or a new password, serves the very
// next note; one that cannot serve stops it before anything is sent.
TEST_F(NotasSeguidasTest, ProximaNotaUsaOArquivoEASenhaDeAgora) {
  namespace fs = std::filesystem;
  const fs::path arquivo = Pasta() / "empresa.pfx";
  auto substituir = [&](const std::string& pfx) {
    fs::copy_file(orv::teste::CaminhoCertificadoTeste(pfx), Pasta() / "novo.pfx");
    fs::rename(Pasta() / "novo.pfx", arquivo);
  };
  auto reescrever = [&](const std::string& pfx) {
    GravarArquivo(arquivo, orv::teste::LerArquivoTeste(orv::teste::CaminhoCertificadoTeste(pfx)));
  };
  reescrever("ecnpj.pfx");
  Parametro("CAMINHODOARQUIVOPFX", arquivo.string());
  struct Caso {
    const char* oque;
    std::function<void()> mudar;
    std::string certificado;  // the note's; empty: no note, and why
    std::string erro;
  };
  const Caso casos[] = {
      {"o primeiro", [] {}, "ecnpj", ""},
      {"nada mudou", [] {}, "ecnpj", ""},
      {"arquivo substituído", [&] { substituir("serie-zero.pfx"); }, "serie-zero", ""},
      {"arquivo reescrito", [&] { reescrever("vence-16d.pfx"); }, "vence-16d", ""},
      {"senha que não abre o arquivo", [&] { Segredo("SENHACERTIFICADO", "senha-errada"); }, "",
       "Provavelmente a senha está errada"},
      {"a senha certa de novo", [&] { Segredo("SENHACERTIFICADO", orv::teste::kSenhaCertificadosTeste); },
       "vence-16d", ""},
      {"arquivo vencido", [&] { substituir("expirado.pfx"); }, "", "Certificado já expirou: 01/01/2025"},
      {"arquivo válido de novo", [&] { substituir("ecnpj.pfx"); }, "ecnpj", ""},
      // The certificate store's serial number goes before the file.
      {"número de série", [&] { Emitente("NUMEROSERIECERTIFICADODIGITAL", "1200AB00CD"); }, "",
       "CarregarCertificadoDeNumeroSerie"},
      {"sem número de série", [&] { Emitente("NUMEROSERIECERTIFICADODIGITAL", ""); }, "ecnpj", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.oque);
    caso.mudar();
    const int32_t nr = VendaFechada();
    const int pedidos = PedidosDeAutorizacao();
    if (caso.certificado.empty())
      OperadorDoTeste().Roteiro({Mensagem("Atenção", HasSubstr(caso.erro))});
    Emissor().EmitirNFCe(nr);
    OperadorDoTeste().Conferir();
    if (caso.certificado.empty()) {
      EXPECT_EQ(Coluna(nr, "CHAVENFCE"), "");
      EXPECT_EQ(PedidosDeAutorizacao(), pedidos);
      continue;
    }
    ConferirAutorizada(nr, Coluna(nr, "CHAVENFCE"));
    EXPECT_EQ(CertificadoDaNota(nr), Base64DoCertificado(caso.certificado));
  }
}

// A note's settings are read for it and kept for no other: the environment
// and the CSC changed between two notes are the second note's.
TEST_F(NotasSeguidasTest, ProximaNotaLeOsAjustesDeAgora) {
  struct Caso {
    const char* oque;
    std::function<void()> mudar;
    const char* tpAmb;
    const char* idToken;
    const char* csc;
  };
  const Caso casos[] = {
      {"homologação", [&] {
         Emitente("IDCSC_HOMOLOGACAO", "000001");
         Segredo("CSC_HOMOLOGACAO", "CSC-DA-PRIMEIRA-NOTA");
       }, "2", "1", "CSC-DA-PRIMEIRA-NOTA"},
      {"outro CSC", [&] {
         Emitente("IDCSC_HOMOLOGACAO", "000002");
         Segredo("CSC_HOMOLOGACAO", "CSC-DA-SEGUNDA-NOTA");
       }, "2", "2", "CSC-DA-SEGUNDA-NOTA"},
      {"produção", [&] {
         Parametro("AMBIENTE_NFCE", "1");
         Emitente("IDCSC", "000007");
         Segredo("CSC", "CSC-DE-PRODUCAO");
       }, "1", "7", "CSC-DE-PRODUCAO"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.oque);
    caso.mudar();
    const int32_t nr = VendaFechada();
    Emissor().EmitirNFCe(nr);
    const std::string chave = Coluna(nr, "CHAVENFCE");
    ConferirAutorizada(nr, chave);
    const std::string xml = Coluna(nr, "XML");
    EXPECT_NE(xml.find(std::string("<tpAmb>") + caso.tpAmb + "</tpAmb>"), std::string::npos);
    const size_t inicio = xml.find("<qrCode>") + 8;
    const std::string qr = xml.substr(inicio, xml.find("</qrCode>") - inicio);
    const std::string parametros = chave + "|2|" + caso.tpAmb + "|" + caso.idToken;
    EXPECT_THAT(qr, EndsWith("?p=" + parametros + "|" + Sha1PeloOpenSSL(parametros + caso.csc)));
  }
}

TEST_F(ConfiguracaoNFCeTest, SegredosDoEmitente) {
  TEmitente e;
  Modulo().LerEmitente(1, e);
  EXPECT_EQ(e.SENHACERTIFICADO, orv::teste::kSenhaCertificadosTeste);
  // Stored enciphered, never as typed.
  EXPECT_EQ(Valor("SELECT SENHACERTIFICADO FROM EMITENTE").toString().toStdString().find(
                orv::teste::kSenhaCertificadosTeste),
            std::string::npos);
  // A row of an older version holds the clear text.
  Emitente("EMAIL_SENHA", "senha-antiga");
  Modulo().LerEmitente(1, e);
  EXPECT_EQ(e.EMAIL_SENHA, "senha-antiga");
  // Enciphered under another installation's key: said so, the secret never shown.
  Emitente("CSC", orv::CifrarSegredo("segredo-do-csc", "outra chave"));
  try {
    Modulo().LerEmitente(1, e);
    ADD_FAILURE() << "leu um segredo de outra instalação";
  } catch (const std::exception& erro) {
    EXPECT_NE(std::string(erro.what()).find("campo CSC do emitente"), std::string::npos) << erro.what();
    EXPECT_EQ(std::string(erro.what()).find("segredo-do-csc"), std::string::npos);
  }
}

// The settings read the issuer's parameter with the others: the issuer, or
// the failure, is the one LerEmitentePadrao gives for each value it holds.
TEST_F(ConfiguracaoNFCeTest, EmitenteDosAjustesComoOEmitentePadrao) {
  const auto lido = [](const std::function<TEmitente()>& ler) {
    try {
      const TEmitente e = ler();
      return std::to_string(e.CONTROLE) + "|" + e.CNPJ + "|" + e.UF + "|" + e.SENHACERTIFICADO + "|" +
             e.CSC_HOMOLOGACAO;
    } catch (const std::exception& erro) {
      return "falha: " + std::string(erro.what());
    }
  };
  const auto conferir = [&](const std::string& caso, const std::string& esperado) {
    SCOPED_TRACE(caso);
    const std::string padrao = lido([&] {
      TEmitente e;
      Modulo().LerEmitentePadrao(e);
      return e;
    });
    EXPECT_EQ(padrao, esperado);
    EXPECT_EQ(lido([&] { return LerAjustesNFCe(Modulo()).Emitente; }), padrao);
  };
  const std::string primeiro = "1|11222333000181|SP|" + std::string(orv::teste::kSenhaCertificadosTeste) +
                               "|123456789012345678901234567890123456";
  conferir("1", primeiro);
  Parametro("EMITENTEPADRAONFCE", "7");
  conferir("sem emitente", "0||||");
  Parametro("EMITENTEPADRAONFCE", "x1");
  conferir("não é um número", "falha: 'x1' não é um valor inteiro válido");
  // The name stored with trailing blanks still names it.
  Parametro("EMITENTEPADRAONFCE", "1");
  Executar("UPDATE CONFIGURACOES SET NOPARAMETRO = 'EMITENTEPADRAONFCE   '"
           " WHERE NOPARAMETRO = 'EMITENTEPADRAONFCE'");
  conferir("nome com brancos", primeiro);
  Executar("DELETE FROM CONFIGURACOES WHERE NOPARAMETRO = 'EMITENTEPADRAONFCE'");
  conferir("sem o parâmetro", "falha: '' não é um valor inteiro válido");
}

// Two workstations number sales at once: every number once, none lost,
// each stored with its sale.
TEST_F(ConfiguracaoNFCeTest, DuasEstacoesNuncaTomamOMesmoNumero) {
  constexpr int kPorEstacao = 15;
  for (int nr = 101; nr <= 100 + 2 * kPorEstacao; ++nr)
    Executar("INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, SITUACAO) VALUES (" + std::to_string(nr) + ", " +
             std::to_string(nr) + ", 'FECHADA')");
  Modulo().Transacao.Commit();
  std::vector<int32_t> numeros[2];
  std::atomic<int> prontas{0};
  auto estacao = [&](int i) {
    TModuloDadosVendas m;
    m.DiretorioPrograma = Pasta().string();
    m.DataModuleCreate();
    ++prontas;
    while (prontas < 2) std::this_thread::yield();
    for (int n = 1; n <= kPorEstacao; ++n) numeros[i].push_back(m.NumeroNFCeDaVenda(100 + i * kPorEstacao + n));
    // A sale that has its number keeps it.
    numeros[i].push_back(m.NumeroNFCeDaVenda(100 + i * kPorEstacao + 1));
  };
  std::thread a(estacao, 0), b(estacao, 1);
  a.join();
  b.join();
  EXPECT_EQ(numeros[0].back(), numeros[0].front());
  EXPECT_EQ(numeros[1].back(), numeros[1].front());
  std::set<int32_t> todos(numeros[0].begin(), numeros[0].end());
  todos.insert(numeros[1].begin(), numeros[1].end());
  EXPECT_EQ(todos.size(), 2u * kPorEstacao);
  EXPECT_EQ(*todos.begin(), 42);
  EXPECT_EQ(*todos.rbegin(), 41 + 2 * kPorEstacao);
  EXPECT_EQ(Valor("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'").toInt(),
            41 + 2 * kPorEstacao);
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT NRO_NFCE) FROM VENDAMANUAL WHERE NRVENDA > 100").toInt(), 2 * kPorEstacao);
  EXPECT_EQ(Valor("SELECT NRO_NFCE FROM VENDAMANUAL WHERE NRVENDA = 101").toInt(), numeros[0].front());
}

// A database made before the consumer columns and the wider secret columns
// gains them when opened, keeps its rows, and issues.
TEST_F(ConfiguracaoNFCeTest, BancoAntigoGanhaAsColunasNovas) {
  const int32_t antiga = VendaFechada({{"DINHEIRO", 18}}, "", "");
  Executar("ALTER TABLE VENDAMANUAL DROP CPF_CONSUMIDOR");
  Executar("ALTER TABLE VENDAMANUAL DROP NOME_CONSUMIDOR");
  Executar("ALTER TABLE EMITENTE DROP EMAIL_SENHA");
  Executar("ALTER TABLE EMITENTE ADD EMAIL_SENHA VARCHAR(100)");
  Modulo().Transacao.Commit();
  Emitente("EMAIL_SENHA", "clara");
  ASSERT_EQ(Modulo().LarguraDaColuna("VENDAMANUAL", "CPF_CONSUMIDOR"), -1);

  auto aberto = NovoModulo();
  EXPECT_EQ(aberto->LarguraDaColuna("VENDAMANUAL", "CPF_CONSUMIDOR"), 20);
  EXPECT_EQ(aberto->LarguraDaColuna("VENDAMANUAL", "NOME_CONSUMIDOR"), 60);
  EXPECT_EQ(aberto->LarguraDaColuna("EMITENTE", "EMAIL_SENHA"), 400);
  EXPECT_EQ(aberto->LarguraDaColuna("EMITENTE", "SENHACERTIFICADO"), 400);
  TEmitente e;
  aberto->LerEmitente(1, e);
  EXPECT_EQ(e.EMAIL_SENHA, "clara");
  // A second workstation opening it afterwards changes nothing.
  EXPECT_EQ(NovoModulo()->LarguraDaColuna("VENDAMANUAL", "CPF_CONSUMIDOR"), 20);

  ModuloDadosVendas = aberto.get();
  TEmissorNFCe outro(*aberto);
  EXPECT_NO_THROW(outro.PrepararNFCe(antiga));
  EXPECT_EQ(ValorNoBanco(*aberto, "SELECT NRO_NFCE FROM VENDAMANUAL").toInt(), 42);
  ModuloDadosVendas = &Modulo();
}

}  // namespace
}  // namespace pdv::teste

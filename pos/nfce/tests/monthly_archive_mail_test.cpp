// pos/nfce/tests/monthly_archive_mail_test.cpp - "Enviar XML" without a
// window: the month's NFC-e files zipped beside the program and mailed to a
// local SMTP server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <QSqlQuery>
#include <filesystem>
#include <map>
#include <memory>

#include "dfe/mail/orv_mail.h"
#include "dfe/tests/test_servers.h"
#include "pos/data/abort.h"
#include "pos/nfce/monthly_archive_mail.h"
#include "pos/nfce/tests/nfce_road_fixture.h"
#include "pos/tests/test_database.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kCnpj = "11222333000181";  // the demo issuer's
const std::string kPki = orv::teste::PastaTestdata() + "/certs/tls-test-pki/";

// Name and content of every entry; folders end in '/' and hold "".
std::map<std::string, std::string> EntradasDoZip(const std::string& bytes) {
  std::map<std::string, std::string> entradas;
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &erro);
  zip_t* zip = fonte ? zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro) : nullptr;
  zip_error_fini(&erro);
  if (!zip) {
    if (fonte) zip_source_free(fonte);
    ADD_FAILURE() << "não é um zip válido";
    return entradas;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(zip, i, 0, &st);
    std::string conteudo(st.size, '\0');
    zip_file_t* f = zip_fopen_index(zip, i, 0);
    if (st.size) zip_fread(f, conteudo.data(), st.size);
    zip_fclose(f);
    entradas[st.name] = conteudo;
  }
  zip_close(zip);
  return entradas;
}

// "Enviar XML" on the database of the fixture `Base`.
template <class Base>
class ComArquivoDoMes : public Base {
 protected:
  void IniciarAplicacao() override { AplicacaoSemTela(); }
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    // Test servers listen on five-digit ports; real ones fit the column.
    Sql("ALTER TABLE EMITENTE ALTER COLUMN EMAIL_PORTA TYPE VARCHAR(5)");
    Mail->TimeOut = 10000;
  }

  // Runs a statement of the test's own on the module's connection.
  void Sql(const std::string& sql) {
    QSqlQuery q(this->Modulo().Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
    this->Modulo().Transacao.Commit();
  }

  std::unique_ptr<orv::teste::ServidorSMTPTeste> Servidor(const orv::teste::OpcoesServidorSMTP& o = {}) {
    fs::create_directories(this->Pasta() / "smtp");
    auto servidor = std::make_unique<orv::teste::ServidorSMTPTeste>(o, (this->Pasta() / "smtp").string());
    Sql("UPDATE EMITENTE SET EMAIL_HOST = '127.0.0.1', EMAIL_PORTA = '" +
        std::to_string(servidor->Porta()) + "'");
    return servidor;
  }

  fs::path PastaDoEmitente() { return fs::path(this->Modulo().PastaBase()) / "NFCE" / kCnpj; }
  void Nota(const std::string& mes, const std::string& nome, const std::string& texto) {
    fs::create_directories(PastaDoEmitente() / mes);
    GravarArquivo(PastaDoEmitente() / mes / nome, texto);
  }
  fs::path Arquivo(const std::string& periodo) const {
    return this->Pasta() / ("ArquivosNFCe_" + kCnpj + "_" + periodo + ".zip");
  }

  // "Enviar XML" with the period typed; what the operator sees after the
  // input box is `depois`. The error it raised, if any ("EAbort" when it
  // stopped silently).
  std::string Enviar(const std::string& periodo, std::vector<TPasso> depois) {
    TOperadorRoteirizado operador({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", periodo)});
    operador.Roteiro(std::move(depois));
    try {
      EnviarArquivoDoMes(this->Modulo(), *Mail, [this](const std::string& texto) { Situacao = texto; });
    } catch (const EAbort&) {
      return "EAbort";
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  static TPasso Aviso(const std::string& texto) { return Mensagem("Atenção", texto); }
  static TPasso Enviado() { return Aviso("e-mail enviado com sucesso para contador@example.com"); }

  // The sales screen's component, kept from one mail to the next.
  std::unique_ptr<orv::TOrvMail> Mail = CriarOrvMail1();
  // What the sales screen's status bar was given.
  std::string Situacao;
};

class ArquivoDoMesTest : public ComArquivoDoMes<BancoDeTesteTest> {};

TEST_F(ArquivoDoMesTest, CompactaOMesEEnviaAoContadorACadaPedido) {
  auto servidor = Servidor();
  Nota("202401", "35240111222333000181650010000000011000000017-nfe.xml", "<nfeProc>1</nfeProc>");
  Nota("202401", "35240111222333000181650010000000021000000024-nfe.xml", "<nfeProc>2</nfeProc>");
  Nota("202402", "outro-mes-nfe.xml", "<nfeProc>3</nfeProc>");

  EXPECT_EQ(Enviar("202401", {Enviado()}), "");
  EXPECT_EQ(Situacao, "Pasta compactada com sucesso!");
  EXPECT_TRUE(fs::exists(Arquivo("202401")));
  EXPECT_THAT(servidor->LinhasRcpt(), ElementsAre("TO:<contador@example.com>"));
  const std::string base = (Pasta() / "smtp/mensagem-1").string();
  EXPECT_EQ(LerArquivo(base + "-cabecalho.txt"),
            "Subject: NFC-e Cliente LANCHONETE DEMONSTRACAO LTDA periodo 202401\n"
            "From: LANCHONETE DEMO <nfce@example.com>\nTo: contador@example.com\n");
  EXPECT_EQ(LerArquivo(base + "-partes.txt"),
            "text/plain||inline|utf-8\n"
            "application/zip|ArquivosNFCe_" + kCnpj + "_202401.zip|inline|\n");
  EXPECT_EQ(LerArquivo(base + "-parte-0.bin"), "Segue anexo NFC-e emitidas no periodo - Orvelin\r\n");
  EXPECT_EQ(EntradasDoZip(LerArquivo(base + "-parte-1.bin")),
            (std::map<std::string, std::string>{
                {"35240111222333000181650010000000011000000017-nfe.xml", "<nfeProc>1</nfeProc>"},
                {"35240111222333000181650010000000021000000024-nfe.xml", "<nfeProc>2</nfeProc>"}}));

  // Asked again once the archive exists: made again with the note issued
  // since, and mailed alone to the one recipient.
  Nota("202401", "mais-uma-nfe.xml", "<nfeProc>4</nfeProc>");
  Enviar("202401", {Enviado()});
  EXPECT_THAT(servidor->LinhasRcpt(),
              ElementsAre("TO:<contador@example.com>", "TO:<contador@example.com>"));
  const std::string segunda = (Pasta() / "smtp/mensagem-2").string();
  EXPECT_EQ(LerArquivo(segunda + "-partes.txt"), LerArquivo(base + "-partes.txt"));
  EXPECT_EQ(EntradasDoZip(LerArquivo(segunda + "-parte-1.bin")).size(), 3u);
}

TEST_F(ArquivoDoMesTest, PeriodoVazioEnviaAPastaInteiraDoEmitente) {
  auto servidor = Servidor();
  Nota("202401", "a-nfe.xml", "A");
  Nota("202402", "b-nfe.xml", "B");
  Enviar("", {Enviado()});
  const std::string base = (Pasta() / "smtp/mensagem-1").string();
  EXPECT_EQ(LerArquivo(base + "-partes.txt"),
            "text/plain||inline|utf-8\napplication/zip|ArquivosNFCe_" + kCnpj + "_.zip|inline|\n");
  EXPECT_EQ(EntradasDoZip(LerArquivo(base + "-parte-1.bin")),
            (std::map<std::string, std::string>{
                {"202401/", ""}, {"202401/a-nfe.xml", "A"}, {"202402/", ""}, {"202402/b-nfe.xml", "B"}}));
  EXPECT_NE(LerArquivo(base + ".eml").find("Subject: NFC-e Cliente LANCHONETE DEMONSTRACAO LTDA periodo \r\n"),
            std::string::npos);
}

TEST_F(ArquivoDoMesTest, PeriodoForaDoFormatoERecusadoAntesDeQualquerCaminho) {
  auto servidor = Servidor();
  Nota("202401", "a-nfe.xml", "A");
  // "../.." would reach the base folder itself; "202413" names no month.
  for (const std::string periodo : {"../..", "202413"}) {
    SCOPED_TRACE(periodo);
    EXPECT_EQ(Enviar(periodo, {Aviso("Período inválido: informe o ano e o mês no formato AAAAMM (por exemplo "
                                     "202401), ou deixe em branco para enviar todos.")}),
              "EAbort");
  }
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
  for (const auto& e : fs::directory_iterator(Pasta())) EXPECT_NE(e.path().extension(), ".zip") << e.path();
  EXPECT_EQ(Situacao, "");
}

TEST_F(ArquivoDoMesTest, SemPastaDoMesOuSemNotasNadaAconteceEmSilencio) {
  auto servidor = Servidor();
  fs::create_directories(PastaDoEmitente() / "202403");  // a month without notes
  EXPECT_EQ(Enviar("202402", {}), "");
  EXPECT_EQ(Enviar("202403", {}), "");
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
  EXPECT_FALSE(fs::exists(Arquivo("202402")));
  EXPECT_FALSE(fs::exists(Arquivo("202403")));
  EXPECT_EQ(Situacao, "");
}

TEST_F(ArquivoDoMesTest, ArquivoQueNaoPodeSerGravadoNaoEnviaNada) {
  auto servidor = Servidor();
  Nota("202401", "a-nfe.xml", "A");
  fs::create_directories(Arquivo("202401"));  // a folder where the archive goes
  EXPECT_EQ(Enviar("202401", {Aviso("Erro ao compactar a pasta.")}), "");
  EXPECT_EQ(Situacao, "");
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
  EXPECT_FALSE(fs::exists(Arquivo("202401").string() + ".parcial"));
}

TEST_F(ArquivoDoMesTest, UsaOsDadosDeEmailDoEmitenteComTlsESenha) {
  orv::teste::OpcoesServidorSMTP o;
  o.Tls = "starttls";
  o.Cert = kPki + "server.crt";
  o.Chave = kPki + "server.key";
  o.Usuario = "loja";
  o.Senha = "s3nha-do-emitente";
  auto servidor = Servidor(o);
  Sql("UPDATE EMITENTE SET EMAIL_USUARIO = 'loja', EMAIL_SENHA = 's3nha-do-emitente', EMAIL_AUTOTLS = 1");
  Mail->ArquivoCA = kPki + "ca.crt";
  Nota("202401", "a-nfe.xml", "A");
  Enviar("202401", {Enviado()});
  EXPECT_THAT(servidor->LinhasRcpt(), ElementsAre("TO:<contador@example.com>"));

  // A refused login reaches the caller as the error it is, never as success.
  Sql("UPDATE EMITENTE SET EMAIL_SENHA = 'errada'");
  EXPECT_THAT(Enviar("202401", {}), testing::AllOf(testing::Not(testing::IsEmpty()),
                                                   testing::Not(testing::HasSubstr("sucesso"))));
  EXPECT_THAT(servidor->LinhasRcpt(), ElementsAre("TO:<contador@example.com>"));
}

// A mail that fails says in Portuguese what failed and what to do, the mail
// component's text after it as detail; never a success.
TEST_F(ArquivoDoMesTest, FalhaDoEmailDitaEmPortuguesComOQueFazer) {
  orv::teste::OpcoesServidorSMTP o;
  o.Usuario = "loja";
  o.Senha = "s3nha-do-emitente";
  auto servidor = Servidor(o);
  const std::string porta = std::to_string(servidor->Porta());
  Nota("202401", "a-nfe.xml", "A");
  const std::string inicio = "O arquivo do mês não foi enviado ao contador: ";
  struct Caso {
    std::string nome, preparo, causa, detalhe;
  };
  for (const Caso& c : {
           Caso{"porta fechada", "EMAIL_PORTA = '1'",
                "não foi possível falar com o servidor de e-mail 127.0.0.1, porta 1: ele está fora do ar ou fora de "
                "alcance. Confira o servidor e a porta de e-mail no cadastro do emitente e a conexão desta máquina "
                "com a rede, e tente de novo.",
                "SMTP Error: Unable to Login.\n"},
           Caso{"senha errada", "EMAIL_PORTA = '" + porta + "', EMAIL_USUARIO = 'loja', EMAIL_SENHA = 'errada'",
                "o servidor de e-mail 127.0.0.1, porta " + porta +
                    " recusou o usuário ou a senha. Confira o usuário e a senha de e-mail no cadastro do emitente e "
                    "tente de novo.",
                "SMTP Error: Unable to Login.\n"},
       }) {
    SCOPED_TRACE(c.nome);
    Sql("UPDATE EMITENTE SET " + c.preparo);
    EXPECT_THAT(Enviar("202401", {}), testing::AllOf(testing::StartsWith(inicio + c.causa + "\n\nDetalhe: " + c.detalhe),
                                                     testing::Not(testing::HasSubstr("\r"))));
  }
  // The accountant's address the server refuses.
  Sql("UPDATE EMITENTE SET EMAIL_SENHA = 's3nha-do-emitente'");
  Sql("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'contador@@example.com' WHERE NOPARAMETRO = 'EMAILCONTADOR'");
  EXPECT_THAT(Enviar("202401", {}),
              testing::StartsWith(inicio + "o servidor de e-mail recusou o endereço do contador, \"contador@@example.com\". "
                                           "Confira o parâmetro EMAILCONTADOR e tente de novo.\n\nDetalhe: "
                                           "SMTP Error: Unable to send MailTo.\n"));
  EXPECT_FALSE(fs::exists(Pasta() / "smtp/mensagem-1.eml"));  // nothing delivered
}

// The steps the local server cannot make fail, from the component's own texts.
TEST(FalhaDoEmailTest, CadaPassoComOQueFazer) {
  struct Caso {
    std::string detalhe, causa;
  };
  const std::string inicio = "O arquivo do mês não foi enviado ao contador: ";
  for (const Caso& c : {
           Caso{"SMTP Error: Server not informed",
                "o servidor de e-mail não está informado no cadastro do emitente. Informe-o e tente de novo."},
           Caso{"SMTP Error: Unable to Login.\r\n6 - Could not resolve host: smtp.exemplo",
                "não foi possível falar com o servidor de e-mail smtp.exemplo, porta 587: ele está fora do ar ou "
                "fora de alcance. Confira o servidor e a porta de e-mail no cadastro do emitente e a conexão desta "
                "máquina com a rede, e tente de novo."},
           Caso{"SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid",
                "o servidor de e-mail smtp.exemplo, porta 587 recusou o usuário ou a senha. Confira o usuário e a "
                "senha de e-mail no cadastro do emitente e tente de novo."},
           Caso{"SMTP Error: Unable to Login.\r\n60 - SSL certificate problem: unable to get local issuer",
                "a conexão segura (SSL/TLS) com o servidor de e-mail smtp.exemplo, porta 587 falhou. Confira as "
                "opções de SSL e TLS e a porta de e-mail no cadastro do emitente e tente de novo."},
           Caso{"SMTP Error: Unable to send MailFrom.\r\n553 5.7.1 Sender address rejected",
                "o servidor de e-mail recusou o remetente \"nfce@example.com\". Confira o e-mail de origem no "
                "cadastro do emitente (muitos servidores exigem o mesmo endereço do usuário) e tente de novo."},
           Caso{"SMTP Error: Unable to send Mail data.\r\n552 5.3.4 Message size exceeds fixed limit",
                "o servidor de e-mail recusou a mensagem; o arquivo do mês pode ser maior do que ele aceita. Tente "
                "de novo; se a recusa continuar, envie o arquivo ao contador por outro meio."},
       }) {
    SCOPED_TRACE(c.detalhe);
    std::string detalhe = c.detalhe;
    for (size_t p; (p = detalhe.find('\r')) != std::string::npos;) detalhe.erase(p, 1);
    EXPECT_EQ(MensagemDeFalhaDoEmail(c.detalhe, "smtp.exemplo, porta 587", "nfce@example.com", "contador@example.com"),
              inicio + c.causa + "\n\nDetalhe: " + detalhe);
  }
}

// The notes issued through the road, on the stand-in, whose files are then
// left stale, emptied or removed as a stop, a power loss or a folder that
// could not be written leave them.
class ArquivoDoMesDoBancoTest : public ComArquivoDoMes<EmissaoNFCeTest> {
 protected:
  struct TNotaEmitida {
    int32_t nr;
    std::string chave;
    fs::path arquivo;
    std::string conteudo;  // as the road wrote it
  };
  std::vector<TNotaEmitida> NotasAutorizadas(int quantas) {
    std::vector<TNotaEmitida> notas;
    for (int i = 0; i < quantas; ++i) {
      const int32_t nr = VendaFechada();
      Emissor().EmitirNFCe(nr);  // no dialog: the test's operator expects none
      const fs::path arquivo = Coluna(nr, "ARQUIVOXML");
      notas.push_back({nr, Coluna(nr, "CHAVENFCE"), arquivo, LerArquivo(arquivo)});
      EXPECT_NE(notas.back().conteudo.find("<protNFe"), std::string::npos) << arquivo;
    }
    return notas;
  }
  // The month of the notes (their folder's name, the key's year and month).
  std::string Periodo(const TNotaEmitida& nota) {
    EXPECT_EQ(nota.arquivo.parent_path(), PastaDoEmitente() / ("20" + nota.chave.substr(2, 4)));
    return nota.arquivo.parent_path().filename().string();
  }
  std::string ZipEnviado(int mensagem) {
    return LerArquivo((Pasta() / ("smtp/mensagem-" + std::to_string(mensagem) + "-parte-1.bin")).string());
  }
};

// The files are copies: the archive holds the notes as the database does, each
// as the road writes its file (the note with its protocol); the new file a
// stopped write left and an empty file of no note never go.
TEST_F(ArquivoDoMesDoBancoTest, ArquivaAsNotasComoOBancoAsGuarda) {
  auto servidor = Servidor();
  const auto notas = NotasAutorizadas(3);
  ASSERT_EQ(notas.size(), 3u);
  const std::string periodo = Periodo(notas[0]);
  const fs::path mes = notas[0].arquivo.parent_path();
  GravarArquivo(notas[0].arquivo, Modulo().NotaAssinadaDaVenda(notas[0].nr, notas[0].chave));  // no protocol
  GravarArquivo(notas[1].arquivo, "");                                                         // power loss
  fs::remove(notas[2].arquivo);                                                                // never written
  GravarArquivo(mes / ("." + notas[2].arquivo.filename().string() + ".0badc0de.tmp"), "<nfeProc>metade");
  GravarArquivo(mes / "vazio-nfe.xml", "");

  EXPECT_EQ(Enviar(periodo, {Enviado()}), "");
  std::map<std::string, std::string> esperadas;
  for (const auto& nota : notas) esperadas[nota.arquivo.filename().string()] = nota.conteudo;
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)), esperadas);
  for (const auto& nota : notas) EXPECT_EQ(LerArquivo(nota.arquivo), nota.conteudo) << "written again";

  // The whole issuer folder: the same notes, under their month.
  EXPECT_EQ(Enviar("", {Enviado()}), "");
  std::map<std::string, std::string> todas = {{periodo + "/", ""}};
  for (const auto& [nome, conteudo] : esperadas) todas[periodo + "/" + nome] = conteudo;
  EXPECT_EQ(EntradasDoZip(ZipEnviado(2)), todas);
  EXPECT_EQ(PedidosDeAutorizacao(), 3);
}

// A note the database holds that cannot be written to its folder: the
// operator is told, and no archive without it is made or mailed.
TEST_F(ArquivoDoMesDoBancoTest, NotaQueNaoPodeSerGravadaNaoDeixaEnviarOMes) {
  auto servidor = Servidor();
  const auto notas = NotasAutorizadas(2);
  ASSERT_EQ(notas.size(), 2u);
  const std::string periodo = Periodo(notas[0]);
  fs::remove(notas[1].arquivo);
  fs::create_directories(notas[1].arquivo / "ocupado");  // a folder in the note's place

  EXPECT_EQ(Enviar(periodo, {Mensagem("Atenção", testing::AllOf(
                                testing::StartsWith("O arquivo do mês não foi enviado ao contador: 1 NFC-e guardada no "
                                                    "banco de dados não pôde ser gravada na pasta \"" +
                                                    (PastaDoEmitente() / periodo).string() + "\" (Não foi possível "),
                                testing::HasSubstr(notas[1].arquivo.string()),
                                testing::EndsWith("). Libere a gravação na pasta e tente de novo.")))}),
            "");
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
  EXPECT_FALSE(fs::exists(Arquivo(periodo)));
  EXPECT_EQ(Situacao, "");
}

TEST(PeriodoDoArquivoTest, AceitaVazioOuAnoEMesValidos) {
  for (const std::string periodo : {"", "202401", "202412", "199910"})
    EXPECT_TRUE(PeriodoDoArquivoValido(periodo)) << periodo;
  for (const std::string periodo :
       {"202400", "202413", "20241", "2024011", " 202401", "2024-1", "abcdef", "..////", "/tmp/x"})
    EXPECT_FALSE(PeriodoDoArquivoValido(periodo)) << periodo;
}

}  // namespace
}  // namespace pdv::teste

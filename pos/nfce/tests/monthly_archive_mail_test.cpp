// pos/nfce/tests/monthly_archive_mail_test.cpp - "Enviar XML" without a
// window: the month's NFC-e as the database holds them zipped beside the
// program and mailed to a local SMTP server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "dfe/mail/orv_mail.h"
#include "dfe/tests/test_servers.h"
#include "pos/data/abort.h"
#include "pos/nfce/monthly_archive_mail.h"
#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/tests/nfce_road_fixture.h"
#include "pos/nfce/tests/zip_entries.h"
#include "test_support/build_paths.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kCnpj = "11222333000181";  // the demo issuer's
const std::string kPki = orv::teste::PastaTestdata() + "/certs/tls-test-pki/";

// "Enviar XML" on the demo database, its notes issued through the road on
// the stand-in.
class ArquivoDoMesTest : public EmissaoNFCeTest {
 protected:
  void IniciarAplicacao() override { AplicacaoSemTela(); }

 public:
  // What the tables of cases below reach.
  using EmissaoNFCeTest::Coluna;
  using EmissaoNFCeTest::Emissor;
  using EmissaoNFCeTest::Executar;
  using EmissaoNFCeTest::Modulo;
  using EmissaoNFCeTest::sefaz;
  void SetUp() override {
    EmissaoNFCeTest::SetUp();
    if (HasFatalFailure()) return;
    // Test servers listen on five-digit ports; real ones fit the column.
    Sql("ALTER TABLE EMITENTE ALTER COLUMN EMAIL_PORTA TYPE VARCHAR(5)");
    Mail->TimeOut = 10000;
  }

  // The records this connection has read so far (the engine's own count).
  int64_t RegistrosLidos() {
    QSqlQuery q(Modulo().Conexao.Banco());
    EXPECT_TRUE(q.exec("SELECT R.MON$RECORD_IDX_READS + R.MON$RECORD_SEQ_READS FROM MON$RECORD_STATS R"
                       " JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = R.MON$STAT_ID"
                       " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION") &&
                q.next());
    const int64_t n = q.value(0).toLongLong();
    q.finish();
    Modulo().Transacao.Commit();
    return n;
  }

  // Runs a statement of the test's own on the module's connection.
  void Sql(const std::string& sql) {
    QSqlQuery q(Modulo().Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
    Modulo().Transacao.Commit();
  }

  std::unique_ptr<orv::teste::ServidorSMTPTeste> Servidor(const orv::teste::OpcoesServidorSMTP& o = {}) {
    fs::create_directories(Pasta() / "smtp");
    auto servidor = std::make_unique<orv::teste::ServidorSMTPTeste>(o, (Pasta() / "smtp").string());
    Sql("UPDATE EMITENTE SET EMAIL_HOST = '127.0.0.1', EMAIL_PORTA = '" + std::to_string(servidor->Porta()) + "'");
    return servidor;
  }

  fs::path PastaDoEmitente() { return fs::path(Modulo().PastaBase()) / "NFCE" / kCnpj; }
  fs::path Arquivo(const std::string& periodo) const {
    return Pasta() / ("ArquivosNFCe_" + kCnpj + "_" + periodo + ".zip");
  }

  // A note as the road left it: the sale's key, its file, and the note as
  // the database holds it.
  struct TNota {
    int32_t nr;
    std::string chave;
    fs::path arquivo;
    std::string xml;
    std::string Mes() const { return "20" + chave.substr(2, 4); }
    std::string Entrada() const { return chave + "-nfe.xml"; }
  };
  TNota Nota(int32_t nr) {
    return {nr, Coluna(nr, "CHAVENFCE"), Coluna(nr, "ARQUIVOXML"), Coluna(nr, "XML")};
  }
  // A sale's note issued and authorised, emitted at `quando` (empty: now).
  TNota Autorizada(const std::function<orv::TDateTime()>& quando = nullptr) {
    Emissor().Relogio = quando;
    const int32_t nr = VendaFechada();
    Emissor().EmitirNFCe(nr);  // no dialog: the test's operator expects none
    Emissor().Relogio = nullptr;
    const TNota nota = Nota(nr);
    EXPECT_FALSE(Coluna(nr, "PROTOCOLO").empty());
    EXPECT_THAT(nota.xml, testing::HasSubstr("<protNFe"));
    // The shop's copy holds what the database does.
    EXPECT_EQ(LerArquivo(nota.arquivo), nota.xml);
    return nota;
  }

  // `copias` sales holding the note's row, numbered after it from 1001 on;
  // their key and protocol are SQL over the row's (:I the copy's number).
  void Copias(const TNota& nota, int copias, const std::string& chave = "CHAVENFCE",
              const std::string& protocolo = "PROTOCOLO") {
    Sql("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(copias) +
        ") DO BEGIN INSERT INTO VENDAMANUAL (NRVENDA, DATAVENDA, SITUACAO, PC, CHAVENFCE, PROTOCOLO, XML)"
        " SELECT NRVENDA + 1000 + :I, DATAVENDA, SITUACAO, PC, " + chave + ", " + protocolo +
        ", XML FROM VENDAMANUAL WHERE NRVENDA = " + std::to_string(nota.nr) + "; I = I + 1; END END");
  }

  // "Enviar XML" with the period typed; what the operator sees after the
  // input box is `depois`. The error it raised, if any ("EAbort" when it
  // stopped silently).
  std::string Enviar(const std::string& periodo, std::vector<TPasso> depois) {
    TOperadorRoteirizado operador({teste::Digitar("Informe o ano e mes: AAAAMM", "Ano", periodo)});
    operador.Roteiro(std::move(depois));
    try {
      EnviarArquivoDoMes(Modulo(), Emissor(), *Mail, [this, &operador](const std::string& texto) {
        Situacao = texto;
        Situacoes.emplace_back(texto, operador.Ocupado() > 0);
      });
    } catch (const EAbort&) {
      return "EAbort";
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  static TPasso Aviso(const testing::Matcher<const std::string&>& texto) { return Mensagem("Atenção", texto); }
  static TPasso Enviado() { return Aviso("e-mail enviado com sucesso para contador@example.com"); }
  std::string ZipEnviado(int mensagem) {
    return LerArquivo((Pasta() / ("smtp/mensagem-" + std::to_string(mensagem) + "-parte-1.bin")).string());
  }

  // The sales screen's component, kept from one mail to the next.
  std::unique_ptr<orv::TOrvMail> Mail = CriarOrvMail1();
  // What the sales screen's status bar was given, the last text and each
  // with whether the busy cursor was on.
  std::string Situacao;
  std::vector<std::pair<std::string, bool>> Situacoes;
};

orv::TDateTime MesPassado() { return orv::Now() - 35; }

TEST_F(ArquivoDoMesTest, CompactaOMesEEnviaAoContadorACadaPedido) {
  auto servidor = Servidor();
  const TNota a = Autorizada(), b = Autorizada();
  const std::string periodo = a.Mes();

  EXPECT_EQ(Enviar(periodo, {Enviado()}), "");
  EXPECT_EQ(Situacao, "Pasta compactada com sucesso!");
  EXPECT_TRUE(fs::exists(Arquivo(periodo)));
  EXPECT_THAT(servidor->LinhasRcpt(), ElementsAre("TO:<contador@example.com>"));
  const std::string base = (Pasta() / "smtp/mensagem-1").string();
  EXPECT_EQ(LerArquivo(base + "-cabecalho.txt"),
            "Subject: NFC-e Cliente LANCHONETE DEMONSTRACAO LTDA periodo " + periodo + "\n"
            "From: LANCHONETE DEMO <nfce@example.com>\nTo: contador@example.com\n");
  EXPECT_EQ(LerArquivo(base + "-partes.txt"),
            "text/plain||inline|utf-8\n"
            "application/zip|ArquivosNFCe_" + kCnpj + "_" + periodo + ".zip|inline|\n");
  EXPECT_EQ(LerArquivo(base + "-parte-0.bin"), "Segue anexo NFC-e emitidas no periodo - Orvelin\r\n");
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)),
            (std::map<std::string, std::string>{{a.Entrada(), a.xml}, {b.Entrada(), b.xml}}));

  // Asked again once the archive exists: made again with the note issued
  // since, and mailed alone to the one recipient.
  Autorizada();
  Enviar(periodo, {Enviado()});
  EXPECT_THAT(servidor->LinhasRcpt(),
              ElementsAre("TO:<contador@example.com>", "TO:<contador@example.com>"));
  const std::string segunda = (Pasta() / "smtp/mensagem-2").string();
  EXPECT_EQ(LerArquivo(segunda + "-partes.txt"), LerArquivo(base + "-partes.txt"));
  EXPECT_EQ(EntradasDoZip(ZipEnviado(2)).size(), 3u);
}

TEST_F(ArquivoDoMesTest, PeriodoVazioEnviaTodosOsMesesCadaUmNaSuaPasta) {
  auto servidor = Servidor();
  const TNota passada = Autorizada(MesPassado), atual = Autorizada();
  ASSERT_NE(passada.Mes(), atual.Mes());
  Enviar("", {Enviado()});
  const std::string base = (Pasta() / "smtp/mensagem-1").string();
  EXPECT_EQ(LerArquivo(base + "-partes.txt"),
            "text/plain||inline|utf-8\napplication/zip|ArquivosNFCe_" + kCnpj + "_.zip|inline|\n");
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)), (std::map<std::string, std::string>{
                                              {passada.Mes() + "/", ""},
                                              {passada.Mes() + "/" + passada.Entrada(), passada.xml},
                                              {atual.Mes() + "/", ""},
                                              {atual.Mes() + "/" + atual.Entrada(), atual.xml}}));
  EXPECT_NE(LerArquivo(base + ".eml").find("Subject: NFC-e Cliente LANCHONETE DEMONSTRACAO LTDA periodo \r\n"),
            std::string::npos);
}

TEST_F(ArquivoDoMesTest, PeriodoForaDoFormatoERecusadoAntesDeQualquerCaminho) {
  auto servidor = Servidor();
  Autorizada();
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

// A month without authorised notes sends nothing, whatever its folder holds.
TEST_F(ArquivoDoMesTest, MesSemNotasAutorizadasNadaAconteceEmSilencio) {
  auto servidor = Servidor();
  const TNota nota = Autorizada();
  fs::create_directories(PastaDoEmitente() / "202401");
  fs::copy_file(nota.arquivo, PastaDoEmitente() / "202401" / nota.arquivo.filename());
  Emissor().PrepararNFCe(VendaFechada());  // signed, never sent
  for (const std::string periodo : {"202401", "202402"}) EXPECT_EQ(Enviar(periodo, {}), "");
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
  EXPECT_FALSE(fs::exists(Arquivo("202401")));
  EXPECT_EQ(Situacao, "");
}

// The month's fiscal record as the database holds it: the notes the
// authority authorised, byte for byte as stored, and the cancelled one's
// event; never a refused, pending or superseded key's file, a note of
// another month left in this month's folder, nor a temporary or empty file.
TEST_F(ArquivoDoMesTest, LevaSoAsNotasAutorizadasDoMesEOCancelamento) {
  auto servidor = Servidor();
  // Refused for its CPF, then built again with the number kept and a new key.
  const int32_t refeita = VendaFechada({{"DINHEIRO", 18}}, "123.456.789-00");
  OperadorDoTeste().Roteiro({Mensagem("Erro: ", testing::StartsWith("A SEFAZ recusou"))});
  Emissor().EmitirNFCe(refeita);
  OperadorDoTeste().Conferir();
  const std::string recusada = Coluna(refeita, "ARQUIVOXML");
  Executar("UPDATE VENDAMANUAL SET CPF_CONSUMIDOR = '123.456.789-09' WHERE NRVENDA = " + std::to_string(refeita));
  Emissor().EmitirNFCe(refeita);
  const TNota autorizada = Nota(refeita);
  ASSERT_NE(autorizada.arquivo.string(), recusada);
  ASSERT_EQ(Coluna(refeita, "NRO_NFCE"), "42");

  Emissor().PrepararNFCe(VendaFechada());  // pending: signed, never answered
  const TNota passada = Autorizada(MesPassado);
  const TNota cancelada = Autorizada();
  OperadorDoTeste().Roteiro({Caixa("NFC-e cancelada com sucesso!")});
  ASSERT_TRUE(CancelarNFCeDaVenda(Emissor(), Modulo(), cancelada.nr, "O consumidor desistiu da compra."));
  OperadorDoTeste().Conferir();
  const std::string evento = Coluna(cancelada.nr, "XMLCANCELAMENTO");
  ASSERT_THAT(evento, testing::HasSubstr("<procEventoNFe"));

  const std::string periodo = autorizada.Mes();
  const fs::path mes = autorizada.arquivo.parent_path();
  ASSERT_TRUE(fs::exists(recusada));
  // The folder is the write's month: the last month's note may be here already.
  if (!fs::exists(mes / passada.arquivo.filename())) fs::copy_file(passada.arquivo, mes / passada.arquivo.filename());
  GravarArquivo(mes / ("." + autorizada.Entrada() + ".0badc0de.tmp"), "<nfeProc>metade");
  GravarArquivo(mes / "vazio-nfe.xml", "");
  GravarArquivo(cancelada.arquivo, "");  // the shop's copy lost: the database holds the note

  EXPECT_EQ(Enviar(periodo, {Enviado()}), "");
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)),
            (std::map<std::string, std::string>{
                {autorizada.Entrada(), autorizada.xml},
                {cancelada.Entrada(), cancelada.xml},
                {"110111" + cancelada.chave + "01-procEventoNFe.xml", evento}}));
  EXPECT_EQ(LerArquivo(cancelada.arquivo), "") << "the shop's copies stay as they are";
}

// A note whose cancellation's outcome the sale does not hold is asked about
// before the archive is made: the road stopped after the authority
// registered the event, whose event then goes with the note, and an event
// that never reached the authority, whose note goes alone and valid.
TEST_F(ArquivoDoMesTest, CancelamentoSemDesfechoPerguntadoASefazAntesDoEnvio) {
  auto servidor = Servidor();
  const TNota registrada = Autorizada(), valida = Autorizada();
  for (const TNota& nota : {registrada, valida})
    Modulo().GravarCancelamentoEnviado(nota.nr, nota.chave, Coluna(nota.nr, "PROTOCOLO"));
  // Registered by the authority, the road stopped before storing it.
  Emissor().ConfigurarNFCe();
  Emissor().CarregarNotaDaVenda(registrada.nr);
  const TRetornoCancelamento registro = EnviarCancelamentoNFCe(
      Emissor(), registrada.chave, Coluna(registrada.nr, "PROTOCOLO"), kCnpj, 1, "O consumidor desistiu da compra.");
  ASSERT_EQ(registro.nProt.size(), 15u);

  EXPECT_EQ(Enviar(registrada.Mes(), {Enviado()}), "");
  const std::string evento = Coluna(registrada.nr, "XMLCANCELAMENTO");
  EXPECT_THAT(evento, testing::HasSubstr("<nProt>" + registro.nProt + "</nProt>"));
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)),
            (std::map<std::string, std::string>{
                {registrada.Entrada(), registrada.xml},
                {valida.Entrada(), valida.xml},
                {"110111" + registrada.chave + "01-procEventoNFe.xml", evento}}));
  EXPECT_EQ(Coluna(registrada.nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(registrada.nr, "RETORNOEVENTOCANCELAMENTO"), registro.nProt);
  EXPECT_EQ(Coluna(valida.nr, "SITUACAO"), "FECHADA");
  for (const TNota& nota : {registrada, valida}) {
    EXPECT_EQ(Coluna(nota.nr, "CANCELAMENTOENVIADO"), "");
    EXPECT_FALSE(Modulo().CancelamentoSemDesfecho(nota.nr));
  }
}

// A note whose cancellation's outcome the authority cannot settle never
// goes, alone or as valid: nothing is mailed, the sale is named and
// "Cancelar NFC-e" pointed to, and the sale stays as it was.
TEST_F(ArquivoDoMesTest, CancelamentoSemDesfechoQueASefazNaoResolveImpedeOEnvio) {
  auto servidor = Servidor();
  struct TCaso {
    const char* nome;
    std::function<void(ArquivoDoMesTest&, const TNota&)> preparar;
    std::string motivo, detalhe;
  };
  const TCaso casos[] = {
      {"SEFAZ fora de alcance",
       [](ArquivoDoMesTest& t, const TNota& nota) {
         t.Modulo().GravarCancelamentoEnviado(nota.nr, nota.chave, t.Coluna(nota.nr, "PROTOCOLO"));
         MudarEnderecosDaSefaz(
             *t.sefaz, t.Emissor().OrvNFe1(),
             [](const std::string& url) { return "https://127.0.0.1:1/ws/" + url.substr(url.find("/ws/") + 4); },
             {kServicoConsulta});
       },
       "não foi possível consultá-la na SEFAZ (conexão recusada", "\n\nDetalhe técnico: "},
      // As the issuing road of an earlier version left a 101 without the
      // event: the key CANCELADA, the sale FECHADA, no mark.
      {"101 sem o evento",
       [](ArquivoDoMesTest& t, const TNota& nota) {
         t.Executar("UPDATE CHAVES_NFCE SET SITUACAO = 'CANCELADA' WHERE CHAVE = '" + nota.chave + "'");
         const std::string assinada = t.Modulo().NotaAssinadaDaVenda(nota.nr, nota.chave);
         const size_t inicio = assinada.find("<DigestValue>") + 13;
         t.sefaz->Responder("/ws/" + kServicoConsulta,
                            ConsultaComProtocolo(nota.chave, 101, "Cancelamento de NF-e homologado",
                                                 ProtNFe(nota.chave, 100, "Autorizado o uso da NF-e",
                                                         t.Coluna(nota.nr, "PROTOCOLO"),
                                                         assinada.substr(inicio, assinada.find("</DigestValue>") -
                                                                                     inicio))));
       },
       "a consulta da SEFAZ respondeu 101 - Cancelamento de NF-e homologado, sem mostrar o cancelamento registrado "
       "nem a nota válida",
       ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNota nota = Autorizada();
    c.preparar(*this, nota);
    const std::string marca = Coluna(nota.nr, "CANCELAMENTOENVIADO");
    const std::string mensagem =
        "O arquivo do mês não foi enviado ao contador: não se sabe se a SEFAZ registrou o cancelamento da NFC-e da "
        "venda " + std::to_string(nota.nr) + ", chave " + nota.chave + ", e " + c.motivo;
    const std::string conselho =
        ". Nada foi enviado, para que a nota não vá ao contador como válida: use \"Cancelar NFC-e\" nessa venda, na "
        "lista de vendas (a SEFAZ será consultada e o cancelamento que ela mostrar, gravado com a venda), e envie de "
        "novo.";
    EXPECT_EQ(Enviar(nota.Mes(), {Aviso(c.detalhe.empty() ? testing::Matcher<const std::string&>(mensagem + conselho)
                                                          : testing::AllOf(testing::StartsWith(mensagem),
                                                                           testing::HasSubstr(conselho + c.detalhe)))}),
              "");
    EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
    EXPECT_FALSE(fs::exists(Arquivo(nota.Mes())));
    EXPECT_EQ(Coluna(nota.nr, "SITUACAO"), "FECHADA");
    EXPECT_EQ(Coluna(nota.nr, "CANCELAMENTOENVIADO"), marca);
    EXPECT_TRUE(Modulo().CancelamentoSemDesfecho(nota.nr));
    // Settled before the next case.
    sefaz->Esquecer("/ws/" + kServicoConsulta);
    sefaz->Configurar(Emissor().OrvNFe1());
    Executar("UPDATE VENDAMANUAL SET PROTOCOLO = '' WHERE NRVENDA = " + std::to_string(nota.nr));
  }
}

// The archive that cannot be made says why, and nothing is mailed.
TEST_F(ArquivoDoMesTest, RecusaDizACausa) {
  struct TCaso {
    const char* nome;
    std::function<void(ArquivoDoMesTest&, const TNota&)> antes, depois;
    std::function<testing::Matcher<const std::string&>(ArquivoDoMesTest&, const TNota&)> mensagem;
  };
  const std::string naoEnviado = "O arquivo do mês não foi enviado ao contador: ";
  const TCaso casos[] = {
      {"pasta do arquivo",
       [](ArquivoDoMesTest& t, const TNota& n) { fs::create_directories(t.Arquivo(n.Mes())); },
       [](ArquivoDoMesTest& t, const TNota& n) { fs::remove(t.Arquivo(n.Mes())); },
       [&](ArquivoDoMesTest& t, const TNota& n) {
         return testing::AllOf(
             testing::StartsWith("Erro ao compactar a pasta. " + naoEnviado + "o arquivo \"" +
                                 t.Arquivo(n.Mes()).string() +
                                 "\" não pôde ser gravado. Libere a gravação na pasta e tente de novo.\n\nDetalhe "
                                 "técnico: Não foi possível gravar o arquivo "),
             testing::Not(testing::HasSubstr("\n\n\n")));
       }},
      {"disco cheio",
       [](ArquivoDoMesTest& t, const TNota& n) {
         // Every write there fails as on a full disk.
         fs::create_symlink("/dev/full", t.Arquivo(n.Mes()).string() + ".parcial");
       },
       [](ArquivoDoMesTest&, const TNota&) {},
       [&](ArquivoDoMesTest& t, const TNota& n) {
         return testing::StartsWith("Erro ao compactar a pasta. " + naoEnviado + "o arquivo \"" +
                                    t.Arquivo(n.Mes()).string() +
                                    "\" não pôde ser gravado: não há espaço livre no disco para ele. Libere espaço no "
                                    "disco da pasta do programa e tente de novo.\n\nDetalhe técnico: Não foi "
                                    "possível gravar o arquivo " + t.Arquivo(n.Mes()).string() + ": ");
       }},
      {"nota que não se lê",
       [](ArquivoDoMesTest& t, const TNota& n) {
         t.Sql("UPDATE VENDAMANUAL SET XML = REPLACE(XML, '<infNFe', '<infNFx') WHERE NRVENDA = " +
               std::to_string(n.nr));
       },
       [](ArquivoDoMesTest& t, const TNota& n) {
         t.Sql("UPDATE VENDAMANUAL SET XML = REPLACE(XML, '<infNFx', '<infNFe') WHERE NRVENDA = " +
               std::to_string(n.nr));
       },
       [&](ArquivoDoMesTest&, const TNota& n) {
         return testing::AllOf(testing::StartsWith(naoEnviado + "a NFC-e da venda " + std::to_string(n.nr) +
                                                   ", chave " + n.chave +
                                                   ", guardada no banco de dados, não pôde ser lida ("),
                               testing::EndsWith("). Nada foi enviado; procure o suporte com estes dados."));
       }},
      {"banco de dados",
       [](ArquivoDoMesTest& t, const TNota&) {
         t.Sql("ALTER TABLE VENDAMANUAL DROP XMLCANCELAMENTO");
         t.Modulo().Conexao.EsquecerComandos();  // as a new run of the program
       },
       [](ArquivoDoMesTest&, const TNota&) {},
       [&](ArquivoDoMesTest&, const TNota&) {
         return testing::AllOf(testing::StartsWith(naoEnviado +
                                                   "as NFC-e do período não puderam ser lidas do banco de dados. "
                                                   "Tente de novo; se o erro se repetir, procure o suporte.\n\n"
                                                   "Detalhe técnico: "),
                               testing::HasSubstr("XMLCANCELAMENTO"));
       }},
  };
  auto servidor = Servidor();
  Autorizada();
  const TNota nota = Autorizada();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.antes(*this, nota);
    EXPECT_EQ(Enviar(nota.Mes(), {Aviso(c.mensagem(*this, nota))}), "");
    EXPECT_FALSE(fs::is_regular_file(Arquivo(nota.Mes())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Arquivo(nota.Mes()).string() + ".parcial")));
    EXPECT_EQ(Situacao, "");
    c.depois(*this, nota);
  }
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
}

// The month is read one note at a time: a note that does not read stops
// the reading there, the rest of the month never fetched (the engine's own
// count of the records this connection read).
TEST_F(ArquivoDoMesTest, LeOMesUmaNotaDeCadaVez) {
  auto servidor = Servidor();
  const TNota nota = Autorizada();
  constexpr int kCopias = 300;
  Copias(nota, kCopias);
  Sql("UPDATE VENDAMANUAL SET XML = REPLACE(XML, '<infNFe', '<infNFx') WHERE NRVENDA = " + std::to_string(nota.nr));
  const int64_t antes = RegistrosLidos();
  EXPECT_EQ(Enviar(nota.Mes(), {Aviso(testing::StartsWith("O arquivo do mês não foi enviado ao contador: a NFC-e da "
                                                          "venda " + std::to_string(nota.nr) + ", chave " +
                                                          nota.chave))}),
            "");
  EXPECT_LT(RegistrosLidos() - antes, kCopias / 2);
  EXPECT_THAT(servidor->LinhasRcpt(), IsEmpty());
}

// A month's archive reads the month's sales, not the shop's history: the
// sales of other months (here 300, their keys of January 2020) are never
// read.
TEST_F(ArquivoDoMesTest, LeSoAsVendasDoMes) {
  auto servidor = Servidor();
  const TNota nota = Autorizada();
  constexpr int kOutroMes = 300;
  Copias(nota, kOutroMes, "OVERLAY(CHAVENFCE PLACING '2001' FROM 3 FOR 4)");
  const int64_t antes = RegistrosLidos();
  EXPECT_EQ(Enviar(nota.Mes(), {Enviado()}), "");
  EXPECT_LT(RegistrosLidos() - antes, kOutroMes / 2);
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)), (std::map<std::string, std::string>{{nota.Entrada(), nota.xml}}));
}

// The month is read in pages, each in a transaction of its own: every note
// of the month once and in order, whether it ends a page, a page ends the
// month exactly or rows of no note lie between.
TEST_F(ArquivoDoMesTest, LeOMesEmPaginasCadaNotaUmaVez) {
  const TNota nota = Autorizada();
  // Copies of its row; the even ones carry no protocol and are no note.
  Copias(nota, 8, "CHAVENFCE", "IIF(MOD(:I, 2) = 0, '', PROTOCOLO)");
  std::vector<int32_t> esperadas{nota.nr};
  for (int i = 1; i <= 8; i += 2) esperadas.push_back(nota.nr + 1000 + i);
  for (const int porPagina : {1, 2, 3, 5, 1000}) {
    std::vector<int32_t> lidas;
    Modulo().PercorrerNotasDoArquivo(kCnpj, nota.chave.substr(2, 4), [&lidas, &nota](const TNotaDoArquivo& lida) {
      lidas.push_back(lida.NRVENDA);
      EXPECT_EQ(lida.XML, nota.xml);
    }, porPagina);
    EXPECT_EQ(lidas, esperadas) << porPagina << " por página";
  }
}

// While it zips and while it mails, "Enviar XML" says so with the busy
// cursor on; a server that stops answering after refusing the login is
// waited for once, the mail's time-out, and the message names the refusal.
TEST_F(ArquivoDoMesTest, DizQueTrabalhaEEsperaOServidorUmaVez) {
  const TNota nota = Autorizada();
  fs::create_directories(Pasta() / "mudo");
  orv::teste::ServidorSMTPMudo servidor((Pasta() / "mudo").string(), true);
  Sql("UPDATE EMITENTE SET EMAIL_HOST = '127.0.0.1', EMAIL_PORTA = '" + std::to_string(servidor.Porta()) +
      "', EMAIL_USUARIO = 'loja', EMAIL_SENHA = 'errada'");
  Mail->TimeOut = 1000;
  EXPECT_THAT(Enviar(nota.Mes(), {}),
              testing::StartsWith("O arquivo do mês não foi enviado ao contador: o servidor de e-mail 127.0.0.1, "
                                  "porta " + std::to_string(servidor.Porta()) +
                                  " recusou o usuário ou a senha. Confira o usuário e a senha de e-mail no cadastro "
                                  "do emitente e tente de novo."));
  EXPECT_LE(servidor.Conexoes(), 2u) << "the refused login, then one wait";
  EXPECT_THAT(Situacoes, ElementsAre(std::pair<std::string, bool>{"Compactando as NFC-e...", true},
                                     std::pair<std::string, bool>{"Pasta compactada com sucesso!", false},
                                     std::pair<std::string, bool>{"Enviando ao contador...", true},
                                     std::pair<std::string, bool>{"Pasta compactada com sucesso!", false}));
}

// A sale stored before its note was kept with the protocol (the signed
// note alone): the note comes from its file when that holds it with the
// sale's protocol, else the archive is refused naming it.
TEST_F(ArquivoDoMesTest, NotaGuardadaSemProtocoloVemDoSeuArquivo) {
  auto servidor = Servidor();
  const TNota nota = Autorizada();
  Executar("UPDATE VENDAMANUAL V SET XML = (SELECT C.XML FROM CHAVES_NFCE C WHERE C.CHAVE = V.CHAVENFCE)");
  ASSERT_THAT(Coluna(nota.nr, "XML"), testing::Not(testing::HasSubstr("<protNFe")));
  EXPECT_EQ(Enviar(nota.Mes(), {Enviado()}), "");
  EXPECT_EQ(EntradasDoZip(ZipEnviado(1)), (std::map<std::string, std::string>{{nota.Entrada(), nota.xml}}));

  fs::remove(nota.arquivo);
  EXPECT_EQ(Enviar(nota.Mes(), {Aviso(testing::StartsWith("O arquivo do mês não foi enviado ao contador: a NFC-e da "
                                                          "venda " + std::to_string(nota.nr) + ", chave " +
                                                          nota.chave))}),
            "");
  EXPECT_THAT(servidor->LinhasRcpt(), ElementsAre("TO:<contador@example.com>"));
}

// A cancellation an earlier version made: the sale holds the event's
// protocol, and the event is only in its file in the events folder. The
// archive takes that file as it is when it holds the cancellation of the key
// with that protocol; else it is refused naming the sale, and nothing goes.
TEST_F(ArquivoDoMesTest, CancelamentoDeVersaoAnteriorVemDoArquivoDoEvento) {
  auto servidor = Servidor();
  const TNota nota = Autorizada(), outra = Autorizada();
  for (const TNota& n : {nota, outra}) {
    OperadorDoTeste().Roteiro({Caixa("NFC-e cancelada com sucesso!")});
    ASSERT_TRUE(CancelarNFCeDaVenda(Emissor(), Modulo(), n.nr, "O consumidor desistiu da compra."));
    OperadorDoTeste().Conferir();
  }
  const std::string protocolo = Coluna(nota.nr, "RETORNOEVENTOCANCELAMENTO");
  const std::string outroEvento = Coluna(outra.nr, "XMLCANCELAMENTO");
  ASSERT_FALSE(protocolo.empty());
  Executar("UPDATE VENDAMANUAL SET XMLCANCELAMENTO = NULL WHERE NRVENDA = " + std::to_string(nota.nr));

  // Looked for in the note's month folder and, at a month's turn, the next.
  const int ano = std::stoi(nota.Mes().substr(0, 4)), mes = std::stoi(nota.Mes().substr(4));
  const std::string seguinte = std::to_string(ano + mes / 12) + (mes % 12 + 1 < 10 ? "0" : "") +
                               std::to_string(mes % 12 + 1);
  const std::string nome = "110111" + nota.chave + "01-procEventoNFe.xml";
  const std::string eventos = Modulo().PastaBase() + "NFCE/Eventos/" + kCnpj + "/";
  const std::string noMes = eventos + nota.Mes() + "/" + nome, noSeguinte = eventos + seguinte + "/" + nome;
  const std::string arquivo = fs::exists(noMes) ? noMes : noSeguinte;
  const std::string evento = LerArquivo(arquivo);
  ASSERT_THAT(evento, testing::HasSubstr("<nProt>" + protocolo + "</nProt>"));
  std::string outroProtocolo = evento;
  outroProtocolo.replace(outroProtocolo.find(protocolo), protocolo.size(), std::string(protocolo.size(), '9'));

  const std::string inicio = "O arquivo do mês não foi enviado ao contador: a NFC-e da venda " +
                             std::to_string(nota.nr) + ", chave " + nota.chave +
                             ", foi cancelada por uma versão anterior do programa, que guardou o evento do "
                             "cancelamento só na pasta dos eventos (parâmetro PASTAEVENTOSNFCE), e ";
  const std::string fim = ". Nada foi enviado: use \"Cancelar NFC-e\" nessa venda, que busca o evento na SEFAZ e "
                          "o grava com a venda, ou coloque o arquivo do evento na pasta dos eventos, e envie de novo.";
  const std::string ilegivel = "o arquivo \"" + arquivo + "\" não traz o evento do cancelamento desta chave com o "
                               "protocolo " + protocolo + " da SEFAZ";
  struct TCaso {
    const char* nome;
    std::optional<std::string> conteudo;  // the file's; none: removed
    std::string motivo;                   // empty: the archive goes
  };
  const TCaso casos[] = {
      {"o arquivo do evento", evento, ""},
      {"sem o arquivo", std::nullopt,
       "o arquivo do evento do cancelamento não foi encontrado em \"" + noMes + "\" nem em \"" + noSeguinte + "\""},
      {"evento de outra chave", outroEvento, ilegivel},
      {"outro protocolo", outroProtocolo, ilegivel},
      {"vazio", "", ilegivel},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.conteudo) GravarArquivo(arquivo, *c.conteudo);
    else fs::remove(arquivo);
    const size_t enviados = servidor->LinhasRcpt().size();
    if (c.motivo.empty()) {
      EXPECT_EQ(Enviar(nota.Mes(), {Enviado()}), "");
      EXPECT_EQ(EntradasDoZip(ZipEnviado(static_cast<int>(enviados) + 1)),
                (std::map<std::string, std::string>{{nota.Entrada(), nota.xml},
                                                    {nome, evento},
                                                    {outra.Entrada(), outra.xml},
                                                    {"110111" + outra.chave + "01-procEventoNFe.xml", outroEvento}}));
    } else {
      EXPECT_EQ(Enviar(nota.Mes(), {Aviso(inicio + c.motivo + fim)}), "");
      EXPECT_EQ(servidor->LinhasRcpt().size(), enviados);
    }
  }

  // What the message points to: "Cancelar NFC-e" again stores the event
  // the authority shows, and the archive then goes with it.
  OperadorDoTeste().Roteiro({Aviso(testing::StartsWith("A SEFAZ já tinha registrado o cancelamento"))});
  ASSERT_TRUE(CancelarNFCeDaVenda(Emissor(), Modulo(), nota.nr, "O consumidor desistiu da compra."));
  OperadorDoTeste().Conferir();
  const std::string guardado = Coluna(nota.nr, "XMLCANCELAMENTO");
  ASSERT_THAT(guardado, testing::HasSubstr("<nProt>" + protocolo + "</nProt>"));
  fs::remove(arquivo);
  EXPECT_EQ(Enviar(nota.Mes(), {Enviado()}), "");
  EXPECT_EQ(EntradasDoZip(ZipEnviado(2)).at(nome), guardado);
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
  const std::string periodo = Autorizada().Mes();
  Enviar(periodo, {Enviado()});
  EXPECT_THAT(servidor->LinhasRcpt(), ElementsAre("TO:<contador@example.com>"));

  // A refused login reaches the caller as the error it is, never as success.
  Sql("UPDATE EMITENTE SET EMAIL_SENHA = 'errada'");
  EXPECT_THAT(Enviar(periodo, {}), testing::AllOf(testing::Not(testing::IsEmpty()),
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
  const std::string periodo = Autorizada().Mes();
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
    EXPECT_THAT(Enviar(periodo, {}), testing::AllOf(testing::StartsWith(inicio + c.causa + "\n\nDetalhe: " + c.detalhe),
                                                     testing::Not(testing::HasSubstr("\r"))));
  }
  // The accountant's address the server refuses.
  Sql("UPDATE EMITENTE SET EMAIL_SENHA = 's3nha-do-emitente'");
  Sql("UPDATE CONFIGURACOES SET VALORPARAMETRO = 'contador@@example.com' WHERE NOPARAMETRO = 'EMAILCONTADOR'");
  EXPECT_THAT(Enviar(periodo, {}),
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
           Caso{"SMTP Error: Unable to Login.\r\n535 5.7.8 Authentication credentials invalid\r\n67 - Login "
                "denied\r\n28 - Operation timed out after 997 milliseconds with 0 bytes received",
                "o servidor de e-mail smtp.exemplo, porta 587 recusou o usuário ou a senha. Confira o usuário e a "
                "senha de e-mail no cadastro do emitente e tente de novo."},
           Caso{"SMTP Error: Unable to send MailFrom.\r\n28 - Operation timed out",
                "o servidor de e-mail smtp.exemplo, porta 587 deixou de responder ou fechou a conexão no meio do "
                "envio. Confira a conexão desta máquina com a rede e tente de novo; se continuar, confira o servidor "
                "e a porta de e-mail no cadastro do emitente."},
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

TEST(PeriodoDoArquivoTest, AceitaVazioOuAnoEMesValidos) {
  for (const std::string periodo : {"", "202401", "202412", "199910"})
    EXPECT_TRUE(PeriodoDoArquivoValido(periodo)) << periodo;
  for (const std::string periodo :
       {"202400", "202413", "20241", "2024011", " 202401", "2024-1", "abcdef", "..////", "/tmp/x"})
    EXPECT_FALSE(PeriodoDoArquivoValido(periodo)) << periodo;
}

}  // namespace
}  // namespace pdv::teste

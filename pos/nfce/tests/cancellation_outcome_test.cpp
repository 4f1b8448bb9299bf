// A cancellation whose outcome the sale does not hold, against the SEFAZ
// stand-in over TLS: the road stopped (killed) right after the authority
// registered the event, an event lost on the way, a query answering 101
// without the event; the sale is marked, never taken for a valid note (the
// sales list and "Imprimir NFC-e" say so), and "Cancelar NFC-e" again
// settles it. The query's event found in any spelling of its namespace and
// stored byte for byte; an answer with another note's protocol said so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/nfce_reprint.h"
#include "pos/nfce/stored_sale_nfce.h"
#include "pos/nfce/tests/nfce_child_road.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kNS = "http://www.portalfiscal.inf.br/nfe";
const std::string kConsulta = "/ws/" + kServicoConsulta;
const std::string kServicoEventos = orv::LayOutParaServico(orv::LayNFeEvento);
const std::string kJustificativa = "O consumidor desistiu da compra.";
const std::string kNaLista = "Não se sabe se a SEFAZ registrou o cancelamento desta NFC-e: use \"Cancelar NFC-e\"";

TPasso Aviso(const testing::Matcher<const std::string&>& texto) { return Mensagem("Atenção", texto); }

// The child: "Cancelar NFC-e" of sale ORV_CANCELAMENTO_VENDA, killed (as by
// kill -9) the moment the event service's answer is in, before the road
// stores it. "registrado" says it got there.
TEST(CancelamentoInterrompido, Filho) {
  const char* pasta = std::getenv("ORV_CANCELAMENTO_PASTA");
  if (!pasta) GTEST_SKIP() << "só roda como processo filho de CancelamentoSemDesfechoTest";
  AplicacaoSemTela();
  TEstradaDoFilho estrada(pasta);
  ASSERT_TRUE(estrada.Aberta());
  orv::TOrvNFe& nfe = estrada.Emissor().OrvNFe1();
  constexpr uint8_t kEnviandoEvento = 11;
  static bool enviando = false;
  nfe.OnStatusChange = [&nfe](orv::TComponent*) {
    if (nfe.Status() == kEnviandoEvento) enviando = true;
    if (nfe.Status() != 0 || !enviando) return;
    std::printf("registrado\n");
    std::fflush(stdout);
    std::raise(SIGKILL);
  };
  CancelarNFCeDaVenda(estrada.Emissor(), estrada.Modulo, std::atoi(std::getenv("ORV_CANCELAMENTO_VENDA")),
                      kJustificativa);
  std::printf("terminou\n");
}

class CancelamentoSemDesfechoTest : public EmissaoNFCeTest {
 protected:
  int32_t VendaAutorizada() {
    const int32_t nr = VendaFechada();
    Emissor().EmitirNFCe(nr);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO").size(), 15u);
    return nr;
  }
  bool Cancelar(int32_t nr, std::vector<TPasso> roteiro) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    const bool cancelada = CancelarNFCeDaVenda(Emissor(), Modulo(), nr, kJustificativa);
    OperadorDoTeste().Conferir();
    return cancelada;
  }
  // "NFC-e nº 42", the sale's note.
  std::string Nota(int32_t nr) { return "NFC-e nº " + Coluna(nr, "NRO_NFCE"); }
  // Cancelled at the authority alone, as an older version left it: the sale
  // and its key as before the cancellation, no event file. The event as the
  // stand-in wrote it.
  std::string CanceladaSoNaSefaz(int32_t nr) {
    EXPECT_TRUE(Cancelar(nr, {Caixa("NFC-e cancelada com sucesso!")}));
    const std::string evento = Coluna(nr, "XMLCANCELAMENTO");
    Executar("UPDATE VENDAMANUAL SET SITUACAO = 'FECHADA', RETORNOEVENTOCANCELAMENTO = NULL,"
             " XMLCANCELAMENTO = NULL WHERE NRVENDA = " + std::to_string(nr));
    Executar("UPDATE CHAVES_NFCE SET SITUACAO = 'AUTORIZADA' WHERE NRVENDA = " + std::to_string(nr));
    for (const std::string& arquivo : ArquivosDeEvento()) fs::remove(arquivo);
    return evento;
  }
  int EventosPedidos() {
    int pedidos = 0;
    for (const auto& p : sefaz->Pedidos()) pedidos += p.Caminho == "/ws/" + kServicoEventos;
    return pedidos;
  }
  // The sales list's event column for the sale.
  std::string EventoNaLista(int32_t nr) {
    TVendaManual venda;
    Modulo().LerVendaManual(nr, venda);
    Modulo().ListarVendas("", venda.DATAVENDA, venda.DATAVENDA);
    QSqlQueryModel& lista = *Modulo().qry_ListaVendas;
    for (int linha = 0; linha < lista.rowCount(); ++linha)
      if (lista.record(linha).value("NRVENDA").toInt() == nr)
        return lista.record(linha).value("EVENTO").toString().toStdString();
    ADD_FAILURE() << "venda " << nr << " fora da lista";
    return "";
  }
  // The sale's cancellation outcome is not known, and it is said so; nothing printed.
  void ConferirSemDesfecho(int32_t nr) {
    EXPECT_EQ(Coluna(nr, "CANCELAMENTOENVIADO"), "ID110111" + Coluna(nr, "CHAVENFCE") + "01");
    EXPECT_TRUE(Modulo().CancelamentoSemDesfecho(nr));
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");
    EXPECT_EQ(EventoNaLista(nr), kNaLista);
    const int impressoes = Impressoes;
    OperadorDoTeste().Roteiro({Aviso(
        "Não se sabe se a SEFAZ registrou o cancelamento da " + Nota(nr) + " desta venda: a nota não foi impressa. "
        "Use \"Cancelar NFC-e\" na lista de vendas: a SEFAZ será consultada e o cancelamento que ela tiver "
        "registrado, gravado com a venda; se ela mostrar a nota válida, o cancelamento pode ser enviado de novo.")});
    ReimprimirNFCe(Emissor(), Modulo(), nr);
    OperadorDoTeste().Conferir();
    EXPECT_EQ(Impressoes, impressoes);
  }
  // Settled: cancelled with the registered event, stored and in its file.
  void ConferirCancelada(int32_t nr) {
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
    EXPECT_EQ(Coluna(nr, "CANCELAMENTOENVIADO"), "");
    EXPECT_FALSE(Modulo().CancelamentoSemDesfecho(nr));
    EXPECT_NE(EventoNaLista(nr), kNaLista);
    const std::string protocolo = Coluna(nr, "RETORNOEVENTOCANCELAMENTO");
    EXPECT_EQ(protocolo.size(), 15u);
    const std::string evento = Coluna(nr, "XMLCANCELAMENTO");
    EXPECT_THAT(evento, HasSubstr("nProt>" + protocolo + "</"));
    ASSERT_EQ(ArquivosDeEvento().size(), 1u);
    EXPECT_EQ(LerArquivo(ArquivosDeEvento()[0]), evento);
  }
  std::string JaRegistrado(int32_t nr) {
    return "A SEFAZ já tinha registrado o cancelamento da " + Nota(nr) + ", protocolo do evento " +
           Coluna(nr, "RETORNOEVENTOCANCELAMENTO") + ". O cancelamento foi gravado com a venda.";
  }
};

// Killed between the authority's answer and the store: the mark committed
// before the event went is all the sale holds, and the next "Cancelar
// NFC-e" stores what the authority registered, sending nothing again.
TEST_F(CancelamentoSemDesfechoTest, ParadaDepoisDoRegistroFicaMarcadaEResolvida) {
  const int32_t nr = VendaAutorizada();
  GravarArquivo(Pasta() / "servicos.ini", sefaz->TabelaServicos("SP"));
  Modulo().Transacao.Commit();
  Modulo().Conexao.Disconnect();  // the embedded engine: one program at a time

  QProcess filho;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ORV_CANCELAMENTO_PASTA", QString::fromStdString(Pasta().string()));
  env.insert("ORV_CANCELAMENTO_VENDA", QString::number(nr));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  filho.setProcessEnvironment(env);
  filho.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
              {"--gtest_filter=CancelamentoInterrompido.Filho"});
  ASSERT_TRUE(filho.waitForFinished(-1));
  const std::string saida = filho.readAllStandardOutput().toStdString();
  const std::string mensagens = filho.readAllStandardError().toStdString();
  EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit) << saida << mensagens;
  EXPECT_THAT(saida, HasSubstr("registrado\n")) << mensagens;
  EXPECT_THAT(saida, testing::Not(HasSubstr("terminou"))) << mensagens;
  Modulo().Conexao.Connect();
  ASSERT_EQ(EventosPedidos(), 1);

  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "");
  EXPECT_EQ(Coluna(nr, "XMLCANCELAMENTO"), "");
  ConferirSemDesfecho(nr);

  EXPECT_TRUE(Cancelar(nr, {Aviso(StartsWith("A SEFAZ já tinha registrado o cancelamento da NFC-e nº 42"))}));
  EXPECT_EQ(OperadorDoTeste().Vistos().back().texto, JaRegistrado(nr));
  ConferirCancelada(nr);
  EXPECT_EQ(EventosPedidos(), 1);
}

// The event lost on the way, before the authority or after it registered
// it: the sale stays marked; "Cancelar NFC-e" again asks first, stores
// the event the authority shows or, the note valid, clears the mark and
// cancels it.
TEST_F(CancelamentoSemDesfechoTest, EventoSemRespostaFicaMarcadoEResolvido) {
  struct TCaso {
    const char* nome;
    const char* caminho;  // where the event service is moved to
    std::string causa;
    bool registrado;  // the authority got it
  };
  const TCaso casos[] = {
      {"antes da SEFAZ", "https://127.0.0.1:1/ws/", "conexão recusada", false},
      {"depois do registro", "", "a SEFAZ respondeu com o erro HTTP 504", true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = VendaAutorizada();
    const std::string caminho = c.caminho;
    MudarEnderecosDaSefaz(
        *sefaz, Emissor().OrvNFe1(),
        [&caminho](const std::string& url) {
          return caminho.empty() ? url + "/perdida" : caminho + url.substr(url.find("/ws/") + 4);
        },
        {kServicoEventos});
    EXPECT_FALSE(Cancelar(nr, {Aviso(StartsWith("Não foi possível saber se a SEFAZ registrou o cancelamento da " +
                                                Nota(nr) + " (" + c.causa))}));
    sefaz->Configurar(Emissor().OrvNFe1());
    ConferirSemDesfecho(nr);

    const int eventos = EventosPedidos();
    if (c.registrado) {
      EXPECT_TRUE(Cancelar(nr, {Aviso(StartsWith("A SEFAZ já tinha registrado o cancelamento"))}));
      EXPECT_EQ(OperadorDoTeste().Vistos().back().texto, JaRegistrado(nr));
      EXPECT_EQ(EventosPedidos(), eventos);
    } else {
      EXPECT_TRUE(Cancelar(nr, {Caixa("NFC-e cancelada com sucesso!")}));
      EXPECT_EQ(EventosPedidos(), eventos + 1);
    }
    ConferirCancelada(nr);
    for (const std::string& arquivo : ArquivosDeEvento()) fs::remove(arquivo);
  }
}

// The issuing road's query answers 101 without the event: the note is
// stored, never as a valid one; the operator is told to settle it, and
// "Cancelar NFC-e" stores the event once the authority shows it.
TEST_F(CancelamentoSemDesfechoTest, CanceladaSemOEventoNaConsultaFicaEmAberto) {
  const int32_t nr = VendaAutorizadaSemResposta();
  const std::string chave = Coluna(nr, "CHAVENFCE");
  // Cancelled at the authority meanwhile (from elsewhere).
  Emissor().ConfigurarNFCe();
  Emissor().CarregarNotaDaVenda(nr);
  ASSERT_FALSE(EnviarCancelamentoNFCe(Emissor(), chave, "", "11222333000181", 1, kJustificativa).nProt.empty());
  const std::string assinada = Modulo().NotaAssinadaDaVenda(nr, chave);
  const size_t inicio = assinada.find("<DigestValue>") + 13;
  const std::string digest = assinada.substr(inicio, assinada.find("</DigestValue>") - inicio);
  const std::string protocolo = "135260000000321";
  sefaz->Responder(kConsulta, ConsultaComProtocolo(chave, 101, "Cancelamento de NF-e homologado",
                                                   ProtNFe(chave, 100, "Autorizado o uso da NF-e", protocolo, digest)));

  OperadorDoTeste().Roteiro({Aviso(
      "A SEFAZ informa que a NFC-e nº 42 desta venda foi autorizada e depois cancelada (101 - Cancelamento de NF-e "
      "homologado). A nota foi gravada com a venda, protocolo " + protocolo +
      ", mas a resposta não trouxe o evento do cancelamento, que a venda ainda não tem: a nota não vale como "
      "autorizada e esta venda não terá outra NFC-e. Use \"Cancelar NFC-e\" na lista de vendas: a SEFAZ será "
      "consultada e o cancelamento que ela mostrar, gravado com a venda.")});
  GerarNFCeDaVenda(Emissor(), Modulo(), nr);
  OperadorDoTeste().Conferir();
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), protocolo);
  EXPECT_EQ(Texto("SELECT SITUACAO FROM CHAVES_NFCE WHERE CHAVE = '" + chave + "'"), "CANCELADA");
  ConferirSemDesfecho(nr);

  // The same answer again: still not known, nothing sent.
  const int eventos = EventosPedidos();
  EXPECT_FALSE(Cancelar(nr, {Aviso(
      "Um cancelamento da NFC-e nº 42 foi enviado sem que se saiba se a SEFAZ o registrou, e a consulta da nota "
      "respondeu 101 - Cancelamento de NF-e homologado, sem mostrar o cancelamento registrado nem a nota válida. A "
      "venda continua como estava e a nota não vale como autorizada; use \"Cancelar NFC-e\" de novo mais tarde e, "
      "se a resposta se repetir, procure o suporte com este código.")}));
  EXPECT_EQ(EventosPedidos(), eventos);
  EXPECT_TRUE(Modulo().CancelamentoSemDesfecho(nr));

  sefaz->Esquecer(kConsulta);
  EXPECT_TRUE(Cancelar(nr, {Aviso(StartsWith("A SEFAZ já tinha registrado o cancelamento"))}));
  ConferirCancelada(nr);
  EXPECT_EQ(EventosPedidos(), eventos);
}

// "<a b>" -> "<p:a b>", "</a>" -> "</p:a>": every tag of `xml` with the prefix.
std::string ComPrefixo(const std::string& xml, const std::string& prefixo) {
  std::string r;
  for (size_t i = 0; i < xml.size(); ++i) {
    r += xml[i];
    if (xml[i] != '<') continue;
    if (i + 1 < xml.size() && xml[i + 1] == '/') r += xml[++i];
    r += prefixo + ":";
  }
  return r;
}

// The query (after the event was refused as a duplicate, 573) shows the
// cancellation in one spelling of its namespace: it is stored as the
// answer holds it, with only the declarations it inherited.
TEST_F(CancelamentoSemDesfechoTest, EventoDaConsultaGuardadoComoASefazEscreveu) {
  const std::string cabeca = "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                             "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF>";
  // The NF-e namespace bound to a prefix of the root, or its default.
  for (const std::string prefixo : {"nfe", ""}) {
    SCOPED_TRACE("prefixo \"" + prefixo + "\"");
    const std::string p = prefixo.empty() ? "" : prefixo + ":";
    const auto grafia = [&prefixo](const std::string& xml) { return prefixo.empty() ? xml : ComPrefixo(xml, prefixo); };
    const int32_t nr = VendaAutorizada();
    const std::string registrado = CanceladaSoNaSefaz(nr);
    const std::string nota = Coluna(nr, "XML");
    const size_t prot = nota.find("<protNFe");
    const std::string protNFe = nota.substr(prot, nota.find("</protNFe>") + 10 - prot);
    const size_t evento = registrado.find("<evento");
    const size_t ret = registrado.find("<retEvento");
    std::string corpo = registrado.substr(evento, ret - evento);
    // Signed inside its batch, the event takes the namespace by its own
    // declaration where the default is none.
    if (!prefixo.empty() && corpo.find("<evento xmlns") == std::string::npos)
      corpo.insert(7, " xmlns=\"" + kNS + "\"");
    const std::string retEvento = grafia(registrado.substr(ret, registrado.find("</procEventoNFe>") - ret));
    const std::string declaracao = " xmlns" + (prefixo.empty() ? "" : ":" + prefixo) + "=\"" + kNS + "\"";
    sefaz->Responder(kConsulta, RespostaSoap("NFeConsultaProtocolo4",
                                             "<" + p + "retConsSitNFe versao=\"4.00\"" + declaracao +
                                                 " xmlns:soap=\"urn:soap\">" + grafia(cabeca + protNFe) + "<" + p +
                                                 "procEventoNFe versao=\"1.00\">" + corpo + retEvento + "</" + p +
                                                 "procEventoNFe></" + p + "retConsSitNFe>"));

    EXPECT_TRUE(Cancelar(nr, {Aviso(StartsWith("A SEFAZ já tinha registrado o cancelamento da " + Nota(nr)))}));
    EXPECT_EQ(Coluna(nr, "XMLCANCELAMENTO"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + p + "procEventoNFe" +
                                                 declaracao + " versao=\"1.00\">" + corpo + retEvento + "</" + p +
                                                 "procEventoNFe>");
    ConferirCancelada(nr);
    sefaz->Esquecer(kConsulta);
    for (const std::string& arquivo : ArquivosDeEvento()) fs::remove(arquivo);
  }
}

// The query brings another note's protocol: said so, never quoted as this
// note's answer; nothing stored, the sale still an open question.
TEST_F(CancelamentoSemDesfechoTest, RespostaDeOutraNotaDitaComoTal) {
  const std::string kProtocoloAlheio = "135260000000999";
  struct TCaso {
    const char* nome;
    std::function<void(int32_t nr)> preparar;
  };
  const TCaso casos[] = {
      // The event refused as a duplicate (573), then the query.
      {"depois da duplicidade", [this](int32_t nr) { CanceladaSoNaSefaz(nr); }},
      // The sale marked: the query comes first.
      {"cancelamento sem desfecho",
       [this](int32_t nr) {
         Executar("UPDATE VENDAMANUAL SET CANCELAMENTOENVIADO = 'ID110111' || CHAVENFCE || '01' WHERE NRVENDA = " +
                  std::to_string(nr));
       }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = VendaAutorizada();
    c.preparar(nr);
    const std::string chave = Coluna(nr, "CHAVENFCE");
    const std::string nota = Coluna(nr, "XML");
    const size_t inicio = nota.find("<digVal>") + 8;
    const std::string digest = nota.substr(inicio, nota.find("</digVal>") - inicio);
    const std::string outra = ChaveDeOutroEmitente(chave);
    sefaz->Responder(kConsulta,
                     ConsultaComProtocolo(chave, 100, "Autorizado o uso da NF-e",
                                          ProtNFe(outra, 100, "Autorizado o uso da NF-e", kProtocoloAlheio, digest)));
    EXPECT_FALSE(Cancelar(nr, {Aviso("A SEFAZ respondeu à consulta do cancelamento da " + Nota(nr) + ", de chave " +
                                     chave +
                                     ", com o protocolo " + kProtocoloAlheio + ", que é da chave " + outra +
                                     ": a resposta é de outra nota, e nada foi gravado. A venda continua como "
                                     "estava; use \"Cancelar NFC-e\" de novo mais tarde e, se a resposta se repetir, "
                                     "procure o suporte.")}));
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");
    EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "");
    EXPECT_TRUE(Modulo().CancelamentoSemDesfecho(nr));
    sefaz->Esquecer(kConsulta);
  }
}

}  // namespace
}  // namespace pdv::teste

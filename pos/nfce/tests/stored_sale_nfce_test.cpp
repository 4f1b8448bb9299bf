// A stored sale's NFC-e as the sales list treats it, without a window and
// against the SEFAZ stand-in: which sales count as authorised, a pending one
// recovered and printed once, then reprinted; a sale's NFC-e issued
// afterwards; a cancellation sent as chosen and the sale marked only once
// the authority registers it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/nfce_reprint.h"
#include "pos/nfce/stored_sale_nfce.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;

TPasso Aviso(const testing::Matcher<const std::string&>& texto) { return Mensagem("Atenção", texto); }

class VendaGuardadaTest : public EmissaoNFCeTest {
 protected:
  // A closed sale with its signed note: never sent (pending) or with a protocol.
  int32_t VendaComNota(bool autorizada) {
    const int32_t nr = VendaFechada();
    Emissor().PrepararNFCe(nr);
    if (autorizada) Modulo().GravarProtocolo(nr, "135260000000042");
    return nr;
  }
  // A closed sale whose note the authority authorised.
  int32_t VendaAutorizada() {
    const int32_t nr = VendaFechada();
    Emissor().EmitirNFCe(nr);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO").size(), 15u);
    return nr;
  }
  bool Autorizada(int32_t nr, std::vector<TPasso> roteiro = {}) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    const bool autorizada = NFCeAutorizada(Emissor(), Modulo(), nr, "Essa venda é manual, e não fiscal");
    OperadorDoTeste().Conferir();
    return autorizada;
  }
  bool Cancelar(int32_t nr, const std::string& justificativa, std::vector<TPasso> roteiro) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    const bool cancelada = CancelarNFCeDaVenda(Emissor(), Modulo(), nr, justificativa);
    OperadorDoTeste().Conferir();
    return cancelada;
  }
  // "Cancelar Venda DAV" after its question.
  void CancelarVenda(int32_t nr, std::vector<TPasso> roteiro) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    CancelarVendaDAV(Emissor(), Modulo(), nr);
    OperadorDoTeste().Conferir();
  }
  // The last dialog's text, as the operator read it.
  std::string UltimoTexto() { return OperadorDoTeste().Vistos().back().texto; }
};

TEST_F(VendaGuardadaTest, SoAVendaComChaveEProtocoloEstaAutorizada) {
  EXPECT_FALSE(Autorizada(VendaFechada(), {Aviso("Essa venda é manual, e não fiscal")}));
  EXPECT_TRUE(Autorizada(VendaComNota(true)));
  EXPECT_EQ(PedidosDeAutorizacao(), 0);
  EXPECT_EQ(Impressoes, 0);
}

TEST_F(VendaGuardadaTest, PendenteRecuperadaEImpressaUmaVezDepoisReimpressa) {
  const int32_t nr = VendaComNota(false);  // key stored, never sent
  EXPECT_FALSE(Autorizada(nr));            // recovered: no dialog
  EXPECT_EQ(Impressoes, 1);
  EXPECT_FALSE(Coluna(nr, "PROTOCOLO").empty());
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");

  ASSERT_TRUE(Autorizada(nr));
  ReimprimirNFCe(Emissor(), Modulo(), nr);
  EXPECT_EQ(Impressoes, 2);
  const auto& notas = Emissor().OrvNFe1().ListaNotas();
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].ChaveSomenteDigitos(), Coluna(nr, "CHAVENFCE"));
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
}

TEST_F(VendaGuardadaTest, GerarEmiteSoAVendaFechadaSemNotaAutorizada) {
  struct TCaso {
    const char* nome;
    std::function<int32_t()> venda;
    std::vector<TPasso> roteiro;
    int impressoes;
  };
  const TCaso casos[] = {
      {"sem nota", [&] { return VendaFechada(); }, {}, 1},
      {"pendente", [&] { return VendaComNota(false); }, {}, 1},
      {"autorizada", [&] { return VendaComNota(true); }, {Aviso("Esta venda já tem NFC-e autorizada.")}, 0},
      {"cancelada",
       [&] {
         const int32_t nr = VendaFechada();
         Modulo().CancelarVenda(nr);
         return nr;
       },
       {Aviso("Venda cancelada")}, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = c.venda();
    const std::string chave = Coluna(nr, "CHAVENFCE");
    Impressoes = 0;
    OperadorDoTeste().Roteiro(c.roteiro);
    GerarNFCeDaVenda(Emissor(), Modulo(), nr);
    OperadorDoTeste().Conferir();
    EXPECT_EQ(Impressoes, c.impressoes);
    if (c.impressoes == 0) continue;
    EXPECT_EQ(Coluna(nr, "CHAVENFCE").size(), 44u);
    if (!chave.empty()) {
      EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);  // recovered, not issued anew
    }
    EXPECT_FALSE(Coluna(nr, "PROTOCOLO").empty());
  }
  // Each sale took one number.
  EXPECT_EQ(UltimaNFCe(), "44");
}

TEST_F(VendaGuardadaTest, EventoRegistradoCancelaEDuplicidadeGuardaOQueASefazMostra) {
  const int32_t nr = VendaAutorizada();
  const std::string chave = Coluna(nr, "CHAVENFCE");
  const std::string justificativa = "Produto ou serviço emitido incorretamente (descrição, quantidade ou valor).";

  EXPECT_TRUE(Cancelar(nr, justificativa, {Caixa("NFC-e cancelada com sucesso!")}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_FALSE(Coluna(nr, "RETORNOEVENTOCANCELAMENTO").empty());
  const std::string pedido = sefaz->Pedidos().back().Corpo;
  EXPECT_NE(pedido.find("<chNFe>" + chave + "</chNFe>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<nProt>" + Coluna(nr, "PROTOCOLO") + "</nProt>"), std::string::npos);
  EXPECT_NE(pedido.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  // The text chosen, without accents as the component's settings ask.
  EXPECT_NE(pedido.find("<xJust>Produto ou servico emitido incorretamente (descricao, quantidade ou valor).</xJust>"),
            std::string::npos) << pedido;
  ASSERT_EQ(ArquivosDeEvento().size(), 1u);
  EXPECT_NE(LerArquivo(ArquivosDeEvento()[0]).find("<nProt>" + Coluna(nr, "RETORNOEVENTOCANCELAMENTO")),
            std::string::npos);

  // The same note again, as a sale whose cancellation was never stored: the
  // authority refuses it as a duplicate, and shows it when asked.
  const std::string protocolo = Coluna(nr, "RETORNOEVENTOCANCELAMENTO");
  const std::string evento = Coluna(nr, "XMLCANCELAMENTO");
  EXPECT_THAT(evento, testing::StartsWith("<?xml"));
  EXPECT_THAT(evento, testing::HasSubstr("<nProt>" + protocolo + "</nProt>"));
  Executar("UPDATE VENDAMANUAL SET SITUACAO = 'FECHADA', RETORNOEVENTOCANCELAMENTO = NULL, XMLCANCELAMENTO = NULL");
  EXPECT_TRUE(Cancelar(nr, justificativa,
                       {Aviso("A SEFAZ já tinha registrado o cancelamento da NFC-e nº 42, protocolo do evento " +
                              protocolo + ". O cancelamento foi gravado com a venda.")}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), protocolo);
  EXPECT_THAT(Coluna(nr, "XMLCANCELAMENTO"), testing::HasSubstr("<nProt>" + protocolo + "</nProt>"));
  EXPECT_THAT(Coluna(nr, "XMLCANCELAMENTO"), testing::HasSubstr("<chNFe>" + chave + "</chNFe>"));
  EXPECT_EQ(Texto("SELECT SITUACAO FROM CHAVES_NFCE WHERE CHAVE = '" + chave + "'"), "CANCELADA");
}

// The authority registered the cancellation, and the sale did not keep it
// (the answer lost, the database refusing the write), or a later try could
// not bring it (the query failing, or not showing it): the operator reads
// what happened, and the next "Cancelar NFC-e" (answered 573) stores it
// from the authority's query: the sale ends CANCELADA with the event.
TEST_F(VendaGuardadaTest, CancelamentoRegistradoNuncaSePerde) {
  const std::string justificativa = "O consumidor desistiu da compra.";
  struct TCaso {
    const char* nome;
    std::function<void(int32_t nr)> antes;  // before the try that loses it
    // What the operator reads then, of the note `nota` ("NFC-e nº 42").
    std::function<testing::Matcher<const std::string&>(const std::string& nota)> mensagem;
    std::function<void()> depois;  // the next try finds all well
    size_t arquivos;               // event files after the first try
  };
  // Cancelled at the authority alone, as an older version left it.
  const auto canceladaSoNaSefaz = [&](int32_t nr) {
    OperadorDoTeste().Roteiro({Caixa("NFC-e cancelada com sucesso!")});
    ASSERT_TRUE(CancelarNFCeDaVenda(Emissor(), Modulo(), nr, justificativa));
    OperadorDoTeste().Conferir();
    Executar("UPDATE VENDAMANUAL SET SITUACAO = 'FECHADA', RETORNOEVENTOCANCELAMENTO = NULL,"
             " XMLCANCELAMENTO = NULL WHERE NRVENDA = " + std::to_string(nr));
    Executar("UPDATE CHAVES_NFCE SET SITUACAO = 'AUTORIZADA' WHERE NRVENDA = " + std::to_string(nr));
    for (const std::string& arquivo : ArquivosDeEvento()) fs::remove(arquivo);
  };
  const TCaso casos[] = {
      {"resposta perdida",
       [&](int32_t) {
         MudarEnderecosDaSefaz(*sefaz, Emissor().OrvNFe1(), [](const std::string& url) { return url + "/perdida"; },
                               {orv::LayOutParaServico(orv::LayNFeEvento)});
       },
       [](const std::string& nota) {
         return testing::StartsWith("Não foi possível saber se a SEFAZ registrou o cancelamento da " + nota +
                                    " (a SEFAZ respondeu com o erro HTTP 504");
       },
       [&] { sefaz->Configurar(Emissor().OrvNFe1()); }, 0},
      {"banco recusa",
       [&](int32_t) {
         Executar("CREATE EXCEPTION E_CANCELAMENTO_TESTE 'cancelamento recusado pelo teste'");
         Executar("CREATE TRIGGER VENDAMANUAL_CANCELAMENTO_TESTE FOR VENDAMANUAL BEFORE UPDATE AS BEGIN "
                  "IF (NEW.SITUACAO = 'CANCELADA') THEN EXCEPTION E_CANCELAMENTO_TESTE; END");
       },
       [](const std::string& nota) -> testing::Matcher<const std::string&> {
         return testing::AllOf(
             testing::StartsWith("A SEFAZ registrou o cancelamento da " + nota + ", protocolo do evento "),
             testing::HasSubstr(", mas o banco de dados não o gravou com a venda, que continua como estava. O evento "
                                "foi gravado no arquivo \""),
             testing::HasSubstr("-procEventoNFe.xml\". Para gravá-lo, use \"Cancelar NFC-e\" de novo pela lista de "
                                "vendas: a SEFAZ será consultada e o cancelamento que ela tiver registrado, gravado "
                                "com a venda.\n\nDetalhe técnico: "),
             testing::HasSubstr("E_CANCELAMENTO_TESTE"));
       },
       [&] { Executar("DROP TRIGGER VENDAMANUAL_CANCELAMENTO_TESTE"); }, 1},
      {"consulta sem resposta",
       [&](int32_t nr) {
         canceladaSoNaSefaz(nr);
         MudarEnderecos([](const std::string& url) { return "https://127.0.0.1:1" + url.substr(url.find("/ws/")); });
       },
       [](const std::string& nota) {
         return testing::StartsWith("A SEFAZ respondeu ao cancelamento da " + nota +
                                    " com 573 - Rejeição: Duplicidade de evento, o que indica que ela já o registrou, "
                                    "mas não foi possível consultá-la para gravá-lo com a venda (conexão recusada). A "
                                    "venda continua como estava; use \"Cancelar NFC-e\" de novo");
       },
       [&] { sefaz->Configurar(Emissor().OrvNFe1()); }, 0},
      {"consulta sem o cancelamento",
       [&](int32_t nr) {
         canceladaSoNaSefaz(nr);
         sefaz->ConsultaRespondendo(656, "Rejeição: Consumo Indevido");
       },
       [](const std::string& nota) {
         return testing::Eq("A SEFAZ respondeu ao cancelamento da " + nota +
                            " com 573 - Rejeição: Duplicidade de evento, mas a consulta da nota não mostra "
                            "cancelamento registrado (656 - Rejeição: Consumo Indevido). A venda continua como estava; "
                            "tente de novo mais tarde e, se a resposta se repetir, procure o suporte com estes "
                            "códigos.");
       },
       [&] { sefaz->ConsultaRespondendo(0); }, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = VendaAutorizada();
    const std::string nota = "NFC-e nº " + Coluna(nr, "NRO_NFCE");
    c.antes(nr);
    EXPECT_FALSE(Cancelar(nr, justificativa, {Aviso(c.mensagem(nota))}));
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");
    EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "");
    EXPECT_EQ(ArquivosDeEvento().size(), c.arquivos);

    c.depois();
    EXPECT_TRUE(Cancelar(nr, justificativa,
                         {Aviso(testing::StartsWith("A SEFAZ já tinha registrado o cancelamento da " + nota))}));
    const std::string protocolo = Coluna(nr, "RETORNOEVENTOCANCELAMENTO");
    EXPECT_EQ(UltimoTexto(), "A SEFAZ já tinha registrado o cancelamento da " + nota + ", protocolo do evento " +
                                 protocolo + ". O cancelamento foi gravado com a venda.");
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
    const std::string evento = Coluna(nr, "XMLCANCELAMENTO");
    EXPECT_THAT(evento, testing::HasSubstr("<nProt>" + protocolo + "</nProt>"));
    EXPECT_THAT(evento, testing::HasSubstr("<tpEvento>110111</tpEvento>"));
    ASSERT_EQ(ArquivosDeEvento().size(), 1u);
    EXPECT_EQ(LerArquivo(ArquivosDeEvento()[0]), evento);
    for (const std::string& arquivo : ArquivosDeEvento()) fs::remove(arquivo);
  }
}

// What an answer does to the sale: only a registered event (with its
// protocol) cancels it; the batch's status is kept either way.
TEST_F(VendaGuardadaTest, SoOEventoRegistradoCancelaAVenda) {
  const std::string chave = "35261211222333000181650010000000421000000427";
  const std::string protocolo = "135260000000001";
  const int32_t nr = VendaFechada();
  Executar("UPDATE VENDAMANUAL SET CHAVENFCE = '" + chave + "', PROTOCOLO = '" + protocolo + "'");

  OperadorDoTeste().Roteiro({Aviso("A SEFAZ não registrou o cancelamento da NFC-e: 573 - Rejeição: Duplicidade de evento")});
  EXPECT_FALSE(RegistrarCancelamento(Modulo(), nr, chave, protocolo, {128, 573, "Rejeição: Duplicidade de evento", "", "", ""}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "");

  OperadorDoTeste().Roteiro({Caixa("NFC-e cancelada com sucesso!")});
  EXPECT_TRUE(RegistrarCancelamento(Modulo(), nr, chave, protocolo,
                                    {128, 135, "Evento registrado e vinculado a NF-e", "135260000000099", "", ""}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), "135260000000099");
}

// Reprint and cancel of a sale without an authorised note and no key waiting
// for the authority's word send nothing: a cancelled sale gets no note; a
// refused sale waiting for its note is named as such, not as manual.
TEST_F(VendaGuardadaTest, SemNotaAutorizadaNadaEnviadoEOQueHouveDito) {
  const std::string cancelada =
      "Esta venda foi cancelada sem NFC-e autorizada: nenhuma nota será gerada, enviada à SEFAZ ou impressa para ela.";
  struct TCaso {
    const char* nome;
    std::function<int32_t()> venda;
    std::string mensagem;
  };
  const auto recusada = [&] {
    const int32_t nr = VendaFechada({{"DINHEIRO", 18}}, "123.456.789-00");  // refused: the CPF
    OperadorDoTeste().Roteiro({Mensagem("Erro: ", testing::StartsWith("A SEFAZ recusou"))});
    Emissor().EmitirNFCe(nr);
    OperadorDoTeste().Conferir();
    return nr;
  };
  const TCaso casos[] = {
      {"recusada cancelada",
       [&] {
         const int32_t nr = recusada();
         Modulo().CancelarVenda(nr);
         return nr;
       },
       cancelada},
      {"recusada", recusada,
       "A NFC-e desta venda não foi autorizada e ainda não foi emitida de novo; use \"Gerar NFC-e da venda\".\n\n"
       "Motivo: Rejeição: CPF do destinatário inválido"},
      {"numerada, nunca gerada",
       [&] {
         const int32_t nr = VendaFechada();
         Modulo().NumeroNFCeDaVenda(nr);
         return nr;
       },
       "A NFC-e desta venda não foi autorizada e ainda não foi emitida de novo; use \"Gerar NFC-e da venda\"."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int32_t nr = c.venda();
    const size_t pedidos = sefaz->Pedidos().size();
    const std::string chave = Coluna(nr, "CHAVENFCE");
    // "Imprimir NFC-e" and "Cancelar NFC-e" ask the same.
    for (int vez = 0; vez < 2; ++vez) EXPECT_FALSE(Autorizada(nr, {Aviso(c.mensagem)}));
    EXPECT_EQ(sefaz->Pedidos().size(), pedidos);
    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  }
  EXPECT_EQ(Impressoes, 0);
}

// The authority takes a justification of 15 to 255 characters (letters,
// not bytes): any other is said in Portuguese and nothing is sent.
TEST_F(VendaGuardadaTest, JustificativaForaDoTamanhoNaoEnviada) {
  const int32_t nr = VendaComNota(true);
  const auto tamanho = [](const std::string& quantos) {
    return Aviso("A justificativa do cancelamento deve ter de 15 a 255 caracteres; a informada tem " + quantos +
                 ". Nada foi enviado à SEFAZ.");
  };
  EXPECT_FALSE(Cancelar(nr, "Venda em dupla", {tamanho("14")}));
  EXPECT_FALSE(Cancelar(nr, "Preço digitado", {tamanho("14")}));  // 15 bytes
  EXPECT_FALSE(Cancelar(nr, "  Venda em dupla  ", {tamanho("14")}));
  EXPECT_FALSE(Cancelar(nr, std::string(256, 'x'), {tamanho("256")}));
  EXPECT_TRUE(sefaz->Pedidos().empty());
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "FECHADA");

  EXPECT_TRUE(Cancelar(nr, "Preço digitado.", {Caixa("NFC-e cancelada com sucesso!")}));
  EXPECT_NE(sefaz->Pedidos().back().Corpo.find("<xJust>Preco digitado.</xJust>"), std::string::npos);
}

// A sale whose note the authority authorised, the answer lost, cancelled
// here: its note is asked about and stored with the sale, which stays
// cancelled; the operator is told how to cancel the note, and "Cancelar
// NFC-e" then cancels it at the authority.
TEST_F(VendaGuardadaTest, PendenteAutorizadaCanceladaAquiGuardaANotaQueSeCancelaNaSefaz) {
  const int32_t nr = VendaAutorizadaSemResposta();
  const std::string chave = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(Coluna(nr, "PROTOCOLO"), "");

  CancelarVenda(nr, {Aviso(testing::_)});
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  ConferirAutorizada(nr, chave);
  EXPECT_THAT(Coluna(nr, "XML"), testing::HasSubstr("<nfeProc"));
  EXPECT_EQ(UltimoTexto(), "A venda foi cancelada, mas a SEFAZ autorizou a NFC-e nº 42 dela, protocolo " +
                               Coluna(nr, "PROTOCOLO") +
                               ", cuja resposta não havia chegado. A nota foi gravada com a venda e continua "
                               "válida: cancelar a venda não cancela a NFC-e. Para cancelá-la na SEFAZ, use "
                               "\"Cancelar NFC-e\" na lista de vendas.");
  EXPECT_EQ(Impressoes, 0);

  ASSERT_TRUE(Autorizada(nr));
  EXPECT_TRUE(Cancelar(nr, "O consumidor desistiu da compra.", {Caixa("NFC-e cancelada com sucesso!")}));
  EXPECT_FALSE(Coluna(nr, "RETORNOEVENTOCANCELAMENTO").empty());
  const std::string pedido = sefaz->Pedidos().back().Corpo;
  EXPECT_THAT(pedido, testing::HasSubstr("<chNFe>" + chave + "</chNFe>"));
  EXPECT_THAT(pedido, testing::HasSubstr("<nProt>" + Coluna(nr, "PROTOCOLO") + "</nProt>"));
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
  EXPECT_EQ(Impressoes, 0);
}

// The authority cannot be reached when the sale is cancelled here: the sale
// is cancelled and the operator reads that the note's fate is not known;
// "Imprimir NFC-e" or "Cancelar NFC-e" later asks again and, the note
// authorised, prints it or cancels it at the authority. "Gerar NFC-e da
// venda" still issues nothing for it.
TEST_F(VendaGuardadaTest, SefazForaDoArAoCancelarAVendaPerguntaDeNovoDepois) {
  const std::string justificativa = "O consumidor desistiu da compra.";
  struct TCaso {
    const char* acao;
    std::function<void(int32_t nr)> seguir;
    int impressoes;
  };
  const TCaso casos[] = {
      {"Imprimir NFC-e", [&](int32_t nr) { ReimprimirNFCe(Emissor(), Modulo(), nr); }, 1},
      {"Cancelar NFC-e",
       [&](int32_t nr) {
         EXPECT_TRUE(Cancelar(nr, justificativa, {Caixa("NFC-e cancelada com sucesso!")}));
         EXPECT_FALSE(Coluna(nr, "RETORNOEVENTOCANCELAMENTO").empty());
       },
       0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.acao);
    const int32_t nr = VendaAutorizadaSemResposta();
    const std::string numero = Coluna(nr, "NRO_NFCE");
    const std::string chave = Coluna(nr, "CHAVENFCE");
    MudarEnderecos([](const std::string& url) { return "https://127.0.0.1:1" + url.substr(url.find("/ws/")); });
    const auto desconhecido = Aviso(testing::StartsWith(
        "Não foi possível saber da SEFAZ se ela autorizou a NFC-e nº " + numero +
        " desta venda cancelada (conexão recusada). Nenhuma nota será gerada ou enviada para ela; consulte a "
        "SEFAZ de novo mais tarde pela lista de vendas, em \"Imprimir NFC-e\" ou \"Cancelar NFC-e\": se a SEFAZ "
        "tiver autorizado a nota, ela será gravada com a venda e poderá ser impressa ou cancelada na SEFAZ.\n\n"
        "Detalhe técnico: Erro Interno: 7\n"));
    CancelarVenda(nr, {desconhecido});
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
    EXPECT_FALSE(Autorizada(nr, {desconhecido}));
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");

    sefaz->Configurar(Emissor().OrvNFe1());
    Impressoes = 0;
    OperadorDoTeste().Roteiro({Aviso("Venda cancelada")});
    GerarNFCeDaVenda(Emissor(), Modulo(), nr);
    OperadorDoTeste().Conferir();
    ASSERT_TRUE(Autorizada(nr));  // asked, no dialog
    ConferirAutorizada(nr, chave);
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
    c.seguir(nr);
    EXPECT_EQ(Impressoes, c.impressoes);
  }
  EXPECT_EQ(PedidosDeAutorizacao(), 2);
}

// A cancelled sale's key that the authority does not confirm: what it
// answered is said, at the cancellation and at each later "Imprimir NFC-e"
// or "Cancelar NFC-e", the key kept to be asked again; nothing is sent.
TEST_F(VendaGuardadaTest, VendaCanceladaComChavePendenteDizOQueASefazRespondeu) {
  struct TCaso {
    const char* nome;
    int consultaFixa;  // 0: the stand-in answers as it knows the key
    std::string mensagem;
  };
  const TCaso casos[] = {
      {"nunca recebida", 0,
       "A SEFAZ respondeu que não recebeu a NFC-e nº 42 desta venda cancelada (217 - Rejeição: NF-e não consta "
       "na base de dados da SEFAZ). Nenhuma nota será gerada ou enviada para ela."},
      {"sem decisão", 656,
       "A SEFAZ respondeu à consulta da NFC-e nº 43 desta venda cancelada com 656 - Rejeição: Consumo Indevido, "
       "sem dizer se a autorizou. Nenhuma nota será gerada ou enviada para ela; consulte a SEFAZ de novo mais "
       "tarde pela lista de vendas, em \"Imprimir NFC-e\" ou \"Cancelar NFC-e\". Se a resposta se repetir, "
       "procure o suporte com este código."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz->ConsultaRespondendo(c.consultaFixa, "Rejeição: Consumo Indevido");
    const int32_t nr = VendaComNota(false);  // key stored, never sent
    const std::string chave = Coluna(nr, "CHAVENFCE");
    CancelarVenda(nr, {Aviso(c.mensagem)});
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
    for (int vez = 0; vez < 2; ++vez) EXPECT_FALSE(Autorizada(nr, {Aviso(c.mensagem)}));
    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  }
  EXPECT_EQ(PedidosDeAutorizacao(), 0);
  EXPECT_EQ(Impressoes, 0);
}

// A pending sale whose note the authority authorised and then cancelled
// (the answers lost, the event sent from elsewhere): asking about its key
// stores the note and its cancellation, and the sale ends CANCELADA.
TEST_F(VendaGuardadaTest, PendenteCanceladaNaSefazGuardaOCancelamento) {
  const int32_t nr = VendaAutorizadaSemResposta();
  const std::string chave = Coluna(nr, "CHAVENFCE");
  Emissor().ConfigurarNFCe();
  Emissor().CarregarNotaDaVenda(nr);
  const TRetornoCancelamento cancelamento =
      EnviarCancelamentoNFCe(Emissor(), chave, "", "11222333000181", 1, "O consumidor desistiu da compra.");
  ASSERT_FALSE(cancelamento.nProt.empty());

  OperadorDoTeste().Roteiro({Aviso(testing::StartsWith(
      "A SEFAZ informa que a NFC-e nº 42 desta venda foi autorizada e depois cancelada (101 - Cancelamento de "
      "NF-e homologado). A nota foi gravada com a venda, protocolo "))});
  GerarNFCeDaVenda(Emissor(), Modulo(), nr);
  OperadorDoTeste().Conferir();
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "PROTOCOLO").size(), 15u);
  EXPECT_EQ(Coluna(nr, "RETORNOEVENTOCANCELAMENTO"), cancelamento.nProt);
  EXPECT_THAT(Coluna(nr, "XMLCANCELAMENTO"), testing::HasSubstr("<nProt>" + cancelamento.nProt + "</nProt>"));
  ASSERT_EQ(ArquivosDeEvento().size(), 1u);
  EXPECT_EQ(LerArquivo(ArquivosDeEvento()[0]), Coluna(nr, "XMLCANCELAMENTO"));
  EXPECT_EQ(Impressoes, 0);
}

// A query about a cancelled sale's key that could not be made says why,
// never what an earlier request was answered.
TEST_F(VendaGuardadaTest, ConsultaQueNaoPodeSerFeitaDizPorQue) {
  // The authorities' roots and the certificate: files the settings name.
  for (const std::string parametro : {"CAMINHODOARQUIVOCA", "CAMINHODOARQUIVOPFX"}) {
    SCOPED_TRACE(parametro);
    sefaz->ConsultaRespondendo(656, "Rejeição: Consumo Indevido");
    const int32_t nr = VendaComNota(false);  // key stored, never sent
    const std::string numero = Coluna(nr, "NRO_NFCE");
    CancelarVenda(nr, {Aviso(testing::StartsWith("A SEFAZ respondeu à consulta"))});
    const std::string valor =
        Texto("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = '" + parametro + "'");
    Parametro(parametro, (Pasta() / "nao-existe.pem").string());
    EXPECT_FALSE(Autorizada(
        nr, {Aviso(testing::StartsWith("Não foi possível saber da SEFAZ se ela autorizou a NFC-e nº " + numero +
                                       " desta venda cancelada (as configurações da NFC-e (parâmetros e certificado "
                                       "digital) não puderam ser aplicadas). Nenhuma nota será gerada"))}));
    Parametro(parametro, valor);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  }
}

// A sale without a key waiting for the authority is cancelled here as
// before: nothing asked, nothing said.
TEST_F(VendaGuardadaTest, VendaSemChavePendenteCanceladaSemConsulta) {
  for (const int32_t nr : {VendaFechada(), VendaComNota(true)}) {
    CancelarVenda(nr, {});
    EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  }
  EXPECT_TRUE(sefaz->Pedidos().empty());
}

// The notes' folder cannot be written (a file stands where it was, and the
// events' folder is inside it): the note is cancelled from the database all
// the same, and the operator is told which files were not written.
TEST_F(VendaGuardadaTest, CancelamentoComAPastaDasNotasBloqueada) {
  const fs::path notas = fs::path(Pasta()) / "notas";
  Parametro("PASTAARQUIVOSNFCEGERADAS", notas.string());
  Parametro("PASTAEVENTOSNFCE", (notas / "Eventos").string());
  Parametro("SEPARARPASTANFCEPORMES", "N");
  const int32_t nr = VendaFechada();
  Emissor().EmitirNFCe(nr);
  ASSERT_FALSE(Coluna(nr, "PROTOCOLO").empty());
  const std::string arquivo = Coluna(nr, "ARQUIVOXML");
  fs::remove_all(notas);
  GravarArquivo(notas, "um arquivo, não uma pasta");

  EXPECT_TRUE(Cancelar(
      nr, "O consumidor desistiu da compra.",
      {Aviso(testing::StartsWith("O arquivo \"" + arquivo +
                                 "\" da NFC-e nº 42 não pôde ser gravado. A nota está guardada no banco de dados "
                                 "com a venda; o arquivo será gravado de novo na próxima vez em que a nota for "
                                 "usada.\n\nDetalhe técnico: ")),
       Caixa("NFC-e cancelada com sucesso!"),
       Aviso(testing::AllOf(testing::StartsWith("A SEFAZ registrou o cancelamento da NFC-e nº 42, e o protocolo "
                                                "dele está gravado com a venda, mas o arquivo \"" +
                                                (notas / "Eventos").string()),
                            testing::HasSubstr("-procEventoNFe.xml\" do evento não pôde ser gravado. Confira a "
                                               "pasta dos eventos (parâmetro PASTAEVENTOSNFCE).\n\nDetalhe "
                                               "técnico: ")))}));
  EXPECT_EQ(Coluna(nr, "SITUACAO"), "CANCELADA");
  EXPECT_EQ(Coluna(nr, "EVENTO"), "128");
  EXPECT_FALSE(Coluna(nr, "RETORNOEVENTOCANCELAMENTO").empty());
  EXPECT_THAT(sefaz->Pedidos().back().Corpo,
              testing::HasSubstr("<chNFe>" + Coluna(nr, "CHAVENFCE") + "</chNFe>"));
  EXPECT_TRUE(ArquivosDeEvento().empty());
}

}  // namespace
}  // namespace pdv::teste

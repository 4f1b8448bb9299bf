// A sale's NFC-e issued without a window, against the SEFAZ stand-in over
// TLS: authorised and stored with the sale, printed once; a lost answer
// recovered by the key without a second note or number; a rejection stored
// and shown; a note the authority never got sent again; no number taken
// without the operator's yes or a usable setting; weighed goods and a
// shop's own payment method authorised.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "pos/data/abort.h"
#include "pos/nfce/tests/nfce_road_fixture.h"

namespace pdv::teste {
namespace {

using ::testing::HasSubstr;

TPasso GerarNFCe(bool sim = true) { return Pergunta("Atenção", "Deseja gerar NFC-e ?", sim); }

class EmissaoPelaEstradaTest : public EmissaoNFCeTest {
 protected:
  // The closing's NFC-e step for sale `nr`, the operator answering as
  // `roteiro` says; the number it took, or -1 when it stopped the caller.
  int32_t Emitir(int32_t nr, std::vector<TPasso> roteiro) {
    OperadorDoTeste().Roteiro(std::move(roteiro));
    int32_t numero = -2;
    try {
      Emissor().ImprimirNFCe(nr, numero);
    } catch (const EAbort&) {
      return -1;
    }
    return numero;
  }
};

TEST_F(EmissaoPelaEstradaTest, NotaAutorizadaGuardadaComAVendaEImpressa) {
  const int32_t nr = VendaFechada();
  EXPECT_EQ(Emitir(nr, {GerarNFCe()}), 42);
  EXPECT_EQ(Coluna(nr, "NRO_NFCE"), "42");
  EXPECT_EQ(UltimaNFCe(), "42");
  const std::string chave = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(chave.size(), 44u);
  ConferirAutorizada(nr, chave);
  EXPECT_EQ(chave.substr(20, 2), "65");
  EXPECT_EQ(chave.substr(25, 9), "000000042");
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
  EXPECT_EQ(Impressoes, 1);

  // The stored XML is the signed note with its protocol, valid and verified.
  const std::string xml = Coluna(nr, "XML");
  std::string erros;
  EXPECT_TRUE(Emissor().OrvNFe1().Seguranca().ValidarXmlComSchema(xml, kSchemasNFCe + "/procNFe_v4.00.xsd", erros))
      << erros;
  GravarArquivo(Pasta() / "nota.xml", xml);
  EXPECT_EQ(std::system(("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
                         (Pasta() / "nota.xml").string() + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  // The file named in the row is the authorised note.
  EXPECT_NE(LerArquivo(Coluna(nr, "ARQUIVOXML")).find("<nfeProc"), std::string::npos);
}

// The authority authorises but the answer never arrives, nor that of the
// query: the sale stays pending with its key; asked again later it gets its
// protocol, with no second note and no new number.
TEST_F(EmissaoPelaEstradaTest, RespostaPerdidaRecuperadaPelaChave) {
  MudarEnderecos([](const std::string& url) { return url + "/perdida"; });
  const int32_t nr = VendaFechada();
  EXPECT_EQ(Emitir(nr, {GerarNFCe(), Mensagem("Erro: ", HasSubstr("504"))}), 42);
  const std::string chave = Coluna(nr, "CHAVENFCE");
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  EXPECT_EQ(Impressoes, 0);

  sefaz->Configurar(Emissor().OrvNFe1());
  Emissor().EmitirNFCe(nr);  // no dialog: the test's operator expects none
  ConferirAutorizada(nr, chave);
  EXPECT_EQ(UltimaNFCe(), "42");
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
  EXPECT_EQ(Impressoes, 1);
}

// A note the authority never received is sent again as it was signed.
TEST_F(EmissaoPelaEstradaTest, NotaQueNaoChegouEnviadaDeNovo) {
  sefaz->Responder(kAutorizacao, {503, "fora do ar", {{"Content-Type", "text/plain"}}});
  const int32_t nr = VendaFechada();
  Emitir(nr, {GerarNFCe(), Mensagem("Erro: ", testing::_)});
  const std::string chave = Coluna(nr, "CHAVENFCE");
  const std::string assinado = LerArquivo(Coluna(nr, "ARQUIVOXML"));
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");

  sefaz->Esquecer(kAutorizacao);
  Emissor().EmitirNFCe(nr);  // no dialog: the test's operator expects none
  ConferirAutorizada(nr, chave);
  EXPECT_EQ(UltimaNFCe(), "42");
  // The same signed note went out.
  const size_t inicio = assinado.find("<NFe xmlns");
  ASSERT_NE(inicio, std::string::npos);
  const std::string nota = assinado.substr(inicio, assinado.find("</NFe>") + 6 - inicio);
  bool mesmaNota = false;
  for (const auto& p : sefaz->Pedidos())
    if (p.Caminho == kAutorizacao && p.Corpo.find(nota) != std::string::npos) mesmaNota = true;
  EXPECT_TRUE(mesmaNota);
}

TEST_F(EmissaoPelaEstradaTest, RejeicaoGuardadaEMostrada) {
  const std::string motivo = "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso";
  sefaz->Responder(kAutorizacao, LoteComRecusa(539, motivo));
  const int32_t nr = VendaFechada();
  Emitir(nr, {GerarNFCe(), Mensagem("Erro: ", HasSubstr(motivo))});
  EXPECT_EQ(Coluna(nr, "EVENTO"), motivo);
  EXPECT_EQ(Coluna(nr, "PROTOCOLO"), "");
  EXPECT_EQ(Impressoes, 0);
}

// Two weighed items of 0,101 kg at 9,95 (1,00495 each): the cart, the sale,
// its payment and the note all say 2,00, so the note's total is what was
// paid less the change.
TEST_F(EmissaoPelaEstradaTest, PesadosComOTotalPago) {
  Modulo().InserirItemTemporario(9, "QUEIJO MUSSARELA", "KG", 0.101, 9.95);
  Modulo().InserirItemTemporario(9, "QUEIJO MUSSARELA", "KG", 0.101, 9.95);
  EXPECT_DOUBLE_EQ(Modulo().TotalVendaTemporaria(), 2.00);
  const int32_t nr = Modulo().ProximoNumeroVenda();
  Modulo().Estado.NrVendaPagamentos = nr;
  Modulo().Estado.PagamentosPendentes = {{"DINHEIRO", 5}};
  Modulo().Estado.Troco = 5 - Modulo().TotalVendaTemporaria();
  GravarFechamento(nr, 0, true, "123.456.789-09", "MARIA DA SILVA");
  EXPECT_EQ(Coluna(nr, "CAST(TOTALDAVENDA AS VARCHAR(20)) || ' ' || CAST(TROCO AS VARCHAR(20))"), "2.0000 3.00");

  EXPECT_EQ(Emitir(nr, {GerarNFCe()}), 42);
  ConferirAutorizada(nr, Coluna(nr, "CHAVENFCE"));
  const std::string xml = Coluna(nr, "XML");
  for (const char* valor : {"<vProd>1.00</vProd><cEANTrib>", "<vNF>2.00</vNF>", "<vPag>5.00</vPag>",
                            "<vTroco>3.00</vTroco>"})
    EXPECT_NE(xml.find(valor), std::string::npos) << valor << "\n" << xml;
  EXPECT_EQ(xml.find("<vProd>1.01</vProd>"), std::string::npos);
}

// A shop's own method ("VALE") goes in the note as "other" under its own
// name, authorised with the next number: none is taken and left unused.
TEST_F(EmissaoPelaEstradaTest, FormaDaLojaAutorizadaComoOutros) {
  const int32_t nr = VendaFechada({{"VALE", 10}, {"DINHEIRO", 8}});
  EXPECT_EQ(Emitir(nr, {GerarNFCe()}), 42);
  ConferirAutorizada(nr, Coluna(nr, "CHAVENFCE"));
  EXPECT_THAT(Coluna(nr, "XML"), HasSubstr("<tPag>99</tPag><xPag>VALE</xPag><vPag>10.00</vPag>"));
  EXPECT_EQ(UltimaNFCe(), "42");
  EXPECT_EQ(PedidosDeAutorizacao(), 1);
}

// No number is taken unless the operator says yes and the settings let the
// note go: without a last number the caller is stopped too.
TEST_F(EmissaoPelaEstradaTest, NumeroSoTomadoComSimEConfiguracaoValida) {
  struct TCaso {
    const char* nome;
    const char* ultima;
    const char* ambiente;
    std::vector<TPasso> roteiro;
    int32_t numero;  // -1: the caller stopped
    std::vector<std::pair<std::string, double>> pagamentos = {{"DINHEIRO", 18}};
    // The name its "CHEQUE" payment has, as a sale stored before names the
    // note cannot take were refused.
    const char* formaAntiga = "CHEQUE";
  };
  const TCaso casos[] = {
      {"não", "41", "2", {GerarNFCe(false)}, 0},
      {"sem última numeração", "", "2",
       {GerarNFCe(), Mensagem("Atenção", "Não foi definido a última numeração de NFC-e nas configurações")}, -1},
      {"ambiente inválido", "7", "3",
       {GerarNFCe(), Mensagem("Atenção", "A NFC-e não foi gerada e nada foi enviado à SEFAZ. A venda foi gravada; "
                                         "corrija o problema e emita a NFC-e depois pela lista de vendas, em \"Gerar "
                                         "NFC-e da venda\".\n\nMotivo: O parâmetro AMBIENTE_NFCE deve ser 1 "
                                         "(produção) ou 2 (homologação); valor atual: \"3\".")},
       0},
      {"forma de pagamento que a nota não aceita", "41", "2",
       {GerarNFCe(), Mensagem("Atenção", "A NFC-e não foi gerada e nada foi enviado à SEFAZ. A venda foi gravada; "
                                         "corrija o problema e emita a NFC-e depois pela lista de vendas, em \"Gerar "
                                         "NFC-e da venda\".\n\nMotivo: A forma de pagamento \"X\" não cabe na "
                                         "NFC-e, que aceita nomes de 2 a 60 caracteres; renomeie-a em "
                                         "FormasPagamento.ini. A nota não foi gerada.")},
       0, {{"DINHEIRO", 10}, {"CHEQUE", 8}}, "X"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    Parametro("NRULTIMANFCE", c.ultima);
    Parametro("AMBIENTE_NFCE", c.ambiente);
    const int32_t nr = VendaFechada(c.pagamentos);
    Executar("UPDATE FORMA_PAGAMENTO_NA_VENDA SET FORMAPAGAMENTO = '" + std::string(c.formaAntiga) +
             "' WHERE FORMAPAGAMENTO = 'CHEQUE' AND NRVENDA = " + std::to_string(nr));
    EXPECT_EQ(Emitir(nr, c.roteiro), c.numero);
    OperadorDoTeste().Conferir();
    EXPECT_EQ(Coluna(nr, "COALESCE(NRO_NFCE, -1)"), "-1");
    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), "");
    EXPECT_EQ(UltimaNFCe(), c.ultima);
  }
  EXPECT_EQ(PedidosDeAutorizacao(), 0);
  EXPECT_EQ(Impressoes, 0);
}

// A note's write stopped half-way (the program killed) leaves its hidden
// new file in the notes' folder: the next run's first note there removes it
// once it is old, and leaves a fresh one (a write under way) and every
// other file.
TEST_F(EmissaoPelaEstradaTest, TemporarioAbandonadoRemovidoNaProximaNota) {
  namespace fs = std::filesystem;
  const int32_t primeira = VendaFechada();
  EXPECT_EQ(Emitir(primeira, {GerarNFCe()}), 42);
  const fs::path pasta = fs::path(Coluna(primeira, "ARQUIVOXML")).parent_path();
  ASSERT_TRUE(fs::is_directory(pasta));
  const auto criar = [&](const std::string& nome, int horasAtras) {
    GravarArquivo(pasta / nome, "<NFe");
    fs::last_write_time(pasta / nome, fs::file_time_type::clock::now() - std::chrono::hours(horasAtras));
    return pasta / nome;
  };
  const std::string chave = "35261211222333000181650010000000411000000411";
  const fs::path abandonado = criar("." + chave + "-nfe.xml.0a1b2c3d.tmp", 1);
  const fs::path antigo = criar("." + chave + "-nfe.xml.ffffffff.tmp", 30);
  const fs::path emCurso = criar("." + chave + "-nfe.xml.12345678.tmp", 0);
  const fs::path outros[] = {criar("." + chave + "-nfe.xml.tmp", 1), criar("." + chave + "-nfe.xml.0a1b2c3g.tmp", 1),
                             criar(chave + "-nfe.xml.0a1b2c3d.tmp", 1), criar(".notas.txt.0a1b2c3d.tmp", 1)};

  ReiniciarPrograma();
  EXPECT_EQ(Emitir(VendaFechada(), {GerarNFCe()}), 43);
  EXPECT_FALSE(fs::exists(abandonado));
  EXPECT_FALSE(fs::exists(antigo));
  EXPECT_TRUE(fs::exists(emCurso));
  for (const fs::path& outro : outros) EXPECT_TRUE(fs::exists(outro)) << outro;
}

}  // namespace
}  // namespace pdv::teste

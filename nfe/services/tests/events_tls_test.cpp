// The component's road against the SEFAZ stand-in over TLS: an NFC-e sent by
// TransmitirLote, its protocol queried by ConsultarNotas, and cancelled by
// TransmitirEventos; a second cancellation refused inside a processed batch.
#include <cstdlib>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/backends/xml_sign_backend.h"
#include "dfe/dfe_ssl.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/events/nfe_env_evento.h"
#include "nfe/services/query/nfe_consulta.h"
#include "nfe/services/tests/notes_fixture.h"

namespace orv {
namespace {

using teste::FalhaDe;
using teste::LerArquivo;
using ::testing::HasSubstr;

const std::string kJustificativa = "Troca & devolução <teste>";

class EventosPorTLS : public teste::TServicosNaSefaz {
 protected:
  EventosPorTLS() {
    nfe.Configuracoes().Arquivos().PathEvento = pasta.Caminho();
  }
  // A note of the corpus, loaded but not signed: TransmitirLote signs it.
  NotaFiscal& NotaCarregada() {
    NotaFiscal& nota = notas.NovaNota();
    teste::NotaDoCorpus(nota, moNFCe, ++numero);
    return nota;
  }
  TInfEvento& Cancelamento(const std::string& chave) {
    TInfEvento& evento = nfe.Eventos().Evento.IncluirItem().InfEvento;
    evento.tpEvento = teCancelamento;
    evento.chNFe = chave;
    evento.dhEvento = Now();
    evento.detEvento.xJust = kJustificativa;
    return evento;
  }
  static bool VerificaComXmlsec1(const std::string& arquivo, const std::string& opcoes) {
    const std::string comando = "xmlsec1 --verify --insecure " + opcoes + " '" + arquivo +
                                "' >/dev/null 2>&1";
    return std::system(comando.c_str()) == 0;
  }
};

TEST_F(EventosPorTLS, NFCeEnviadaConsultadaECanceladaUmaSoVez) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  NotaFiscal& nota = NotaCarregada();
  ASSERT_TRUE(nfe.TransmitirLote(1, false, true, false));
  ASSERT_TRUE(nota.EstaConfirmada());
  const std::string chave = nota.ChaveSomenteDigitos();
  const std::string protocolo = nota.NFe.procNFe.nProt;

  ASSERT_TRUE(nfe.ConsultarNotas());
  const TNFeConsulta& consulta = nfe.Servicos().ServicoConsultaProtocolo();
  EXPECT_EQ(consulta.cStat, 100);
  EXPECT_EQ(consulta.Protocolo, nota.NFe.procNFe.nProt);

  // The protocol comes from the loaded note.
  Cancelamento(chave);
  ASSERT_TRUE(nfe.TransmitirEventos(1));
  EXPECT_THAT(sefaz->Pedidos().back().Corpo,
              HasSubstr("<nProt>" + nota.NFe.procNFe.nProt + "</nProt>"));
  const TNFeEnvEvento& envio = nfe.Servicos().ServicoEventos();
  EXPECT_EQ(envio.cStat, 128);
  const TInfEventoCollectionItem& item = nfe.Eventos().Evento[0];
  EXPECT_EQ(item.InfEvento.Id, "ID110111" + chave + "01");
  EXPECT_EQ(item.RetInfEvento.cStat, 135);
  EXPECT_TRUE(item.RetInfEvento.EventoRegistrado());
  EXPECT_EQ(item.RetInfEvento.nProt.size(), 15u);

  // The file: the event schemas and the signature hold.
  const std::string& arquivo = item.RetInfEvento.NomeArquivo;
  ASSERT_THAT(arquivo, HasSubstr(chave + "01-procEventoNFe.xml"));
  const std::string proc = LerArquivo(arquivo);
  std::string erros;
  EXPECT_TRUE(nfe.Seguranca().ValidarXmlComSchema(
      proc, teste::kPastaSchemas + "/procEventoCancNFe_v1.00.xsd", erros))
      << erros;
  EXPECT_TRUE(VerificaComXmlsec1(arquivo, "--id-attr:Id infEvento"));

  // The kept text stays well-formed: the justification is not decoded.
  EXPECT_EQ(item.RetInfEvento.XML, CUTF8DeclaracaoXML + RemoverDeclaracaoXML(proc));
  // Accents go by the default text options.
  EXPECT_THAT(item.RetInfEvento.XML, HasSubstr("<xJust>Troca &amp; devolucao &lt;teste&gt;</xJust>"));
  TRetEventoNFe lido;
  lido.XmlRetorno = item.RetInfEvento.XML;
  ASSERT_TRUE(lido.InterpretarResposta());
  EXPECT_EQ(lido.InfEvento.detEvento.xJust, "Troca & devolucao <teste>");
  EXPECT_EQ(lido.retEvento[0].RetInfEvento.cStat, 135);

  // The authority now holds the note cancelled (the query by key empties
  // the list: the note is gone).
  ASSERT_TRUE(nfe.ConsultarNotas(chave));
  EXPECT_EQ(nfe.ListaNotas().Count(), 0);
  EXPECT_EQ(consulta.cStat, 101);
  // With the registered event: its protocol is the note's situation.
  ASSERT_EQ(consulta.procEventoNFe->Count(), 1);
  EXPECT_EQ(consulta.Protocolo, item.RetInfEvento.nProt);

  // A second cancellation: the batch is processed, the event refused.
  nfe.Eventos().Evento.Clear();
  TInfEvento& segundo = Cancelamento(chave);
  segundo.detEvento.nProt = protocolo;
  ASSERT_TRUE(nfe.TransmitirEventos(2));
  const TRetInfEvento& recusa = nfe.Eventos().Evento[0].RetInfEvento;
  EXPECT_EQ(envio.cStat, 128);
  EXPECT_EQ(recusa.cStat, 573);
  EXPECT_EQ(recusa.xMotivo, "Rejeição: Duplicidade de evento");
  EXPECT_FALSE(recusa.EventoRegistrado());
  EXPECT_EQ(recusa.NomeArquivo, "");
  EXPECT_EQ(recusa.XML, "");
}

// Each event carries its own signature: a change to the second one breaks
// only that one, for our verification and for xmlsec1 alike.
TEST_F(EventosPorTLS, SegundoEventoAlteradoRecusadoPelasVerificacoes) {
  const std::string chaves[] = {"35240511222333000181650010000012341102030405",
                                "35240511222333000181650010000012351102030400"};
  for (const std::string& chave : chaves) {
    TInfEvento& evento = Cancelamento(chave);
    evento.CNPJ = "11222333000181";
    evento.detEvento.nProt = "135240000000001";
  }
  ASSERT_TRUE(nfe.TransmitirEventos(3));
  std::string lote = SeparaDados(sefaz->Pedidos().back().Corpo, "nfeDadosMsg");
  ASSERT_THAT(lote, HasSubstr("<envEvento"));
  const size_t segundo = lote.rfind(kJustificativa.substr(0, 5));
  ASSERT_NE(segundo, std::string::npos);
  lote.replace(segundo, 5, "TROCA");
  const std::string arquivo = pasta / "lote.xml";
  std::ofstream(arquivo, std::ios::binary) << lote;

  const std::string id = "--id-attr:Id http://www.portalfiscal.inf.br/nfe:infEvento";
  EXPECT_TRUE(VerificaComXmlsec1(arquivo, id + " --node-xpath \"(//*[local-name()='Signature'])[1]\""));
  EXPECT_FALSE(VerificaComXmlsec1(arquivo, id + " --node-xpath \"(//*[local-name()='Signature'])[2]\""));

  TDFeSSLXmlSignClass& assinaturas = nfe.Seguranca().ClasseAssinaturaXml();
  std::string msg;
  const auto eventos = [&](int n) {
    size_t inicio = 0;
    for (int i = 0; i < n; ++i) inicio = lote.find("<evento ", inicio + 1);
    return lote.substr(inicio, lote.find("</evento>", inicio) + 9 - inicio);
  };
  EXPECT_TRUE(assinaturas.ValidarAssinatura(eventos(1), msg, "infEvento", "", "", "", "")) << msg;
  EXPECT_FALSE(assinaturas.ValidarAssinatura(eventos(2), msg, "infEvento", "", "", "", ""));
}

}  // namespace
}  // namespace orv

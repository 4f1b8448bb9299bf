// Written notes read back and written again: every note of the corpus gives
// the same bytes, the known differences of the reading settle after one
// round, and the main road (build, sign, save, load, sign again) gives the
// same signed note.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "dfe/tests/component_test_util.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/tests/nfe_corpus_cases.h"
#include "nfe/document/tests/notes_test_owner.h"

namespace orv {
namespace {

using corpus::CasoCorpus;
using corpus::Valor;

// Notes of an owner whose settings the test may change.
class Releitura {
 public:
  teste::TDonoTeste dono;
  TNotasFiscais notas{&dono};

  // The note's XML as the list generates it.
  std::string Escrever(const std::function<void(TNFe&)>& montar) {
    NotaFiscal& n = notas.NovaNota();
    montar(n.NFe);
    return n.RegerarXml();
  }
  // The XML read into a new note and generated again.
  std::string Reescrever(const std::string& xml) {
    NotaFiscal& n = notas.NovaNota();
    n.LerXmlDaNota(xml);
    return n.RegerarXml();
  }
};

// The corpus note with the signature block and, for an NFC-e, the QR code.
void MontarCompleta(const CasoCorpus& c, TNFe& nfe) {
  corpus::MontarNotaDoCorpus(c, nfe);
  if (nfe.ide.mod == 65) corpus::PreencherQRCode(nfe);
  corpus::AssinaturaFicticia(nfe);
}

class CorpusReleitura : public ::testing::TestWithParam<CasoCorpus> {};
TEST_P(CorpusReleitura, MesmosBytesComESemIndentacao) {
  for (bool identar : {false, true}) {
    Releitura r;
    r.dono.Cfg.Geral.IdentarXML = identar;
    const std::string xml = r.Escrever([](TNFe& n) { MontarCompleta(GetParam(), n); });
    EXPECT_EQ(r.Reescrever(xml), xml) << (identar ? "indentado" : "compacto");
  }
}
INSTANTIATE_TEST_SUITE_P(Notas, CorpusReleitura, ::testing::ValuesIn(corpus::kCorpus),
                         [](const auto& i) { return std::string(i.param.nome); });

class CSTReleitura : public ::testing::TestWithParam<TSituacaoTributariaICMS> {};
TEST_P(CSTReleitura, MesmosBytes) {
  Releitura r;
  const std::string xml = r.Escrever([](TNFe& n) {
    corpus::NotaNFe(n, 1);
    corpus::PreencherICMSCompleto(corpus::Item(n).imposto.ICMS);
    corpus::Item(n).imposto.ICMS.CST = GetParam();
  });
  EXPECT_EQ(r.Reescrever(xml), xml);
}
INSTANTIATE_TEST_SUITE_P(Situacoes, CSTReleitura, ::testing::ValuesIn(corpus::kCSTsDoSchema),
                         [](const auto& i) {
                           return "CST" + std::to_string(static_cast<int>(i.param));
                         });

class CSOSNReleitura : public ::testing::TestWithParam<TSituacaoSimplesNacional> {};
TEST_P(CSOSNReleitura, MesmosBytes) {
  Releitura r;
  const std::string xml = r.Escrever([](TNFe& n) {
    corpus::NotaNFe(n, 1);
    n.emit.CRT = rtSimplesNacional;
    corpus::PreencherICMSCompleto(corpus::Item(n).imposto.ICMS);
    corpus::Item(n).imposto.ICMS.CSOSN = GetParam();
  });
  EXPECT_EQ(r.Reescrever(xml), xml);
}
INSTANTIATE_TEST_SUITE_P(Situacoes, CSOSNReleitura, ::testing::ValuesIn(corpus::kCSOSNs),
                         [](const auto& i) { return SituacaoSimplesNacionalParaCodigo(i.param); });


// Each means of payment, cards with their card group.
class PagamentoReleitura : public ::testing::TestWithParam<int> {};
TEST_P(PagamentoReleitura, MesmosBytes) {
  Releitura r;
  const std::string xml = r.Escrever([](TNFe& n) {
    corpus::NotaNFCe(n, 1);
    TpagCollectionItem& pag = n.pag.ItemNaPosicao(0);
    pag.tPag = static_cast<TMeioPagamento>(GetParam());
    pag.xPag = "MEIO";
    pag.tpIntegra = itNaoIntegrado;
    pag.CNPJ = "99888777000100";
    pag.tBand = ocElo;
    pag.cAut = "AUT123";
  });
  EXPECT_EQ(r.Reescrever(xml), xml);
}
INSTANTIATE_TEST_SUITE_P(Meios, PagamentoReleitura, ::testing::Range(0, mpFalhaHardware + 1));

// What the reading does not give back as written: the first rewrite differs
// as stated, and from then on the note stays as it is.
struct CasoDiferenca {
  const char* nome;
  std::function<void(TNFe&)> ajustar;
  std::string escrito, reescrito;  // a piece of the first and of the second text
};
void PrintTo(const CasoDiferenca& c, std::ostream* os) { *os << c.nome; }

const CasoDiferenca kDiferencas[] = {
    {"PaisDoDestinatarioPresumidoBrasil",
     [](TNFe& n) {
       n.dest.enderDest.cPais = 0;
       n.dest.enderDest.xPais = "";
     },
     "<CEP>13010000</CEP></enderDest>",
     "<CEP>13010000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest>"},
    {"NumeroDaGuiaPerdeOsZeros",
     [](TNFe& n) {
       n.agropecuario.guiaTransito.tpGuia = tpgGTA;
       n.agropecuario.guiaTransito.UFGuia = "SP";
       n.agropecuario.guiaTransito.nGuia = "000123";
     },
     "<nGuia>000123</nGuia>", "<nGuia>123</nGuia>"},
    // 91 is written with the code 90, which reads as 90.
    {"ICMS91VoltaComo90",
     [](TNFe& n) {
       corpus::PreencherICMSCompleto(corpus::Item(n).imposto.ICMS);
       corpus::Item(n).imposto.ICMS.CST = cst91;
     },
     "<ICMS><ICMS><orig>0</orig><CST>90</CST>", "<ICMS><ICMS90><orig>0</orig><CST>90</CST>"},
    // Two PIS-ST groups (an alerted mistake) read as the first.
    {"DoisGruposPISSTVoltamComoUm",
     [](TNFe& n) {
       corpus::Item(n).imposto.PISST =
           TPISST{Valor(100), Currency::FromRaw(10000), Valor(2), Valor(3), Valor(1), spsNenhum};
     },
     "</PISST><PISST><qBCProd>", "<vPIS>0.01</vPIS></PISST><COFINS>"},
};

class DiferencasDaReleitura : public ::testing::TestWithParam<CasoDiferenca> {};
TEST_P(DiferencasDaReleitura, DiferencaDeclaradaEDepoisPontoFixo) {
  Releitura r;
  const std::string primeiro = r.Escrever([](TNFe& n) {
    corpus::NotaNFe(n, 1);
    GetParam().ajustar(n);
  });
  const std::string segundo = r.Reescrever(primeiro);
  EXPECT_NE(primeiro.find(GetParam().escrito), std::string::npos) << primeiro;
  EXPECT_NE(segundo.find(GetParam().reescrito), std::string::npos) << segundo;
  EXPECT_EQ(r.Reescrever(segundo), segundo);
}
INSTANTIATE_TEST_SUITE_P(Casos, DiferencasDaReleitura, ::testing::ValuesIn(kDiferencas),
                         [](const auto& i) { return std::string(i.param.nome); });

// Values holding markup, escaped or not, and a note with its protocol come
// back whole.
TEST(Releitura, TextosComMarcacaoEProtocolo) {
  Releitura r;
  const std::string xml = r.Escrever([](TNFe& n) {
    corpus::NotaNFCe(n, 3);
    n.det[0].prod.xProd = "CAIXA <total> GRANDE";
    n.det[1].prod.xProd = "SINAL &lt; E &amp;";
    n.det[2].prod.xProd = "<det nItem=\"9\"> \"ASPAS\" 'APOSTROFO'";
    n.infAdic.infCpl = "</infAdic> & </NFe>";
    n.procNFe.nProt = "135240000000001";
    n.procNFe.tpAmb = taProducao;
    n.procNFe.chNFe = corpus::ChaveDaNota(n);
    n.procNFe.dhRecbto = EncodeDateTime(2024, 5, 10, 14, 31, 0, 0);
    n.procNFe.cStat = 100;
    n.procNFe.xMotivo = "Autorizado o uso da NF-e";
    n.procNFe.cMsg = 5;
  });
  ASSERT_NE(xml.find("&amp;lt;"), std::string::npos);
  EXPECT_EQ(r.Reescrever(xml), xml);
  const TNFe& lida = r.notas[1].NFe;
  ASSERT_EQ(lida.det.Count(), 3);
  EXPECT_EQ(lida.det[0].prod.xProd, "CAIXA <total> GRANDE");
  EXPECT_EQ(lida.det[1].prod.xProd, "SINAL &lt; E &amp;");
  EXPECT_EQ(lida.det[2].prod.xProd, "<det nItem=\"9\"> \"ASPAS\" 'APOSTROFO'");
  EXPECT_EQ(lida.infAdic.infCpl, "</infAdic> & </NFe>");
  EXPECT_EQ(lida.procNFe.cMsg, 5);
  EXPECT_EQ(lida.procNFe.nProt, "135240000000001");
}

// The road of a sale: built, signed, saved, loaded as stored and signed
// again gives the same signed note, which verifies and passes the schema.
TEST(Releitura, AssinarSalvarCarregarEAssinarDeNovo) {
  for (int32_t modelo : {65, 55}) {
    teste::TDonoTeste dono;
    TNotasFiscais notas{&dono};
    NotaFiscal& n = notas.NovaNota();
    if (modelo == 65)
      corpus::NotaNFCe(n.NFe, 2);
    else
      corpus::NotaNFe(n.NFe, 2);
    n.AssinarNota();
    const std::string assinada = n.XmlAssinado;
    ASSERT_TRUE(n.SalvarXmlEmArquivo("", ""));

    TNotasFiscais outras{&dono};
    ASSERT_TRUE(outras.CarregarDeArquivo(n.NomeArquivo, false));
    NotaFiscal& carregada = outras[0];
    EXPECT_EQ(carregada.XmlAssinado, assinada) << modelo;
    carregada.AssinarNota();
    EXPECT_EQ(carregada.XmlAssinado, assinada) << modelo;
    EXPECT_TRUE(teste::AssinaturaConfere(carregada.XmlAssinado)) << modelo;
    EXPECT_NO_THROW(carregada.ValidarContraSchema()) << modelo;
    EXPECT_TRUE(carregada.ConferirChave());
  }
}

// Signed notes of other systems, loaded as stored and saved again, keep
// signatures that verify.
TEST(Releitura, AmostrasAssinadasCarregadasESalvas) {
  for (const char* nome :
       {"nfe/nfe_layout4.compact.xml", "nfe/nfeProc_layout4.compact.xml",
        "nfe/nfeProc_cancelada_55.compact.xml", "nfce/nfce_com_qrcode.compact.xml",
        "nfce/nfce_sem_qrcode.compact.xml", "nfce/nfeProc_nfce_v3.10_hom.compact.xml",
        "nfce/nfeProc_nfce_v3.10_prod.compact.xml", "negative/nfe_v3.10_signed_OK.compact.xml"}) {
    teste::TDonoTeste dono;
    TNotasFiscais notas{&dono};
    ASSERT_TRUE(notas.CarregarDeTexto(teste::Amostra(nome), false)) << nome;
    NotaFiscal& n = notas[0];
    ASSERT_TRUE(n.SalvarXmlEmArquivo(dono.Pasta / "nota.xml", "")) << nome;
    EXPECT_TRUE(teste::AssinaturaConfere(teste::LerArquivo(n.NomeArquivo))) << nome;
    EXPECT_FALSE(n.NFe.Signature.DigestValue.empty()) << nome;
  }
}

}  // namespace
}  // namespace orv

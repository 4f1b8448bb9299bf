// The distribution answer: status, NSU range and each document unpacked and
// read by its kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <time.h>

#include <cstddef>

#include "dfe/tests/dfe_test_util.h"
#include "foundation/util/date_text.h"
#include "nfe/services/distribution/ret_dist_dfe_int.h"
#include "nfe/services/tests/distribution_answers.h"

namespace orv {
namespace {

using namespace teste;
using ::testing::StartsWith;

class LeitorDistribuicao : public ::testing::Test {
 protected:
  // Feeds the text to the reader as its file and returns whether the answer could be interpreted.
  // The same reader is used across calls.
  bool Ler(const std::string& texto) {
    leitor.Leitor.Arquivo = texto;
    return leitor.InterpretarResposta();
  }
  // Returns a reference into docZip without a bounds check, so tests check Count first.
  const TdocZipCollectionItem& Documento(int i = 0) { return leitor.docZip[i]; }

  // Declared before `leitor`, so it is constructed before the reader and destroyed after it.
  TFusoFixo fuso;
  TRetDistDFeInt leitor{"NFe"};
};

TEST_F(LeitorDistribuicao, SemDocumentos) {
  // With code 137 and no documents, RetDist leaves out loteDistDFeInt. ultNSU and maxNSU stay as
  // the 15-digit text they had, and dhResp is read with its offset.
  ASSERT_TRUE(Ler(RetDist(137)));
  EXPECT_EQ(leitor.versao, "1.01");
  EXPECT_EQ(leitor.tpAmb, taHomologacao);
  EXPECT_EQ(leitor.verAplic, "1.4.0");
  EXPECT_EQ(leitor.cStat, 137);
  EXPECT_EQ(leitor.xMotivo, "Nenhum documento localizado");
  EXPECT_EQ(FormatDateTimeBr(leitor.dhResp), "20/11/2020 07:55:35");
  EXPECT_EQ(leitor.ultNSU, "000000000000000");
  EXPECT_EQ(leitor.maxNSU, "000000000000009");
  EXPECT_EQ(leitor.docZip.Count(), 0);
}

TEST_F(LeitorDistribuicao, TextoSemRetornoDaDistribuicao) {
  // Text with no retDistDFeInt makes the reading return false. The raw text is kept in XmlRetorno
  // and cStat stays 0.
  EXPECT_FALSE(Ler("<retConsCad><cStat>111</cStat></retConsCad>"));
  EXPECT_EQ(leitor.XmlRetorno, "<retConsCad><cStat>111</cStat></retConsCad>");
  EXPECT_EQ(leitor.cStat, 0);
}

TEST_F(LeitorDistribuicao, EsquemaDesconhecidoInterrompeALeitura) {
  // The schema name loses its version and gains a "sch" prefix, so "xyz_v1.00.xsd" becomes
  // "schxyz", which is refused with an exception. The third item has already been added to docZip
  // with empty XML, while the first two keep what was read.
  const std::string docs = DocZip(1, "resNFe_v1.01.xsd", ResNFe()) +
                           DocZip(2, "procEventoNFe_v1.00.xsd", ProcEvento()) +
                           DocZip(3, "xyz_v1.00.xsd", ResNFe());
  try {
    Ler(RetDist(138, docs));
    FAIL() << "sem erro";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "\"schxyz\" não é um valor TSchemaDFe válido.");
  }
  ASSERT_EQ(leitor.docZip.Count(), 3);
  EXPECT_EQ(Documento(0).schema, schresNFe);
  EXPECT_EQ(Documento(0).NSU, "000000000000001");
  EXPECT_EQ(Documento(1).schema, schprocEventoNFe);
  EXPECT_EQ(Documento(2).XML, "");
}

TEST_F(LeitorDistribuicao, ConteudoQueNaoEBase64) {
  // "@@@" is not Base64, so the reading throws EOrvDFeException instead of returning false.
  EXPECT_THROW(Ler(RetDist(138, "<docZip NSU=\"1\" schema=\"resNFe_v1.01.xsd\">@@@</docZip>")),
               EOrvDFeException);
}

// A docZip is read whole or not at all: one cut short, or one unpacking
// beyond the limit of a document, stops the reading with the documents
// read before kept.
TEST_F(LeitorDistribuicao, DocumentoCortadoOuGrandeDemaisInterrompeALeitura) {
  // `cortado` is the first half of a valid gzip stream. `grande` unpacks to ResNFe plus
  // kTamanhoMaximoDocumento spaces, so it passes the 10485760-byte limit by the size of ResNFe.
  // Spaces compress well, so the packed form stays small.
  const std::string gz = GZipCompress(ResNFe());
  const std::string cortado = gz.substr(0, gz.size() / 2);
  const std::string grande =
      GZipCompress(ResNFe() + std::string(TRetDistDFeInt::kTamanhoMaximoDocumento, ' '));
  const std::pair<const std::string*, const char*> casos[] = {
      {&cortado, "Falha ao descompactar: os dados compactados terminam antes do fim (incompletos)"},
      {&grande, "Falha ao descompactar: o conteúdo passa do limite de 10485760 bytes"},
  };
  for (const auto& [compactado, mensagem] : casos) {
    // Cleared before each case, so the count checked below covers only this case's two items.
    leitor.docZip.Clear();
    const std::string docs =
        DocZip(1, "resNFe_v1.01.xsd", ResNFe()) + DocZip(2, "resNFe_v1.01.xsd", "", compactado);
    EXPECT_THAT([&] { Ler(RetDist(138, docs)); },
                ::testing::ThrowsMessage<EDecompressionError>(::testing::StrEq(mensagem)));
    // Both items exist: the first is fully read, and the second has been added but left with empty
    // XML.
    ASSERT_EQ(leitor.docZip.Count(), 2);
    EXPECT_EQ(Documento(0).resDFe.chDFe, kChaveDist);
    EXPECT_EQ(Documento(1).XML, "");
  }
}

// Each document fits its own limit, but an answer whose documents together
// unpack beyond five of those limits is refused where it passes them: of 50
// documents of 9 MiB each (an answer of 700 KB), five are read and the
// sixth refuses the answer.
TEST_F(LeitorDistribuicao, DocumentosQuePassamJuntosDoLimiteInterrompemALeitura) {
  // 9 MiB stays under the 10 MiB limit for one document. The total limit is 5 × 10485760 =
  // 52428800 bytes (50 MiB). Five documents make 45 MiB, and the sixth brings the total to 54 MiB,
  // so the refusal names NSU 000000000000006.
  constexpr size_t kNoveMiB = size_t{9} * 1024 * 1024;
  // Padded so that the unpacked text is exactly 9 MiB.
  const std::string compactado = GZipCompress(ResNFe() + std::string(kNoveMiB - ResNFe().size(), ' '));
  std::string docs;
  // All 50 groups share one packed buffer, so only the NSU differs.
  for (int nsu = 1; nsu <= 50; ++nsu) docs += DocZip(nsu, "resNFe_v1.01.xsd", "", &compactado);
  EXPECT_THAT([&] { Ler(RetDist(138, docs)); },
              ::testing::ThrowsMessage<EOrvDFeException>(::testing::StrEq(
                  "Resposta da distribuição recusada: seus documentos descompactados passam "
                  "juntos do limite de 52428800 bytes (no documento de NSU 000000000000006).")));
  // Six items: five read in full, and the sixth, which passed the total, present with empty XML.
  ASSERT_EQ(leitor.docZip.Count(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Documento(i).resDFe.chDFe, kChaveDist) << i;
  EXPECT_EQ(Documento(5).XML, "");
}

// The documents are read in one walk through the answer: 20,000 of them (an
// answer of 8 MB) take a fraction of a second, where looking for each one
// from the start of the answer took over twenty. The processor time of this
// thread is measured, with a wide margin, so a busy machine does not count.
TEST_F(LeitorDistribuicao, VinteMilDocumentosNumaSoPassada) {
  constexpr int kDocumentos = 20000;
  const std::string compactado = GZipCompress(ResNFe());
  std::string docs;
  for (int nsu = 1; nsu <= kDocumentos; ++nsu) docs += DocZip(nsu, "resNFe_v1.01.xsd", "", &compactado);
  const std::string resposta = RetDist(138, docs);
  // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time, so time spent waiting for
  // the CPU is left out.
  timespec inicio{}, fim{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &inicio);
  ASSERT_TRUE(Ler(resposta));
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &fim);
  // The nanosecond difference may be negative and is added as a fraction. For example, from 1.9 s
  // to 2.1 s gives 1 + (−0.8) = 0.2 s.
  const double segundos = double(fim.tv_sec - inicio.tv_sec) + (fim.tv_nsec - inicio.tv_nsec) / 1e9;
  ASSERT_EQ(leitor.docZip.Count(), kDocumentos);
  // The last NSU, 20000, comes back padded to 15 digits, which shows that every group was reached
  // in order.
  EXPECT_EQ(Documento(kDocumentos - 1).NSU, "000000000020000");
  EXPECT_EQ(Documento(kDocumentos - 1).resDFe.chDFe, kChaveDist);
  EXPECT_LT(segundos, 8.0);
}

TEST_F(LeitorDistribuicao, ResumoDaNotaEmGzipOuZlib) {
  const std::string zlib = Zlib(ResNFe());
  // The same summary is read once gzipped (DocZip's default) and once as zlib, and both must give
  // the same fields. XML gains an XML declaration, &amp; in xNome is decoded, tpNF 1 maps to
  // tnSaida and cSitNFe 3 maps to snCancelada.
  for (const std::string& doc :
       {DocZip(5, "resNFe_v1.01.xsd", ResNFe()), DocZip(5, "resNFe_v1.01.xsd", "", &zlib)}) {
    leitor.docZip.Clear();
    ASSERT_TRUE(Ler(RetDist(138, doc)));
    ASSERT_EQ(leitor.docZip.Count(), 1);
    const TdocZipCollectionItem& d = Documento();
    EXPECT_THAT(d.XML, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe "));
    EXPECT_EQ(d.resDFe.chDFe, kChaveDist);
    EXPECT_EQ(d.resDFe.CNPJCPF, "12345678909");
    EXPECT_EQ(d.resDFe.xNome, "LOJA & CIA");
    EXPECT_EQ(d.resDFe.IE, "ISENTO");
    EXPECT_EQ(FormatDateTimeBr(d.resDFe.dhEmi), "10/03/2020 10:00:00");
    EXPECT_EQ(d.resDFe.tpNF, tnSaida);
    EXPECT_EQ(d.resDFe.vNF, Currency::FromDouble(1234.56));
    EXPECT_EQ(d.resDFe.digVal, "abc=");
    EXPECT_EQ(d.resDFe.nProt, "135200000000001");
    EXPECT_EQ(d.resDFe.cSitDFe, snCancelada);
  }
}

TEST_F(LeitorDistribuicao, ResumoDeEventoComCodigoDesconhecido) {
  // Event type 110111 maps to teCancelamento. The unknown type 999999 maps to teNaoMapeado without
  // stopping the reading, so the call still returns true.
  const std::string docs = DocZip(1, "resEvento_v1.01.xsd", ResEvento("110111", 2)) +
                           DocZip(2, "resEvento_v1.01.xsd", ResEvento("999999"));
  ASSERT_TRUE(Ler(RetDist(138, docs)));
  const TresEvento& cancelamento = Documento(0).resEvento;
  EXPECT_EQ(cancelamento.tpEvento, teCancelamento);
  EXPECT_EQ(cancelamento.cOrgao, 35);
  EXPECT_EQ(cancelamento.CNPJCPF, "09091076000144");
  EXPECT_EQ(cancelamento.chDFe, kChaveDist);
  EXPECT_EQ(cancelamento.nSeqEvento, 2);
  EXPECT_EQ(cancelamento.xEvento, "Cancelamento");
  EXPECT_EQ(cancelamento.nProt, "135200000000002");
  EXPECT_EQ(Documento(1).resEvento.tpEvento, teNaoMapeado);
}

TEST_F(LeitorDistribuicao, NotaProcessada) {
  struct Caso {
    std::string emitente, data;
    int cStat;
    std::string documento, emissao;
    TSituacaoResumoNFe situacao;
  };
  // The cases cover a CNPJ or CPF issuer and a dhEmi or date-only dEmi, which is read as midnight.
  // Codes 100, 101, 110 and 132 each set a situation, and code 150 shows the default of
  // snAutorizada. tpNF 0 maps to tnEntrada.
  const Caso casos[] = {
      {"<CNPJ>09091076000144</CNPJ>", "<dhEmi>2020-03-10T10:00:00-03:00</dhEmi>", 100,
       "09091076000144", "10/03/2020 10:00:00", snAutorizada},
      {"<CPF>12345678909</CPF>", "<dEmi>2019-07-01</dEmi>", 101, "12345678909",
       "01/07/2019 00:00:00", snCancelada},
      {"<CNPJ>09091076000144</CNPJ>", "<dEmi>2019-07-01</dEmi>", 110, "09091076000144",
       "01/07/2019 00:00:00", snDenegada},
      {"<CNPJ>09091076000144</CNPJ>", "<dEmi>2019-07-01</dEmi>", 132, "09091076000144",
       "01/07/2019 00:00:00", snCodigo4},
      // Any other status leaves the situation as it starts.
      {"<CNPJ>09091076000144</CNPJ>", "<dEmi>2019-07-01</dEmi>", 150, "09091076000144",
       "01/07/2019 00:00:00", snAutorizada},
  };
  for (const Caso& c : casos) {
    // docZip is cleared so that Documento() always refers to this case's single item.
    leitor.docZip.Clear();
    ASSERT_TRUE(Ler(RetDist(138, DocZip(7, "procNFe_v4.00.xsd", ProcNFe(c.emitente, c.data, c.cStat)))));
    const TdocZipCollectionItem& d = Documento();
    EXPECT_THAT(d.XML, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc "));
    EXPECT_EQ(d.resDFe.chDFe, kChaveDist);
    EXPECT_EQ(d.resDFe.CNPJCPF, c.documento) << c.cStat;
    EXPECT_EQ(d.resDFe.xNome, "EMITENTE");
    EXPECT_EQ(FormatDateTimeBr(d.resDFe.dhEmi), c.emissao) << c.cStat;
    EXPECT_EQ(d.resDFe.tpNF, tnEntrada);
    EXPECT_EQ(d.resDFe.vNF, Currency::FromDouble(99.90));
    EXPECT_EQ(d.resDFe.nProt, "135200000000001");
    EXPECT_EQ(d.resDFe.cSitDFe, c.situacao) << c.cStat;
  }
}

TEST_F(LeitorDistribuicao, EventoProcessadoComItensAverbados) {
  // Three itensAverbados groups, of which only the first has every field; the later groups check
  // that the list is kept in order.
  const std::string itens =
      "<itensAverbados><dhEmbarque>2020-03-01T10:00:00-03:00</dhEmbarque><nDue>DUE1</nDue>"
      "<nItem>1</nItem><nItemDue>11</nItemDue><qItem>5</qItem><motAlteracao>1</motAlteracao>"
      "</itensAverbados><itensAverbados><nDue>DUE2</nDue><nItem>2</nItem></itensAverbados>"
      "<itensAverbados><nDue>DUE3</nDue><nItem>3</nItem></itensAverbados>";
  // The issuer name carries an escaped ampersand, so xNome must come back decoded as "A & B", as
  // must xJust.
  ASSERT_TRUE(Ler(RetDist(138, DocZip(3, "procEventoNFe_v1.00.xsd",
                                      ProcEvento("<emit><CNPJ>1</CNPJ><IE>2</IE><xNome>A &amp; B"
                                                 "</xNome></emit>" + itens)))));
  const TprocEvento& p = Documento().procEvento;
  EXPECT_EQ(p.Id, "ID110111" + kChaveDist + "01");
  EXPECT_EQ(p.cOrgao, 35);
  EXPECT_EQ(p.tpAmb, taHomologacao);
  EXPECT_EQ(p.CNPJ, "09091076000144");
  EXPECT_EQ(p.tpEvento, teCancelamento);
  EXPECT_EQ(p.verEvento, "1.00");
  EXPECT_EQ(p.detEvento.versao, "1.00");
  EXPECT_EQ(p.detEvento.xJust, "Venda desfeita & devolvida");
  EXPECT_EQ(p.detEvento.emit.xNome, "A & B");
  ASSERT_EQ(p.detEvento.itensAverbados.Count(), 3);
  EXPECT_EQ(p.detEvento.itensAverbados[0].nDue, "DUE1");
  EXPECT_EQ(p.detEvento.itensAverbados[0].qItem, 5);
  EXPECT_EQ(p.detEvento.itensAverbados[1].nDue, "DUE2");
  EXPECT_EQ(p.detEvento.itensAverbados[2].nItem, 3);
  // RetinfEvento is read from retEvento's infEvento, which is separate from the event's own
  // infEvento whose Id is checked above.
  EXPECT_EQ(p.RetinfEvento.Id, "ID135200000000002");
  EXPECT_EQ(p.RetinfEvento.cStat, 135);
  EXPECT_EQ(p.RetinfEvento.verAplic, "SP_EVENTOS");
  EXPECT_EQ(FormatDateTimeBr(p.RetinfEvento.dhRegEvento), "11/03/2020 09:00:02");
  EXPECT_EQ(p.RetinfEvento.nProt, "135200000000002");
}

}  // namespace
}  // namespace orv

// The portrait A4 DANFe written as PDF and read back with poppler and zbar:
// one page for a short note, continuation pages for a long one, the key's
// bar code, the status stamps and several notes in one job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_retrato.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/services/component/orv_nfe.h"
#include "report/report_output.h"

namespace orv {
namespace {

using namespace danfce_teste;

// An authorised NF-e of the corpus with n items.
void NotaNFeAutorizada(TNFe& nfe, int itens) {
  // The corpus note with the given item count is made authorised. Its Id comes from the computed
  // key, it has status 100 and a protocol, and its receipt time is 1/1440 after emission, so
  // receipt follows emission.
  corpus::NotaNFe(nfe, itens);
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  nfe.procNFe.cStat = 100;
  nfe.procNFe.nProt = "135240000123456";
  nfe.procNFe.dhRecbto = nfe.ide.dhEmi + 1.0 / 1440;
}

// These tests print real PDF files into a temporary folder and read them back with external tools.
class DANFeRetratoTest : public ::testing::Test {
 protected:
  DANFeRetratoTest() {
    danfe.MostraStatus = false;
    danfe.MostraPreview = false;
    // Adding an empty name gives the folder path with a trailing separator, so the printer's files
    // land inside the folder.
    danfe.SetPathPDF(pasta / "");
  }

  // The PDF of one note, written as the printer writes it.
  std::string Pdf(TNFe& nfe) {
    // ArquivoPDF reports the path written by the last print.
    danfe.ImprimirDANFEPDF(&nfe);
    return danfe.ArquivoPDF();
  }

  std::string BarrasDaPagina(const std::string& pdf, int n = 1) {
    const std::string base = pasta / ("barras" + std::to_string(n));
    // The single page n is rasterised at 300 dpi into one PNG named after n, so pages rendered in
    // the same test do not overwrite each other.
    Executar("pdftoppm -r 300 -png -singlefile -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" +
             pdf + "' '" + base + "'");
    // zbarimg disables every symbology, enables Code 128 only, and prints raw data with one
    // decoded code per line. The result is trimmed before comparison.
    return Trim(Executar("zbarimg --quiet --raw -Sdisable -Scode128.enable '" + base + ".png'"));
  }

  TPastaTemporaria pasta;
  TOrvNFeDANFeRL danfe;
};

TEST_F(DANFeRetratoTest, NotaCurtaNumaPaginaA4ComLegendasChaveEInformacoesDoPdf) {
  TNFe nfe;
  NotaNFeAutorizada(nfe, 3);
  const std::string pdf = Pdf(nfe);
  EXPECT_EQ(PaginasPdf(pdf), 1);
  const auto [largura, altura] = TamanhoPaginaPdf(pdf);
  // A4 is 595.3 by 841.9 points; a tolerance of 1 absorbs rounding.
  EXPECT_NEAR(largura, 595.3, 1);
  EXPECT_NEAR(altura, 841.9, 1);

  const std::string texto = TextoPdf(pdf);
  for (const char* legenda :
       {"IDENTIFICAÇAO DO EMITENTE", "DANFE", "DOCUMENTO AUXILIAR DA", "NOTA FISCAL ELETRÔNICA", "0 - ENTRADA",
        "1 - SAÍDA", "CHAVE DE ACESSO", "Consulta de autenticidade no portal nacional da NF-e",
        "NATUREZA DE OPERAÇÃO", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.",
        "DESTINATÁRIO / REMETENTE", "CÁLCULO DO IMPOSTO", "VALOR TOTAL DA NOTA",
        "TRANSPORTADOR / VOLUMES TRANSPORTADOS", "DADOS DO PRODUTO / SERVIÇOS", "DADOS ADICIONAIS",
        "INFORMAÇÕES COMPLEMENTARES", "RESERVADO AO FISCO", "DATA DE RECEBIMENTO",
        "RECEBEMOS DE MERCADINHO BOM PRECO LTDA OS PRODUTOS", "Nº 000.001.234", "SÉRIE 001", "fl. 1/1",
        "PRODUTO 3", "CLIENTE ATACADO LTDA", "135240000123456"})
    EXPECT_NE(texto.find(legenda), std::string::npos) << legenda;
  EXPECT_EQ(texto.find("NF-e CANCELADA"), std::string::npos);
  EXPECT_EQ(texto.find("CONTINUAÇÃO"), std::string::npos);

  // The bar code carries the key's digits only, which is the Id without its "NFe" prefix.
  EXPECT_EQ(BarrasDaPagina(pdf), OnlyNumber(nfe.infNFe.Id));

  const std::string info = Executar("pdfinfo '" + pdf + "'");
  // The PDF title and subject are built from the formatted number, emission date, recipient, CNPJ
  // and the note total. The three-item corpus note totals 75,00.
  EXPECT_NE(info.find("DANFE - Nota fiscal nº 000.001.234"), std::string::npos) << info;
  EXPECT_NE(info.find("Número:000.001.234; Data de emissão: 10/05/2024; Destinatário: CLIENTE ATACADO LTDA; "
                      "CNPJ: 99888777000100; Valor total: 75,00"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("Author:          Orvelin"), std::string::npos) << info;
}

TEST_F(DANFeRetratoTest, NotaLongaContinuaEmPaginasComCabecalhoEFolha) {
  TNFe nfe;
  NotaNFeAutorizada(nfe, 120);
  const std::string pdf = Pdf(nfe);
  const int paginas = PaginasPdf(pdf);
  // 120 items are chosen so that the items continue over at least two extra pages.
  ASSERT_GT(paginas, 2);
  const std::string total = "/" + std::to_string(paginas);
  for (int n = 1; n <= paginas; ++n) {
    const std::string texto =
        Executar("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + pdf + "' -");
    // Every page is numbered "fl. n/total" against this note's own page count.
    EXPECT_NE(texto.find("fl. " + std::to_string(n) + total), std::string::npos) << n;
    EXPECT_NE(texto.find("IDENTIFICAÇAO DO EMITENTE"), std::string::npos) << n;
    // Stub, recipient and additional information on page 1 only.
    EXPECT_EQ(texto.find("DATA DE RECEBIMENTO") != std::string::npos, n == 1) << n;
    EXPECT_EQ(texto.find("DESTINATÁRIO / REMETENTE") != std::string::npos, n == 1) << n;
    EXPECT_EQ(texto.find("INFORMAÇÕES COMPLEMENTARES") != std::string::npos, n == 1) << n;
    // The continuation title appears from page 2 on, and the key's bar code must still read on
    // every page.
    EXPECT_EQ(texto.find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS") != std::string::npos, n > 1) << n;
    EXPECT_EQ(BarrasDaPagina(pdf, n), OnlyNumber(nfe.infNFe.Id)) << n;
  }
  const std::string texto = TextoPdf(pdf);
  // A trailing space keeps "PRODUTO 1" from also matching "PRODUTO 12" or "PRODUTO 120".
  for (int item : {1, 60, 120}) EXPECT_NE(texto.find("PRODUTO " + std::to_string(item) + " "), std::string::npos);
}

TEST_F(DANFeRetratoTest, InformacoesComplementaresLongasContinuamAposOUltimoItemNumaPaginaNova) {
  TNFe nfe;
  NotaNFeAutorizada(nfe, 3);
  std::string longo;
  for (int i = 1; i <= 150; ++i) longo += "OBSERVACAO" + std::to_string(i) + " ";
  // 150 numbered words followed by an end marker overflow the additional-information box of a
  // three-item note.
  nfe.infAdic.infCpl = longo + "FIMDOTEXTO";
  const std::string pdf = Pdf(nfe);
  ASSERT_EQ(PaginasPdf(pdf), 2);
  const std::string pagina2 = Executar("pdftotext -f 2 -l 2 '" + pdf + "' -");
  EXPECT_NE(pagina2.find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_NE(pagina2.find("FIMDOTEXTO"), std::string::npos);
  // Cut between words: every word is whole on one page or the other.
  const std::string tudo = Executar("pdftotext '" + pdf + "' -");
  // The trailing space shows that each sampled word was printed whole, not split across the page
  // break.
  for (int i : {1, 75, 150}) EXPECT_NE(tudo.find("OBSERVACAO" + std::to_string(i) + " "), std::string::npos) << i;

  // On page 1 when asked; never when the footer grows with the text.
  danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
  const std::string primeira = Pdf(nfe);
  EXPECT_EQ(PaginasPdf(primeira), 1);
  EXPECT_NE(TextoPdf(primeira).find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  // Expanding to fit is tried while the page-1 continuation option is still on. The footer grows
  // to hold the whole text, so no continuation title appears.
  danfe.ExpandirDadosAdicionaisAuto = true;
  const std::string expandido = TextoPdf(Pdf(nfe));
  EXPECT_EQ(expandido.find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_NE(expandido.find("FIMDOTEXTO"), std::string::npos);
}

// Each case gives a status code, whether the printer marks the note cancelled, the environment,
// and texts that must or must not appear.
struct CasoStatus {
  const char* nome;
  int32_t cStat;
  bool cancelada;
  TpcnTipoAmbiente ambiente;
  std::vector<const char*> presentes;
  std::vector<const char*> ausentes;
};

TEST_F(DANFeRetratoTest, CarimbosDeStatusEAmbiente) {
  // The codes 101, 302 and 0 cover the SEFAZ cancelled, denied and never-sent notes. A
  // cancellation flagged by the printer itself keeps the authorisation protocol.
  const CasoStatus casos[] = {
      {"autorizada", 100, false, taProducao, {}, {"CANCELADA", "DENEGADA", "HOMOLOGAÇÃO", "NÃO ENVIADA"}},
      {"cancelada pelo componente", 100, true, taProducao, {"NF-e CANCELADA", "PROTOCOLO DE AUTORIZAÇÃO DE USO"}, {}},
      {"cancelada pela sefaz", 101, false, taProducao, {"NF-e CANCELADA"}, {}},
      {"denegada", 302, false, taProducao, {"NF-e DENEGADA"}, {}},
      {"nao enviada", 0, false, taProducao,
       {"NF-E NÃO ENVIADA PARA SEFAZ", "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL"},
       {"PROTOCOLO DE AUTORIZAÇÃO DE USO"}},
      {"homologacao", 100, false, taHomologacao, {"AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"}, {}},
  };
  for (const CasoStatus& c : casos) {
    TNFe nfe;
    NotaNFeAutorizada(nfe, 2);
    nfe.procNFe.cStat = c.cStat;
    nfe.ide.tpAmb = c.ambiente;
    danfe.Cancelada = c.cancelada;
    const std::string pdf = Pdf(nfe);
    // Cancelada is a printer option that outlives this print, so it is reset before the next case.
    danfe.Cancelada = false;
    const std::string texto = TextoPdf(pdf);
    for (const char* t : c.presentes) EXPECT_NE(texto.find(t), std::string::npos) << c.nome << ": " << t;
    for (const char* t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << c.nome << ": " << t;
    if (c.cStat == 101 || c.cancelada) {
      const size_t primeira = texto.find("NF-e CANCELADA");
      // The search starts just past the first match, so the cancelled stamp must appear at least
      // twice.
      EXPECT_NE(texto.find("NF-e CANCELADA", primeira + 1), std::string::npos) << c.nome << ": duas vezes";
    }
    // The status text lies under the bar code, which must still read.
    if (c.cStat != 100 || c.cancelada) {
      // The stamp overlaps the bar code area, so the key must still decode whenever a stamp is
      // printed.
      EXPECT_EQ(BarrasDaPagina(pdf), OnlyNumber(nfe.infNFe.Id)) << c.nome;
    }
  }
}

TEST_F(DANFeRetratoTest, ContingenciaFSDAMostraOCodigoDeContingenciaEmBarras) {
  TNFe nfe;
  NotaNFeAutorizada(nfe, 2);
  // FSDA emission changes the key, so the Id is rebuilt after the emission fields are set.
  nfe.ide.tpEmis = teFSDA;
  nfe.ide.dhCont = nfe.ide.dhEmi;
  nfe.ide.xJust = "SEFAZ FORA DO AR POR MAIS DE UMA HORA";
  nfe.infNFe.Id = "NFe" + corpus::ChaveDaNota(nfe);
  const std::string pdf = Pdf(nfe);
  const std::string texto = TextoPdf(pdf);
  EXPECT_NE(texto.find("DANFE em Contingência - Impresso em decorrência de problemas técnicos"), std::string::npos);
  EXPECT_NE(texto.find("DADOS DA NF-E"), std::string::npos);
  EXPECT_NE(texto.find("Motivo contingência: SEFAZ FORA DO AR"), std::string::npos);
  const std::string codigos = BarrasDaPagina(pdf);
  // The page carries two Code 128 codes, the key and the contingency code, and each is looked for
  // anywhere in the decoded lines.
  EXPECT_NE(codigos.find(OnlyNumber(nfe.infNFe.Id)), std::string::npos) << codigos;
  EXPECT_NE(codigos.find(TOrvNFe::MontarCodigoContingencia(nfe)), std::string::npos) << codigos;
}

TEST_F(DANFeRetratoTest, VariasNotasNumTrabalhoNumeramAsPaginasPorNota) {
  TNFe longa, curta;
  NotaNFeAutorizada(longa, 120);
  NotaNFeAutorizada(curta, 3);
  curta.ide.nNF = 1235;
  curta.infNFe.Id = "NFe" + corpus::ChaveDaNota(curta);
  // Both notes are prepared into one report and saved directly, without going through the
  // printer's file naming.
  const TPreparedReport trabalho = TfrlDANFeRL::PrepararNotas(
      [] { return std::make_unique<TfrlDANFeRLRetrato>(); }, danfe, {&longa, &curta});
  const std::string pdf = pasta / "trabalho.pdf";
  SavePdf(trabalho, pdf);
  const int paginas = PaginasPdf(pdf);
  ASSERT_GT(paginas, 3);
  // The short note fills only the last page, so the long note ends one page earlier. Its last
  // sheet reads "fl. n/n" with that page count.
  const int daLonga = paginas - 1;
  const std::string ultima =
      Executar("pdftotext -f " + std::to_string(paginas) + " -l " + std::to_string(paginas) + " '" + pdf + "' -");
  EXPECT_NE(ultima.find("fl. 1/1"), std::string::npos);
  EXPECT_NE(ultima.find("Nº 000.001.235"), std::string::npos);
  const std::string penultima =
      Executar("pdftotext -f " + std::to_string(daLonga) + " -l " + std::to_string(daLonga) + " '" + pdf + "' -");
  EXPECT_NE(penultima.find("fl. " + std::to_string(daLonga) + "/" + std::to_string(daLonga)), std::string::npos);
  EXPECT_EQ(BarrasDaPagina(pdf, paginas), OnlyNumber(curta.infNFe.Id));
}

TEST_F(DANFeRetratoTest, NotasCarregadasNoComponenteEmArquivosENoStream) {
  TOrvNFe componente;
  danfe.SetOrvNFe(&componente);
  std::vector<std::string> esperados;
  for (int32_t numero : {101, 102, 103}) {
    // Three notes are loaded into the component, each with its own number and key, and each is
    // expected in a file named after the key plus "-nfe.pdf".
    TNFe& nota = componente.ListaNotas().NovaNota().NFe;
    NotaNFeAutorizada(nota, 2);
    nota.ide.nNF = numero;
    nota.infNFe.Id = "NFe" + corpus::ChaveDaNota(nota);
    esperados.push_back(pasta / (OnlyNumber(nota.infNFe.Id) + "-nfe.pdf"));
  }
  danfe.ImprimirDANFEPDF();
  // With no note given, each loaded note is printed in order. ArquivoPDF joins the paths with
  // CRLF, and IndiceNota is back at 0 afterwards.
  EXPECT_EQ(danfe.ArquivoPDF(), esperados[0] + "\r\n" + esperados[1] + "\r\n" + esperados[2]);
  EXPECT_EQ(danfe.IndiceNota, 0);
  EXPECT_NE(TextoPdf(esperados[2]).find("Nº 000.000.103"), std::string::npos);

  // The stream ends holding the last note alone; the number unformatted.
  danfe.FormatarNumeroDocumento = false;
  std::stringstream s;
  // The stream is filled with 200000 bytes first. It must end up starting with "%PDF", so the old
  // content is replaced, and it holds a one-page PDF of the last note.
  s << std::string(200000, 'x');
  danfe.ImprimirDANFEPDF(s);
  const std::string pdf = pasta / "stream.pdf";
  { std::ofstream(pdf, std::ios::binary) << s.str(); }
  EXPECT_EQ(s.str().rfind("%PDF", 0), 0u);
  EXPECT_EQ(PaginasPdf(pdf), 1);
  // With formatting off, the number is printed as plain digits in both the page and the title.
  EXPECT_NE(TextoPdf(pdf).find("Nº 103"), std::string::npos);
  EXPECT_NE(Executar("pdfinfo '" + pdf + "'").find("DANFE - Nota fiscal nº 103"), std::string::npos);

  danfe.SetOrvNFe(nullptr);
  // Printing from the component with none set must throw this exact message, not print nothing.
  try {
    danfe.ImprimirDANFEPDF();
    ADD_FAILURE() << "sem componente";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Componente OrvNFe não atribuído");
  }
}

TEST_F(DANFeRetratoTest, ExibeEANNuncaNoRetrato) {
  // ExibeEAN holds only in landscape. Switching to portrait clears it, and setting it again while
  // in portrait has no effect.
  danfe.SetTipoDANFE(tiPaisagem);
  danfe.SetExibeEAN(true);
  EXPECT_TRUE(danfe.ExibeEAN());
  danfe.SetTipoDANFE(tiRetrato);
  EXPECT_FALSE(danfe.ExibeEAN());
  danfe.SetExibeEAN(true);
  EXPECT_FALSE(danfe.ExibeEAN());
}

TEST(TextoInfAdProdutoTest, MarcadorViraQuebraDeLinha) {
  // Surrounding spaces are trimmed and each marker becomes CRLF; an empty text stays empty.
  EXPECT_EQ(TextoInfAdProduto("  LOTE 12|VALIDADE 05/2025 ", "|"), "LOTE 12\r\nVALIDADE 05/2025");
  EXPECT_EQ(TextoInfAdProduto("", "|"), "");
}

}  // namespace
}  // namespace orv

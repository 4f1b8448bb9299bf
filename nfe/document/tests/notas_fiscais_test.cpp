// The list of notes: the owner it needs, a new note's presets, file names,
// generation, signing with the NFC-e supplement, the schema check, loading
// files and texts of several notes, and printing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/date_time.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/reader/note_document.h"
#include "nfe/document/tests/notes_test_owner.h"
#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using teste::Amostra;
using teste::LerArquivo;

// Runs f and returns the what() text of any std::exception it throws, or an empty string when f
// returns normally. Tests compare this against exact messages, so an empty result means no
// exception was thrown. Anything not derived from std::exception passes through to the test.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Each test gets a fresh test owner and a list bound to it. The list is declared after the owner,
// so the owner is built first and destroyed last.
class Notas : public ::testing::Test {
 protected:
  teste::TDonoTeste dono;
  TNotasFiscais notas{&dono};

  // Returns the list's own note after teste::PreencherNFCe fills it, so whatever the test changes
  // afterwards reaches the note that the list generates, signs and saves.
  NotaFiscal& NotaNFCe() {
    NotaFiscal& n = notas.NovaNota();
    teste::PreencherNFCe(n.NFe);
    return n;
  }
};

// A component of another type and a null owner are both refused with the same text, so the
// constructor's check covers null as well as a wrong type.
TEST(NotasDono, ODonoPrecisaSerUmComponenteNFe) {
  TComponent outro;
  EXPECT_EQ(Mensagem([&] { TNotasFiscais n(&outro); }), "AOwner deve ser do tipo TOrvNFe");
  EXPECT_EQ(Mensagem([&] { TNotasFiscais n(nullptr); }), "AOwner deve ser do tipo TOrvNFe");
}

// With version 4.00, the authorization layout is used even for an NFC-e in state 13. With 3.10 it
// is used for an NF-e, but for an NFC-e only in state 35 of the two tried. With 3.00 it is refused
// even for an NF-e in state 35. Statuses 100 and 150 count as confirmation, and none of 0, 101,
// 110 or 204 counts as processing.
TEST(NotasDono, LayoutDeAutorizacaoEStatus) {
  EXPECT_TRUE(TDonoNotasFiscais::UsaLayoutAutorizacao(ve400, moNFCe, 13));
  EXPECT_TRUE(TDonoNotasFiscais::UsaLayoutAutorizacao(ve310, moNFe, 13));
  EXPECT_FALSE(TDonoNotasFiscais::UsaLayoutAutorizacao(ve310, moNFCe, 13));
  EXPECT_TRUE(TDonoNotasFiscais::UsaLayoutAutorizacao(ve310, moNFCe, 35));
  EXPECT_FALSE(TDonoNotasFiscais::UsaLayoutAutorizacao(ve300, moNFe, 35));
  for (int32_t c : {100, 150}) EXPECT_TRUE(TDonoNotasFiscais::CStatIndicaConfirmacao(c));
  for (int32_t c : {0, 101, 110, 204}) EXPECT_FALSE(TDonoNotasFiscais::CStatIndicaProcessamento(c));
}

// The configuration is read when NovaNota is called. The environment and emission form set here
// reach this first note, which is an NFC-e 4.00 because the default model applies.
TEST_F(Notas, NovaNotaTomaOsValoresDaConfiguracao) {
  dono.Cfg.WebServices.Ambiente = taProducao;
  dono.Cfg.Geral.FormaEmissao = teOffLine;
  NotaFiscal& nfce = notas.NovaNota();
  EXPECT_EQ(nfce.NFe.ide.mod, 65);
  EXPECT_EQ(nfce.NFe.infNFe.versao, 4.0);
  EXPECT_EQ(nfce.NFe.ide.tpAmb, taProducao);
  EXPECT_EQ(nfce.NFe.ide.tpEmis, teOffLine);
  EXPECT_EQ(nfce.NFe.ide.tpNF, tnSaida);
  EXPECT_EQ(nfce.NFe.ide.indPag, ipVista);
  EXPECT_EQ(nfce.NFe.ide.verProc, "OrvNFe");
  EXPECT_EQ(nfce.NFe.emit.enderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(nfce.NFe.ide.tpImp, tiSemGeracao);  // no report bound

  // Binding a printer and switching to NF-e 3.10 affects only notes created afterwards. Notes are
  // indexed from 0, and asking for index Count() throws out_of_range.
  teste::TImpressoraTeste danfe;
  dono.Danfe = &danfe;
  dono.Cfg.Geral.ModeloDF = moNFe;
  dono.Cfg.Geral.VersaoDF = ve310;
  NotaFiscal& nfe = notas.NovaNota();
  EXPECT_EQ(nfe.NFe.ide.mod, 55);
  EXPECT_EQ(nfe.NFe.infNFe.versao, 3.1);
  EXPECT_EQ(nfe.NFe.ide.tpImp, tiNFCe);
  EXPECT_EQ(notas.Count(), 2);
  EXPECT_EQ(&notas.NotaPorIndice(1), &nfe);
  EXPECT_THROW(notas.NotaPorIndice(2), std::out_of_range);
}

// Before RegerarXml the note has no Id, so the default name is refused. Afterwards the 44-digit
// key gives the name "<key>-nfe.xml".
TEST_F(Notas, NomesDeArquivo) {
  NotaFiscal& n = NotaNFCe();
  EXPECT_EQ(Mensagem([&] { n.NomeArquivoPadrao(); }), "ID Inválido. Impossível Salvar XML");
  n.RegerarXml();
  const std::string chave = n.ChaveSomenteDigitos();
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(n.NomeArquivoPadrao(), chave + "-nfe.xml");

  // The default folder is the owner's folder plus the issuer CNPJ and the model. An empty name
  // takes the default name, and an empty folder takes the default folder. A folder without a
  // trailing slash still gets the separator.
  const std::string padrao = dono.Pasta / "11222333000181/65/";
  struct Caso {
    std::string nome, pasta, esperado;
  } casos[] = {
      {"", "", padrao + chave + "-nfe.xml"},
      {"a.xml", "", padrao + "a.xml"},
      {"a.xml", "/x/y", "/x/y/a.xml"},
      {"", "/x/y/", "/x/y/" + chave + "-nfe.xml"},
      {"/outra/a.xml", "/x/y", "/outra/a.xml"},  // a name with its folder wins
  };
  for (const Caso& c : casos)
    EXPECT_EQ(n.CaminhoCompletoArquivo(c.nome, c.pasta), c.esperado) << c.nome << c.pasta;

  // The folder's date: the emission's when asked, else today's.
  dono.Cfg.Arquivos.EmissaoPathNFe = true;
  // Called only for its effect on the test owner, which records in DataDaPasta the date the folder
  // was built from. That date is dhEmi when EmissaoPathNFe is on, and today otherwise. The second
  // check compares the date part only, because the time of day differs.
  n.PastaPadrao();
  EXPECT_EQ(dono.DataDaPasta, n.NFe.ide.dhEmi);
  dono.Cfg.Arquivos.EmissaoPathNFe = false;
  n.PastaPadrao();
  EXPECT_EQ(DateOf(dono.DataDaPasta), Date());
}

// Saving an unsigned note writes XmlOriginal under the key-based name in the default folder and
// records the path in NomeArquivo. XmlAssinado stays empty.
TEST_F(Notas, SalvarERegerarComNovaChave) {
  NotaFiscal& n = NotaNFCe();
  ASSERT_TRUE(n.SalvarXmlEmArquivo("", ""));
  const std::string primeiro = n.NomeArquivo;
  EXPECT_EQ(LerArquivo(primeiro), n.XmlOriginal);
  EXPECT_NE(primeiro.find(n.ChaveSomenteDigitos() + "-nfe.xml"), std::string::npos);
  EXPECT_TRUE(n.XmlAssinado.empty());

  // A new key moves the name to the new key, in the same folder.
  const std::string pasta = dono.Pasta / "outra/";
  // Changing nNF changes the key, so regeneration replaces the arbitrary name with the new key's
  // default name, keeping the folder of the previous NomeArquivo.
  n.NomeArquivo = pasta + "qualquer.xml";
  n.NFe.ide.nNF = 43;
  n.RegerarXml();
  EXPECT_EQ(n.NomeArquivo, pasta + n.ChaveSomenteDigitos() + "-nfe.xml");
  // The same key keeps the name; a note without one keeps none.
  n.NomeArquivo = pasta + "qualquer.xml";
  // The key is unchanged this time, so the arbitrary name survives regeneration.
  n.RegerarXml();
  EXPECT_EQ(n.NomeArquivo, pasta + "qualquer.xml");
  // A note that was never saved has no name, and regeneration does not invent one.
  NotaFiscal& semNome = NotaNFCe();
  semNome.RegerarXml();
  EXPECT_EQ(semNome.NomeArquivo, "");
}

// ConferirChave checks the key in the generated Id against the note's current fields. Changing the
// series, or the emission date, after generation makes them disagree until the XML is regenerated.
TEST_F(Notas, ConferirChave) {
  NotaFiscal& n = NotaNFCe();
  n.RegerarXml();
  EXPECT_TRUE(n.ConferirChave());
  n.NFe.ide.serie = 2;
  EXPECT_FALSE(n.ConferirChave());
  n.NFe.ide.serie = 1;
  n.NFe.ide.dhEmi = EncodeDate(2024, 6, 1);
  EXPECT_FALSE(n.ConferirChave());

  // An issuer with a CPF is compared as "000" + CPF.
  NotaFiscal& cpf = NotaNFCe();
  cpf.NFe.emit.CNPJCPF = "52998224725";
  cpf.RegerarXml();
  EXPECT_EQ(cpf.ChaveSomenteDigitos().substr(6, 14), "00052998224725");
  EXPECT_TRUE(cpf.ConferirChave());
}

// An out-of-range state code does not stop generation. Instead it is reported in Alertas, which
// names the field.
TEST_F(Notas, AlertasDaGeracao) {
  NotaFiscal& n = NotaNFCe();
  n.NFe.ide.cUF = 99;
  n.RegerarXml();
  EXPECT_NE(n.Alertas.find("cUF"), std::string::npos);
}

// Each note of a text is the root element that holds it, whatever comes
// before or after: a bare note never takes the protocol of the document
// after it.
TEST_F(Notas, VariasNotasNumTexto) {
  // These three samples are combined into texts that hold several notes.
  const std::string nfe = Amostra("nfe/nfe_layout4.compact.xml");
  const std::string proc = Amostra("nfe/nfeProc_layout4.compact.xml");
  const std::string nfce = Amostra("nfce/nfeProc_nfce_pr_4.00.xml");
  // Each note by the end of its key and its protocol's status.
  using Lidas = std::vector<std::pair<std::string, int32_t>>;
  // Each expected pair is the Id from offset 43 and the protocol status, with 0 when the note has
  // no protocol. The Id is "NFe" plus 44 digits, 47 characters in all, so offset 43 leaves the
  // last 4 digits.
  const std::pair<std::string, int32_t> Nua{"0301", 0}, Proc{"0301", 100}, NFCe{"2496", 150};
  const struct {
    const char* nome;
    std::string texto;
    Lidas notas;
  } casos[] = {
      {"DuasNFe", nfe + "\n" + nfe, {Nua, Nua}},
      {"ProcEDepoisNFe", proc + nfe, {Proc, Nua}},
      {"NFeEDepoisProc", nfe + proc, {Nua, Proc}},
      {"Misturadas",
       nfce + "<!-- </NFe> --> \r\n" + nfe.substr(nfe.find("?>") + 2) + proc + "\n" + nfce + "\n",
       {NFCe, Nua, Proc, NFCe}},
      {"Nenhuma", "<xml/>", {}},
  };
  // The list is cleared between cases so that notes do not carry over. CarregarDeTexto returns
  // whether the list holds any notes afterwards. That is why "<xml/>" gives false here, while the
  // empty text at the end gives true because of notes already loaded.
  for (const auto& c : casos) {
    notas.Clear();
    EXPECT_EQ(notas.CarregarDeTexto(c.texto, false), !c.notas.empty()) << c.nome;
    Lidas lidas;
    for (int32_t i = 0; i < notas.Count(); ++i)
      lidas.emplace_back(notas[i].NFe.infNFe.Id.substr(43), notas[i].StatusProtocolo());
    EXPECT_EQ(lidas, c.notas) << c.nome;
  }
  // With the protocol document first and the bare note second, only the first note is confirmed
  // and carries the protocol's reason. The second stays unprocessed, and its own XmlOriginal
  // starts with the declaration and holds no nfeProc from its neighbour. For a note loaded with
  // its protocol, XmlAssinado equals XmlOriginal.
  notas.Clear();
  ASSERT_TRUE(notas.CarregarDeTexto(proc + nfe, false));
  EXPECT_TRUE(notas[0].EstaConfirmada());
  EXPECT_EQ(notas[0].MotivoProtocolo(), "Autorizado o uso da NF-e");
  EXPECT_FALSE(notas[1].EstaProcessada());
  // Each piece is a document of its own, with the declaration.
  EXPECT_EQ(notas[1].XmlOriginal.rfind("<?xml", 0), 0u);
  EXPECT_EQ(notas[1].XmlOriginal.find("nfeProc"), std::string::npos);
  EXPECT_EQ(notas[0].XmlAssinado, notas[0].XmlOriginal);
  // Notes already in the list count.
  EXPECT_TRUE(notas.CarregarDeTexto("", false));
}

// An element named NFe of another vocabulary inside a note is no end of it:
// the note loads as the reader reads it alone.
TEST_F(Notas, NFeDeOutroNamespaceDentroDaNota) {
  // Places an NFe element of another namespace inside infAdic twice, once prefixed and once
  // through a default namespace. The text splitter must not take either one as the note's end.
  std::string nfce = Amostra("nfce/nfeProc_nfce_pr_4.00.xml");
  nfce.insert(nfce.find("</infAdic>"), "<o:NFe xmlns:o=\"urn:outro\"><o:infNFe>x</o:infNFe></o:NFe>"
                                      "<NFe xmlns=\"urn:outro\"/>");
  ASSERT_TRUE(notas.CarregarDeTexto(nfce + Amostra("nfe/nfe_layout4.compact.xml"), false));
  ASSERT_EQ(notas.Count(), 2);
  // The reader runs directly on the same text with no splitting, giving the reference that the
  // list's first note must match field by field.
  TNFe sozinha;
  TNFeR leitor(sozinha);
  leitor.Leitor.Arquivo = nfce;
  leitor.ReadNFeXml();
  const TNFe& carregada = notas[0].NFe;
  EXPECT_EQ(carregada.infNFe.Id, sozinha.infNFe.Id);
  EXPECT_EQ(carregada.det.Count(), sozinha.det.Count());
  EXPECT_EQ(carregada.total.ICMSTot.vNF, sozinha.total.ICMSTot.vNF);
  EXPECT_EQ(carregada.infAdic.infCpl, sozinha.infAdic.infCpl);
  EXPECT_EQ(carregada.infRespTec.CNPJ, sozinha.infRespTec.CNPJ);
  EXPECT_EQ(carregada.procNFe.cStat, 150);
  // The second note is still found whole after the first one's real end.
  EXPECT_EQ(notas[1].NFe.infNFe.Id, "NFe43180906929383000163550010000000261000010301");
}

// A last note that never ends is refused naming what it lacks, rather than
// left out with the load reported as done.
TEST_F(Notas, NotaSemFimEhRecusada) {
  // The +7 skips the seven characters of "<xProd>", so the unclosed CDATA opens inside the product
  // name.
  const std::string nfe = Amostra("nfe/nfe_layout4.compact.xml");
  std::string semFimDoCDATA = nfe;
  semFimDoCDATA.insert(semFimDoCDATA.find("<xProd>") + 7, "<![CDATA[");
  // The second text appends a copy cut before <total>, so that copy's infNFe never closes. Each
  // case must throw the message that names the missing closing.
  const std::pair<std::string, std::string> casos[] = {
      {semFimDoCDATA, "Seção <![CDATA[ sem o fechamento ]]>"},
      {nfe + nfe.substr(0, nfe.find("<total>")), "Nota sem a tag de fechamento </infNFe>"},
  };
  for (const auto& [texto, mensagem] : casos) {
    notas.Clear();
    EXPECT_EQ(Mensagem([&] { notas.CarregarDeTexto(texto, false); }), mensagem);
  }
}

// A note's text far beyond any note's size is refused before it is parsed,
// and a file before it is read whole.
TEST_F(Notas, NotaGrandeDemaisEhRecusada) {
  // A comment of exactly kTamanhoMaximoNota bytes, plus its markup, pushes the note past the
  // limit. The file is written in binary so that its bytes match the string.
  teste::TPastaTemporaria pasta;
  const std::string nfe = Amostra("nfe/nfe_layout4.compact.xml");
  std::string grande = nfe;
  grande.insert(grande.find("<infNFe"),
                "<!--" + std::string(nfereader::kTamanhoMaximoNota, 'x') + "-->");
  const std::string arquivo = pasta / "grande.xml";
  std::ofstream(arquivo, std::ios::binary) << grande;
  const std::string tamanho =
      " tem mais de 4 MiB, muito mais que uma nota de verdade, e não foi lido. "
      "Obtenha de novo o arquivo da nota.";
  // Loaded from a text, the note before the oversized one stays in the list and the message names
  // "O XML da nota". Loaded from a file, nothing is loaded and the message quotes the file's path.
  // Both messages end with the same size text.
  EXPECT_EQ(Mensagem([&] { notas.CarregarDeTexto(nfe + grande, false); }),
            "O XML da nota" + tamanho);
  EXPECT_EQ(notas.Count(), 1);  // the note before it
  notas.Clear();
  EXPECT_EQ(Mensagem([&] { notas.CarregarDeArquivo(arquivo, false); }),
            "O arquivo \"" + arquivo + "\"" + tamanho);
  EXPECT_EQ(notas.Count(), 0);
}

// The five variants are: as sampled, with a UTF-8 byte order mark, without a declaration, with the
// mark and no declaration, and with a declaration lacking encoding.
TEST_F(Notas, ArquivoComESemMarcaDeOrdem) {
  teste::TPastaTemporaria pasta;
  std::string nfe = Amostra("nfe/nfe_layout4.compact.xml");
  const std::string semDeclaracao = nfe.substr(nfe.find("?>") + 2);
  const std::string bom = "\xEF\xBB\xBF";
  // A declaration without encoding is replaced, never left behind a new one.
  const std::string textos[] = {nfe, bom + nfe, semDeclaracao, bom + semDeclaracao,
                                "<?xml version=\"1.0\"?>\n" + semDeclaracao};
  // For every variant, XmlOriginal holds no byte order mark, starts with the UTF-8 declaration and
  // has no second "<?xml" from offset 1 onward, while NomeArquivo keeps the given path.
  for (size_t i = 0; i < std::size(textos); ++i) {
    const std::string nome = pasta / ("n" + std::to_string(i) + ".xml");
    std::ofstream(nome, std::ios::binary) << textos[i];
    notas.Clear();
    ASSERT_TRUE(notas.CarregarDeArquivo(nome, false)) << i;
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas[0].NomeArquivo, nome);
    EXPECT_EQ(notas[0].NFe.infNFe.Id, "NFe43180906929383000163550010000000261000010301");
    EXPECT_EQ(notas[0].XmlOriginal.find(bom), std::string::npos) << i;
    EXPECT_EQ(notas[0].XmlOriginal.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_EQ(notas[0].XmlOriginal.find("<?xml", 1), std::string::npos) << i;
  }
}

// Both a missing file and the temporary folder's own path throw EFOpenError, and the list stays
// empty.
TEST_F(Notas, ArquivoQueNaoPodeSerLido) {
  teste::TPastaTemporaria pasta;
  for (const std::string& nome : {pasta / "nao-existe.xml", pasta / ""}) {
    EXPECT_THROW(notas.CarregarDeArquivo(nome, false), EFOpenError) << nome;
    EXPECT_EQ(notas.Count(), 0);
  }
}

// Values that hold escaped markup survive loading: the text is not decoded
// before it is read.
TEST_F(Notas, CarregarNaoDecodificaOTextoInteiro) {
  // The text "&lt;total&gt; &amp;lt;" is unescaped exactly once, giving "<total> &lt;". If it were
  // decoded twice, "<total>" would be read as markup. The total of 500 checks that the rest of the
  // note still reads.
  std::string nfe = Amostra("nfe/nfeProc_layout4.compact.xml");
  const std::string xProd = "<xProd>UM PRODUTO TESTE QUALQUER</xProd>";
  nfe.replace(nfe.find(xProd), xProd.size(), "<xProd>CAIXA &lt;total&gt; &amp;lt;</xProd>");
  ASSERT_TRUE(notas.CarregarDeTexto(nfe, false));
  ASSERT_EQ(notas[0].NFe.det.Count(), 1);
  EXPECT_EQ(notas[0].NFe.det[0].prod.xProd, "CAIXA <total> &lt;");
  EXPECT_EQ(notas[0].NFe.total.ICMSTot.vNF, Currency::FromDouble(500));
}

// Salvar is on, so signing also writes the file. The recipient's CPF, given with punctuation,
// reaches the QR code builder as digits only, and the total of 11 reaches it unchanged.
TEST_F(Notas, AssinarNFCeAcrescentaOQRCode) {
  dono.Cfg.Arquivos.Salvar = true;
  NotaFiscal& n = NotaNFCe();
  n.NFe.dest.CNPJCPF = "529.982.247-25";
  n.NFe.total.ICMSTot.vNF = Currency::FromDouble(11);
  n.AssinarNota();
  ASSERT_FALSE(n.XmlAssinado.empty());
  // After signing, XmlOriginal is the signed text. A 28-character DigestValue is the base64 of a
  // 20-byte digest, since 4 × ceil(20/3) = 28. The reference URI is "#" plus the Id.
  EXPECT_EQ(n.XmlOriginal, n.XmlAssinado);
  EXPECT_EQ(n.NFe.Signature.URI, "#" + n.NFe.infNFe.Id);
  EXPECT_EQ(n.NFe.Signature.DigestValue.size(), 28u);
  EXPECT_FALSE(n.NFe.Signature.X509Certificate.empty());
  EXPECT_EQ(dono.DestinatarioDoQRCode, "52998224725");
  EXPECT_EQ(dono.TotalDoQRCode, Currency::FromDouble(11));
  EXPECT_NE(n.NFe.infNFeSupl.qrCode.find(n.ChaveSomenteDigitos()), std::string::npos);
  EXPECT_EQ(n.NFe.infNFeSupl.urlChave, "http://www.nfce.fazenda.sp.gov.br/consulta");
  EXPECT_NE(n.XmlAssinado.find("<infNFeSupl>"), std::string::npos);
  // Saved under the default name, which the note does not keep.
  EXPECT_EQ(LerArquivo(n.CaminhoCompletoArquivo()), n.XmlAssinado);
  EXPECT_EQ(n.NomeArquivo, "");
  EXPECT_EQ(n.LerXmlAssinado(), n.XmlAssinado);

  // The signature covers infNFe only, so it still holds with the supplement.
  EXPECT_TRUE(teste::AssinaturaConfere(n.XmlAssinado));
}

// A note loaded back as it was signed is not signed again; a change of the
// model, the certificate or the QR code's CSC has it signed anew.
TEST_F(Notas, NotaCarregadaSoEAssinadaDeNovoQuandoMuda) {
  // Each case signs a fresh NFC-e with a known certificate, signing library and CSC, then reloads
  // it from the saved file. The signing library is then set to xsNone, so any new signature
  // attempt throws "não implementado".
  struct Caso {
    const char* oque;
    std::function<void(NotaFiscal&)> mudar;  // nullptr: nothing changes
  };
  const Caso casos[] = {
      {"intocada", nullptr},
      {"modelo", [](NotaFiscal& n) { n.NFe.ide.dhEmi += 1.0 / 24; }},
      {"certificado",
       [&](NotaFiscal&) { dono.Ssl.SetArquivoPFX(teste::CaminhoCertificadoTeste("vence-16d.pfx")); }},
      {"CSC", [&](NotaFiscal&) { dono.HashDoQRCode = "FEDCBA9876543210FEDCBA9876543210FEDCBA98"; }},
  };
  // Saving is needed so that each case can reload the note from CaminhoCompletoArquivo.
  dono.Cfg.Arquivos.Salvar = true;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.oque);
    dono.Ssl.SetSSLXmlSignLib(xsLibXml2);
    dono.Ssl.SetArquivoPFX(teste::CaminhoCertificadoTeste("ecnpj.pfx"));
    dono.HashDoQRCode = "0123456789ABCDEF0123456789ABCDEF01234567";
    notas.Clear();
    NotaFiscal& assinada = NotaNFCe();
    assinada.AssinarNota();
    const std::string arquivo = assinada.CaminhoCompletoArquivo();
    const std::string texto = assinada.XmlAssinado;
    notas.Clear();
    ASSERT_TRUE(notas.CarregarDeArquivo(arquivo, false));
    NotaFiscal& n = notas[0];
    // From here a signature can no longer be made.
    dono.Ssl.SetSSLXmlSignLib(xsNone);
    // The case named modelo moves dhEmi by 1/24 of a day, one hour. This, the other certificate
    // and the other CSC must each force a new signature, seen as that exception.
    if (caso.mudar) {
      caso.mudar(n);
      EXPECT_EQ(Mensagem([&] { notas.AssinarTodas(); }),
                "TDFeSSLXmlSignClass.Assinar, não implementado");
      continue;
    }
    // With nothing changed, AssinarTodas must not throw, and the loaded signed text must stay byte
    // for byte as it was.
    EXPECT_EQ(Mensagem([&] { notas.AssinarTodas(); }), "");
    EXPECT_EQ(n.XmlAssinado, texto);
  }
}

// This NF-e keeps the NFC-e fill but gets model 55. LerXmlAssinado fills XmlAssinado without an
// infNFeSupl, and qrCode and urlChave stay empty.
TEST_F(Notas, AssinarNFeNaoTemQRCode) {
  dono.Cfg.Geral.ModeloDF = moNFe;
  NotaFiscal& n = notas.NovaNota();
  teste::PreencherNFCe(n.NFe);
  n.NFe.ide.mod = 55;
  n.LerXmlAssinado();
  EXPECT_FALSE(n.XmlAssinado.empty());
  EXPECT_TRUE(n.NFe.infNFeSupl.qrCode.empty());
  EXPECT_TRUE(n.NFe.infNFeSupl.urlChave.empty());
  EXPECT_EQ(n.XmlAssinado.find("infNFeSupl"), std::string::npos);
}

// With this other issuer CNPJ signing throws and leaves XmlAssinado empty. Setting AntesDeAssinar,
// even to an empty hook, replaces that check, and signing then succeeds.
TEST_F(Notas, EmitenteDeOutroCNPJNaoEAssinado) {
  NotaFiscal& n = NotaNFCe();
  n.NFe.emit.CNPJCPF = "11444777000161";
  EXPECT_ANY_THROW(n.AssinarNota());
  EXPECT_TRUE(n.XmlAssinado.empty());
  // A hook before signing takes the check over.
  dono.Ssl.AntesDeAssinar = [](std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&, const std::string&) {};
  n.AssinarNota();
  EXPECT_FALSE(n.XmlAssinado.empty());
}

// The valid sample passes, and the schema-invalid sample is added at index 1.
TEST_F(Notas, ValidarContraOSchema) {
  ASSERT_TRUE(notas.CarregarDeTexto(Amostra("nfe/nfe_layout4.compact.xml"), false));
  EXPECT_NO_THROW(notas.ValidarTodas());

  ASSERT_TRUE(notas.CarregarDeTexto(Amostra("negative/nfeProc_schema_invalid_CPF_length.xml"),
                                    false));
  NotaFiscal& invalida = notas[1];
  // Alertas is set so that the error includes it. ErroValidacao is the header with nNF, then CRLF
  // and the alerts. ErroValidacaoCompleto adds a CRLF and the schema's detail. ValidarTodas throws
  // the full text, and ValidarContraSchema throws only the short one when ExibirErroSchema is off.
  invalida.Alertas = "alerta";
  const std::string curta = Mensagem([&] { notas.ValidarTodas(); });
  const std::string inicio = "Falha na validação dos dados da nota: " +
                             std::to_string(invalida.NFe.ide.nNF) + "\r\nalerta";
  EXPECT_EQ(invalida.ErroValidacao, inicio);
  EXPECT_EQ(invalida.ErroValidacaoCompleto.rfind(inicio + "\r\n", 0), 0u);
  EXPECT_GT(invalida.ErroValidacaoCompleto.size(), inicio.size() + 2);
  EXPECT_EQ(curta, invalida.ErroValidacaoCompleto);
  dono.Cfg.Geral.ExibirErroSchema = false;
  EXPECT_EQ(Mensagem([&] { invalida.ValidarContraSchema(); }), inicio);

  dono.Cfg.Geral.ExibirErroSchema = true;
  // With an XML holding no NFe, the detail after the header is "NFe não encontrada no XML".
  invalida.AtribuirXmlOriginal("<nada/>");
  EXPECT_EQ(Mensagem([&] { invalida.ValidarContraSchema(); }),
            inicio + "\r\nNFe não encontrada no XML");
}

// GerarTodas generates every note without signing; the fill's number is 42, and b is changed to
// 43. AssinarTodas then signs both, and each signature verifies.
TEST_F(Notas, GerarEAssinarTodas) {
  NotaFiscal& a = NotaNFCe();
  NotaFiscal& b = NotaNFCe();
  b.NFe.ide.nNF = 43;
  notas.GerarTodas();
  EXPECT_NE(a.XmlOriginal.find("<nNF>42</nNF>"), std::string::npos);
  EXPECT_NE(b.XmlOriginal.find("<nNF>43</nNF>"), std::string::npos);
  EXPECT_TRUE(a.XmlAssinado.empty());
  notas.AssinarTodas();
  EXPECT_TRUE(teste::AssinaturaConfere(a.XmlAssinado));
  EXPECT_TRUE(teste::AssinaturaConfere(b.XmlAssinado));

  // The certificate's error passes on.
  dono.Ssl.SetSenha("senha errada");
  NotaFiscal& c = NotaNFCe();
  EXPECT_THROW(notas.AssinarTodas(), EOrvDFeException);
  EXPECT_TRUE(c.XmlAssinado.empty());
}

// Without a printer, the list names DANFE. A single note names DANFCe or DANFe according to the
// configured model, even though the note itself stays the same.
TEST_F(Notas, ImprimirPrecisaDeUmDANFE) {
  NotaFiscal& n = NotaNFCe();
  EXPECT_EQ(Mensagem([&] { notas.ImprimirTodas(); }), "Componente DANFE não associado.");
  EXPECT_EQ(Mensagem([&] { n.ImprimirNota(); }), "Componente DANFCe não associado.");
  dono.Cfg.Geral.ModeloDF = moNFe;
  EXPECT_EQ(Mensagem([&] { n.ImprimirNota(); }), "Componente DANFe não associado.");

  // With a printer bound, each call is recorded once: ImprimirTodas passes nullptr, and
  // ImprimirNota passes the note's own NFe.
  teste::TImpressoraTeste danfe;
  dono.Danfe = &danfe;
  notas.ImprimirTodas();
  n.ImprimirNota();
  ASSERT_EQ(danfe.Impressas.size(), 2u);
  EXPECT_EQ(danfe.Impressas[0], nullptr);
  EXPECT_EQ(danfe.Impressas[1], &n.NFe);
}

}  // namespace
}  // namespace orv

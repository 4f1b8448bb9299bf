// Notes built by the corpus builders, written with a signature block of the
// right shape, validate against the official 4.00 schema.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "foundation/xml/libxml2_binding.h"
#include "nfe/document/tests/nfe_corpus_cases.h"
#include "nfe/document/writer/nfe_writer.h"
#include "test_support/build_paths.h"

namespace orv {
namespace {

using corpus::CasoCorpus;
using corpus::Item;
using corpus::kCorpus;
using corpus::kCSOSNs;
using corpus::kCSTsDoSchema;
using corpus::PreencherICMSCompleto;
using corpus::Valor;

// Owns the libxml2 parser context and the compiled 4.00 schema, and frees them in reverse order.
// If the parser context cannot be created, FSchema stays null and Carregado reports false.
class SchemaNFe {
 public:
  SchemaNFe() {
    const std::string xsd = orv::teste::PastaTestdata() + "/schemas/PL_009_V4/nfe_v4.00.xsd";
    FParser = orv::xmlSchemaNewParserCtxt(xsd.c_str());
    if (FParser) FSchema = orv::xmlSchemaParse(FParser);
  }
  ~SchemaNFe() {
    if (FSchema) orv::xmlSchemaFree(FSchema);
    if (FParser) orv::xmlSchemaFreeParserCtxt(FParser);
  }
  bool Carregado() const { return FSchema != nullptr; }

  // Empty when the document is valid, else the first error's message.
  std::string Validar(const std::string& xml) const {
    // Clears the library's last error, so a message read after a failure belongs to this
    // validation and not to an earlier one.
    orv::xmlResetLastError();
    xmlDocPtr doc = orv::xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr,
                                       nullptr, 0);
    if (!doc) return "documento mal formado";
    xmlSchemaValidCtxtPtr ctx = orv::xmlSchemaNewValidCtxt(FSchema);
    // Any nonzero result takes the last recorded error's message, or "inválido" when there is no
    // message. Only the first message is kept.
    const int resultado = orv::xmlSchemaValidateDoc(ctx, doc);
    std::string erro;
    if (resultado != 0) {
      const xmlError* e = orv::xmlGetLastError();
      erro = e && e->message ? e->message : "inválido";
    }
    // The context and the document are freed on both the valid and the invalid path. Only the
    // malformed case returns earlier, before either of them exists.
    orv::xmlSchemaFreeValidCtxt(ctx);
    orv::xmlFreeDoc(doc);
    return erro;
  }

 private:
  xmlSchemaParserCtxtPtr FParser = nullptr;
  xmlSchemaPtr FSchema = nullptr;
};

// A function-local static builds the schema once, at first use, and every test in the process
// shares it.
const SchemaNFe& Schema() {
  static const SchemaNFe schema;
  return schema;
}

// Writes the note as the program does, with a dummy signature, and checks it.
void ConferirComSchema(TNFe& nfe) {
  // A failed ASSERT here returns only from this helper. A caller with later checks still runs
  // them.
  ASSERT_TRUE(Schema().Carregado());
  // Model 65 notes get their QR code filled first, because the writer writes infNFeSupl only when
  // qrCode is not empty.
  if (nfe.ide.mod == 65) corpus::PreencherQRCode(nfe);
  // A filled dummy signature gives the Signature block the shape the schema requires, without real
  // signing.
  corpus::AssinaturaFicticia(nfe);
  TNFeW w(nfe);
  // WriteNFeXml returns true only when no alert was raised, so each case must be both free of
  // alerts and valid against the schema.
  const bool semAlertas = w.WriteNFeXml();
  EXPECT_TRUE(semAlertas) << w.Gerador.ListaDeAlertas.Text();
  EXPECT_EQ(Schema().Validar(w.Gerador.ArquivoFormatoXML), "") << w.Gerador.ArquivoFormatoXML;
}

class CorpusSchema : public ::testing::TestWithParam<CasoCorpus> {};
TEST_P(CorpusSchema, ValidaNoSchema) {
  TNFe nfe;
  corpus::MontarNotaDoCorpus(GetParam(), nfe);
  ConferirComSchema(nfe);
}
INSTANTIATE_TEST_SUITE_P(Notas, CorpusSchema, ::testing::ValuesIn(kCorpus),
                         [](const auto& i) { return std::string(i.param.nome); });

// With IdCSRT and CSRT set on the writer, and an infRespTec on the note, the output must contain
// hashCSRT and still validate.
TEST(CorpusSchemaCSRT, HashDoResponsavelValida) {
  TNFe nfe;
  corpus::NotaNFe(nfe, 1);
  nfe.infRespTec = TinfRespTec{"11222333000181", "SUPORTE", "suporte@orvelin.com.br",
                               "1133334444", 0, ""};
  corpus::AssinaturaFicticia(nfe);
  TNFeW w(nfe);
  w.IdCSRT = 1;
  w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  EXPECT_TRUE(w.WriteNFeXml()) << w.Gerador.ListaDeAlertas.Text();
  EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<hashCSRT>"), std::string::npos);
  EXPECT_EQ(Schema().Validar(w.Gerador.ArquivoFormatoXML), "");
}

class ICMSPorCST : public ::testing::TestWithParam<TSituacaoTributariaICMS> {};
TEST_P(ICMSPorCST, ValidaComTodosOsValores) {
  TNFe nfe;
  corpus::NotaNFe(nfe, 1);
  TICMS& icms = Item(nfe).imposto.ICMS;
  PreencherICMSCompleto(icms);
  icms.CST = GetParam();
  ConferirComSchema(nfe);
}
TEST_P(ICMSPorCST, ValidaSoComOsObrigatorios) {
  TNFe nfe;
  corpus::NotaNFe(nfe, 1);
  TICMS& icms = Item(nfe).imposto.ICMS;
  // Resets ICMS to its defaults, so the CST, the ST mode and the UF set below are the only values
  // given.
  icms = TICMS();
  icms.CST = GetParam();
  icms.modBCST = mstMargemValorAgregado;
  icms.UFST = "SP";
  // ICMSPart always holds the own operation and the ST, which 90part writes only
  // when they have a base.
  if (GetParam() == cstPart90) icms.vBC = icms.vBCST = Valor(100);
  ConferirComSchema(nfe);
}
INSTANTIATE_TEST_SUITE_P(Situacoes, ICMSPorCST, ::testing::ValuesIn(kCSTsDoSchema),
                         [](const auto& i) {
                           // The name uses the enum's integer value, not the CST code text.
                           return "CST" + std::to_string(static_cast<int>(i.param));
                         });

class ICMSPorCSOSN : public ::testing::TestWithParam<TSituacaoSimplesNacional> {};
TEST_P(ICMSPorCSOSN, ValidaComTodosOsValores) {
  TNFe nfe;
  corpus::NotaNFe(nfe, 1);
  nfe.emit.CRT = rtSimplesNacional;
  TICMS& icms = Item(nfe).imposto.ICMS;
  PreencherICMSCompleto(icms);
  icms.CSOSN = GetParam();
  ConferirComSchema(nfe);
}
INSTANTIATE_TEST_SUITE_P(Situacoes, ICMSPorCSOSN, ::testing::ValuesIn(kCSOSNs),
                         [](const auto& i) { return SituacaoSimplesNacionalParaCodigo(i.param); });

// Each means of payment in an NFC-e with change; cards carry the card group.
class PagamentoNFCe : public ::testing::TestWithParam<int> {};
// A three-item NFC-e is validated with each means of payment, and every case must come out with
// 5.00 change. mpOutro needs xPag. Credit, debit and dynamic PIX carry the card group, with
// dynamic PIX using the brand ocNenhuma.
TEST_P(PagamentoNFCe, ValidaComTroco) {
  TNFe nfe;
  corpus::NotaNFCe(nfe, 3);
  TpagCollectionItem& pag = nfe.pag.ItemNaPosicao(0);
  pag.tPag = static_cast<TMeioPagamento>(GetParam());
  if (pag.tPag == mpOutro) pag.xPag = "OUTRO MEIO";
  if (pag.tPag == mpCartaoCredito || pag.tPag == mpCartaoDebito || pag.tPag == mpPixDinamico) {
    pag.tpIntegra = itNaoIntegrado;
    pag.CNPJ = "99888777000100";
    pag.tBand = pag.tPag == mpPixDinamico ? ocNenhuma : ocMasterCard;
    pag.cAut = "AUT123";
  }
  ConferirComSchema(nfe);
  EXPECT_EQ(nfe.pag.vTroco.ToString(2), "5.00");
}
// Range is half-open, so the +1 makes mpFalhaHardware the last value tested, starting from 0.
INSTANTIATE_TEST_SUITE_P(Meios, PagamentoNFCe, ::testing::Range(0, mpFalhaHardware + 1),
                         [](const auto& i) {
                           return "tPag" + MeioPagamentoParaCodigo(
                                               static_cast<TMeioPagamento>(i.param));
                         });

}  // namespace
}  // namespace orv

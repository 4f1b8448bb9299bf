// infIntermed, infAdic, exporta, compra, cana, infRespTec and the address
// adjustment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/dfe/hash_csrt.h"
#include "foundation/dfe/municipality_lookup.h"
#include "nfe/document/tests/writer_fixture.h"

namespace orv {
namespace {

using teste::AlertasCom;
using teste::Contar;
using teste::PreencherNFCe;
using teste::Trecho;

// Reuses the shared writer fixture, which provides nfe, w, Escrever and Grupo.
class EscritorAdicionais : public teste::EscritorTeste {};

// In 4.00, infIntermed and infRespTec are written right after pag and end infNFe, in that order.
// Lowering the version to 3.10 drops both groups even though their fields stay filled.
TEST_F(EscritorAdicionais, IntermediadorEResponsavelSoDesdeQuatro) {
  nfe.infIntermed.CNPJ = "11222333000181";
  nfe.infIntermed.idCadIntTran = "LOJA123";
  nfe.infRespTec.CNPJ = "11222333000181";
  nfe.infRespTec.xContato = "SUPORTE";
  nfe.infRespTec.email = "a@b.com";
  nfe.infRespTec.fone = "1133334444";
  std::string xml = Escrever();
  EXPECT_NE(xml.find("</pag><infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>LOJA123"
                     "</idCadIntTran></infIntermed><infRespTec><CNPJ>11222333000181</CNPJ>"
                     "<xContato>SUPORTE</xContato><email>a@b.com</email><fone>1133334444</fone>"
                     "</infRespTec></infNFe>"),
            std::string::npos)
      << xml;
  nfe.infNFe.versao = 3.10;
  xml = Escrever();
  EXPECT_EQ(Contar(xml, "infIntermed"), 0);
  EXPECT_EQ(Contar(xml, "infRespTec"), 0);
}

// The CSRT hash is written only when IdCSRT is non-zero. With IdCSRT 0, infRespTec gets neither
// idCSRT nor hashCSRT.
TEST_F(EscritorAdicionais, HashDoCSRTComAChaveDaExecucao) {
  nfe.infRespTec.CNPJ = "11222333000181";
  w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  EXPECT_EQ(Contar(Grupo("infRespTec"), "CSRT"), 0);  // IdCSRT 0
  w.IdCSRT = 1;
  const std::string resp = Grupo("infRespTec");
  // The hash is computed from the CSRT and the Id without its first three characters. It is
  // expected as 28 characters and written after a two-digit idCSRT ("01").
  const std::string hash = HashCSRTBase64(w.CSRT, nfe.infNFe.Id.substr(3));
  EXPECT_EQ(hash.size(), 28u);
  EXPECT_NE(resp.find("<idCSRT>01</idCSRT><hashCSRT>" + hash + "</hashCSRT>"), std::string::npos)
      << resp;
  // Only the hash is written, never the CSRT itself.
  EXPECT_EQ(Contar(resp, w.CSRT), 0);
  // The writer rebuilds Id from the ide fields, so changing nNF changes the key and the hash. The
  // earlier hash must no longer appear.
  nfe.ide.nNF = 43;
  EXPECT_EQ(Contar(Grupo("infRespTec"), hash), 0);
}

// infAdic is omitted when nothing is set or when infCpl is only spaces. obsFisco's xCampo is
// trimmed ("Campo " becomes "Campo").
TEST_F(EscritorAdicionais, InformacoesAdicionaisEObservacoes) {
  EXPECT_EQ(Contar(Escrever(), "infAdic"), 0);
  nfe.infAdic.infCpl = "   ";
  EXPECT_EQ(Contar(Escrever(), "infAdic"), 0);
  TobsFiscoCollectionItem& fisco = nfe.infAdic.obsFisco.IncluirItem();
  fisco.xCampo = "Campo ";
  fisco.xTexto = "Texto";
  EXPECT_EQ(Grupo("infAdic"),
            "<infAdic><obsFisco xCampo=\"Campo\"><xTexto>Texto</xTexto></obsFisco></infAdic>");
  // Eleven obsCont entries: the first has a trailing space, which obsCont keeps, and ten have
  // 25-character names, each of which is over the length limit.
  for (int i = 0; i < 11; ++i) {
    TobsContCollectionItem& cont = nfe.infAdic.obsCont.IncluirItem();
    cont.xCampo = i == 0 ? "Campo " : std::string(25, 'C');
    cont.xTexto = "T & C";
  }
  const std::string adic = Grupo("infAdic");
  // All eleven are written even though the maximum is 10. The count is reported as a single alert,
  // and "&" in the text is escaped.
  EXPECT_EQ(Contar(adic, "<obsCont "), 11);
  EXPECT_NE(adic.find("<obsCont xCampo=\"Campo \"><xTexto>T &amp; C</xTexto></obsCont>"),
            std::string::npos);
  EXPECT_NE(adic.find("xCampo=\"" + std::string(25, 'C') + "\""), std::string::npos);
  EXPECT_EQ(AlertasCom(w, "ID:Z04/obsCont(Observações de interesse do Contribuite) - Número de "
                          "ocorrências maior que o máximo permitido - Máximo 10."),
            1);
  EXPECT_EQ(AlertasCom(w, "ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo "
                          "permitido."),
            10);
  // The groups with attributes leave nothing behind in the alerts' path.
  for (const std::string& a : w.Gerador.ListaDeAlertas.Strings)
    EXPECT_EQ(a.rfind("TAG:<infAdic> ID:", 0), 0u) << a;
}

// tpAto is written only once it is set. indProc opOutros is written as "9" and taTermoAcordo as
// "08".
TEST_F(EscritorAdicionais, ProcessoReferenciado) {
  TprocRefCollectionItem& proc = nfe.infAdic.procRef.IncluirItem();
  proc.nProc = "123";
  proc.indProc = opOutros;
  EXPECT_EQ(Grupo("procRef"), "<procRef><nProc>123</nProc><indProc>9</indProc></procRef>");
  proc.tpAto = taTermoAcordo;
  EXPECT_EQ(Grupo("procRef"),
            "<procRef><nProc>123</nProc><indProc>9</indProc><tpAto>08</tpAto></procRef>");
}

// With only UFEmbarq set, 4.00 writes no exporta group. Version 2.00 writes UFEmbarq plus an empty
// xLocEmbarq with an alert. Back at 4.00, UFSaidaPais and xLocExporta are used, and "XX" is
// flagged as an invalid UF.
TEST_F(EscritorAdicionais, ExportacaoPorVersao) {
  nfe.exporta.UFEmbarq = "SP";
  EXPECT_EQ(Contar(Escrever(), "exporta"), 0);
  nfe.infNFe.versao = 2.00;
  EXPECT_EQ(Grupo("exporta"), "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq/></exporta>");
  EXPECT_EQ(AlertasCom(w, "ID:ZA03/xLocEmbarq"), 1);
  nfe.infNFe.versao = 4.00;
  nfe.exporta.UFSaidaPais = "XX";
  nfe.exporta.xLocExporta = "SANTOS";
  EXPECT_EQ(Grupo("exporta"),
            "<exporta><UFSaidaPais>XX</UFSaidaPais><xLocExporta>SANTOS</xLocExporta></exporta>");
  EXPECT_EQ(AlertasCom(w, "ID:ZA02/UFSaidaPais"), 1);
}

// A purchase group whose only field is whitespace is omitted. Once xPed is set, only that field is
// written.
TEST_F(EscritorAdicionais, CompraSoComAlgumCampo) {
  nfe.compra.xCont = " ";
  EXPECT_EQ(Contar(Escrever(), "compra"), 0);
  nfe.compra.xPed = "P1";
  EXPECT_EQ(Grupo("compra"), "<compra><xPed>P1</xPed></compra>");
}

// All 32 daily entries are written against a maximum of 31, with one alert. Raw 12345 is written
// as 1.2345 with ten decimals for qtde, while raw 100 is written as 0.01 with two decimals for
// vDed. Unset totals are written as zero.
TEST_F(EscritorAdicionais, CanaComFornecimentosDiarios) {
  nfe.cana.safra = "2024/2025";
  nfe.cana.ref = "05/2024";
  for (int d = 1; d <= 32; ++d) nfe.cana.forDia.IncluirItem().dia = d;
  nfe.cana.forDia.ItemNaPosicao(0).qtde = Currency::FromRaw(12345);
  nfe.cana.qTotMes = 1.5;
  TDeducCollectionItem& deduc = nfe.cana.deduc.IncluirItem();
  deduc.xDed = "TAXA";
  deduc.vDed = Currency::FromRaw(100);
  const std::string cana = Grupo("cana");
  EXPECT_EQ(Contar(cana, "<forDia dia="), 32);
  EXPECT_NE(cana.find("<cana><safra>2024/2025</safra><ref>05/2024</ref><forDia dia=\"1\"><qtde>"
                      "1.2345000000</qtde></forDia>"),
            std::string::npos)
      << cana;
  EXPECT_NE(cana.find("<forDia dia=\"32\">"), std::string::npos);
  EXPECT_NE(cana.find("<qTotMes>1.5000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt>"),
            std::string::npos);
  EXPECT_NE(cana.find("<deduc><xDed>TAXA</xDed><vDed>0.01</vDed></deduc><vFor>0.00</vFor>"),
            std::string::npos);
  EXPECT_EQ(AlertasCom(w, "ID:ZC04/forDia(Grupo de Fornecimento diário de cana) - Número de "
                          "ocorrências maior que o máximo permitido - Máximo 31."),
            1);
}

// With country 1058 the inputs pass through unchanged. With 2496 they are replaced by the fixed
// EX/EXTERIOR/9999999 whatever was given.
TEST(AjusteDeMunicipio, EnderecoEstrangeiroTemValoresFixos) {
  TNFe nfe;
  TNFeW w(nfe);
  std::string uf, xMun;
  int32_t cMun = 0;
  w.AjustarMunicipioUF(3550308, "SAO PAULO", "SP", 1058, uf, xMun, cMun);
  EXPECT_EQ(uf + "/" + xMun + "/" + std::to_string(cMun), "SP/SAO PAULO/3550308");
  w.AjustarMunicipioUF(3550308, "SAO PAULO", "SP", 2496, uf, xMun, cMun);
  EXPECT_EQ(uf + "/" + xMun + "/" + std::to_string(cMun), "EX/EXTERIOR/9999999");
}

// A municipality table of two entries standing for the look-up component.
class TabelaDeMunicipios : public TOrvIBGEPesquisa {
 public:
  std::string CacheArquivo() override { return FCache; }
  void SetCacheArquivo(const std::string& AValue) override { FCache = AValue; }
  // Collects the entries with this exact code into FAchados and returns how many were found.
  int32_t PesquisarCodigoMunicipio(int32_t ACodigo) override {
    FAchados.clear();
    for (const TMunicipioIBGE& m : kTabela)
      if (m.CodMunicipio == ACodigo) FAchados.push_back(m);
    return static_cast<int32_t>(FAchados.size());
  }
  // Matches the UF exactly and the city as a prefix of the name (rfind at 0), and ignores the
  // flag.
  int32_t PesquisarNomeMunicipio(const std::string& ACidade, const std::string& AUF,
                                 bool) override {
    FAchados.clear();
    for (const TMunicipioIBGE& m : kTabela)
      if (m.UF == AUF && m.Municipio.rfind(ACidade, 0) == 0) FAchados.push_back(m);
    return static_cast<int32_t>(FAchados.size());
  }
  // at() throws on an index outside the last search's results.
  TMunicipioIBGE MunicipioEncontrado(int32_t AIndice) const override {
    return FAchados.at(static_cast<size_t>(AIndice));
  }

 private:
  // Two entries, so a lookup either finds one or finds nothing.
  inline static const std::vector<TMunicipioIBGE> kTabela = {{3550308, "SP", "SAO PAULO"},
                                                             {3509502, "SP", "CAMPINAS"}};
  std::string FCache;
  // Results of the most recent search, replaced by each search and read by MunicipioEncontrado.
  std::vector<TMunicipioIBGE> FAchados;
};

class AjusteComTabela : public ::testing::Test {
 protected:
  // The writer obtains its table through this registered factory. TearDown clears it so later
  // tests run without a table.
  void SetUp() override {
    RegistrarFabricaIBGE([] { return std::make_unique<TabelaDeMunicipios>(); });
  }
  void TearDown() override { RegistrarFabricaIBGE(nullptr); }
};

// With NormatizarMunicipios off, the inputs are returned as given, so cMun goes from -1 to 0. With
// it on, a name fills in the code and a code fills in name and UF. An unknown name leaves the code
// 0, an unknown code empties UF and name, and a foreign country still gets the fixed values.
TEST_F(AjusteComTabela, CompletaCodigoOuNomeSoComAOpcao) {
  TNFe nfe;
  TNFeW w(nfe);
  w.Opcoes.PathArquivoMunicipios = ::testing::TempDir();
  std::string uf, xMun;
  int32_t cMun = -1;
  w.AjustarMunicipioUF(0, "CAMPINAS", "SP", 1058, uf, xMun, cMun);
  EXPECT_EQ(cMun, 0);  // option off: as given
  w.Opcoes.NormatizarMunicipios = true;
  w.AjustarMunicipioUF(0, "CAMPINAS", "SP", 1058, uf, xMun, cMun);
  EXPECT_EQ(uf + "/" + xMun + "/" + std::to_string(cMun), "SP/CAMPINAS/3509502");
  w.AjustarMunicipioUF(3550308, "", "", 1058, uf, xMun, cMun);
  EXPECT_EQ(uf + "/" + xMun + "/" + std::to_string(cMun), "SP/SAO PAULO/3550308");
  w.AjustarMunicipioUF(0, "ATLANTIDA", "SP", 1058, uf, xMun, cMun);
  EXPECT_EQ(cMun, 0);
  w.AjustarMunicipioUF(3304557, "", "RJ", 1058, uf, xMun, cMun);
  EXPECT_EQ(uf + "/" + xMun, "/");  // unknown code: both emptied
  w.AjustarMunicipioUF(0, "", "", 2496, uf, xMun, cMun);
  EXPECT_EQ(uf + "/" + xMun + "/" + std::to_string(cMun), "EX/EXTERIOR/9999999");
}

// With no factory registered and normalization on, writing completes without throwing, and the
// zero municipality code is reported as an alert.
TEST(AjusteDeMunicipio, TabelaIndisponivelNaoInterrompeOEscritor) {
  RegistrarFabricaIBGE(nullptr);
  TNFe nfe;
  PreencherNFCe(nfe);
  nfe.emit.enderEmit.cMun = 0;
  TNFeW w(nfe);
  w.Opcoes.NormatizarMunicipios = true;
  w.Opcoes.PathArquivoMunicipios = ::testing::TempDir();
  EXPECT_NO_THROW(w.WriteNFeXml());
  EXPECT_EQ(AlertasCom(w, "ID:C10/cMun"), 1);
}

}  // namespace
}  // namespace orv

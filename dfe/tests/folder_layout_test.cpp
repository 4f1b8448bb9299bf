// The storage folders of documents and downloads.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/tests/component_test_util.h"
#include "foundation/conversions/event_kinds.h"

namespace orv {
namespace {

// Every date-level case uses this fixed day, so the year, month and day levels are expected as
// "2024", "03" and "05".
const TDateTime k5DeMarco2024 = EncodeDate(2024, 3, 5);

// One parameterized case: the year, month and day flags to set and the path expected below the
// base folder.
struct CasoData {
  const char* nome;
  bool ano, mes, dia;
  const char* niveis;
};

// gtest finds this overload and prints a failing case by its name instead of dumping its raw
// bytes.
void PrintTo(const CasoData& c, std::ostream* os) { *os << c.nome; }

// The month alone gives one "202403" level, and with the year it becomes its own "03" level; the
// last case sets only the day, and "/202403/05" shows that the day level also brings back the
// month level.
const CasoData kCasosData[] = {
    {"SoMes", false, true, false, "/202403"},
    {"AnoEMes", true, true, false, "/2024/03"},
    {"AnoMesEDia", true, true, true, "/2024/03/05"},
    {"SoAno", true, false, false, "/2024"},
    {"DiaLigaOMes", false, false, true, "/202403/05"},
};

class PastaPorDataTest : public ::testing::TestWithParam<CasoData> {};

TEST_P(PastaPorDataTest, NiveisDaData) {
  teste::TPastaTemporaria base;
  TConfiguracoes c;
  TArquivosConf& a = c.Arquivos();
  a.SepararPorAno = GetParam().ano;
  a.SetSepararPorMes(GetParam().mes);
  // The day setter is called only for a true flag, never with false.
  if (GetParam().dia) a.SetSepararPorDia(true);
  // Empty literal, CNPJ and IE leave only the date levels; the folder must also exist on disk
  // afterwards.
  const std::string pasta = a.MontarPasta(base.Caminho(), "", "", "", k5DeMarco2024);
  EXPECT_EQ(pasta, base.Caminho().string() + GetParam().niveis);
  EXPECT_TRUE(std::filesystem::is_directory(pasta));
}

INSTANTIATE_TEST_SUITE_P(Casos, PastaPorDataTest, ::testing::ValuesIn(kCasosData),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(MontarPastaTest, CNPJEModeloDoComponenteNaOrdemGuardada) {
  teste::TPastaTemporaria base;
  teste::TDFeTeste dfe;
  TArquivosConf& a = dfe.Configuracoes().Arquivos();
  a.SetPathSalvar(base.Caminho());
  a.SepararPorCNPJ = true;
  a.SepararPorModelo = true;
  // The CNPJ level is expected with its punctuation stripped, and a model level "NFCe" is expected
  // although the model argument is empty.
  const std::string esperado = base.Caminho().string() + "/11222333000181/NFCe";
  EXPECT_EQ(a.MontarPasta("", "", "11.222.333/0001-81", "", k5DeMarco2024, ""), esperado);

  // The order was kept from the first call: the flags no longer count.
  a.SepararPorCNPJ = false;
  EXPECT_EQ(a.MontarPasta("", "", "11.222.333/0001-81", "", k5DeMarco2024, ""), esperado);
  // The first call stored the order in OrdenacaoPath and later calls reuse it: exactly CNPJ, then
  // model.
  ASSERT_EQ(a.OrdenacaoPath.Count(), 2);
  EXPECT_EQ(a.OrdenacaoPath[0].Item, opCNPJ);
  EXPECT_EQ(a.OrdenacaoPath[1].Item, opModelo);
}

TEST(MontarPastaTest, OrdemDosNiveisEDadosVazios) {
  teste::TPastaTemporaria base;
  TConfiguracoes c;
  TArquivosConf& a = c.Arquivos();
  a.SepararPorCNPJ = true;
  a.SepararPorIE = true;
  a.SepararPorModelo = true;
  a.SepararPorAno = true;
  // With AdicionarLiteral the literal "Inu" closes the path after all other levels.
  a.AdicionarLiteral = true;
  EXPECT_EQ(a.MontarPasta(base.Caminho(), "Inu", "11222333000181", "110.042.490.114", k5DeMarco2024, "55"),
            base.Caminho().string() + "/11222333000181/110042490114/55/2024/Inu");
  // An empty CNPJ and IE add no level; an empty model adds only a delimiter.
  EXPECT_EQ(a.MontarPasta(base.Caminho(), "Inu", "", "", k5DeMarco2024, ""),
            base.Caminho().string() + "/2024/Inu");
}

TEST(MontarPastaTest, LiteralQueJaTerminaAPastaNaoSeRepete) {
  teste::TPastaTemporaria base;
  TConfiguracoes c;
  TArquivosConf& a = c.Arquivos();
  a.AdicionarLiteral = true;
  // A base that already ends with the literal "Evento" does not get it again, another base does,
  // and an empty literal adds nothing.
  EXPECT_EQ(a.MontarPasta(base / "Evento", "Evento", "", "", k5DeMarco2024), base / "Evento");
  EXPECT_EQ(a.MontarPasta(base / "Notas", "Evento", "", "", k5DeMarco2024), base / "Notas/Evento");
  EXPECT_EQ(a.MontarPasta(base / "Notas", "", "", "", k5DeMarco2024), base / "Notas");
}

TEST(MontarPastaTest, PastasDeDownload) {
  teste::TPastaTemporaria base;
  TConfiguracoes c;
  TArquivosConf& a = c.Arquivos();
  a.SetPathSalvar(base.Caminho());
  a.AdicionarLiteral = true;
  a.DownloadDFe.SepararPorNome = true;

  // SepararPorNome turns the name into a level with the spaces, "&" and "." removed, and the
  // download folder then ends in "Down".
  EXPECT_EQ(a.MontarPastaDownload("Fornecedor & Cia.", "", "", k5DeMarco2024),
            base / "FornecedorCia/Down");
  // The call fills PathDownload from the save path, with a trailing slash.
  EXPECT_EQ(a.DownloadDFe.PathDownload, base.Caminho().string() + "/");
  // An empty name adds no name level.
  EXPECT_EQ(a.MontarPastaDownload("", "", "", k5DeMarco2024), base / "Down");
  // Event downloads go under the name, then "Evento", then the event kind's name, and these
  // folders are created.
  EXPECT_EQ(a.MontarPastaDownloadEvento(teCancelamento, "Loja", "", "", k5DeMarco2024),
            base / "Loja/Evento/" + TipoEventoDFeParaNome(teCancelamento));
  EXPECT_TRUE(std::filesystem::is_directory(base / "Loja/Evento/" + TipoEventoDFeParaNome(teCancelamento)));
}

}  // namespace
}  // namespace orv

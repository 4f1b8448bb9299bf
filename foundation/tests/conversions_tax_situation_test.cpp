/*
 * Tests the conversions of NF-e item origin and tax situation: origin, CSOSN of the Simples
 * Nacional, ICMS CST, and PIS and COFINS CST. Each CasoEnum entry gives rows to write and rows to
 * read, which VerificarCaso checks through one parameterized test. Some entries are write-only,
 * and they map members to group codes and group identifiers. A fixed-ordinal test pins named
 * positions. A final test shows that special ICMS members lose their identity on a plain round
 * trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/conversions/tax_situation_codes.h"
#include "foundation/tests/conversion_cases.h"

using namespace orv;
using namespace orv::teste;

namespace {

class SituacaoTributariaTest : public ::testing::TestWithParam<CasoEnum> {};
TEST_P(SituacaoTributariaTest, EscreveELeComoATabela) { VerificarCaso(GetParam()); }

// PIS and COFINS share these ordinal-to-code rows, so both enums must keep identical ordinals. The
// codes are not contiguous: ordinal 8 is "09" but ordinal 9 is "49", and 30 is "75" but 31 is
// "98".
const std::vector<std::pair<int, std::string>> kCodigosPISCOFINS = {
    {0, "01"},  {1, "02"},  {2, "03"},  {3, "04"},  {4, "05"},  {5, "06"},  {6, "07"},
    {7, "08"},  {8, "09"},  {9, "49"},  {10, "50"}, {11, "51"}, {12, "52"}, {13, "53"},
    {14, "54"}, {15, "55"}, {16, "56"}, {17, "60"}, {18, "61"}, {19, "62"}, {20, "63"},
    {21, "64"}, {22, "65"}, {23, "66"}, {24, "67"}, {25, "70"}, {26, "71"}, {27, "72"},
    {28, "73"}, {29, "74"}, {30, "75"}, {31, "98"}, {32, "99"}};

// Reading does not trim or pad: " 1" fails for the origin, and "1" and "00" fail for PIS. Several
// members share a write code. For example, cstPart10 writes "10", the same as cst10, and cst91
// writes "90". The reader accepts marked forms such as "10part", "41REP" or "sn" regardless of
// case, reads "91" as cst91, and rejects "99" and "10 part". For groups, csosn103, csosn300 and
// csosn400 collapse to "102", and csosn203 to "202". cst45, cst91, cstSN and cstVazio have no
// group identifier.
const CasoEnum kSituacoes[] = {
    Simetrico("OrigemItemNFe", Escreve(OrigemItemNFeParaCodigo), Le(CodigoParaOrigemItemNFe),
              {{orig0, "0"}, {orig1, "1"}, {orig2, "2"}, {orig3, "3"}, {orig4, "4"},
               {orig5, "5"}, {orig6, "6"}, {orig7, "7"}, {orig8, "8"}, {orig9, "9"},
               {origVazio, ""}},
              {{"10", orig0, false}, {" 1", orig0, false}}),
    Simetrico("SituacaoSimplesNacional", Escreve(SituacaoSimplesNacionalParaCodigo),
              Le(CodigoParaSituacaoSimplesNacional),
              {{csosnVazio, ""}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"},
               {csosn201, "201"}, {csosn202, "202"}, {csosn203, "203"}, {csosn300, "300"},
               {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}},
              {{"100", csosnVazio, false}}),
    {"SituacaoSimplesNacionalParaGrupo", Escreve(SituacaoSimplesNacionalParaGrupo), nullptr,
     {{csosnVazio, ""}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"},
      {csosn201, "201"}, {csosn202, "202"}, {csosn203, "202"}, {csosn300, "102"},
      {csosn400, "102"}, {csosn500, "500"}, {csosn900, "900"}},
     {}},
    {"SituacaoSimplesNacionalParaIdGrupo", Escreve(SituacaoSimplesNacionalParaIdGrupo), nullptr,
     {{csosnVazio, ""}, {csosn101, "10c"}, {csosn102, "10d"}, {csosn103, "10d"},
      {csosn201, "10e"}, {csosn202, "10f"}, {csosn203, "10f"}, {csosn300, "10d"},
      {csosn400, "10d"}, {csosn500, "10g"}, {csosn900, "10h"}},
     {}},
    {"SituacaoTributariaICMS_Escrita", Escreve(SituacaoTributariaICMSParaCodigo), nullptr,
     {{cst00, "00"}, {cst10, "10"}, {cst20, "20"}, {cst30, "30"}, {cst40, "40"},
      {cst41, "41"}, {cst45, "45"}, {cst50, "50"}, {cst51, "51"}, {cst60, "60"},
      {cst70, "70"}, {cst80, "80"}, {cst81, "81"}, {cst90, "90"}, {cstPart10, "10"},
      {cstPart90, "90"}, {cstRep41, "41"}, {cstVazio, ""}, {cst91, "90"}, {cstSN, "SN"},
      {cstRep60, "60"}, {cst02, "02"}, {cst15, "15"}, {cst53, "53"}, {cst61, "61"}},
     {}},
    {"SituacaoTributariaICMS_Leitura", nullptr, Le(CodigoParaSituacaoTributariaICMS), {},
     {{"00", cst00, true},      {"10", cst10, true},       {"20", cst20, true},
      {"30", cst30, true},      {"40", cst40, true},       {"41", cst41, true},
      {"45", cst45, true},      {"50", cst50, true},       {"51", cst51, true},
      {"60", cst60, true},      {"70", cst70, true},       {"80", cst80, true},
      {"81", cst81, true},      {"90", cst90, true},       {"10part", cstPart10, true},
      {"10PART", cstPart10, true}, {"90part", cstPart90, true}, {"41rep", cstRep41, true},
      {"41REP", cstRep41, true}, {"", cstVazio, true},     {"91", cst91, true},
      {"SN", cstSN, true},      {"sn", cstSN, true},       {"60rep", cstRep60, true},
      {"02", cst02, true},      {"15", cst15, true},       {"53", cst53, true},
      {"61", cst61, true},      {"99", cstVazio, false},   {"10 part", cstVazio, false}}},
    {"SituacaoTributariaICMSParaIdGrupo", Escreve(SituacaoTributariaICMSParaIdGrupo), nullptr,
     {{cst00, "02"}, {cst10, "03"}, {cst20, "04"}, {cst30, "05"}, {cst40, "06"},
      {cst41, "06"}, {cst45, ""}, {cst50, "06"}, {cst51, "07"}, {cst60, "08"},
      {cst70, "09"}, {cst80, "10"}, {cst81, "11"}, {cst90, "12"}, {cstPart10, "10a"},
      {cstPart90, "10a"}, {cstRep41, "10b"}, {cstVazio, ""}, {cst91, ""}, {cstSN, ""},
      {cstRep60, "10b"}, {cst02, "13"}, {cst15, "14"}, {cst53, "15"}, {cst61, "16"}},
     {}},
    Simetrico("SituacaoTributariaPIS", Escreve(SituacaoTributariaPISParaCodigo),
              Le(CodigoParaSituacaoTributariaPIS), kCodigosPISCOFINS,
              {{"", pis01, false}, {"1", pis01, false}, {"00", pis01, false}}),
    Simetrico("SituacaoTributariaCOFINS", Escreve(SituacaoTributariaCOFINSParaCodigo),
              Le(CodigoParaSituacaoTributariaCOFINS), kCodigosPISCOFINS,
              {{"", cof01, false}, {"57", cof01, false}}),
};
INSTANTIATE_TEST_SUITE_P(Tabelas, SituacaoTributariaTest, ::testing::ValuesIn(kSituacoes),
                         NomeDoCaso);

// Fixed ordinals for members whose position cannot be told from their code. For example, cst91 is
// 18, after cstVazio at 17, and pis49 is 9.
TEST(SituacaoTributaria, OrdinaisNomeados) {
  EXPECT_EQ(origVazio, 10);
  EXPECT_EQ(csosn900, 10);
  EXPECT_EQ(cstPart10, 14);
  EXPECT_EQ(cstVazio, 17);
  EXPECT_EQ(cst91, 18);
  EXPECT_EQ(cstRep60, 20);
  EXPECT_EQ(cst61, 24);
  EXPECT_EQ(pis49, 9);
  EXPECT_EQ(pis99, 32);
  EXPECT_EQ(cof99, 32);
}

// A special member written and read back without its marked code becomes the
// plain member: the reader must supply "10part" and the like.
TEST(SituacaoTributaria, MembroMarcadoVoltaComoSimplesSemAMarca) {
  // Each marked member writes the plain code ("10", "90", "41", "60"), so reading that text back
  // yields the plain member. cst91 joins the list because it writes "90".
  const std::pair<TSituacaoTributariaICMS, TSituacaoTributariaICMS> casos[] = {
      {cstPart10, cst10}, {cstPart90, cst90}, {cstRep41, cst41}, {cstRep60, cst60},
      {cst91, cst90}};
  for (const auto& [marcado, simples] : casos) {
    bool ok = false;
    EXPECT_EQ(CodigoParaSituacaoTributariaICMS(ok, SituacaoTributariaICMSParaCodigo(marcado)),
              simples);
    // The marked member is lost even though the read succeeds, so ok alone cannot catch the loss.
    EXPECT_TRUE(ok);
  }
}

}  // namespace

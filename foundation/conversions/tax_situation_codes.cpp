// foundation/conversions/tax_situation_codes.cpp
#include "foundation/conversions/tax_situation_codes.h"

#include "foundation/conversions/conversion.h"

namespace orv {

namespace {

// Each entry pairs a code text with a member; writers pass the member to EnumeradoParaCodigo, and
// readers pass the code to CodigoParaEnumerado, which reports through ok.
template <typename T>
using Tabela = TEntradaCodigo<T>;

// origVazio carries the empty code, so an item without an origin writes "" and reading "" gives
// origVazio.
constexpr Tabela<TOrigemItemNFe> kOrigens[] = {
    {"0", orig0}, {"1", orig1}, {"2", orig2}, {"3", orig3}, {"4", orig4}, {"5", orig5},
    {"6", orig6}, {"7", orig7}, {"8", orig8}, {"9", orig9}, {"", origVazio}};

// One code per member, so writing a member and reading the code back returns the same member.
constexpr Tabela<TSituacaoSimplesNacional> kCSOSN[] = {
    {"", csosnVazio}, {"101", csosn101}, {"102", csosn102}, {"103", csosn103},
    {"201", csosn201}, {"202", csosn202}, {"203", csosn203}, {"300", csosn300},
    {"400", csosn400}, {"500", csosn500}, {"900", csosn900}};

// Members share suffixes here (csosn103, csosn300 and csosn400 all give "102", csosn203 gives
// "202"), so the table is only written and never read.
constexpr Tabela<TSituacaoSimplesNacional> kGruposCSOSN[] = {
    {"", csosnVazio}, {"101", csosn101}, {"102", csosn102}, {"102", csosn103},
    {"201", csosn201}, {"202", csosn202}, {"202", csosn203}, {"102", csosn300},
    {"102", csosn400}, {"500", csosn500}, {"900", csosn900}};

// The ids follow the suffixes above: every member that writes "102" gets "10d", and both "202"
// members get "10f".
constexpr Tabela<TSituacaoSimplesNacional> kIdsGrupoCSOSN[] = {
    {"", csosnVazio}, {"10c", csosn101}, {"10d", csosn102}, {"10d", csosn103},
    {"10e", csosn201}, {"10f", csosn202}, {"10f", csosn203}, {"10d", csosn300},
    {"10d", csosn400}, {"10g", csosn500}, {"10h", csosn900}};

// The two ICMS tables have the same order and values. Writing gives the plain
// CST; reading the plain CST gives the plain member, so the special members
// come back only from their marked codes.
constexpr Tabela<TSituacaoTributariaICMS> kCSTEscrita[] = {
    {"", cstVazio},    {"00", cst00},     {"10", cst10},     {"20", cst20},
    {"30", cst30},     {"40", cst40},     {"41", cst41},     {"45", cst45},
    {"50", cst50},     {"51", cst51},     {"60", cst60},     {"70", cst70},
    {"80", cst80},     {"81", cst81},     {"90", cst90},     {"90", cst91},
    {"SN", cstSN},     {"10", cstPart10}, {"90", cstPart90}, {"41", cstRep41},
    {"60", cstRep60},  {"02", cst02},     {"15", cst15},     {"53", cst53},
    {"61", cst61}};
// Every code here is distinct, so reading never has to choose between members: "10" gives cst10,
// and only "10part" gives cstPart10.
constexpr Tabela<TSituacaoTributariaICMS> kCSTLeitura[] = {
    {"", cstVazio},        {"00", cst00},         {"10", cst10},        {"20", cst20},
    {"30", cst30},         {"40", cst40},         {"41", cst41},        {"45", cst45},
    {"50", cst50},         {"51", cst51},         {"60", cst60},        {"70", cst70},
    {"80", cst80},         {"81", cst81},         {"90", cst90},        {"91", cst91},
    {"SN", cstSN},         {"10part", cstPart10}, {"90part", cstPart90}, {"41rep", cstRep41},
    {"60rep", cstRep60},   {"02", cst02},         {"15", cst15},        {"53", cst53},
    {"61", cst61}};
// Only the lengths are checked, so the entry order has to be kept matching by hand; neither table
// follows the enum's order, since cstVazio comes first here but eighteenth in the enum.
static_assert(std::size(kCSTEscrita) == std::size(kCSTLeitura));

// cst45, cst91 and cstSN give empty text; cst40, cst41 and cst50 share "06", cstPart10 and
// cstPart90 share "10a", and cstRep41 and cstRep60 share "10b".
constexpr Tabela<TSituacaoTributariaICMS> kIdsGrupoCST[] = {
    {"", cstVazio},     {"02", cst00},      {"03", cst10},      {"04", cst20},
    {"05", cst30},      {"06", cst40},      {"06", cst41},      {"", cst45},
    {"06", cst50},      {"07", cst51},      {"08", cst60},      {"09", cst70},
    {"10", cst80},      {"11", cst81},      {"12", cst90},      {"", cst91},
    {"", cstSN},        {"10a", cstPart10}, {"10a", cstPart90}, {"10b", cstRep41},
    {"10b", cstRep60},  {"13", cst02},      {"14", cst15},      {"15", cst53},
    {"16", cst61}};

// Two-digit codes with gaps (10 to 48, 57 to 59, 68 and 69, 76 to 97 are absent), one entry per
// member in the enum's order.
constexpr Tabela<TSituacaoTributariaPIS> kCSTPIS[] = {
    {"01", pis01}, {"02", pis02}, {"03", pis03}, {"04", pis04}, {"05", pis05},
    {"06", pis06}, {"07", pis07}, {"08", pis08}, {"09", pis09}, {"49", pis49},
    {"50", pis50}, {"51", pis51}, {"52", pis52}, {"53", pis53}, {"54", pis54},
    {"55", pis55}, {"56", pis56}, {"60", pis60}, {"61", pis61}, {"62", pis62},
    {"63", pis63}, {"64", pis64}, {"65", pis65}, {"66", pis66}, {"67", pis67},
    {"70", pis70}, {"71", pis71}, {"72", pis72}, {"73", pis73}, {"74", pis74},
    {"75", pis75}, {"98", pis98}, {"99", pis99}};

// Same codes as the PIS table, member for member.
constexpr Tabela<TSituacaoTributariaCOFINS> kCSTCOFINS[] = {
    {"01", cof01}, {"02", cof02}, {"03", cof03}, {"04", cof04}, {"05", cof05},
    {"06", cof06}, {"07", cof07}, {"08", cof08}, {"09", cof09}, {"49", cof49},
    {"50", cof50}, {"51", cof51}, {"52", cof52}, {"53", cof53}, {"54", cof54},
    {"55", cof55}, {"56", cof56}, {"60", cof60}, {"61", cof61}, {"62", cof62},
    {"63", cof63}, {"64", cof64}, {"65", cof65}, {"66", cof66}, {"67", cof67},
    {"70", cof70}, {"71", cof71}, {"72", cof72}, {"73", cof73}, {"74", cof74},
    {"75", cof75}, {"98", cof98}, {"99", cof99}};

}  // namespace

std::string OrigemItemNFeParaCodigo(TOrigemItemNFe v) { return EnumeradoParaCodigo(v, kOrigens); }
// Reading "" gives origVazio, which is a real member and not a failure.
TOrigemItemNFe CodigoParaOrigemItemNFe(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TOrigemItemNFe>(ok, codigo, kOrigens);
}

std::string SituacaoSimplesNacionalParaCodigo(TSituacaoSimplesNacional v) {
  return EnumeradoParaCodigo(v, kCSOSN);
}
TSituacaoSimplesNacional CodigoParaSituacaoSimplesNacional(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSituacaoSimplesNacional>(ok, codigo, kCSOSN);
}
// There is no reverse function, because "102" alone cannot tell which member produced it.
std::string SituacaoSimplesNacionalParaGrupo(TSituacaoSimplesNacional v) {
  return EnumeradoParaCodigo(v, kGruposCSOSN);
}
std::string SituacaoSimplesNacionalParaIdGrupo(TSituacaoSimplesNacional v) {
  return EnumeradoParaCodigo(v, kIdsGrupoCSOSN);
}

std::string SituacaoTributariaICMSParaCodigo(TSituacaoTributariaICMS v) {
  // Special members lose their mark here: cstPart10 writes "10", and reading that back gives cst10
  // rather than cstPart10.
  return EnumeradoParaCodigo(v, kCSTEscrita);
}
TSituacaoTributariaICMS CodigoParaSituacaoTributariaICMS(bool& ok, const std::string& codigo) {
  // "91", "10part", "90part", "41rep" and "60rep" are the only codes that yield the special
  // members.
  return CodigoParaEnumerado<TSituacaoTributariaICMS>(ok, codigo, kCSTLeitura);
}
std::string SituacaoTributariaICMSParaIdGrupo(TSituacaoTributariaICMS v) {
  return EnumeradoParaCodigo(v, kIdsGrupoCST);
}

std::string SituacaoTributariaPISParaCodigo(TSituacaoTributariaPIS v) {
  return EnumeradoParaCodigo(v, kCSTPIS);
}
TSituacaoTributariaPIS CodigoParaSituacaoTributariaPIS(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSituacaoTributariaPIS>(ok, codigo, kCSTPIS);
}
std::string SituacaoTributariaCOFINSParaCodigo(TSituacaoTributariaCOFINS v) {
  return EnumeradoParaCodigo(v, kCSTCOFINS);
}
TSituacaoTributariaCOFINS CodigoParaSituacaoTributariaCOFINS(bool& ok, const std::string& codigo) {
  return CodigoParaEnumerado<TSituacaoTributariaCOFINS>(ok, codigo, kCSTCOFINS);
}

}  // namespace orv

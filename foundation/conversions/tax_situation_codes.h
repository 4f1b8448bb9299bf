// foundation/conversions/tax_situation_codes.h - origin of the goods and the
// tax situation codes of ICMS (CST and CSOSN), PIS and COFINS of an NF-e item.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// orig: origin of the goods; origVazio has the empty code.
enum TOrigemItemNFe : uint8_t {
  orig0, orig1, orig2, orig3, orig4, orig5, orig6, orig7, orig8, orig9, origVazio
};

// CSOSN: ICMS situation under the Simples Nacional.
enum TSituacaoSimplesNacional : uint8_t {
  csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300,
  csosn400, csosn500, csosn900
};

// CST of the ICMS group. cstPart10, cstPart90, cstRep41, cstRep60 and cst91
// write a plain CST and read only from the marked codes "10part", "90part",
// "41rep", "60rep" and "91".
enum TSituacaoTributariaICMS : uint8_t {
  cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
  cst90, cstPart10, cstPart90, cstRep41, cstVazio, cst91, cstSN, cstRep60, cst02, cst15,
  cst53, cst61
};

// CST of the PIS and COFINS groups, one member a code.
enum TSituacaoTributariaPIS : uint8_t {
  pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
  pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
  pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum TSituacaoTributariaCOFINS : uint8_t {
  cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
  cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
  cof71, cof72, cof73, cof74, cof75, cof98, cof99
};

std::string OrigemItemNFeParaCodigo(TOrigemItemNFe v);
TOrigemItemNFe CodigoParaOrigemItemNFe(bool& ok, const std::string& codigo);

std::string SituacaoSimplesNacionalParaCodigo(TSituacaoSimplesNacional v);
TSituacaoSimplesNacional CodigoParaSituacaoSimplesNacional(bool& ok, const std::string& codigo);
// The suffix of the item's group element "ICMSSN" ("102" also for 103, 300
// and 400); empty for csosnVazio.
std::string SituacaoSimplesNacionalParaGrupo(TSituacaoSimplesNacional v);
// The layout id the group's alerts go under after "N" ("10c" to "10h").
std::string SituacaoSimplesNacionalParaIdGrupo(TSituacaoSimplesNacional v);

std::string SituacaoTributariaICMSParaCodigo(TSituacaoTributariaICMS v);
TSituacaoTributariaICMS CodigoParaSituacaoTributariaICMS(bool& ok, const std::string& codigo);
// The layout id of the ICMS group after "N" ("02" to "16", "10a", "10b");
// empty for the members without a group.
std::string SituacaoTributariaICMSParaIdGrupo(TSituacaoTributariaICMS v);

std::string SituacaoTributariaPISParaCodigo(TSituacaoTributariaPIS v);
TSituacaoTributariaPIS CodigoParaSituacaoTributariaPIS(bool& ok, const std::string& codigo);
std::string SituacaoTributariaCOFINSParaCodigo(TSituacaoTributariaCOFINS v);
TSituacaoTributariaCOFINS CodigoParaSituacaoTributariaCOFINS(bool& ok, const std::string& codigo);

}  // namespace orv

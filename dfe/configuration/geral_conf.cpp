// dfe/configuration/geral_conf.cpp
#include "dfe/configuration/geral_conf.h"

#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/ini_ordinals.h"
#include "dfe/dfe_ssl.h"

namespace orv {

namespace {

// One row per named preset: the library choice, followed by the three back-ends it stands for.
struct PresetSSL {
  TSSLLib lib;
  TSSLCryptLib cripto;
  TSSLHttpLib http;
  TSSLXmlSignLib xml;
};

// The presets; any other combination reads as libCustom.
constexpr PresetSSL kPresets[] = {
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

// Returned by FormatoAlerta when the stored text holds none of the markers. It is the same text as
// the field's initial value.
const char* const kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

}  // namespace

TGeralConf::TGeralConf(TConfiguracoes& AOwner) : TComponent(&AOwner), FConfiguracoes(AOwner) {}

// Recalculation is off while the preset's setters run; otherwise the first of them would set
// FSSLLib from a half-changed combination. The catch turns it back on and rethrows, so a refused
// library leaves FSSLLib at its old value, while setters that already ran keep their new values. A
// value with no row, such as libCustom, matches nothing and changes only FSSLLib.
void TGeralConf::SetSSLLib(TSSLLib AValue) {
  FRecalcularSSLLib = false;
  try {
    for (const PresetSSL& p : kPresets) {
      if (p.lib != AValue) continue;
      SetSSLCryptLib(p.cripto);
      SetSSLHttpLib(p.http);
      SetSSLXmlSignLib(p.xml);
    }
  } catch (...) {
    FRecalcularSSLLib = true;
    throw;
  }
  FRecalcularSSLLib = true;
  FSSLLib = AValue;
}

// The facade is called first: if it throws, neither the stored library nor SSLLib changes. With no
// facade, the value is only stored.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib AValue) {
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSSLCryptLib(AValue);
  FSSLCryptLib = AValue;
  if (FRecalcularSSLLib) RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib AValue) {
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSSLHttpLib(AValue);
  FSSLHttpLib = AValue;
  if (FRecalcularSSLLib) RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSSLXmlSignLib(AValue);
  FSSLXmlSignLib = AValue;
  if (FRecalcularSSLLib) RecalcularSSLLib();
}

// Looks for a preset whose three libraries all match. For example, cryOpenSSL, httpOpenSSL and
// xsLibXml2 give libOpenSSL, while cryOpenSSL with httpWinHttp gives libCustom.
void TGeralConf::RecalcularSSLLib() {
  FSSLLib = libCustom;
  for (const PresetSSL& p : kPresets)
    if (p.cripto == FSSLCryptLib && p.http == FSSLHttpLib && p.xml == FSSLXmlSignLib) {
      FSSLLib = p.lib;
      return;
    }
}

int32_t TGeralConf::FormaEmissaoCodigo() const {
  return std::stoi(TipoEmissaoParaCodigo(FormaEmissao));
}

// One marker is enough: "Nota %MSG%" is kept, while a text with no marker, empty ones included,
// gives the default.
std::string TGeralConf::FormatoAlerta() const {
  for (const char* marca : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (FFormatoAlerta.find(marca) != std::string::npos) return FFormatoAlerta;
  return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& Source) {
  // SSLLib is set first and the three libraries afterwards. When Source holds libCustom, SetSSLLib
  // changes only FSSLLib, and the three explicit setters then rebuild Source's combination, whose
  // recalculation yields Source's SSLLib again.
  SetSSLLib(Source.SSLLib());
  SetSSLCryptLib(Source.SSLCryptLib());
  SetSSLHttpLib(Source.SSLHttpLib());
  SetSSLXmlSignLib(Source.SSLXmlSignLib());
  FormaEmissao = Source.FormaEmissao;
  Salvar = Source.Salvar;
  ExibirErroSchema = Source.ExibirErroSchema;
  // Copies through Source's getter, so a source whose stored text has no marker passes on the
  // default format rather than that text.
  SetFormatoAlerta(Source.FormatoAlerta());
  RetirarAcentos = Source.RetirarAcentos;
  RetirarEspacos = Source.RetirarEspacos;
  ValidarDigest = Source.ValidarDigest;
  IdentarXML = Source.IdentarXML;
}

void TGeralConf::SalvarEmIni(TMemIniFile& AIni) const {
  // SSLLib itself is not saved: CarregarDeIni sets the three libraries, and their setters
  // recompute it.
  GravarOrdinal(AIni, "DFe", "SSLCryptLib", FSSLCryptLib);
  GravarOrdinal(AIni, "DFe", "SSLHttpLib", FSSLHttpLib);
  GravarOrdinal(AIni, "DFe", "SSLXmlSignLib", FSSLXmlSignLib);

  // The document-specific options need SecaoIni; when it is empty, only the three libraries in
  // "DFe" are written.
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  GravarOrdinal(AIni, secao, "FormaEmissao", FormaEmissao);
  AIni.WriteBool(secao, "SalvarGer", Salvar);
  AIni.WriteBool(secao, "ExibirErroSchema", ExibirErroSchema);
  AIni.WriteString(secao, "FormatoAlerta", FormatoAlerta());
  AIni.WriteBool(secao, "RetirarAcentos", RetirarAcentos);
  AIni.WriteBool(secao, "RetirarEspacos", RetirarEspacos);
  AIni.WriteBool(secao, "IdentarXML", IdentarXML);
  AIni.WriteBool(secao, "ValidarDigest", ValidarDigest);
}

void TGeralConf::CarregarDeIni(const TMemIniFile& AIni) {
  // The current values serve as defaults, and the last argument is the highest ordinal accepted.
  // Each value still goes through its setter, so a library the facade refuses raises here.
  SetSSLCryptLib(LerOrdinal(AIni, "DFe", "SSLCryptLib", FSSLCryptLib, cryWinCrypt));
  SetSSLHttpLib(LerOrdinal(AIni, "DFe", "SSLHttpLib", FSSLHttpLib, httpIndy));
  SetSSLXmlSignLib(LerOrdinal(AIni, "DFe", "SSLXmlSignLib", FSSLXmlSignLib, xsLibXml2));

  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  FormaEmissao = LerOrdinal(AIni, secao, "FormaEmissao", FormaEmissao, teOffLine);
  Salvar = AIni.ReadBool(secao, "SalvarGer", Salvar);
  ExibirErroSchema = AIni.ReadBool(secao, "ExibirErroSchema", ExibirErroSchema);
  // The effective format is passed as the default, so a missing key keeps the format now in use.
  SetFormatoAlerta(AIni.ReadString(secao, "FormatoAlerta", FormatoAlerta()));
  RetirarAcentos = AIni.ReadBool(secao, "RetirarAcentos", RetirarAcentos);
  RetirarEspacos = AIni.ReadBool(secao, "RetirarEspacos", RetirarEspacos);
  IdentarXML = AIni.ReadBool(secao, "IdentarXML", IdentarXML);
  ValidarDigest = AIni.ReadBool(secao, "ValidarDigest", ValidarDigest);
}

}  // namespace orv

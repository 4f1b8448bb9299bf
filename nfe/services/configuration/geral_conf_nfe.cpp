// nfe/services/configuration/geral_conf_nfe.cpp
#include "nfe/services/configuration/geral_conf_nfe.h"

#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/ini_ordinals.h"
#include "dfe/configuration/stored_secrets.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"

namespace orv {

// The member initializers give the starting state: model NF-e with code 55, layout ve400, QR-code
// version veqr200, both tag options fgtNunca, and empty CSC and IdCSC.
TGeralConfNFe::TGeralConfNFe(TConfiguracoes& AOwner) : TGeralConf(AOwner) {}

void TGeralConfNFe::SetModeloDF(TpcnModeloDF AValue) {
  FModeloDF = AValue;
  // Only moNFCe maps to 65, so every other model gets 55; Assign and CarregarDeIni also go through
  // this setter, which keeps FModeloDFCodigo in step with FModeloDF.
  FModeloDFCodigo = AValue == moNFCe ? 65 : 55;
}

void TGeralConfNFe::SetIdCSC(const std::string& AValue) {
  // The raw input is compared with the stored, already padded value, so "1" against "000001" still
  // goes on and normalizes again to the same text.
  if (AValue == FIdCSC) return;
  // Trace: " 42 " is trimmed to "42", read as 42 and padded to "000042".
  FIdCSC = IntToStrZero(StrToIntDef(Trim(AValue), 0), 6);
}

void TGeralConfNFe::SetCSC(const std::string& AValue) {
  // Surrounding blanks are dropped, so "  abc " and "abc" store the same code.
  if (AValue == FCSC) return;
  FCSC = Trim(AValue);
}

void TGeralConfNFe::Assign(const TGeralConf& Source) {
  // The base part is copied first; a source that is not a TGeralConfNFe leaves every NF-e field
  // here as it was.
  TGeralConf::Assign(Source);
  const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&Source);
  if (!nfe) return;
  // The setter is used so the model code is carried over too.
  SetModeloDF(nfe->ModeloDF());
  VersaoDF = nfe->VersaoDF;
  AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
  // The private fields are copied directly because the source already holds them normalized.
  FIdCSC = nfe->FIdCSC;
  FCSC = nfe->FCSC;
  VersaoQRCode = nfe->VersaoQRCode;
  CamposFatObrigatorios = nfe->CamposFatObrigatorios;
  ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
  ForcarGerarTagRejeicao906 = nfe->ForcarGerarTagRejeicao906;
}

void TGeralConfNFe::SalvarEmIni(TMemIniFile& AIni) const {
  // The base settings are written first; with no section name the NF-e keys are skipped.
  TGeralConf::SalvarEmIni(AIni);
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  AIni.WriteString(secao, "IdCSC", FIdCSC);
  // The CSC goes through GravarSegredo with the INI encryption key, while the IdCSC is stored as
  // plain text.
  GravarSegredo(AIni, secao, "CSC", FCSC, FConfiguracoes.ChaveCriptografiaINI);
  GravarOrdinal(AIni, secao, "ModeloDF", FModeloDF);
  GravarOrdinal(AIni, secao, "VersaoDF", VersaoDF);
  AIni.WriteBool(secao, "AtualizarXMLCancelado", AtualizarXMLCancelado);
  GravarOrdinal(AIni, secao, "VersaoQRCode", VersaoQRCode);
  AIni.WriteBool(secao, "CamposFatObrigatorios", CamposFatObrigatorios);
  // This setting is stored under the key "TagNT2018005", and CarregarDeIni reads it back under the
  // same key.
  GravarOrdinal(AIni, secao, "TagNT2018005", ForcarGerarTagRejeicao938);
  GravarOrdinal(AIni, secao, "ForcarGerarTagRejeicao906", ForcarGerarTagRejeicao906);
}

void TGeralConfNFe::CarregarDeIni(const TMemIniFile& AIni) {
  // Each read passes the current value as its default, so a missing key keeps the field unchanged.
  TGeralConf::CarregarDeIni(AIni);
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  // The setters are used so values read from the file are trimmed and padded like those set in
  // code.
  SetIdCSC(AIni.ReadString(secao, "IdCSC", FIdCSC));
  // Older files hold the CSC in plain text.
  SetCSC(LerSegredo(
      AIni, secao, "CSC", FConfiguracoes.ChaveCriptografiaINI,
      [](const std::string& texto) { return texto; }, FCSC));
  // Reading through SetModeloDF also recomputes the model code.
  SetModeloDF(LerOrdinal(AIni, secao, "ModeloDF", FModeloDF, moNFCe));
  VersaoDF = LerOrdinal(AIni, secao, "VersaoDF", VersaoDF, ve400);
  AtualizarXMLCancelado = AIni.ReadBool(secao, "AtualizarXMLCancelado", AtualizarXMLCancelado);
  VersaoQRCode = LerOrdinal(AIni, secao, "VersaoQRCode", VersaoQRCode, veqr200);
  CamposFatObrigatorios = AIni.ReadBool(secao, "CamposFatObrigatorios", CamposFatObrigatorios);
  ForcarGerarTagRejeicao938 =
      LerOrdinal(AIni, secao, "TagNT2018005", ForcarGerarTagRejeicao938, fgtSempre);
  ForcarGerarTagRejeicao906 =
      LerOrdinal(AIni, secao, "ForcarGerarTagRejeicao906", ForcarGerarTagRejeicao906, fgtSempre);
}

}  // namespace orv

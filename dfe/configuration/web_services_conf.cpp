// dfe/configuration/web_services_conf.cpp
#include "dfe/configuration/web_services_conf.h"

#include <fstream>
#include <sstream>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/ini_ordinals.h"
#include "dfe/configuration/stored_secrets.h"
#include "dfe/dfe_ssl.h"
#include "dfe/services_table/embedded_resources.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"

namespace orv {

TWebServicesConf::TWebServicesConf(TConfiguracoes& AOwner)
    : TComponent(&AOwner), FConfiguracoes(AOwner) {}

// An unchanged value returns at once, so the facade is not touched; the member pointer picks the
// facade field of the same meaning, e.g. &TDFeSSL::ProxyHost, and when SSL() yields null only the
// local copy changes.
template <typename T>
void TWebServicesConf::Repassar(T& Campo, const T& Valor, T TDFeSSL::*NaFachada) {
  if (Valor == Campo) return;
  Campo = Valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->*NaFachada = Valor;
}

// A code of 0 marks an unknown UF, and then FUF and FUFCodigo both keep their values, so the pair
// stays consistent; the defaults pair "SP" with 35.
void TWebServicesConf::SetUF(const std::string& AValue) {
  const int32_t codigo = CodigoIBGEdaUF(AValue);
  if (codigo == 0) return;
  FUF = AValue;
  FUFCodigo = codigo;
}

// TipoAmbienteParaCodigo gives the code as text, which std::stoi turns into a number; stoi throws
// when that text is not numeric.
int32_t TWebServicesConf::AmbienteCodigo() const {
  return std::stoi(TipoAmbienteParaCodigo(Ambiente));
}

// This setter and the other proxy, time-out and SSL-type setters below all go through Repassar,
// which keeps the facade in step with this object after CriarConfiguracaoEServicos has first
// copied them over.
void TWebServicesConf::SetProxyHost(const std::string& AValue) {
  Repassar(FProxyHost, AValue, &TDFeSSL::ProxyHost);
}
void TWebServicesConf::SetProxyPort(const std::string& AValue) {
  Repassar(FProxyPort, AValue, &TDFeSSL::ProxyPort);
}
void TWebServicesConf::SetProxyUser(const std::string& AValue) {
  Repassar(FProxyUser, AValue, &TDFeSSL::ProxyUser);
}
void TWebServicesConf::SetProxyPass(const std::string& AValue) {
  Repassar(FProxyPass, AValue, &TDFeSSL::ProxyPass);
}
void TWebServicesConf::SetTimeOut(int32_t AValue) { Repassar(FTimeOut, AValue, &TDFeSSL::TimeOut); }
void TWebServicesConf::SetTimeOutPorThread(bool AValue) {
  Repassar(FTimeOutPorThread, AValue, &TDFeSSL::TimeOutPorThread);
}
void TWebServicesConf::SetSSLType(TSSLType AValue) { Repassar(FSSLType, AValue, &TDFeSSL::SSLType); }

// 0 or less becomes 5: -1 gives 5, 3 stays 3.
void TWebServicesConf::SetTentativas(int32_t AValue) { FTentativas = AValue <= 0 ? 5 : AValue; }

// Raised to at least 1000 ms: 250 gives 1000, 1500 stays 1500.
void TWebServicesConf::SetIntervaloTentativas(uint32_t AValue) {
  FIntervaloTentativas = AValue < 1000 ? 1000 : AValue;
}

// Reads the whole file in binary mode so its bytes come back unchanged; a file that cannot be
// opened gives empty, just like a blank name.
std::string TWebServicesConf::LerServicosDoArquivo() const {
  const std::string arquivo = Trim(FConfiguracoes.Arquivos().IniServicos());
  if (arquivo.empty()) return "";
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) return "";
  std::ostringstream texto;
  texto << f.rdbuf();
  return texto.str();
}

std::string TWebServicesConf::LerServicosDoRecurso() const {
  return LerRecursoEmbutido(NomeRecursoServicos);
}

// Only an empty file text falls back to the resource, so an existing but empty file also leads to
// the resource; the chosen text replaces all of Params.
void TWebServicesConf::CarregarParams() {
  std::string texto = LerServicosDoArquivo();
  if (texto.empty()) texto = LerServicosDoRecurso();
  FParams.SetText(texto);
}

// Copies through the setters, so clamping, the UF check and forwarding to the facade all apply to
// the copied values.
void TWebServicesConf::Assign(const TWebServicesConf& Source) {
  NomeRecursoServicos = Source.NomeRecursoServicos;
  Visualizar = Source.Visualizar;
  SetUF(Source.UF());
  Ambiente = Source.Ambiente;
  SetProxyHost(Source.ProxyHost());
  SetProxyPort(Source.ProxyPort());
  SetProxyUser(Source.ProxyUser());
  SetProxyPass(Source.ProxyPass());
  AguardarConsultaRet = Source.AguardarConsultaRet;
  SetTentativas(Source.Tentativas());
  SetIntervaloTentativas(Source.IntervaloTentativas());
  AjustaAguardaConsultaRet = Source.AjustaAguardaConsultaRet;
  Salvar = Source.Salvar;
  SetTimeOut(Source.TimeOut());
  SetTimeOutPorThread(Source.TimeOutPorThread());
  QuebradeLinha = Source.QuebradeLinha;
  SetSSLType(Source.SSLType());
  SetParams(Source.Params());
  TimeZoneConf.Assign(&Source.TimeZoneConf);
}

// The DFe and Proxy sections are written whatever SecaoIni holds; only the settings below the
// SecaoIni check are skipped when it is empty.
void TWebServicesConf::SalvarEmIni(TMemIniFile& AIni) const {
  AIni.WriteString("DFe", "UF", FUF);
  GravarOrdinal(AIni, "DFe", "TimeZone.Modo", TimeZoneConf.ModoDeteccao());
  AIni.WriteString("DFe", "TimeZone.Str", TimeZoneConf.TimeZoneStr());

  AIni.WriteString("Proxy", "Servidor", FProxyHost);
  AIni.WriteString("Proxy", "Porta", FProxyPort);
  AIni.WriteString("Proxy", "Usuario", FProxyUser);
  GravarSegredo(AIni, "Proxy", "Senha", FProxyPass, FConfiguracoes.ChaveCriptografiaINI);

  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  GravarOrdinal(AIni, secao, "Ambiente", Ambiente);
  AIni.WriteBool(secao, "SalvarWS", Salvar);
  AIni.WriteInteger(secao, "Timeout", FTimeOut);
  AIni.WriteBool(secao, "TimeoutPorThread", FTimeOutPorThread);
  AIni.WriteBool(secao, "Visualizar", Visualizar);
  AIni.WriteBool(secao, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  AIni.WriteInteger(secao, "AguardarConsultaRet", static_cast<int32_t>(AguardarConsultaRet));
  AIni.WriteInteger(secao, "IntervaloTentativas", static_cast<int32_t>(FIntervaloTentativas));
  AIni.WriteInteger(secao, "Tentativas", FTentativas);
  GravarOrdinal(AIni, secao, "SSLType", FSSLType);
  AIni.WriteString(secao, "QuebradeLinha", QuebradeLinha);
}

// Every read takes the current value as its default, so missing keys keep what is set. The proxy
// host must be read before the password, because the older password form falls back to FProxyHost
// as its scrambling key.
void TWebServicesConf::CarregarDeIni(const TMemIniFile& AIni) {
  SetUF(AIni.ReadString("DFe", "UF", FUF));
  TimeZoneConf.SetModoDeteccao(
      LerOrdinal(AIni, "DFe", "TimeZone.Modo", TimeZoneConf.ModoDeteccao(), tzManual));
  TimeZoneConf.SetTimeZoneStr(AIni.ReadString("DFe", "TimeZone.Str", TimeZoneConf.TimeZoneStr()));

  SetProxyHost(AIni.ReadString("Proxy", "Servidor", FProxyHost));
  SetProxyPort(AIni.ReadString("Proxy", "Porta", FProxyPort));
  SetProxyUser(AIni.ReadString("Proxy", "Usuario", FProxyUser));
  const std::string& chave = FConfiguracoes.ChaveCriptografiaINI;
  // The lambda captures chave and this by reference and runs only for a stored value that is
  // neither empty nor in the enciphered form; a blank key made only of spaces counts as no key
  // here.
  SetProxyPass(LerSegredo(AIni, "Proxy", "Senha", chave, [&](const std::string& antigo) {
    // Older files scrambled it under the proxy's host when no key was set.
    return SenhaDaFormaAntiga(antigo, Trim(chave).empty() ? FProxyHost : chave);
  }));

  // With no SecaoIni the load stops here, after the DFe and Proxy sections have been read.
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  Ambiente = LerOrdinal(AIni, secao, "Ambiente", Ambiente, taHomologacao);
  Salvar = AIni.ReadBool(secao, "SalvarWS", Salvar);
  SetTimeOut(AIni.ReadInteger(secao, "Timeout", FTimeOut));
  SetTimeOutPorThread(AIni.ReadBool(secao, "TimeoutPorThread", FTimeOutPorThread));
  Visualizar = AIni.ReadBool(secao, "Visualizar", Visualizar);
  AjustaAguardaConsultaRet = AIni.ReadBool(secao, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  // The INI holds signed integers, so this millisecond value is read and written through int32_t
  // casts.
  AguardarConsultaRet = static_cast<uint32_t>(
      AIni.ReadInteger(secao, "AguardarConsultaRet", static_cast<int32_t>(AguardarConsultaRet)));
  // Passing through SetIntervaloTentativas means a stored interval below 1000 is loaded as 1000.
  SetIntervaloTentativas(static_cast<uint32_t>(
      AIni.ReadInteger(secao, "IntervaloTentativas", static_cast<int32_t>(FIntervaloTentativas))));
  // A stored count of 0 or less is loaded as 5 through the setter.
  SetTentativas(AIni.ReadInteger(secao, "Tentativas", FTentativas));
  SetSSLType(LerOrdinal(AIni, secao, "SSLType", FSSLType, LT_SSHv2));
  QuebradeLinha = AIni.ReadString(secao, "QuebradeLinha", QuebradeLinha);
}

}  // namespace orv

// nfe/services/configuration/arquivos_conf_nfe.cpp
#include "nfe/services/configuration/arquivos_conf_nfe.h"

#include <filesystem>

#include "dfe/configuration/configuracoes.h"
#include "dfe/dfe_component.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"

namespace orv {

TArquivosConfNFe::TArquivosConfNFe(TConfiguracoes& AOwner) : TArquivosConf(AOwner) {}

std::string TArquivosConfNFe::CaminhoNFe(TDateTime Data, const std::string& CNPJ,
                                         const std::string& IE, int32_t Modelo) {
  std::string modelo;
  // Model 0 asks the owning component for its model name and falls back to "NFe"; codes other than
  // 0, 55 and 65 leave the model name empty.
  if (Modelo == 0)
    modelo = FConfiguracoes.DFe() ? FConfiguracoes.DFe()->NomeModeloDFe() : "NFe";
  else if (Modelo == 55)
    modelo = "NFe";
  else if (Modelo == 65)
    modelo = "NFCe";
  return MontarPasta(PathNFe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfNFe::CaminhoEvento(TTipoEventoDFe TipoEvento, const std::string& CNPJ,
                                            const std::string& IE, TDateTime Data) {
  // The folder is built under PathEvento with the literal "Evento", the CNPJ, the IE and the date.
  std::string pasta = MontarPasta(PathEvento, "Evento", CNPJ, IE, Data);
  if (AdicionarLiteral) {
    pasta = PathWithDelim(pasta) + TipoEventoDFeParaNome(TipoEvento);
    std::error_code erro;  // a folder that cannot be made fails where a file is written
    // The error_code overload does not throw; a failure leaves the error in erro, which is not
    // read.
    std::filesystem::create_directories(pasta, erro);
  }
  return pasta;
}

std::string TArquivosConfNFe::CaminhoInutilizacao(const std::string& CNPJ, const std::string& IE) {
  // Voidings pass date 0 to MontarPasta.
  return MontarPasta(PathInu, "Inu", CNPJ, IE, 0);
}

void TArquivosConfNFe::Assign(const TArquivosConf& Source) {
  // The base settings are copied first; the NF-e settings are copied only when Source is a
  // TArquivosConfNFe, and any other source leaves them unchanged.
  TArquivosConf::Assign(Source);
  const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&Source);
  if (!nfe) return;
  EmissaoPathNFe = nfe->EmissaoPathNFe;
  SalvarEvento = nfe->SalvarEvento;
  SalvarApenasNFeProcessadas = nfe->SalvarApenasNFeProcessadas;
  NormatizarMunicipios = nfe->NormatizarMunicipios;
  PathNFe = nfe->PathNFe;
  PathInu = nfe->PathInu;
  PathEvento = nfe->PathEvento;
  PathArquivoMunicipios = nfe->PathArquivoMunicipios;
}

void TArquivosConfNFe::SalvarEmIni(TMemIniFile& AIni) const {
  TArquivosConf::SalvarEmIni(AIni);
  const std::string& secao = FConfiguracoes.SecaoIni;
  // With no INI section only the base settings are written.
  if (secao.empty()) return;
  AIni.WriteBool(secao, "SalvarEvento", SalvarEvento);
  AIni.WriteBool(secao, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
  AIni.WriteBool(secao, "EmissaoPathNFe", EmissaoPathNFe);
  AIni.WriteBool(secao, "NormatizarMunicipios", NormatizarMunicipios);
  AIni.WriteString(secao, "PathNFe", PathNFe);
  AIni.WriteString(secao, "PathInu", PathInu);
  AIni.WriteString(secao, "PathEvento", PathEvento);
  AIni.WriteString(secao, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfNFe::CarregarDeIni(const TMemIniFile& AIni) {
  TArquivosConf::CarregarDeIni(AIni);
  const std::string& secao = FConfiguracoes.SecaoIni;
  // Each key read falls back to the field's current value, so a key missing from the file leaves
  // that setting unchanged.
  if (secao.empty()) return;
  SalvarEvento = AIni.ReadBool(secao, "SalvarEvento", SalvarEvento);
  SalvarApenasNFeProcessadas =
      AIni.ReadBool(secao, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
  EmissaoPathNFe = AIni.ReadBool(secao, "EmissaoPathNFe", EmissaoPathNFe);
  NormatizarMunicipios = AIni.ReadBool(secao, "NormatizarMunicipios", NormatizarMunicipios);
  PathNFe = AIni.ReadString(secao, "PathNFe", PathNFe);
  PathInu = AIni.ReadString(secao, "PathInu", PathInu);
  PathEvento = AIni.ReadString(secao, "PathEvento", PathEvento);
  PathArquivoMunicipios = AIni.ReadString(secao, "PathArquivoMunicipios", PathArquivoMunicipios);
}

}  // namespace orv

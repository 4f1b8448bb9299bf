// dfe/configuration/arquivos_conf.cpp
#include "dfe/configuration/arquivos_conf.h"

#include <filesystem>

#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_component.h"
#include "dfe/dfe_ssl.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

bool TerminaComDelimitador(const std::string& pasta) {
  // Both slash and backslash count as a delimiter, so either style of path accepted.
  return !pasta.empty() && (pasta.back() == '/' || pasta.back() == '\\');
}

void AcrescentarNivel(std::string& pasta, const std::string& nivel) {
  // A delimiter is added only when one is missing. For example, "Docs/" plus "123" gives
  // "Docs/123", with no doubled separator.
  if (!TerminaComDelimitador(pasta)) pasta += PathDelim;
  pasta += nivel;
}

bool TerminaCom(const std::string& texto, const std::string& fim) {
  return texto.size() >= fim.size() && texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

void CriarPasta(const std::string& pasta) {
  // create_directories makes every missing level, and a folder that already exists is no error.
  std::error_code erro;  // a folder that cannot be made fails where a file is written
  std::filesystem::create_directories(pasta, erro);
}

}  // namespace

std::string TOrdenacaoPathItem::GetDisplayName() const {
  switch (Item) {
    case opNenhum: return "(nenhum)";
    case opCNPJ: return "CNPJ";
    case opModelo: return "Modelo";
    case opData: return "Data";
    case opLiteral: return "Literal";
    case opIE: return "IE";
  }
  // This is reached only for a value outside the enumeration.
  return "";
}

TArquivosConf::TArquivosConf(TConfiguracoes& AOwner) : TComponent(&AOwner), FConfiguracoes(AOwner) {}

std::string TArquivosConf::PastaNormalizada(std::string& Valor, const char* Padrao) const {
  // The default is filled only when the configuration has a DFe. The normalized value is written
  // back to the field, so later calls return the same path with a trailing delimiter.
  if (Valor.empty() && FConfiguracoes.DFe()) Valor = ApplicationPath() + Padrao;
  Valor = PathWithDelim(Valor);
  return Valor;
}

std::string TArquivosConf::PathSalvar() const { return PastaNormalizada(FPathSalvar, "Docs"); }

std::string TArquivosConf::PathSchemas() const { return PastaNormalizada(FPathSchemas, "Schemas"); }

std::string TArquivosConf::IniServicos() const {
  // Unlike the folders, this file path gets no delimiter normalization.
  if (FIniServicos.empty() && FConfiguracoes.DFe())
    FIniServicos = ApplicationPath() + FConfiguracoes.WebServices().NomeRecursoServicos + ".ini";
  return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool AValue) {
  FSepararPorMes = AValue;
  // Turning months off also turns days off, keeping the rule that days imply months.
  if (!AValue) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool AValue) {
  FSepararPorDia = AValue;
  // Turning days on also turns months on.
  if (AValue) FSepararPorMes = true;
}

void TArquivosConf::Assign(const TArquivosConf& Source) {
  // Reading through the getters copies the source's defaulted paths, not its raw empty fields.
  SetPathSalvar(Source.PathSalvar());
  SetPathSchemas(Source.PathSchemas());
  SetIniServicos(Source.IniServicos());
  Salvar = Source.Salvar;
  AdicionarLiteral = Source.AdicionarLiteral;
  SepararPorCNPJ = Source.SepararPorCNPJ;
  SepararPorIE = Source.SepararPorIE;
  SepararPorModelo = Source.SepararPorModelo;
  SepararPorAno = Source.SepararPorAno;
  // Months are set before days, so a source with days on ends with both on.
  SetSepararPorMes(Source.SepararPorMes());
  SetSepararPorDia(Source.SepararPorDia());
  DownloadDFe.Assign(Source.DownloadDFe);
  OrdenacaoPath.Clear();
  // The ordering is rebuilt item by item, so the two lists never share entries.
  for (const auto& item : Source.OrdenacaoPath) OrdenacaoPath.New().Assign(*item);
}

void TArquivosConf::SalvarEmIni(TMemIniFile& AIni) const {
  const std::string& secao = FConfiguracoes.SecaoIni;
  // Without an INI section nothing is written, and the same holds when loading.
  if (secao.empty()) return;
  // The getters fill in the default folders, so the saved paths are never left empty while a DFe
  // is present.
  AIni.WriteString(secao, "PathSalvar", PathSalvar());
  AIni.WriteString(secao, "PathSchemas", PathSchemas());
  AIni.WriteString(secao, "IniServicos", IniServicos());
  AIni.WriteBool(secao, "SalvarArq", Salvar);
  AIni.WriteBool(secao, "AdicionarLiteral", AdicionarLiteral);
  AIni.WriteBool(secao, "SepararPorCNPJ", SepararPorCNPJ);
  AIni.WriteBool(secao, "SepararPorIE", SepararPorIE);
  AIni.WriteBool(secao, "SepararPorModelo", SepararPorModelo);
  AIni.WriteBool(secao, "SepararPorAno", SepararPorAno);
  AIni.WriteBool(secao, "SepararPorMes", FSepararPorMes);
  AIni.WriteBool(secao, "SepararPorDia", FSepararPorDia);
  AIni.WriteString(secao, "Download.PathDownload", DownloadDFe.PathDownload);
  AIni.WriteBool(secao, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::CarregarDeIni(const TMemIniFile& AIni) {
  const std::string& secao = FConfiguracoes.SecaoIni;
  if (secao.empty()) return;
  // The current values serve as defaults, so a missing key keeps the setting it had.
  SetPathSalvar(AIni.ReadString(secao, "PathSalvar", PathSalvar()));
  SetPathSchemas(AIni.ReadString(secao, "PathSchemas", PathSchemas()));
  SetIniServicos(AIni.ReadString(secao, "IniServicos", IniServicos()));
  Salvar = AIni.ReadBool(secao, "SalvarArq", Salvar);
  AdicionarLiteral = AIni.ReadBool(secao, "AdicionarLiteral", AdicionarLiteral);
  SepararPorCNPJ = AIni.ReadBool(secao, "SepararPorCNPJ", SepararPorCNPJ);
  SepararPorIE = AIni.ReadBool(secao, "SepararPorIE", SepararPorIE);
  SepararPorModelo = AIni.ReadBool(secao, "SepararPorModelo", SepararPorModelo);
  SepararPorAno = AIni.ReadBool(secao, "SepararPorAno", SepararPorAno);
  // The order matters here too: SepararPorDia true forces SepararPorMes true after it is read.
  SetSepararPorMes(AIni.ReadBool(secao, "SepararPorMes", FSepararPorMes));
  SetSepararPorDia(AIni.ReadBool(secao, "SepararPorDia", FSepararPorDia));
  DownloadDFe.PathDownload = AIni.ReadString(secao, "Download.PathDownload", DownloadDFe.PathDownload);
  DownloadDFe.SepararPorNome = AIni.ReadBool(secao, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

std::string TArquivosConf::MontarPasta(const std::string& APath, const std::string& ALiteral,
                                       const std::string& CNPJ, const std::string& IE,
                                       TDateTime Data, const std::string& ModeloDescr) {
  std::string pasta = APath.empty() ? PathSalvar() : APath;

  // An empty ordering is built once from the flags and then kept. Later flag changes do not
  // reorder the levels until OrdenacaoPath is cleared.
  if (OrdenacaoPath.Count() == 0) {
    if (SepararPorCNPJ) OrdenacaoPath.New().Item = opCNPJ;
    if (SepararPorIE) OrdenacaoPath.New().Item = opIE;
    if (SepararPorModelo) OrdenacaoPath.New().Item = opModelo;
    if (SepararPorAno || FSepararPorMes || FSepararPorDia) OrdenacaoPath.New().Item = opData;
    if (AdicionarLiteral) OrdenacaoPath.New().Item = opLiteral;
  }

  TOrvDFe* dfe = FConfiguracoes.DFe();
  for (const auto& item : OrdenacaoPath) {
    switch (item->Item) {
      case opCNPJ: {
        std::string digitos = OnlyNumber(CNPJ);
        // Without a CNPJ argument, the certificate's CNPJ is used, and no level is added when
        // neither yields digits.
        if (digitos.empty() && dfe) digitos = OnlyNumber(dfe->Seguranca().CNPJDoCertificado());
        if (!digitos.empty()) AcrescentarNivel(pasta, digitos);
        break;
      }
      case opIE: {
        const std::string digitos = OnlyNumber(IE);
        if (!digitos.empty()) AcrescentarNivel(pasta, digitos);
        break;
      }
      case opModelo:
        AcrescentarNivel(pasta, ModeloDescr.empty() && dfe ? dfe->NomeModeloDFe() : ModeloDescr);
        break;
      case opData: {
        uint16_t ano = 0, mes = 0, dia = 0;
        // A zero date means now. With SepararPorAno off and months on, year and month join into
        // one level, such as "AAAAMM". A day level exists only under a month level.
        DecodeDate(Data == 0 ? Now() : Data, ano, mes, dia);
        const std::string textoAno = IntToStrZero(ano, 4), textoMes = IntToStrZero(mes, 2);
        if (SepararPorAno) AcrescentarNivel(pasta, textoAno);
        if (FSepararPorMes) {
          AcrescentarNivel(pasta, SepararPorAno ? textoMes : textoAno + textoMes);
          if (FSepararPorDia) AcrescentarNivel(pasta, IntToStrZero(dia, 2));
        }
        break;
      }
      case opLiteral:
        // The literal is skipped when the folder already ends with it, so a base already ending in
        // "Down" is not doubled.
        if (!ALiteral.empty() && !TerminaCom(pasta, ALiteral)) AcrescentarNivel(pasta, ALiteral);
        break;
      case opNenhum:
        break;
    }
  }

  // Every call makes the whole folder path, so a caller can write into the returned folder
  // directly.
  CriarPasta(pasta);
  return pasta;
}

std::string TArquivosConf::BaseDownload(const std::string& AName) {
  // An empty download path is replaced by PathSalvar and kept in the setting.
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  if (DownloadDFe.SepararPorNome && !AName.empty())
    return PathWithDelim(DownloadDFe.PathDownload) + OnlyAlphaNum(AName);
  return DownloadDFe.PathDownload;
}

std::string TArquivosConf::MontarPastaDownload(const std::string& AName, const std::string& CNPJ,
                                               const std::string& IE, TDateTime Data) {
  // "Down" appears only if the ordering holds a literal item, which the default ordering adds with
  // AdicionarLiteral.
  return MontarPasta(BaseDownload(AName), "Down", CNPJ, IE, Data, "");
}

std::string TArquivosConf::MontarPastaDownloadEvento(TTipoEventoDFe tipoEvento,
                                                     const std::string& AName,
                                                     const std::string& CNPJ,
                                                     const std::string& IE, TDateTime Data) {
  std::string pasta = MontarPasta(BaseDownload(AName), "Evento", CNPJ, IE, Data, "");
  // The event's name is one level below the folder MontarPasta returned, so the folder is created
  // again with that level.
  if (AdicionarLiteral) AcrescentarNivel(pasta, TipoEventoDFeParaNome(tipoEvento));
  CriarPasta(pasta);
  return pasta;
}

}  // namespace orv

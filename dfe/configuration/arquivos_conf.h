// dfe/configuration/arquivos_conf.h - folders of the XML files, schemas and
// services table, and how the storage folder of a document is built.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/component.h"
#include "foundation/base/object_list.h"
#include "foundation/conversions/event_kinds.h"
#include "foundation/util/date_time.h"

namespace orv {

class TConfiguracoes;
class TMemIniFile;

enum TTagOrdenacaoPath : uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

class TOrdenacaoPathItem {
 public:
  TTagOrdenacaoPath Item = opNenhum;
  // "(nenhum)", "CNPJ", "Modelo", "Data", "Literal" or "IE".
  std::string GetDisplayName() const;
  void Assign(const TOrdenacaoPathItem& Source) { Item = Source.Item; }
};

// The levels of the storage folder, in order.
class TOrdenacaoPath : public TOrvObjectList<TOrdenacaoPathItem> {};

class TDownloadConf {
 public:
  std::string PathDownload;
  bool SepararPorNome = false;
  void Assign(const TDownloadConf& Source) {
    PathDownload = Source.PathDownload;
    SepararPorNome = Source.SepararPorNome;
  }
};

class TArquivosConf : public TComponent {
 public:
  explicit TArquivosConf(TConfiguracoes& AOwner);

  // Empty reads as the program's folder + "Docs" (with an owning component);
  // the value is kept trimmed with a trailing delimiter.
  std::string PathSalvar() const;
  void SetPathSalvar(const std::string& AValue) { FPathSalvar = AValue; }
  // Likewise with "Schemas".
  std::string PathSchemas() const;
  void SetPathSchemas(const std::string& AValue) { FPathSchemas = AValue; }
  // Empty reads as the program's folder + NomeRecursoServicos + ".ini".
  std::string IniServicos() const;
  void SetIniServicos(const std::string& AValue) { FIniServicos = AValue; }

  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;

  // Clearing it also clears SepararPorDia.
  bool SepararPorMes() const { return FSepararPorMes; }
  void SetSepararPorMes(bool AValue);
  // Setting it also sets SepararPorMes.
  bool SepararPorDia() const { return FSepararPorDia; }
  void SetSepararPorDia(bool AValue);

  // Filled from the flags by the first MontarPasta when empty, then kept.
  TOrdenacaoPath OrdenacaoPath;
  TDownloadConf DownloadDFe;

  virtual void Assign(const TArquivosConf& Source);
  virtual void SalvarEmIni(TMemIniFile& AIni) const;
  virtual void CarregarDeIni(const TMemIniFile& AIni);

  // The storage folder of a document: APath (PathSalvar when empty) followed
  // by the levels of OrdenacaoPath; created when missing. A zero date means
  // now; an empty CNPJ takes the certificate's, an empty model the owning
  // component's model name.
  virtual std::string MontarPasta(const std::string& APath, const std::string& ALiteral,
                                  const std::string& CNPJ, const std::string& IE,
                                  TDateTime Data, const std::string& ModeloDescr = "");
  // Folders of downloaded documents ("Down") and downloaded events ("Evento").
  std::string MontarPastaDownload(const std::string& AName, const std::string& CNPJ,
                                  const std::string& IE, TDateTime Data);
  std::string MontarPastaDownloadEvento(TTipoEventoDFe tipoEvento, const std::string& AName,
                                        const std::string& CNPJ, const std::string& IE,
                                        TDateTime Data);

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  std::string PastaNormalizada(std::string& Valor, const char* Padrao) const;
  std::string BaseDownload(const std::string& AName);

  mutable std::string FPathSalvar, FPathSchemas, FIniServicos;
  bool FSepararPorMes = false;
  bool FSepararPorDia = false;
};

}  // namespace orv

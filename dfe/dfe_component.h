// dfe/dfe_component.h - TOrvDFe, the base of the fiscal-document components:
// it owns the configuration, the security facade and the services table,
// finds schema files, saves XML files and mails documents.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "dfe/dfe_ssl.h"
#include "foundation/base/component.h"
#include "foundation/base/log.h"
#include "foundation/base/string_list.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/dfe/component_time_zone.h"

namespace orv {

class TConfiguracoes;
class TMemIniFile;
class TOrvMail;
class TOrvIntegrador;

using TNotifyEvent = std::function<void(TComponent* Sender)>;

// Lets the program carry out a request itself.
using TOrvDFeOnTransmit = std::function<void(
    const std::string& Dados, const std::string& URL, const std::string& SoapAction,
    const std::string& MimeType, std::string& Resposta, int32_t& HTTPResultCode,
    int32_t& InternalErrorCode)>;
// Tells the program about a failed request; it may ask for a retry or mark
// the error handled.
using TOrvDFeOnTransmitError = std::function<void(
    int32_t HttpError, int32_t InternalError, const std::string& URL,
    const std::string& DadosEnviados, const std::string& SoapAction, bool& Retentar,
    bool& Tratado)>;

// The bytes SalvarArquivoXml writes for an XML: UTF-8, with its declaration
// when the text is UTF-8 already and has none.
std::string TextoDoArquivoXml(const std::string& ConteudoXML, bool ConteudoEhUTF8);

class TOrvDFe : public TOrvComponent, public TOrvDFeFusoHorario {
 public:
  explicit TOrvDFe(TComponent* AOwner = nullptr);
  ~TOrvDFe() override;

  // Links to components owned elsewhere; cleared when those are freed.
  TOrvMail* MAIL() const { return FMAIL; }
  void SetMAIL(TOrvMail* AValue);
  TOrvIntegrador* Integrador() const { return FIntegrador; }
  void SetIntegrador(TOrvIntegrador* AValue);

  // Stored for the web-service layer, which calls them.
  TOrvDFeOnTransmit OnTransmit;
  TOrvDFeOnTransmitError OnTransmitError;
  TNotifyEvent OnStatusChange;
  TOrvGravarLog OnGerarLog;

  TDFeSSL& Seguranca() const { return *FSeguranca; }
  TConfiguracoes& Configuracoes() const { return *FConfiguracoes; }
  TMemIniFile& TabelaServicos() const { return *FTabelaServicos; }

  // Names of the ".xsd" files of PastaArquivosSchema, sorted; read on the
  // first look-up and again when Arquivos.PathSchemas changes.
  TStringList ArquivosSchema;
  std::string PastaArquivosSchema;
  bool ServicosCarregados = false;
  // Between a schema's name and its version in the file names.
  std::string SeparadorVersaoSchema = "_v";

  // The facade's hook before signing.
  const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return FSeguranca->AntesDeAssinar; }
  void SetOnAntesDeAssinar(const TDFeSSLAntesDeAssinar& AValue) { FSeguranca->AntesDeAssinar = AValue; }

  // --- Schema files ---------------------------------------------------------
  // The schema a service's messages follow; empty here.
  virtual std::string NomeSchema(const std::string& Servico);
  // The text between SeparadorVersaoSchema and the following ".xsd" (or the
  // end); empty without the separator.
  virtual std::string VersaoDoNomeSchema(const std::string& NomeArquivo);
  // "4.00" for 4; empty for 0 or less.
  virtual std::string FormatarVersao(double Versao);
  // '.' or ',' as decimal separator; 0 for an empty text or not a number.
  virtual double LerVersao(const std::string& Versao);
  // Full name of the schema file of that version in Arquivos.PathSchemas:
  // the exact name, else the highest version not above the one asked for
  // (Versao then becomes it; 0 with an empty result when none). Names are
  // compared without regard to case. Version 0 asks for NomeSchema + ".xsd".
  // Raises EOrvDFeException when the folder holds no ".xsd" file.
  virtual std::string LocalizarArquivoSchema(const std::string& NomeSchema, double& Versao);

  // --- Identity of the document family (empty here) --------------------------
  virtual std::string NomeModeloDFe();
  virtual std::string NameSpaceDFe();

  // --- Services table -----------------------------------------------------
  // Fills TabelaServicos from WebServices.Params (loading those from the file
  // or the resource first when empty); with the flag set, only once.
  virtual void CarregarServicos(bool SomenteSeNaoCarregado = true);
  // The value of the service's key in the section: the exact version, else
  // the highest version not above it, else the unversioned key. Versao
  // becomes the version of the key read (0 for the unversioned one); a
  // missing section returns empty and leaves it.
  std::string LerValorDoServico(const std::string& Secao, const std::string& Servico,
                                double& Versao);
  // The section Modelo_UF_P or Modelo_UF_H, following "Usar" while it has no
  // URL; fills URL, the WSDL namespace and the SOAP action, and the version
  // settled (left as it was when none). Raises EOrvDFeException on an empty
  // model or UF, a circular redirect, a missing section or no URL.
  void LocalizarServico(const std::string& NomeModelo, const std::string& UF,
                        TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                        double& Versao, std::string& URL, std::string& Servico,
                        std::string& SoapAction);
  void LocalizarServico(const std::string& NomeModelo, const std::string& UF,
                        TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                        double& Versao, std::string& URL);
  virtual double VersaoServico(const std::string& NomeModelo, const std::string& UF,
                               TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                               double Versao);
  virtual std::string UrlServico(const std::string& NomeModelo, const std::string& UF,
                                 TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                                 double Versao);

  // --- Files, mail and errors ----------------------------------------------
  // Writes the XML as UTF-8 into the file name's own folder, else APath,
  // else Arquivos.PathSalvar, creating the folder. Failures go to
  // LevantarErro with "Erro ao salvar."; false when the log handled it.
  bool SalvarArquivoXml(const std::string& NomeArquivo, const std::string& ConteudoXML,
                        const std::string& APath = "", bool ConteudoEhUTF8 = true);
  // Mails through MAIL; raises "Componente OrvMail não associado" without it.
  // The lists and the stream may be absent.
  virtual void EnviarPorEmail(const std::string& sPara, const std::string& sAssunto,
                              const TStringList* sMensagem = nullptr,
                              const TStringList* sCC = nullptr,
                              const TStringList* Anexos = nullptr,
                              std::istream* StreamDFe = nullptr,
                              const std::string& NomeArqDFe = "",
                              const TStringList* sReplyTo = nullptr,
                              const TStringList* sBCC = nullptr);
  // Logs "ERRO: " + the message (and the exception's) through OnGerarLog and
  // raises EOrvDFeException with it unless the handler marked it handled.
  void LevantarErro(const std::string& Msg, const std::exception* E = nullptr);
  // Calls OnGerarLog for a non-empty line; Tratado starts false.
  void ChamarOnGerarLog(const std::string& Msg, bool& Tratado);

  // The time zone of the issuer (AgoraNoFusoDoComponente).
  const TTimeZoneConf& TimeZoneConfDoComponente() const override;
  std::string UFDoComponente() const override;

 protected:
  // For derived components: creates no configuration. A constructor reaches
  // only its own class's overrides, so the derived constructor calls
  // CriarConfiguracaoEServicos at its end, which creates its configuration
  // (CriarConfiguracoes), loads the facade from it and binds the services
  // table.
  struct TSemConfiguracao {};
  TOrvDFe(TComponent* AOwner, TSemConfiguracao);
  void CriarConfiguracaoEServicos();

  // A new configuration owned by this component.
  virtual TConfiguracoes* CriarConfiguracoes();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void LerServicoDaSecao(const std::string& Secao, const std::string& NomeServico,
                         double Versao, double& VersaoAtual, std::string& URL,
                         std::string& Servico, std::string& SoapAction);

  TOrvMail* FMAIL = nullptr;
  TOrvIntegrador* FIntegrador = nullptr;
  std::unique_ptr<TDFeSSL> FSeguranca;
  TConfiguracoes* FConfiguracoes = nullptr;  // owned through TComponent
  std::unique_ptr<TMemIniFile> FTabelaServicos;
};

}  // namespace orv

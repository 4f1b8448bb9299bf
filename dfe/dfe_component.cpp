// dfe/dfe_component.cpp
#include "dfe/dfe_component.h"

#include <filesystem>
#include <sstream>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/geral_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/integrator/orv_integrador.h"
#include "dfe/mail/orv_mail.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/xml_html_text.h"

namespace orv {

// Here the virtual CriarConfiguracoes resolves to TOrvDFe's own version, so this constructor
// always builds a plain TConfiguracoes.
TOrvDFe::TOrvDFe(TComponent* AOwner) : TOrvDFe(AOwner, TSemConfiguracao{}) {
  CriarConfiguracaoEServicos();
}

// The facade exists before any configuration, because CriarConfiguracaoEServicos copies settings
// into it; FConfiguracoes stays null until that call.
TOrvDFe::TOrvDFe(TComponent* AOwner, TSemConfiguracao)
    : TOrvComponent(AOwner), FSeguranca(std::make_unique<TDFeSSL>()) {}

TOrvDFe::~TOrvDFe() {
  FSeguranca.reset();
  delete FConfiguracoes;
  FConfiguracoes = nullptr;
  FTabelaServicos.reset();
}

// Copies the certificate, proxy, time-out and library settings into the facade once; later proxy,
// time-out and SSL-type changes reach it through the TWebServicesConf setters, but certificate and
// library settings are not forwarded from here.
void TOrvDFe::CriarConfiguracaoEServicos() {
  FConfiguracoes = CriarConfiguracoes();
  FConfiguracoes->Name = "Configuracoes";

  const TCertificadosConf& certificados = FConfiguracoes->Certificados();
  const TWebServicesConf& ws = FConfiguracoes->WebServices();
  const TGeralConf& geral = FConfiguracoes->Geral();
  TDFeSSL& ssl = *FSeguranca;
  ssl.SetURLPFX(certificados.URLPFX());
  ssl.SetArquivoPFX(certificados.ArquivoPFX());
  ssl.SetDadosPFX(certificados.DadosPFX());
  ssl.NameSpaceURI = NameSpaceDFe();
  ssl.SetNumeroSerie(certificados.NumeroSerie());
  ssl.SetSenha(certificados.Senha());
  ssl.ProxyHost = ws.ProxyHost();
  ssl.ProxyPass = ws.ProxyPass();
  ssl.ProxyPort = ws.ProxyPort();
  ssl.ProxyUser = ws.ProxyUser();
  ssl.TimeOut = ws.TimeOut();
  ssl.TimeOutPorThread = ws.TimeOutPorThread();
  ssl.SetSSLCryptLib(geral.SSLCryptLib());
  ssl.SetSSLHttpLib(geral.SSLHttpLib());
  ssl.SetSSLXmlSignLib(geral.SSLXmlSignLib());

  // The services table is bound to the IniServicos name as it is at this moment, and the loaded
  // flag is cleared so the table counts as not yet filled.
  FTabelaServicos = std::make_unique<TMemIniFile>(FConfiguracoes->Arquivos().IniServicos());
  ServicosCarregados = false;
}

TConfiguracoes* TOrvDFe::CriarConfiguracoes() { return new TConfiguracoes(this); }

// Moves the free notification from the old component to the new one, so Notification can clear the
// link when the linked component is freed; passing the current pointer again does nothing.
void TOrvDFe::SetMAIL(TOrvMail* AValue) {
  if (AValue == FMAIL) return;
  if (FMAIL) RemoveFreeNotification(FMAIL);
  FMAIL = AValue;
  if (FMAIL) FreeNotification(FMAIL);
}

void TOrvDFe::SetIntegrador(TOrvIntegrador* AValue) {
  if (AValue == FIntegrador) return;
  if (FIntegrador) RemoveFreeNotification(FIntegrador);
  FIntegrador = AValue;
  if (FIntegrador) FreeNotification(FIntegrador);
}

// The base class handles the notification first; only removals matter here, and each removal
// clears at most one of the two links.
void TOrvDFe::Notification(TComponent* AComponent, TOperation Operation) {
  TOrvComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // By identity: while a component is being freed it is no longer of its
  // own type, and only the linked one may clear the link.
  if (FMAIL && AComponent == FMAIL)
    FMAIL = nullptr;
  else if (FIntegrador && AComponent == FIntegrador)
    FIntegrador = nullptr;
}

std::string TOrvDFe::NomeModeloDFe() { return ""; }
std::string TOrvDFe::NameSpaceDFe() { return ""; }

const TTimeZoneConf& TOrvDFe::TimeZoneConfDoComponente() const {
  return FConfiguracoes->WebServices().TimeZoneConf;
}

std::string TOrvDFe::UFDoComponente() const { return FConfiguracoes->WebServices().UF(); }

// Every occurrence of the six-character marker "<-><->" is cut out before the encoding is settled.
std::string TextoDoArquivoXml(const std::string& ConteudoXML, bool ConteudoEhUTF8) {
  std::string conteudo = ConteudoXML;
  for (size_t p; (p = conteudo.find("<-><->")) != std::string::npos;) conteudo.erase(p, 6);
  // UTF-8 text without a declaration gets CUTF8DeclaracaoXML prepended and skips conversion; all
  // other text, including UTF-8 that already declares itself, goes through ConverteXMLtoUTF8.
  if (ConteudoEhUTF8 && !DeclaracaoXMLemUTF8(conteudo)) return CUTF8DeclaracaoXML + conteudo;
  return ConverteXMLtoUTF8(conteudo);
}

// For example "out/nfe.xml" splits into folder "out/" and name "nfe.xml", while a bare "nfe.xml"
// with an empty APath goes to PathSalvar; a name ending in a slash has no file part and is
// rejected.
bool TOrvDFe::SalvarArquivoXml(const std::string& NomeArquivo, const std::string& ConteudoXML,
                               const std::string& APath, bool ConteudoEhUTF8) {
  try {
    const size_t barra = NomeArquivo.find_last_of("/\\");
    const std::string nome = barra == std::string::npos ? NomeArquivo : NomeArquivo.substr(barra + 1);
    if (nome.empty()) throw EOrvDFeException("Nome de arquivo não informado");

    std::string pasta = barra == std::string::npos ? "" : NomeArquivo.substr(0, barra + 1);
    if (pasta.empty()) pasta = APath;
    if (pasta.empty()) pasta = FConfiguracoes->Arquivos().PathSalvar();
    pasta = PathWithDelim(pasta);

    const std::string conteudo = TextoDoArquivoXml(ConteudoXML, ConteudoEhUTF8);
    // The folder is created only when a path was found; if it cannot be created, the exception is
    // caught below.
    if (!pasta.empty()) std::filesystem::create_directories(pasta);
    // Written whole, each write waits for the disk: a file that already
    // holds these bytes is left as it is.
    if (!ArquivoComConteudo(pasta + nome, conteudo)) GravarTextoNoArquivo(pasta + nome, conteudo);
    return true;
  } catch (const std::exception& e) {
    LevantarErro("Erro ao salvar.", &e);
    return false;
  }
}

void TOrvDFe::EnviarPorEmail(const std::string& sPara, const std::string& sAssunto,
                             const TStringList* sMensagem, const TStringList* sCC,
                             const TStringList* Anexos, std::istream* StreamDFe,
                             const std::string& NomeArqDFe, const TStringList* sReplyTo,
                             const TStringList* sBCC) {
  // Checked before Clear, so a missing link changes nothing.
  if (!FMAIL) throw EOrvDFeException("Componente OrvMail não associado");
  constexpr uint8_t kAnexo = 0;  // disposition "attachment"

  FMAIL->Clear();  // also empties the attachments
  FMAIL->AddRecipient(sPara, "");
  FMAIL->Subject = sAssunto;
  // The message text is sent twice, as HTML and with its tags stripped as plain text; without a
  // message neither body is set.
  if (sMensagem) {
    FMAIL->HtmlText.SetText(sMensagem->Text());
    FMAIL->PlainText.SetText(StripHTML(sMensagem->Text()));
  }
  if (StreamDFe) FMAIL->AttachStream(StreamDFe, NomeArqDFe, kAnexo);
  if (Anexos)
    for (const std::string& arquivo : Anexos->Strings) FMAIL->AttachFile(arquivo, "", kAnexo);
  if (sCC)
    for (const std::string& endereco : sCC->Strings) FMAIL->AddCopyRecipient(endereco, "");
  if (sBCC)
    for (const std::string& endereco : sBCC->Strings) FMAIL->AddBlindCopyRecipient(endereco);
  if (sReplyTo)
    for (const std::string& endereco : sReplyTo->Strings) FMAIL->AddReplyAddress(endereco, "");
  FMAIL->DeliverMessage();
}

// The exception's text joins the message on a new line, e.g. "Erro ao salvar." followed by a
// newline and the text of what().
void TOrvDFe::LevantarErro(const std::string& Msg, const std::exception* E) {
  std::string texto = Msg;
  if (E) texto += std::string("\n") + E->what();
  bool tratado = false;
  ChamarOnGerarLog("ERRO: " + texto, tratado);
  if (!tratado) throw EOrvDFeException(texto);
}

// Tratado is reset even when nothing is called, so LevantarErro raises whenever OnGerarLog is
// unset or the line is empty.
void TOrvDFe::ChamarOnGerarLog(const std::string& Msg, bool& Tratado) {
  Tratado = false;
  if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

}  // namespace orv

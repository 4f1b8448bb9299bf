// nfe/services/component/orv_nfe.cpp
#include "nfe/services/component/orv_nfe.h"

#include "dfe/configuration/resp_tec_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "nfe/services/aggregate/web_services.h"
#include "nfe/services/component/danfe_report.h"
#include "nfe/services/events/carta_correcao.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/qrcode/nfce_qrcode.h"
#include "nfe/services/voiding/inut_nfe.h"

namespace orv {

// The base is built without a configuration, and CriarConfiguracaoEServicos runs here, where
// virtual calls reach this class's overrides such as CriarConfiguracoes.
TOrvNFe::TOrvNFe(TComponent* AOwner) : TOrvDFe(AOwner, TSemConfiguracao{}) {
  CriarConfiguracaoEServicos();
  FListaNotas = std::make_unique<TNotasFiscais>(this);
  FCorrecao = std::make_unique<TCartaCorrecao>();
  FEventos = std::make_unique<TEventoNFe>();
  FInutilizacao = std::make_unique<TinutNFe>();
  // The services take the note list and the events by reference, so both must exist before this
  // line.
  FServicos = std::make_unique<TWebServices>(this, *FListaNotas, *FEventos);
}

// In the order they were made, all before the configuration they read (the
// base's); the services keep the notes and the events only to use them in a
// call.
TOrvNFe::~TOrvNFe() {
  FListaNotas.reset();
  FCorrecao.reset();
  FEventos.reset();
  FInutilizacao.reset();
  FServicos.reset();
}

// The configuration is the NF-e kind, with this component as its owner; Configuracoes() casts to
// TConfiguracoesNFe on the strength of this.
TConfiguracoes* TOrvNFe::CriarConfiguracoes() { return new TConfiguracoesNFe(this); }

TImpressoraDANFe* TOrvNFe::DANFE() const { return FDANFE; }

void TOrvNFe::SetDANFE(TRelatorioDANFe* AValue) {
  if (AValue == FDANFE) return;
  TRelatorioDANFe* anterior = FDANFE;
  // The old report's freeing must no longer reach Notification, where it would clear the new link.
  if (anterior) RemoveFreeNotification(anterior);
  // FDANFE is set before either report is told, so any call back into this method sees the new
  // value.
  FDANFE = AValue;
  if (anterior && anterior->OrvNFe()) anterior->SetOrvNFe(nullptr);
  if (AValue) {
    // When the bound report is freed, Notification receives opRemove and drops FDANFE, which is
    // not owned.
    AValue->FreeNotification(this);
    AValue->SetOrvNFe(this);
  }
}

void TOrvNFe::Notification(TComponent* AComponent, TOperation Operation) {
  // The base handles the notification first; only then is the DANFe link checked.
  TOrvDFe::Notification(AComponent, Operation);
  // A component being freed has lost its derived type already: compare the
  // address.
  if (Operation == opRemove && FDANFE && AComponent == static_cast<TComponent*>(FDANFE))
    FDANFE = nullptr;
}

TConfiguracoesNotas TOrvNFe::ConfiguracoesNotas() const {
  const TConfiguracoesNFe& conf = Configuracoes();
  const TGeralConfNFe& geral = conf.Geral();
  const TArquivosConfNFe& arquivos = conf.Arquivos();
  const TWebServicesConf& ws = conf.WebServices();
  // The result is a copy by value, so the note list sees later changes to the configuration only
  // when it asks again.
  TConfiguracoesNotas c;
  c.Geral.ModeloDF = geral.ModeloDF();
  c.Geral.VersaoDF = geral.VersaoDF;
  c.Geral.FormaEmissao = geral.FormaEmissao;
  c.Geral.FormatoAlerta = geral.FormatoAlerta();
  c.Geral.RetirarAcentos = geral.RetirarAcentos;
  c.Geral.RetirarEspacos = geral.RetirarEspacos;
  c.Geral.IdentarXML = geral.IdentarXML;
  c.Geral.ExibirErroSchema = geral.ExibirErroSchema;
  c.Geral.CamposFatObrigatorios = geral.CamposFatObrigatorios;
  c.Geral.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
  c.Geral.ForcarGerarTagRejeicao906 = geral.ForcarGerarTagRejeicao906;
  c.Arquivos.Salvar = arquivos.Salvar;
  c.Arquivos.SalvarApenasNFeProcessadas = arquivos.SalvarApenasNFeProcessadas;
  c.Arquivos.EmissaoPathNFe = arquivos.EmissaoPathNFe;
  c.Arquivos.NormatizarMunicipios = arquivos.NormatizarMunicipios;
  c.Arquivos.PathArquivoMunicipios = arquivos.PathArquivoMunicipios;
  c.WebServices.UFCodigo = ws.UFCodigo();
  c.WebServices.Ambiente = ws.Ambiente;
  c.WebServices.QuebradeLinha = ws.QuebradeLinha;
  // The time-zone settings are copied with Assign rather than shared with the configuration.
  c.WebServices.TimeZoneConf.Assign(&ws.TimeZoneConf);
  c.RespTec.IdCSRT = conf.RespTec().IdCSRT();
  c.RespTec.CSRT = conf.RespTec().CSRT();
  return c;
}

std::string TOrvNFe::CaminhoNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE,
                                int32_t Modelo) {
  return Configuracoes().Arquivos().CaminhoNFe(Data, CNPJ, IE, Modelo);
}

void TOrvNFe::DefinirStatus(uint8_t AStatus) {
  // Setting the same code again does not fire OnStatusChange.
  if (AStatus == FStatus) return;
  FStatus = AStatus;
  if (OnStatusChange) OnStatusChange(this);
}

std::string TOrvNFe::NomeSchema(const std::string& Servico) {
  bool ok = false;
  const TLayOut layout = ServicoParaLayOut(ok, Servico);
  // A service name that ServicoParaLayOut does not know gives an empty schema name.
  if (!ok) return "";
  return SchemaNFeParaNome(LayOutParaSchemaNFe(layout));
}

std::string TOrvNFe::NomeModeloDFe() {
  return Configuracoes().Geral().ModeloDF() == moNFCe ? "NFCe" : "NFe";
}

std::string TOrvNFe::NameSpaceDFe() { return "http://www.portalfiscal.inf.br/nfe"; }

void TOrvNFe::EnviarPorEmail(const std::string& sPara, const std::string& sAssunto,
                             const TStringList* sMensagem, const TStringList* sCC,
                             const TStringList* Anexos, std::istream* StreamDFe,
                             const std::string& NomeArqDFe, const TStringList* sReplyTo,
                             const TStringList* sBCC) {
  // Status 9 holds while the mail is sent; it returns to 0 after success and also after an
  // exception, which is then rethrown.
  DefinirStatus(9);
  try {
    TOrvDFe::EnviarPorEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamDFe, NomeArqDFe,
                            sReplyTo, sBCC);
  } catch (...) {
    DefinirStatus(0);
    throw;
  }
  DefinirStatus(0);
}

bool TOrvNFe::CStatIndicaCancelamento(int32_t CStat) {
  return CStat == 101 || CStat == 135 || CStat == 151 || CStat == 155;
}

std::string TOrvNFe::ArquivoSchemaDoLayout(TLayOut Layout, double Versao) {
  const std::string nome = NomeSchema(LayOutParaServico(Layout));
  // A layout whose service has no schema name skips the file lookup and gives empty.
  if (nome.empty()) return "";
  return LocalizarArquivoSchema(nome, Versao);
}

std::string TOrvNFe::ArquivoSchemaEvento(TSchemaNFe Schema, double Versao) {
  if (Versao == 0) return "";
  // The file name is the schemas folder, the event's id, the model name only for EPEC, then "_v",
  // the formatted version and ".xsd".
  return Configuracoes().Arquivos().PathSchemas() + SchemaNFeParaIdEvento(Schema) +
         (Schema == schEnvEPEC ? NomeModeloDFe() : "") + "_v" + FormatarVersao(Versao) + ".xsd";
}

std::string TOrvNFe::VersaoServicoTexto(TLayOut Layout) {
  const TConfiguracoesNFe& conf = Configuracoes();
  // The services table is keyed by the state's letters, not its IBGE code.
  const double versao =
      VersaoServico(NomeModeloDFe(), conf.WebServices().UF(), conf.WebServices().Ambiente,
                    LayOutParaServico(Layout), VersaoDFParaNumero(conf.Geral().VersaoDF));
  return FormatarVersao(versao);
}

void TOrvNFe::LocalizarServicoNFe(TLayOut Layout, double& Versao, std::string& URL,
                                  std::string& Servico, std::string& SoapAction) {
  const TConfiguracoesNFe& conf = Configuracoes();
  std::string autorizador;
  // SVC-AN and SVC-RS contingency send to those authorisers; every other emission form uses the
  // configured state's letters.
  switch (conf.Geral().FormaEmissao) {
    case teSVCAN: autorizador = "SVC-AN"; break;
    case teSVCRS: autorizador = "SVC-RS"; break;
    default: autorizador = conf.WebServices().UF(); break;
  }
  Versao = VersaoDFParaNumero(conf.Geral().VersaoDF);
  // The outputs are cleared first, so nothing from a previous call remains in them.
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  LocalizarServico(NomeModeloDFe(), autorizador, conf.WebServices().Ambiente,
                   LayOutParaServico(Layout), Versao, URL, Servico, SoapAction);
}

std::string TOrvNFe::UrlNFCe(int32_t CUF, TpcnTipoAmbiente TipoAmbiente, double VersaoNFe,
                             const std::string& Chave) {
  bool ok = false;
  // The layout version picks, with the configured QR-code version, the QR-code version whose URL
  // is looked up; the ok flag is not read.
  const TpcnVersaoDF versaoDF = NumeroParaVersaoDF(ok, VersaoNFe);
  const TpcnVersaoQrCode versaoQR =
      VersaoQRCodeEfetiva(Configuracoes().Geral().VersaoQRCode, versaoDF);
  return UrlServico("NFCe", CodigoUFparaUF(CUF), TipoAmbiente, Chave,
                    VersaoQrCodeParaNumero(versaoQR));
}

std::string TOrvNFe::EnderecoConsultaNFCe(int32_t CUF, TpcnTipoAmbiente TipoAmbiente,
                                          double Versao) {
  // The consultation page is the table entry under the key "URL-ConsultaNFCe".
  return UrlNFCe(CUF, TipoAmbiente, Versao, "URL-ConsultaNFCe");
}

std::string TOrvNFe::MontarURLQRCode(int32_t CUF, TpcnTipoAmbiente TipoAmbiente,
                                     const std::string& ChaveNFe, const std::string& Destinatario,
                                     TDateTime DataHoraEmissao, Currency ValorTotalNF,
                                     Currency ValorTotalICMS, const std::string& DigestValue,
                                     double VersaoNFe) {
  bool ok = false;
  const TGeralConfNFe& geral = Configuracoes().Geral();
  TDadosQRCode dados;
  dados.URLBase = UrlNFCe(CUF, TipoAmbiente, VersaoNFe, "URL-QRCode");
  // The QR-code version is worked out as UrlNFCe works it out, so the text and its base URL use
  // the same version.
  dados.Versao = VersaoQRCodeEfetiva(geral.VersaoQRCode, NumeroParaVersaoDF(ok, VersaoNFe));
  dados.CUF = CUF;
  dados.Ambiente = TipoAmbiente;
  dados.Chave = ChaveNFe;
  dados.Destinatario = Destinatario;
  dados.DataHoraEmissao = DataHoraEmissao;
  dados.vNF = ValorTotalNF;
  dados.vICMS = ValorTotalICMS;
  dados.DigestValue = DigestValue;
  // The CSC and its id come from the general configuration and not from the caller.
  dados.IdCSC = geral.IdCSC();
  dados.CSC = geral.CSC();
  return MontarTextoQRCode(dados);
}

}  // namespace orv

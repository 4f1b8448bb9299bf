// nfe/document/notes/nota_fiscal.cpp - a note's generation, signing, schema
// check, loading and printing.
#include "nfe/document/notes/nota_fiscal.h"

#include "dfe/certificate_data.h"
#include "dfe/dfe_ssl.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/dfe/dfe_xml_text.h"
#include "foundation/dfe/signature_template.h"
#include "foundation/util/date_time.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/danfe_printer.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/rules/business_rules.h"
#include "nfe/document/rules/note_rules_context.h"

namespace orv {

namespace {

constexpr int32_t kCodigoPaisBrasil = 1058;

// Goes back from the numeric model to the enumeration through its text; the success flag is not
// consulted.
TpcnModeloDF ModeloDoCodigo(int32_t mod) {
  bool ok;
  return CodigoParaModeloDF(ok, std::to_string(mod));
}

// Same round trip for the version; its success flag is likewise not consulted.
TpcnVersaoDF VersaoDoNumero(double versao) {
  bool ok;
  return NumeroParaVersaoDF(ok, versao);
}

}  // namespace

// The fixed presets come first and the settings-driven ones after; tpImp is overwritten only when
// a report is bound, otherwise it keeps TIde's default.
NotaFiscal::NotaFiscal(TNotasFiscais& Colecao) : FColecao(Colecao) {
  NFe.ide.tpNF = tnSaida;
  NFe.ide.indPag = ipVista;
  NFe.ide.verProc = "OrvNFe";
  NFe.emit.enderEmit.xPais = "BRASIL";
  NFe.emit.enderEmit.cPais = kCodigoPaisBrasil;
  NFe.emit.enderEmit.nro = "SEM NUMERO";
  NFe.dest.enderDest.xPais = "BRASIL";
  NFe.dest.enderDest.cPais = kCodigoPaisBrasil;

  const TConfiguracoesNotas cfg = Dono().ConfiguracoesNotas();
  NFe.ide.mod = std::stoi(ModeloDFParaCodigo(cfg.Geral.ModeloDF));
  NFe.infNFe.versao = VersaoDFParaNumero(cfg.Geral.VersaoDF);
  NFe.ide.tpAmb = cfg.WebServices.Ambiente;
  NFe.ide.tpEmis = cfg.Geral.FormaEmissao;
  if (TImpressoraDANFe* danfe = Dono().DANFE()) NFe.ide.tpImp = danfe->TipoDANFE();
}

TDonoNotasFiscais& NotaFiscal::Dono() const { return FColecao.Dono(); }

// The Id is captured before writing because AssumirXmlEscrito compares it with the Id after the
// write to decide whether the file name moves.
std::string NotaFiscal::RegerarXml() {
  const std::string idAnterior = NFe.infNFe.Id;
  const TConfiguracoesNotas cfg = Dono().ConfiguracoesNotas();
  // Every writer option is copied from a fresh settings snapshot on each call, so a change to the
  // owner's settings shows in the next generation.
  TGeradorOpcoes& gerador = NFeW.Gerador.Opcoes;
  gerador.FormatoAlerta = cfg.Geral.FormatoAlerta;
  gerador.RetirarAcentos = cfg.Geral.RetirarAcentos;
  gerador.RetirarEspacos = cfg.Geral.RetirarEspacos;
  gerador.IdentarXML = cfg.Geral.IdentarXML;
  gerador.QuebraLinha = cfg.WebServices.QuebradeLinha;
  NFeW.Opcoes.NormatizarMunicipios = cfg.Arquivos.NormatizarMunicipios;
  NFeW.Opcoes.PathArquivoMunicipios = cfg.Arquivos.PathArquivoMunicipios;
  NFeW.Opcoes.CamposFatObrigatorios = cfg.Geral.CamposFatObrigatorios;
  NFeW.Opcoes.ForcarGerarTagRejeicao938 = cfg.Geral.ForcarGerarTagRejeicao938;
  NFeW.Opcoes.ForcarGerarTagRejeicao906 = cfg.Geral.ForcarGerarTagRejeicao906;
  NFeW.Opcoes.GerarTXTSimultaneamente = false;
  TimeZoneConfCompartilhado().Assign(&cfg.WebServices.TimeZoneConf);
  NFeW.IdCSRT = cfg.RespTec.IdCSRT;
  NFeW.CSRT = cfg.RespTec.CSRT;

  NFeW.WriteNFeXml();
  return AssumirXmlEscrito(idAnterior);
}

std::string NotaFiscal::AssumirXmlEscrito(const std::string& IdAnterior) {
  AtribuirXmlOriginal(NFeW.Gerador.ArquivoFormatoXML);

  // A note saved under its key's name follows a new key in the same folder.
  if (!NomeArquivo.empty() && NFe.infNFe.Id != IdAnterior) {
    // Keeps the folder with its delimiter: for dir/old-nfe.xml, barra points at the slash, substr
    // gives dir/, and the path becomes dir/ plus the new default name; a name without a folder
    // gets the default folder.
    const size_t barra = NomeArquivo.find_last_of("/\\");
    NomeArquivo = CaminhoCompletoArquivo(
        "", barra == std::string::npos ? "" : NomeArquivo.substr(0, barra + 1));
  }
  Alertas = NFeW.Gerador.ListaDeAlertas.Text();
  return XmlOriginal;
}

void NotaFiscal::AtribuirXmlOriginal(const std::string& XML) {
  // A declaration that does not name UTF-8 is replaced, not kept behind the
  // new one: a second declaration would make the note unreadable.
  XmlOriginal = DeclaracaoXMLemUTF8(XML) ? XML : ConverteXMLtoUTF8(RemoverDeclaracaoXML(XML));
  // Clearing XmlAssinado when the text has no signature is what makes LerXmlAssinado sign again.
  XmlAssinado = XmlContemAssinatura(XmlOriginal) ? XmlOriginal : "";
}

void NotaFiscal::AssinarNota() {
  TDFeSSL& ssl = Dono().SSL();
  if (!ssl.AntesDeAssinar) ssl.ConferirCNPJComCertificado(NFe.emit.CNPJCPF);

  // The snapshot is taken before RegerarXml, which resets XmlAssinado through AtribuirXmlOriginal;
  // AssinaturaEmDia needs both the old value and the regenerated one.
  const std::string assinadoAntes = XmlAssinado;
  const std::string xml = ConverteXMLtoUTF8(RegerarXml());
  if (!AssinaturaEmDia(assinadoAntes)) {
    XmlAssinado = ssl.AssinarXml(xml, "NFe", "infNFe");
    XmlOriginal = XmlAssinado;
    // Reading the signed text back fills NFe.Signature, and the QR code is built next from its
    // DigestValue.
    NFeR.Leitor.Arquivo = XmlAssinado;
    NFeR.LerSignature();
    if (NFe.ide.mod == 65) {
      MontarGrupoQRCode();
      // The supplement lies outside the signed element, whose text is kept
      // as written; the signature read back is written again unchanged.
      NFeW.ReescreverAposInfNFe();
      AssumirXmlEscrito(NFe.infNFe.Id);
    }
  }

  const TConfiguracoesNotas cfg = Dono().ConfiguracoesNotas();
  // The file is saved only when saving is on and not limited to processed notes; with no name yet,
  // the default path is used without being stored in NomeArquivo.
  if (cfg.Arquivos.Salvar && !cfg.Arquivos.SalvarApenasNFeProcessadas)
    Dono().SalvarArquivoXml(NomeArquivo.empty() ? CaminhoCompletoArquivo() : NomeArquivo,
                            XmlAssinado, "", true);
}

void NotaFiscal::MontarGrupoQRCode() {
  // A trimmed foreign id wins over the digits of CNPJCPF; for example, idEstrangeiro "  X9 " gives
  // "X9", and an all-blank one falls back to the CNPJ/CPF digits.
  const std::string destinatario = !Trim(NFe.dest.idEstrangeiro).empty()
                                       ? Trim(NFe.dest.idEstrangeiro)
                                       : OnlyNumber(NFe.dest.CNPJCPF);
  NFe.infNFeSupl.qrCode = Dono().MontarURLQRCode(
      NFe.ide.cUF, NFe.ide.tpAmb, OnlyNumber(NFe.infNFe.Id), destinatario, NFe.ide.dhEmi,
      NFe.total.ICMSTot.vNF, NFe.total.ICMSTot.vICMS, NFe.Signature.DigestValue,
      NFe.infNFe.versao);
  // Below version 4.00 urlChave is not touched, so it keeps whatever it held.
  if (NFe.infNFe.versao >= 4.00)
    NFe.infNFeSupl.urlChave =
        Dono().EnderecoConsultaNFCe(NFe.ide.cUF, NFe.ide.tpAmb, NFe.infNFe.versao);
}

bool NotaFiscal::AssinaturaEmDia(const std::string& AssinadoAntes) {
  TDFeSSL& ssl = Dono().SSL();
  // A hook before signing signs on its own terms.
  if (ssl.AntesDeAssinar || AssinadoAntes.empty() || XmlAssinado != AssinadoAntes) return false;
  // Past this point the regenerated text equals the old signed text, so only the certificate and,
  // for model 65, the QR group can differ.
  ssl.CarregarCertificadoSeNecessario();
  if (NFe.Signature.X509Certificate != ssl.DadosCertificado().CertificadoBase64) return false;
  if (NFe.ide.mod != 65) return true;
  // The QR code holds the CSC of the settings, which may have changed.
  const TinfNFeSupl suplemento = NFe.infNFeSupl;
  // The rebuild stays in the model even when it differs; AssinarNota then signs and rebuilds it
  // once more.
  MontarGrupoQRCode();
  return NFe.infNFeSupl.qrCode == suplemento.qrCode &&
         NFe.infNFeSupl.urlChave == suplemento.urlChave;
}

std::string NotaFiscal::LerXmlAssinado() {
  if (XmlAssinado.empty()) AssinarNota();
  return XmlAssinado;
}

void NotaFiscal::ValidarContraSchema() {
  const std::string xml = XmlAssinado.empty() ? XmlOriginal : XmlAssinado;
  // Version and model go back to enumerations here to choose between the authorisation schema and
  // the reception schema.
  const TLayOut layout = TDonoNotasFiscais::UsaLayoutAutorizacao(
                             VersaoDoNumero(NFe.infNFe.versao), ModeloDoCodigo(NFe.ide.mod),
                             NFe.ide.cUF)
                             ? LayNfeAutorizacao
                             : LayNfeRecepcao;
  // Only the NFe element is isolated, so a text wrapped in nfeProc is checked against the NFe
  // schema alone; an empty result is reported without calling the validator.
  const std::string nfe = IsolarElementoComNamespace(xml, "NFe", nfereader::kNamespaceNFe);
  std::string erro;
  bool ok = false;
  if (nfe.empty()) {
    erro = "NFe não encontrada no XML";
  } else {
    const std::string schema = Dono().ArquivoSchemaDoLayout(layout, NFe.infNFe.versao);
    ok = Dono().SSL().ValidarXmlComSchema(nfe, schema, erro);
  }
  if (ok) return;
  // The short message names the note number and the writer's alerts; the full one adds the
  // validator's text, and ExibirErroSchema picks which one is thrown.
  ErroValidacao = "Falha na validação dos dados da nota: " + std::to_string(NFe.ide.nNF) +
                  "\r\n" + Alertas;
  ErroValidacaoCompleto = ErroValidacao + "\r\n" + erro;
  throw EOrvNFeException(Dono().ConfiguracoesNotas().Geral.ExibirErroSchema
                             ? ErroValidacaoCompleto
                             : ErroValidacao);
}

bool NotaFiscal::LerXmlDaNota(const std::string& XML) {
  // XmlOriginal gets the UTF-8 form, while the reader is given the text unconverted.
  AtribuirXmlOriginal(XML);
  // The text is handed over as it came: the reader parses it as XML and
  // decodes each value once, namespaces included.
  NFeR.Leitor.Arquivo = XML;
  NFeR.ReadNFeXml();
  return true;
}

std::string NotaFiscal::NomeArquivoPadrao() {
  const std::string chave = ChaveSomenteDigitos();
  if (chave.empty()) throw EOrvNFeException("ID Inválido. Impossível Salvar XML");
  return chave + "-nfe.xml";
}

std::string NotaFiscal::PastaPadrao() {
  const TConfiguracoesNotas cfg = Dono().ConfiguracoesNotas();
  // With EmissaoPathNFe the folder follows the emission date, otherwise the current date.
  const TDateTime data = cfg.Arquivos.EmissaoPathNFe ? NFe.ide.dhEmi : Now();
  return PathWithDelim(Dono().CaminhoNFe(data, NFe.emit.CNPJCPF, NFe.emit.IE, NFe.ide.mod));
}

std::string NotaFiscal::CaminhoCompletoArquivo(const std::string& NomeArq,
                                              const std::string& Pasta) {
  const std::string nome = NomeArq.empty() ? NomeArquivoPadrao() : NomeArq;
  // For example, ("a.xml", "") gives PastaPadrao() + "a.xml", while "d/a.xml" is returned as it is
  // and Pasta is ignored.
  if (nome.find_last_of("/\\") != std::string::npos) return nome;
  return (Pasta.empty() ? PastaPadrao() : PathWithDelim(Pasta)) + nome;
}

bool NotaFiscal::SalvarXmlEmArquivo(const std::string& NomeArq, const std::string& Pasta) {
  // The XML is generated only when nothing is held yet, so a signed note is saved with its
  // signature.
  if (XmlOriginal.empty()) RegerarXml();
  NomeArquivo = CaminhoCompletoArquivo(NomeArq, Pasta);
  return Dono().SalvarArquivoXml(NomeArquivo, XmlOriginal, "", true);
}

bool NotaFiscal::VerificarRegrasRejeicao() {
  ErroRegrasNegocio = VerificarRegrasNegocio(
      NFe, ContextoRegrasDasNotas(Dono().ConfiguracoesNotas(), ConferirChave()));
  return ErroRegrasNegocio.empty();
}

bool NotaFiscal::ConferirChave() {
  uint16_t ano, mes, dia;
  DecodeDate(NFe.ide.dhEmi, ano, mes, dia);
  std::string documento = OnlyNumber(NFe.emit.CNPJCPF);
  // A CPF of 11 digits is padded with three leading zeros to reach 14.
  if (documento.size() < 14) documento.insert(0, 14 - documento.size(), '0');
  // A negative numeric code stands for the code 0, as in the key builder.
  const std::string montada =
      NumeroComZerosFixos(NFe.ide.cUF, 2) + NumeroComZerosFixos(ano % 100, 2) +
      NumeroComZerosFixos(mes, 2) + documento + NumeroComZerosFixos(NFe.ide.mod, 2) +
      NumeroComZerosFixos(NFe.ide.serie, 3) + NumeroComZerosFixos(NFe.ide.nNF, 9) +
      TipoEmissaoParaCodigo(NFe.ide.tpEmis) +
      NumeroComZerosFixos(NFe.ide.cNF < 0 ? 0 : NFe.ide.cNF, 8);
  // With a one-character emission code the parts add up to 2+2+2+14+2+3+9+1+8 = 43 digits; a key
  // with fewer digits yields a shorter substring and fails the comparison.
  return ChaveSomenteDigitos().substr(0, 43) == montada;
}

std::string NotaFiscal::ChaveSomenteDigitos() const { return OnlyNumber(NFe.infNFe.Id); }

// EstaConfirmada and EstaProcessada both test the protocol's cStat against the same two codes, so
// they always agree.
bool NotaFiscal::EstaConfirmada() const {
  return TDonoNotasFiscais::CStatIndicaConfirmacao(StatusProtocolo());
}

bool NotaFiscal::EstaProcessada() const {
  return TDonoNotasFiscais::CStatIndicaProcessamento(StatusProtocolo());
}

void NotaFiscal::ImprimirNota() {
  TImpressoraDANFe* danfe = Dono().DANFE();
  if (!danfe)
    throw EOrvNFeException("Componente DA" +
                           ModeloDFParaSigla(Dono().ConfiguracoesNotas().Geral.ModeloDF) +
                           " não associado.");
  danfe->ImprimirDANFE(&NFe);
}

}  // namespace orv

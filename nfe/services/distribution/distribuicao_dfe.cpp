// nfe/services/distribution/distribuicao_dfe.cpp
#include "nfe/services/distribution/distribuicao_dfe.h"

#include <cstdio>

#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/distribution/dist_dfe_int.h"

namespace orv {

TDistribuicaoDFe::TDistribuicaoDFe(TOrvNFe* AOwner) : TNFeWebService(AOwner) {
  // The qualified call runs this class's reset during construction, so the answer object and file
  // list exist before any use.
  TDistribuicaoDFe::Limpar();
}

void TDistribuicaoDFe::Limpar() {
  TNFeWebService::Limpar();
  // The status code, layout and file name stems belong to this service; the request fields are
  // left as they are.
  CodigoStatus = 15;
  Layout = LayDistDFeInt;
  ArqEnv = "con-dist-dfe";
  ArqResp = "dist-dfe";
  // No SOAP header; the body element holds the request.
  ElementoCorpo = "nfeDistDFeInteresse";
  // The header element is cleared because this call is sent without a SOAP header.
  ElementoCabecalho.clear();
  // The reader is built for "NFe", so it looks for resNFe, nfeProc, procEventoNFe and chNFe tags;
  // a new list also drops the file names of an earlier answer.
  FRetDistDFeInt = std::make_unique<TRetDistDFeInt>("NFe");
  FListaArqs = std::make_unique<TStringList>();
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  Servico = EnderecoWsdl() + "NFeDistribuicaoDFe";
  SoapAction = Servico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirURL() {
  URL.clear();
  // Both are cleared first so no address or version from an earlier call remains.
  VersaoServico.clear();
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  double versao = VersaoDFParaNumero(conf.Geral().VersaoDF);
  // Always the national environment.
  OrvNFe()->LocalizarServico(ModeloDFParaSigla(ModeloDaChave(chNFe)), "AN",
                             conf.WebServices().Ambiente, LayOutParaServico(LayDistDFeInt),
                             versao, URL, Servico, SoapAction);
  // The formatted version goes into the versao attribute of the request.
  VersaoServico = OrvNFe()->FormatarVersao(versao);
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  // The NF-e names are used: chNFe inside consChNFe, wrapped in nfeDadosMsg, with the DF-e
  // namespace.
  TDistDFeInt pedido(VersaoServico, true, "chNFe", "consChNFe", "nfeDadosMsg",
                     "xmlns=\"" + OrvNFe()->NameSpaceDFe() + "\"");
  AplicarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.tpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
  pedido.cUFAutor = cUFAutor;
  pedido.CNPJCPF = CNPJCPF;
  // The values are trimmed so text made only of blanks counts as empty when MontarXml picks the
  // selector.
  pedido.ultNSU = Trim(ultNSU);
  pedido.NSU = Trim(NSU);
  pedido.chDFe = Trim(chNFe);
  // Alerts do not stop the call: the authority's answer tells the outcome.
  pedido.MontarXml();
  DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TDistribuicaoDFe::TratarResposta() {
  // Both result element names are listed, so either form of the answer is found.
  RetWS = SeparaDadosArray({"nfeDistDFeInteresseResult", "nfeResultMsg"}, RetornoWS);
  ChecarRespostaVazia();
  TRetDistDFeInt& resposta = *FRetDistDFeInt;
  resposta.Leitor.Arquivo = ParseText(RetWS);
  // When the retDistDFeInt group is missing, the fixed message is reported instead of the reader's
  // own text.
  ExigirRespostaLida(resposta.InterpretarResposta(), "grupo retDistDFeInt não encontrado");
  // Named and saved only once the whole answer was read.
  for (int32_t i = 0; i < resposta.docZip.Count(); ++i) TratarDocumento(resposta.docZip[i]);
  Msg = resposta.xMotivo;
  // Success is cStat 137 or 138; any other status returns false with xMotivo in Msg.
  return resposta.cStat == 137 || resposta.cStat == 138;
}

std::string TDistribuicaoDFe::NomeDoDocumento(const TdocZipCollectionItem& Item) const {
  // Only the digits of what the answer gives go into a file name.
  switch (Item.schema) {
    case schresNFe: return OnlyNumber(Item.resDFe.chDFe) + "-resNFe.xml";
    case schprocNFe: return OnlyNumber(Item.resDFe.chDFe) + "-nfe.xml";
    case schresEvento: {
      // "%.2d" pads to at least two digits, so sequence 3 becomes "03"; eight bytes hold any
      // uint8_t value.
      char sequencia[8];
      std::snprintf(sequencia, sizeof sequencia, "%.2d", Item.resEvento.nSeqEvento);
      // Trace: event code C, a 44-digit key K and sequence 3 give the name C, K, "03" and then
      // "-resEventoNFe.xml", after OnlyNumber drops any non-digit.
      return OnlyNumber(TipoEventoDFeParaCodigo(Item.resEvento.tpEvento) +
                        Item.resEvento.chDFe + sequencia) +
             "-resEventoNFe.xml";
    }
    case schprocEventoNFe: return OnlyNumber(Item.procEvento.Id) + "-procEventoNFe.xml";
    // An empty name makes TratarDocumento skip the item.
    default: return "";
  }
}

std::string TDistribuicaoDFe::PastaDownload(const TdocZipCollectionItem& Item) {
  TArquivosConfNFe& arquivos = ConfiguracoesNFe()->Arquivos();
  // The current time is used unless EmissaoPathNFe asks for the document date.
  TDateTime data = Now();
  if (arquivos.EmissaoPathNFe) {
    // The first non-zero date wins: issue date, then the summary event's date, then the processed
    // event's date; if all are zero, the date stays zero.
    data = Item.resDFe.dhEmi;
    if (data == 0) data = Item.resEvento.dhEvento;
    if (data == 0) data = Item.procEvento.dhEvento;
  }
  const TresDFe& r = Item.resDFe;
  switch (Item.schema) {
    case schresEvento:
      // Event folders take the name and IE from resDFe, with the CNPJ or CPF from the event group.
      return arquivos.MontarPastaDownloadEvento(Item.resEvento.tpEvento, r.xNome,
                                                Item.resEvento.CNPJCPF, r.IE, data);
    case schprocEventoNFe:
      return arquivos.MontarPastaDownloadEvento(Item.procEvento.tpEvento, r.xNome,
                                                Item.procEvento.CNPJ, r.IE, data);
    case schresNFe:
    case schprocNFe: return arquivos.MontarPastaDownload(r.xNome, r.CNPJCPF, r.IE, data);
    default: return "";
  }
}

void TDistribuicaoDFe::TratarDocumento(TdocZipCollectionItem& Item) {
  // It is cleared first so an item that is skipped leaves no name from the item before.
  NomeArq.clear();
  if (Item.XML.empty()) return;
  NomeArq = NomeDoDocumento(Item);
  if (NomeArq.empty()) return;
  const std::string pasta = PastaDownload(Item);
  const std::string completo = PathWithDelim(pasta) + NomeArq;
  // The full name is listed and stored in the item even when the settings do not save the file.
  FListaArqs->Add(completo);
  Item.NomeArq = completo;

  const TArquivosConfNFe& arquivos = ConfiguracoesNFe()->Arquivos();
  const bool evento = Item.schema == schresEvento || Item.schema == schprocEventoNFe;
  // Documents are saved when Salvar is set; events also need SalvarEvento.
  if (arquivos.Salvar && (!evento || arquivos.SalvarEvento))
    OrvNFe()->SalvarArquivoXml(NomeArq, Item.XML, pasta);
}

std::string TDistribuicaoDFe::TextoLogRetorno() {
  const TRetDistDFeInt& r = *FRetDistDFeInt;
  return "Versão Layout: " + r.versao + " \r\n" +
         "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " \r\n" +
         "Versão Aplicativo: " + r.verAplic + " \r\n" +
         "Status Código: " + std::to_string(r.cStat) + " \r\n" +
         "Status Descrição: " + r.xMotivo + " \r\n" +
         "Resposta: " + (r.dhResp == 0 ? "" : FormatDateTimeBr(r.dhResp)) + " \r\n" +
         "Último NSU: " + r.ultNSU + " \r\n" +
         "Máximo NSU: " + r.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::TextoErroServico(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace orv

// nfe/services/csc/administrar_csc.cpp
#include "nfe/services/csc/administrar_csc.h"

#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv {

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TOrvNFe* AOwner) : TNFeWebService(AOwner) {
  // The qualified call runs this class's reset, so the service starts with its own codes and an
  // answer object in place.
  TAdministrarCSCNFCe::Limpar();
}

void TAdministrarCSCNFCe::Limpar() {
  // The base reset runs first, then this service's constants are set; a fresh answer object
  // replaces the old one, while the request fields keep their values.
  TNFeWebService::Limpar();
  CodigoStatus = 14;
  Layout = LayAdministrarCSCNFCe;
  ArqEnv = "ped-csc";
  ArqResp = "csc";
  FRetAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::PrepararServico() {
  // The base preparation runs first because it may set a different header, which this line then
  // replaces.
  TNFeWebService::PrepararServico();
  // This service keeps its SOAP header at every layout version.
  ElementoCabecalho = "nfeCabecMsg";
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  // The service name is the WSDL address with "CscNFCe" appended, and the action adds the
  // operation name to it.
  Servico = EnderecoWsdl() + "CscNFCe";
  SoapAction = Servico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe pedido;
  pedido.Versao = VersaoServico;
  // The environment comes from the web service settings, not from a field of this service.
  pedido.tpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
  pedido.indOp = indOp;
  pedido.raizCNPJ = raizCNPJ;
  pedido.idCsc = idCsc;
  pedido.codigoCsc = codigoCsc;
  DadosMsg = pedido.MontarXml();
}

bool TAdministrarCSCNFCe::TratarResposta() {
  // Only the content of the admCscNFCeResult element is kept as the answer text.
  RetWS = SeparaDadosArray({"admCscNFCeResult"}, RetornoWS);
  ChecarRespostaVazia();
  TRetAdmCSCNFCe& resposta = *FRetAdmCSCNFCe;
  resposta.XmlRetorno = RetWS;
  // The reader's own error text is passed on, so a failure reports why the answer could not be
  // read.
  ExigirRespostaLida(resposta.InterpretarResposta(), resposta.ErroLeitura);
  Msg = resposta.xMotivo;
  // Success is any cStat from 150 to 153: 152 gives true, 149 and 154 give false.
  return resposta.cStat >= 150 && resposta.cStat <= 153;
}

std::string TAdministrarCSCNFCe::TextoLogRetorno() {
  const TRetAdmCSCNFCe& r = *FRetAdmCSCNFCe;
  return "Versão Layout: " + r.versao + " \r\n" +
         "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + " \r\n" +
         "Status Código: " + std::to_string(r.cStat) + " \r\n" +
         "Status Descrição: " + r.xMotivo + " \r\n";
}

std::string TAdministrarCSCNFCe::TextoErroServico(const std::exception&) {
  return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

std::string TAdministrarCSCNFCe::TextoParaArquivo(const std::string& Texto) {
  // Saved request and answer files show every codigoCsc masked.
  return MascararCodigoCsc(Texto);
}

void TAdministrarCSCNFCe::LevantarErro(const std::string& Mensagem, const std::exception* E) {
  std::string texto = Mensagem;
  // The exception text is appended before masking, so a code quoted inside it is hidden as well.
  if (E) texto += std::string("\r\n") + E->what();
  TNFeWebService::LevantarErro(MascararCodigoCsc(texto));
}

}  // namespace orv

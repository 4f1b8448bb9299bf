// nfe/services/voiding/nfe_inutilizacao.cpp
#include "nfe/services/voiding/nfe_inutilizacao.h"

#include "dfe/configuration/web_services_conf.h"
#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/uf_codes.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/voiding/inut_nfe.h"
#include "nfe/services/webservice/service_lookup.h"

namespace orv {

TNFeInutilizacao::TNFeInutilizacao(TOrvNFe* AOwner) : TNFeWebService(AOwner) {
  // The call is qualified, so this class's reset runs explicitly and sets the defaults for this
  // service.
  TNFeInutilizacao::Limpar();
}

// Resets only the results and leaves the request fields (CNPJ, Modelo, Serie, Ano, numbers,
// Justificativa) and ID as they were. PrepararServico calls this first, so each run starts with
// empty results. TpAmb and cUF are refreshed from configuration only when a configuration exists.
void TNFeInutilizacao::Limpar() {
  TNFeWebService::Limpar();
  CodigoStatus = 6;
  Layout = LayNfeInutilizacao;
  ArqEnv = "ped-inu";
  ArqResp = "inu";
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  Protocolo.clear();
  XML_ProcInutNFe.clear();
  cStat = 0;
  DhRecbto = 0;
  if (ConfiguracoesNFe()) {
    TpAmb = ConfiguracoesNFe()->WebServices().Ambiente;
    cUF = ConfiguracoesNFe()->WebServices().UFCodigo();
  }
}

// Saved files are named after the digits of the request ID. DefinirDadosMsg sets ID before any
// file is written in a run.
std::string TNFeInutilizacao::PrefixoArquivo() { return Trim(OnlyNumber(ID)); }

void TNFeInutilizacao::DefinirURL() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  bool ok = false;
  const TpcnModeloDF modelo = CodigoParaModeloDF(ok, std::to_string(Modelo));
  // Modelo is converted through its decimal text, so an unknown model stops the call before any
  // service lookup. PrepararServico raises an error afterwards if URL is still empty.
  if (!ok) throw EOrvNFeException("Modelo Inválido: " + std::to_string(Modelo));
  LocalizarServicoDoDocumento(*this, modelo, conf.WebServices().UF(), conf.WebServices().Ambiente,
                              LayNfeInutilizacao, VersaoDFParaNumero(conf.Geral().VersaoDF));
}

void TNFeInutilizacao::DefinirServicoEAction() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  const TGeralConfNFe& geral = conf.Geral();
  // In the first two branches a Servico already set is kept. Limpar does not clear Servico or
  // SoapAction, so values set earlier survive later runs. The last branch always overwrites both,
  // and the action equals the service.
  if (geral.VersaoDF == ve400) {
    if (Servico.empty()) Servico = EnderecoWsdl() + "NFeInutilizacao4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeInutilizacaoNF";
  } else if (conf.WebServices().UFCodigo() == 29 && Modelo == 55 && geral.VersaoDF == ve310 &&
             geral.FormaEmissao == teNormal) {
    if (Servico.empty()) Servico = EnderecoWsdl() + "NfeInutilizacao";
    SoapAction = Servico + "/NfeInutilizacao";
  } else {
    Servico = EnderecoWsdl() + "NfeInutilizacao2";
    SoapAction = Servico;
  }
}

void TNFeInutilizacao::DefinirDadosMsg() {
  const TConfiguracoesNFe& conf = *ConfiguracoesNFe();
  TinutNFe pedido;
  // Environment and UF come from configuration, not from the TpAmb and cUF result fields.
  pedido.tpAmb = conf.WebServices().Ambiente;
  pedido.cUF = conf.WebServices().UFCodigo();
  pedido.ano = Ano;
  pedido.CNPJ = CNPJ;
  pedido.modelo = Modelo;
  pedido.serie = Serie;
  pedido.nNFIni = NumeroInicial;
  pedido.nNFFin = NumeroFinal;
  pedido.xJust = Justificativa;
  pedido.Versao = VersaoServico;
  const std::string texto = pedido.MontarXml(OrvNFe()->NameSpaceDFe());
  try {
    AssinarMensagem(texto, "inutNFe", "infInut");
  } catch (const std::exception& e) {
    throw EOrvNFeException("Falha ao assinar Inutilização Nota Fiscal Eletrônica \r\n" +
                           std::string(e.what()));
  }
  // ID is copied only after signing succeeds, so a failed signing leaves the previous ID in place.
  ID = pedido.ID;
}

void TNFeInutilizacao::MontarParametrosIntegrador() {
  TNFeWebService::MontarParametrosIntegrador();
  DefinirMetodoIntegrador(*this, "NfeInutilizacao2Soap12");
}

bool TNFeInutilizacao::TratarResposta() {
  // RetWS is taken out of the raw answer using the result element names of the service versions,
  // and ChecarRespostaVazia throws when nothing was found.
  RetWS = SeparaDadosArray({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"},
                           RetornoWS);
  ChecarRespostaVazia();
  TRetInutNFe resposta;
  resposta.XmlRetorno = RetWS;
  ExigirRespostaLida(resposta.InterpretarResposta(), resposta.ErroLeitura);
  versao = resposta.versao;
  TpAmb = resposta.tpAmb;
  verAplic = resposta.verAplic;
  cStat = resposta.cStat;
  xMotivo = resposta.xMotivo;
  cUF = resposta.cUF;
  DhRecbto = resposta.dhRecbto;
  Protocolo = resposta.nProt;
  Msg = xMotivo;

  // 563: the range was voided before; the document is kept all the same.
  if (cStat == 102 || cStat == 563) {
    TArquivosConfNFe& arquivos = ConfiguracoesNFe()->Arquivos();
    XML_ProcInutNFe = CUTF8DeclaracaoXML + "<ProcInutNFe versao=\"" + VersaoServico +
                      "\" xmlns=\"" + OrvNFe()->NameSpaceDFe() + "\">" +
                      RemoverDeclaracaoXML(DadosMsg) + RetWS + "</ProcInutNFe>";
    const std::string pasta = PathWithDelim(
        arquivos.CaminhoInutilizacao(arquivos.SepararPorCNPJ ? CNPJ : "", ""));
    const std::string nome = PrefixoArquivo() + "-procInutNFe.xml";
    NomeArquivo = pasta + nome;
    if (arquivos.Salvar) OrvNFe()->SalvarArquivoXml(nome, XML_ProcInutNFe, pasta);
  }
  return cStat == 102;
}

std::string TNFeInutilizacao::TextoLogRetorno() {
  return "Versão Layout: " + versao + " \r\n" + "Ambiente: " + TipoAmbienteParaCodigo(TpAmb) +
         " \r\n" + "Versão Aplicativo: " + verAplic + " \r\n" +
         "Status Código: " + std::to_string(cStat) + " \r\n" + "Status Descrição: " + xMotivo +
         " \r\n" + "UF: " + CodigoUFparaUF(cUF) + " \r\n" +
         "Recebimento: " + (DhRecbto == 0 ? std::string() : FormatDateTimeBr(DhRecbto)) + " \r\n";
}

}  // namespace orv

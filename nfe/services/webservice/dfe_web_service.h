// nfe/services/webservice/dfe_web_service.h - TDFeWebService, the base of
// every call to a tax-authority web service: address and action, the
// message, the SOAP 1.2 envelope, the saved files, the transmission (hook,
// fiscal integrator or HTTPS) and the reading of the answer, in one fixed
// order with one way of reporting failures.
#pragma once
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/base/exceptions.h"

namespace orv {

class TConfiguracoes;
class TOrvDFe;
class TOrvXmlWriterOptions;
class TGeradorOpcoes;

class TDFeWebService {
 public:
  explicit TDFeWebService(TOrvDFe* AOwner);
  virtual ~TDFeWebService() = default;
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // Runs the call; false when the answer is not a success or a failure was
  // marked handled by the log.
  virtual bool ExecutarChamada();
  virtual void Limpar();

  std::string PrefixoSoap;
  std::string AtributosEnvelope;
  std::string ElementoCabecalho;  // empty: no SOAP Header
  std::string ElementoCorpo;
  std::string DadosMsg;
  std::string EnvelopeSoap;
  std::string RetornoWS;  // the raw answer
  std::string RetWS;      // the result element's content
  std::string Msg;
  std::string URL;
  std::string VersaoServico;
  std::string ArqEnv;   // suffix of the saved request ("ped-sta")
  std::string ArqResp;  // suffix of the saved answer ("sta")
  std::string Servico;  // namespace of the header and body elements
  std::string SoapAction;
  std::string TipoMime;              // empty: the transport's default
  std::string CabecalhoAutorizacao;  // Authorization header, when any
  bool ValidarStatusHttp = true;

  TConfiguracoes* Configuracoes() const { return FConfiguracoes; }
  TOrvDFe* ComponenteDFe() const { return FComponenteDFe; }

  bool TemIntegrador() const;
  // Copies the configured text options into a writer's options.
  void AplicarOpcoesGerador(TGeradorOpcoes& Opcoes);
  void AplicarOpcoesEscritor(TOrvXmlWriterOptions& Opcoes);

 protected:
  virtual void RegistrarLog(const std::string& Texto, bool Exibir = false);
  virtual void LevantarErro(const std::string& Mensagem, const std::exception* E = nullptr);
  virtual void PrepararServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void MontarParametrosIntegrador();
  virtual void MontarEnvelopeSoap();
  virtual void GravarArquivoEnvio();
  virtual void TransmitirEnvelope();
  virtual bool TratarResposta();
  virtual void GravarArquivoResposta();
  virtual void EncerrarServico() {}
  // Raises "Erro ao obter resposta do webservice." when RetWS is empty.
  virtual void ChecarRespostaVazia();
  virtual std::string EnderecoWsdl();
  virtual void AssinarMensagem(const std::string& Mensagem, const std::string& docElement,
                               const std::string& infElement);
  virtual std::string TextoLogRetorno() { return ""; }
  // The service's unreachable text, put before a failure's own message.
  virtual std::string TextoErroServico(const std::exception&) { return ""; }
  virtual std::string MontarDadosCabecalho();
  virtual std::string GerarVersaoDadosSoap();
  virtual std::string CabecalhoUFSoap();
  virtual std::string PrefixoArquivo();
  // What the saved copy of a message or an envelope holds.
  virtual std::string TextoParaArquivo(const std::string& Texto) { return Texto; }

  // Reports "... não implementado para: " + the running class's name.
  void NaoImplementado(const std::string& Operacao);
  std::string NomeClasse() const;

 private:
  // One attempt through the hook, the integrator or the transport.
  void TentarTransmissao(int32_t& CodigoHttp, int32_t& CodigoInterno);
  void GravarArquivos(const std::string& Sufixo, const std::string& Mensagem,
                      const std::string& Envelope, bool MensagemAssinada);

  TConfiguracoes* FConfiguracoes = nullptr;
  TOrvDFe* FComponenteDFe = nullptr;
};

}  // namespace orv

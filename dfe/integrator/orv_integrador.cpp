// dfe/integrator/orv_integrador.cpp
#include "dfe/integrator/orv_integrador.h"

#include "foundation/util/date_text.h"
#include "foundation/util/files.h"
#include "foundation/util/text_splitting.h"

namespace orv {

// A value that holds a CDATA section is written with the generator's last flag turned off.
void TParametro::GerarParametro(const std::string& ANome, const std::string& AValor) {
  FGerador.EscreverTagGrupo("Parametro", "");
  FGerador.EscreverCampo(fcTexto, "", "Nome", 1, 99, 1, ANome, "Nome do Parâmetro");
  const bool cdata = AValor.find("<![CDATA[") != std::string::npos;
  FGerador.EscreverCampo(fcTexto, "", "Valor", 1, 99, 1, AValor, "Valor do Parâmetro", !cdata);
  FGerador.EscreverTagGrupo("/Parametro", "");
}

// Clearing the generator's text and alerts first means each call yields one fresh document.
// TParametro writes into the same generator. Lines split at the first '=': "a=b=c" gives name "a"
// and value "b=c", and a line with no '=' gives an empty value.
void TMetodo::GerarMetodo(int32_t ANumeroSessao, const std::string& ANomeComponente,
                          const std::string& ANomeMetodo, TParametro& AParametro,
                          const TStringList& AParametros) {
  FGerador.ArquivoFormatoXML.clear();
  FGerador.ListaDeAlertas.Clear();
  FGerador.EscreverTagGrupo("Integrador", "");
  FGerador.EscreverTagGrupo("Identificador", "");
  FGerador.EscreverCampo(fcTexto, "", "Valor", 1, 99, 1, std::to_string(ANumeroSessao),
                         "Valor do Identificador");
  FGerador.EscreverTagGrupo("/Identificador", "");
  FGerador.EscreverTagGrupo("Componente Nome=\"" + ANomeComponente + "\"", "");
  FGerador.EscreverTagGrupo("Metodo Nome=\"" + ANomeMetodo + "\"", "");
  FGerador.EscreverTagGrupo("Parametros", "");
  for (const std::string& linha : AParametros.Strings) {
    const size_t igual = linha.find('=');
    AParametro.GerarParametro(linha.substr(0, igual),
                              igual == std::string::npos ? "" : linha.substr(igual + 1));
  }
  FGerador.EscreverTagGrupo("/Parametros", "");
  FGerador.EscreverTagGrupo("/Metodo", "");
  FGerador.EscreverTagGrupo("/Componente", "");
  FGerador.EscreverTagGrupo("/Integrador", "");
}

TOrvIntegrador::TOrvIntegrador(TComponent* AOwner) : TOrvComponent(AOwner) {}

void TOrvIntegrador::ReiniciarComando() {
  NumeroSessao = 0;
  NomeMetodo.clear();
  NomeComponente.clear();
  Parametros.Clear();
}

void TOrvIntegrador::DefinirNomeMetodo(const std::string& ANomeMetodo, bool AHomologacao) {
  NomeMetodo = AHomologacao ? "H" + ANomeMetodo : ANomeMetodo;
}

std::string TOrvIntegrador::GerarArquivo() {
  FMetodo.GerarMetodo(NumeroSessao, NomeComponente, NomeMetodo, FParametro, Parametros);
  // The text is the one FMetodo and FParametro just wrote, since all three share FGerador.
  return FGerador.ArquivoFormatoXML;
}

void TOrvIntegrador::GravarLog(const std::string& ALinha) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(ALinha, tratado);
  if (!tratado && !ArqLOG.empty())
    AnexarLinhaDeLog(ArqLOG, FormatDateTimeBr(Now(), "dd/mm/yy hh:nn:ss:zzz") + " - " + ALinha);
}

void TOrvIntegrador::Levantar(const std::string& AMensagem) {
  GravarLog("EIntegradorException: " + AMensagem);
  throw EIntegradorException(AMensagem);
}

std::string TOrvIntegrador::Enviar(bool AdicionarNumeroSessao) {
  RespostaCampos.Clear();
  FComandoIntegrador.LimparResposta();

  // The random number is 0 to 999998. OnGetNumeroSessao may replace it, but a result of 0 or below
  // falls back to the random one.
  const int32_t aleatorio = std::uniform_int_distribution<int32_t>(0, 999998)(FAleatorio);
  int32_t sessao = aleatorio;
  if (OnGetNumeroSessao) OnGetNumeroSessao(sessao);
  if (sessao <= 0) sessao = aleatorio;
  NumeroSessao = sessao;
  if (AdicionarNumeroSessao) Parametros.Insert(0, "numeroSessao=" + std::to_string(sessao));

  const std::string dados = GerarArquivo();
  if (NomeMetodo.empty()) Levantar("NomeMetodo não definido");
  // The request name is the method name plus the current time, e.g. "HMetodo-" followed by
  // yyyymmddhhnnss.
  const std::string nome =
      NomeMetodo + "-" + FormatDateTimeBr(FComandoIntegrador.Relogio->Agora(), "yyyymmddhhnnss");
  GravarLog("Sessão: " + std::to_string(sessao) + ", Dados: " + dados);
  std::string resposta = FComandoIntegrador.EnviaComando(sessao, nome, dados, 0);
  GravarLog("Sessão: " + std::to_string(sessao) + ", Resposta: " + resposta);
  if (resposta.empty())
    Levantar(FComandoIntegrador.Erro.empty() ? "Sem resposta do Integrador" : FComandoIntegrador.Erro);
  // An answer starting with a backslash and a quote loses those two characters.
  if (resposta.rfind("\\\"", 0) == 0) resposta.erase(0, 2);
  // RespostaCampos was cleared above, so after this it holds only this answer's parts, e.g.
  // "abc|def" gives "abc" and "def".
  AcrescentarTextoDelimitado(resposta, '|', RespostaCampos, '\0');
  return resposta;
}

}  // namespace orv

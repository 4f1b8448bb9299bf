// dfe/services_table/services_lookup.cpp - TOrvDFe: the services table, its
// look-ups by version and its "Usar" redirects.
#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_component.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

std::string EntreAspas(const std::string& texto) { return "\"" + texto + "\""; }

}  // namespace

// With SomenteSeNaoCarregado a table already loaded is kept; otherwise the table is replaced by
// the settings' Params text, which are loaded first only when empty.
void TOrvDFe::CarregarServicos(bool SomenteSeNaoCarregado) {
  if (SomenteSeNaoCarregado && ServicosCarregados) return;
  TWebServicesConf& ws = FConfiguracoes->WebServices();
  if (ws.Params().Count() == 0) ws.CarregarParams();
  FTabelaServicos->SetText(ws.Params().Text());
  ServicosCarregados = true;
}

std::string TOrvDFe::LerValorDoServico(const std::string& Secao, const std::string& Servico,
                                       double& Versao) {
  CarregarServicos(true);
  const TMemIniFile& tabela = *FTabelaServicos;
  // A missing section gives the empty text and leaves Versao as it was.
  if (!tabela.SectionExists(Secao)) return "";

  // Keys look like "<SERVICO>_<version with two decimals>": Servico "NFeAutorizacao" at 4 gives
  // "NFEAUTORIZACAO_4.00".
  const std::string prefixo = UpperCase(Servico + "_");
  std::string chave = prefixo + FloatToString(Versao, '.', "0.00");
  double encontrada = Versao;
  // An existing key with an empty value counts as missing. The scan then keeps the highest version
  // above 0 and not above Versao: with _3.10 and _4.00 and Versao 3.5 it picks 3.10; suffixes that
  // do not parse read as 0 and are skipped.
  if (tabela.ReadString(Secao, chave, "").empty()) {
    encontrada = 0;
    for (const std::string& ident : tabela.ReadSection(Secao)) {
      const std::string maiusculo = UpperCase(ident);
      if (maiusculo.rfind(prefixo, 0) != 0) continue;
      const double v = TextoParaFloatPadrao(maiusculo.substr(prefixo.size()), 0);
      if (v > 0 && v <= Versao && v > encontrada) {
        encontrada = v;
        chave = ident;
      }
    }
  }
  // Versao comes back as the version found, or 0 when none matched; with 0 the bare Servico key,
  // as passed, is read instead.
  Versao = encontrada;
  return tabela.ReadString(Secao, Versao > 0 ? chave : Servico, "");
}

void TOrvDFe::LerServicoDaSecao(const std::string& Secao, const std::string& NomeServico,
                                double Versao, double& VersaoAtual, std::string& URL,
                                std::string& Servico, std::string& SoapAction) {
  VersaoAtual = Versao;
  URL = LerValorDoServico(Secao, NomeServico, VersaoAtual);
  // The section's WSDL and SoapAction entries name other sections; they are read with the version
  // already narrowed by the URL look-up, since VersaoAtual passes by reference through all three
  // calls.
  Servico = LerValorDoServico(FTabelaServicos->ReadString(Secao, "WSDL", ""), NomeServico,
                              VersaoAtual);
  SoapAction = LerValorDoServico(FTabelaServicos->ReadString(Secao, "SoapAction", ""),
                                 NomeServico, VersaoAtual);
}

void TOrvDFe::LocalizarServico(const std::string& NomeModelo, const std::string& UF,
                               TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                               double& Versao, std::string& URL, std::string& Servico,
                               std::string& SoapAction) {
  if (NomeModelo.empty()) throw EOrvDFeException("ModeloDFe não pode ser vazio");
  if (UF.empty()) throw EOrvDFeException("UF não pode ser vazia");

  const std::string arquivo = EntreAspas(FConfiguracoes->WebServices().NomeRecursoServicos);
  // Section names join model, UF and P for production or H for any other environment, e.g.
  // "NFCe_SP_H".
  std::string secao = NomeModelo + "_" + UF + "_" + (Ambiente == taProducao ? "P" : "H");
  double versaoAtual = Versao;
  LerServicoDaSecao(secao, NomeServico, Versao, versaoAtual, URL, Servico, SoapAction);

  std::string visitadas;
  // Follows "Usar" redirects until a section yields a URL; a missing first section is reported
  // here too, since visitadas starts empty.
  while (URL.empty()) {
    // A plain text search: a name inside one already visited counts as visited.
    if (visitadas.find(secao) != std::string::npos)
      throw EOrvDFeException("Redirecionamento circular detectado: Sessão " + EntreAspas(secao) +
                             " no arquivo " + arquivo);
    visitadas += ";" + secao;
    if (!FTabelaServicos->SectionExists(secao))
      throw EOrvDFeException("Sessão " + EntreAspas(secao) + ", não encontrada no arquivo " + arquivo);
    const std::string usar = FTabelaServicos->ReadString(secao, "Usar", "");
    if (usar.empty())
      throw EOrvDFeException("URL para o serviço " + EntreAspas(NomeServico) +
                             " não encontrada na sessão " + EntreAspas(secao) + " no arquivo " +
                             arquivo);
    secao = usar;
    // Each redirect starts again from the caller's Versao, not the version narrowed in the section
    // before.
    LerServicoDaSecao(secao, NomeServico, Versao, versaoAtual, URL, Servico, SoapAction);
  }

  const std::string schema = NomeSchema(NomeServico);
  if (!schema.empty()) {
    double versaoSchema = Versao;
    // A schema version above 0 replaces the one from the table.
    LocalizarArquivoSchema(schema, versaoSchema);
    if (versaoSchema > 0) versaoAtual = versaoSchema;
  }
  // When the table fell back to the bare key (version 0) and no schema version was found, the
  // caller's Versao is kept.
  if (versaoAtual > 0) Versao = versaoAtual;
}

void TOrvDFe::LocalizarServico(const std::string& NomeModelo, const std::string& UF,
                               TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                               double& Versao, std::string& URL) {
  std::string servico, soapAction;
  // Servico and SoapAction are resolved and then dropped.
  LocalizarServico(NomeModelo, UF, Ambiente, NomeServico, Versao, URL, servico, soapAction);
}

double TOrvDFe::VersaoServico(const std::string& NomeModelo, const std::string& UF,
                              TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                              double Versao) {
  std::string url;
  LocalizarServico(NomeModelo, UF, Ambiente, NomeServico, Versao, url);
  // Versao is a by-value copy updated by LocalizarServico; its resolved value is returned.
  return Versao;
}

std::string TOrvDFe::UrlServico(const std::string& NomeModelo, const std::string& UF,
                                TpcnTipoAmbiente Ambiente, const std::string& NomeServico,
                                double Versao) {
  std::string url;
  LocalizarServico(NomeModelo, UF, Ambiente, NomeServico, Versao, url);
  return url;
}

}  // namespace orv

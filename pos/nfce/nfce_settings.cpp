// The NF-e component's settings: the design-time values, then before each
// NFC-e the values of CONFIGURACOES, the issuer's row and "Config.INI", read
// once for the note.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dfe/configuration/certificados_conf.h"
#include "dfe/configuration/web_services_conf.h"
#include "dfe/dfe_ssl.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/number_format.h"
#include "nfe/danfe/danfce_fortes.h"
#include "nfe/services/component/orv_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_note_settings.h"

namespace pdv {

namespace {

// The decimals the loaded notes' quantities have (3 for goods weighed in
// grams), never fewer than the usual 2 nor more than the note's 4: quantity
// times price then reads on paper as the line's total.
int32_t CasasDasQuantidades(orv::TNotasFiscais& notas) {
  int32_t casas = 2;
  for (int32_t n = 0; n < notas.Count(); ++n) {
    const orv::TNFe& nfe = notas.NotaPorIndice(n).NFe;
    for (int32_t i = 0; i < nfe.det.Count(); ++i) {
      int64_t dezMilesimos = std::llround(std::fabs(nfe.det[i].prod.qCom) * 10000);
      int32_t usadas = 4;
      for (; usadas > casas && dezMilesimos % 10 == 0; --usadas) dezMilesimos /= 10;
      casas = std::max(casas, usadas);
    }
  }
  return casas;
}

}  // namespace

TAjustesNFCe LerAjustesNFCe(TModuloDadosVendas& m) {
  const TLeiturasJuntas leituras(m.Conexao);  // the issuer and the settings, one transaction
  TAjustesNFCe a;
  // Each setting and the member it fills; the issuer's with them, read by
  // one statement.
  const std::pair<const char*, std::string TAjustesNFCe::*> parametros[] = {
      {"URLARQUIVOPFX", &TAjustesNFCe::URLArquivoPFX},
      {"CAMINHODOARQUIVOPFX", &TAjustesNFCe::ArquivoPFX},
      {"PREVIEW_IMPRESSAO_DA_NFCE", &TAjustesNFCe::PreviewImpressao},
      {"FORMATOALERTA", &TAjustesNFCe::FormatoAlerta},
      {"AMBIENTE_NFCE", &TAjustesNFCe::Ambiente},
      {"UFNFCE", &TAjustesNFCe::UF},
      {"CAMINHODOARQUIVOCA", &TAjustesNFCe::ArquivoCA},
      {"SEPARARPASTANFCEPORMES", &TAjustesNFCe::SepararPastaPorMes},
      {"PASTASCHEMASNFCE", &TAjustesNFCe::PastaSchemas},
      {"PASTAARQUIVOSNFCEGERADAS", &TAjustesNFCe::PastaNFCeGeradas},
      {"PASTANFCEINUTILIZADA", &TAjustesNFCe::PastaInutilizadas},
      {"PASTAEVENTOSNFCE", &TAjustesNFCe::PastaEventos},
      {"FORMAEMISSAONFCE", &TAjustesNFCe::FormaEmissao},
  };
  std::vector<std::string> nomes = {TModuloDadosVendas::kEmitentePadrao};
  for (const auto& [nome, membro] : parametros) nomes.emplace_back(nome);
  const std::vector<std::string> valores = m.Parametros(nomes);
  // The issuer before the margins: a failure to read it comes before any
  // message about "Config.INI".
  m.LerEmitentePadrao(valores[0], a.Emitente);
  for (size_t i = 0; i < std::size(parametros); ++i) a.*parametros[i].second = valores[i + 1];
  const std::vector<std::string> margens = m.LerConfigIni({{"MARGEM_DIREITA_NFCE", "VALOR"},
                                                           {"MARGEM_ESQUERDA_NFCE", "VALOR"},
                                                           {"MARGEM_RODAPE_NFCE", "VALOR"},
                                                           {"MARGEM_TOPO_NFCE", "VALOR"}});
  a.MargemDireita = margens[0];
  a.MargemEsquerda = margens[1];
  a.MargemRodape = margens[2];
  a.MargemTopo = margens[3];
  return a;
}

orv::TpcnTipoAmbiente AmbienteNFCe(const TAjustesNFCe& ajustes) {
  const std::string& ambiente = ajustes.Ambiente;
  // Any other value would be read as production by one step and as
  // homologation by another.
  if (ambiente == "1") return orv::taProducao;
  if (ambiente == "2") return orv::taHomologacao;
  throw orv::Exception("O parâmetro AMBIENTE_NFCE deve ser 1 (produção) ou 2 (homologação); valor atual: \"" +
                       ambiente + "\".");
}

TEmissorNFCe::TEmissorNFCe(TModuloDadosVendas& m)
    : FModulo(m),
      FNFe(std::make_unique<orv::TOrvNFe>()),
      FDANFCe(std::make_unique<orv::TOrvNFeDANFCeFortes>()) {
  auto& cfg = FNFe->Configuracoes();
  cfg.Geral().SetModeloDF(orv::moNFCe);
  cfg.Geral().AtualizarXMLCancelado = true;
  // The fixed folders of an installation live under its base folder.
  const std::string base = m.PastaBase();
  cfg.Arquivos().SetPathSchemas(base + "SCHEMAS/");
  cfg.Arquivos().SetSepararPorMes(true);
  cfg.Arquivos().PathEvento = std::string(base).append("NFCE/Evento");
  cfg.WebServices().SetUF("SP");
  cfg.WebServices().AguardarConsultaRet = 15000;
  cfg.WebServices().AjustaAguardaConsultaRet = true;
  cfg.WebServices().SetTimeOut(20000);
  cfg.WebServices().QuebradeLinha = "|";
  // A request without an answer: why, for the operator's message.
  FNFe->OnTransmitError = [this](int32_t http, int32_t interno, const std::string&, const std::string&,
                                 const std::string&, bool&, bool&) { FFalhaDeRede = {true, http, interno}; };

  orv::TOrvNFeDANFCeFortes& danfce = *FDANFCe;
  danfce.Sistema = "Orvelin";
  danfce.MargemInferior = 0.8;
  danfce.MargemSuperior = 0.8;
  danfce.MargemEsquerda = 0.6;
  danfce.MargemDireita = 0.51;
  danfce.CasasDecimais().SetqCom(2);
  danfce.CasasDecimais().SetvUnCom(2);
  danfce.CasasDecimais().MaskqCom = "###,###,###,##0.00";
  danfce.CasasDecimais().MaskvUnCom = "###,###,###,##0.00";
  danfce.CasasDecimais().SetAliquota(2);
  danfce.CasasDecimais().MaskAliquota = ",0.00";
  danfce.SetTipoDANFE(orv::tiNFCe);
  danfce.ImprimeNomeFantasia = true;
  danfce.FormularioContinuo = true;
  danfce.FonteLinhaItem = orv::TReportFont::Px("Lucida Console", 9);
}

void TEmissorNFCe::ImprimirNotaCarregada() {
  FDANFCe->CasasDecimais().SetqCom(CasasDasQuantidades(FNFe->ListaNotas()));
  if (ImprimirDANFCe) ImprimirDANFCe();
  else FNFe->ListaNotas().ImprimirTodas();
}

TEmissorNFCe::~TEmissorNFCe() {
  FNFe->SetDANFE(nullptr);
}

void TEmissorNFCe::ConfigurarNFCe() { ConfigurarNFCe(LerAjustesNFCe(FModulo)); }

void TEmissorNFCe::ConfigurarNFCe(const TAjustesNFCe& a) {
  const TEmitente& e = a.Emitente;
  auto& cfg = FNFe->Configuracoes();

  cfg.Certificados().SetURLPFX(a.URLArquivoPFX);
  cfg.Certificados().SetArquivoPFX(a.ArquivoPFX);
  cfg.Certificados().SetSenha(e.SENHACERTIFICADO);
  cfg.Certificados().SetNumeroSerie(e.NUMEROSERIECERTIFICADODIGITAL);

  FDANFCe->MargemDireita = orv::TextoParaFloat(a.MargemDireita);
  FDANFCe->MargemEsquerda = orv::TextoParaFloat(a.MargemEsquerda);
  FDANFCe->MargemInferior = orv::TextoParaFloat(a.MargemRodape);
  FDANFCe->MargemSuperior = orv::TextoParaFloat(a.MargemTopo);
  FNFe->SetDANFE(FDANFCe.get());
  if (!a.PreviewImpressao.empty()) FDANFCe->MostraPreview = a.PreviewImpressao == "S";

  // The loaded certificate serves while its sources and password stay as
  // they were (changing one releases it); a file replaced on disk is read anew.
  FNFe->Seguranca().LiberarCertificadoSeArquivoMudou();

  cfg.Geral().SetSSLLib(static_cast<orv::TSSLLib>(e.SSLLIB));
  cfg.Geral().SetSSLCryptLib(static_cast<orv::TSSLCryptLib>(e.CRYPTLIB));
  cfg.Geral().SetSSLHttpLib(static_cast<orv::TSSLHttpLib>(e.HTTPLIB));
  cfg.Geral().SetSSLXmlSignLib(static_cast<orv::TSSLXmlSignLib>(e.XMLSIGNLIB));
  cfg.Geral().AtualizarXMLCancelado = false;
  cfg.Geral().Salvar = false;
  cfg.Geral().ExibirErroSchema = true;
  cfg.Geral().RetirarAcentos = true;
  cfg.Geral().SetFormatoAlerta(a.FormatoAlerta);

  const orv::TpcnTipoAmbiente ambiente = AmbienteNFCe(a);
  if (ambiente == orv::taProducao) {
    cfg.Geral().SetIdCSC(e.IDCSC);
    cfg.Geral().SetCSC(e.CSC);
    cfg.Geral().VersaoQRCode = orv::veqr200;
  } else {
    cfg.Geral().SetIdCSC(e.IDCSC_HOMOLOGACAO);
    cfg.Geral().SetCSC(e.CSC_HOMOLOGACAO);
  }

  cfg.WebServices().SetUF(a.UF);
  cfg.WebServices().Ambiente = ambiente;
  cfg.WebServices().Visualizar = false;
  cfg.WebServices().Salvar = false;
  cfg.WebServices().AjustaAguardaConsultaRet = false;
  FNFe->Seguranca().SSLType = static_cast<orv::TSSLType>(e.SSLTYPE);
  // The authority's roots (ICP-Brasil), which the system's CAs lack.
  const std::string& raizes = a.ArquivoCA;
  if (!raizes.empty() && !std::filesystem::is_regular_file(raizes))
    throw orv::Exception("O arquivo das autoridades certificadoras da SEFAZ (parâmetro CAMINHODOARQUIVOCA) \"" +
                         raizes + "\" não existe.");
  FNFe->Seguranca().ArquivoCA = raizes;

  cfg.Arquivos().SetPathSchemas(a.PastaSchemas);
  ConfigurarPastasNFCe(*FNFe, a);
  cfg.Arquivos().SetPathSalvar(cfg.Arquivos().CaminhoNFe(0, "", "", 0));
}

void ConfigurarPastasNFCe(orv::TOrvNFe& nfe, const TAjustesNFCe& a) {
  orv::TArquivosConfNFe& arquivos = nfe.Configuracoes().Arquivos();
  arquivos.Salvar = true;
  // The signed note's file is the road's own copy of what the database keeps,
  // written without waiting for the disk; the component saves the note once
  // it has the authority's protocol.
  arquivos.SalvarApenasNFeProcessadas = true;
  arquivos.SetSepararPorMes(a.SepararPastaPorMes == "S");
  arquivos.AdicionarLiteral = false;
  arquivos.EmissaoPathNFe = false;
  arquivos.SalvarEvento = false;
  arquivos.SepararPorCNPJ = true;
  arquivos.SepararPorModelo = false;
  arquivos.PathNFe = a.PastaNFCeGeradas;
  arquivos.PathInu = a.PastaInutilizadas;
  arquivos.PathEvento = a.PastaEventos;
}

}  // namespace pdv

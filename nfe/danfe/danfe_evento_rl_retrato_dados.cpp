// nfe/danfe/danfe_evento_rl_retrato_dados.cpp - the event page set up and
// filled before it is laid out: fonts, bands and watermark by the event's
// kind, then the key, the event, its answer, the parties and the texts.
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/a4_form_kit.h"
#include "nfe/danfe/danfe_evento_rl_retrato.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "report/code128.h"

namespace orv {

using namespace evento_rl;

namespace {

// Top of the watermark, in page pixels, for the kinds that keep it where
// it was designed.
constexpr double kTopoMarcaDaguaDesenho = 300;

// Which of the kind's bands print, and the band the watermark is set
// against (none: where it was designed).
struct TBandasDoTipo {
  // Each flag sets the Visible state of a band or of the conditions frame in VisibilidadePorTipo.
  bool Justificativa = true;
  bool CondUso = true;
  bool QuadroCondUso = true;  // frame, title and memo of the conditions
  bool TituloCorrecao = true;
  bool Correcao = true;
  // Looked up through Banda, which throws when no band has this name.
  const char* ReferenciaMarcaDagua = nullptr;
};

// For example, a correction letter hides the justification, shows the conditions and the
// correction, and centres the watermark against rlbCorrecao. Kinds not listed keep every band
// visible, with the watermark at its design top.
TBandasDoTipo BandasDoTipo(TTipoEventoDFe ATipo) {
  switch (ATipo) {
    case teCCe:
      return {false, true, true, true, true, "rlbCorrecao"};
    case teCancelamento:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      return {true, false, true, true, false, "rlbDestinatario"};
    case teEPECNFe:
      return {false, true, true, false, false, "rlbCorrecao"};
    case teEvento110192:
    case teEvento110193:
      return {true, true, false, false, false, nullptr};
    default:
      return {};
  }
}

// Characters APos..APos+ALen-1 (from 1) of a key; shorter or empty past its end.
std::string Trecho(const std::string& AChave, size_t APos, size_t ALen) {
  // APos is counted from 1. APos 0 wraps APos-1 to the largest size_t and yields "". substr cuts
  // the length at the end, so on a 30-character key Trecho(k, 29, 3) gives 2 characters and
  // Trecho(k, 32, 3) gives "".
  return APos - 1 < AChave.size() ? AChave.substr(APos - 1, ALen) : "";
}

// Kinds without a title here keep the design's "NOME DO EVENTO"; 110112
// is the note's cancellation by substitution, not the closure of the same code.
const std::pair<TTipoEventoDFe, const char*> kTitulos[] = {
    {teCCe, "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "CANCELAMENTO DE NF-E"},
    {teManifDestConfirmacao, "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "CIÊNCIA DA EMISSÃO/OPERAÇÃO"},
    {teManifDestDesconhecimento, "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "OPERAÇÃO NÃO REALIZADA"},
    {teEPECNFe, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"},
    {tePedProrrog1, "EVENTO DE PEDIDO DE PRORROGAÇÃO"},
    {tePedProrrog2, "EVENTO DE PEDIDO DE PRORROGAÇÃO"},
    {teCanPedProrrog1, "EVENTO DE CANCELAMENTO DO PEDIDO DE PRORROGAÇÃO"},
    {teCanPedProrrog2, "EVENTO DE CANCELAMENTO DO PEDIDO DE PRORROGAÇÃO"},
    {teCancelamentoPorSubstituicao, "CANCELAMENTO DE NF-E POR SUBSTITUIÇÃO"},
    {teComprEntregaNFe, "EVENTO DE COMPROVANTE DE ENTREGA"},
    {teCancComprEntregaNFe, "EVENTO DE CANCELAMENTO DO COMPROVANTE DE ENTREGA"},
    {teAtorInteressadoNFe, "EVENTO DE ATOR INTERESSADO"},
    {teEvento110192, "INSUCESSO DE ENTREGA DE NFE"},
    {teEvento110193, "CANCELAMENTO DE INSUCESSO DE ENTREGA DE NFE"},
};

// Groups the integer part in thousands with two decimals, using the separators FormatFloatBr
// applies.
std::string Valor(Currency AValor) { return FormatFloatBr(AValor.ToDouble(), "#,###,###,###,##0.00"); }

}  // namespace

// Linear search over the sections; the first band with the name wins. A band renamed in the design
// makes this throw logic_error when the page is laid out.
TReportBand& TfrlDANFeEventoRLRetrato::Banda(const std::string& ANome) const {
  for (const TReportSection& s : RLEvento.Sections())
    if (s.Band && s.Band->Name == ANome) return *s.Band;
  throw std::logic_error("Layout sem a banda " + ANome);
}

// PrintIt is left untouched, so the page always prints. Layout runs first, then the data fill.
void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint(bool&) {
  ConfigurarLayout();
  InicializarDados();
}

// --- Layout ----------------------------------------------------------------------

void TfrlDANFeEventoRLRetrato::ConfigurarLayout() {
  TDFeReportFortes::AjustarMargem(RLEvento, FDANFe);
  a4::LarguraDasBandas(RLEvento, kLarguraDesenho);
  a4::TrocarFamiliaFonte(RLEvento, FDANFe.Fonte().Nome);
  const bool negrito = FDANFe.Fonte().Negrito;
  // Only tag-70 data fields that have a font follow the printer's bold setting; titles and
  // captions keep the bold of the design.
  a4::ParaCadaControle(RLEvento, [negrito](TReportControl& c) {
    if (c.Tag == kTagDado && c.Font) c.Font->Bold = negrito;
  });
  // Without a note both party bands are hidden; VisibilidadePorTipo does not touch them.
  Banda("rlbEmitente").Visible = FNFe != nullptr;
  Banda("rlbDestinatario").Visible = FNFe != nullptr;
  VisibilidadePorTipo();
}

void TfrlDANFeEventoRLRetrato::VisibilidadePorTipo() {
  const TBandasDoTipo t = BandasDoTipo(FEventoNFe.InfEvento.tpEvento);
  Banda("rlbJustificativa").Visible = t.Justificativa;
  Banda("rlbCondUso").Visible = t.CondUso;
  // The frame, its title and its memo are shown or hidden together.
  for (const char* nome : {"RLDraw50", "RLLabel21", "rlmCondUso"})
    a4::Controle<TReportControl>(RLEvento, nome).Visible = t.QuadroCondUso;
  a4::Controle<TReportControl>(RLEvento, "RLLabel6").Visible = t.TituloCorrecao;
  Banda("rlbCorrecao").Visible = t.Correcao;
  // No reference means the watermark keeps the fixed design top.
  PosicionarMarcaDagua(t.ReferenciaMarcaDagua ? &Banda(t.ReferenciaMarcaDagua) : nullptr);
}

// The watermark's top is half the reference band's bottom less half its own
// height, in page pixels as the bands are designed (the bands that print
// before it stacked under the top margin); it is centred across the page.
void TfrlDANFeEventoRLRetrato::PosicionarMarcaDagua(const TReportBand* AReferencia) {
  // Say the top margin is 26 pixels. For a correction letter with a note, the visible bands before
  // rlbCorrecao add 98+98+111+127+127+223 = 784, giving topoBanda = 810. Then trunc((810+71)/2) =
  // 440, minus trunc(245/2) = 122, gives topo 318 and marca.Top 292.
  auto& marca = a4::Controle<TReportImage>(RLEvento, "rliMarcaDagua1");
  const double margemSuperior = MMToReportPixels(RLEvento.Margins.Top);
  double topo = kTopoMarcaDaguaDesenho;
  if (AReferencia) {
    double topoBanda = margemSuperior;
    for (const TReportSection& s : RLEvento.Sections()) {
      if (!s.Band || s.Band == AReferencia) break;
      // Hidden bands and the page footer are skipped, since they take no room above the reference.
      // The reference's own height is always added.
      if (s.Band->Visible && s.Band->Kind != btPageFooter) topoBanda += s.Band->Height;
    }
    topo = std::trunc((topoBanda + AReferencia->Height) / 2) - std::trunc(marca.Height / 2);
  }
  marca.Top = topo - margemSuperior;
  // Say the page is 794 pixels wide with a 26-pixel left margin: 397 - 176 - 26 = 195.
  marca.Left = std::trunc(RLEvento.PageWidth() / 2) - std::trunc(marca.Width / 2) -
               MMToReportPixels(RLEvento.Margins.Left);
}

// --- Data ------------------------------------------------------------------------

void TfrlDANFeEventoRLRetrato::InicializarDados() {
  // With a logo the three header labels start at 88 and are 650 wide; without one they start at 8
  // and are 730 wide. Both end at 738.
  const bool comLogo = TDFeReportFortes::CarregarLogo(a4::Controle<TReportImage>(RLEvento, "rliLogo"), FDANFe.Logo);
  for (const char* nome : {"rllTitulo", "rllCabecalhoLinha1", "rllCabecalhoLinha2"}) {
    auto& l = a4::Controle<TReportLabel>(RLEvento, nome);
    l.Left = comLogo ? 88 : 8;
    l.Width = comLogo ? 650 : 730;
  }
  // The watermark is loaded only when a path is set and the file exists; otherwise the image stays
  // as designed.
  if (!FDANFe.MarcadAgua.empty() && std::filesystem::exists(FDANFe.MarcadAgua))
    a4::Controle<TReportImage>(RLEvento, "rliMarcaDagua1").Picture.LoadFromFile(FDANFe.MarcadAgua);

  // TextosPorTipo must run before the caption copy below, because it sets rllTitulo, which
  // rllNomeEvento then repeats.
  DadosDaChave();
  DadosDoEvento();
  // The party fields are filled only with a note, matching the bands hidden in ConfigurarLayout.
  if (FNFe) {
    const TEmit& emit = FNFe->emit;
    const TDest& dest = FNFe->dest;
    DadosDaParte("rllEmit", emit.xNome, emit.CNPJCPF, emit.enderEmit, emit.IE);
    DadosDaParte("rllDest", dest.xNome, dest.CNPJCPF, dest.enderDest, dest.IE);
  }
  TextosPorTipo();
  a4::Controle<TReportLabel>(RLEvento, "rllNomeEvento").Caption =
      a4::Controle<TReportLabel>(RLEvento, "rllTitulo").Caption;
  Rodape();
}

// Key characters 3-4 give the year, 5-6 the month, 21-22 the model, 23-25 the series and 26-34 the
// number. For example, "000001234" prints as "000.001.234". On a short key the missing pieces come
// out empty.
void TfrlDANFeEventoRLRetrato::DadosDaChave() {
  const std::string& k = FEventoNFe.InfEvento.chNFe;
  a4::Controle<TReportLabel>(RLEvento, "rllModeloNF").Caption = Trecho(k, 21, 2);
  a4::Controle<TReportLabel>(RLEvento, "rllSerieNF").Caption = Trecho(k, 23, 3);
  a4::Controle<TReportLabel>(RLEvento, "rllNumNF").Caption =
      Trecho(k, 26, 3) + "." + Trecho(k, 29, 3) + "." + Trecho(k, 32, 3);
  a4::Controle<TReportLabel>(RLEvento, "rllMesAnoEmissaoNF").Caption = Trecho(k, 5, 2) + "/" + Trecho(k, 3, 2);
  a4::Controle<TReportLabel>(RLEvento, "rllChaveNFe").Caption = ChaveAcessoEmGrupos(k);
  // The whole key is drawn as a Code 128 set C bar code, which encodes pairs of digits.
  LoadCode128C(a4::Controle<TReportImage>(RLEvento, "rlbCodigoBarras").Picture, k);
}

void TfrlDANFeEventoRLRetrato::DadosDoEvento() {
  const TInfEvento& e = FEventoNFe.InfEvento;
  a4::Controle<TReportLabel>(RLEvento, "rllOrgao").Caption = std::to_string(e.OrgaoDoEvento());
  // Any environment other than taProducao prints as homologation.
  a4::Controle<TReportLabel>(RLEvento, "rllAmbiente").Caption =
      e.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
  a4::Controle<TReportLabel>(RLEvento, "rllDataHoraEvento").Caption = FormatDateTimeBr(e.dhEvento);
  a4::Controle<TReportLabel>(RLEvento, "rllEvento").Caption = e.CodigoTipoEvento();
  a4::Controle<TReportLabel>(RLEvento, "rllDescrEvento").Caption = e.EventDescription();
  a4::Controle<TReportLabel>(RLEvento, "rllSeqEvento").Caption = std::to_string(e.nSeqEvento);
  a4::Controle<TReportLabel>(RLEvento, "rllVersaoEvento").Caption = e.versaoEvento;

  const TRetInfEvento& r = FEventoNFe.RetInfEvento;
  auto& status = a4::Controle<TReportLabel>(RLEvento, "rllStatusEvento");
  status.Caption = std::to_string(r.cStat) + " - " + r.xMotivo;
  // A cStat of 0 means no answer was filled in, so the status line is hidden.
  status.Visible = r.cStat != 0;
  a4::Controle<TReportLabel>(RLEvento, "rllProtocoloEvento").Caption = r.nProt;
  auto& registro = a4::Controle<TReportLabel>(RLEvento, "rllDataHoraRegistro");
  registro.Caption = FormatDateTimeBr(r.dhRegEvento);
  // A registration date before 1900-01-01, such as one that was never set, is hidden.
  registro.Visible = r.dhRegEvento >= EncodeDate(1900, 1, 1);
}

void TfrlDANFeEventoRLRetrato::DadosDaParte(const std::string& APrefixo, const std::string& ANome,
                                            const std::string& ACNPJCPF, const TenderEmit& AEndereco,
                                            const std::string& AIE) {
  // Returns the caption of the label named prefix plus suffix, so each assignment writes that
  // label. The names match those MontarParte creates, for example "rllEmit" + "Nome".
  auto campo = [&](const char* ASufixo) -> std::string& {
    return a4::Controle<TReportLabel>(RLEvento, APrefixo + ASufixo).Caption;
  };
  campo("Nome") = ANome;
  campo("CNPJ") = FormatarCNPJouCPF(ACNPJCPF);
  campo("Endereco") = a4::EnderecoImpresso(AEndereco);
  campo("Bairro") = AEndereco.xBairro;
  campo("CEP") = a4::CEPImpresso(AEndereco.CEP);
  campo("Cidade") = AEndereco.xMun;
  campo("Fone") = FormatarFone(AEndereco.fone);
  campo("UF") = AEndereco.UF;
  campo("IE") = AIE;
}

void TfrlDANFeEventoRLRetrato::TextosPorTipo() {
  const TInfEvento& e = FEventoNFe.InfEvento;
  const TDetEvento& d = e.detEvento;
  // Every entry is checked and the last match wins. Kinds with no entry keep the design's "NOME DO
  // EVENTO".
  for (const auto& [tipo, titulo] : kTitulos)
    if (tipo == e.tpEvento) a4::Controle<TReportLabel>(RLEvento, "rllTitulo").Caption = titulo;
  auto& tituloCondUso = a4::Controle<TReportLabel>(RLEvento, "RLLabel21").Caption;
  TStringList& condUso = a4::Controle<TReportMemo>(RLEvento, "rlmCondUso").Lines;
  TStringList& justificativa = a4::Controle<TReportMemo>(RLEvento, "rlmJustificativa").Lines;
  // The note's line-break marker becomes a line break.
  auto comQuebras = [this](const std::string& ATexto) {
    return FastStringReplace(ATexto, FDANFe.QuebraLinha(), "\r\n", {rfReplaceAll});
  };

  switch (e.tpEvento) {
    case teCCe:
      tituloCondUso = "CONDIÇÕES DE USO";
      // Each numbered item of the conditions starts a line.
      condUso.SetText(FastStringReplace(comQuebras(d.xCondUso()), ": I", ":\r\nI", {rfReplaceAll}));
      a4::Controle<TReportMemo>(RLEvento, "rlmCorrecao").Lines.SetText(comQuebras(d.xCorrecao));
      break;
    case teCancelamento:
    case teManifDestOperNaoRealizada:
      // The justification is used as it is, without the line-break marker conversion.
      justificativa.SetText(d.xJust);
      break;
    case teEPECNFe:
      tituloCondUso = "DESCRIÇÃO";
      condUso.Clear();
      condUso.Add("Destinatário    : " + d.dest.CNPJCPF);
      condUso.Add("Valor da Nota   : " + Valor(d.vNF));
      condUso.Add("Valor do ICMS   : " + Valor(d.vICMS));
      condUso.Add("Valor do ICMS ST: " + Valor(d.vST));
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      tituloCondUso = "Identificação do Pedido Cancelado";
      condUso.SetText(d.idPedidoCancelado);
      break;
    case teCancelamentoPorSubstituicao:
      // The justification, then the referenced key on its own line.
      justificativa.SetText(d.xJust + "\r\n" + d.chNFeRef);
      break;
    case teComprEntregaNFe:
      tituloCondUso = "DESCRIÇÃO";
      condUso.Clear();
      condUso.Add("Destinatário: " + d.xNome);
      // The delivery time is printed in the "yyyy-mm-ddThh:nn:ss" pattern with a literal T.
      condUso.Add("Data/Hora   : " + FormatDateTimeBr(d.dhEntrega, "yyyy-mm-dd\"T\"hh:nn:ss"));
      condUso.Add("Num. Doc.   : " + d.nDoc);
      break;
    case teAtorInteressadoNFe:
      tituloCondUso = "ATOR";
      condUso.Clear();
      // One line for each authorised CNPJ or CPF; with none, the memo stays empty under the "ATOR"
      // title.
      for (int32_t i = 0; i < d.autXML.Count(); ++i) condUso.Add("CNPJ/CPF: " + d.autXML[i].CNPJCPF);
      break;
    case teEvento110192:
    case teEvento110193:
      justificativa.SetText(d.xJustMotivo);
      break;
    // Other kinds leave both memos and the conditions title as designed.
    default:
      break;
  }
}

void TfrlDANFeEventoRLRetrato::Rodape() {
  auto& sistema = a4::Controle<TReportLabel>(RLEvento, "rllSistema");
  // Each footer label is hidden when its text is empty. The user label also carries the time of
  // printing.
  sistema.Visible = !FDANFe.Sistema.empty();
  sistema.Caption = FDANFe.Sistema;
  auto& usuario = a4::Controle<TReportLabel>(RLEvento, "rllUsuario");
  usuario.Visible = !FDANFe.Usuario.empty();
  usuario.Caption = "DATA / HORA DA IMPRESSÃO: " + FormatDateTimeBr(Now()) + " - " + FDANFe.Usuario;
}

}  // namespace orv

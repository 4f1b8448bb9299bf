// nfe/danfe/danfe_rl_a4_dados.cpp - the A4 DANFe's blocks filled from the note
// and the printer's options, once before page 1.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/conversions/printed_descriptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/a4_form_kit.h"
#include "nfe/danfe/danfe_rl.h"
#include "nfe/danfe/danfe_rl_kit.h"
#include "nfe/danfe/danfe_rl_a4.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"
#include "nfe/services/component/orv_nfe.h"
#include "report/code128.h"
#include "report/report_text.h"

namespace orv {

using namespace danfe;

namespace {

// Every amount on the page goes through here, so all money cells share FormatFloatBr's default
// format; the Currency is converted to a double before formatting.
std::string Valor(Currency AValor) { return FormatFloatBr(AValor.ToDouble()); }

// Street and number ("0" means none), then what follows the number.
std::string Logradouro(const std::string& AxLgr, const std::string& Anro) {
  // Only the exact text "0" drops the number: ("Rua A", "0") gives "Rua A", while ("Rua A", "12")
  // gives "Rua A, 12".
  return Anro == "0" ? AxLgr : AxLgr + ", " + Anro;
}

}  // namespace

// Returns null when the layout has no control by that name; it is used for controls that only some
// layouts carry, such as the pre-printed parts and the numbered separators.
TReportControl* TfrlDANFeRLA4::ControleOpcional(const std::string& ANome) const {
  return RLNFe.FindControl(ANome);
}
// A missing control throws a logic_error that names it, so a layout without an expected control
// stops the fill instead of printing a blank field.
TReportControl& TfrlDANFeRLA4::Controle(const std::string& ANome) const {
  TReportControl* c = RLNFe.FindControl(ANome);
  if (!c) throw std::logic_error("DANFe sem o controle " + ANome);
  return *c;
}
// The dynamic_cast on a reference throws std::bad_cast when the control exists but is not a label.
TReportLabel& TfrlDANFeRLA4::Label(const std::string& ANome) const {
  return dynamic_cast<TReportLabel&>(Controle(ANome));
}
// As with Label, a control of another type makes the reference cast throw std::bad_cast.
TReportMemo& TfrlDANFeRLA4::Memo(const std::string& ANome) const {
  return dynamic_cast<TReportMemo&>(Controle(ANome));
}
// Searches the report's own sections and then one level of sub-report sections, returning the
// first band with that name; bands nested deeper are not reached.
TReportBand& TfrlDANFeRLA4::Banda(const std::string& ANome) const {
  for (const TReportSection& s : RLNFe.Sections()) {
    if (s.Band && s.Band->Name == ANome) return *s.Band;
    if (s.SubReport)
      for (const TReportSection& b : s.SubReport->Sections())
        if (b.Band && b.Band->Name == ANome) return *b.Band;
  }
  // Reached only after every section and sub-report section has been checked without a match.
  throw std::logic_error("DANFe sem a banda " + ANome);
}

// Fills the parts that depend on the printer's options rather than on a single block of the note:
// canhoto mask and summary, logo room, watermark, credits and the test-environment notice.
void TfrlDANFeRLA4::DadosGerais() {
  const TNFe& nfe = *FNFe;
  TOrvNFeDANFeRL& d = *FDANFe;
  // The designed caption is saved only while the mask is empty, so a second call still finds the
  // template with its %s after DadosEmitente has written the issuer's name into the label.
  if (FMascaraRecebemosDe.empty()) FMascaraRecebemosDe = Label("rllRecebemosDe").Caption;
  // When CarregarLogo reports that no logo was loaded, the address memo takes the name memo's left
  // edge and width, using the room the logo would have taken.
  if (!TDFeReportFortes::CarregarLogo(dynamic_cast<TReportImage&>(Controle("rliLogo")), d.Logo)) {
    Memo("rlmEndereco").Left = Memo("rlmEmitente").Left;
    Memo("rlmEndereco").Width = Memo("rlmEmitente").Width;
  }
  // The watermark stays hidden, as PrepararRelatorio left it, unless a path is given and that file
  // exists.
  if (!d.MarcadAgua.empty() && std::filesystem::exists(d.MarcadAgua)) {
    auto& marca = dynamic_cast<TReportImage&>(Controle("rliMarcaDagua1"));
    marca.Picture.LoadFromFile(d.MarcadAgua);
    marca.Visible = true;
  }

  // The summary label is hidden unless the option is on; a custom text wins over the built one.
  auto& resumo = Label("rllResumo");
  resumo.Visible = d.ExibeResumoCanhoto;
  // The built summary joins the issue date, the recipient's name and the note's total value, e.g.
  // "EMISSÃO: <date>  -  DEST. / REM.: <name>  -  VALOR TOTAL: R$ <vNF>".
  if (d.ExibeResumoCanhoto)
    resumo.Caption = !d.TextoResumoCanhoto.empty()
                         ? d.TextoResumoCanhoto
                         : "EMISSÃO: " + FormatDateBr(nfe.ide.dhEmi) + "  -  " + "DEST. / REM.: " +
                               nfe.dest.xNome + "  -  " + "VALOR TOTAL: R$ " + Valor(nfe.total.ICMSTot.vNF);

  // Both credit labels are shown only when their text is set, but their captions are written
  // either way.
  auto& sistema = Label("rllSistema");
  sistema.Visible = !d.Sistema.empty();
  sistema.Caption = d.Sistema;
  auto& usuario = Label("rllUsuario");
  usuario.Visible = !d.Usuario.empty();
  // The time comes from Now() when this runs, before page 1, so every page of one printout shows
  // the same stamp.
  usuario.Caption = "DATA / HORA DA IMPRESSÃO: " + FormatDateTimeBr(Now()) + " - " + d.Usuario;
  auto& homologacao = Label("rllHomologacao");
  // StatusNota can also turn this label on with a caption of its own; whichever of the two runs
  // later decides the text.
  homologacao.Visible = nfe.ide.tpAmb == taHomologacao;
  homologacao.Caption = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";
}

// Every name goes through ControleOpcional, so a layout that lacks some of these controls is
// simply skipped over for them.
void TfrlDANFeRLA4::FormularioContinuo() {
  // A pre-printed form: its texts, lines and frames are already on the paper.
  for (const char* n : {"rllRecebemosDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe",
                        "rliCanhoto", "rliCanhoto1", "rliCanhoto2", "rliCanhoto3", "rliDivisao", "rliTipoEntrada",
                        "rliTipoEntrada0", "rllDANFE", "rllDocumento1", "rllDocumento2", "rllTipoEntrada",
                        "rllTipoSaida", "rllEmitente", "rliLogo", "rlmEmitente", "rlmEndereco", "rliEmitente",
                        "rllChaveAcesso", "rliChave", "rliChave2", "rliChave3"})
    if (TReportControl* c = ControleOpcional(n)) c->Visible = false;
}

// Chooses between the red status text under the bar code and the grey stamp band; the local
// carimbar writes the same text to both and shows the band.
void TfrlDANFeRLA4::StatusNota() {
  const TNFe& nfe = *FNFe;
  auto& motivo = Label("rllXmotivo");
  auto& carimbo = Label("RLLCanceladaDenegada");
  auto& banda = Banda("rlbCanceladaDenegada");
  auto& protocoloRotulo = Label("rllDadosVariaveis3_Descricao");
  auto& protocolo = Label("rllDadosVariaveis3");
  // The status text starts visible; only the code 100 branch hides it.
  motivo.Visible = true;
  // The band's visibility is reset from the Cancelada option on each call, and carimbar may turn
  // it on below.
  banda.Visible = FDANFe->Cancelada;
  auto carimbar = [&](const std::string& ATexto) {
    motivo.Caption = carimbo.Caption = ATexto;
    banda.Visible = true;
  };
  const int32_t cStat = nfe.procNFe.cStat;
  // The printer's Cancelada option wins over whatever cStat the note carries.
  if (FDANFe->Cancelada) {
    carimbar("NF-e CANCELADA");
  } else if (cStat <= 0) {
    if (nfe.ide.tpEmis == teNormal || nfe.ide.tpEmis == teSCAN) {
      motivo.Caption = "NF-E NÃO ENVIADA PARA SEFAZ";
      protocoloRotulo.Visible = protocolo.Visible = false;
      // With this variant option the footer's test-environment label is reused for the "not
      // registered" notice.
      if (FVariante.AvisoNaoProtocolada) {
        auto& homologacao = Label("rllHomologacao");
        homologacao.Visible = true;
        homologacao.Caption = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
      }
    }
  } else if (cStat == 100) {
    // Code 100 only hides the status text; the protocol and the stamp band keep what was set
    // before.
    motivo.Visible = false;
  } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
    // The variant decides whether these codes get the grey stamp band as well or only the red text
    // under the bar code.
    if (FVariante.CarimboPorCStat)
      carimbar("NF-e CANCELADA");
    else
      motivo.Caption = "NF-e CANCELADA";
  } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
    // These codes always get the stamp band, with no variant option.
    carimbar("NF-e DENEGADA");
  } else {
    // Any other code prints the note's own xMotivo and hides the protocol pair.
    motivo.Caption = nfe.procNFe.xMotivo;
    protocoloRotulo.Visible = protocolo.Visible = false;
  }
}

// Fills the DANFE and key boxes, the number and series in both places, dates, and the protocol
// area, whose content depends on tpEmis.
void TfrlDANFeRLA4::DadosNFe() {
  const TNFe& nfe = *FNFe;
  TOrvNFeDANFeRL& d = *FDANFe;
  // The bar code needs digits only, while the caption below is grouped from the full Id.
  const std::string chave = OnlyNumber(nfe.infNFe.Id);
  auto& rotuloChave = Label("rllChave");
  rotuloChave.Caption = ChaveAcessoEmGrupos(nfe.infNFe.Id);
  // The key keeps 10 pixels off its frame's sides: the font shrinks a point at a time.
  const double espaco = Controle("rliChave").Width - 20;
  // Stops at 4 points even if the key still does not fit: e.g. an 11-point caption that is too
  // wide drops to 10, then 9, and so on, while the width stays above the frame minus 20.
  while (rotuloChave.Font->Size > PointsToReportPixels(4) &&
         TextWidth(*rotuloChave.Font, rotuloChave.Caption) > espaco)
    rotuloChave.Font->Size -= PointsToReportPixels(1);
  // Code 128 subset C packs pairs of digits, which is why the digits-only key is passed.
  auto& barras = dynamic_cast<TReportImage&>(Controle("rlbCodigoBarras"));
  barras.Visible = true;
  LoadCode128C(barras.Picture, chave);

  // The same number text is written to the canhoto and to the DANFE box.
  const std::string numero = "Nº " + (d.FormatarNumeroDocumento
                                          ? NumeroDocumentoComPontos(std::to_string(nfe.ide.nNF))
                                          : std::to_string(nfe.ide.nNF));
  Label("rllNumNF0").Caption = Label("rllNumNF1").Caption = numero;
  const std::string serie = std::to_string(nfe.ide.serie);
  // With SerieComZeros a series 1 prints as "SÉRIE 001" through PadLeft to 3 characters; without
  // it, as "SÉRIE 1".
  Label("rllSERIE0").Caption = Label("rllSERIE1").Caption =
      "SÉRIE " + (FVariante.SerieComZeros ? PadLeft(serie, 3, '0') : serie);
  Label("rllNatOperacao").Caption = nfe.ide.natOp;
  Label("rllEntradaSaida").Caption = EntradaSaidaNFParaCodigo(nfe.ide.tpNF);
  Label("rllEmissao").Caption = FormatDateBr(nfe.ide.dhEmi);
  // A zero date means no exit date was given, and the field stays blank.
  Label("rllSaida").Caption = nfe.ide.dhSaiEnt == 0 ? "" : FormatDateBr(nfe.ide.dhSaiEnt);
  // Version 2 keeps the hour apart in hSaiEnt; later versions keep date and time in dhSaiEnt, and
  // the fraction of a TDateTime is the time of day, e.g. a value ending in .75 leaves 0.75,
  // printed as 18:00:00.
  const TDateTime hora = nfe.infNFe.versao == 2 ? nfe.ide.hSaiEnt : nfe.ide.dhSaiEnt - std::floor(nfe.ide.dhSaiEnt);
  // A zero time prints blank, so an exit at exactly midnight prints blank too.
  Label("rllHoraSaida").Caption = hora == 0 ? "" : FormatDateTimeBr(hora, "hh:nn:ss");

  auto& protocoloRotulo = Label("rllDadosVariaveis3_Descricao");
  auto& protocolo = Label("rllDadosVariaveis3");
  // The default label; the contingency and EPEC branches below rename it.
  protocoloRotulo.Caption = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
  const TpcnTipoEmissao tpEmis = nfe.ide.tpEmis;
  auto& barrasFS = dynamic_cast<TReportImage&>(Controle("rlbCodigoBarrasFS"));
  // The second bar code shows only for contingency and FSDA emissions, where it takes the place of
  // the authenticity lines.
  barrasFS.Visible = tpEmis == teContingencia || tpEmis == teFSDA;
  auto& aviso = Banda("rlbAvisoContingencia");
  // Any emission type other than normal shows the contingency banner; the DPEC branch narrows this
  // to notes without a protocol.
  aviso.Visible = tpEmis != teNormal;
  Label("rllAvisoContingencia").Caption = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  auto& linha1a = Label("rllDadosVariaveis1a");
  auto& linha1b = Label("rllDadosVariaveis1b");
  // The landscape has no third line: a hidden stand-in keeps the rules alike.
  TReportLabel semLinha1c("rllDadosVariaveis1c");
  // When the layout has no third line, writes go to the local label, which is never placed on the
  // report.
  auto& linha1c = FVariante.TerceiraLinhaAutenticidade ? Label("rllDadosVariaveis1c") : semLinha1c;
  // All authenticity lines start hidden; each emission type reveals its own.
  linha1a.Visible = linha1b.Visible = linha1c.Visible = false;
  // The note's protocol number followed by its receipt time; with no receipt time it ends in a
  // single blank.
  const std::string protocoloNota =
      nfe.procNFe.nProt + " " + (nfe.procNFe.dhRecbto == 0 ? "" : FormatDateTimeBr(nfe.procNFe.dhRecbto));
  switch (tpEmis) {
    case teContingencia:
    case teFSDA: {
      protocoloRotulo.Caption = "DADOS DA NF-E";
      // The contingency code is built from the note, drawn as the second bar code and printed
      // grouped in the protocol field.
      const std::string codigo = TOrvNFe::MontarCodigoContingencia(nfe);
      LoadCode128C(barrasFS.Picture, codigo);
      protocolo.Caption = ChaveAcessoEmGrupos(codigo);
      break;
    }
    case teDPEC:
      // DPEC shows the first two authenticity lines but never the third.
      linha1a.Visible = linha1b.Visible = true;
      // The banner stays only while the note has no protocol number; once nProt is present the
      // regular protocol is printed instead.
      aviso.Visible = nfe.procNFe.nProt.empty();
      if (aviso.Visible) {
        Label("rllAvisoContingencia").Caption =
            "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
        protocoloRotulo.Caption = "NÚMERO DE REGISTRO DO EPEC";
        // Without a protocol from the options, the field keeps the caption it already had.
        if (!d.Protocolo.empty()) protocolo.Caption = d.Protocolo;
      } else {
        protocolo.Caption = protocoloNota;
      }
      break;
    case teNormal:
    case teSCAN:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
      // The authenticity lines appear only once the note carries a positive cStat.
      linha1a.Visible = linha1b.Visible = linha1c.Visible = nfe.procNFe.cStat > 0;
      // A protocol supplied in the options wins over the one in the note.
      protocolo.Caption = !d.Protocolo.empty() ? d.Protocolo : protocoloNota;
      break;
    // Other emission types keep the lines hidden and the protocol caption unset.
    default:
      break;
  }
  // The contingency line is written only when both the entry time and the reason are present;
  // otherwise it keeps its empty design caption.
  if (nfe.ide.dhCont > 0 && !nfe.ide.xJust.empty())
    Label("rllContingencia").Caption = "Data / Hora da entrada em contingência: " +
                                       FormatDateTimeBr(nfe.ide.dhCont) + " Motivo contingência: " + nfe.ide.xJust;
}

// Fills the issuer block in one of two arrangements: the design's own layout, or one built around
// an explicit logo size.
void TfrlDANFeRLA4::DadosEmitente() {
  const TNFe& nfe = *FNFe;
  TOrvNFeDANFeRL& d = *FDANFe;
  const auto& e = nfe.emit;
  const auto& end = e.enderEmit;
  auto& recebemos = Label("rllRecebemosDe");
  // Replaces the first "%s" of the saved mask with the issuer's name, e.g. "A %s B" with name X
  // gives "A X B"; a mask without %s is printed as it is.
  const size_t p = FMascaraRecebemosDe.find("%s");
  recebemos.Caption =
      p == std::string::npos ? FMascaraRecebemosDe
                             : FMascaraRecebemosDe.substr(0, p) + e.xNome + FMascaraRecebemosDe.substr(p + 2);
  Label("rllInscricaoEstadual").Caption = e.IE;
  Label("rllInscrEstSubst").Caption = e.IEST;
  auto& nome = Memo("rlmEmitente");
  auto& endereco = Memo("rlmEndereco");
  auto& logo = Controle("rliLogo");
  const TReportControl& quadro = Controle("rliEmitente");
  // A number of "0" means no number, so nothing is appended; any other number gives ", 12" style
  // text.
  const std::string numero = end.nro == "0" ? "" : ", " + end.nro;

  // The design layout is used when the variant does not honour an explicit logo size, or when both
  // width and height are zero or less.
  if (!FVariante.TamanhoLogoExplicito || (d.TamanhoLogoHeight <= 0 && d.TamanhoLogoWidth <= 0)) {
    nome.AutoSize = endereco.AutoSize = false;
    Label("rllCNPJ").Caption = FormatarCNPJouCPF(e.CNPJCPF);
    nome.Lines.SetText(d.NomeEmitenteImpresso(e.xNome, e.xFant));
    // The address starts right under the name memo, whatever height the design gave it.
    endereco.Top = nome.Top + nome.Height;
    std::string linha = Trim(end.xLgr) + numero;
    if (!Trim(end.xCpl).empty()) linha += " " + Trim(end.xCpl);
    // E.g. "Rua A, 12 Sala 3 - Centro" + SeparadorCEP + printed CEP + " - <city> - <UF>"; the
    // complement is added only when not blank after trimming.
    linha += " - " + Trim(end.xBairro) + FVariante.SeparadorCEP + a4::CEPImpresso(end.CEP) + " - " + end.xMun + " - " + end.UF;
    // Lines are split by \r\n; site and e-mail each get their own line only when set.
    std::string texto = linha + "\r\nTEL: " + FormatarFone(end.fone);
    if (!d.Site.empty()) texto += "\r\n" + d.Site;
    if (!d.Email.empty()) texto += "\r\n" + d.Email;
    endereco.Lines.SetText(texto);
    // The address fills the frame down to 15 pixels above its bottom.
    endereco.Height = quadro.Height - endereco.Top - 15;
    return;
  }

  // An explicit logo size: the logo beside or above the name, the address on one line.
  Label("rllCNPJ").Caption = FormatarCNPJ(e.CNPJCPF);
  nome.Lines.SetText(e.xNome);
  // Here the address grows with its text instead of filling the frame.
  endereco.AutoSize = true;
  endereco.Lines.SetText(end.xLgr + numero + " " + end.xCpl + " - " + end.xBairro + " - " + end.xMun + " - " +
                         end.UF + " - " + a4::CEPImpresso(end.CEP) + " - " + FormatarFone(end.fone) + " " + d.Site +
                         " " + d.Email);
  // The logo starts at the top left with the requested size; the name goes to its right, e.g. a
  // frame 300 wide and a logo 80 wide give the name left 86 and width 212.
  logo.Left = 4;
  logo.Top = 3;
  logo.Width = d.TamanhoLogoWidth;
  logo.Height = d.TamanhoLogoHeight;
  endereco.Left = 3;
  nome.Top = 3;
  nome.Left = logo.Left + logo.Width + 2;
  nome.Width = quadro.Width - logo.Width - 8;
  // A size of 0 or less keeps the layout's own, as the font rules do.
  if (d.Fonte().TamanhoFonteEndereco > 0) endereco.Font->Size = PointsToReportPixels(d.Fonte().TamanhoFonteEndereco);
  // With a logo width of zero the address goes under the name; otherwise under the logo, 1 pixel
  // below.
  endereco.Top = logo.Width == 0 ? nome.Top + nome.Height + 1 : logo.Top + logo.Height + 1;
  auto& imagem = dynamic_cast<TReportImage&>(logo);
  // Stretch makes the picture fill the requested box instead of keeping its own size.
  imagem.Center = false;
  imagem.Stretch = true;
  if (d.LogoemCima) {
    // Centred across the frame: a frame 300 wide and a logo 80 wide give left 150 - 40 = 110;
    // RecuoLogo then moves it down.
    logo.Left = std::trunc(quadro.Width / 2) - std::trunc(logo.Width / 2);
    logo.Top += d.RecuoLogo;
    nome.AutoSize = true;
    nome.Left = quadro.Left + 2;
    nome.Width = quadro.Width - 4;
    nome.Top = logo.Top + logo.Height + 3;
    nome.Lines.SetText(Trim(nome.Lines.Text()));
    endereco.Alignment = taCenter;
    endereco.Left = nome.Left;
    endereco.Width = nome.Width;
    // The address goes 5 pixels under the name's wrapped height at its new width, not under its
    // designed height.
    endereco.Top = nome.Top + nome.NaturalHeight(nome.Width) + 5;
  } else {
    // Name on top at 12 pixels, logo below it and the address to the right of the logo.
    nome.Left = 4;
    nome.Top = 12;
    logo.Left = 4;
    logo.Top = nome.Top + nome.Height + d.RecuoLogo + 5;
    nome.Width = quadro.Width - 4;
    // Applied after the logo's top was taken from the name's, so RecuoEmpresa does not move the
    // logo.
    nome.Top += d.RecuoEmpresa;
    endereco.Left = logo.Left + logo.Width + 5;
    endereco.Top = nome.Top + nome.Height + 5;
    endereco.Width = quadro.Width - endereco.Left - 4;
    nome.Lines.SetText(Trim(nome.Lines.Text()));
  }
  // Both indents apply once more, so the name beside the logo moves twice.
  nome.Top += d.RecuoEmpresa;
  // RecuoEndereco applies only once, in both arrangements.
  endereco.Top += d.RecuoEndereco;
}

void TfrlDANFeRLA4::DadosDestinatario() {
  const auto& dest = FNFe->dest;
  // A foreign id, when present, is printed instead of the CNPJ or CPF.
  Label("rllDestCNPJ").Caption = !dest.idEstrangeiro.empty() ? dest.idEstrangeiro : FormatarCNPJouCPF(dest.CNPJCPF);
  Label("rllDestIE").Caption = dest.IE;
  Label("rllDestNome").Caption = dest.xNome;
  std::string endereco = Logradouro(dest.enderDest.xLgr, dest.enderDest.nro);
  // The complement follows the street after a blank, while the pickup and delivery blocks use " -
  // ".
  if (!dest.enderDest.xCpl.empty()) endereco += " " + dest.enderDest.xCpl;
  Label("rllDestEndereco").Caption = endereco;
  Label("rllDestBairro").Caption = dest.enderDest.xBairro;
  Label("rllDestCidade").Caption = dest.enderDest.xMun;
  Label("rllDestUF").Caption = dest.enderDest.UF;
  Label("rllDestCEP").Caption = a4::CEPImpresso(dest.enderDest.CEP);
  Label("rllDestFone").Caption = FormatarFone(dest.enderDest.fone);
}

void TfrlDANFeRLA4::DadosLocal(bool AEntrega) {
  // Delivery and pickup share one type; AEntrega picks which block of the note is printed.
  const TRetirada& local = AEntrega ? FNFe->entrega : FNFe->retirada;
  // Label names are the prefix plus a field, e.g. "RLLquadroEntregaNome".
  const std::string p = AEntrega ? "RLLquadroEntrega" : "RLLquadroRetirada";
  // The band names come from the variant, since the layouts name these bands differently.
  auto& banda = Banda(AEntrega ? FVariante.BandaEntrega : FVariante.BandaRetirada);
  // The band shows only when a street is given; with no street, the rest of the block is not read.
  banda.Visible = !local.xLgr.empty();
  if (!banda.Visible) return;
  Label(p + "Nome").Caption = local.xNome;
  Label(p + "Documento").Caption = FormatarCNPJouCPF(local.CNPJCPF);
  Label(p + "IE").Caption = local.IE;
  std::string endereco = Logradouro(local.xLgr, local.nro);
  if (!local.xCpl.empty()) endereco += " - " + local.xCpl;
  Label(p + "Endereco").Caption = endereco;
  Label(p + "Bairro").Caption = local.xBairro;
  Label(p + "Cep").Caption = a4::CEPImpresso(local.CEP);
  Label(p + "Municipio").Caption = local.xMun;
  Label(p + "UF").Caption = local.UF;
  Label(p + "Telefone").Caption = FormatarFone(local.fone);
}

void TfrlDANFeRLA4::DadosImposto() {
  const auto& t = FNFe->total.ICMSTot;
  auto& b = Banda("rlbImposto");
  // The approximate-taxes cell appears only for a positive vTotTrib and the normal printing
  // option.
  const bool tributos = t.vTotTrib > Currency() && FDANFe->ImprimeTributos == trbNormal;
  // The first row is divided from the right: with the approximate taxes
  // five cells of one step before the products' total, else four of a wider one.
  struct TCelula {
    const char* Rotulo;
    const char* Nome;
    Currency Valor;
  };
  // Cells run left to right; the taxes cell, when present, is pushed in just before the products'
  // total.
  std::vector<TCelula> celulas = {{"BASE DE CÁLCULO DO ICMS", "rllBaseICMS", t.vBC},
                                  {"VALOR DO ICMS", "rllValorICMS", t.vICMS},
                                  {"BASE CÁLC. ICMS SUBST.", "rllBaseICMSST", t.vBCST},
                                  {"VALOR DO ICMS SUBST.", "rllValorICMSST", t.vST}};
  if (tributos) celulas.push_back({"VALOR APROX. DOS TRIBUTOS", "rllTotalTributos", t.vTotTrib});
  celulas.push_back({"VALOR TOTAL DOS PRODUTOS", "rllTotalProdutos", t.vProd});
  const TVariante& v = FVariante;
  const double passo = tributos ? v.PassoComTributos : v.PassoSemTributos;
  std::vector<double> divisores = {v.DivisorTotalProdutos};
  if (tributos) divisores.insert(divisores.begin(), v.DivisorTributos);
  while (divisores.size() + 1 < celulas.size()) divisores.insert(divisores.begin(), divisores.front() - passo - 1);
  // The start and the full width close the list, so cell i spans boundaries i and i+1: five cells
  // take six boundaries, six cells seven.
  divisores.insert(divisores.begin(), v.InicioImposto);
  divisores.push_back(v.LarguraImposto);
  // Design positions are in LarguraImposto units and are scaled to the report's usable width, e.g.
  // 760 / 800 = 0.95.
  const double escala = FLargura / v.LarguraImposto;
  for (size_t i = 0; i < celulas.size(); ++i) {
    const double de = divisores[i] * escala, ate = divisores[i + 1] * escala;
    // The label returned by Celula receives the formatted amount.
    Celula(b, std::string(celulas[i].Nome) + "Rotulo", celulas[i].Rotulo, celulas[i].Nome, de, v.TopoImposto,
           ate - de, FAltura, taRightJustify)
        .Caption = Valor(celulas[i].Valor);
  }
  // The second row keeps its designed positions; only the amounts are written.
  Label("rllValorFrete").Caption = Valor(t.vFrete);
  Label("rllValorSeguro").Caption = Valor(t.vSeg);
  Label("rllDescontos").Caption = Valor(t.vDesc);
  Label("rllAcessorias").Caption = Valor(t.vOutro);
  Label("rllValorIPI").Caption = Valor(t.vIPI);
  Label("rllTotalNF").Caption = Valor(t.vNF);
}

void TfrlDANFeRLA4::DadosISSQN() {
  const auto& t = FNFe->total.ISSQNtot;
  auto& b = Banda("rlbISSQN");
  // Shown when the option forces it, or when the ISS amounts add up to more than zero and the
  // issuer has a municipal registration.
  b.Visible = FDANFe->ExibeDadosISSQN ||
              ((t.vServ + t.vBC + t.vISS) > Currency() && !FNFe->emit.IM.empty());
  if (!b.Visible) return;
  Label("rllISSQNInscricao").Caption = FNFe->emit.IM;
  Label("rllISSQNValorServicos").Caption = Valor(t.vServ);
  Label("rllISSQNBaseCalculo").Caption = Valor(t.vBC);
  Label("rllISSQNValorISSQN").Caption = Valor(t.vISS);
}

void TfrlDANFeRLA4::DadosTransportadora() {
  const auto& tr = FNFe->transp;
  bool ok = false;
  // The note's version number is converted to a layout version, which selects the text for the
  // freight mode.
  Label("rllTransModFrete").Caption =
      ModalidadeFreteParaDescricao(tr.modFrete, NumeroParaVersaoDF(ok, FNFe->infNFe.versao));
  Label("rllTransCNPJ").Caption = FormatarCNPJouCPF(tr.transporta.CNPJCPF);
  Label("rllTransNome").Caption = tr.transporta.xNome;
  Label("rllTransIE").Caption = tr.transporta.IE;
  Label("rllTransEndereco").Caption = tr.transporta.xEnder;
  Label("rllTransCidade").Caption = tr.transporta.xMun;
  Label("rllTransUF").Caption = tr.transporta.UF;
  Label("rllTransCodigoANTT").Caption = tr.veicTransp.RNTC;
  Label("rllTransPlaca").Caption = tr.veicTransp.placa;
  Label("rllTransUFPlaca").Caption = tr.veicTransp.UF;
  const char* nomes[] = {"rllTransQTDE", "rllTransEspecie", "rllTransMarca",
                         "rllTransNumeracao", "rllTransPesoLiq", "rllTransPesoBruto"};
  // Quantity and weights print blank unless they are positive; weights use FloatMask(3).
  auto textos = [](const TVolCollectionItem& v) {
    const std::string mascara = FloatMask(3);
    return std::vector<std::string>{v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol,
                                    v.pesoL > Currency() ? FormatFloatBr(v.pesoL.ToDouble(), mascara) : "",
                                    v.pesoB > Currency() ? FormatFloatBr(v.pesoB.ToDouble(), mascara) : ""};
  };
  // Without volumes the six labels are cleared and the band keeps its height.
  if (tr.vol.Count() == 0) {
    for (const char* n : nomes) Label(n).Caption.clear();
    return;
  }
  const auto primeiro = textos(tr.vol.ItemNaPosicao(0));
  // The first volume goes into the designed labels themselves.
  for (int i = 0; i < 6; ++i) Label(nomes[i]).Caption = primeiro[static_cast<size_t>(i)];
  // Each further volume: a row of copies of the volume labels under the first.
  auto& banda = Banda("rlbTransp");
  const int extras = static_cast<int>(tr.vol.Count()) - 1;
  // Volume v's copies share their model's parent and sit v label-heights lower, named with v
  // appended, e.g. "rllTransQTDE2" for the third volume.
  for (int v = 1; v <= extras; ++v) {
    const auto linha = textos(tr.vol.ItemNaPosicao(v));
    for (int i = 0; i < 6; ++i) {
      const TReportLabel& modelo = Label(nomes[i]);
      auto& l = Texto(*modelo.Parent(), std::string(nomes[i]) + std::to_string(v), linha[static_cast<size_t>(i)],
                      modelo.Left, modelo.Top + v * modelo.Height, modelo.Width, *modelo.Font, modelo.Tag,
                      modelo.Alignment);
      l.Height = modelo.Height;
    }
  }
  // E.g. 3 volumes and labels 10 high add 20 pixels to each column's frame and to the band, so the
  // copies stay inside.
  const double acrescimo = extras * Label(nomes[0]).Height;
  for (int i = 0; i < 6; ++i) Controle(std::string(nomes[i]) + "RotuloQuadro").Height += acrescimo;
  banda.Height += acrescimo;
}

void TfrlDANFeRLA4::DadosFaturaReal() {
  const TNFe& nfe = *FNFe;
  auto& banda = Banda(FVariante.BandaFaturaReal);
  // The default visibility, which the branches below may narrow.
  banda.Visible = FDANFe->ExibeCampoFatura;
  // From version 4 on the block only holds invoice data, and it shows only when an invoice number
  // exists.
  if (nfe.infNFe.versao >= 4) {
    Label("RLLabelPag").Caption.clear();
    Label("RlbDadoPagamento").Caption = "DADOS DA FATURA";
    banda.Visible = FDANFe->ExibeCampoFatura && !nfe.cobr.fat.nFat.empty();
  } else {
    // Before version 4 indPag titles the block; only the "other" case also needs an invoice number
    // to show it.
    switch (nfe.ide.indPag) {
      case ipVista: Label("RlbDadoPagamento").Caption = FVariante.TextoAVista; break;
      case ipPrazo: Label("RlbDadoPagamento").Caption = "PAGAMENTO A PRAZO"; break;
      default:
        Label("RlbDadoPagamento").Caption = "OUTROS";
        banda.Visible = FDANFe->ExibeCampoFatura && !nfe.cobr.fat.nFat.empty();
        break;
    }
  }
  // Without an invoice number all four captions and values are blank, even when the band is
  // visible.
  const bool comFatura = !nfe.cobr.fat.nFat.empty();
  const char* rotulos[] = {"RLLabelNUmero", "RLLabelValorOriginal", "RLLabelValorDesconto", "RLLabelValorLiquido"};
  const char* textos[] = {"NÚMERO", "VALOR ORIGINAL", "VALOR DESCONTO", "VALOR LÍQUIDO"};
  const char* valores[] = {"RlbDadoNumero", "RlbDadoValorOriginal", "RlbDadoValorDesconto", "RlbDadoValorLiquido"};
  const std::string dados[] = {nfe.cobr.fat.nFat, Valor(nfe.cobr.fat.vOrig), Valor(nfe.cobr.fat.vDesc),
                               Valor(nfe.cobr.fat.vLiq)};
  for (int i = 0; i < 4; ++i) {
    Label(rotulos[i]).Caption = comFatura ? textos[i] : "";
    Label(valores[i]).Caption = comFatura ? dados[i] : "";
  }
}

void TfrlDANFeRLA4::AlturaQuadro(const std::string& ABanda, const std::string& AMoldura, int AQuantidade) {
  const int porLinha = FVariante.ValoresPorLinha;
  // A ceiling division: 7 values at 3 per line give 2 + 1 = 3 lines.
  const int linhas = AQuantidade / porLinha + (AQuantidade % porLinha ? 1 : 0);
  // One line, or none, keeps 27 pixels; each further line adds PassoLinhaValores, e.g. 3 lines at
  // 12 give 51.
  const double altura = linhas <= 1 ? 27 : 27 + FVariante.PassoLinhaValores * (linhas - 1);
  Controle(AMoldura).Height = altura;
  // The separators (numbered from 0 or from 1) follow the frame.
  for (int c = 0;; ++c) {
    // Probes the frame's name with 0, 1, 2 and so on; a missing 0 is skipped, and the first
    // missing index above 0 ends the search.
    TReportControl* s = ControleOpcional(AMoldura + std::to_string(c));
    if (!s && c > 0) break;
    if (!s) continue;
    s->Top = Controle(AMoldura).Top;
    s->Height = altura;
  }
  // The band keeps a fixed margin beyond the frame, as set by the variant.
  Banda(ABanda).Height = altura + FVariante.BandaAlemDoQuadro;
}

void TfrlDANFeRLA4::DadosDuplicatas() {
  const auto& dup = FNFe->cobr.dup;
  auto& banda = Banda("rlbFatura");
  banda.Visible = dup.Count() > 0 && FDANFe->ExibeCampoDuplicata;
  if (!banda.Visible) return;
  // At most MaxDuplicatas are printed, since only that many cells exist; further duplicates are
  // dropped.
  const int n = std::min<int>(static_cast<int>(dup.Count()), FVariante.MaxDuplicatas);
  for (int i = 0; i < n; ++i) {
    const auto& d = dup.ItemNaPosicao(i);
    // Duplicate labels are numbered from 1, matching the names MontarCelulasValores builds.
    const std::string k = std::to_string(i + 1);
    Label("rllFatNum" + k).Caption = d.nDup;
    Label("rllFatData" + k).Caption = FormatDateBr(d.dVenc);
    Label("rllFatValor" + k).Caption = Valor(d.vDup);
  }
  AlturaQuadro("rlbFatura", "rliFatura", n);
}

void TfrlDANFeRLA4::DadosPagamentos() {
  const auto& pag = FNFe->pag;
  auto& banda = Banda("rlbPagamentoReal");
  // Shown only when payments are to print as a box and the note has at least one.
  banda.Visible = FDANFe->ExibeCampoDePagamento == eipQuadro && pag.Count() > 0;
  if (!banda.Visible) return;
  // Capped like the duplicates; payment labels are numbered from 0.
  const int n = std::min<int>(static_cast<int>(pag.Count()), FVariante.MaxPagamentos);
  for (int i = 0; i < n; ++i) {
    const auto& p = pag.ItemNaPosicao(i);
    Label("RLPagDescricao" + std::to_string(i)).Caption = MeioPagamentoParaDescricao(p.tPag, p.xPag);
    Label("RLPagValor" + std::to_string(i)).Caption = Valor(p.vPag);
  }
  AlturaQuadro("rlbPagamentoReal", "rliPagamentoReal", n);
}

void TfrlDANFeRLA4::AjustarFontes() {
  const TFonte& f = FDANFe->Fonte();
  const TVariante& v = FVariante;
  // Any font option other than Courier New or Arial falls back to Times New Roman.
  const std::string familia = f.Nome == nfCourierNew ? "Courier New" : f.Nome == nfArial ? "Arial" : "Times New Roman";
  const double ponto = PointsToReportPixels(1);
  const double demais = PointsToReportPixels(f.TamanhoFonteDemaisCampos);
  Memo("rlmEmitente").Font->Size = PointsToReportPixels(f.TamanhoFonteRazaoSocial);
  // Applied to each control that has a font; the order of the steps matters, since the larger size
  // for value labels overrides the plain value size.
  auto ajustar = [&](TReportControl& c, bool AFaturas) {
    if (!c.Font) return;
    TReportFont& fonte = *c.Font;
    // Only variants that define a larger-value tag use it; in the duplicates band any font already
    // more than a point above the base size also counts as a larger value.
    const bool valorMaior = v.TagValorMaior >= 0 && (c.Tag == v.TagValorMaior || c.Tag == v.TagEndereco ||
                                                     (AFaturas && fonte.Size > demais + ponto));
    // E.g. a base size of 8 points gives value labels 8 points and larger values 9, both bold when
    // the option asks for it.
    if (c.Tag == kTagValor) {
      fonte.Bold = f.Negrito;
      fonte.Size = demais;
    }
    if (valorMaior) {
      fonte.Bold = f.Negrito;
      fonte.Size = demais + ponto;
    }
    if (c.Tag == kTagInfAdicionais) fonte.Size = PointsToReportPixels(f.TamanhoFonteInformacoesComplementares);
    const bool endereco = v.TagEndereco >= 0 && c.Tag == v.TagEndereco;
    // With Courier every control takes the family, and a point comes off tag 0 and either the
    // address or the value and authenticity tags, depending on the variant.
    if (f.Nome == nfCourierNew) {
      fonte.Name = familia;
      const bool menor = v.TagValorMaior >= 0 ? c.Tag == 0 || endereco
                                              : c.Tag == 0 || c.Tag == kTagValor || c.Tag == kTagAutenticidade;
      if (menor) fonte.Size -= ponto;
    } else if (c.Tag != kTagInfAdicionais) {
      fonte.Name = familia;
      if (endereco) fonte.Size -= ponto;
    }
    // Left-aligned value labels lose FAjusteLarguraPDF of width.
    if (c.Tag == kTagValor || valorMaior) {
      auto* l = dynamic_cast<TReportLabel*>(&c);
      if (l && l->Alignment == taLeftJustify) l->Width -= FAjusteLarguraPDF;
    }
  };
  // Only the controls of top-level bands are visited; sub-report bands are not, and panel children
  // only with FontesAninhadas.
  for (const TReportSection& s : RLNFe.Sections()) {
    if (!s.Band) continue;
    const bool faturas = s.Band->Name == "rlbFatura";
    for (int i = 0; i < s.Band->ControlCount(); ++i) {
      TReportControl& c = s.Band->Controls(i);
      ajustar(c, faturas);
      auto* painel = dynamic_cast<TReportPanel*>(&c);
      if (v.FontesAninhadas && painel)
        for (int k = 0; k < painel->ControlCount(); ++k) ajustar(painel->Controls(k), faturas);
    }
  }
  // A stub beside the bands lies on the report itself.
  if (v.FontesAninhadas)
    for (TReportPanel* painel : RLNFe.Overlays())
      for (int k = 0; k < painel->ControlCount(); ++k) ajustar(painel->Controls(k), false);
  // Runs after the loop, so these reductions apply on top of the generic ones.
  if (f.Nome == nfCourierNew) {
    auto& numero = Label("rllNumNF1");
    numero.Font->Size -= PointsToReportPixels(v.ReducaoNumeroCourier);
    numero.Top += 1;
    if (v.ReduzChaveCourier) Label("rllChave").Font->Size -= ponto;
  }
  // Key values and the title stay in the design's bold face.
  for (const char* n : {"rllNumNF1", "rllSERIE1", "rllChave", "rllNumNF0", "rllSERIE0", "rllEntradaSaida"})
    Label(n).Font->Bold = true;
  // Set last, so it overrides what the loop gave the address's tag; an option of zero or less
  // means 7 points.
  Memo("rlmEndereco").Font->Size = PointsToReportPixels(f.TamanhoFonteEndereco > 0 ? f.TamanhoFonteEndereco : 7);
}

void TfrlDANFeRLA4::QuebrarDadosAdicionais() {
  auto& rodape = Memo("rlmDadosAdicionais");
  auto& banda = Banda("rlbContinuacaoInformacoesComplementares");
  // The space available is the memo's designed height.
  const double cabe = rodape.Height;
  // Measured as wrapped lines times the line height of the memo's effective font at its width.
  auto alturaTexto = [&rodape] {
    return static_cast<double>(rodape.WrappedLines(rodape.Width).size()) * LineHeight(rodape.EffectiveFont());
  };
  const std::string texto = rodape.Lines.Text();
  // The continuation band starts hidden; only a cut text shows it.
  banda.Visible = false;
  // With automatic expansion off and the text too tall, words are dropped from the end one at a
  // time until the rest fits.
  if (!FDANFe->ExpandirDadosAdicionaisAuto && alturaTexto() > cabe) {
    // Cut at the last blank or line break that lets the rest fit.
    std::string parte = texto;
    size_t p = std::string::npos;
    do {
      p = parte.find_last_of(" \r\n");
      // A text with no separator, or one only at the start, cannot be cut; the loop stops and the
      // full text is put back.
      if (p == std::string::npos || p == 0) break;
      // The cut is taken from the full text at a position found in the shorter part, which is a
      // prefix of it, so the index is valid in both.
      parte = texto.substr(0, p);
      rodape.Lines.SetText(parte);
    } while (alturaTexto() > cabe);
    if (p != std::string::npos && p > 0) {
      banda.Visible = true;
      // The rest, after the separator and without leading blanks, prints in the continuation band.
      Memo("rlmContinuacaoDadosAdicionais").Lines.SetText(TrimLeft(texto.substr(p + 1)));
    } else {
      rodape.Lines.SetText(texto);
    }
  }
  // With expansion on, the memo grows to its text and the frame follows through
  // ExpandirDadosAdicionais.
  if (FDANFe->ExpandirDadosAdicionaisAuto) {
    rodape.AutoSize = true;
    ExpandirDadosAdicionais(alturaTexto());
  }
  auto& fisco = Memo("rlmDadosFisco");
  fisco.Lines.Clear();
  fisco.Lines.SetText(FNFe->procNFe.xMsg);
}

void TfrlDANFeRLA4::ExpandirDadosAdicionais(double AAlturaTexto) {
  // The footer grows with the whole text; frame and credits follow.
  auto& quadro = Controle("RLDraw50");
  const double topo = Controle("rllInfComplementares").Top;
  // The frame never shrinks: e.g. memo top 200, text 150 and caption top 190 give 200 + 150 - 190
  // + 10 = 170 if that is above its current height.
  const double altura = std::max(quadro.Height, Memo("rlmDadosAdicionais").Top + AAlturaTexto - topo + 10);
  // The divider between the two footer columns keeps the frame's height.
  quadro.Height = Controle("RLDraw51").Height = altura;
  // The credits move to 1 pixel below the grown frame.
  for (const char* n : {"rllSistema", "rllUsuario"}) Controle(n).Top = quadro.Top + altura + 1;
}

}  // namespace orv

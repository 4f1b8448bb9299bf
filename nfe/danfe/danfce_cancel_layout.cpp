// nfe/danfe/danfce_cancel_layout.cpp - the receipt of a cancelled NFC-e on
// the 80 mm roll: issuer, title, contributor message, consumer, fiscal
// message with the access key, QR code and protocol.
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/danfce_fortes_form.h"
#include "nfe/danfe/danfce_layout_kit.h"
#include "nfe/danfe/report_settings.h"
#include "nfe/document/nfe.h"

namespace orv {

using namespace danfce;

namespace {

// Replaces the memo's content with a single entry.
void Texto(TReportMemo& m, const std::string& texto) {
  m.Lines.Clear();
  m.Lines.Add(texto);
}

}  // namespace

// The roll page is 74 mm wide and 400 mm tall. The issuer data, QR code and protocol are filled
// once by IniciarCancelamento when the report starts. Every other area is filled by its own band's
// handler.
void TOrvNFeDANFCeFortesFr::MontarCancelamento() {
  TReport& r = rlCancelamento;
  r.Name = "rlCancelamento";
  r.Font = Arial(9);
  r.Margins = {1, 2, 1, 0};
  r.PageWidthMM = 74;
  r.PageHeightMM = 400;
  r.Creator = "Orvelin";
  r.BeforePrint = [this](bool&) { IniciarCancelamento(); };

  auto& sub = r.AddSubReport(btDetail, "RLSubDetail3");
  sub.Margins = {1, 0, 1, 0};
  auto& emit = sub.AddBand(btDetail, "RLBand11");
  emit.AutoSize = true;
  Memo(emit, "lNomeFantasiaCanc", Arial(15, true));
  Memo(emit, "lRazaoSocialCanc", Arial(9));
  Rotulo(emit, "lEmitCNPJ_IE_IM_Camc", "", Arial(9), taCenter);
  Memo(emit, "lEnderecoCanc", Arial(9));
  Regua(emit, "RLDraw1");

  auto& titulo = sub.AddBand(btDetail, "RLBand10");
  titulo.AutoSize = true;
  Rotulo(titulo, "RLLabel1", "DANFE NFC-e - Documento Auxiliar", Arial(11, true), taCenter);
  Rotulo(titulo, "RLLabel2", "da Nota Fiscal Eletrônica para Consumidor Final", Arial(11, true), taCenter);
  Rotulo(titulo, "RLLabel3", "DOCUMENTO CANCELADO", Arial(11, true), taCenter);

  auto& contrib = r.AddBand(btSummary, "rlbMensagemContribuinteCanc");
  contrib.AutoSize = true;
  contrib.Margins = {1, 0, 1, 0};
  Regua(contrib, "RLDraw2");
  Rotulo(contrib, "RLLabel4", "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE", Arial(8, true), taCenter);
  auto& lObs = Memo(contrib, "lObservacoesCanc", Arial(9));
  // The memo is captured by reference from the report. The band prints only when infCpl is
  // non-empty, with no trimming, and the printer's line-break marker becomes "\r".
  contrib.BeforePrint = [this, &lObs](bool& imprimir) {
    const std::string& infCpl = FPrinter.Nota().infAdic.infCpl;
    imprimir = !infCpl.empty();
    if (imprimir) lObs.Lines.Add(FastStringReplace(infCpl, FPrinter.QuebraLinha(), "\r", {rfReplaceAll}));
  };

  auto& cons = r.AddBand(btSummary, "rlbConsumidorCanc");
  cons.AutoSize = true;
  cons.Margins = {1, 0, 1, 0};
  Regua(cons, "RLDraw3");
  Rotulo(cons, "RLLabel5", "CONSUMIDOR", Arial(9, true), taCenter);
  Memo(cons, "lCPF_CNPJ_ID_Canc", Arial(9));
  Memo(cons, "lEnderecoConsumidorCanc", Arial(9));
  cons.BeforePrint = [this](bool&) { PreencherConsumidorCanc(); };

  auto& fisco = r.AddBand(btSummary, "rlbMensagemFiscalCanc");
  fisco.AutoSize = true;
  fisco.Margins = {1, 0, 1, 0};
  Regua(fisco, "RLDraw4");
  Rotulo(fisco, "lMensagemFiscalCanc", "", Arial(8, true), taCenter);
  Rotulo(fisco, "lNumeroSerieCanc", "", Arial(9), taCenter);
  Rotulo(fisco, "lEmissaoViaCanc", "", Arial(9), taCenter);
  Regua(fisco, "RLDraw5");
  Memo(fisco, "lTitConsulteChaveCanc", Arial(9));
  Rotulo(fisco, "RLLabel6", "CHAVE DE ACESSO", Arial(9), taCenter);
  Rotulo(fisco, "lChaveDeAcessoCanc", "", Arial(9), taCenter);
  Rotulo(fisco, "lCanceladaCanc", "", Arial(9), taCenter);
  Rotulo(fisco, "rllFisco", "", Arial(9), taCenter);
  fisco.BeforePrint = [this](bool&) { PreencherMensagemFiscalCanc(); };

  auto& rodape = r.AddBand(btSummary, "rlbRodapeCanc");
  rodape.AutoSize = true;
  rodape.Margins = {1, 0, 1, 0};
  Regua(rodape, "RLDraw6");
  Rotulo(rodape, "RLLabel7", "Consulta via leitor de QR Code", Arial(9), taCenter);
  auto& img = rodape.Add<TReportImage>("imgQRCodeCanc");
  img.Align = alTop;
  img.Height = 137;
  img.Center = true;
  img.Scaled = true;
  Rotulo(rodape, "lProtocoloCanc", "", Arial(8, true), taCenter);
  // The system caption is read from FPrinter when the layout is built, not at print time.
  RotuloSistema(rodape, "lSistemaCanc", FPrinter.Sistema);
  // The height of the final gap panel is set from EspacoFinal in IniciarCancelamento.
  auto& fim = rodape.Add<TReportPanel>("pGapEspacofinalCancelamento");
  fim.Align = alTop;
  fim.AutoExpand = false;
}

// This runs from the report's BeforePrint, so the issuer and footer texts are in place before any
// band prints.
void TOrvNFeDANFCeFortesFr::IniciarCancelamento() {
  const TReport& r = rlCancelamento;
  const TNFe& nfe = FPrinter.Nota();
  IndiceItem = 0;
  IndicePagamento = 0;
  Controle<TReportPanel>(r, "pGapEspacofinalCancelamento").Height = FPrinter.EspacoFinal;
  Texto(Controle<TReportMemo>(r, "lNomeFantasiaCanc"), nfe.emit.xFant);
  Texto(Controle<TReportMemo>(r, "lRazaoSocialCanc"), nfe.emit.xNome);
  // The CNPJ is printed unformatted. IE and IM are appended only when non-empty, for example
  // "CNPJ:123 IE:456".
  std::string documentos = "CNPJ:" + nfe.emit.CNPJCPF;
  if (!nfe.emit.IE.empty()) documentos += " IE:" + nfe.emit.IE;
  if (!nfe.emit.IM.empty()) documentos += " IM:" + nfe.emit.IM;
  Controle<TReportLabel>(r, "lEmitCNPJ_IE_IM_Camc").Caption = documentos;
  Texto(Controle<TReportMemo>(r, "lEnderecoCanc"), MontarEnderecoEmitente());
  // The QR code text comes from TextoQRCode with no note argument.
  DesenharQRCode(FPrinter.TextoQRCode(), Controle<TReportImage>(r, "imgQRCodeCanc").Picture);
  Controle<TReportLabel>(r, "lProtocoloCanc").Caption =
      "Protocolo de Autorização: " + nfe.procNFe.nProt + " " +
      (nfe.procNFe.dhRecbto != 0 ? FormatDateTimeBr(nfe.procNFe.dhRecbto) : "");
}

// The same precedence as the A4 consumer applies: a foreign ID first, then CPF for 11 characters
// or fewer, then CNPJ. Each case is labelled with its kind.
void TOrvNFeDANFCeFortesFr::PreencherConsumidorCanc() {
  const TDest& dest = FPrinter.Nota().dest;
  std::string texto;
  if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty())
    texto = "CONSUMIDOR NÃO IDENTIFICADO";
  else if (!dest.idEstrangeiro.empty())
    texto = "CONSUMIDOR ID Estrangeiro: " + dest.idEstrangeiro + " " + dest.xNome;
  else if (Trim(dest.CNPJCPF).size() <= 11)
    texto = "CONSUMIDOR CPF: " + FormatarCPF(dest.CNPJCPF) + " " + dest.xNome;
  else
    texto = "CONSUMIDOR CNPJ: " + FormatarCNPJ(dest.CNPJCPF) + " " + dest.xNome;
  Texto(Controle<TReportMemo>(rlCancelamento, "lCPF_CNPJ_ID_Canc"), texto);
  Texto(Controle<TReportMemo>(rlCancelamento, "lEnderecoConsumidorCanc"), MontarEnderecoConsumidor());
}

void TOrvNFeDANFCeFortesFr::PreencherMensagemFiscalCanc() {
  const TReport& r = rlCancelamento;
  const TNFe& nfe = FPrinter.Nota();
  std::string mensagem;
  // Homologation wins over contingency, so a homologation note in contingency shows only the
  // homologation text.
  if (nfe.ide.tpAmb == taHomologacao)
    mensagem = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  else if (nfe.ide.tpEmis != teNormal)
    mensagem = "EMITIDA EM CONTINGÊNCIA";
  Controle<TReportLabel>(r, "lMensagemFiscalCanc").Caption = mensagem;

  const std::string numero =
      FPrinter.FormatarNumeroDocumento ? IntToStrZero(nfe.ide.nNF, 9) : std::to_string(nfe.ide.nNF);
  Controle<TReportLabel>(r, "lNumeroSerieCanc").Caption =
      "Número " + numero + " - Série " + IntToStrZero(nfe.ide.serie, 3);
  Controle<TReportLabel>(r, "lEmissaoViaCanc").Caption =
      "Emissão " + FormatDateTimeBr(nfe.ide.dhEmi) + " - Via " +
      (FPrinter.ViaConsumidor ? "Consumidor" : "Estabelecimento");

  auto& lConsulte = Controle<TReportMemo>(r, "lTitConsulteChaveCanc");
  // The font is reset to Arial(9) before DiminuirFonteSeNecessario, so each print starts from the
  // same size.
  lConsulte.Font = Arial(9);
  Texto(lConsulte, "Consulte pela Chave de Acesso em " + FPrinter.URLConsulta());
  TDFeReportFortes::DiminuirFonteSeNecessario(lConsulte, 5);

  auto& lChave = Controle<TReportLabel>(r, "lChaveDeAcessoCanc");
  lChave.Font = Arial(9);
  // A zero cStat shows the red warning whatever the emission type.
  if (nfe.procNFe.cStat == 0) {
    lChave.Caption = "NFC-E NÃO ENVIADA PARA SEFAZ";
    lChave.Font->Color = clRed;
  } else {
    lChave.Caption = ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id));
  }
  // The cancelled caption is set only when Cancelada is true.
  if (FPrinter.Cancelada) Controle<TReportLabel>(r, "lCanceladaCanc").Caption = "NFC-e CANCELADA";
  Controle<TReportLabel>(r, "rllFisco").Caption = nfe.procNFe.xMsg;
}

}  // namespace orv

// nfe/danfe/danfce_a4_dados.cpp - the texts of the A4 DANFCe, filled by the
// bands' handlers from the note and the printer's settings.
#include <filesystem>
#include <system_error>

#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/danfce_a4_form.h"
#include "nfe/danfe/danfce_fortes_form.h"
#include "nfe/danfe/danfce_layout_kit.h"
#include "nfe/document/nfe.h"
#include "report/report_error.h"

namespace orv {

using namespace danfce;

namespace {

std::string ComMascara(Currency v, const std::string& mascara) { return FormatFloatBr(v.ToDouble(), mascara); }

// A file of that name, else the picture's own bytes. Unlike the roll
// receipt's logo, a logo that does not load fails the run.
void CarregarLogo(TReportImage& AImage, const std::string& ALogo) {
  // The error_code overload makes a failed file check return false instead of throwing, so the
  // picture-bytes branch below still gets its turn.
  std::error_code erro;
  // A string holding a NUL byte is never treated as a file name and goes straight to LoadFromData.
  if (ALogo.find('\0') == std::string::npos && std::filesystem::is_regular_file(ALogo, erro)) {
    AImage.Picture.LoadFromFile(ALogo);
    return;
  }
  // The logo is neither a regular file nor bytes the picture can load, so EOrvReportException
  // aborts the whole A4 run.
  if (!AImage.Picture.LoadFromData(ALogo))
    throw EOrvReportException("Logotipo inválido: não é um arquivo existente nem os dados de uma imagem.");
}

}  // namespace

// The absolute value is formatted and the minus sign is placed after the currency prefix, so
// -1234.5 becomes "R$ -1.234,50". Comparing against a default-constructed Currency treats that
// value as zero.
std::string TOrvNFeDANFCeFortesFrA4::Reais(Currency AValor) {
  if (AValor < Currency()) return "R$ -" + ComMascara(-AValor, ",0.00");
  return "R$ " + ComMascara(AValor, ",0.00");
}

// The number is padded to nine digits only when FormatarNumeroDocumento is set, so 123 prints as
// "000000123", and otherwise as "123". Both the stub and the fiscal area use this.
std::string TOrvNFeDANFCeFortesFrA4::NumeroNota() const {
  const int32_t nNF = FPrinter.Nota().ide.nNF;
  return FPrinter.FormatarNumeroDocumento ? IntToStrZero(nNF, 9) : std::to_string(nNF);
}

// Empty parts are skipped so that no separator is doubled. The number follows the street after ",
// " and every other part follows " - ".
std::string TOrvNFeDANFCeFortesFrA4::MontarEnderecoEmitente() const {
  const TenderEmit& e = FPrinter.Nota().emit.enderEmit;
  std::string r = e.xLgr;
  if (!e.nro.empty()) r += ", " + e.nro;
  for (const std::string* parte : {&e.xCpl, &e.xBairro, &e.xMun, &e.UF})
    if (!parte->empty()) r += " - " + *parte;
  // CEP is held as an integer, with zero meaning absent. Padding to eight digits restores a
  // leading zero before the 5-3 split, so 1310100 becomes "01310-100".
  if (e.CEP != 0) {
    const std::string cep = IntToStrZero(e.CEP, 8);
    r += " - " + cep.substr(0, 5) + "-" + cep.substr(5);
  }
  if (!e.fone.empty()) r += " - TEL: " + FormatarFone(e.fone);
  return r;
}

std::string TOrvNFeDANFCeFortesFrA4::MontarTextoTributos() const {
  const Currency zero;
  const Currency fed = FPrinter.vTribFed, est = FPrinter.vTribEst, mun = FPrinter.vTribMun;
  // When the three values add up to zero or less, the label is left blank.
  if (fed + est + mun <= zero) return "";
  // The connectives depend only on whether the state and municipal values are present. With 10, 5
  // and 2 the line reads " 10,00 Federal, 5,00 Estadual e 2,00 municipal". With 10, 5 and 0 it
  // reads " 10,00 Federal e 5,00 Estadual". Only positive values are appended.
  const bool tres = est > zero && mun > zero;
  const std::string sufixos[] = {tres ? " Federal, " : " Federal e ", tres ? " Estadual e " : " Estadual",
                                 " municipal"};
  const Currency valores[] = {fed, est, mun};
  std::string r = "Tributos aproxidamente R$:";
  for (int i = 0; i < 3; ++i)
    if (valores[i] > zero) r += " " + ComMascara(valores[i], ",0.00") + sufixos[i];
  return r;
}

// The caption is rebuilt from TextoRecebemosDe, the designed template, and not from the label's
// current text. Only the first %s is replaced, and it takes the issuer's name.
void TOrvNFeDANFCeFortesFrA4::PreencherRecibo() {
  const TNFe& nfe = FPrinter.Nota();
  std::string recebemos = TextoRecebemosDe;
  const size_t pos = recebemos.find("%s");
  if (pos != std::string::npos) recebemos.replace(pos, 2, nfe.emit.xNome);
  Controle<TReportLabel>(rlReportA4, "rllRecebemosDe").Caption = recebemos;
  Controle<TReportLabel>(rlReportA4, "rllResumo").Caption =
      "EMISSÃO: " + FormatDateBr(nfe.ide.dhEmi) + "  -  " + "DEST. / REM.: " + nfe.dest.xNome + "  -  " +
      "VALOR TOTAL: R$ " + ComMascara(nfe.total.ICMSTot.vNF, ",0.00");
  Controle<TReportLabel>(rlReportA4, "rllNumNF0").Caption = "Nº " + NumeroNota();
  // The series goes through the "000" mask, so series 1 prints as "001".
  Controle<TReportLabel>(rlReportA4, "rllSERIE0").Caption = " Série " + FormatFloatBr(nfe.ide.serie, "000");
}

void TOrvNFeDANFCeFortesFrA4::PreencherEmitente() {
  const TEmit& emit = FPrinter.Nota().emit;
  auto& pLogo = Controle<TReportPanel>(rlReportA4, "pLogo");
  // The logo panel is hidden when Logo is empty. Otherwise CarregarLogo runs and may throw.
  pLogo.Visible = !FPrinter.Logo.empty();
  if (pLogo.Visible) CarregarLogo(Controle<TReportImage>(rlReportA4, "imgLogo"), FPrinter.Logo);

  auto& fantasia = Controle<TReportLabel>(rlReportA4, "lNomeFantasia");
  // The trade name is always assigned, but it is shown only when ImprimeNomeFantasia is set.
  fantasia.Visible = FPrinter.ImprimeNomeFantasia;
  fantasia.Caption = emit.xFant;
  Controle<TReportLabel>(rlReportA4, "RLLabel1").Caption = emit.xNome;
  Controle<TReportLabel>(rlReportA4, "RLLabel2").Caption = "CNPJ: " + FormatarCNPJ(emit.CNPJCPF);
  auto& im = Controle<TReportLabel>(rlReportA4, "RLLabel4");
  im.Caption = "Inscrição Municipal: " + emit.IM;
  // Trimming hides a registration line whose number is only blanks.
  im.Visible = !Trim(emit.IM).empty();
  auto& ie = Controle<TReportLabel>(rlReportA4, "RLLabel5");
  ie.Caption = "Inscrição Estadual: " + emit.IE;
  ie.Visible = !Trim(emit.IE).empty();
  auto& endereco = Controle<TReportMemo>(rlReportA4, "RLMemo3");
  // Clearing first keeps a second print of the band from appending to the previous address.
  endereco.Lines.Clear();
  endereco.Lines.Add(MontarEnderecoEmitente());
}

// IndiceItem was set by the item sub-report's OnDataRecord just before this band prints, and it
// indexes det from zero.
void TOrvNFeDANFCeFortesFrA4::PreencherItem() {
  const TNFe& nfe = FPrinter.Nota();
  const auto& det = nfe.det[IndiceItem];
  const TProd& prod = det.prod;
  Controle<TReportLabel>(rlReportA4, "RLLabel13").Caption = prod.cProd;
  std::string descricao = prod.xProd;
  // When infAdProd is present it is appended after " - ". The printer's line-break marker is then
  // turned into "\r" so the memo breaks there. A description without infAdProd is used untouched.
  if (!det.infAdProd.empty())
    descricao = FastStringReplace(prod.xProd + " - " + det.infAdProd, FPrinter.QuebraLinha(), "\r", {rfReplaceAll});
  auto& memo = Controle<TReportMemo>(rlReportA4, "RLMemo1");
  memo.Lines.Clear();
  memo.Lines.Add(descricao);
  Controle<TReportLabel>(rlReportA4, "RLLabel16").Caption =
      FPrinter.QuantidadeFormatada(prod.qCom, true) + " " + prod.uCom;
  Controle<TReportLabel>(rlReportA4, "RLLabel17").Caption = "R$ " + FPrinter.ValorUnitarioFormatado(prod.vUnCom);
  auto& desconto = Controle<TReportLabel>(rlReportA4, "RLLabel18");
  auto& acrescimo = Controle<TReportLabel>(rlReportA4, "RLLabel19");
  desconto.Caption = ComMascara(prod.vDesc, ",0.00");
  // The surcharge column sums insurance, freight and other charges. Both columns are hidden
  // together, matching the header band, which reads the same setting.
  acrescimo.Caption = ComMascara(prod.vSeg + prod.vFrete + prod.vOutro, ",0.00");
  desconto.Visible = acrescimo.Visible = FPrinter.ImprimeDescAcrescItem;
  Controle<TReportLabel>(rlReportA4, "RLLabel20").Caption = ComMascara(prod.vProd, "R$ ,0.00");
}

void TOrvNFeDANFCeFortesFrA4::PreencherTributos() {
  // In trbNormal mode the composed text is shown, and it may be empty. Any other mode that reaches
  // here gets the fixed lead caption. The band is skipped entirely for trbNenhum.
  Controle<TReportLabel>(rlReportA4, "RLLabel31").Caption =
      FPrinter.ImprimeTributos == trbNormal ? MontarTextoTributos() : "Você pagou aproximadamente : ";
}

void TOrvNFeDANFCeFortesFrA4::PreencherTributosSeparados() {
  const Currency zero;
  const Currency fed = FPrinter.vTribFed, est = FPrinter.vTribEst, mun = FPrinter.vTribMun;
  Controle<TReportLabel>(rlReportA4, "RLLabel45").Caption = ComMascara(fed, "R$ ,0.00");
  Controle<TReportLabel>(rlReportA4, "RLLabel47").Caption = ComMascara(est, "R$ ,0.00");
  Controle<TReportLabel>(rlReportA4, "RLLabel49").Caption = ComMascara(mun, "R$ ,0.00");
  const auto& tot = FPrinter.Nota().total.ICMSTot;
  // The amount for the goods is vProd - vDesc + vOutro + vFrete, less the three taxes. For
  // example, 100 - 10 + 0 + 5 with taxes of 20 gives "R$ 75,00".
  Controle<TReportLabel>(rlReportA4, "RlPelosProdutos").Caption =
      ComMascara((tot.vProd - tot.vDesc + tot.vOutro + tot.vFrete) - (fed + est + mun), "R$ ,0.00");
  std::string pelos = "pelos produtos/serviços :";
  // Federal and municipal taxes without a state tax mean services. Federal and state taxes without
  // a municipal one mean products. Every other mix keeps the combined caption.
  if (fed > zero && mun > zero && est == zero) pelos = "pelos serviços :";
  if (fed > zero && est > zero && mun == zero) pelos = "pelos produtos :";
  Controle<TReportLabel>(rlReportA4, "RLLabel51").Caption = pelos;
}

void TOrvNFeDANFCeFortesFrA4::PreencherTributosTotais() {
  const Currency soma = FPrinter.vTribFed + FPrinter.vTribEst + FPrinter.vTribMun;
  const Currency vTotTrib = FPrinter.Nota().total.ICMSTot.vTotTrib;
  const std::string lei = "Informação dos Tributos Totais (Lei Federal 12.741/2012 ) ";
  std::string texto;
  // The printer's own sum is preferred only in separate mode and when positive. Otherwise the
  // note's vTotTrib is used when positive. When neither holds, the text may carry only the source,
  // or nothing at all.
  if (FPrinter.ImprimeTributos == trbSeparadamente && soma > Currency())
    texto = lei + ComMascara(soma, "R$ ,0.00");
  else if (vTotTrib > Currency())
    texto = lei + ComMascara(vTotTrib, "R$ ,0.00");
  if (!Trim(FPrinter.FonteTributos).empty())
    texto += "Fonte : " + FPrinter.FonteTributos + "  " + FPrinter.ChaveTributos + " ";
  Controle<TReportLabel>(rlReportA4, "RLLabel50").Caption = texto;
}

// A blank infCpl hides the area even when obsCont fields exist. Returning false makes the band's
// handler skip printing.
bool TOrvNFeDANFCeFortesFrA4::PreencherContribuinte() {
  const TNFe& nfe = FPrinter.Nota();
  const std::string marca = FPrinter.QuebraLinha();
  auto semMarca = [&](const std::string& s) { return FastStringReplace(s, marca, "\r", {rfReplaceAll}); };
  const std::string infCpl = semMarca(nfe.infAdic.infCpl);
  if (Trim(infCpl).empty()) return false;
  auto& memo = Controle<TReportMemo>(rlReportA4, "RLMemo2");
  memo.Lines.Clear();
  // The obsCont pairs print as "xCampo: xTexto" lines ahead of infCpl, and only when
  // ImprimeInfContr is set.
  if (FPrinter.ImprimeInfContr)
    for (int32_t i = 0; i < nfe.infAdic.obsCont.Count(); ++i)
      memo.Lines.Add(semMarca(nfe.infAdic.obsCont[i].xCampo + ": " + nfe.infAdic.obsCont[i].xTexto));
  memo.Lines.Add(infCpl);
  return true;
}

void TOrvNFeDANFCeFortesFrA4::PreencherFisco() {
  const TNFe& nfe = FPrinter.Nota();
  // Any emission type other than teNormal counts as contingency.
  const bool contingencia = nfe.ide.tpEmis != teNormal;
  auto& mensagem = Controle<TReportLabel>(rlReportA4, "RLLabel32");
  // In production with normal emission the caption is not touched and keeps its designed heading.
  if (nfe.ide.tpAmb == taHomologacao)
    mensagem.Caption = contingencia ? "EMITIDA EM CONTINGÊNCIA - AMBIENTE DE HOMOLOGAÇÃO -  SEM VALOR FISCAL"
                                    : "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  else if (contingencia)
    mensagem.Caption = "EMITIDA EM CONTINGÊNCIA";

  Controle<TReportLabel>(rlReportA4, "RLLabel33").Caption = "Número " + NumeroNota() + " Série " +
                                                            FormatFloatBr(nfe.ide.serie, "000") + " Emissão " +
                                                            FormatDateTimeBr(nfe.ide.dhEmi);
  Controle<TReportLabel>(rlReportA4, "RLLabel35").Caption =
      "Consulte pela Chave de Acesso em " + FPrinter.URLConsulta(nfe);
  auto& chave = Controle<TReportLabel>(rlReportA4, "RLLabel37");
  // Only outside contingency does a zero cStat replace the key with a warning. The red font starts
  // from EffectiveFont so the label's other font attributes are kept.
  if (!contingencia && nfe.procNFe.cStat == 0) {
    chave.Caption = "NFC-E NÃO ENVIADA PARA SEFAZ";
    TReportFont vermelha = chave.EffectiveFont();
    vermelha.Color = clRed;
    chave.Font = vermelha;
  } else {
    chave.Caption = ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id));
  }
  // Empty lines would only open gaps in the centred block.
  auto& cancelada = Controle<TReportLabel>(rlReportA4, "lCancelada");
  // When the note is not cancelled the caption is also cleared, so no text from an earlier run
  // remains.
  cancelada.Caption = FPrinter.Cancelada ? "NF-e CANCELADA" : "";
  cancelada.Visible = FPrinter.Cancelada;
  auto& fisco = Controle<TReportLabel>(rlReportA4, "rllFisco");
  fisco.Caption = nfe.procNFe.xMsg;
  fisco.Visible = !Trim(fisco.Caption).empty();
}

void TOrvNFeDANFCeFortesFrA4::PreencherConsumidor() {
  const TDest& dest = FPrinter.Nota().dest;
  std::string id;
  // A foreign ID takes precedence over CNPJCPF. A trimmed document of 11 characters or fewer is
  // formatted as a CPF, and a longer one as a CNPJ.
  if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty())
    id = "CONSUMIDOR NÃO IDENTIFICADO";
  else if (!dest.idEstrangeiro.empty())
    id = "CNPJ/CPF/ID Estrangeiro -" + dest.idEstrangeiro + " " + dest.xNome;
  else
    id = "CNPJ/CPF/ID Estrangeiro -" +
         (Trim(dest.CNPJCPF).size() <= 11 ? FormatarCPF(dest.CNPJCPF) : FormatarCNPJ(dest.CNPJCPF)) + " " +
         dest.xNome;
  // Both consumer memos are cleared and filled the same way, one line each.
  for (const auto& [nome, texto] : {std::pair<const char*, std::string>{"lCPF_CNPJ_ID", id},
                                    {"lEnderecoConsumidor", EnderecoConsumidor(dest.enderDest)}}) {
    auto& memo = Controle<TReportMemo>(rlReportA4, nome);
    memo.Lines.Clear();
    memo.Lines.Add(texto);
  }
}

void TOrvNFeDANFCeFortesFrA4::PreencherRodape() {
  const TNFe& nfe = FPrinter.Nota();
  // The QR code is drawn from the printer's text for this note on every print of the footer.
  TOrvNFeDANFCeFortesFr::DesenharQRCode(FPrinter.TextoQRCode(nfe),
                                        Controle<TReportImage>(rlReportA4, "imgQRCode").Picture);
  Controle<TReportLabel>(rlReportA4, "lProtocolo").Caption =
      "Protocolo de Autorização: " + nfe.procNFe.nProt + " " +
      (nfe.procNFe.dhRecbto == 0 ? "" : FormatDateTimeBr(nfe.procNFe.dhRecbto));
  // A blank Sistema leaves lSistema with whatever caption it already has.
  if (!Trim(FPrinter.Sistema).empty()) Controle<TReportLabel>(rlReportA4, "lSistema").Caption = FPrinter.Sistema;
}

}  // namespace orv

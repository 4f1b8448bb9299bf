// nfe/danfe/danfce_escpos_sections.cpp - the sections of the tagged DANFCe:
// issuer, title, items, totals, payments, access key, consumer,
// identification, fiscal messages, notices, QR code, observations, taxes and
// footer. Lines are fitted to the printer's columns with the tags counted;
// an amount is never cut: without room beside its text it goes whole to the
// next line, right-aligned.
#include <algorithm>
#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/base/string_list.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/danfe/danfce_escpos.h"
#include "nfe/document/nfe.h"
#include "posprinter/printer/amount_lines.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

namespace {

// The line end used by every section that returns text.
const char* const kCRLF = "\r\n";

// Currency amounts are converted to double before the Brazilian formatting. An empty mask uses
// FormatFloatBr's default.
std::string Fmt(Currency v, const std::string& mascara = "") { return FormatFloatBr(v.ToDouble(), mascara); }
std::string Fmt(double v, const std::string& mascara = "") { return FormatFloatBr(v, mascara); }

// The text spread over the width, the fill going where "|" stands.
std::string Justificar(const std::string& ATexto, int32_t AColunas) { return PadSpace(ATexto, AColunas, "|"); }

// The same for a text that ends with an amount: a line too narrow for it
// puts the amount whole on the next line, right-aligned.
std::string JustificarValor(const std::string& ATexto, int32_t AColunas) {
  // The lines LinhasJustificadas produces are joined back into one string.
  return JuntarLinhas(LinhasJustificadas(ATexto, AColunas));
}

// Lines, each ended by CR LF.
std::string Linhas(const TStringList& ALinhas) { return ALinhas.Text(); }

}  // namespace

std::string TOrvNFeDANFeESCPOS::ComQuebras(const std::string& ATexto) const {
  // Every occurrence of the marker is replaced, not only the first.
  return FastStringReplace(ATexto, QuebraLinha(), kCRLF, {rfReplaceAll});
}

std::string TOrvNFeDANFeESCPOS::NumeroNota() const {
  // With formatting on, 123 becomes "000000123" (nine digits). With it off, it stays "123".
  return FormatarNumeroDocumento ? IntToStrZero(FNFe->ide.nNF, 9) : std::to_string(FNFe->ide.nNF);
}

std::string TOrvNFeDANFeESCPOS::ParteLogo() const {
  // A monochrome BMP file named in Logo is sent inline. Anything else prints the logo already
  // stored in the printer.
  if (TOrvPosPrinter::ArquivoBMPMonocromatico(Logo)) return "<bmp>" + Logo + "</bmp>";
  return "</lf></logo>";  // the logo stored in the printer
}

void TOrvNFeDANFeESCPOS::ComporEmitente() {
  const std::string logo = ParteLogo();
  // The side layout handles the whole issuer block and returns. The stacked layout below is
  // centred and wrapped to the full useful width.
  if (PodeUsarModoPagina() && ImprimeLogoLateral) {
    ComporEmitenteLateral(logo);
    return;
  }
  const TEmit& emit = FNFe->emit;
  const TenderEmit& end = emit.enderEmit;
  const int32_t w = ColunasUteis();
  const std::string c = TagCondensado();
  Adicionar("</zera></ce>" + logo);
  if (!Trim(emit.xFant).empty() && ImprimeNomeFantasia) Adicionar("</ce>" + c + "<n>" + emit.xFant + "</n>");
  Adicionar("</ce>" + c + QuebraLinhas("CNPJ: " + FormatarCNPJ(emit.CNPJCPF) + " <n>" + emit.xNome + "</n>", w));
  // Unlike the side layout, every address part is joined even when blank, and the CEP is added.
  Adicionar(c + QuebraLinhas(Trim(end.xLgr) + ", " + Trim(end.nro) + " " + Trim(end.xCpl) + " " +
                                 Trim(end.xBairro) + " " + Trim(end.xMun) + "-" + Trim(end.UF) + " " +
                                 FormatarCEP(end.CEP),
                             w));
  const std::string ie = FormatarIE(emit.IE, end.UF);
  // Without a phone the IE line is not wrapped.
  if (end.fone.empty())
    Adicionar("</ce></fn>" + c + "I.E.: " + ie);
  else
    Adicionar("</ce></fn>" + c + QuebraLinhas("Fone:<n>" + FormatarFone(end.fone) + "</n> I.E.:" + ie, w));
}

void TOrvNFeDANFeESCPOS::ComporTitulo() {
  Adicionar("</ce>" + TagCondensado() + "<n>" +
            QuebraLinhas("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", ColunasUteis()) + "</n>");
  // '=' is the fill around the "Pendente de autorização" line under the title.
  const std::string aviso = ComporAvisoEmissao('=');
  if (!Trim(aviso).empty()) Adicionar(aviso);
}

void TOrvNFeDANFeESCPOS::ComporItens() {
  if (!ImprimeItens) return;
  // The header's "|" marks tell Justificar where to spread the spare width.
  Adicionar("</ae>" + TagCondensado() +
            Justificar("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total", ColunasUteis()));
  // Each item gets its line, then its adjustment lines when ImprimeDescAcrescItem is on, then its
  // extra text when that is set to print separately and is not blank.
  for (int32_t i = 0; i < FNFe->det.Count(); ++i) {
    ComporItem(i);
    if (ImprimeDescAcrescItem) ComporAjustesItem(i);
    const std::string& adicional = FNFe->det[i].infAdProd;
    if (ExibeInforAdicProduto == infSeparadamente && !Trim(adicional).empty())
      Adicionar(TagCondensado() + adicional);
  }
}

void TOrvNFeDANFeESCPOS::ComporItem(int32_t AItem) {
  const TProd& prod = FNFe->det[AItem].prod;
  const int32_t w = ColunasUteis();
  const std::string c = TagCondensado();
  const std::string n3 = IntToStrZero(prod.nItem, 3);
  const std::string cod = CodigoProdutoImpresso(prod.cEAN, prod.cProd);
  std::string desc = DescricaoProdutoImpressa(*FNFe, AItem);
  const std::string qt = QuantidadeFormatada(prod.qCom);
  const std::string un = Trim(prod.uCom);
  const std::string vu = ValorUnitarioFormatado(prod.vUnCom);
  const std::string vt = Fmt(prod.vProd);

  const std::string marca = "[DesProd]";
  // The marker holds the description's place. Its own length is added back below, so espaco is the
  // width left for the description. For example, with w = 64, "001 789 [DesProd] 1 UN X 10,00
  // 10,00" is 36 columns long, which gives 64 - 36 + 9 = 37.
  std::string l = n3 + " " + cod + " " + marca + " " + qt + " " + un + " X " + vu + " " + vt;
  const int32_t espaco = w - TamanhoNativeString(l) + TamanhoNativeString(marca);
  // Without room for the amounts on one line, the item takes two.
  if (ImprimeEmUmaLinha() && espaco >= 0) {
    // Only the description's first line goes into the row. Any text after its first CR LF
    // continues on the next line, indented to the column where the description starts.
    const size_t p = l.find(marca);
    // The column, in characters, where the description starts.
    const int32_t coluna = TamanhoNativeString(l.substr(0, p));
    std::string resto;
    if (const size_t q = desc.find(kCRLF); q != std::string::npos) {
      resto = desc.substr(q + 2);
      desc.resize(q);
    }
    l.replace(p, marca.size(), PadRight(desc, espaco));
    if (!resto.empty()) l += kCRLF + Space(coluna) + resto;
    Adicionar("</ae>" + c + l);
    return;
  }
  // Two-line layout: number, code and description on the first line, amounts on the second.
  Adicionar("</ae>" + c + n3 + " " + cod + " " + desc);
  // The padded columns while the amounts fit them and the line.
  const std::string colunas =
      PadRightInteiro(qt, 15) + " " + PadRightInteiro(un, 6) + " X " + PadRightInteiro(vu, 13) + "|" + vt;
  const std::string l2 =
      w >= 48 && TamanhoNativeString(colunas) <= w ? colunas : qt + "|" + un + " X " + vu + "|" + vt;
  Adicionar("</ae>" + c + JustificarValor(l2, w));
}

void TOrvNFeDANFeESCPOS::ComporAjustesItem(int32_t AItem) {
  const TProd& prod = FNFe->det[AItem].prod;
  // Insurance and other charges are added together as the surcharge.
  const double acrescimo = (prod.vOutro + prod.vSeg).ToDouble();
  const double frete = prod.vFrete.ToDouble();
  const double desconto = DescontoItem(*FNFe, AItem);
  const std::string liquido = "|" + Fmt(ValorLiquidoItem(*FNFe, AItem));
  auto linha = [this](const std::string& texto) {
    Adicionar("</ae>" + TagCondensado() + JustificarValor(texto, ColunasUteis()));
  };
  // The net value goes once, on the item's last adjustment line.
  if (desconto > 0)
    linha("Desconto " + PadLeftInteiro(Fmt(desconto, "-,0.00"), 15) + (acrescimo + frete > 0 ? "" : liquido));
  if (frete > 0) linha("Frete " + PadLeftInteiro(Fmt(frete, "+,0.00"), 15) + (acrescimo > 0 ? "" : liquido));
  if (acrescimo > 0) linha("Acréscimo " + PadLeftInteiro(Fmt(acrescimo, "+,0.00"), 15) + liquido);
}

void TOrvNFeDANFeESCPOS::ComporTotais() {
  const TICMSTot& tot = FNFe->total.ICMSTot;
  const int32_t w = ColunasUteis();
  const std::string c = TagCondensado();
  // On 46 columns or more, the highlighted total uses the expanded tags and half the width,
  // because expanded characters are twice as wide.
  const bool largo = w >= 46;
  const std::string e1 = largo ? "<e>" : "";
  const std::string e2 = largo ? "</e>" : "";
  const int32_t larguraExpandida = largo ? w / 2 : w;
  const std::string sufixo = ImprimeDescAcrescItem ? " total" : "";
  // When the note has a discount or any added charge, "Valor total" is plain and "Valor a Pagar"
  // is the highlighted line. Otherwise the total itself is highlighted and no "Valor a Pagar" line
  // is added.
  const bool ajustado = tot.vDesc > Currency() || (tot.vFrete + tot.vOutro + tot.vSeg) > Currency();

  Adicionar(c + Justificar("Qtde. total de itens|" + IntToStrZero(FNFe->det.Count(), 3), w));
  // The total is services plus products.
  const std::string total = "Valor total R$|" + Fmt(FNFe->total.ISSQNtot.vServ + tot.vProd);
  if (ajustado)
    Adicionar(c + JustificarValor(total, w));
  else
    Adicionar("</ae>" + c + e1 + JustificarValor(total, larguraExpandida) + e2);
  // The discount line uses DescontoTotal, while the choice of layout above uses the note's vDesc.
  const double desconto = DescontoTotal(*FNFe);
  if (desconto > 0) Adicionar(c + JustificarValor("Desconto" + sufixo + "|" + Fmt(desconto, "-,0.00"), w));
  const Currency acrescimo = tot.vSeg + tot.vOutro;
  if (acrescimo > Currency()) Adicionar(c + JustificarValor("Acréscimo" + sufixo + "|" + Fmt(acrescimo, "+,0.00"), w));
  if (tot.vFrete > Currency()) Adicionar(c + JustificarValor("Frete" + sufixo + "|" + Fmt(tot.vFrete, "+,0.00"), w));
  if (ajustado)
    Adicionar("</ae>" + c + e1 + JustificarValor("Valor a Pagar R$|" + Fmt(tot.vNF), larguraExpandida) + e2);
}

void TOrvNFeDANFeESCPOS::ComporPagamentos() {
  const int32_t w = ColunasUteis();
  const std::string c = TagCondensado();
  Adicionar(c + Justificar("FORMA DE PAGAMENTO | VALOR PAGO R$", w));
  for (int32_t i = 0; i < FNFe->pag.Count(); ++i)
    Adicionar(c + JustificarValor(TextoFormaPagamento(FNFe->pag[i]) + "|" + Fmt(FNFe->pag[i].vPag), w));
  // The note's change takes precedence when positive. Otherwise the vTroco the caller set is used.
  const Currency troco = FNFe->pag.vTroco > Currency() ? FNFe->pag.vTroco : vTroco;
  if (troco > Currency()) Adicionar(c + JustificarValor("Troco R$|" + Fmt(troco), w));
}

void TOrvNFeDANFeESCPOS::ComporConsultaChave() {
  const std::string c = TagCondensado();
  Adicionar("</ce>" + c + "<n>Consulte pela Chave de Acesso em</n>");
  // The note's own consultation URL, else the one the linked component builds.
  const std::string url = URLConsulta(*FNFe);
  Adicionar("</ce>" + c + QuebraLinhas(url, ColunasUteis()));
  Adicionar("</ce>" + c + QuebraLinhas(ChaveAcessoEmGrupos(OnlyNumber(FNFe->infNFe.Id)), ColunasUteis()));
}

std::string TOrvNFeDANFeESCPOS::ComporQRCode(const std::string& ATextoQR, bool ComProtocolo) {
  TStringList l;
  if (ComProtocolo) {
    l.Add("</fn></linha_simples>");
    l.Add("</ce>Consulta via leitor de QR Code");
  }
  // The module width comes from the printer's QR configuration. The type and error values are
  // fixed.
  l.Add("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>" +
        std::to_string(FPosPrinter->ConfigQRCode.LarguraModulo()) + "</qrcode_largura><qrcode>" + ATextoQR +
        "</qrcode>");
  if (ComProtocolo) {
    const TProcNFe& prot = FNFe->procNFe;
    l.Add(TagCondensado() + "Protocolo de Autorização");
    // The receipt date is printed only when one is set.
    l.Add(TagCondensado() + Trim(prot.nProt) + " " + (prot.dhRecbto != 0 ? FormatDateTimeBr(prot.dhRecbto) : "") +
          "</fn>");
    l.Add("</linha_simples>");
  }
  return Linhas(l);
}

std::string TOrvNFeDANFeESCPOS::ComporAvisoEmissao(char APreenchimento) {
  // '\0' selects the layout for the column beside the QR code: half widths and no fill.
  const bool lateral = APreenchimento == '\0';
  const std::string c = TagCondensado();
  TStringList l;
  if (FNFe->ide.tpAmb == taHomologacao)
    l.Add("</ce>" + c + "<n>" +
          QuebraLinhas("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
                       lateral ? ColunasUteis() / 2 : ColunasUteis()) +
          "</n>");
  // The contingency notice appears only when the emission type is not normal and the note has no
  // protocol yet.
  if (FNFe->ide.tpEmis != teNormal && FNFe->procNFe.nProt.empty()) {
    const std::string texto = "EMITIDA EM CONTINGÊNCIA";
    const int32_t normal = FPosPrinter->ColunasFonteNormal;
    // The notice uses normal-font widths: half of them beside the QR code, the full width below 46
    // columns, and otherwise the expanded font's column count.
    if (lateral)
      l.Add("</ce></fn><n>" + QuebraLinhas(texto, normal / 2) + "</n>");
    else if (normal < 46)
      l.Add("</ce></fn><n>" + QuebraLinhas(texto, normal) + "</n>");
    else
      l.Add("</ce></fn><e><n>" + QuebraLinhas(texto, FPosPrinter->ColunasEmExpandido()) + "</n></e>");
    if (lateral)
      l.Add("</ce>" + c + "<n>Pendente de autorização</n>");
    else
      l.Add(c + "<n>" + PadCenter(" Pendente de autorização ", ColunasUteis(), APreenchimento) + "</n>");
  }
  return Linhas(l);
}

std::string TOrvNFeDANFeESCPOS::ComporConsumidor(bool Lateral) {
  const TDest& dest = FNFe->dest;
  const int32_t v = Lateral ? ColunasUteis() / 2 : ColunasUteis();
  const std::string c = TagCondensado();
  TStringList l;
  // A note with neither a foreign id nor a CNPJ/CPF prints the single unidentified line.
  if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty()) {
    l.Add(c + "CONSUMIDOR NÃO IDENTIFICADO");
    return Linhas(l);
  }
  std::string rotulo;
  if (!dest.idEstrangeiro.empty())
    rotulo = "CONSUMIDOR - Id. Estrangeiro " + dest.idEstrangeiro;
  else if (TamanhoNativeString(Trim(dest.CNPJCPF)) < 12)
    rotulo = "CONSUMIDOR - CPF " + FormatarCPF(dest.CNPJCPF);
  else
    rotulo = "CONSUMIDOR - CNPJ " + FormatarCNPJ(dest.CNPJCPF);
  l.Add("</ce>" + c + "<n>" + QuebraLinhas(rotulo, v) + "</n> ");
  l.Add(QuebraLinhas(Trim(dest.xNome), v));
  const TenderDest& end = dest.enderDest;
  // The street number is included only when there is a street. The joined address is trimmed, and
  // an address that ends up empty adds no line.
  const std::string endereco =
      Trim(Trim(end.xLgr) + " " + (Trim(end.xLgr).empty() ? "" : Trim(end.nro)) + " " + Trim(end.xCpl) + " " +
           Trim(end.xBairro) + " " + Trim(end.xMun) + " " + Trim(end.UF));
  if (!endereco.empty()) l.Add(c + QuebraLinhas(endereco, v));
  return Linhas(l);
}

std::string TOrvNFeDANFeESCPOS::ComporIdentificacao(bool Lateral) {
  const TIde& ide = FNFe->ide;
  const TProcNFe& prot = FNFe->procNFe;
  const int32_t v = Lateral ? ColunasUteis() / 2 : ColunasUteis();
  const std::string c = TagCondensado();
  // "|" splits a piece into lines beside the QR code and is a blank below it.
  auto peca = [&](const std::string& texto) {
    // Each piece is wrapped to the column width v and ends with CR LF.
    return QuebraLinhas(FastStringReplace(texto, "|", Lateral ? kCRLF : " ", {rfReplaceAll}), v) + kCRLF;
  };
  std::string r = "</ce>" + c + "<n>";
  std::string numero = "NFC-e nº " + NumeroNota() + " Série " + IntToStrZero(ide.serie, 3) + "|" +
                       FormatDateTimeBr(ide.dhEmi) + "</n>";
  // The copy line is added only while the note has no protocol.
  if (Trim(prot.nProt).empty()) numero += ViaConsumidor ? "|Via Consumidor" : "|Via Empresa";
  r += peca(numero);
  // The protocol lines are left out only for an offline emission that has no protocol yet.
  if (ide.tpEmis != teOffLine || !prot.nProt.empty()) {
    r += peca(c + "<n>Protocolo de Autorização:</n>|" + Trim(prot.nProt));
    if (prot.dhRecbto != 0) r += peca(c + "<n>Data de Autorização</n>|" + FormatDateTimeBr(prot.dhRecbto));
  }
  return r + "</fn>";
}

std::string TOrvNFeDANFeESCPOS::ComporFisco() {
  TStringList l;
  const std::string fisco = Trim(FNFe->infAdic.infAdFisco);
  // The fiscal text has its line-break markers turned into CR LF, while the authorization message
  // is added as it is.
  if (!fisco.empty()) l.Add(TagCondensado() + ComQuebras(fisco));
  const std::string msg = Trim(FNFe->procNFe.xMsg);
  if (!msg.empty()) l.Add(TagCondensado() + msg);
  return Linhas(l);
}

void TOrvNFeDANFeESCPOS::ComporObservacoes() {
  const TInfAdic& adic = FNFe->infAdic;
  // The contributor's fields print only when ImprimeInfContr is on, each as "campo: texto".
  if (ImprimeInfContr)
    for (int32_t i = 0; i < adic.obsCont.Count(); ++i)
      Adicionar(TagCondensado() + ComQuebras(Trim(adic.obsCont[i].xCampo) + ": " + Trim(adic.obsCont[i].xTexto)));
  if (!Trim(adic.infCpl).empty()) Adicionar(TagCondensado() + ComQuebras(adic.infCpl));
}

void TOrvNFeDANFeESCPOS::ComporTributos() {
  const std::string c = TagCondensado();
  const Currency soma = vTribFed + vTribEst + vTribMun;
  // With no tax printing, nothing is added. The separate breakdown is printed only when the
  // caller's three values sum to more than zero. Otherwise the note's own total is used when
  // positive.
  if (ImprimeTributos == trbNenhum) return;
  if (ImprimeTributos == trbSeparadamente && soma > Currency()) {
    Adicionar(c + QuebraLinhas("Tributos Incidentes Lei Federal 12.741/12 - Total R$ " + Fmt(soma) + " Federal R$ " +
                                   Fmt(vTribFed) + " Estadual R$ " + Fmt(vTribEst) + " Municipal R$ " +
                                   Fmt(vTribMun),
                               ColunasUteis()));
    return;
  }
  const Currency total = FNFe->total.ICMSTot.vTotTrib;
  if (total > Currency())
    Adicionar(c + QuebraLinhas("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + Fmt(total), ColunasUteis()));
}

void TOrvNFeDANFeESCPOS::ComporRodape() {
  const std::string c = TagCondensado();
  if (!Sistema.empty()) Adicionar("</ce>" + c + QuebraLinhas(Sistema, ColunasUteis()));
  if (!Site.empty()) Adicionar("</ce>" + c + QuebraLinhas(Site, ColunasUteis()));
  // The receipt ends with a paper cut when the printer has CortaPapel set, and with blank lines
  // otherwise.
  Adicionar(FPosPrinter->CortaPapel ? "</corte>" : "</pular_linhas>");
}

}  // namespace orv

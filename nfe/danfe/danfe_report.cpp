// nfe/danfe/danfe_report.cpp
#include "nfe/danfe/danfe_report.h"

#include <cmath>
#include <stdexcept>

#include "foundation/conversions/printed_descriptions.h"
#include "foundation/util/date_time.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/document_formatters.h"
#include "nfe/document/nfe.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/nota_fiscal.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "dfe/configuration/web_services_conf.h"
#include "nfe/services/component/orv_nfe.h"

namespace orv {

namespace {

const char* const kCRLF = "\r\n";

// Every item builder checks the index here first, so an index outside det yields empty text or 0
// instead of reading past the list.
bool ItemValido(const TNFe& ANFe, int32_t AItem) { return AItem >= 0 && AItem < ANFe.det.Count(); }

double Valor(Currency c) { return c.ToDouble(); }

}  // namespace

TOrvDFeDANFeReport::TOrvDFeDANFeReport(TComponent* AOwner) : TOrvDFeReport(AOwner) {}

// Unlinking on destruction clears the component's DANFE pointer when it still points here, and
// drops the free-notification, so the component keeps no reference to a destroyed printer.
TOrvDFeDANFeReport::~TOrvDFeDANFeReport() { SetOrvNFe(nullptr); }

void TOrvDFeDANFeReport::SetOrvNFe(TOrvNFe* AValue) {
  // The equality test also ends a re-entrant call: when the component's SetDANFE calls back with
  // the pointer already stored, nothing is registered twice.
  if (AValue == FOrvNFe) return;
  if (TOrvNFe* anterior = FOrvNFe) {
    RemoveFreeNotification(anterior);
    // Cleared before the link moves, so that the component's mirror call
    // finds it still pointing at the old component.
    if (anterior->RelatorioDANFE() == this) anterior->SetDANFE(nullptr);
  }
  // The new link is stored before SetDANFE(this), so a callback from the component finds FOrvNFe
  // already equal to it and returns at once.
  FOrvNFe = AValue;
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetDANFE(this);
  }
}

void TOrvDFeDANFeReport::Notification(TComponent* AComponent, TOperation Operation) {
  TOrvDFeReport::Notification(AComponent, Operation);
  // A component being freed has lost its derived type already: compare the address.
  if (Operation == opRemove && FOrvNFe && AComponent == static_cast<TComponent*>(FOrvNFe))
    FOrvNFe = nullptr;
}

int32_t TOrvDFeDANFeReport::QuantidadeNotasCarregadas() const {
  return FOrvNFe ? FOrvNFe->ListaNotas().Count() : 0;
}

TNFe& TOrvDFeDANFeReport::NotaCarregada(int32_t AIndex) const {
  // Only a missing component is checked here; an index outside the list is left to NotaPorIndice.
  if (!FOrvNFe) throw std::out_of_range("Nenhuma nota carregada");
  return FOrvNFe->ListaNotas().NotaPorIndice(AIndex).NFe;
}

void TOrvDFeDANFeReport::SetTipoDANFE(TpcnTipoImpressao AValue) { FTipoDANFE = AValue; }

std::string TOrvDFeDANFeReport::CaminhoPDF(const std::string& APath) {
  // With no loaded notes there is no emitter or date to build folders from, so the path comes back
  // unchanged.
  if (QuantidadeNotasCarregadas() == 0) return APath;
  // The note is chosen by IndiceNota, which the batch PDF loop sets to each note in turn.
  const TNFe& nfe = NotaCarregada(IndiceNota);
  TArquivosConfNFe& arquivos = FOrvNFe->Configuracoes().Arquivos();
  // The folder date is the note's emission time when EmissaoPathNFe is on, else the current
  // moment.
  const TDateTime data = arquivos.EmissaoPathNFe ? nfe.ide.dhEmi : Now();
  std::string modelo;
  // Model 55 gives "NFe", 65 gives "NFCe", 0 takes the component's model name; any other model
  // leaves it empty.
  if (nfe.ide.mod == 55)
    modelo = "NFe";
  else if (nfe.ide.mod == 65)
    modelo = "NFCe";
  else if (nfe.ide.mod == 0)
    modelo = FOrvNFe->NomeModeloDFe();
  const std::string literal = arquivos.AdicionarLiteral ? modelo : "";
  return arquivos.MontarPasta(APath, literal, nfe.emit.CNPJCPF, nfe.emit.IE, data, modelo);
}

// --- Print operations the printers implement ----------------------------------

void TOrvDFeDANFeReport::MetodoNaoImplementado(const std::string& AOperacao) const {
  throw EOrvNFeException(AOperacao + " não implementado em: " + NomeClasse());
}

void TOrvDFeDANFeReport::ImprimirDANFE(TNFe*) { MetodoNaoImplementado("ImprimirDANFE"); }

void TOrvDFeDANFeReport::ImprimirNotaCancelada(TNFe* NFE) {
  // The flag is reset on both the normal and the exception path, so a failed print does not leave
  // later prints marked as cancelled.
  Cancelada = true;
  try {
    ImprimirDANFE(NFE);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TOrvDFeDANFeReport::ImprimirDANFEResumido(TNFe*) { MetodoNaoImplementado("ImprimirDANFEResumido"); }
void TOrvDFeDANFeReport::ImprimirDANFEPDF(TNFe*) { MetodoNaoImplementado("ImprimirDANFEPDF"); }
void TOrvDFeDANFeReport::ImprimirDANFEPDF(std::ostream&, TNFe*) { MetodoNaoImplementado("ImprimirDANFEPDF"); }
void TOrvDFeDANFeReport::ImprimirDANFEResumidoPDF(TNFe*) {
  MetodoNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TOrvDFeDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, TNFe*) {
  MetodoNaoImplementado("ImprimirDANFEResumidoPDF");
}
void TOrvDFeDANFeReport::ImprimirEVENTO(TNFe*) { MetodoNaoImplementado("ImprimirEVENTO"); }
void TOrvDFeDANFeReport::ImprimirEVENTOPDF(TNFe*) { MetodoNaoImplementado("ImprimirEVENTOPDF"); }
void TOrvDFeDANFeReport::ImprimirEVENTOPDF(std::ostream&, TNFe*) { MetodoNaoImplementado("ImprimirEVENTOPDF"); }
void TOrvDFeDANFeReport::ImprimirINUTILIZACAO(TNFe*) { MetodoNaoImplementado("ImprimirINUTILIZACAO"); }
void TOrvDFeDANFeReport::ImprimirINUTILIZACAOPDF(TNFe*) { MetodoNaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TOrvDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, TNFe*) {
  MetodoNaoImplementado("ImprimirINUTILIZACAOPDF");
}

// --- Text builders -------------------------------------------------------------

std::string TOrvDFeDANFeReport::QuebraLinha() const {
  return FOrvNFe ? FOrvNFe->Configuracoes().WebServices().QuebradeLinha : "|";
}

std::string TOrvDFeDANFeReport::SeparadorDetalhamentos() {
  // Detail texts go on their own line when QuebraLinhaEmDetalhamentos is on, else inline after " -
  // ".
  return QuebraLinhaEmDetalhamentos ? kCRLF : " - ";
}

std::string TOrvDFeDANFeReport::CodigoProdutoImpresso(const std::string& cEAN, const std::string& cProd) {
  const std::string ean = Trim(cEAN);
  // Example: ImprimeCodigoEan on, cEAN "SEM GTIN", cProd " A1 " gives "A1"; a real GTIN is printed
  // trimmed instead of the product code.
  if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
  return Trim(cProd);
}

std::string TOrvDFeDANFeReport::NomeEmitenteImpresso(const std::string& xNome, const std::string& xFant) {
  if (ImprimeNomeFantasia && !xFant.empty()) return xFant;
  return xNome;
}

std::string TOrvDFeDANFeReport::ConcatenarComQuebra(const std::string& Primeiro, const std::string& Segundo) {
  std::string r = Trim(Primeiro);
  const std::string s = Trim(Segundo);
  // Example: ("  Rua X ", "") gives "Rua X"; a blank second part adds no empty line.
  if (!s.empty()) r += kCRLF + s;
  return r;
}

std::string TOrvDFeDANFeReport::TextoQuantidade(double qCom, double qTrib) {
  std::string r = QuantidadeFormatada(qCom, true);
  // A zero or negative taxable quantity adds no second line; the same rule holds for the unit
  // value below.
  if (qTrib > 0) r += kCRLF + QuantidadeFormatada(qTrib, true);
  return r;
}

std::string TOrvDFeDANFeReport::TextoValorUnitario(double vUnCom, double vUnTrib) {
  std::string r = ValorUnitarioFormatado(vUnCom);
  if (vUnTrib > 0) r += kCRLF + ValorUnitarioFormatado(vUnTrib);
  return r;
}

std::string TOrvDFeDANFeReport::TextoInteresseFisco(const TNFe& ANFe) {
  std::string r = ANFe.infAdic.infAdFisco;
  // Only one trailing CR LF is dropped; the text is tested for emptiness afterwards, so "\r\n"
  // alone gives "".
  if (r.size() >= 2 && r.compare(r.size() - 2, 2, kCRLF) == 0) r.resize(r.size() - 2);
  if (r.empty()) return r;
  const auto& ad = ANFe.infAdic;
  if (!ad.infCpl.empty() || ad.obsFisco.Count() > 0 || ad.procRef.Count() > 0 || ad.obsCont.Count() > 0) {
    const std::string marca = QuebraLinha();
    // The marker is appended only when another block follows and the text does not already end
    // with the marker's first character. Example: "ABC" with infCpl filled and marker "|" gives
    // "ABC|"; an empty marker adds nothing.
    if (marca.empty() || r.back() != marca.front()) r += marca;
  }
  return r;
}

std::string TOrvDFeDANFeReport::TextoDocumentoComRotulo(const std::string& ADocumento) {
  if (ADocumento.empty()) return "";
  // Length 14 is labelled CNPJ; any other non-empty length, such as an 11-digit CPF, is labelled
  // CPF.
  return (ADocumento.size() == 14 ? " CNPJ: " : " CPF: ") + FormatarCNPJouCPF(ADocumento);
}

std::string TOrvDFeDANFeReport::TextoAdicionalProduto(const TNFe& ANFe, int32_t AItem) {
  if (ExibeInforAdicProduto != infDescricao || !ItemValido(ANFe, AItem)) return "";
  const std::string separador = SeparadorDetalhamentos();
  // Markers are replaced case-insensitively and a leading separator is added so the text attaches
  // to xProd. Example: "Lote 1|Val 2", marker "|", separator " - " gives " - Lote 1 - Val 2".
  std::string r = FastStringReplace(Trim(ANFe.det[AItem].infAdProd), QuebraLinha(), separador,
                                    {rfReplaceAll, rfIgnoreCase});
  if (!r.empty()) r = separador + r;
  return r;
}

std::string TOrvDFeDANFeReport::TextoPedidoItem(const TNFe& ANFe, int32_t AItem) {
  if (!ImprimeXPedNItemPed) return "";
  const TProd& prod = ANFe.det.ItemNaPosicao(AItem).prod;
  if (prod.xPed.empty() && prod.nItemPed.empty()) return "";
  // The leading ";" turns into the separator too, as does any ";" inside xPed or nItemPed.
  // Example: xPed "P9", nItemPed "3", separator " - " gives " - N.Pedido = P9  N.Item = 3".
  return FastStringReplace(";N.Pedido = " + prod.xPed + "  N.Item = " + prod.nItemPed, ";",
                           SeparadorDetalhamentos(), {rfReplaceAll, rfIgnoreCase});
}

std::string TOrvDFeDANFeReport::TextoInformacoesComplementares(const TNFe& ANFe) {
  return ANFe.infAdic.infCpl;
}

namespace {

// Entries "xCampo: xTexto" joined by the marker, the marker and a blank after
// the last one.
template <class TLista>
std::string ListaDeObservacoes(const TLista& lista, const std::string& marca) {
  // Example: two entries with marker "|" give "A: x|B: y| ".
  if (lista.Count() == 0) return "";
  std::string r;
  for (int32_t i = 0; i < lista.Count(); ++i) {
    if (i > 0) r += marca;
    r += lista[i].xCampo + ": " + lista[i].xTexto;
  }
  return r + marca + " ";
}

}  // namespace

std::string TOrvDFeDANFeReport::TextoObservacoesContribuinte(const TNFe& ANFe) {
  if (!ImprimeInfContr) return "";
  // Contributor observations depend on ImprimeInfContr; the fiscal ones below print
  // unconditionally.
  return ListaDeObservacoes(ANFe.infAdic.obsCont, QuebraLinha());
}

std::string TOrvDFeDANFeReport::TextoObservacoesFisco(const TNFe& ANFe) {
  return ListaDeObservacoes(ANFe.infAdic.obsFisco, QuebraLinha());
}

std::string TOrvDFeDANFeReport::TextoProcessosReferenciados(const TNFe& ANFe) {
  const auto& procs = ANFe.infAdic.procRef;
  if (procs.Count() == 0) return "";
  const std::string marca = QuebraLinha();
  std::string r;
  for (int32_t i = 0; i < procs.Count(); ++i) {
    if (i > 0) r += marca;
    r += "PROCESSO OU ATO CONCESSÓRIO Nº: " + procs[i].nProc + " - ORIGEM: " +
         OrigemProcessoParaDescricao(procs[i].indProc);
  }
  // Same shape as the observation lists: the marker and a blank follow the last process.
  return r + marca + " ";
}

std::string TOrvDFeDANFeReport::ValorTotalExibido(double ATotal, double ADesconto) {
  // Example: total 100, discount 10 shows 90 with ImprimeTotalLiquido on, else 100.
  return FormatFloatBr(ImprimeTotalLiquido ? ATotal - ADesconto : ATotal);
}

std::string TOrvDFeDANFeReport::TextoCSTouCSOSN(TRegimeTributario ACRT, TSituacaoSimplesNacional ACSOSN,
                                                TSituacaoTributariaICMS ACST) {
  const bool regimeNormal = ACRT == rtSimplesExcessoSublimite || ACRT == rtRegimeNormal;
  const bool monofasico = ACST == cst02 || ACST == cst15 || ACST == cst53 || ACST == cst61;
  // The CST is shown for the normal and over-sublimit regimes, and for CSTs 02, 15, 53 and 61
  // under any regime; every other case shows the CSOSN.
  if (regimeNormal || monofasico) return SituacaoTributariaICMSParaCodigo(ACST);
  return SituacaoSimplesNacionalParaCodigo(ACSOSN);
}

std::string TOrvDFeDANFeReport::ValorTributosItemExibido(double AValor) {
  // With the option off the column still shows a formatted zero rather than staying blank.
  return FormatFloatBr(ExibeTotalTributosItem ? AValor : 0);
}

std::string TOrvDFeDANFeReport::DescricaoProdutoImpressa(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return "";
  // Both helpers return "" when their option is off, so the plain xProd remains.
  return ANFe.det[AItem].prod.xProd + TextoAdicionalProduto(ANFe, AItem) + TextoPedidoItem(ANFe, AItem);
}

// --- Values --------------------------------------------------------------------

double TOrvDFeDANFeReport::ValorItemAjustado(const TNFe& ANFe, int32_t AItem, int32_t AFlags) {
  if (!ItemValido(ANFe, AItem)) return 0;
  const auto& det = ANFe.det[AItem];
  const TProd& prod = det.prod;
  // Sums are kept in Currency and converted to double only at the end, so the additions and
  // subtractions do not pick up floating-point rounding.
  Currency r = prod.vProd;
  // Testing 1 | 8 means either bit adds freight and insurance once; both bits set do not add them
  // twice.
  if (AFlags & (1 | 8)) r += prod.vFrete + prod.vSeg;
  if (AFlags & 2) {
    r -= prod.vDesc;
    if (ExibeICMSDesoneradoComoDesconto) r -= det.imposto.ICMS.vICMSDeson;
  }
  if (AFlags & 4) r += prod.vOutro;
  return Valor(r);
}

double TOrvDFeDANFeReport::ValorLiquidoItem(const TNFe& ANFe, int32_t AItem) {
  // 15 sets every flag. Example: vProd 100, freight 5, insurance 1, discount 10, other 2 gives 98,
  // less vICMSDeson when that shows as discount.
  return ValorItemAjustado(ANFe, AItem, 15);
}

double TOrvDFeDANFeReport::DescontoItem(const TNFe& ANFe, int32_t AItem) {
  if (!ItemValido(ANFe, AItem)) return 0;
  const auto& det = ANFe.det[AItem];
  Currency r = det.prod.vDesc;
  // The same option adds the relieved ICMS to the discount here that ValorItemAjustado subtracts,
  // so discount and net value agree.
  if (ExibeICMSDesoneradoComoDesconto) r += det.imposto.ICMS.vICMSDeson;
  return Valor(r);
}

double TOrvDFeDANFeReport::DescontoTotal(const TNFe& ANFe) {
  Currency r = ANFe.total.ICMSTot.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) r += ANFe.total.ICMSTot.vICMSDeson;
  return Valor(r);
}

}  // namespace orv

// nfe/services/events/event_data.cpp
#include "nfe/services/events/event_data.h"

#include <utility>

#include "foundation/util/text_utils.h"

namespace orv {

// Declared extern in the header and defined outside the unnamed namespace so other files can reach
// it. AtribuirCondicaoUso stores it, and MontarDetEvento writes it as xCondUso for a correction
// letter.
const char* const kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 "
    "de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de "
    "documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, "
    "quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

namespace {

// Kinds with a description, by their place in TTipoEventoDFe: two kinds may
// share a code, so the place decides.
const std::pair<TTipoEventoDFe, const char*> kDescricoes[] = {
    {teCCe, "Carta de Correcao"},
    {teCancelamento, "Cancelamento"},
    {teManifDestConfirmacao, "Confirmacao da Operacao"},
    {teManifDestCiencia, "Ciencia da Operacao"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada"},
    {teEncerramento, "Encerramento"},
    {teEPEC, "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor"},
    {teMultiModal, "Registro Multimodal"},
    {teRegistroPassagem, "Registro de Passagem"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId"},
    {teEPECNFe, "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA"},
    {tePedProrrog1, "Pedido de Prorrogacao"},
    {tePedProrrog2, "Pedido de Prorrogacao"},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao"},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao"},
    {teEventoFiscoPP1, "Evento Fisco"},
    {teEventoFiscoPP2, "Evento Fisco"},
    {teEventoFiscoCPP1, "Evento Fisco"},
    {teEventoFiscoCPP2, "Evento Fisco"},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, "CT-e Autorizado"},
    {teMDFeAutorizado, "MDF-e Autorizado"},
    {teMDFeAutorizado2, "MDF-e Autorizado"},
    {teMDFeCancelado2, "MDF-e Cancelado"},
    {teCancelamentoPorSubstituicao, "Cancelamento por substituicao"},
    {teEvento110180, "Comprovante de Entrega do CT-e"},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e"},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e"},
    {teAtorInteressadoNFe, "Ator interessado na NF-e"},
    {teEvento110192, "Insucesso na Entrega da NF-e"},
    {teEvento110193, "Cancelamento Insucesso na Entrega da NF-e"},
    {teConcFinanceira, "ECONF"},
    {teCancConcFinanceira, "Cancelamento Conciliação Financeira"},
};

}  // namespace

// This is the only setter of FxCondUso, so an empty value never gets stored through it. A
// TDetEvento that is never given a value keeps an empty FxCondUso, and MontarDetEvento writes that
// as it is.
void TDetEvento::AtribuirCondicaoUso(const std::string& Valor) {
  FxCondUso = Valor.empty() ? kCondicaoUsoCCe : Valor;
}

// A nonzero cOrgao is used as given; only 0 falls back to the key. Example: chNFe "35..." gives
// 35, while "A5...", an empty key or a formatted key starting with a symbol gives 0. The digits
// check keeps std::stoi from throwing, and substr never throws here because it starts at 0.
int32_t TInfEvento::OrgaoDoEvento() const {
  if (cOrgao != 0) return cOrgao;
  const std::string uf = chNFe.substr(0, 2);
  if (uf.empty() || !TextoSoDigitos(uf)) return 0;
  return std::stoi(uf);
}

// A kind the conversion cannot map, such as teNaoMapeado, ends as an empty code instead of an
// exception. MontarInfEvento then builds an Id shorter than 54 characters and registers its alert.
std::string TInfEvento::CodigoTipoEvento() const {
  try {
    return TipoEventoDFeParaCodigo(tpEvento);
  } catch (const std::exception&) {
    return "";
  }
}

// A linear search by enum value, not by code, over kDescricoes. The first match wins. A kind
// missing from the table gives an empty text, which MontarDetEvento still writes as descEvento.
std::string TInfEvento::EventDescription() const {
  for (const auto& [tipo, texto] : kDescricoes)
    if (tipo == tpEvento) return texto;
  return "";
}

// Id and descEvento are not copied; the writer computes Id again. Each of the three collections is
// appended with IncluirItem and never cleared first. Copying into an event that already has
// itemPedido, autXML or detPag entries therefore adds to them.
void CopiarEvento(const TInfEvento& De, TInfEvento& Para) {
  Para.CNPJ = De.CNPJ;
  // The copy gets the resolved authority, so a source with cOrgao 0 and key "35..." yields 35 in
  // Para.
  Para.cOrgao = De.OrgaoDoEvento();
  Para.chNFe = De.chNFe;
  Para.dhEvento = De.dhEvento;
  Para.tpEvento = De.tpEvento;
  Para.nSeqEvento = De.nSeqEvento;
  Para.versaoEvento = De.versaoEvento;
  const TDetEvento& d = De.detEvento;
  TDetEvento& p = Para.detEvento;
  p.xCorrecao = d.xCorrecao;
  // Goes through the setter, so an empty source condition becomes the standard text in the copy.
  p.AtribuirCondicaoUso(d.xCondUso());
  p.nProt = d.nProt;
  p.xJust = d.xJust;
  p.cOrgaoAutor = d.cOrgaoAutor;
  p.tpAutor = d.tpAutor;
  p.verAplic = d.verAplic;
  p.dhEmi = d.dhEmi;
  p.tpNF = d.tpNF;
  p.IE = d.IE;
  p.dest.UF = d.dest.UF;
  p.dest.CNPJCPF = d.dest.CNPJCPF;
  p.dest.idEstrangeiro = d.dest.idEstrangeiro;
  p.dest.IE = d.dest.IE;
  p.vNF = d.vNF;
  p.vICMS = d.vICMS;
  p.vST = d.vST;
  for (int32_t i = 0; i < d.itemPedido.Count(); ++i) {
    TitemPedidoCollectionItem& item = p.itemPedido.IncluirItem();
    item.numItem = d.itemPedido[i].numItem;
    item.qtdeItem = d.itemPedido[i].qtdeItem;
  }
  p.idPedidoCancelado = d.idPedidoCancelado;
  p.chNFeRef = d.chNFeRef;
  p.dhEntrega = d.dhEntrega;
  p.nDoc = d.nDoc;
  p.xNome = d.xNome;
  p.latGPS = d.latGPS;
  p.longGPS = d.longGPS;
  p.hashComprovante = d.hashComprovante;
  p.dhHashComprovante = d.dhHashComprovante;
  p.nProtEvento = d.nProtEvento;
  // Each authorized entry carries only its CNPJCPF across.
  for (int32_t i = 0; i < d.autXML.Count(); ++i)
    p.autXML.IncluirItem().CNPJCPF = d.autXML[i].CNPJCPF;
  p.tpAutorizacao = d.tpAutorizacao;
  p.dhTentativaEntrega = d.dhTentativaEntrega;
  p.nTentativa = d.nTentativa;
  p.tpMotivo = d.tpMotivo;
  p.xJustMotivo = d.xJustMotivo;
  p.hashTentativaEntrega = d.hashTentativaEntrega;
  p.dhHashTentativaEntrega = d.dhHashTentativaEntrega;
  p.UF = d.UF;
  for (int32_t i = 0; i < d.detPag.Count(); ++i) {
    const TdetPagCollectionItem& de = d.detPag[i];
    TdetPagCollectionItem& pag = p.detPag.IncluirItem();
    pag.indPag = de.indPag;
    pag.tPag = de.tPag;
    pag.xPag = de.xPag;
    pag.vPag = de.vPag;
    pag.dPag = de.dPag;
    pag.CNPJPag = de.CNPJPag;
    pag.UFPag = de.UFPag;
    pag.CNPJIF = de.CNPJIF;
    pag.tBand = de.tBand;
    pag.cAut = de.cAut;
    pag.CNPJReceb = de.CNPJReceb;
    pag.UFReceb = de.UFReceb;
  }
}

// Any other value, including the 0 of an event that has no answer, counts as not registered.
bool TRetInfEvento::CStatIndicaEventoRegistrado(int32_t CStat) {
  return CStat == 135 || CStat == 136 || CStat == 155;
}

}  // namespace orv

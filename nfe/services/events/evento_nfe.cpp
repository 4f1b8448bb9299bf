// nfe/services/events/evento_nfe.cpp
#include "nfe/services/events/evento_nfe.h"

#include <algorithm>

#include "foundation/dfe/access_key.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/uf_codes.h"
#include "foundation/validation/validator.h"
#include "foundation/xml/xml_document.h"

namespace orv {

namespace {

// Set on envEvento and on each evento element; the infEvento and detEvento elements are created
// without a namespace argument.
const char* const kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
// Written as xCondUso of the teAtorInteressadoNFe event when tpAutorizacao is taPermite. Its
// accented letters are why MontarDetEvento turns off RetirarAcentos for that kind.
const char* const kCondicaoTransportador =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo "
    "CNPJ/CPF deste evento a autorizar os transportadores subcontratados ou redespachados a "
    "terem acesso ao download da NF-e";

// Joins the local date-time text with the offset GetUTC gives for that state at that moment. The
// state code is turned into its two-letter UF first.
std::string DataHoraComFuso(TDateTime DataHora, int32_t cUF) {
  return DateTimeTodh(DataHora) + GetUTC(CodigoUFparaUF(cUF), DataHora);
}

// For fields whose state comes as a two-letter UF, as in the delivery-failure event, which uses
// d.UF.
std::string DataHoraComFuso(TDateTime DataHora, const std::string& UF) {
  return DateTimeTodh(DataHora) + GetUTC(UF, DataHora);
}

// The four codes EscreverDocumentoAutor treats as a recipient's manifestation. For these, the
// author falls back to the key's digits instead of the issuer's document, and the series rule is
// skipped.
bool Manifestacao(const std::string& codigo) {
  return codigo == "210200" || codigo == "210210" || codigo == "210220" || codigo == "210240";
}

}  // namespace

std::unique_ptr<TOrvXmlWriterOptions> TEventoNFe::InstanciarOpcoes() {
  return std::make_unique<TOrvXmlWriterOptions>();
}

// Appends each node to Pai in call order, so the order of the Campo calls is the element order of
// the written XML. Occurrences 0 marks a field as optional.
void TEventoNFe::Campo(TOrvXmlNode& Pai, TOrvFormatoCampo Tipo, const std::string& ID,
                       const std::string& TAG, int32_t Min, int32_t Max, int32_t Ocorrencias,
                       const TValorCampo& Valor, const std::string& Descricao) {
  Pai.AdotarNo(CriarNoTipado(Tipo, ID, TAG, Min, Max, Ocorrencias, Valor, Descricao));
}

// Only exactly 14 digits become a CNPJ. Any other length, 0 and 13 included, is written as a CPF
// with limits 11 to 11. The validators return an empty text when a document is valid.
void TEventoNFe::CampoCNPJouCPF(TOrvXmlNode& Pai, const std::string& IdCNPJ,
                                const std::string& IdCPF, const std::string& Digitos,
                                const std::string& DescricaoCNPJ) {
  if (Digitos.size() == 14) {
    Campo(Pai, ncTexto, IdCNPJ, "CNPJ", 14, 14, 1, Digitos, DescricaoCNPJ);
    if (!ValidarCNPJ(Digitos).empty())
      RegistrarAlerta(IdCNPJ, "CNPJ", DescricaoCNPJ, err_msg_invalido);
  } else {
    Campo(Pai, ncTexto, IdCPF, "CPF", 11, 11, 1, Digitos, "CPF");
    if (!ValidarCPF(Digitos).empty()) RegistrarAlerta(IdCPF, "CPF", "CPF", err_msg_invalido);
  }
}

// All count overflows share the "#1" id and name only the tag and the maximum.
void TEventoNFe::AlertaOcorrencias(const std::string& TAG, int32_t Maximo) {
  RegistrarAlerta("#1", TAG, "",
                  "Número de ocorrências maior que o máximo permitido - Máximo " +
                      std::to_string(Maximo));
}

// Clears the alerts and the old root first, so calling it again rebuilds from scratch instead of
// piling up. The count alert is raised after every event is written, so the XML still holds them
// all. It returns true even with alerts; callers read ListaDeAlertas.
bool TEventoNFe::MontarXml() {
  ListaDeAlertas.Clear();
  Document.LiberarRaiz();
  auto raiz = NovoElemento("envEvento", kNamespaceNFe);
  raiz->IncluirAtributo("versao", Versao);
  TOrvXmlNode* envEvento = Document.DefinirRaiz(std::move(raiz));
  Campo(*envEvento, ncInteiro64, "#1", "idLote", 1, 15, 1, idLote, "Numero do Lote");
  for (int32_t i = 0; i < Evento.Count(); ++i) envEvento->AdotarNo(MontarEvento(Evento[i]));
  if (Evento.Count() > kMaximoEventos) AlertaOcorrencias("evento", kMaximoEventos);
  Xml = ChangeLineBreak(Document.SalvarComoTexto(), "");
  return true;
}

std::unique_ptr<TOrvXmlNode> TEventoNFe::MontarEvento(TInfEventoCollectionItem& Item) {
  auto evento = NovoElemento("evento", kNamespaceNFe);
  evento->IncluirAtributo("versao", Versao);
  evento->AdotarNo(MontarInfEvento(Item.InfEvento));
  // The signature node is added only when its URI is set; an item without one is written with no
  // signature.
  if (!Item.signature.URI.empty()) evento->AdotarNo(CriarNoAssinatura(Item.signature));
  return evento;
}

// Writes Id back into Evento, which is why Evento is not const. Example: a six-digit code, a
// 44-digit key and nSeqEvento 1 (padded to "01") give 2+6+44+2 = 54 characters. An empty code or a
// short key falls below 54 and raises HP07. A sequence of 100 gives 55 characters and no alert.
std::unique_ptr<TOrvXmlNode> TEventoNFe::MontarInfEvento(TInfEvento& Evento) {
  const std::string codigo = Evento.CodigoTipoEvento();
  const std::string chave = OnlyNumber(Evento.chNFe);
  // Sixteen bytes hold any int32_t with its sign and terminator.
  char sequencia[16];
  std::snprintf(sequencia, sizeof sequencia, "%.2d", Evento.nSeqEvento);
  Evento.Id = "ID" + codigo + chave + sequencia;
  if (Evento.Id.size() < 54) RegistrarAlerta("HP07", "ID", "", "ID de Evento inválido");

  auto inf = NovoElemento("infEvento");
  inf->IncluirAtributo("Id", Evento.Id);
  // Through OrgaoDoEvento, a cOrgao of 0 is written as the key's state.
  Campo(*inf, ncInteiro, "HP08", "cOrgao", 1, 2, 1, Evento.OrgaoDoEvento());
  Campo(*inf, ncTexto, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(Evento.tpAmb),
        "Identificação do Ambiente");
  EscreverDocumentoAutor(*inf, Evento);
  Campo(*inf, ncTexto, "HP12", "chNFe", 44, 44, 1, Evento.chNFe, "Chave do DFe");
  // Validity is checked on the key's digits only, while the field above writes chNFe exactly as
  // given.
  if (!ChaveAcessoValida(chave)) RegistrarAlerta("HP12", "chNFe", "", "Chave de NFe inválida");
  // The offset follows the event's authority state, not the author's.
  Campo(*inf, ncTexto, "HP13", "dhEvento", 1, 50, 1,
        DataHoraComFuso(Evento.dhEvento, Evento.OrgaoDoEvento()));
  Campo(*inf, ncInteiro, "HP14", "tpEvento", 6, 6, 1, codigo);
  Campo(*inf, ncInteiro, "HP15", "nSeqEvento", 1, 2, 1, Evento.nSeqEvento);
  Campo(*inf, ncTexto, "HP16", "verEvento", 1, 4, 1, Versao);
  // Kinds that MontarDetEvento does not handle get an infEvento with no detEvento.
  if (auto det = MontarDetEvento(Evento)) inf->AdotarNo(std::move(det));
  return inf;
}

// The author's CNPJ, or the issuer's document in the key; a key of the
// series 910 to 969 holds a CPF inside its 14 digits.
void TEventoNFe::EscreverDocumentoAutor(TOrvXmlNode& Pai, const TInfEvento& Evento) {
  const bool manifestacao = Manifestacao(Evento.CodigoTipoEvento());
  std::string documento = OnlyNumber(Evento.CNPJ);
  // A recipient's event keeps the key's 14 digits (fewer of a short key:
  // the CPF written then gets its alerts).
  if (documento.empty()) {
    const std::string chave = OnlyNumber(Evento.chNFe);
    // A manifestation takes the 14 digits after the key's first six. std::min keeps substr from
    // throwing on a key shorter than 6; such a key gives an empty document.
    documento = manifestacao ? chave.substr(std::min<size_t>(6, chave.size()), 14)
                             : DocumentoEmitenteDaChave(Evento.chNFe);
  }
  const int32_t serie = SerieDaChaveAcesso(Evento.chNFe);
  // This trim also applies to a 14-digit CNPJ given in Evento.CNPJ. Example: series 920 and a
  // 14-digit document give the last 11 digits, which CampoCNPJouCPF writes as a CPF.
  if (documento.size() == 14 && serie >= 910 && serie <= 969 && !manifestacao)
    documento = documento.substr(3);
  CampoCNPJouCPF(Pai, "HP10", "HP11", documento);
}

std::unique_ptr<TOrvXmlNode> TEventoNFe::MontarDetEvento(const TInfEvento& Evento) {
  const std::string codigo = Evento.CodigoTipoEvento();
  const TTipoEventoDFe tipo = Evento.tpEvento;
  const TDetEvento& d = Evento.detEvento;
  auto det = NovoElemento("detEvento");
  det->IncluirAtributo("versao", Versao);
  // Their fixed texts carry accents.
  if (tipo == teAtorInteressadoNFe || tipo == teCancConcFinanceira) Opcoes().RetirarAcentos = false;
  // The financial reconciliation kinds use P-prefixed ids; the others use HP ids.
  const bool econf = tipo == teConcFinanceira || tipo == teCancConcFinanceira;
  Campo(*det, ncTexto, econf ? "P19" : "HP19", "descEvento", 4, 60, 1, Evento.EventDescription());

  switch (tipo) {
    case teCCe:
      Campo(*det, ncTexto, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao);
      Campo(*det, ncTexto, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
      break;
    case teCancelamento:
      Campo(*det, ncTexto, "HP20", "nProt", 15, 15, 1, d.nProt);
      Campo(*det, ncTexto, "HP21", "xJust", 15, 255, 1, d.xJust);
      break;
    // These three kinds still get a detEvento, holding only descEvento.
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
      break;
    case teManifDestOperNaoRealizada:
      Campo(*det, ncTexto, "HP20", "xJust", 15, 255, 1, d.xJust);
      break;
    case teEPECNFe:
      EscreverEPEC(*det, Evento);
      break;
    case tePedProrrog1:
    case tePedProrrog2:
      Campo(*det, ncTexto, "HP20", "nProt", 15, 15, 1, d.nProt);
      for (int32_t i = 0; i < d.itemPedido.Count(); ++i) {
        auto item = NovoElemento("itemPedido");
        item->IncluirAtributo("numItem", std::to_string(d.itemPedido[i].numItem));
        Campo(*item, ncDecimal2, "HP22", "qtdeItem", 1, 15, 1, d.itemPedido[i].qtdeItem);
        det->AdotarNo(std::move(item));
      }
      // The alert comes after every item is written, so an overlong list still goes out whole.
      if (d.itemPedido.Count() > 990) AlertaOcorrencias("itemPedido", 990);
      break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
      Campo(*det, ncTexto, "HP20", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado);
      Campo(*det, ncTexto, "HP21", "nProt", 15, 15, 1, d.nProt);
      break;
    case teCancelamentoPorSubstituicao:
      Campo(*det, ncInteiro, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      Campo(*det, ncTexto, "HP21", "tpAutor", 1, 1, 1, "1");
      Campo(*det, ncTexto, "HP22", "verAplic", 1, 20, 1, d.verAplic);
      Campo(*det, ncTexto, "HP23", "nProt", 15, 15, 1, d.nProt);
      Campo(*det, ncTexto, "HP24", "xJust", 15, 255, 1, d.xJust);
      Campo(*det, ncTexto, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
      if (!ChaveAcessoValida(OnlyNumber(d.chNFeRef)))
        RegistrarAlerta("HP31", "chNFeRef", "", "Chave de NFe Refenciada inválida");
      break;
    case teComprEntregaNFe:
      EscreverEntrega(*det, Evento);
      break;
    case teCancComprEntregaNFe:
      Campo(*det, ncInteiro, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      Campo(*det, ncTexto, "HP21", "tpAutor", 1, 1, 1, "1");
      Campo(*det, ncTexto, "HP22", "verAplic", 1, 20, 1, d.verAplic);
      Campo(*det, ncTexto, "HP23", "nProtEvento", 15, 15, 1, d.nProtEvento);
      break;
    case teAtorInteressadoNFe:
      Campo(*det, ncInteiro, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      Campo(*det, ncTexto, "HP21", "tpAutor", 1, 1, 1, AutorEventoParaCodigo(d.tpAutor));
      Campo(*det, ncTexto, "HP22", "verAplic", 1, 20, 1, d.verAplic);
      for (int32_t i = 0; i < d.autXML.Count(); ++i) {
        auto aut = NovoElemento("autXML");
        aut->AdotarNo(CriarNoCNPJouCPF("HP24", "HP25", d.autXML[i].CNPJCPF, true, true));
        det->AdotarNo(std::move(aut));
      }
      // All entries are written before the alert for more than one is raised.
      if (d.autXML.Count() > 1) AlertaOcorrencias("autXML", 1);
      // Occurrences 0 makes tpAutorizacao optional. xCondUso below is written only for taPermite.
      Campo(*det, ncTexto, "HP27", "tpAutorizacao", 1, 1, 0, AutorizacaoParaCodigo(d.tpAutorizacao));
      if (d.tpAutorizacao == taPermite)
        Campo(*det, ncTexto, "HP28", "xCondUso", 1, 255, 1, kCondicaoTransportador);
      break;
    case teEvento110192:
      EscreverInsucesso(*det, Evento);
      break;
    case teEvento110193:
      Campo(*det, ncInteiro, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
      Campo(*det, ncTexto, "P21", "verAplic", 1, 20, 1, d.verAplic);
      Campo(*det, ncTexto, "HP23", "nProtEvento", 15, 15, 1, d.nProtEvento);
      break;
    case teConcFinanceira:
      Campo(*det, ncTexto, "P20", "verAplic", 1, 20, 1, d.verAplic);
      EscreverPagamentos(*det, d);
      break;
    case teCancConcFinanceira:
      Campo(*det, ncTexto, "P22", "verAplic", 1, 20, 1, d.verAplic);
      Campo(*det, ncTexto, "P23", "nProtEvento", 15, 15, 1, d.nProtEvento);
      break;
    // Returning null leaves infEvento without a detEvento; MontarInfEvento checks for this.
    default:
      return nullptr;
  }
  (void)codigo;
  return det;
}

void TEventoNFe::EscreverEPEC(TOrvXmlNode& Det, const TInfEvento& Evento) {
  const TDetEvento& d = Evento.detEvento;
  Campo(Det, ncInteiro, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
  Campo(Det, ncTexto, "HP21", "tpAutor", 1, 1, 1, "1");
  Campo(Det, ncTexto, "HP22", "verAplic", 1, 20, 1, d.verAplic);
  // The issue time's offset follows the author's state, cOrgaoAutor.
  Campo(Det, ncTexto, "HP23", "dhEmi", 1, 50, 1, DataHoraComFuso(d.dhEmi, d.cOrgaoAutor));
  Campo(Det, ncTexto, "HP24", "tpNF", 1, 1, 1, EntradaSaidaNFParaCodigo(d.tpNF));
  Campo(Det, ncTexto, "HP25", "IE", 2, 14, 1, d.IE);

  // The key's model decides the layout. With model "55", dest is always written and holds IE, vNF,
  // vICMS and vST. Otherwise dest is optional, and vNF and vICMS sit directly under detEvento with
  // no vST.
  const bool nfe = ModeloDaChaveAcesso(OnlyNumber(Evento.chNFe)) == "55";
  const std::string documento = OnlyNumber(d.dest.CNPJCPF);
  // A foreign id or UF "EX" writes idEstrangeiro in place of the CNPJ or CPF.
  const bool estrangeiro = !d.dest.idEstrangeiro.empty() || d.dest.UF == "EX";
  auto escreverDest = [&](TOrvXmlNode& dest) {
    Campo(dest, ncTexto, "HP27", "UF", 2, 2, 1, d.dest.UF);
    if (estrangeiro)
      Campo(dest, ncTexto, "HP30", "idEstrangeiro", 5, 20, 1, d.dest.idEstrangeiro);
    else
      CampoCNPJouCPF(dest, "HP28", "HP29", documento);
  };
  if (nfe) {
    auto dest = NovoElemento("dest");
    escreverDest(*dest);
    Campo(*dest, ncTexto, "HP31", "IE", 2, 14, 0, d.dest.IE);
    Campo(*dest, ncDecimal2, "HP32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
    Campo(*dest, ncDecimal2, "HP33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
    Campo(*dest, ncDecimal2, "HP34", "vST", 1, 15, 1, d.vST,
          "Valor TOTAL Icms substituição Tributária");
    Det.AdotarNo(std::move(dest));
    return;
  }
  // Without a UF and some identification, the dest element is left out entirely.
  if (!d.dest.UF.empty() && (!documento.empty() || !d.dest.idEstrangeiro.empty())) {
    auto dest = NovoElemento("dest");
    escreverDest(*dest);
    Det.AdotarNo(std::move(dest));
  }
  Campo(Det, ncDecimal2, "HP32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
  Campo(Det, ncDecimal2, "HP33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
}

void TEventoNFe::EscreverEntrega(TOrvXmlNode& Det, const TInfEvento& Evento) {
  const TDetEvento& d = Evento.detEvento;
  Campo(Det, ncInteiro, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
  Campo(Det, ncTexto, "HP21", "tpAutor", 1, 1, 1, "1");
  Campo(Det, ncTexto, "HP22", "verAplic", 1, 20, 1, d.verAplic);
  // Both times here take their offset from cOrgaoAutor.
  Campo(Det, ncTexto, "HP23", "dhEntrega", 25, 25, 1, DataHoraComFuso(d.dhEntrega, d.cOrgaoAutor),
        "Data de emissão");
  Campo(Det, ncTexto, "HP24", "nDoc", 2, 20, 1, d.nDoc);
  Campo(Det, ncTexto, "HP25", "xNome", 2, 60, 1, d.xNome);
  // Latitude and longitude are optional (occurrences 0) and written with six decimals.
  Campo(Det, ncDecimal6, "HP26", "latGPS", 1, 10, 0, d.latGPS);
  Campo(Det, ncDecimal6, "HP27", "longGPS", 1, 11, 0, d.longGPS);
  Campo(Det, ncTexto, "HP28", "hashComprovante", 28, 28, 1, d.hashComprovante);
  Campo(Det, ncTexto, "HP29", "dhHashComprovante", 25, 25, 1,
        DataHoraComFuso(d.dhHashComprovante, d.cOrgaoAutor), "Data de emissão");
}

void TEventoNFe::EscreverInsucesso(TOrvXmlNode& Det, const TInfEvento& Evento) {
  const TDetEvento& d = Evento.detEvento;
  Campo(Det, ncInteiro, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
  Campo(Det, ncTexto, "P21", "verAplic", 1, 20, 1, d.verAplic);
  // Times here take their offset from the two-letter d.UF, not from cOrgaoAutor.
  Campo(Det, ncTexto, "P30", "dhTentativaEntrega", 1, 50, 1,
        DataHoraComFuso(d.dhTentativaEntrega, d.UF));
  Campo(Det, ncInteiro, "P31", "nTentativa", 3, 3, 0, d.nTentativa);
  Campo(Det, ncTexto, "P32", "tpMotivo", 1, 1, 1, TpMotivoParaCodigo(d.tpMotivo));
  // The justification is written only when the reason is tmOutro.
  if (d.tpMotivo == tmOutro) Campo(Det, ncTexto, "P33", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
  Campo(Det, ncDecimal6, "P34", "latGPS", 1, 10, 0, d.latGPS);
  Campo(Det, ncDecimal6, "P35", "longGPS", 1, 11, 0, d.longGPS);
  Campo(Det, ncTexto, "P36", "hashTentativaEntrega", 20, 20, 1, d.hashTentativaEntrega);
  Campo(Det, ncTexto, "P37", "dhHashTentativaEntrega", 25, 25, 0,
        DataHoraComFuso(d.dhHashTentativaEntrega, d.UF));
}

void TEventoNFe::EscreverPagamentos(TOrvXmlNode& Det, const TDetEvento& d) {
  for (int32_t i = 0; i < d.detPag.Count(); ++i) {
    const TdetPagCollectionItem& p = d.detPag[i];
    auto pag = NovoElemento("detPag");
    Campo(*pag, ncTexto, "P22", "indPag", 1, 1, 0, IndicadorPagamentoParaCodigo(p.indPag),
          "Indicador da forma de pagamento");
    Campo(*pag, ncTexto, "P23", "tPag", 2, 2, 1, MeioPagamentoParaCodigo(p.tPag),
          "Forma de Pagamento");
    Campo(*pag, ncTexto, "P24", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
    Campo(*pag, ncDecimal2, "P25", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
    Campo(*pag, ncData, "P26", "dPag", 10, 10, 1, p.dPag,
          "Data de pagamento do Documento de Arrecadação");
    // Once either CNPJPag or UFPag is given, both are written as required fields, even if one of
    // them is empty.
    if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
      Campo(*pag, ncTexto, "P28", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
      Campo(*pag, ncTexto, "P29", "UFPag", 2, 2, 1, p.UFPag,
            "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
      Campo(*pag, ncTexto, "P30", "CNPJIF", 14, 14, 0, p.CNPJIF,
            "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
      Campo(*pag, ncTexto, "P31", "tBand", 2, 2, 0, OperadoraCartaoParaCodigo(p.tBand),
            "Bandeira da Operadora de Cartão");
      Campo(*pag, ncTexto, "P32", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
    }
    // Same rule for the receiving side: either field brings in both.
    if (!p.CNPJReceb.empty() || !p.UFReceb.empty()) {
      Campo(*pag, ncTexto, "P28", "CNPJReceb", 14, 14, 1, p.CNPJReceb,
            "CNPJ do beneficiário do pagamento");
      Campo(*pag, ncTexto, "P29", "UFReceb", 2, 2, 1, p.UFReceb,
            "UF do CNPJ do estabelecimento beneficiário do pagamento.");
    }
    Det.AdotarNo(std::move(pag));
  }
  // The limit of 100 is checked after all entries are written, as with the other counts.
  if (d.detPag.Count() > 100) AlertaOcorrencias("detPag", 100);
}

}  // namespace orv

// nfe/services/events/event_data.h - one NF-e event as the caller fills it
// before sending (TInfEvento with its detEvento) and the authority's answer
// to it (TRetInfEvento). Plain data; the writer, the sender and the reader
// of the events fill and read it.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/event_kinds.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/util/date_time.h"
#include "nfe/document/model/model_list.h"
#include "nfe/document/model/parties.h"

namespace orv {

// The correction letter's condition of use, put in place of an empty one.
extern const char* const kCondicaoUsoCCe;

class TDestinatario {
 public:
  std::string UF;  // "EX" abroad
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string IE;
};

class TitemPedidoCollectionItem {
 public:
  Currency qtdeItem;
  int32_t numItem = 0;
};
class TitemPedidoCollection : public TNFeLista<TitemPedidoCollectionItem> {};

class TdetPagCollectionItem {
 public:
  TpcnIndicadorPagamento indPag = ipVista;
  TMeioPagamento tPag{};
  std::string xPag;
  Currency vPag;
  TDateTime dPag = 0;
  std::string CNPJPag;
  std::string UFPag;
  std::string CNPJIF;
  TOperadoraCartao tBand{};
  std::string cAut;
  std::string CNPJReceb;
  std::string UFReceb;
};
class TdetPagCollection : public TNFeLista<TdetPagCollectionItem> {};

class TRetchNFePendCollectionItem {
 public:
  std::string chNFePend;
};
class TRetchNFePendCollection : public TNFeLista<TRetchNFePendCollectionItem> {};

class TDetEvento {
 public:
  std::string descEvento;  // as read; the writer uses EventDescription
  std::string xCorrecao;
  std::string nProt;
  std::string xJust;
  int32_t cOrgaoAutor = 0;
  TAutorEvento tpAutor{};
  std::string verAplic;
  TDateTime dhEmi = 0;
  TEntradaSaidaNF tpNF = tnEntrada;
  std::string IE;
  TDestinatario dest;
  Currency vNF;
  Currency vICMS;
  Currency vST;
  TitemPedidoCollection itemPedido;
  std::string idPedidoCancelado;
  std::string chNFeRef;
  TDateTime dhEntrega = 0;
  std::string nDoc;
  std::string xNome;
  double latGPS = 0;
  double longGPS = 0;
  std::string hashComprovante;
  TDateTime dhHashComprovante = 0;
  std::string nProtEvento;
  TautXMLCollection autXML;
  TAutorizacao tpAutorizacao{};
  TDateTime dhTentativaEntrega = 0;
  int32_t nTentativa = 0;
  TtpMotivo tpMotivo{};
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  TDateTime dhHashTentativaEntrega = 0;
  std::string UF;
  TdetPagCollection detPag;

  const std::string& xCondUso() const { return FxCondUso; }
  // An empty text stores the correction letter's standard condition.
  void AtribuirCondicaoUso(const std::string& Valor);

 private:
  std::string FxCondUso;
};

class TInfEvento {
 public:
  std::string Id;  // "ID" + code + key + sequence; computed by the writer
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string CNPJ;  // of the author; 11 digits are a CPF
  int32_t cOrgao = 0;  // 0: the key's state
  std::string chNFe;
  TDateTime dhEvento = 0;
  TTipoEventoDFe tpEvento = teNaoMapeado;
  int32_t nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // cOrgao, or the key's first two digits (0 when they are no number).
  int32_t OrgaoDoEvento() const;
  // The six-digit code of tpEvento; empty when it has none.
  std::string CodigoTipoEvento() const;
  // The text written as descEvento; empty for kinds without one.
  std::string EventDescription() const;
};

class TRetInfEvento {
 public:
  std::string Id;
  std::string NomeArquivo;  // the procEventoNFe file written, when any
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cOrgao = 0;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  TTipoEventoDFe tpEvento = teNaoMapeado;
  std::string xEvento;
  int32_t nSeqEvento = 0;
  std::string CNPJDest;  // or the CPF when there is no CNPJ
  std::string emailDest;
  int32_t cOrgaoAutor = 0;
  TDateTime dhRegEvento = 0;
  std::string nProt;
  TRetchNFePendCollection chNFePend;
  // The answer's infEvento; for a registered event, the procEventoNFe.
  std::string XML;

  // 135, 136 and 155: the event is registered.
  bool EventoRegistrado() const { return CStatIndicaEventoRegistrado(cStat); }
  static bool CStatIndicaEventoRegistrado(int32_t CStat);
};

// Every field of an event into another, the answer excepted; cOrgao becomes
// the event's authority (OrgaoDoEvento) and tpAmb is left to the caller.
void CopiarEvento(const TInfEvento& De, TInfEvento& Para);

}  // namespace orv

// nfe/services/distribution/ret_dist_dfe_int.h - TRetDistDFeInt: the answer
// of the document distribution: its status, the NSU range and one entry per
// document, each unpacked (Base64, then gzip, zlib or zip) and read as a
// summary of a document or of an event, a whole processed document or a
// whole processed event. The kind of document ("NFe") names their elements.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/base/object_list.h"
#include "foundation/conversions/event_kinds.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/xml_reader.h"

namespace orv {

// Summary of a document, also filled from a whole processed one.
class TresDFe {
 public:
  std::string chDFe;
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  TDateTime dhEmi = 0;
  TEntradaSaidaNF tpNF = tnEntrada;
  Currency vNF;
  std::string digVal;
  TDateTime dhRecbto = 0;
  std::string nProt;
  TSituacaoResumoNFe cSitDFe = snAutorizada;
};

class TresEvento {
 public:
  int32_t cOrgao = 0;
  std::string CNPJCPF;
  std::string chDFe;
  TDateTime dhEvento = 0;
  TTipoEventoDFe tpEvento = teNaoMapeado;
  uint8_t nSeqEvento = 0;
  std::string xEvento;
  TDateTime dhRecbto = 0;
  std::string nProt;
};

class TDetEventoCTe {
 public:
  std::string chCTe;
  TModalResumoCTe modal = mcRodoviario;
  TDateTime dhEmi = 0;
  std::string nProt;
  TDateTime dhRecbto = 0;
};

class TDetEventoEmit {
 public:
  std::string CNPJ;
  std::string IE;
  std::string xNome;
};

class TitensAverbadosCollectionItem {
 public:
  TDateTime dhEmbarque = 0;
  TDateTime dhAverbacao = 0;
  std::string nDue;
  int32_t nItem = 0;
  int32_t nItemDue = 0;
  int32_t qItem = 0;
  int32_t motAlteracao = 0;
};

class TitensAverbadosCollection : public TOrvObjectList<TitensAverbadosCollectionItem> {};

class TprocEvento_DetEvento {
 public:
  std::string versao;
  std::string descEvento;
  std::string nProt;
  std::string xJust;
  std::string xCorrecao;
  int32_t tpAutor = 0;
  std::string verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  TitensAverbadosCollection itensAverbados;
};

class TprocEvento_RetInfEvento {
 public:
  std::string Id;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cOrgao = 0;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string chDFe;
  TTipoEventoDFe tpEvento = teNaoMapeado;
  std::string xEvento;
  int32_t nSeqEvento = 0;
  std::string CNPJDest;
  TDateTime dhRegEvento = 0;
  std::string nProt;
};

class TprocEvento {
 public:
  std::string Id;
  int32_t cOrgao = 0;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string CNPJ;
  std::string chDFe;
  TDateTime dhEvento = 0;
  TTipoEventoDFe tpEvento = teNaoMapeado;
  int32_t nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

class TdocZipCollectionItem {
 public:
  std::string NSU;
  TSchemaDFe schema = schresNFe;
  std::string InfZip;  // the Base64 content as received
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;      // the document unpacked, with an XML declaration
  std::string NomeArq;  // folder and file, given by the distribution service
};

class TdocZipCollection : public TOrvObjectList<TdocZipCollectionItem> {};

class TRetDistDFeInt {
 public:
  explicit TRetDistDFeInt(const std::string& ATipoDFe);

  TLeitor Leitor;  // Leitor.Arquivo holds the answer to read
  std::string versao;
  TpcnTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  TDateTime dhResp = 0;
  std::string ultNSU;
  std::string maxNSU;
  std::string XmlRetorno;
  TdocZipCollection docZip;
  std::string TipoDFe;

  // The most bytes one document may unpack to: a fiscal document is a few
  // hundred kilobytes, and a few kilobytes of gzip can claim gigabytes.
  static constexpr size_t kTamanhoMaximoDocumento = size_t{10} * 1024 * 1024;
  // The most all the documents of one answer may unpack to together: an
  // answer brings at most 50, nearly all summaries of a few kilobytes.
  static constexpr size_t kTamanhoMaximoDocumentos = 5 * kTamanhoMaximoDocumento;

  // False when the text holds no retDistDFeInt. An unknown schema name and
  // content that is not Base64, cannot be unpacked whole or unpacks beyond
  // kTamanhoMaximoDocumento raise, as do documents that together unpack
  // beyond kTamanhoMaximoDocumentos; the documents read before are kept.
  bool InterpretarResposta();

 private:
  void LerDocumento(TdocZipCollectionItem& Item, const std::string& Documento);
  void LerResumoDocumento(TLeitor& L, TresDFe& R);
  void LerResumoEvento(TLeitor& L, TresEvento& R);
  bool LerDocumentoProcessado(TLeitor& L, TdocZipCollectionItem& Item);
  void LerEventoProcessado(TLeitor& L, TprocEvento& P);
};

}  // namespace orv

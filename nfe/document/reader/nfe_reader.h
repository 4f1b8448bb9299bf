// nfe/document/reader/nfe_reader.h - TNFeR: fills a TNFe from the XML text of
// an NF-e or NFC-e (bare, or inside nfeProc with its protocol), read as a
// namespace-aware XML reader reads it: the note's fields are the elements of
// the NF-e namespace (or of none, in a note that declares none) inside the
// one infNFe, the element its signature covers; the signature and the QR
// group are NFe's own, and the protocol is the protNFe beside NFe in
// nfeProc. Anything elsewhere or of another namespace is not the note's, and
// names compare exactly. Missing elements read as empty or zero and unknown
// codes as their converter's fallback; only a text that is no well-formed
// XML (a namespace error or a DTD included), a document with more than one
// NFe, infNFe or protNFe, a protocol of another key, a note without Id or
// versao, a number field that holds no number of its type, a bad guide
// type, a bad item number or a bad date stops the reading.
#pragma once
#include <string>
#include <vector>

#include "foundation/xml/xml_reader.h"
#include "nfe/document/nfe.h"
#include "nfe/document/reader/note_document.h"
#include "nfe/document/reader/reader_fields.h"

namespace orv {

class TNFeR {
 public:
  explicit TNFeR(TNFe& ANFe);
  TNFeR(const TNFeR&) = delete;
  TNFeR& operator=(const TNFeR&) = delete;

  TLeitor Leitor;  // Leitor.Arquivo holds the text to read; only it is used
  TNFe& NFe;       // not owned

  // Reads Leitor.Arquivo into NFe; every list it reads is cleared first, and
  // Leitor.Arquivo holds the same text afterwards. Raises EOrvNFeException
  // "O XML da nota tem mais de 4 MiB, ..." before parsing a text above
  // nfereader::kTamanhoMaximoNota, "Não encontrei o atributo: Id" / "...:
  // versao", "Nota sem a tag de fechamento </infNFe>", "Item N sem a tag de
  // fechamento </det>", "Seção <![CDATA[ sem o fechamento ]]>", "Não foi
  // possível ler o XML da nota: ..." for other malformed XML (an element
  // with more than nfereader::kMaximoAtributos attributes too), the refusals
  // of a document that holds more than one note or protocol or the protocol
  // of another key, "Valor inválido em <TAG>: ..." and the errors of the
  // conversions. Returns true.
  bool ReadNFeXml();
  // Only the signature values of Leitor.Arquivo (also of a freshly signed
  // text); raises as ReadNFeXml for a text that is no note.
  void LerSignature();

 private:
  double Versao() const { return NFe.infNFe.versao; }

  // Parses Leitor.Arquivo into Elementos, which Campos then reads until the
  // next call, and finds the note's parts in it.
  void LerDocumento(std::vector<nfereader::TElemento>& Elementos);
  // A text that is no well-formed XML is refused, naming what it misses.
  [[noreturn]] void RecusarXmlIlegivel(const std::string& Erro);
  void ConferirChaveDoProtocolo();
  void LerInfNFe();
  void LerIde();
  void LerNFref();
  void LerEmit();
  void LerEndereco(TenderEmit& Endereco);
  void LerAvulsa();
  void LerDest();
  void LerLocal(const std::string& Tag, TRetirada& Local);
  void LerAutXML();
  void LerTotal();
  void LerTransp();
  void LerCobr();
  void LerPag();
  void LerInfIntermed();
  void LerInfAdic();
  void LerExporta();
  void LerCompra();
  void LerCana();
  void LerInfRespTec();
  void LerAssinatura();
  void LerInfNFeSupl();
  void LerAgropecuario();
  void LerProtNFe();

  // Items (nfe_reader_items.cpp).
  void LerItens();
  void LerItem(const std::string& NumeroItem);
  void LerProd(TProd& Prod);
  void LerDI(TProd& Prod);
  void LerDetExport(TProd& Prod);
  void LerRastroEMed(TProd& Prod);
  void LerArma(TProd& Prod);
  void LerVeicProd(TveicProd& Veic);
  void LerComb(TComb& Comb);
  void LerImposto(TDetCollectionItem& Item);
  void LerICMS(TICMS& ICMS);
  void LerIPI(TIPI& IPI);
  void LerPISeCOFINS(TImposto& Imposto);
  void LerISSQN(TISSQN& ISSQN);
  void LerObsItem(TDetCollectionItem& Item);

  nfereader::TPartesNota FPartes;
  nfereader::TCampos Campos;
};

}  // namespace orv

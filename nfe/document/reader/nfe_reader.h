// nfe/document/reader/nfe_reader.h - TNFeR: fills a TNFe from the XML text of
// an NF-e or NFC-e (bare, or inside nfeProc with its protocol) through a
// TLeitor, which cuts groups out of the text of the document's content (as
// an XML parser reads it: no comments or processing instructions, CDATA and
// character references as text, tags in one spelling). Missing elements
// read as empty or zero and unknown codes as their converter's fallback;
// only a text that is no well-formed XML, a note without Id, versao or its
// closing </infNFe>, a number field that holds no number of its type, a
// bad guide type, a bad item number or a bad date stops the reading.
#pragma once
#include <functional>
#include <string>

#include "foundation/xml/xml_reader.h"
#include "nfe/document/nfe.h"

namespace orv {

class TNFeR {
 public:
  explicit TNFeR(TNFe& ANFe);
  TNFeR(const TNFeR&) = delete;
  TNFeR& operator=(const TNFeR&) = delete;

  TLeitor Leitor;  // Leitor.Arquivo holds the text to read
  TNFe& NFe;       // not owned

  // Reads Leitor.Arquivo into NFe; every list it reads is cleared first, and
  // Leitor.Arquivo holds the same text afterwards. Raises EOrvNFeException
  // "Não encontrei o atributo: Id" / "...: versao", "Nota sem a tag de
  // fechamento </infNFe>", "Item N sem a tag de fechamento </det>", "Seção
  // <![CDATA[ sem o fechamento ]]>", "Não foi possível ler o XML da nota:
  // ..." for other malformed XML, "Valor inválido em <TAG>: ..." and the
  // errors of the conversions. Returns true.
  bool ReadNFeXml();
  // Only the signature values of Leitor.Arquivo (also of a freshly signed
  // text).
  void LerSignature();

 private:
  double Versao() const { return NFe.infNFe.versao; }

  // A text that is no well-formed XML is refused, naming what it misses.
  [[noreturn]] void RecusarXmlIlegivel(const std::string& Erro);
  void ConferirFechamentoDaNota(const std::string& Texto);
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
  void LerInfNFeSupl();
  void LerAgropecuario();
  void LerProtNFe();

  // Items (nfe_reader_items.cpp).
  void LerItens();
  // Hands each item between the first one and the totals, with its number,
  // to AoItem (when given); raises for an item without its closing tag.
  using TAoItem = std::function<void(const std::string& Texto, const std::string& Numero)>;
  void PercorrerItens(const std::string& Texto, const TAoItem& AoItem);
  void LerItem(const std::string& TextoItem, const std::string& NumeroItem);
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
};

}  // namespace orv

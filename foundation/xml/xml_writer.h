// foundation/xml/xml_writer.h - base of the writers that build a fiscal
// message node by node on TOrvXmlDocument, and the node kinds shared with the
// node value readers (xml_node_values.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/string_list.h"
#include "foundation/xml/field_format.h"
#include "foundation/xml/xml_document.h"

namespace orv {

class TSignature;

// Field kinds of the node writer and readers. ncDataHoraLivre and ncDataEUA
// are only read.
enum TOrvFormatoCampo : uint8_t {
  ncTexto,
  ncInteiro,
  ncInteiro64,
  ncData,
  ncDataHora,
  ncDigitos,
  ncDecimal2,
  ncDecimal3,
  ncDecimal4,
  ncDecimal5,
  ncDecimal6,
  ncDecimal7,
  ncDecimal8,
  ncDecimal10,
  ncHora,
  ncDataCompacta,
  ncHoraCompacta,
  ncDataBR,
  ncDataHoraLivre,
  ncLogico,
  ncTextoIntegral,
  ncNumeroTexto,
  ncDataEUA,
};

// The writer's own environment and emission enumerations; their members
// share names with the general TpcnTipoAmbiente / TpcnTipoEmissao.
namespace xmlwriter {
enum TOrvTipoAmbiente : uint8_t { taProducao, taHomologacao };
enum TOrvTipoEmissao : uint8_t {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine,
};
}  // namespace xmlwriter

class TOrvXmlWriterOptions {
 public:
  virtual ~TOrvXmlWriterOptions() = default;

  char DecimalChar = '.';
  bool SomenteValidar = false;   // check and record alerts, create no nodes
  bool RetirarEspacos = true;    // text filter: collapse runs of blanks
  bool RetirarAcentos = true;    // text filter: replace accented letters
  bool SuprimirDecimais = false; // integral decimals without places
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string QuebraLinha = ";";  // what a line break in a text field becomes
};

class TOrvXmlWriter {
 public:
  // An empty Document (no root) saved without declaration, indentation or
  // short empty tags: {ogSemDeclaracao, ogSemTagVazia}.
  TOrvXmlWriter();
  virtual ~TOrvXmlWriter() = default;
  TOrvXmlWriter(const TOrvXmlWriter&) = delete;
  TOrvXmlWriter& operator=(const TOrvXmlWriter&) = delete;

  TStringList ListaDeAlertas;
  TOrvXmlDocument Document;
  // Namespace prefix of the elements the writer creates (without ':').
  std::string Prefixo;

  // The options, made by InstanciarOpcoes on first use (a constructor cannot
  // reach the derived writer's override).
  TOrvXmlWriterOptions& Opcoes();

  // A new unattached element of Document named Prefixo + ":" + Nome (Nome
  // alone without a Prefixo); Namespace and Prefixo as in CriarElemento.
  virtual std::unique_ptr<TOrvXmlNode> NovoElemento(const std::string& Nome,
                                                    const std::string& Namespace = "",
                                                    const std::string& Prefixo = "");
  // The node of one field, formatted and checked by the text generator's
  // field rules (FormatarCampo): every breach becomes an alert. Returns an
  // unattached element made by NovoElemento(TAG) holding the value (through
  // FiltrarTexto when ParseTextoXML), an empty element without attribute for
  // a mandatory empty field, and nullptr for an optional empty field, for
  // Ocorrencias below 0 and with SomenteValidar. Atributo "name=value" is
  // set on an element with content. A content of one character is never
  // "too short". The read-only kinds ncDataHoraLivre and ncDataEUA give
  // "Conteúdo inválido" and no node. Raises EConvertError as FormatarCampo.
  virtual std::unique_ptr<TOrvXmlNode> CriarNoTipado(TOrvFormatoCampo Tipo, const std::string& ID,
                                                     const std::string& TAG, int32_t Min,
                                                     int32_t Max, int32_t Ocorrencias,
                                                     const TValorCampo& Valor,
                                                     const std::string& Descricao = "",
                                                     bool ParseTextoXML = true,
                                                     const std::string& Atributo = "");
  virtual std::unique_ptr<TOrvXmlWriterOptions> InstanciarOpcoes() = 0;
  // Builds the tree and its text.
  virtual bool MontarXml() = 0;

  // Adds FormatoAlerta with %TAG%, %ID%, %MSG% and %DESCRICAO% (trimmed)
  // filled in; the writer keeps no group path, so %TAGNIVEL% becomes empty.
  // An alert that is blank once trimmed is not recorded.
  void RegistrarAlerta(const std::string& ID, const std::string& TAG,
                       const std::string& Descricao, const std::string& Alerta);

  // A CPF node (1 to 11 digits) or a CNPJ node (none or more than 11), by the
  // text generator's rule: zero padding, check digits and the "CNPJ-CPF"
  // alert for a count other than 0, 11 and 14.
  std::unique_ptr<TOrvXmlNode> CriarNoCNPJouCPF(const std::string& IDCNPJ,
                                                const std::string& IDCPF,
                                                const std::string& Valor, bool Obrigatorio,
                                                bool PreencherZeros);

  // The enveloped XML-DSig Signature element of Assinatura as an unattached
  // tree (C14N, RSA-SHA1, enveloped and C14N transforms, SHA-1).
  std::unique_ptr<TOrvXmlNode> CriarNoAssinatura(const TSignature& Assinatura);

  // The text filter of text fields: accented letters replaced (RetirarAcentos),
  // runs of blanks collapsed (RetirarEspacos), line breaks made QuebraLinha,
  // trimmed. Special characters stay: libxml2 escapes them when saving.
  std::string FiltrarTexto(const std::string& Texto);

 private:
  std::unique_ptr<TOrvXmlWriterOptions> FOpcoes;
};

}  // namespace orv

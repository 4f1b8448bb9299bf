// foundation/xml/xml_generator.h - TGerador: writes a fiscal document as XML
// text, group by group and field by field, with the layout's formats, sizes
// and occurrences; every breach becomes one alert line, never an exception.
// Optionally builds the same document in the layout's pipe-separated TXT form.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/string_list.h"
#include "foundation/xml/field_format.h"

namespace orv {

// The generator's options (the NF-e writer has an options class of the same
// name in its own namespace).
class TGeradorOpcoes {
 public:
  bool SomenteValidar = false;   // check and record alerts, write no field
  bool RetirarEspacos = true;    // text filter: collapse runs of blanks
  bool RetirarAcentos = true;    // text filter: replace accented letters
  bool IdentarXML = false;       // every element on its own line, indented
  int32_t TamanhoIdentacao = 3;  // blanks per level
  bool SuprimirDecimais = false; // integral decimals without places
  bool TagVaziaNoFormatoResumido = true;  // empty mandatory element as <tag/>
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  char DecimalChar = '.';
  std::string QuebraLinha;       // what a line break inside a text becomes
  int32_t Nivel = 0;             // current indentation level (group writer)
};

class TGerador {
 public:
  // Nothing is reset between documents: a caller writing a second one clears
  // ArquivoFormatoXML and ListaDeAlertas first.
  std::string ArquivoFormatoXML;
  std::string ArquivoFormatoTXT;
  // TXT template, one record per line: "<ID> ..." holding placeholders "|"
  // + field name + "¨" and "^ID^" for the document's ID. Empty: no TXT.
  TStringList LayoutArquivoTXT;
  TStringList ListaDeAlertas;
  std::string IDNivel;       // upper-cased ID of the last group written
  TGeradorOpcoes Opcoes;
  std::string Prefixo;       // put in front of every element name (with its ':')
  std::string TagNivel;      // path of open groups, "<group>" each: %TAGNIVEL%
  // "|"-separated tag beginnings at which the level drops by one before the
  // tag is written (siblings written as self-closing groups).
  std::string ListaTagsMesmoNivel;

  // An opening tag (the element name with its attributes as written, or a
  // self-closing form ending in '/') or a closing one (beginning with '/').
  // ID is the layout's group ID (empty for closing tags).
  void EscreverTagGrupo(const std::string& Tag, const std::string& ID, bool AlterarNivel = true);

  // One field. Ocorrencias: 0 optional, 1 mandatory, negative skips the
  // field (no check, no output). ParseTextoXML runs the text filter
  // (LimparTextoParaXML) over the content; Atributo ("name=\"value\"") goes
  // into the start tag. Raises EConvertError only for a date, time or
  // Boolean kind given a value that is none.
  void EscreverCampo(TpcnFormatoCampo Tipo, const std::string& ID, const std::string& TAG,
                     int32_t Min, int32_t Max, int32_t Ocorrencias, const TValorCampo& Valor,
                     const std::string& Descricao, bool ParseTextoXML = true,
                     const std::string& Atributo = "");

  // CPF for 1 to 11 digits, else CNPJ, with the check-digit and count alerts.
  void EscreverCampoCNPJouCPF(const std::string& IDCNPJ, const std::string& IDCPF,
                              const std::string& Valor, bool Obrigatorio, bool PreencherZeros);
  // The CNPJ of a Brazilian party (CodigoPais 1058), else an empty CNPJ.
  void EscreverCampoCNPJ(const std::string& ID, const std::string& Valor, int32_t CodigoPais,
                         bool Obrigatorio);

  // Appends already built XML unchanged.
  void EscreverTextoLivre(const std::string& Texto);

  // FormatoAlerta with %TAGNIVEL%, %TAG%, %ID%, %MSG% and %DESCRICAO%
  // (trimmed) filled in; nothing when Alerta is blank.
  void RegistrarAlerta(const std::string& ID, const std::string& TAG,
                       const std::string& Descricao, const std::string& Alerta);

  // TXT form: fills the placeholder of TAG in the records of IDNivel, and
  // turns the records into the final text (unfilled records dropped, "^ID^"
  // made ID, empty placeholders made "|"). Both do nothing without a layout.
  void PreencherCampoTXT(const std::string& TAG, const std::string& Valor);
  void FinalizarArquivoTXT(const std::string& ID);

 private:
  void AbrirRegistroTXT(const std::string& ID);
  std::string Identacao() const;
  std::string FimDeLinha() const;
};

}  // namespace orv

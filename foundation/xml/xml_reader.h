// foundation/xml/xml_reader.h - TLeitor: reads fields out of a fiscal
// document held as text, without a tree. The caller extracts a group from
// the whole text, a group inside it and so on, and reads typed values from
// the group extracted last. Matching is textual, so namespace prefixes,
// attributes and element order need no parser; an absent field reads as an
// empty text or zero.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/string_list.h"
#include "foundation/xml/field_format.h"

namespace orv {

class TLeitor {
 public:
  TLeitor();

  std::string Arquivo;  // the whole document
  std::string Grupo;    // the group extracted last
  // Decimal fields hold their digits without a separator (implied decimals).
  bool FloatIsIntString = false;
  // Texts of levels 0 to 10; level 0 is Arquivo at each extraction.
  TStringList Niveis;

  // Loads the file into Arquivo, every line ended by CR LF; raises
  // EFOpenError when it cannot be read.
  bool LerArquivoTexto(const std::string& NomeArquivo);

  // The Item-th group from "<TagInicio>" (or "<TagInicio " with attributes,
  // or "<TagInicio:") to the end of its "</TagFim>" (TagFim empty means
  // TagInicio), found case-sensitively in the text of level Nivel - 1; it
  // becomes the text of level Nivel and Grupo. When there is none the result
  // and Grupo are empty and the level keeps its text. Nivel runs from 1 to 10
  // (EListError otherwise).
  std::string ExtrairGrupo(int32_t Nivel, const std::string& TagInicio,
                           const std::string& TagFim = "", int32_t Item = 1);

  // The value of the first element TAG in Grupo (tags compared ignoring
  // letter case): text for fcTexto (entities decoded) and fcDigitos, int32_t
  // for fcInteiro and int64_t for fcInteiro64 (the digits), double for the
  // decimal, date and time kinds. With TagParada only an element that starts
  // before "<TagParada>" is read. Absent or empty: "" or 0. Raises
  // EConvertError for a date or time part that is not a number or a date out
  // of range, and EOrvDFeException "Tag <TAG> com conteúdo inválido. ..." for
  // the kinds the reader does not read (fcLogico, fcTextoIntegral,
  // fcNumeroTexto, fcDecimal1).
  TValorCampo LerCampoTipado(TpcnFormatoCampo Tipo, const std::string& TAG,
                             const std::string& TagParada = "");

  // The CNPJ of Grupo, or its CPF when there is no CNPJ.
  std::string LerCNPJouCPF(const std::string& TagParada = "");

  // The value (double or single quotes, entities decoded) of the attribute in
  // Grupo, looked for from Tag's first occurrence when Tag is given and
  // occurs; empty when absent or unquoted.
  std::string LerAtributo(const std::string& Atributo, const std::string& Tag = "");

 private:
  std::string ConteudoDoCampo(const std::string& TAG, const std::string& TagParada);
  void IndexarGrupo();
  // Position of `Marca` ("<", a name, ">") in the indexed Grupo from `De`,
  // ASCII letters matching in either case.
  size_t ProcurarNoGrupo(std::string_view Marca, size_t De) const;

  // Where each '<' of Grupo stands: a field read looks at the tags only, not
  // at every byte of the group. Built again when Grupo is no longer the text
  // it was built for, as callers may set Grupo themselves.
  std::string GrupoIndexado;
  std::vector<size_t> Marcacoes;
};

}  // namespace orv

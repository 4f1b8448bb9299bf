// nfe/services/messages/answer_fields.cpp
#include "nfe/services/messages/answer_fields.h"

#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_node_values.h"

namespace orv {

namespace {

TValorNo Valor(const TOrvXmlNode& No, const std::string& Nome, TOrvFormatoCampo Tipo) {
  return LerValorDoNo(No.Filhos().PrimeiroPorNomeLocal(Nome), Tipo);
}

}  // namespace

std::string TextoDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  return std::get<std::string>(Valor(No, Nome, ncTexto));
}

int32_t InteiroDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  return std::get<int32_t>(Valor(No, Nome, ncInteiro));
}

TDateTime DataHoraDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  return std::get<double>(Valor(No, Nome, ncDataHora));
}

std::string AtributoDoNo(const TOrvXmlNode& No, const std::string& Nome) {
  return LerTextoDoAtributo(No.Atributos().PorNome(Nome));
}

}  // namespace orv

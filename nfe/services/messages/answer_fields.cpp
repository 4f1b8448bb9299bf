// nfe/services/messages/answer_fields.cpp
#include "nfe/services/messages/answer_fields.h"

#include "foundation/util/text_utils.h"
#include "foundation/xml/xml_document.h"
#include "foundation/xml/xml_node_values.h"

namespace orv {

namespace {

TValorNo Valor(const TOrvXmlNode& No, const std::string& Nome, TOrvFormatoCampo Tipo) {
  // A missing child hands null to LerValorDoNo, which the header says reads as empty or zero.
  return LerValorDoNo(No.Filhos().PrimeiroPorNomeLocal(Nome), Tipo);
}

}  // namespace

std::string TextoDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  // Each reader relies on the format choosing the matching variant alternative; a mismatch throws,
  // and LerRaizDaResposta catches it.
  return std::get<std::string>(Valor(No, Nome, ncTexto));
}

int32_t InteiroDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  return std::get<int32_t>(Valor(No, Nome, ncInteiro));
}

TDateTime DataHoraDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  return std::get<double>(Valor(No, Nome, ncDataHora));
}

TDateTime DataDoFilho(const TOrvXmlNode& No, const std::string& Nome) {
  return std::get<double>(Valor(No, Nome, ncData));
}

std::string AtributoDoNo(const TOrvXmlNode& No, const std::string& Nome) {
  return LerTextoDoAtributo(No.Atributos().PorNome(Nome));
}

bool LerRaizDaResposta(const std::string& Xml, std::string& Erro,
                       const std::function<void(const TOrvXmlNode&)>& Ler) {
  // Erro is cleared first, so a successful reading leaves it empty.
  Erro.clear();
  if (Xml.empty()) {
    Erro = "resposta vazia";
    return false;
  }
  // Exceptions thrown by Ler are caught together with parser errors. For example, "evento não
  // encontrado" thrown while reading ends as false with that text in Erro.
  try {
    TOrvXmlDocument documento;
    documento.CarregarTexto(Xml);
    const TOrvXmlNode* raiz = documento.Raiz();
    if (!raiz) {
      Erro = "resposta sem elemento raiz";
      return false;
    }
    Ler(*raiz);
    return true;
  } catch (const std::exception& e) {
    // The parser's own words end with a line break.
    Erro = Trim(e.what());
    // An exception whose message trims to nothing still gets a reason.
    if (Erro.empty()) Erro = "erro sem descrição";
    return false;
  }
}

}  // namespace orv

// foundation/xml/xml_writer.cpp
#include "foundation/xml/xml_writer.h"

#include "foundation/util/text_utils.h"

namespace orv {
namespace {

void TrocarTodos(std::string& texto, const std::string& de, const std::string& para) {
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
}

}  // namespace

TOrvXmlWriter::TOrvXmlWriter() {
  Document.OpcoesDeGravacao = TOpcoesGravacaoXml{ogSemDeclaracao, ogSemTagVazia};
}

TOrvXmlWriterOptions& TOrvXmlWriter::Opcoes() {
  if (FOpcoes == nullptr) FOpcoes = InstanciarOpcoes();
  return *FOpcoes;
}

std::unique_ptr<TOrvXmlNode> TOrvXmlWriter::NovoElemento(const std::string& Nome,
                                                         const std::string& Namespace,
                                                         const std::string& Prefixo) {
  const std::string nome = this->Prefixo.empty() ? Nome : this->Prefixo + ":" + Nome;
  return Document.CriarElemento(nome, Namespace, Prefixo);
}

void TOrvXmlWriter::RegistrarAlerta(const std::string& ID, const std::string& TAG,
                                    const std::string& Descricao, const std::string& Alerta) {
  if (Trim(Alerta).empty()) return;
  std::string linha = Opcoes().FormatoAlerta;
  TrocarTodos(linha, "%TAGNIVEL%", "");
  TrocarTodos(linha, "%TAG%", TAG);
  TrocarTodos(linha, "%ID%", ID);
  TrocarTodos(linha, "%MSG%", Alerta);
  TrocarTodos(linha, "%DESCRICAO%", Trim(Descricao));
  ListaDeAlertas.Add(linha);
}

}  // namespace orv

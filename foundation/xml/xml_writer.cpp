// foundation/xml/xml_writer.cpp
#include "foundation/xml/xml_writer.h"

#include "foundation/util/fast_replace.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/field_format.h"

namespace orv {

TOrvXmlWriter::TOrvXmlWriter() {
  Document.OpcoesDeGravacao = TOpcoesGravacaoXml{ogSemDeclaracao, ogSemTagVazia};
}

TOrvXmlWriterOptions& TOrvXmlWriter::Opcoes() {
  // The options are made on the first call and kept, so every later call returns the same object.
  if (FOpcoes == nullptr) FOpcoes = InstanciarOpcoes();
  return *FOpcoes;
}

std::unique_ptr<TOrvXmlNode> TOrvXmlWriter::NovoElemento(const std::string& Nome,
                                                         const std::string& Namespace,
                                                         const std::string& Prefixo) {
  // The member Prefixo forms the element's name, while the parameter Prefixo goes to CriarElemento
  // unchanged. With member "ns" and Nome "CNPJ" the element is "ns:CNPJ".
  const std::string nome = this->Prefixo.empty() ? Nome : this->Prefixo + ":" + Nome;
  return Document.CriarElemento(nome, Namespace, Prefixo);
}

void TOrvXmlWriter::RegistrarAlerta(const std::string& ID, const std::string& TAG,
                                    const std::string& Descricao, const std::string& Alerta) {
  if (Trim(Alerta).empty()) return;
  // An empty string is passed for the group path, which fills %TAGNIVEL%.
  ListaDeAlertas.Add(MontarLinhaAlerta(Opcoes().FormatoAlerta, "", TAG, ID, Alerta, Descricao));
}

std::string TOrvXmlWriter::FiltrarTexto(const std::string& Texto) {
  const TOrvXmlWriterOptions& opcoes = Opcoes();
  std::string r = opcoes.RetirarAcentos ? TiraAcentos(Texto) : Texto;
  if (opcoes.RetirarEspacos)
    while (r.find("  ") != std::string::npos) r = FastStringReplace(r, "  ", " ", {rfReplaceAll});
  // Trimming comes last, so blanks left at either end by the earlier steps are removed too.
  return Trim(ChangeLineBreak(r, opcoes.QuebraLinha));
}

}  // namespace orv

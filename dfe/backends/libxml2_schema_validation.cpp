// dfe/backends/libxml2_schema_validation.cpp
#include "dfe/backends/libxml2_schema_validation.h"

#include "dfe/backends/compiled_schemas.h"
#include "dfe/backends/libxml2_sign_tree.h"

namespace orv::libxml2sign {
namespace {

// TLiberar adapts a C free function into a deleter, so TPosse frees the validation context on
// every return path.
template <typename T, void (*Liberar)(T*)>
struct TLiberar {
  void operator()(T* p) const { Liberar(p); }
};
template <typename T, void (*Liberar)(T*)>
using TPosse = std::unique_ptr<T, TLiberar<T, Liberar>>;

}  // namespace

bool ValidarComSchema(const std::string& Xml, const std::string& ArquivoSchema,
                      std::string& Mensagem) {
  Mensagem.clear();
  TDocumentoXml documento = InterpretarXml(Xml, Mensagem);
  if (documento == nullptr) return false;
  // A parse that yields no root element is reported as a parse failure.
  if (orv::xmlDocGetRootElement(documento.get()) == nullptr) {
    Mensagem = DetalheErroLibXml2(CMsgFalhaInterpretar);
    return false;
  }

  // Holding the shared_ptr keeps this schema alive for the whole validation, even if another
  // thread replaces the kept copy meanwhile.
  const auto schema = SchemaCompilado(ArquivoSchema, Mensagem);
  if (schema == nullptr) return false;
  TPosse<xmlSchemaValidCtxt, orv::xmlSchemaFreeValidCtxt> contextoValidacao(
      orv::xmlSchemaNewValidCtxt(schema->Schema()));
  if (contextoValidacao == nullptr) {
    Mensagem = DetalheErroLibXml2("Erro: Não foi possivel criar um contexto para o Schema");
    return false;
  }

  // Resets the error record so the message after a failure comes from this validation, not from an
  // earlier call.
  orv::xmlResetLastError();
  if (orv::xmlSchemaValidateDoc(contextoValidacao.get(), documento.get()) == 0) return true;
  // Only the last error the library recorded is reported.
  Mensagem = DetalheErroLibXml2("");
  if (Mensagem.empty()) Mensagem = "Erro indefinido, ao validar o Documento com o Schema";
  return false;
}

}  // namespace orv::libxml2sign

// dfe/backends/compiled_schemas.h - XML schemas compiled once and kept, so
// that a validation costs the validation only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/libxml2_binding.h"

namespace orv::libxml2sign {

// A schema compiled by libxml2 and the files it was read from. Threads may
// validate against it at once, each with its own validation context.
class TSchemaCompilado {
 public:
  TSchemaCompilado(xmlSchemaPtr Schema, std::vector<TArquivoLido> Lidos);
  ~TSchemaCompilado();
  TSchemaCompilado(const TSchemaCompilado&) = delete;
  TSchemaCompilado& operator=(const TSchemaCompilado&) = delete;

  xmlSchemaPtr Schema() const { return FSchema; }
  // True while none of its files has changed on disk since it was read.
  bool Atual() const;

 private:
  xmlSchemaPtr FSchema;
  std::vector<TArquivoLido> FLidos;
};

// The compiled schema of the file: parsed on its first use and kept for
// every thread until the file, or one it includes or imports, changes on
// disk; then parsed again. nullptr when it cannot be parsed, with `Mensagem`
// saying why (nothing is kept then). Kept schemas are freed before libxml2
// is unloaded.
std::shared_ptr<const TSchemaCompilado> SchemaCompilado(const std::string& ArquivoSchema,
                                                        std::string& Mensagem);

}  // namespace orv::libxml2sign

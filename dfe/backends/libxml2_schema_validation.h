// dfe/backends/libxml2_schema_validation.h - XML Schema validation through
// the libxml2 binding.
#pragma once
#include <string>

namespace orv::libxml2sign {

// True when `Xml` is valid against the schema file `ArquivoSchema` (read
// with the files it includes, never from the network). On false `Mensagem`
// says why: the document or the schema that could not be read, or the last
// error the validator recorded.
bool ValidarComSchema(const std::string& Xml, const std::string& ArquivoSchema,
                      std::string& Mensagem);

}  // namespace orv::libxml2sign

// foundation/tests/xml_test_util.h - helpers of the XML tests.
#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "foundation/xml/libxml2_binding.h"

namespace orv::teste {

// The whole file; throws when it is missing, so the test fails.
inline std::string LerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("arquivo de teste ausente: " + caminho);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text content of a libxml2 node.
inline std::string LerConteudo(const xmlNode* no) {
  xmlChar* c = orv::xmlNodeGetContent(no);
  std::string r = c == nullptr ? "" : reinterpret_cast<const char*>(c);
  orv::xmlFree(c);
  return r;
}

// The parser defaults the signer sets (entity substitution, external DTD
// loading with IDs and default attributes), undone at scope exit.
class TPadroesDoAssinador {
 public:
  TPadroesDoAssinador() {
    orv::xmlSubstituteEntitiesDefault(1);
    orv::__xmlLoadExtDtdDefaultValue(6);
  }
  ~TPadroesDoAssinador() {
    orv::xmlSubstituteEntitiesDefault(0);
    orv::__xmlLoadExtDtdDefaultValue(0);
  }
};

}  // namespace orv::teste

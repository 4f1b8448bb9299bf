// The NF-e reader over any text: a note or nfeProc as it comes from a file,
// the distribution service or the authority. Exceptions are its way of
// refusing; anything else the sanitizers or a crash report is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "nfe/document/nfe.h"
#include "nfe/document/reader/nfe_reader.h"
#include "tools/fuzz/libxml2_kept.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return ManterLibXml2Carregada(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  orv::TNFe nfe;
  orv::TNFeR leitor(nfe);
  leitor.Leitor.Arquivo.assign(reinterpret_cast<const char*>(dados), tamanho);
  try {
    leitor.ReadNFeXml();
    leitor.LerSignature();
  } catch (const std::exception&) {
  }
  return 0;
}

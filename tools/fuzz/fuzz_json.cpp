// The JSON layer over any text, read as the municipality look-up reads the
// service's answer: a list of objects, their numbers, texts and nested
// objects.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/json/orv_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  try {
    auto lista = orv::TOrvJSONArray::FromJSONText(texto);
    lista->ToJSON();
    for (int32_t i = 0; i < lista->ItemCount(); ++i) {
      try {
        orv::TOrvJSONObject& item = lista->ObjectAtIndex(i);
        item.GetAsString("nome");
        item.IntegerByName("id");
        orv::TOrvJSONObject* filho = item.ChildObjectByName("microrregiao");
        if (filho) filho = filho->ChildObjectByName("mesorregiao");
        if (filho) filho->GetAsString("sigla");
        item.ToJSON();
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}

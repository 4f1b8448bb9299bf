// The readers of the authority's answers over any text: the first byte picks
// the reader, the rest is the envelope as it came over the wire, from which
// the result element is cut as the services cut it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/util/xml_html_text.h"
#include "nfe/services/authorisation/ret_cons_reci.h"
#include "nfe/services/csc/adm_csc.h"
#include "nfe/services/distribution/ret_dist_dfe_int.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/messages/cons_stat_serv.h"
#include "nfe/services/query/ret_cons_sit.h"
#include "nfe/services/register/cons_cad.h"
#include "nfe/services/voiding/inut_nfe.h"

namespace {

template <typename TLeitorResposta>
void Ler(const std::string& texto) {
  TLeitorResposta r;
  r.XmlRetorno = texto;
  r.InterpretarResposta();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  if (tamanho == 0) return 0;
  const uint8_t escolha = dados[0];
  const std::string envelope(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  const std::string texto = orv::SeparaDadosArray({"nfeResultMsg", "nfeDistDFeInteresseResult"}, envelope);
  try {
    switch (escolha % 9) {
      case 0: Ler<orv::TRetConsStatServ>(texto); break;
      case 1: Ler<orv::TRetConsSitNFe>(texto); break;
      case 2: {
        orv::TRetConsReciDFe r("NFe");
        r.XmlRetorno = texto;
        r.InterpretarResposta();
        break;
      }
      case 3: Ler<orv::TretEnvDFe>(texto); break;
      case 4: Ler<orv::TRetEventoNFe>(texto); break;
      case 5: Ler<orv::TRetInutNFe>(texto); break;
      case 6: Ler<orv::TRetConsCad>(texto); break;
      case 7: Ler<orv::TRetAdmCSCNFCe>(texto); break;
      default: {
        // The distribution service decodes the entities of the whole answer.
        orv::TRetDistDFeInt r("NFe");
        r.Leitor.Arquivo = orv::ParseText(texto);
        r.InterpretarResposta();
        break;
      }
    }
  } catch (const std::exception&) {
    // The distribution reader raises for a docZip that does not unpack.
  }
  return 0;
}

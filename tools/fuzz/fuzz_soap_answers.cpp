// The readers of the authority's answers over any text: each reader over the
// envelope as it came over the wire, from which the result element is cut as
// the services cut it, so that the answers of the test data seed them all.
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
#include "tools/fuzz/libxml2_kept.h"

namespace {

// A reader raises for an answer it cannot read, the distribution reader for
// a docZip that does not unpack: each reader gets its turn.
template <typename TLeitorResposta>
void Ler(TLeitorResposta&& r, const std::string& texto) {
  r.XmlRetorno = texto;
  try {
    r.InterpretarResposta();
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return ManterLibXml2Carregada(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string envelope(reinterpret_cast<const char*>(dados), tamanho);
  const std::string texto = orv::SeparaDadosArray({"nfeResultMsg", "nfeDistDFeInteresseResult"}, envelope);
  Ler(orv::TRetConsStatServ(), texto);
  Ler(orv::TRetConsSitNFe(), texto);
  Ler(orv::TRetConsReciDFe("NFe"), texto);
  Ler(orv::TretEnvDFe(), texto);
  Ler(orv::TRetEventoNFe(), texto);
  Ler(orv::TRetInutNFe(), texto);
  Ler(orv::TRetConsCad(), texto);
  Ler(orv::TRetAdmCSCNFCe(), texto);
  // The distribution service decodes the entities of the whole answer.
  orv::TRetDistDFeInt distribuicao("NFe");
  distribuicao.Leitor.Arquivo = orv::ParseText(texto);
  try {
    distribuicao.InterpretarResposta();
  } catch (const std::exception&) {
  }
  return 0;
}

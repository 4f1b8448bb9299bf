// nfe/services/distribution/dist_dfe_int.h - TDistDFeInt: the request of the
// document distribution (distDFeInt): the documents after the last NSU
// received, one NSU, or one access key.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/xml/xml_generator.h"

namespace orv {

class TDistDFeInt {
 public:
  // AVersao, whether cUFAutor is written, the key's tag ("chNFe"), the key
  // group's tag ("consChNFe"), the wrapping group ("nfeDadosMsg"; empty for
  // none) and the namespace attribute as written ("xmlns=\"...\"").
  TDistDFeInt(const std::string& AVersao, bool AGerarcUFAutor, const std::string& ATagChave,
              const std::string& ATagConsChave, const std::string& ATagGrupoMsg,
              const std::string& ANameSpace);

  TGerador Gerador;
  TpcnTipoAmbiente tpAmb = taHomologacao;
  int32_t cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string chDFe;
  std::string Versao;
  std::string NameSpace;
  std::string TagGrupoMsg;
  std::string TagConsChave;
  std::string TagChave;
  bool GerarcUFAutor = true;

  // Writes the request into Gerador; one selector: NSU, else the key, else
  // the last NSU. True when no alert was recorded.
  bool MontarXml();
};

}  // namespace orv

// nfe/services/authorisation/batch_origin.cpp
#include "nfe/services/authorisation/batch_origin.h"

#include "dfe/configuration/web_services_conf.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/services/configuration/configuracoes_nfe.h"

namespace orv {

TpcnVersaoDF VersaoDoLote(const TConfiguracoesNFe& Conf, TNotasFiscais& Notas) {
  // With an empty list the configured layout version is used, so a service run without loaded
  // notes still has a version.
  if (Notas.Count() == 0) return Conf.Geral().VersaoDF;
  bool ok = false;
  // The conversion's success flag is not checked, and the first note's version stands for the
  // whole batch.
  return NumeroParaVersaoDF(ok, Notas[0].NFe.infNFe.versao);
}

TOrigemLote OrigemDoLote(const TConfiguracoesNFe& Conf, TNotasFiscais& Notas) {
  if (Notas.Count() == 0) return {Conf.Geral().ModeloDF(), Conf.WebServices().UFCodigo()};
  const TNFe& nfe = Notas[0].NFe;
  // Only the first note's environment is compared with the configured one.
  if (nfe.ide.tpAmb != Conf.WebServices().Ambiente)
    throw EOrvNFeException(
        "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
        "(Configuracoes.WebServices.Ambiente)");
  bool ok = false;
  return {CodigoParaModeloDF(ok, std::to_string(nfe.ide.mod)), nfe.ide.cUF};
}

}  // namespace orv

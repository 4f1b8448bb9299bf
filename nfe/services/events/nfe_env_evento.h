// nfe/services/events/nfe_env_evento.h - TNFeEnvEvento: registers a batch of
// events: routes it by its first event, writes envEvento, signs each event,
// checks the message and each detail against their schemas, reads the
// answer into the caller's events and files each registered event as
// procEventoNFe.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/conversions/general_enums.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/events/ret_evento_nfe.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TNFeEnvEvento : public TNFeWebService {
 public:
  TNFeEnvEvento(TOrvNFe* AOwner, TEventoNFe& AEventos);

  void Limpar() override;

  int64_t idLote = 0;
  int32_t cStat = 0;  // of the batch: 128 when processed
  std::string xMotivo;
  TpcnTipoAmbiente TpAmb = taHomologacao;
  std::string CNPJ;
  std::string IE;
  std::unique_ptr<TRetEventoNFe> EventoRetorno = std::make_unique<TRetEventoNFe>();

  // The event folder for the first event's kind, today.
  std::string GerarPathEvento(const std::string& ACNPJ, const std::string& AIE);

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string PrefixoArquivo() override;

 private:
  void ValidarMensagem(TSchemaNFe Schema, const std::string& XmlEscritor);
  std::string MontarProcEvento(size_t Indice, const std::string& RespostaInfEvento);

  TEventoNFe& FEventos;
  std::vector<std::string> FEventosAssinados;  // each evento as signed
};

}  // namespace orv

// nfe/services/authorisation/receipt_query.h - the receipt query of an
// asynchronous batch: TNFeRetRecepcao polls until the batch is processed and
// completes the notes from the protocols; TNFeRecibo asks once and keeps the
// protocols in its answer. Both share TNFeConsultaRecibo.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "nfe/services/authorisation/ret_cons_reci.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TNotasFiscais;

class TNFeConsultaRecibo : public TNFeWebService {
 public:
  TNFeConsultaRecibo(TOrvNFe* AOwner, TNotasFiscais& ANotas);

  void Limpar() override;

  std::string Recibo;  // set by the caller, never cleared
  std::string versao;
  TpcnTipoAmbiente TpAmb = taHomologacao;
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  int32_t cMsg = 0;
  std::string xMsg;
  TpcnVersaoDF VersaoDF = ve400;
  std::unique_ptr<TRetConsReciDFe> NFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");

 protected:
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  // Reads the answer; true when cStat is CStatEsperado.
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;

  virtual int32_t CStatEsperado() const = 0;
  virtual bool LogComMensagem() const { return false; }

  TNotasFiscais& FNotas;
};

class TNFeRetRecepcao : public TNFeConsultaRecibo {
 public:
  TNFeRetRecepcao(TOrvNFe* AOwner, TNotasFiscais& ANotas);

  void Limpar() override;
  // Waits, polls while the batch is processed (105), then completes the
  // notes. True when the batch was processed and a loaded note is confirmed.
  bool ExecutarChamada() override;

  std::string Protocolo;
  std::string ChaveNFe;

  // Waits between queries; a test replaces it.
  std::function<void(uint32_t Milissegundos)> Aguardar;

 protected:
  void EncerrarServico() override;
  std::string PrefixoArquivo() override;
  int32_t CStatEsperado() const override { return 105; }
  bool LogComMensagem() const override { return true; }

 private:
  bool ConferirProtocolos();
};

class TNFeRecibo : public TNFeConsultaRecibo {
 public:
  TNFeRecibo(TOrvNFe* AOwner, TNotasFiscais& ANotas);
  void Limpar() override;

 protected:
  int32_t CStatEsperado() const override { return 104; }
};

}  // namespace orv

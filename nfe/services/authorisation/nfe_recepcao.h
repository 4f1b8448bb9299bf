// nfe/services/authorisation/nfe_recepcao.h - TNFeRecepcao: sends a batch of
// signed notes for authorisation. An NFC-e batch (one note) is always
// synchronous and its answer completes the note; an NF-e batch may be
// asynchronous and is answered with a receipt to poll.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/services/authorisation/ret_cons_reci.h"
#include "nfe/services/query/ret_cons_sit.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class NotaFiscal;
class TNotasFiscais;

class TNFeRecepcao : public TNFeWebService {
 public:
  TNFeRecepcao(TOrvNFe* AOwner, TNotasFiscais& ANotas);

  void Limpar() override;

  std::string Lote() const;    // trimmed
  std::string Recibo() const;  // trimmed
  void SetLote(const std::string& Valor) { FLote = Valor; }

  std::string versao;
  TpcnTipoAmbiente tpAmb = taHomologacao;
  std::string verAplic;
  int32_t cStat = 0;
  int32_t cUF = 0;
  std::string xMotivo;
  TDateTime dhRecbto = 0;
  int32_t TMed = 0;
  std::string Protocolo;
  bool Sincrono = false;
  bool Zipado = false;
  TpcnVersaoDF VersaoDF = ve400;
  std::unique_ptr<TRetConsSitNFe> RetornoSincrono = std::make_unique<TRetConsSitNFe>();
  std::unique_ptr<TretEnvDFe> RetornoAssincrono = std::make_unique<TretEnvDFe>();

  // The largest message sent, in bytes.
  static constexpr size_t kTamanhoMaximoDados = 512000;

 protected:
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string PrefixoArquivo() override;

 private:
  bool RespostaSincrona() const;
  bool TratarRespostaSincrona();
  void CompletarNota(NotaFiscal& Nota, const TProcDFe& Prot);

  TNotasFiscais& FNotas;
  std::string FLote;
  std::string FRecibo;
};

}  // namespace orv

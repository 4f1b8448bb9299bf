// nfe/services/query/nfe_consulta.h - TNFeConsulta: asks the authority for
// the situation of one note by its key and brings the loaded copy of that
// note up to date: protocol group, nfeProc and, on request, the event files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/conversions/general_enums.h"
#include "foundation/util/date_time.h"
#include "nfe/document/proc_nfe.h"
#include "nfe/services/query/ret_cons_sit.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class NotaFiscal;
class TNotasFiscais;

class TNFeConsulta : public TNFeWebService {
 public:
  TNFeConsulta(TOrvNFe* AOwner, TNotasFiscais& ANotas);

  void Limpar() override;

  const std::string& NFeChave() const { return FNFeChave; }
  // Stores the digits of a valid key; raises EOrvNFeException
  // "Chave "<as typed>" inválida." and keeps the previous one otherwise.
  void SetNFeChave(const std::string& Valor);

  bool ExtrairEventos = false;
  std::string Protocolo;
  TDateTime DhRecbto = 0;
  std::string XMotivo;
  std::string versao;
  std::string verAplic;
  TpcnTipoAmbiente TpAmb = taHomologacao;
  int32_t cStat = 0;
  int32_t cUF = 0;
  std::string RetNFeDFe;  // the note and its events in one document
  std::unique_ptr<TProcNFe> protNFe = std::make_unique<TProcNFe>();
  std::string protNFeVersao;
  std::unique_ptr<TRetCancNFe> retCancNFe = std::make_unique<TRetCancNFe>();
  std::unique_ptr<TRetEventoNFeCollection> procEventoNFe =
      std::make_unique<TRetEventoNFeCollection>();

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  void MontarParametrosIntegrador() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string CabecalhoUFSoap() override;
  std::string PrefixoArquivo() override;

 private:
  void AtualizarNota(NotaFiscal& Nota, const TRetConsSitNFe& Resposta);
  std::string MontarRetNFeDFe(const NotaFiscal& Nota) const;
  void GravarEventos(const std::string& TextoEventos);

  TNotasFiscais& FNotas;
  std::string FNFeChave;
};

}  // namespace orv

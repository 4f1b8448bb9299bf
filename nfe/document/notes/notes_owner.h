// nfe/document/notes/notes_owner.h - the NF-e component as its list of notes
// sees it. The component lives above this layer (it sends the notes), so the
// list knows it only through this class, which the component implements.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/base/currency.h"
#include "foundation/conversions/general_enums.h"
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_layouts.h"
#include "foundation/util/date_time.h"
#include "foundation/util/time_zone.h"

namespace orv {

class TDFeSSL;
class TImpressoraDANFe;

// The component's settings that the notes read. The component fills it from
// its configuration at each call, so a note always sees the current values.
struct TConfiguracoesNotas {
  struct {
    TpcnModeloDF ModeloDF = moNFe;
    TpcnVersaoDF VersaoDF = ve400;
    TpcnTipoEmissao FormaEmissao = teNormal;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ExibirErroSchema = true;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
  } Geral;
  struct {
    bool Salvar = true;
    bool SalvarApenasNFeProcessadas = false;
    bool EmissaoPathNFe = false;
    bool NormatizarMunicipios = false;
    std::string PathArquivoMunicipios;
  } Arquivos;
  struct {
    int32_t UFCodigo = 0;
    TpcnTipoAmbiente Ambiente = taHomologacao;
    std::string QuebradeLinha = "|";
    TTimeZoneConf TimeZoneConf;
  } WebServices;
  struct {
    int32_t IdCSRT = 0;
    std::string CSRT;
  } RespTec;
};

class TDonoNotasFiscais {
 public:
  virtual ~TDonoNotasFiscais() = default;

  virtual TConfiguracoesNotas ConfiguracoesNotas() const = 0;
  // The bound report, or nullptr.
  virtual TImpressoraDANFe* DANFE() const = 0;
  virtual TDFeSSL& SSL() = 0;

  // Folder of the NF-e files of that date, issuer and model code (0: the
  // configured model), as the file settings build it.
  virtual std::string CaminhoNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE,
                                 int32_t Modelo) = 0;
  // Writes an XML file: the name's own folder, else APath, else the
  // configured storage folder. True when written.
  virtual bool SalvarArquivoXml(const std::string& NomeArquivo, const std::string& ConteudoXML,
                                const std::string& APath, bool ConteudoEhUTF8) = 0;
  // Full name of the schema file of the operation and version; empty when
  // none.
  virtual std::string ArquivoSchemaDoLayout(TLayOut Layout, double Versao) = 0;
  // The state's NFC-e consultation address.
  virtual std::string EnderecoConsultaNFCe(int32_t CUF, TpcnTipoAmbiente TipoAmbiente,
                                           double Versao) = 0;
  // The NFC-e QR-code text.
  virtual std::string MontarURLQRCode(int32_t CUF, TpcnTipoAmbiente TipoAmbiente,
                                      const std::string& ChaveNFe, const std::string& Destinatario,
                                      TDateTime DataHoraEmissao, Currency ValorTotalNF,
                                      Currency ValorTotalICMS, const std::string& DigestValue,
                                      double VersaoNFe) = 0;

  // Authorised (100) or authorised late (150).
  static bool CStatIndicaConfirmacao(int32_t CStat);
  static bool CStatIndicaProcessamento(int32_t CStat);
  // The authorisation services serve version 3.10 and later, except an
  // NFC-e 3.10 of UF 13.
  static bool UsaLayoutAutorizacao(TpcnVersaoDF AVersaoDF, TpcnModeloDF AModeloDF, int32_t AUF);
};

}  // namespace orv

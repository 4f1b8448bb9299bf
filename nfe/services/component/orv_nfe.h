// nfe/services/component/orv_nfe.h - TOrvNFe, the NF-e component: its
// configuration, the status of the service running, the services-table
// look-ups by model, authoriser and environment, schema files, the
// contingency code and the NFC-e QR code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/dfe_component.h"
#include "foundation/base/currency.h"
#include "foundation/conversions/nfe_layouts.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/services/configuration/configuracoes_nfe.h"

namespace orv {

class TNFe;
class TRelatorioDANFe;
class TCartaCorrecao;
class TEventoNFe;
class TinutNFe;
class TWebServices;

class TOrvNFe : public TOrvDFe, public TDonoNotasFiscais {
 public:
  explicit TOrvNFe(TComponent* AOwner = nullptr);
  ~TOrvNFe() override;

  TConfiguracoesNFe& Configuracoes() const {
    return static_cast<TConfiguracoesNFe&>(TOrvDFe::Configuracoes());
  }

  // The report bound as DANFe (not owned); setting it links the report back.
  TImpressoraDANFe* DANFE() const override;
  TRelatorioDANFe* RelatorioDANFE() const { return FDANFE; }
  void SetDANFE(TRelatorioDANFe* AValue);

  // The notes to sign, validate, send and print.
  TNotasFiscais& ListaNotas() const { return *FListaNotas; }
  // Correction letters, kept apart from the events TransmitirEventos sends.
  TCartaCorrecao& Correcao() const { return *FCorrecao; }
  // The events TransmitirEventos sends, the range to void and the services.
  TEventoNFe& Eventos() const { return *FEventos; }
  TinutNFe& Inutilizacao() const { return *FInutilizacao; }
  TWebServices& Servicos() const { return *FServicos; }

  // Signs and validates the loaded notes (1 to 50) and sends them as one
  // batch; prints the authorised ones when asked and a DANFe is bound.
  bool TransmitirLote(int64_t ALote, bool AImprimir = true, bool ASincrono = false,
                      bool AZipado = false);
  bool TransmitirLoteTexto(const std::string& ALote, bool AImprimir = true,
                           bool ASincrono = false, bool AZipado = false);
  // Queries the protocol of the key, or of each loaded note without one.
  bool ConsultarNotas(const std::string& AChave = "", bool AExtrairEventos = false);
  // Sends the events (1 to 20), completing author, key and the protocol of a
  // cancellation from the loaded notes. Each event's own answer is in its
  // RetInfEvento: a processed batch may still refuse an event.
  bool TransmitirEventos(int64_t AidLote);

  // The operation in progress (0 idle, 1 service status, ... 16 generic send).
  uint8_t Status() const { return FStatus; }
  // Stores a changed code and tells OnStatusChange.
  void DefinirStatus(uint8_t AStatus);

  std::string NomeSchema(const std::string& Servico) override;
  std::string NomeModeloDFe() override;
  std::string NameSpaceDFe() override;
  void EnviarPorEmail(const std::string& sPara, const std::string& sAssunto,
                      const TStringList* sMensagem = nullptr, const TStringList* sCC = nullptr,
                      const TStringList* Anexos = nullptr, std::istream* StreamDFe = nullptr,
                      const std::string& NomeArqDFe = "", const TStringList* sReplyTo = nullptr,
                      const TStringList* sBCC = nullptr) override;

  // Cancelled (101, 135, 151, 155).
  static bool CStatIndicaCancelamento(int32_t CStat);

  // --- What the note list asks of its owner ----------------------------------
  TConfiguracoesNotas ConfiguracoesNotas() const override;
  TDFeSSL& SSL() override { return Seguranca(); }
  std::string CaminhoNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE,
                         int32_t Modelo) override;
  bool SalvarArquivoXml(const std::string& NomeArquivo, const std::string& ConteudoXML,
                        const std::string& APath = "", bool ConteudoEhUTF8 = true) override {
    return TOrvDFe::SalvarArquivoXml(NomeArquivo, ConteudoXML, APath, ConteudoEhUTF8);
  }

  // Empty when the layout has no schema.
  std::string ArquivoSchemaDoLayout(TLayOut Layout, double Versao) override;
  // Empty for version 0.
  std::string ArquivoSchemaEvento(TSchemaNFe Schema, double Versao);
  // The version the services table gives the layout's service, "0.00".
  std::string VersaoServicoTexto(TLayOut Layout);
  // URL, WSDL namespace and SOAP action of the service for the configured
  // state (or contingency authoriser) and environment; Versao starts as the
  // configured layout version and becomes the one found.
  void LocalizarServicoNFe(TLayOut Layout, double& Versao, std::string& URL,
                           std::string& Servico, std::string& SoapAction);

  // The 36 digits of the second bar code of a DANFe in contingency.
  static std::string MontarCodigoContingencia(const TNFe& ANFe);

  // The state's NFC-e consultation page.
  std::string EnderecoConsultaNFCe(int32_t CUF, TpcnTipoAmbiente TipoAmbiente,
                                   double Versao) override;
  // The NFC-e QR-code text.
  std::string MontarURLQRCode(int32_t CUF, TpcnTipoAmbiente TipoAmbiente,
                              const std::string& ChaveNFe, const std::string& Destinatario,
                              TDateTime DataHoraEmissao, Currency ValorTotalNF,
                              Currency ValorTotalICMS, const std::string& DigestValue,
                              double VersaoNFe) override;

 protected:
  TConfiguracoes* CriarConfiguracoes() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // The services table's URL under the key for the NFC-e of the state.
  std::string UrlNFCe(int32_t CUF, TpcnTipoAmbiente TipoAmbiente, double VersaoNFe,
                      const std::string& Chave);

  TRelatorioDANFe* FDANFE = nullptr;
  std::unique_ptr<TNotasFiscais> FListaNotas;
  std::unique_ptr<TCartaCorrecao> FCorrecao;
  std::unique_ptr<TEventoNFe> FEventos;
  std::unique_ptr<TinutNFe> FInutilizacao;
  std::unique_ptr<TWebServices> FServicos;
  uint8_t FStatus = 0;
};

}  // namespace orv

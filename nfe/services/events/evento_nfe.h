// nfe/services/events/evento_nfe.h - TEventoNFe: the events of one batch and
// the writer of its request, envEvento. Bad field values become alerts; the
// sender relies on the schema check instead.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/xml/xml_signature.h"
#include "foundation/xml/xml_writer.h"
#include "nfe/services/events/event_data.h"

namespace orv {

class TInfEventoCollectionItem {
 public:
  TInfEvento InfEvento;
  TSignature signature;  // of an event that arrived signed
  TRetInfEvento RetInfEvento;
};
class TInfEventoCollection : public TNFeLista<TInfEventoCollectionItem> {};

class TEventoNFe : public TOrvXmlWriter {
 public:
  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;  // of envEvento, each evento and detEvento, and verEvento
  std::string Xml;     // the last document written, without line breaks

  // Writes envEvento and stores each event's Id; always true.
  bool MontarXml() override;
  std::unique_ptr<TOrvXmlWriterOptions> InstanciarOpcoes() override;

  static constexpr int32_t kMaximoEventos = 20;

 private:
  std::unique_ptr<TOrvXmlNode> MontarEvento(TInfEventoCollectionItem& Item);
  std::unique_ptr<TOrvXmlNode> MontarInfEvento(TInfEvento& Evento);
  std::unique_ptr<TOrvXmlNode> MontarDetEvento(const TInfEvento& Evento);
  void EscreverDocumentoAutor(TOrvXmlNode& Pai, const TInfEvento& Evento);
  void EscreverEPEC(TOrvXmlNode& Det, const TInfEvento& Evento);
  void EscreverEntrega(TOrvXmlNode& Det, const TInfEvento& Evento);
  void EscreverInsucesso(TOrvXmlNode& Det, const TInfEvento& Evento);
  void EscreverPagamentos(TOrvXmlNode& Det, const TDetEvento& Det2);
  void Campo(TOrvXmlNode& Pai, TOrvFormatoCampo Tipo, const std::string& ID,
             const std::string& TAG, int32_t Min, int32_t Max, int32_t Ocorrencias,
             const TValorCampo& Valor, const std::string& Descricao = "");
  // "ID"/"CNPJ"/"CPF" by digit count, checked; HPxx ids given.
  void CampoCNPJouCPF(TOrvXmlNode& Pai, const std::string& IdCNPJ, const std::string& IdCPF,
                      const std::string& Digitos, const std::string& DescricaoCNPJ = "CNPJ(MF)");
  void AlertaOcorrencias(const std::string& TAG, int32_t Maximo);
};

}  // namespace orv

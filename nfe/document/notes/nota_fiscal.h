// nfe/document/notes/nota_fiscal.h - NotaFiscal: one note of the NF-e
// component, with its model, the writer and reader bound to it, and the texts
// of its life (generated and signed XML, alerts, validation errors, file).
#pragma once
#include <cstdint>
#include <string>

#include "nfe/document/nfe.h"
#include "nfe/document/notes/notes_owner.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/writer/nfe_writer.h"

namespace orv {

class TNotasFiscais;

class NotaFiscal {
 public:
  // Presets the model from the owner's settings and bound report.
  explicit NotaFiscal(TNotasFiscais& Colecao);
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFe NFe;
  TNFeW NFeW{NFe};
  TNFeR NFeR{NFe};

  std::string XmlAssinado;  // empty when the current XML carries no signature
  std::string XmlOriginal;  // the current XML (UTF-8)
  std::string Alertas;      // the writer's alerts of the last generation
  std::string ErroValidacao;
  std::string ErroValidacaoCompleto;
  std::string ErroRegrasNegocio;
  std::string NomeArquivo;  // full path, once saved or loaded

  TDonoNotasFiscais& Dono() const;

  // Writes the XML from the model; a note saved under its key's name follows
  // a new key in the same folder. Returns XmlOriginal.
  std::string RegerarXml();
  // Signs (after checking the issuer against the certificate unless the
  // facade has a hook before signing), adds the NFC-e QR group and saves the
  // signed XML when the settings ask. A note already signed whose model
  // writes the very text it had signed, with the facade's certificate (and
  // the QR group the settings give now), is not signed again: the signature
  // would be the same.
  void AssinarNota();
  // XmlAssinado, signing first when there is none.
  std::string LerXmlAssinado();
  // Raises EOrvNFeException with the composed error when the XML fails the
  // schema of its layout.
  void ValidarContraSchema();
  // Checks the model against the authority's rejection rules; true when none
  // failed. ErroRegrasNegocio gets the error text, empty on success.
  bool VerificarRegrasRejeicao();
  // Fills the model from an XML text; values are decoded as they are read,
  // never the whole text. Returns true.
  bool LerXmlDaNota(const std::string& XML);
  // XmlOriginal := the text with a UTF-8 declaration (in place of one that
  // names no encoding or another); XmlAssinado := the same when it holds a
  // signature, else empty.
  void AtribuirXmlOriginal(const std::string& XML);

  // Key digits + "-nfe.xml"; raises "ID Inválido. Impossível Salvar XML"
  // when the key has no digits.
  std::string NomeArquivoPadrao();
  // The NF-e folder for the issuer, the model and the date (of emission, or
  // today), with a trailing delimiter.
  std::string PastaPadrao();
  // Pasta + NomeArq; an empty name is the default one; a name holding a
  // folder is returned as it is; an empty folder is the default one.
  std::string CaminhoCompletoArquivo(const std::string& NomeArq = "",
                                     const std::string& Pasta = "");
  // Writes XmlOriginal (generated first when empty) and keeps the path.
  bool SalvarXmlEmArquivo(const std::string& NomeArq = "", const std::string& Pasta = "");

  // The first 43 digits of the key against the model's fields.
  bool ConferirChave();
  std::string ChaveSomenteDigitos() const;
  int32_t StatusProtocolo() const { return NFe.procNFe.cStat; }
  std::string MotivoProtocolo() const { return NFe.procNFe.xMotivo; }
  bool EstaConfirmada() const;
  bool EstaProcessada() const;
  // Prints through the owner's report; raises "Componente DANFe não
  // associado." (or DANFCe) without one.
  void ImprimirNota();

 private:
  // XmlOriginal, XmlAssinado and Alertas from what the writer wrote last;
  // a note saved under its key's name follows a key other than IdAnterior.
  // Returns XmlOriginal.
  std::string AssumirXmlEscrito(const std::string& IdAnterior);
  // The NFC-e QR code and query address from the model and the settings.
  void MontarGrupoQRCode();
  // True when XmlAssinado, just written again from the model, is
  // `AssinadoAntes` and signing would give it back unchanged.
  bool AssinaturaEmDia(const std::string& AssinadoAntes);

  TNotasFiscais& FColecao;
};

}  // namespace orv

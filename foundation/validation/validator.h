// foundation/validation/validator.h - checks of Brazilian document numbers
// and codes: each either accepts the value or gives one Portuguese message.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/base/component.h"

namespace orv {

enum TOrvValTipoDocto : uint8_t {
  docCPF,
  docCNPJ,
  docUF,
  docInscEst,
  docNumCheque,
  docPIS,
  docCEP,
  docCartaoCredito,
  docSuframa,
  docGTIN,
  docRenavam,
  docEmail,
  docCNH,
  docPrefixoGTIN,
  docCAEPF,
  docPlacaMercosul,
  docCNS
};

enum TFormulaDigito : uint8_t { fdModulo11, fdModulo11Limite9, fdModulo10 };

// Weighted-sum check digit. Each character weighs its code minus 48, so
// letters of an alphanumeric CNPJ weigh 17 (A) upward.
class TOrvCalcDigito {
 public:
  std::string Documento;
  int32_t PesoInicial = 2;  // weight of the rightmost character
  int32_t PesoFinal = 9;    // weights restart at PesoInicial after this one
  TFormulaDigito FormulaDigito = fdModulo11;
  int32_t SomaDigitos = 0;
  int32_t RestoDivisao = 0;
  int32_t DigitoFinal = 0;

  void Calcular();
  void PrepararModulo11();
};

// The message handler receives the message as Windows-1252 bytes.
using TOrvValidadorMsg = std::function<void(const std::string& Mensagem)>;

class TOrvValidador : public TOrvComponent {
 public:
  explicit TOrvValidador(TComponent* AOwner = nullptr);
  ~TOrvValidador() override;

  TOrvValTipoDocto TipoDocto = docCPF;
  std::string Complemento;  // the UF of a state registration or a CEP
  bool ExibeDigitoCorreto = false;
  std::string IgnorarChar = "./-";
  bool AjustarTamanho = false;
  bool PermiteVazio = false;
  bool RaiseExcept = false;
  TOrvValidadorMsg OnMsgErro;

  const std::string& Documento() const { return FDocumento; }
  // A new value resets the message to "Função Validar não foi chamada".
  void SetDocumento(const std::string& AValue);

  // True when Documento is valid as TipoDocto; otherwise MsgErro says why,
  // OnMsgErro is called and, with RaiseExcept, orv::Exception is raised.
  bool Validar();
  // The message of the last Validar (UTF-8), empty after a valid value.
  const std::string& GetMsgErro() const { return FMsgErro; }
  const std::string& MsgErro() const { return FMsgErro; }
  // The check digits computed by the last Validar, empty when none were.
  const std::string& DigitoCalculado() const { return FDigitoCalculado; }

  std::string LimpaDocto(const std::string& AString) const;

 private:
  void ValidarCPF_();
  void ValidarCNPJ_();
  void ValidarCAEPF_();
  void ValidarUF_();
  void ValidarCheque_();
  void ValidarPIS_();
  void ValidarCEP_();
  void ValidarCartao_();
  void ValidarSuframa_();
  void ValidarGTIN_();
  void ValidarPrefixoGTIN_();
  void ValidarRenavam_();
  void ValidarEmail_();
  void ValidarCNH_();
  void ValidarPlaca_();
  void ValidarCNS_();
  void ValidarIE_();
  // Two mod-11 digits as for the CNPJ over the first 12 characters.
  std::string DigitosCNPJ(const std::string& base);
  void AjustarTamanhoPara(int32_t tamanho);

  std::string FDocumento;
  std::string FDocto;  // the cleaned value
  std::string FMsgErro;
  std::string FDigitoCalculado;
  std::unique_ptr<TOrvCalcDigito> FCalcDigito;
};

// Return "" when valid, else the message (UTF-8). Never raise.
std::string ValidarDocumento(TOrvValTipoDocto TipoDocto, const std::string& Documento,
                             const std::string& Complemento = "");
std::string ValidarCPF(const std::string& Documento);
std::string ValidarCNPJ(const std::string& Documento);
// As CNPJ when the value has more than 11 digits, else as CPF.
std::string ValidarCNPJouCPF(const std::string& Documento);
std::string ValidarIE(const std::string& AIE, const std::string& AUF);
std::string ValidarGTIN(const std::string& AGTIN);
std::string ValidarPrefixoGTIN(const std::string& AGTIN);

// The modulus-11 check digit of `Documento` as given, as decimal text.
std::string Modulo11(const std::string& Documento, int32_t Peso = 2, int32_t Base = 9);

}  // namespace orv

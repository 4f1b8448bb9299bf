// foundation/xml/xml_node_values.cpp
#include "foundation/xml/xml_node_values.h"

#include "foundation/base/exceptions.h"
#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/xml/field_format.h"
#include "foundation/xml/xml_signature.h"

namespace orv {
namespace {

// Codes of the environment enumeration, shared by both converters at the end of the file so that
// writing and reading use the same pairs.
constexpr TEntradaCodigo<xmlwriter::TOrvTipoAmbiente> kTiposAmbiente[] = {
    {"1", xmlwriter::taProducao},
    {"2", xmlwriter::taHomologacao},
};

// Hour or minute: must be a number.
uint16_t ParteDaHora(const std::string& parte) {
  // Checking for digits first makes an empty part raise EConvertError, and so does a sign or a
  // blank, which std::stoi would otherwise accept.
  if (parte.empty() || !TextoSoDigitos(parte))
    throw EConvertError("\"" + parte + "\" não é um valor inteiro válido");
  return static_cast<uint16_t>(std::stoi(parte));
}

// Positions are 0-based starts of the two-digit hour, minute and second.
TDateTime LerHora(const std::string& conteudo, size_t h, size_t n, size_t s) {
  // A position past the end of the content gives an empty part, so a missing hour or minute raises
  // while missing seconds read as 0.
  auto parte = [&](size_t p) { return p < conteudo.size() ? conteudo.substr(p, 2) : ""; };
  const std::string segundos = parte(s);
  const uint16_t seg =
      !segundos.empty() && TextoSoDigitos(segundos) ? static_cast<uint16_t>(std::stoi(segundos)) : 0;
  return EncodeTime(ParteDaHora(parte(h)), ParteDaHora(parte(n)), seg, 0);
}

// Implied places for each decimal kind; ncDecimal10 and any other kind take 10.
uint16_t CasasDecimais(TOrvFormatoCampo tipo) {
  switch (tipo) {
    case ncDecimal2: return 2;
    case ncDecimal3: return 3;
    case ncDecimal4: return 4;
    case ncDecimal5: return 5;
    case ncDecimal6: return 6;
    case ncDecimal7: return 7;
    case ncDecimal8: return 8;
    default: return 10;
  }
}

}  // namespace

TValorNo LerValorDoNo(const TOrvXmlNode* No, TOrvFormatoCampo Tipo) {
  // A null node reads as empty content, so each kind below falls back to its empty value.
  const std::string conteudo = No == nullptr ? "" : Trim(No->Conteudo());
  const bool implicitos = No != nullptr && No->DecimaisImplicitos;
  switch (Tipo) {
    case ncTexto:
    case ncDigitos:
    case ncTextoIntegral:
    case ncNumeroTexto:
      return conteudo;
    case ncInteiro:
      return DigitosComoInteiro(conteudo);
    case ncInteiro64:
      return DigitosComoInteiro64(conteudo);
    case ncDecimal2:
    case ncDecimal3:
    case ncDecimal4:
    case ncDecimal5:
    case ncDecimal6:
    case ncDecimal7:
    case ncDecimal8:
    case ncDecimal10:
      // Empty content returns 0.0 before the number readers see it.
      if (conteudo.empty()) return 0.0;
      return implicitos ? TextoDecimalImplicitoParaFloat(conteudo, CasasDecimais(Tipo))
                        : TextoParaFloatPadrao(conteudo, 0);
    case ncData:
    case ncDataHora:
    case ncDataCompacta:
    case ncDataHoraLivre:
      // These four kinds all parse with the same year-first pattern.
      return conteudo.empty() ? 0.0 : TextoParaDataHora(conteudo, "YYYY/MM/DD");
    case ncDataBR:
      return conteudo.empty() ? 0.0 : TextoParaDataHora(conteudo, "DD/MM/YYYY");
    case ncDataEUA:
      return conteudo.empty() ? 0.0 : TextoParaDataHora(conteudo, "MM/DD/YYYY");
    case ncHora:
      // Parts start at 0, 3 and 6, as in "HH:MM:SS"; the compact kind below uses 0, 2 and 4, so
      // "0930" gives 09:30 with seconds 0.
      return conteudo.empty() ? 0.0 : LerHora(conteudo, 0, 3, 6);
    case ncHoraCompacta:
      return conteudo.empty() ? 0.0 : LerHora(conteudo, 0, 2, 4);
    case ncLogico:
      // Only "true", in any letter case, gives true; "1" gives false.
      return LowerCase(conteudo) == "true";
  }
  // Reached only for a kind that no case above handles: the content is returned as text.
  return conteudo;
}

std::string LerTextoDoAtributo(const TOrvXmlAttribute* Atributo) {
  return Atributo == nullptr ? "" : Trim(Atributo->Conteudo());
}

std::string LerCNPJouCPFdoNo(const TOrvXmlNode* No) {
  if (No == nullptr) return "";
  auto texto = [&](const char* nome) {
    // ncTexto always yields the string alternative, so std::get cannot fail, and an absent child
    // reads as "".
    return std::get<std::string>(LerValorDoNo(No->Filhos().PrimeiroPorNome(nome), ncTexto));
  };
  const std::string cnpj = texto("CNPJ");
  return Trim(cnpj).empty() ? texto("CPF") : cnpj;
}

void LerDadosAssinatura(const TOrvXmlNode* No, TSignature& Assinatura) {
  if (No == nullptr) return;
  // Matching by local name also finds prefixed elements such as ds:Reference; a null parent passes
  // null on, so a missing level leaves its fields empty.
  auto filho = [](const TOrvXmlNode* pai, const char* nome) -> const TOrvXmlNode* {
    return pai == nullptr ? nullptr : pai->Filhos().PrimeiroPorNomeLocal(nome);
  };
  auto texto = [](const TOrvXmlNode* no) { return std::get<std::string>(LerValorDoNo(no, ncTexto)); };
  const TOrvXmlNode* reference = filho(filho(No, "SignedInfo"), "Reference");
  const TOrvXmlNode* x509Data = filho(filho(No, "KeyInfo"), "X509Data");
  Assinatura.URI =
      LerTextoDoAtributo(reference == nullptr ? nullptr : reference->Atributos().PorNome("URI"));
  Assinatura.DigestValue = texto(filho(reference, "DigestValue"));
  Assinatura.SignatureValue = texto(filho(No, "SignatureValue"));
  Assinatura.X509Certificate = texto(filho(x509Data, "X509Certificate"));
}

std::string TextoDoTipoAmbiente(xmlwriter::TOrvTipoAmbiente Valor) {
  return EnumeradoParaTexto<xmlwriter::TOrvTipoAmbiente>(Valor, kTiposAmbiente);
}

// An unlisted text sets Ok false and returns the first entry, taProducao.
xmlwriter::TOrvTipoAmbiente TipoAmbienteDoTexto(bool& Ok, const std::string& Texto) {
  return TextoParaEnumerado<xmlwriter::TOrvTipoAmbiente>(Ok, Texto, kTiposAmbiente);
}

}  // namespace orv

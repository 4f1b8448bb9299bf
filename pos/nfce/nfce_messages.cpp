#include "pos/nfce/nfce_messages.h"

#include "foundation/util/fast_replace.h"
#include "foundation/util/text_utils.h"

namespace pdv {

namespace {

const std::string kEmitirDepois =
    "emita a NFC-e depois pela lista de vendas, em \"Gerar NFC-e da venda\".";

// The transport's and the libraries' texts come with CR LF and blank ends.
std::string Detalhe(const std::string& texto, const std::string& rotulo = "Detalhe técnico") {
  return "\n\n" + rotulo + ": " + orv::Trim(orv::FastStringReplace(texto, "\r\n", "\n", {orv::rfReplaceAll}));
}

std::string Resposta(int32_t cStat, const std::string& motivo) {
  return std::to_string(cStat) + " - " + motivo;
}

std::string Nota(int32_t numero) { return "a NFC-e nº " + std::to_string(numero); }

}  // namespace

std::string CausaDaFalha(int32_t codigoInterno, int32_t codigoHttp) {
  switch (codigoInterno) {
    case 0:
      return codigoHttp == 0 ? "falha de comunicação"
                             : "a SEFAZ respondeu com o erro HTTP " + std::to_string(codigoHttp);
    case 6:
      return "endereço não encontrado";
    case 7:
      return "conexão recusada";
    case 28:
      return "tempo de espera esgotado";
    case 35:
      return "falha ao estabelecer a conexão segura";
    case 52:
      return "a conexão foi fechada sem resposta";
    case 56:
      return "conexão interrompida";
    case 58:
      return "o certificado digital não pôde ser usado";
    case 60:
      return "o certificado do servidor não é reconhecido";
    default:
      return "falha de comunicação, código " + std::to_string(codigoInterno);
  }
}

std::string MensagemSemResposta(const std::string& causa, const std::string& detalhe) {
  return "Não foi possível falar com a SEFAZ (" + causa + "). A venda foi gravada; " + kEmitirDepois +
         Detalhe(detalhe);
}

std::string MensagemSemDecisao(int32_t numero, int32_t cStat, const std::string& motivo) {
  return "A SEFAZ não disse se autorizou " + Nota(numero) + " (" + Resposta(cStat, motivo) +
         "). A venda foi gravada; " + kEmitirDepois;
}

std::string MensagemRecusa(int32_t numero, int32_t cStat, const std::string& motivo, bool numeroDeOutraNota) {
  const std::string recusa = "A SEFAZ recusou " + Nota(numero) + " (" + Resposta(cStat, motivo) + "). ";
  if (numeroDeOutraNota)
    return recusa + "O número " + std::to_string(numero) +
           " já é de outra nota: a venda foi gravada e receberá um número novo ao emitir a NFC-e de "
           "novo pela lista de vendas, em \"Gerar NFC-e da venda\".";
  return recusa +
         "A venda foi gravada; corrija o que a SEFAZ apontou e emita a NFC-e de novo pela lista de "
         "vendas, em \"Gerar NFC-e da venda\": a nota será gerada outra vez, com o mesmo número.";
}

std::string MensagemDenegada(int32_t numero, int32_t cStat, const std::string& motivo,
                             const std::string& protocolo) {
  return "A SEFAZ denegou " + Nota(numero) + " (" + Resposta(cStat, motivo) +
         "). A denegação foi gravada com a venda, protocolo " + protocolo + "; o número " +
         std::to_string(numero) + " fica usado e esta venda não terá outra NFC-e.";
}

std::string MensagemJaDenegada(int32_t numero, const std::string& protocolo) {
  return "A SEFAZ denegou a NFC-e nº " + std::to_string(numero) + " desta venda, protocolo " + protocolo +
         ": o número fica usado e esta venda não terá outra NFC-e.";
}

std::string MensagemNaoGerada(const std::string& detalhe) {
  return "A NFC-e não foi gerada e nada foi enviado à SEFAZ. A venda foi gravada; corrija o problema e " +
         kEmitirDepois + Detalhe(detalhe, "Motivo");
}

std::string MensagemNaoGravada(int32_t numero, const std::string& detalhe) {
  return "A SEFAZ autorizou " + Nota(numero) +
         ", mas ela não pôde ser gravada com a venda. Emita a NFC-e de novo pela lista de vendas, em "
         "\"Gerar NFC-e da venda\": a SEFAZ será consultada pela chave e a nota, gravada, sem outro "
         "número." +
         Detalhe(detalhe);
}

std::string MensagemNaoImpressa(int32_t numero, const std::string& detalhe) {
  return "A NFC-e nº " + std::to_string(numero) +
         " foi autorizada e gravada com a venda, mas não foi impressa. Reimprima-a pela lista de "
         "vendas, em \"Imprimir NFC-e\"." +
         Detalhe(detalhe);
}

}  // namespace pdv

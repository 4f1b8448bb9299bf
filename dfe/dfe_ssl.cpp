// dfe/dfe_ssl.cpp
#include "dfe/dfe_ssl.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "dfe/backend_choice.h"
#include "dfe/backends/crypt_backend.h"
#include "dfe/backends/http_backend.h"
#include "dfe/backends/xml_sign_backend.h"
#include "dfe/send_thread.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/binary_hex.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/validation/validator.h"

namespace orv {

TDFeSSL::TDFeSSL()
    : FClasseCripto(std::make_unique<TDFeSSLCryptClass>(*this)),
      FClasseHttp(std::make_unique<TDFeSSLHttpClass>(*this)),
      FClasseAssinaturaXml(std::make_unique<TDFeSSLXmlSignClass>(*this)) {}

TDFeSSL::~TDFeSSL() {
  // The send threads still use this object, so they must end before the crypto back-end releases
  // the certificate below.
  FEnviosAbandonados.clear();  // each waits for its aborted exchange
  if (FClasseCripto) FClasseCripto->LiberarCertificado();
}

void TDFeSSL::LiberarSeLido() {
  if (CertificadoLido()) LiberarCertificado();
}

// The sources are exclusive: storing one that is not empty clears the others passed in
// AConcorrentes. Setting a source to "" clears nothing else.
void TDFeSSL::DefinirFonte(std::string& AFonte, const std::string& AValue,
                           std::initializer_list<std::string*> AConcorrentes) {
  if (AValue == AFonte) return;
  AFonte = AValue;
  if (!AValue.empty())
    for (std::string* c : AConcorrentes) c->clear();
  // The remembered file origin describes DadosPFX, so it is dropped when DadosPFX itself changes
  // or has just been emptied as a competitor. For example, SetArquivoPFX("a.pfx") empties DadosPFX
  // and so forgets the origin.
  if (&AFonte == &FDadosPFX || FDadosPFX.empty()) FOrigemPFX = {};
  LiberarSeLido();
}

void TDFeSSL::SetURLPFX(const std::string& AValue) {
  DefinirFonte(FURLPFX, AValue, {&FNumeroSerie, &FDadosPFX});
}

void TDFeSSL::SetArquivoPFX(const std::string& AValue) {
  DefinirFonte(FArquivoPFX, AValue, {&FNumeroSerie, &FDadosPFX});
}

void TDFeSSL::SetDadosPFX(const std::string& AValue) {
  DefinirFonte(FDadosPFX, AValue, {&FArquivoPFX, &FURLPFX, &FNumeroSerie});
}

void TDFeSSL::SetNumeroSerie(const std::string& AValue) {
  // Spaces are removed and the result upper-cased before comparing, so "ab 12 cd" and "AB12CD"
  // count as the same serial and do not release the certificate.
  std::string serie;
  for (char c : AValue)
    if (c != ' ') serie += c;
  DefinirFonte(FNumeroSerie, Trim(UpperCase(serie)), {&FArquivoPFX, &FDadosPFX, &FURLPFX});
}

void TDFeSSL::SetSenha(const std::string& AValue) {
  if (FSenha.Definir(AValue)) LiberarSeLido();
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib AValue) {
  if (AValue == FSSLCryptLib) return;
  // The new back-end is created before the old one is touched. If CriarClasseCripto raises, the
  // current back-end and its loaded certificate stay in place.
  auto nova = CriarClasseCripto(AValue, *this);
  FClasseCripto->LiberarCertificado();
  FClasseCripto = std::move(nova);
  FSSLCryptLib = AValue;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib AValue) {
  if (AValue == FSSLHttpLib) return;
  FClasseHttp = CriarClasseHttp(AValue, *this);
  FSSLHttpLib = AValue;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (AValue == FSSLXmlSignLib) return;
  FClasseAssinaturaXml = CriarClasseAssinaturaXml(AValue, *this);
  FSSLXmlSignLib = AValue;
}

// FSSLHttpLib is left unchanged, so a later SetSSLHttpLib with the same value keeps this
// substitute.
void TDFeSSL::TrocarClasseHttp(std::unique_ptr<TDFeSSLHttpClass> AClasse) {
  FClasseHttp = std::move(AClasse);
}

std::string TDFeSSL::AssinarXml(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& SignatureNode,
                                const std::string& SelectionNamespaces,
                                const std::string& IdSignature, const std::string& IdAttr,
                                const std::string& IdSignatureValue) {
  // Only a declaration that says UTF-8 is kept. Any other leaves declaracao empty and the
  // back-end's output is returned as it is.
  const std::string declaracao =
      DeclaracaoXMLemUTF8(ConteudoXML) ? ObtemDeclaracaoXML(ConteudoXML) : "";
  if (AntesDeAssinar) {
    std::string copia = ConteudoXML;
    AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    // A hook that changed the copy replaces signing completely: that copy is returned without the
    // back-end or the declaration handling below.
    if (copia != ConteudoXML) return copia;
  }
  std::string assinado = FClasseAssinaturaXml->Assinar(ConteudoXML, docElement, infElement,
                                                       SignatureNode, SelectionNamespaces,
                                                       IdSignature, IdAttr, IdSignatureValue);
  if (declaracao.empty()) return assinado;
  const std::string outra = ObtemDeclaracaoXML(assinado);
  if (outra.empty()) return declaracao + assinado;
  // A declaration written by the back-end is swapped for the input's. Without one, the input's
  // declaration is put in front.
  return assinado.replace(assinado.find(outra), outra.size(), declaracao);
}

bool TDFeSSL::ValidarXmlComSchema(const std::string& ConteudoXML, const std::string& ArqSchema,
                                  std::string& MsgErro) {
  if (ArqSchema.empty()) throw EOrvDFeException("Arquivo de Schema não especificado");
  if (!std::filesystem::exists(ArqSchema))
    throw EOrvDFeException("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
  MsgErro.clear();
  return FClasseAssinaturaXml->Validar(ConteudoXML, ArqSchema, MsgErro);
}

namespace {

// Clears the stream's error flags, measures it by seeking to the end, then rewinds to the start so
// the back-end reads every byte. A failed tellg gives -1 and is reported as empty too.
void ConferirStream(std::istream* AStream) {
  if (AStream == nullptr) throw EOrvDFeException("Stream inválido");
  AStream->clear();
  AStream->seekg(0, std::ios::end);
  const auto tamanho = AStream->tellg();
  AStream->seekg(0);
  if (tamanho <= 0) throw EOrvDFeException("Stream vazio");
}

}  // namespace

std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TFormatoHash Saida,
                              bool Assina) {
  ConferirStream(AStream);
  const std::string bytes = FClasseCripto->CalcHash(*AStream, Digest, Assina);
  switch (Saida) {
    // fhBinario, like any value not listed, returns the back-end's raw bytes. The Base64 form is
    // trimmed of surrounding whitespace.
    case fhHexadecimal: return AsciiToHex(bytes);
    case fhBase64: return Trim(CodificarBase64(bytes));
    case fhBinario: break;
  }
  return bytes;
}

std::string TDFeSSL::CalcHash(const std::string& AText, TSSLDgst Digest, TFormatoHash Saida,
                              bool Assina) {
  std::istringstream stream(AText);
  return CalcHash(&stream, Digest, Saida, Assina);
}

bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  ConferirStream(AStream);
  if (Hash.empty()) throw EOrvDFeException("Hash vazio");
  return FClasseCripto->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& AText, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  std::istringstream stream(AText);
  return ValidarHash(&stream, Digest, Hash, Assinado);
}

void TDFeSSL::CarregarCertificadoSeNecessario() { FClasseCripto->CarregarCertificadoSeNecessario(); }

void TDFeSSL::LiberarCertificado() {
  if (FClasseCripto) FClasseCripto->LiberarCertificado();
}

// Does nothing unless DadosPFX came from a file whose stamp now differs from the one recorded when
// it was read.
void TDFeSSL::LiberarCertificadoSeArquivoMudou() {
  if (FOrigemPFX.Arquivo.empty() || SeloDoArquivo(FOrigemPFX.Arquivo) == FOrigemPFX.Selo) return;
  // A copy is needed because SetArquivoPFX empties DadosPFX, which clears FOrigemPFX through
  // DefinirFonte.
  const TOrigemPFX origem = FOrigemPFX;
  SetArquivoPFX(origem.Arquivo);
  SetURLPFX(origem.URL);
  // The setters release only when a value actually changes. When ArquivoPFX already held this path
  // nothing was released, so the release here is explicit.
  LiberarCertificado();
}

void TDFeSSL::LembrarArquivoDosDadosPFX(const std::string& Arquivo, const TSeloArquivo& Selo,
                                        const std::string& URL) {
  FOrigemPFX = {Arquivo, Selo, URL};
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  LiberarCertificado();
  if (DadosX509Base64.empty()) return false;
  return FClasseCripto->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::ConferirCNPJComCertificado(const std::string& CNPJDocumento) {
  // Both sides are reduced to digits. For example, "12.345.678/0001-95" gives 14 digits, and only
  // the first 8, "12345678", are compared.
  const std::string documento = OnlyNumber(CNPJDocumento);
  if (documento.size() != 14) return;
  const std::string certificado = OnlyNumber(CNPJDoCertificado());
  if (certificado.size() != 14) return;
  const std::string erro = ValidarCNPJ(documento);
  if (!erro.empty()) throw EOrvDFeException::CreateSemOrvStr("Erro CNPJ Documento: " + erro);
  if (documento.substr(0, 8) != certificado.substr(0, 8))
    throw EOrvDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

TDateTime TDFeSSL::DataVencimentoCertificado() {
  // An empty serial number is taken to mean no certificate is loaded yet, so the data is loaded
  // before it is read.
  if (DadosCertificado().NumeroSerie.empty()) CarregarCertificadoSeNecessario();
  return DadosCertificado().DataVencimento;
}

std::string TDFeSSL::CNPJDoCertificado() {
  if (DadosCertificado().NumeroSerie.empty()) CarregarCertificadoSeNecessario();
  return DadosCertificado().CNPJ;
}

bool TDFeSSL::CertificadoLido() const { return FClasseCripto && FClasseCripto->CertificadoLido; }

TDadosCertificado& TDFeSSL::DadosCertificado() { return FClasseCripto->DadosCertificado; }

void* TDFeSSL::ObterContextoCertificado() {
  CarregarCertificadoSeNecessario();
  return FClasseCripto->ObterContextoCertificado();
}

std::string TDFeSSL::EnviarRequisicao(const std::string& ConteudoXML, const std::string& AURL,
                                      const std::string& ASoapAction,
                                      const std::string& AMimeType,
                                      const std::string& AAuthorization, bool LevantarErroHttp) {
  if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
  // The certificate is loaded on the caller's thread before any exchange, including one made on a
  // send thread.
  const std::string mime = AMimeType.empty() ? "application/soap+xml; charset=utf-8" : AMimeType;
  if (!TimeOutPorThread) {
    std::lock_guard<std::mutex> trava(FTrava);
    return FClasseHttp->EnviarDados(ConteudoXML, AURL, ASoapAction, mime, AAuthorization,
                                    LevantarErroHttp);
  }

  // Abandoned threads that have finished on their own are freed here. Unfinished ones stay until a
  // later call or the destructor.
  std::erase_if(FEnviosAbandonados, [](const auto& t) { return t->Encerrado(); });
  using Relogio = std::chrono::steady_clock;
  // Only whole seconds of TimeOut count: 5000 ms gives 5 s, 1500 ms gives 1 s and 999 ms gives 0,
  // so in that last case the thread is only checked once. The thread is polled every 50 ms until
  // it finishes or the deadline passes.
  const auto prazo = Relogio::now() + std::chrono::seconds(TimeOut / 1000);
  auto envio = std::make_unique<TDFeSendThread>(this, *FClasseHttp, ConteudoXML, AURL,
                                                ASoapAction, mime, AAuthorization,
                                                LevantarErroHttp);
  while (!envio->Terminado() && Relogio::now() <= prazo)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  // The status, internal error code and headers are copied to the HTTP back-end before any
  // exception, so CodigoRespostaHttp and CodigoErroInterno report this exchange even when it
  // fails.
  const TResultadoEnvio resultado = envio->Resultado();
  FClasseHttp->HTTPResultCode = resultado.HTTPResultCode;
  FClasseHttp->InternalErrorCode = resultado.InternalErrorCode;
  FClasseHttp->CabecalhoResposta = resultado.CabecalhoResposta;
  if (envio->Terminado()) {
    envio.reset();
  } else {
    // An unfinished thread is aborted but kept alive, because it still refers to this facade and
    // to FClasseHttp.
    envio->Abandonar();
    FEnviosAbandonados.push_back(std::move(envio));
  }
  if (!resultado.MensagemErro.empty())
    throw EOrvDFeException::CreateSemOrvStr("Erro na thread de envio: " + resultado.MensagemErro);
  // A thread that left neither an answer nor an error, such as one abandoned at the deadline, is
  // reported as a timeout.
  if (resultado.Resposta.empty())
    throw EOrvDFeException("Timeout - Não foi possível obter a resposta do servidor");
  return resultado.Resposta;
}

std::string TDFeSSL::HTTPGet(const std::string& AURL) {
  // The back-end is cleared first so the answer of an earlier exchange cannot be returned.
  FClasseHttp->Limpar();
  FClasseHttp->ExecutarMetodo("GET", AURL);
  return FClasseHttp->DadosResposta;
}

int32_t TDFeSSL::CodigoRespostaHttp() const { return FClasseHttp->HTTPResultCode; }
int32_t TDFeSSL::CodigoErroInterno() const { return FClasseHttp->InternalErrorCode; }

}  // namespace orv

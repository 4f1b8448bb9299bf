// dfe/configuration/ini_secrets.cpp
#include "dfe/configuration/ini_secrets.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "dfe/openssl/openssl_binding.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// Marker + Base64(salt | nonce | ciphertext | tag), key derived from the text;
// marker + Base64(nonce | ciphertext | tag), key of the installation's file.
const std::string kMarcaComChave = "ORVAES1:";
// Neither marker is a prefix of the other, so the start of a value alone tells DecifrarSegredo
// which kind of key it needs.
const std::string kMarcaInstalacao = "ORVAES1L:";

// Sizes for AES-256-GCM: a 32-byte key, a 12-byte nonce, and a full 16-byte tag.
constexpr size_t kTamanhoChave = 32;
constexpr size_t kTamanhoSal = 16;
constexpr size_t kTamanhoNonce = 12;
constexpr size_t kTamanhoTag = 16;
// PBKDF2-HMAC-SHA256 work factor of current recommendations.
constexpr int kIteracoes = 600000;

using Chave = std::array<unsigned char, kTamanhoChave>;

// A single message covers a wrong key, altered data and a malformed value, so the caller cannot
// tell which check failed.
const char* const kErroDecifrar =
    "Não foi possível decifrar o valor protegido: a chave de criptografia não confere "
    "ou o valor foi alterado";

// Called first by CifrarSegredo and DecifrarSegredo, before any OpenSSL function below is used.
void ExigirOpenSSL() {
  if (!IniciarOpenSSL())
    throw EOrvDFeException("Biblioteca OpenSSL não disponível para proteger as senhas");
}

// RAND_bytes returns 1 on success; any other result raises instead of returning the buffer. The
// callers here ask for only 12, 16 or 32 bytes.
std::string BytesAleatorios(size_t n) {
  std::string r(n, '\0');
  if (orv::RAND_bytes(reinterpret_cast<unsigned char*>(r.data()), static_cast<int>(n)) != 1)
    throw EOrvDFeException("Não foi possível gerar números aleatórios com a OpenSSL");
  return r;
}

// The same text and salt always give the same key, which is how DecifrarSegredo rebuilds the key
// from the salt stored in front of the data.
Chave DerivarChave(const std::string& texto, const std::string& sal) {
  Chave chave{};
  const EVP_MD* sha256 = orv::EVP_get_digestbyname("SHA256");
  if (!sha256 ||
      orv::PKCS5_PBKDF2_HMAC(texto.data(), static_cast<int>(texto.size()),
                             reinterpret_cast<const unsigned char*>(sal.data()),
                             static_cast<int>(sal.size()), kIteracoes, sha256,
                             static_cast<int>(chave.size()), chave.data()) != 1)
    throw EOrvDFeException("Não foi possível derivar a chave de criptografia");
  return chave;
}

// --- The installation's key file ---------------------------------------------

std::string PastaConfiguracaoDoUsuario() {
  // Only an absolute XDG_CONFIG_HOME is used; a relative one is ignored. After that come HOME and
  // then the password-database entry, so HOME=/home/u gives /home/u/.config.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home)
    throw EOrvDFeException("Pasta do usuário não encontrada para guardar a chave de criptografia");
  return std::string(home) + "/.config";
}

[[noreturn]] void ErroArquivoChave(const std::string& arquivo) {
  throw EOrvDFeException("Arquivo de chave de criptografia inválido: " + arquivo +
                         " (deve ter 32 bytes e ser legível apenas pelo seu dono)");
}

// Returns false only when the file does not exist. Any other failure raises, such as O_NOFOLLOW
// refusing a symbolic link, or a file that is not regular, not owned by the effective user, open
// to group or others, not exactly 32 bytes long, or not read in full.
bool LerArquivoChave(const std::string& arquivo, Chave& chave) {
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    ErroArquivoChave(arquivo);
  }
  struct stat st{};
  const bool valido = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                      (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(kTamanhoChave) &&
                      ::read(fd, chave.data(), chave.size()) == static_cast<ssize_t>(kTamanhoChave);
  ::close(fd);
  if (!valido) ErroArquivoChave(arquivo);
  return true;
}

// Written to a private temporary file and linked into place, so that two
// programs starting together end up with the same key.
void CriarArquivoChave(const std::string& arquivo) {
  // The folder is limited to its owner before the key file is created inside it.
  const std::filesystem::path pasta = std::filesystem::path(arquivo).parent_path();
  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);
  ::chmod(pasta.c_str(), 0700);
  std::string temporario = arquivo + ".XXXXXX";
  // mkstemp replaces the XXXXXX with a unique suffix and creates the file exclusively, so two
  // programs never write the same temporary file.
  const int fd = ::mkstemp(temporario.data());  // mode 0600
  if (fd < 0) throw EOrvDFeException("Não foi possível criar o arquivo de chave: " + arquivo);
  const std::string bytes = BytesAleatorios(kTamanhoChave);
  const bool gravado = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // link fails with EEXIST when another program placed its key first, and that still counts as
  // success. The temporary file is removed in every case.
  const bool ligado = gravado && (::link(temporario.c_str(), arquivo.c_str()) == 0 || errno == EEXIST);
  ::unlink(temporario.c_str());
  if (!ligado) throw EOrvDFeException("Não foi possível criar o arquivo de chave: " + arquivo);
}

// The file is read again after it is created instead of using the generated bytes, so a program
// that lost the race uses the winner's key.
Chave ChaveDaInstalacao() {
  const std::string arquivo = ArquivoChaveInstalacao();
  Chave chave{};
  if (!LerArquivoChave(arquivo, chave)) {
    CriarArquivoChave(arquivo);
    if (!LerArquivoChave(arquivo, chave)) ErroArquivoChave(arquivo);
  }
  return chave;
}

// --- AES-256-GCM --------------------------------------------------------------

struct LiberarContexto {
  // Frees the cipher context on every path out of Cifrar and Decifrar, including a throw.
  void operator()(EVP_CIPHER_CTX* c) const { orv::EVP_CIPHER_CTX_free(c); }
};
using Contexto = std::unique_ptr<EVP_CIPHER_CTX, LiberarContexto>;

const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// nonce | ciphertext | tag
std::string Cifrar(const std::string& texto, const Chave& chave) {
  const std::string nonce = BytesAleatorios(kTamanhoNonce);
  std::string cifrado(texto.size() + kTamanhoTag, '\0');
  auto* saida = reinterpret_cast<unsigned char*>(cifrado.data());
  Contexto ctx(orv::EVP_CIPHER_CTX_new());
  int n = 0, fim = 0;
  const bool ok =
      ctx && orv::EVP_EncryptInit_ex(ctx.get(), orv::EVP_aes_256_gcm(), nullptr, chave.data(),
                                     Bytes(nonce)) == 1 &&
      orv::EVP_EncryptUpdate(ctx.get(), saida, &n, Bytes(texto), static_cast<int>(texto.size())) == 1 &&
      orv::EVP_EncryptFinal_ex(ctx.get(), saida + n, &fim) == 1 &&
      orv::EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTamanhoTag),
                               saida + texto.size()) == 1;
  if (!ok) throw EOrvDFeException("Não foi possível cifrar o valor protegido");
  return nonce + cifrado;
}

// Anything shorter than 28 bytes cannot hold a nonce and a tag. The tag is set before
// DecryptFinal, which fails on a mismatch, so a wrong key or a changed byte raises kErroDecifrar.
std::string Decifrar(const std::string& dados, const Chave& chave) {
  if (dados.size() < kTamanhoNonce + kTamanhoTag) throw EOrvDFeException(kErroDecifrar);
  const std::string nonce = dados.substr(0, kTamanhoNonce);
  const std::string cifrado = dados.substr(kTamanhoNonce, dados.size() - kTamanhoNonce - kTamanhoTag);
  std::string tag = dados.substr(dados.size() - kTamanhoTag);
  std::string texto(cifrado.size(), '\0');
  auto* saida = reinterpret_cast<unsigned char*>(texto.data());
  Contexto ctx(orv::EVP_CIPHER_CTX_new());
  int n = 0, fim = 0;
  const bool ok =
      ctx && orv::EVP_DecryptInit_ex(ctx.get(), orv::EVP_aes_256_gcm(), nullptr, chave.data(),
                                     Bytes(nonce)) == 1 &&
      orv::EVP_DecryptUpdate(ctx.get(), saida, &n, Bytes(cifrado), static_cast<int>(cifrado.size())) == 1 &&
      orv::EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTamanhoTag),
                               tag.data()) == 1 &&
      orv::EVP_DecryptFinal_ex(ctx.get(), saida + n, &fim) == 1;
  if (!ok) throw EOrvDFeException(kErroDecifrar);
  return texto;
}

// When the text is shorter than the prefix, compare sees fewer characters and returns nonzero, so
// no out-of-range read happens.
bool ComecaCom(const std::string& texto, const std::string& inicio) {
  return texto.compare(0, inicio.size(), inicio) == 0;
}

}  // namespace

// The file sits under each user's own configuration folder, so each user has a separate
// installation key.
std::string ArquivoChaveInstalacao() {
  return PastaConfiguracaoDoUsuario() + "/orvelin/chave_segredos";
}

// An empty key selects the installation file. Otherwise a fresh random salt is drawn on each call,
// so the same secret enciphers differently each time: 16 salt + 12 nonce + n + 16 tag bytes before
// Base64.
std::string CifrarSegredo(const std::string& Segredo, const std::string& Chave) {
  ExigirOpenSSL();
  if (Chave.empty()) return kMarcaInstalacao + CodificarBase64(Cifrar(Segredo, ChaveDaInstalacao()));
  const std::string sal = BytesAleatorios(kTamanhoSal);
  return kMarcaComChave + CodificarBase64(sal + Cifrar(Segredo, DerivarChave(Chave, sal)));
}

// The marker decides which key is used; with the installation marker, the Chave argument is
// ignored. Text that is not Base64 is rejected before it is decoded.
std::string DecifrarSegredo(const std::string& Valor, const std::string& Chave) {
  ExigirOpenSSL();
  const bool daInstalacao = ComecaCom(Valor, kMarcaInstalacao);
  if (!daInstalacao && !ComecaCom(Valor, kMarcaComChave)) throw EOrvDFeException(kErroDecifrar);
  const std::string base64 = Valor.substr((daInstalacao ? kMarcaInstalacao : kMarcaComChave).size());
  if (!TextoEhBase64(base64)) throw EOrvDFeException(kErroDecifrar);
  const std::string dados = DecodificarBase64(base64);
  if (daInstalacao) return Decifrar(dados, ChaveDaInstalacao());
  // The salt is split off here; Decifrar then checks that the rest is long enough for a nonce and
  // a tag.
  if (dados.size() < kTamanhoSal) throw EOrvDFeException(kErroDecifrar);
  return Decifrar(dados.substr(kTamanhoSal), DerivarChave(Chave, dados.substr(0, kTamanhoSal)));
}

// Checks only the prefix; whether the remainder can be deciphered is left to DecifrarSegredo.
bool SegredoEstaCifrado(const std::string& Valor) {
  return ComecaCom(Valor, kMarcaComChave) || ComecaCom(Valor, kMarcaInstalacao);
}

}  // namespace orv

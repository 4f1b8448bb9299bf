// Enciphering the secrets of settings files.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dfe/configuration/ini_secrets.h"
#include "dfe/tests/component_test_util.h"
#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"

namespace orv {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Tests CifrarSegredo, DecifrarSegredo and SegredoEstaCifrado, which encipher a single secret into
// one line of text, and the per-installation key file used when the key is empty. Every failure to
// decipher raises the same kErroDecifrar message, whether the cause is a wrong key, an altered or
// cut value, or text that was never enciphered.
const char* const kErroDecifrar =
    "Não foi possível decifrar o valor protegido: a chave de criptografia não confere "
    "ou o valor foi alterado";

TEST(SegredoTest, IdaEVoltaComChave) {
  const std::string segredo = "senha do certificado ç€";
  const std::string cifrado = CifrarSegredo(segredo, "chave da loja");
  EXPECT_TRUE(SegredoEstaCifrado(cifrado));
  EXPECT_THAT(cifrado, Not(HasSubstr(segredo)));
  EXPECT_THAT(cifrado, Not(HasSubstr(CodificarBase64(segredo))));
  // The result has no line breaks, so it fits on a single INI value line.
  EXPECT_EQ(cifrado.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(DecifrarSegredo(cifrado, "chave da loja"), segredo);
  // A fresh salt and nonce every time.
  EXPECT_NE(CifrarSegredo(segredo, "chave da loja"), cifrado);
}

TEST(SegredoTest, ChaveErradaOuValorAlteradoFalham) {
  const std::string cifrado = CifrarSegredo("1234", "certa");
  EXPECT_THAT([&] { DecifrarSegredo(cifrado, "errada"); },
              ThrowsMessage<EOrvDFeException>(StrEq(kErroDecifrar)));
  EXPECT_THAT([&] { DecifrarSegredo(cifrado, ""); },
              ThrowsMessage<EOrvDFeException>(StrEq(kErroDecifrar)));

  std::string alterado = cifrado;
  // Flips one character near the end to A or B, whichever differs, so the text keeps its shape but
  // must fail to decipher.
  alterado[alterado.size() - 6] = alterado[alterado.size() - 6] == 'A' ? 'B' : 'A';
  for (const std::string& valor : {alterado, cifrado.substr(0, 20), std::string("ORVAES1:@@@@"),
                                   std::string("texto comum")})
    EXPECT_THAT([&] { DecifrarSegredo(valor, "certa"); },
                ThrowsMessage<EOrvDFeException>(StrEq(kErroDecifrar)))
        << valor;
}

TEST(SegredoTest, FormasQueNaoSaoCifradas) {
  // None of these count as enciphered; the lower-case prefix in the last value shows that the
  // check is case-sensitive.
  for (const char* valor : {"", "MTIzNA==", "senha", "orvaes1:x"})
    EXPECT_FALSE(SegredoEstaCifrado(valor)) << valor;
}

TEST(SegredoTest, SemChaveUsaOArquivoDaInstalacao) {
  const std::string arquivo = ArquivoChaveInstalacao();
  // The key file lives under $XDG_CONFIG_HOME/orvelin/; removing it first makes the next call
  // create a fresh key.
  EXPECT_THAT(arquivo, StartsWith(std::string(getenv("XDG_CONFIG_HOME")) + "/orvelin/"));
  std::filesystem::remove(arquivo);

  const std::string cifrado = CifrarSegredo("proxy", "");
  EXPECT_TRUE(SegredoEstaCifrado(cifrado));
  EXPECT_EQ(DecifrarSegredo(cifrado, ""), "proxy");
  // A key set later does not hide what the installation's key protects.
  EXPECT_EQ(DecifrarSegredo(cifrado, "outra"), "proxy");

  struct stat st{};
  ASSERT_EQ(stat(arquivo.c_str(), &st), 0);
  // The created file is readable only by its owner and holds exactly 32 bytes.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  // The same file serves the next values; a new file is a new key.
  EXPECT_EQ(DecifrarSegredo(CifrarSegredo("x", ""), ""), "x");
  // After removal a new key is generated, so a value enciphered under the old file no longer
  // deciphers.
  std::filesystem::remove(arquivo);
  EXPECT_THAT([&] { DecifrarSegredo(cifrado, ""); },
              ThrowsMessage<EOrvDFeException>(StrEq(kErroDecifrar)));
}

TEST(SegredoTest, ArquivoDaInstalacaoLegivelPorOutrosEhRecusado) {
  const std::string arquivo = ArquivoChaveInstalacao();
  CifrarSegredo("x", "");
  // Once the key file is readable by others, even enciphering refuses it.
  chmod(arquivo.c_str(), 0644);
  EXPECT_THAT([&] { CifrarSegredo("x", ""); },
              ThrowsMessage<EOrvDFeException>(StrEq(
                  "Arquivo de chave de criptografia inválido: " + arquivo +
                  " (deve ter 32 bytes e ser legível apenas pelo seu dono)")));
  std::filesystem::remove(arquivo);
}

}  // namespace
}  // namespace orv

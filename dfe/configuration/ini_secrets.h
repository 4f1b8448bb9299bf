// dfe/configuration/ini_secrets.h - secrets kept in settings files, such as
// the certificate and proxy passwords: enciphered with AES-256-GCM, so a
// value can be neither read nor altered without the key.
//
// The key is derived (PBKDF2-HMAC-SHA256, a random salt per value) from the
// text `Chave`. With an empty `Chave` the installation's own key is used: 32
// random bytes in a file only its owner may read, created on first use at
// $XDG_CONFIG_HOME/orvelin/chave_segredos (~/.config/... when unset).
#pragma once
#include <string>

namespace orv {

// The enciphered text of the secret: a marker followed by Base64, one line.
std::string CifrarSegredo(const std::string& Segredo, const std::string& Chave);

// The secret that CifrarSegredo enciphered. Raises EOrvDFeException when the
// key does not match, the value was altered or is not such a text.
std::string DecifrarSegredo(const std::string& Valor, const std::string& Chave);

// True when the value has the form CifrarSegredo writes.
bool SegredoEstaCifrado(const std::string& Valor);

// Full name of the installation's key file.
std::string ArquivoChaveInstalacao();

}  // namespace orv

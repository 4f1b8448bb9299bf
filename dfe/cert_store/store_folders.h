// dfe/cert_store/store_folders.h - where the certificate stores live: one
// folder per location, holding one subfolder per store name ("My").
#pragma once
#include <string>

#include "dfe/ssl_types.h"

namespace orv {

// $XDG_DATA_HOME/orvelin/certificados, by default
// ~/.local/share/orvelin/certificados.
std::string PastaPadraoStoreUsuario();
// /etc/orvelin/certificados.
std::string PastaPadraoStoreMaquina();

// The machine's folder for slLocalMachine, the user's for every other
// location, followed by the store name. Empty when the name is not a plain
// folder name (empty, "." or "..", or with a "/"), so that a setting can
// never point a store elsewhere.
std::string PastaDoStore(TSSLStoreLocation Local, const std::string& Nome,
                         const std::string& PastaUsuario, const std::string& PastaMaquina);

}  // namespace orv

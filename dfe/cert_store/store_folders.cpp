// dfe/cert_store/store_folders.cpp
#include "dfe/cert_store/store_folders.h"

#include <cstdlib>

namespace orv {
namespace {

std::string Ambiente(const char* nome) {
  // An unset variable reads as empty, the same as one set to an empty value.
  const char* valor = std::getenv(nome);
  return valor == nullptr ? "" : valor;
}

}  // namespace

std::string PastaPadraoStoreUsuario() {
  std::string dados = Ambiente("XDG_DATA_HOME");
  // An empty XDG_DATA_HOME falls back to HOME; with HOME unset too, the result starts at
  // "/.local/share".
  if (dados.empty()) dados = Ambiente("HOME") + "/.local/share";
  return dados + "/orvelin/certificados";
}

std::string PastaPadraoStoreMaquina() { return "/etc/orvelin/certificados"; }

std::string PastaDoStore(TSSLStoreLocation Local, const std::string& Nome,
                         const std::string& PastaUsuario, const std::string& PastaMaquina) {
  // A name containing a slash could reach outside the location folder, so it is refused. For
  // example, slLocalMachine with "My" gives PastaMaquina + "/My".
  if (Nome.empty() || Nome == "." || Nome == ".." || Nome.find('/') != std::string::npos)
    return "";
  return (Local == slLocalMachine ? PastaMaquina : PastaUsuario) + "/" + Nome;
}

}  // namespace orv

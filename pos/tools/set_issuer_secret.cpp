// definir-segredo: stores one of the issuer's secrets enciphered with this
// installation's key, so that it is never kept in the clear:
//   definir-segredo COLUNA [PASTA] < arquivo-com-o-segredo
// COLUNA: SENHACERTIFICADO, CSC, CSC_HOMOLOGACAO or EMAIL_SENHA; the issuer
// is EMITENTEPADRAONFCE of the database named by "Config.INI" in PASTA (by
// default the program's folder). The secret is the first line read.
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "dfe/configuration/ini_secrets.h"
#include "pos/data/data_module.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string coluna = argc > 1 ? argv[1] : "";
  if (argc < 2 || argc > 3 ||
      (coluna != "SENHACERTIFICADO" && coluna != "CSC" && coluna != "CSC_HOMOLOGACAO" && coluna != "EMAIL_SENHA")) {
    std::fprintf(stderr, "uso: definir-segredo SENHACERTIFICADO|CSC|CSC_HOMOLOGACAO|EMAIL_SENHA [PASTA] < segredo\n");
    return 2;
  }
  std::string segredo;
  std::getline(std::cin, segredo);
  if (!segredo.empty() && segredo.back() == '\r') segredo.pop_back();

  pdv::TModuloDadosVendas m;
  pdv::ModuloDadosVendas = &m;
  if (argc == 3) m.DiretorioPrograma = argv[2];
  m.DataModuleCreate();
  int resultado = 0;
  try {
    if (!m.Conexao.Connected()) throw std::runtime_error("não foi possível abrir o banco de dados");
    const std::string emitente = m.Parametro("EMITENTEPADRAONFCE");
    m.ExecutarSQL("UPDATE", "EMITENTE", {coluna}, {segredo.empty() ? "" : orv::CifrarSegredo(segredo, "")},
                  {{"CONTROLE", emitente}});
    std::printf("%s do emitente %s gravado cifrado.\n", coluna.c_str(), emitente.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Erro: %s\n", e.what());
    resultado = 1;
  }
  pdv::ModuloDadosVendas = nullptr;
  return resultado;
}

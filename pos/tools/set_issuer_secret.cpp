// definir-segredo: stores one of the issuer's secrets enciphered with this
// installation's key, so that it is never kept in the clear:
//   definir-segredo COLUNA [PASTA] < arquivo-com-o-segredo
// COLUNA: SENHACERTIFICADO, CSC, CSC_HOMOLOGACAO or EMAIL_SENHA; the issuer
// is EMITENTEPADRAONFCE of the database named by "Config.INI" in PASTA (by
// default the program's folder). The secret is the first line read; typed at
// a terminal, it is not shown. An empty secret stores nothing.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "dfe/configuration/ini_secrets.h"
#include "pos/data/data_module.h"

namespace {

termios TerminalAntes;

// Ctrl+C while the secret is typed gives the terminal its echo back.
void DevolverEco(int sinal) {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &TerminalAntes);
  std::signal(sinal, SIG_DFL);
  std::raise(sinal);
}

// The first line of the input, without its line end. At a terminal it asks
// for it on standard error and keeps what is typed from being shown.
std::string LerSegredo(const std::string& coluna) {
  const bool terminal = isatty(STDIN_FILENO);
  if (terminal) {
    if (tcgetattr(STDIN_FILENO, &TerminalAntes) != 0)
      throw std::runtime_error("não foi possível esconder o que é digitado no terminal");
    termios semEco = TerminalAntes;
    semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::signal(SIGINT, DevolverEco);
    std::signal(SIGTERM, DevolverEco);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco) != 0)
      throw std::runtime_error("não foi possível esconder o que é digitado no terminal");
    std::fprintf(stderr, "Digite %s (não aparece na tela) e tecle Enter: ", coluna.c_str());
    std::fflush(stderr);
  }
  std::string segredo;
  std::getline(std::cin, segredo);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &TerminalAntes);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::fputc('\n', stderr);
  }
  if (!segredo.empty() && segredo.back() == '\r') segredo.pop_back();
  return segredo;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string coluna = argc > 1 ? argv[1] : "";
  if (argc < 2 || argc > 3 ||
      (coluna != "SENHACERTIFICADO" && coluna != "CSC" && coluna != "CSC_HOMOLOGACAO" && coluna != "EMAIL_SENHA")) {
    std::fprintf(stderr, "uso: definir-segredo SENHACERTIFICADO|CSC|CSC_HOMOLOGACAO|EMAIL_SENHA [PASTA] < segredo\n");
    return 2;
  }
  std::string segredo;
  try {
    segredo = LerSegredo(coluna);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Erro: %s; nada foi gravado.\n", e.what());
    return 1;
  }
  // An empty line would wipe the stored secret: the note could no longer be signed.
  if (segredo.empty()) {
    std::fprintf(stderr, "Erro: o segredo está vazio; nada foi gravado.\n");
    return 1;
  }

  pdv::TModuloDadosVendas m;
  pdv::ModuloDadosVendas = &m;
  if (argc == 3) m.DiretorioPrograma = argv[2];
  m.DataModuleCreate();  // says why the database did not open
  int resultado = 0;
  try {
    if (!m.Conexao.Connected()) throw std::runtime_error("não foi possível abrir o banco de dados");
    const std::string emitente = m.Parametro("EMITENTEPADRAONFCE");
    if (m.ConsultaValor("SELECT COUNT(*) FROM EMITENTE WHERE CONTROLE = :CONTROLE", {emitente}).toInt() != 1)
      throw std::runtime_error("o emitente \"" + emitente +
                               "\" (EMITENTEPADRAONFCE) não está cadastrado na tabela EMITENTE");
    m.ExecutarSQL("UPDATE", "EMITENTE", {coluna}, {orv::CifrarSegredo(segredo, "")}, {{"CONTROLE", emitente}});
    std::printf("%s do emitente %s gravado cifrado.\n", coluna.c_str(), emitente.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Erro: %s; nada foi gravado.\n", e.what());
    resultado = 1;
  }
  pdv::ModuloDadosVendas = nullptr;
  return resultado;
}

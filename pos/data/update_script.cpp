// The one-shot update script "Atualiza.sql" beside the program.
#include <QSqlQuery>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "foundation/util/files.h"
#include "pos/data/column_positions.h"
#include "pos/data/data_module.h"

namespace pdv {

namespace {

bool EspacoOuControle(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Aparar(const std::string& s) {
  size_t ini = 0, fim = s.size();
  while (ini < fim && EspacoOuControle(s[ini])) ++ini;
  while (fim > ini && EspacoOuControle(s[fim - 1])) --fim;
  return s.substr(ini, fim - ini);
}

}  // namespace

void TModuloDadosVendas::ExecutarAtualizacao() {
  const std::filesystem::path arquivo = ArquivoDoPrograma("Atualiza.sql");
  if (!std::filesystem::exists(arquivo)) return;
  FConstrutor.EsquecerLarguras();  // the script may change the tables
  std::string texto;
  {
    std::ifstream entrada(arquivo, std::ios::binary);
    std::ostringstream conteudo;
    conteudo << entrada.rdbuf();
    texto = conteudo.str();
  }

  // No quoting is recognised: every ';' ends a statement.
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    size_t fim = texto.find(';', inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string comando = Aparar(texto.substr(inicio, fim - inicio));
    if (!comando.empty()) {
      try {
        Conexao.EsquecerComandos();  // the statement may change a table they read
        Transacao.StartTransaction();
        QSqlQuery q(Conexao.Banco());
        PrepararOuFalhar(q, QString::fromStdString(comando));
        ExecutarOuFalhar(q);
        q.finish();
        Transacao.Commit();
        RecomecarPosicoesDeColunas(Conexao.Banco());  // the statement may have changed a table
      } catch (const std::exception& e) {
        Transacao.Rollback();
        std::cout << "Erro: " << e.what() << std::endl;
        // What ran is committed: keep only the rest, so the next start resumes
        // at the failed statement; the file as it was stays as ".bak".
        try {
          if (inicio > 0) {
            std::filesystem::copy_file(arquivo, arquivo.string() + ".bak",
                                       std::filesystem::copy_options::overwrite_existing);
            orv::SubstituirArquivo(arquivo.string(), texto.substr(inicio));
          }
        } catch (const std::exception& gravacao) {
          std::cout << "Erro: " << gravacao.what() << std::endl;
        }
        return;
      }
    }
    inicio = fim + 1;
  }
  std::filesystem::remove(arquivo);
}

}  // namespace pdv

// bench/dist_answer_bench.cpp - reading distribution answers of 1,000, 4,000
// and 20,000 summaries of a note. The time must grow with the documents:
// the last figure near 20 times the first.
#include <chrono>
#include <cstdio>
#include <string>

#include "nfe/services/distribution/ret_dist_dfe_int.h"
#include "nfe/services/tests/distribution_answers.h"

namespace {

std::string Resposta(int documentos) {
  const std::string compactado = orv::GZipCompress(orv::teste::ResNFe());
  std::string docs;
  for (int nsu = 1; nsu <= documentos; ++nsu)
    docs += orv::teste::DocZip(nsu, "resNFe_v1.01.xsd", "", &compactado);
  return orv::teste::RetDist(138, docs);
}

// The best of a few runs, in milliseconds.
double Milissegundos(const std::string& resposta, size_t& verificacao) {
  double melhor = 1e300;
  for (int rodada = 0; rodada < 3; ++rodada) {
    orv::TRetDistDFeInt leitor("NFe");
    leitor.Leitor.Arquivo = resposta;
    const auto inicio = std::chrono::steady_clock::now();
    leitor.InterpretarResposta();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    verificacao += static_cast<size_t>(leitor.docZip.Count());
    if (ms < melhor) melhor = ms;
  }
  return melhor;
}

}  // namespace

int main() {
  size_t verificacao = 0;  // keeps the work from being optimised away
  double primeiro = 0;
  for (int documentos : {1000, 4000, 20000}) {
    const std::string resposta = Resposta(documentos);
    const double ms = Milissegundos(resposta, verificacao);
    if (primeiro == 0) primeiro = ms;
    std::printf("%6d documentos (%5zu KB): %9.3f ms  (%.1f vezes o primeiro)\n", documentos,
                resposta.size() / 1024, ms, ms / primeiro);
  }
  std::printf("(verificação %zu)\n", verificacao);
  return 0;
}

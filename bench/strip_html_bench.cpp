// bench/strip_html_bench.cpp - StripHTML on 64 KB and on 1 MB of markup
// with a tag every 16 characters or less. The time must grow with the
// input: the second figure near 16 times the first.
#include <chrono>
#include <cstdio>
#include <string>

#include "foundation/util/xml_html_text.h"

namespace {

// Paragraphs of a service page: a tag, then at most 12 characters of text.
std::string Marcacao(size_t tamanho) {
  static const char* const kPedacos[] = {
      "<p>",   "Servi\xC3\xA7o ",   "</p>", "<b>",   "em opera", "</b>",
      "<br/>", "\xC3\xA7\xC3\xA3o", "<td>", "12,50", "</td>"};
  std::string texto;
  texto.reserve(tamanho + 32);
  for (size_t i = 0; texto.size() < tamanho; ++i) texto += kPedacos[i % std::size(kPedacos)];
  texto.resize(tamanho);
  return texto;
}

// The best of a few runs, in milliseconds.
double Milissegundos(const std::string& texto, size_t& verificacao) {
  double melhor = 1e300;
  for (int rodada = 0; rodada < 5; ++rodada) {
    const auto inicio = std::chrono::steady_clock::now();
    verificacao += orv::StripHTML(texto).size();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    if (ms < melhor) melhor = ms;
  }
  return melhor;
}

}  // namespace

int main() {
  size_t verificacao = 0;  // keeps the work from being optimised away
  const double pequeno = Milissegundos(Marcacao(64 * 1024), verificacao);
  const double grande = Milissegundos(Marcacao(1024 * 1024), verificacao);
  std::printf("StripHTML   64 KB: %9.3f ms\n", pequeno);
  std::printf("StripHTML 1024 KB: %9.3f ms  (%.1f vezes; linear = 16)\n", grande, grande / pequeno);
  std::printf("(verificação %zu)\n", verificacao);
  return 0;
}

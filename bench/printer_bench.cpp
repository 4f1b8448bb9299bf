// bench/printer_bench.cpp - prints 1, 2 and 4 MB of tagged receipt text
// through the whole pipeline (code page, line breaks, tags, initialisation)
// to a FILE: port, with the plain-text and the ESC/POS models, and prints
// the best time of each.
// Target: 1 MB under 100 ms; the times should grow linearly.
#include <malloc.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>

#include "posprinter/printer/pos_printer.h"

namespace {

constexpr int kRodadas = 7;

// A receipt fragment with most kinds of tags, a few unknown or unclosed
// ones, and every kind of line break.
std::string TextoEtiquetado(size_t tamanho) {
  const std::string trecho =
      "</zera></ce><n>MERCADINHO BOA VISTA</n>\r\n"
      "<c>CNPJ 12.345.678/0001-90 IE 123.456.789.110</c>\n"
      "</linha_simples>\r"
      "<ae>001 Pão de açúcar 1kg     2 x 4,99</ae>\r\n"
      "<ad>Total R$ 9,98</ad>\n<ce><e>OBRIGADO</e></ce>\r\n"
      "<ean13>7891234567895</ean13><qrcode>https://nfce.fazenda.sp.gov.br/qrcode?p=3520</qrcode>"
      "<xyz>texto com < e > soltos <ce>sem fim\n"
      "</linha_dupla></pular_linhas></corte>\r\n";
  std::string r;
  r.reserve(tamanho + trecho.size());
  while (r.size() < tamanho) r += trecho;
  r.resize(tamanho);
  return r;
}

// CPU time of this thread: the machine is shared, so wall time says little.
template <typename F>
double Milissegundos(F f) {
  timespec inicio{}, fim{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &inicio);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &fim);
  return (fim.tv_sec - inicio.tv_sec) * 1e3 + (fim.tv_nsec - inicio.tv_nsec) / 1e6;
}

double Melhor(orv::TOrvPosPrinterModelo modelo, const std::string& texto,
              const std::string& arquivo) {
  double melhor = 1e18;
  for (int i = 0; i < kRodadas; ++i) {
    orv::TOrvPosPrinter p;
    p.SetModelo(modelo);
    p.SetPorta("FILE:" + arquivo);
    p.Ativar();
    const double ms = Milissegundos([&] { p.Imprimir(texto); });
    if (ms < melhor) melhor = ms;
  }
  return melhor;
}

}  // namespace

int main() {
  // Keep freed memory in the process, as a long-running program does; else
  // every MB-sized string is fresh memory and the page faults of this
  // virtual machine swamp the work measured.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  const std::string arquivo =
      (std::filesystem::temp_directory_path() / ("orv_printer_bench_" + std::to_string(getpid())))
          .string();
  for (orv::TOrvPosPrinterModelo modelo : {orv::ppTexto, orv::ppEscPosEpson})
    for (size_t mb : {1, 2, 4}) {
      const std::string texto = TextoEtiquetado(mb << 20);
      std::printf("%-14s %zu MB: %7.1f ms\n", orv::TOrvPosPrinterModeloNome(modelo).c_str(), mb,
                  Melhor(modelo, texto, arquivo));
    }
  std::filesystem::remove(arquivo);
  return 0;
}

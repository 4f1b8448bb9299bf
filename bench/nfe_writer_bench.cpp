// bench/nfe_writer_bench.cpp - writes a 3-item NFC-e and a 50-item NF-e
// 10,000 times each with the NF-e writer (key, every group, signature block),
// reads the text written back 1,000 times with the NF-e reader, and prints
// the CPU microseconds per note of each.
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>

#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/tests/nfe_corpus.h"
#include "nfe/document/writer/nfe_writer.h"

namespace {

constexpr int kNotas = 10000;
constexpr int kLeituras = 1000;

// CPU time of this thread: the machine is shared, so wall time says little.
double SegundosDeCPU() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void Medir(const char* nome, const std::function<void(orv::TNFe&)>& montar) {
  orv::TNFe nfe;
  montar(nfe);
  orv::corpus::AssinaturaFicticia(nfe);
  orv::TNFeW escritor(nfe);
  size_t bytes = 0;
  bool semAlertas = true;
  const double inicio = SegundosDeCPU();
  for (int i = 0; i < kNotas; ++i) {
    semAlertas &= escritor.WriteNFeXml();
    bytes += escritor.Gerador.ArquivoFormatoXML.size();
  }
  const double segundos = SegundosDeCPU() - inicio;
  std::printf("%-18s %8.1f us/nota  (%zu bytes/nota%s)\n", nome, segundos * 1e6 / kNotas,
              bytes / kNotas, semAlertas ? "" : ", com alertas");

  orv::TNFe lida;
  orv::TNFeR leitor(lida);
  const double inicioLeitura = SegundosDeCPU();
  for (int i = 0; i < kLeituras; ++i) {
    leitor.Leitor.Arquivo = escritor.Gerador.ArquivoFormatoXML;
    leitor.ReadNFeXml();
  }
  const double segundosLeitura = SegundosDeCPU() - inicioLeitura;
  std::printf("%-18s %8.1f us/nota  (%d itens lidos)\n", "  lida de volta",
              segundosLeitura * 1e6 / kLeituras, lida.det.Count());
}

}  // namespace

int main() {
  Medir("NFC-e 3 itens", [](orv::TNFe& nfe) {
    orv::corpus::NotaNFCe(nfe, 3);
    orv::corpus::PreencherQRCode(nfe);
  });
  Medir("NF-e 50 itens", [](orv::TNFe& nfe) { orv::corpus::NotaNFe(nfe, 50); });
  return 0;
}

// bench/nfe_reader_bench.cpp - reads an authorised 3-item NFC-e (nfeProc)
// and a 50-item NF-e with the NF-e reader and through the list's load from
// text, and a 1-item NF-e whose item holds many NVE codes (10,000 and
// 100,000 unless other counts are given), printing the CPU time per note.
//
//   build/bench/nfe_reader_bench [NVE count...]
//
// Two other uses time one thing for a whole-process comparison of two
// builds (for instance `perf stat` or `/usr/bin/time` over each, alternated,
// or valgrind --tool=callgrind for their instructions):
//
//   build/bench/nfe_reader_bench ler nfce|nfe50 VEZES
//     ReadNFeXml on that note VEZES times;
//   build/bench/nfe_reader_bench carga NOTAS...
//     the list's load of one text of that many 50-item NF-e without
//     protocol, each count in turn, printing its CPU time and the time per
//     note against the first count's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/reader/nfe_reader.h"
#include "nfe/document/tests/nfe_corpus.h"
#include "nfe/document/tests/notes_test_owner.h"
#include "nfe/document/writer/nfe_writer.h"

namespace {

// CPU time of this thread: the machine is shared, so wall time says little.
double SegundosDeCPU() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string Escrever(const std::function<void(orv::TNFe&)>& montar) {
  orv::TNFe nfe;
  montar(nfe);
  orv::corpus::AssinaturaFicticia(nfe);
  orv::TNFeW escritor(nfe);
  escritor.WriteNFeXml();
  return escritor.Gerador.ArquivoFormatoXML;
}

// Median of the CPU seconds of `vezes` runs, in microseconds.
double Medir(int vezes, const std::function<void()>& ler) {
  std::vector<double> tempos;
  for (int i = 0; i < vezes; ++i) {
    const double inicio = SegundosDeCPU();
    ler();
    tempos.push_back(SegundosDeCPU() - inicio);
  }
  std::sort(tempos.begin(), tempos.end());
  return tempos[tempos.size() / 2] * 1e6;
}

void MedirNota(const char* nome, const std::string& xml, int vezes) {
  orv::TNFe nfe;
  orv::TNFeR leitor(nfe);
  const double leitura = Medir(vezes, [&] {
    leitor.Leitor.Arquivo = xml;
    leitor.ReadNFeXml();
  });
  orv::teste::TDonoTeste dono;
  orv::TNotasFiscais notas(&dono);
  const double carga = Medir(vezes, [&] {
    notas.Clear();
    notas.CarregarDeTexto(xml, false);
  });
  std::printf("%-22s %9zu bytes  ReadNFeXml %10.1f us  CarregarDeTexto %10.1f us  (%d itens, "
              "%d NVE no 1º)\n",
              nome, xml.size(), leitura, carga, nfe.det.Count(),
              nfe.det.Count() > 0 ? nfe.det[0].prod.NVE.Count() : 0);
}

std::string NotaNFCeProcessada() {
  return Escrever([](orv::TNFe& nfe) {
    orv::corpus::NotaNFCe(nfe, 3);
    orv::corpus::PreencherQRCode(nfe);
    nfe.procNFe.tpAmb = nfe.ide.tpAmb;
    nfe.procNFe.verAplic = "SP_NFCE_PL_009_V400";
    nfe.procNFe.chNFe = orv::corpus::ChaveDaNota(nfe);
    nfe.procNFe.dhRecbto = nfe.ide.dhEmi + 1.0 / 1440;
    nfe.procNFe.nProt = "135240000123456";
    nfe.procNFe.digVal = nfe.Signature.DigestValue;
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
  });
}

std::string NotaNFe(int itens) {
  return Escrever([itens](orv::TNFe& nfe) { orv::corpus::NotaNFe(nfe, itens); });
}

int Ler(const char* qual, long vezes) {
  const std::string xml = std::strcmp(qual, "nfce") == 0 ? NotaNFCeProcessada() : NotaNFe(50);
  orv::TNFe nfe;
  orv::TNFeR leitor(nfe);
  const double inicio = SegundosDeCPU();
  for (long i = 0; i < vezes; ++i) {
    leitor.Leitor.Arquivo = xml;
    leitor.ReadNFeXml();
  }
  std::printf("%s: %ld leituras, %.1f us de CPU cada\n", qual, vezes,
              (SegundosDeCPU() - inicio) * 1e6 / static_cast<double>(vezes));
  return 0;
}

int Carga(int argc, char** argv) {
  const std::string nota = NotaNFe(50);
  double porNotaDaPrimeira = 0;
  for (int i = 0; i < argc; ++i) {
    const long notas = std::strtol(argv[i], nullptr, 10);
    std::string texto;
    for (long n = 0; n < notas; ++n) texto += nota + "\n";
    orv::teste::TDonoTeste dono;
    orv::TNotasFiscais lista(&dono);
    const double inicio = SegundosDeCPU();
    lista.CarregarDeTexto(texto, false);
    const double segundos = SegundosDeCPU() - inicio;
    const double porNota = segundos / static_cast<double>(notas);
    if (i == 0) porNotaDaPrimeira = porNota;
    std::printf("%5ld notas, %9zu bytes: %8.3f s de CPU, %7.1f us por nota (%.2fx a de %s)\n",
                notas, texto.size(), segundos, porNota * 1e6, porNota / porNotaDaPrimeira,
                argv[0]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "ler") == 0)
    return Ler(argv[2], std::strtol(argv[3], nullptr, 10));
  if (argc >= 3 && std::strcmp(argv[1], "carga") == 0) return Carga(argc - 2, argv + 2);
  const std::string nfce = NotaNFCeProcessada();
  const std::string nfe50 = NotaNFe(50);
  const std::string nfe1 = NotaNFe(1);

  std::printf("mediana do tempo de CPU por nota\n");
  MedirNota("NFC-e 3 itens (proc)", nfce, 2001);
  MedirNota("NF-e 50 itens", nfe50, 201);

  std::vector<long> contagens;
  for (int i = 1; i < argc; ++i) contagens.push_back(std::strtol(argv[i], nullptr, 10));
  if (contagens.empty()) contagens = {10000, 100000};
  const std::string ncm = "</NCM>";
  for (long n : contagens) {
    std::string xml = nfe1;
    std::string nves;
    for (long i = 0; i < n; ++i) nves += "<NVE>AA" + std::to_string(1000 + i % 9000) + "</NVE>";
    xml.insert(xml.find(ncm) + ncm.size(), nves);
    const std::string nome = "NF-e " + std::to_string(n) + " NVE";
    MedirNota(nome.c_str(), xml, 3);
  }
  return 0;
}

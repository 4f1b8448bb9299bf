// bench/nfe_reader_bench.cpp - reads an authorised 3-item NFC-e (nfeProc)
// and a 50-item NF-e with the NF-e reader and through the list's load from
// text, and a 1-item NF-e whose item holds many NVE codes (10,000 and
// 100,000 unless other counts are given), printing the CPU time per note.
//
//   build/bench/nfe_reader_bench [NVE count...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  const std::string nfce = Escrever([](orv::TNFe& nfe) {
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
  const std::string nfe50 = Escrever([](orv::TNFe& nfe) { orv::corpus::NotaNFe(nfe, 50); });
  const std::string nfe1 = Escrever([](orv::TNFe& nfe) { orv::corpus::NotaNFe(nfe, 1); });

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

// The local steps of a sale's NFC-e, on the demo database: settings read,
// the note built from a stored 3-item sale, signed, saved with its key in the
// sale's row and loaded back (together, as the sales screen runs them), then
// the rule check, a second signature and the schema check of the loaded
// note. Sending is left out: the stand-in answers at once, so what it would
// add is the HTTPS round trip on this machine. The notes' folder is on the
// ordinary disk, beside the database.
//
// The bench's own database is measured with asynchronous writes with 1,000
// and then with 100,000 sales stored (each with its authorised NFC-e), and
// then with forced writes, the disk's own commit time (the commit of a
// one-row update) beside them; an existing database (ORV_BENCH_BANCO, see
// bench_database.h) is measured as it writes and with the sales it holds.
// The first step's two commits (the number with the sale, the key with the
// file name) are also timed on their own, by the same calls on a sale of
// their own: with forced writes the step should take their time and at most
// 3 ms more. The transactions the first step starts (each commit waits for
// the disk with forced writes) and the database pages it fetches and reads
// are counted: what grows with the sales stored shows there.
//
// Machines are noisy, so each repetition also times libxmlsec1 signing the
// same note with the same key, and each step is printed as a ratio to that
// signature's median besides its median and p90 in ms. The machine's load
// average is printed with the figures.
//
//   build/bench/nfce_bench
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_database.h"
#include "bench/xmlsec_signer.h"
#include "dfe/configuration/ini_secrets.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "nfe/services/component/orv_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/sale/sale_closing.h"
#include "test_support/build_paths.h"

namespace {

constexpr int kRepeticoes = 31;
constexpr int kAssinaturasXmlSec = 5;  // each repetition
constexpr int kCommits = 30;
constexpr int kVendasPoucas = 1000, kVendasMuitas = 100000;
constexpr int kItensPorVendaGuardada = 3;
constexpr int kProdutosDemo = 9;
constexpr const char* kComputador = "PDV-BENCH";

struct TPasso {
  const char* nome;
  double metaMs;     // asynchronous writes, quiet machine; 0 for none
  double metaRazao;  // to libxmlsec1's signature; 0 for none
};
const TPasso kPassos[] = {
    {"configurar, gerar, assinar, salvar e reler", 4.0, 4.0},
    {"regras de rejeição", 0, 0},
    {"assinar de novo", 0.5, 0},
    {"validar contra o schema", 1.0, 2.0},
};
constexpr size_t kNPassos = std::size(kPassos);
// With forced writes the first step should take the time of its commits and
// at most this much more.
constexpr double kAlemDosCommitsMs = 3.0;
// With 100,000 sales stored the first step should take at most this many
// times what it takes with 1,000.
constexpr double kCrescimento = 1.3;

struct TFiguras {
  std::string nome;  // the column's heading
  bool medidas = false;
  std::vector<double> passos[kNPassos];
  std::vector<double> xmlsec;
  std::vector<double> transacoes;  // started by the first step
  std::vector<double> buscadas, lidas;  // pages, by the first step
  std::vector<double> commitsDoPasso;  // the first step's two commits, on their own
  double commit = 0;
};

void Parametro(pdv::TModuloDadosVendas& m, const std::string& nome, const std::string& valor) {
  m.ExecutarSQL("UPDATE", "CONFIGURACOES", {"VALORPARAMETRO"}, {valor}, {{"NOPARAMETRO", nome}});
}

int32_t VendaDeTresItens(pdv::TModuloDadosVendas& m) {
  m.LimparVendaTemporaria();
  m.InserirItemTemporario(1, "REFRIGERANTE LATA 350ML", "UN", 2, 6.5);
  m.InserirItemTemporario(2, "AGUA MINERAL 500ML", "UN", 1, 3);
  m.InserirItemTemporario(3, "ITEM", "UN", 1, 8);
  const int32_t nr = m.ProximoNumeroVenda();
  m.Estado.NrVendaPagamentos = nr;
  m.Estado.PagamentosPendentes = {{"DINHEIRO", 30}};
  m.Estado.Troco = 6;
  pdv::GravarFechamento(nr, 0, true, "123.456.789-09", "MARIA DA SILVA");
  m.Estado.PagamentosPendentes.clear();
  return nr;
}

double Ms(const std::function<void()>& passo) {
  const auto inicio = std::chrono::steady_clock::now();
  passo();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
}

// The signed note without its signature.
std::string SemAssinatura(std::string xml) {
  const size_t inicio = xml.find("<Signature");
  const size_t fim = xml.find("</Signature>");
  if (inicio != std::string::npos && fim != std::string::npos)
    xml.erase(inicio, fim + 12 - inicio);
  return xml;
}

int64_t ProximaTransacao(pdv::TModuloDadosVendas& m) {
  return bench::ValorDoBanco(m, "SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").toLongLong();
}

int VendasGuardadas(pdv::TModuloDadosVendas& m) {
  return bench::ValorDoBanco(m, "SELECT COUNT(*) FROM VENDAMANUAL").toInt();
}

// The same steps for kRepeticoes sales; false (with the reason printed)
// when a step failed.
bool Medir(pdv::TModuloDadosVendas& m, pdv::TEmissorNFCe& emissor, bench::TXmlSec& xmlsec,
           TFiguras& f) {
  try {
    for (int r = 0; r < kRepeticoes; ++r) {
      const int32_t nr = VendaDeTresItens(m);
      const bench::TPaginas paginas = bench::Paginas(m);
      const int64_t antes = ProximaTransacao(m);
      f.passos[0].push_back(Ms([&] { emissor.PrepararNFCe(nr); }));
      // Less the one that reads the counter.
      f.transacoes.push_back(static_cast<double>(ProximaTransacao(m) - antes - 1));
      const bench::TPaginas depois = bench::Paginas(m);
      f.buscadas.push_back(static_cast<double>(depois.buscadas - paginas.buscadas));
      f.lidas.push_back(static_cast<double>(depois.lidas - paginas.lidas));
      orv::TNotasFiscais& notas = emissor.OrvNFe1().ListaNotas();
      orv::NotaFiscal& nota = notas.NotaPorIndice(0);
      f.passos[1].push_back(Ms([&] { nota.VerificarRegrasRejeicao(); }));
      f.passos[2].push_back(Ms([&] { notas.AssinarTodas(); }));
      f.passos[3].push_back(Ms([&] { notas.ValidarTodas(); }));
      // The step's commits by the calls it makes, on another sale, its reads
      // joined as the step joins them.
      const int32_t outra = VendaDeTresItens(m);
      {
        const pdv::TLeiturasJuntas leituras(m.Conexao);
        const double numero = Ms([&] { m.NumeroNFCeDaVenda(outra); });
        const double chave = Ms([&] { m.GravarNotaDaVenda(outra, "", nota.NomeArquivo, nota.ChaveSomenteDigitos(), nota.XmlOriginal); });
        f.commitsDoPasso.push_back(numero + chave);
      }
      const std::string modelo = bench::ModeloParaXmlSec(SemAssinatura(nota.LerXmlAssinado()));
      for (int i = 0; i < kAssinaturasXmlSec; ++i) {
        std::string assinado;
        f.xmlsec.push_back(Ms([&] { assinado = xmlsec.Assinar(modelo); }));
        if (assinado.empty()) {
          std::fprintf(stderr, "a libxmlsec1 não assinou a nota\n");
          return false;
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "falha: %s\n", e.what());
    return false;
  }
  f.commit = bench::CommitDeUmaLinha(m, kCommits);
  f.medidas = true;
  return true;
}

std::string Vendas(int n) {
  std::string t = std::to_string(n);
  for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3) t.insert(i, ".");
  return t + " vendas";
}

// Sales stored up to `ate` (when there are fewer), then measured.
bool MedirCom(int ate, pdv::TModuloDadosVendas& m, pdv::TEmissorNFCe& emissor, bench::TXmlSec& xmlsec,
              TFiguras& f) {
  if (VendasGuardadas(m) < ate) {
    const double ms = Ms([&] { bench::GuardarVendas(m, ate, kItensPorVendaGuardada, kProdutosDemo, kComputador); });
    std::printf("%s guardadas em %.1f s\n", Vendas(VendasGuardadas(m)).c_str(), ms / 1000);
  }
  return Medir(m, emissor, xmlsec, f);
}

std::string Texto(const char* formato, double a, double b = 0, double c = 0) {
  char t[64];
  std::snprintf(t, sizeof t, formato, a, b, c);
  return t;
}

void Imprimir(const std::vector<TFiguras>& figuras) {
  std::printf("  %-44s", "mediana (p90) [razão à libxmlsec1]");
  for (const TFiguras& f : figuras) std::printf("  %-30s", f.nome.c_str());
  std::printf("\n");
  auto linha = [&](const char* nome, auto valor) {
    std::printf("  %-44s", nome);
    for (const TFiguras& f : figuras) std::printf("  %-30s", f.medidas ? valor(f).c_str() : "-");
    std::printf("\n");
  };
  for (size_t k = 0; k < kNPassos; ++k)
    linha(kPassos[k].nome, [&](const TFiguras& f) {
      return Texto("%7.3f ms (%7.3f) [%5.2f]", bench::Mediana(f.passos[k]), bench::Percentil90(f.passos[k]),
                   bench::Mediana(f.passos[k]) / bench::Mediana(f.xmlsec));
    });
  linha("assinatura da libxmlsec1 (mesma nota)", [&](const TFiguras& f) {
    return Texto("%7.3f ms (%7.3f)", bench::Mediana(f.xmlsec), bench::Percentil90(f.xmlsec));
  });
  linha("transações do primeiro passo", [&](const TFiguras& f) { return Texto("%4.0f", bench::Mediana(f.transacoes)); });
  linha("páginas buscadas (lidas) no primeiro passo", [&](const TFiguras& f) {
    return Texto("%5.0f (%.0f)", bench::Mediana(f.buscadas), bench::Mediana(f.lidas));
  });
  linha("commit de uma linha (disco)", [&](const TFiguras& f) { return Texto("%7.3f ms", f.commit); });
  linha("os dois commits do primeiro passo", [&](const TFiguras& f) {
    return Texto("%7.3f ms (%7.3f)", bench::Mediana(f.commitsDoPasso), bench::Percentil90(f.commitsDoPasso));
  });
}

// The targets: each asynchronous column's, its growth from the first
// asynchronous column to the last, and each forced-writes column's.
void Metas(const std::vector<TFiguras>& figuras, const std::vector<bool>& forcadas) {
  const TFiguras* primeira = nullptr;
  const TFiguras* ultima = nullptr;
  for (size_t i = 0; i < figuras.size(); ++i) {
    const TFiguras& f = figuras[i];
    if (!f.medidas) continue;
    const double passo = bench::Mediana(f.passos[0]);
    if (forcadas[i]) {
      const double commits = bench::Mediana(f.commitsDoPasso);
      const double limite = commits + kAlemDosCommitsMs;
      std::printf("  meta de \"%s\" (%s) < seus dois commits de %.3f ms + %.0f ms = %.1f ms: %s\n",
                  kPassos[0].nome, f.nome.c_str(), commits, kAlemDosCommitsMs, limite,
                  passo < limite ? "ok" : "ACIMA DA META");
      continue;
    }
    if (!primeira) primeira = &f;
    ultima = &f;
    for (const TPasso& p : kPassos) {
      const double mediana = bench::Mediana(f.passos[&p - kPassos]);
      if (p.metaMs > 0)
        std::printf("  meta de \"%s\" (%s, máquina quieta) < %.1f ms: %s\n", p.nome, f.nome.c_str(), p.metaMs,
                    mediana < p.metaMs ? "ok" : "acima");
      if (p.metaRazao > 0)
        std::printf("  meta de \"%s\" (%s) < %.0f vezes a libxmlsec1: %s\n", p.nome, f.nome.c_str(), p.metaRazao,
                    mediana / bench::Mediana(f.xmlsec) < p.metaRazao ? "ok" : "ACIMA DA META");
    }
  }
  if (primeira && ultima != primeira) {
    const double razao = bench::Mediana(ultima->passos[0]) / bench::Mediana(primeira->passos[0]);
    std::printf("  meta de \"%s\" (%s) < %.1f vezes o de (%s): %.2f vezes, %s\n", kPassos[0].nome,
                ultima->nome.c_str(), kCrescimento, primeira->nome.c_str(), razao,
                razao < kCrescimento ? "ok" : "ACIMA DA META");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setenv("COMPUTERNAME", kComputador, 1);
  bench::TBancoDoBench banco(/*assincrono=*/true);
  setenv("XDG_CONFIG_HOME", (banco.Pasta() + "/config").c_str(), 1);
  const std::string certificados = orv::teste::PastaCertificadosTeste() + "/";
  bench::TXmlSec xmlsec(certificados + "folha.key", certificados + "ecnpj.crt");
  if (!xmlsec.ChaveCarregada()) {
    std::fprintf(stderr, "a libxmlsec1 não leu a chave de %s\n", certificados.c_str());
    return 1;
  }
  std::vector<TFiguras> figuras;
  std::vector<bool> forcadas;
  {
    pdv::TModuloDadosVendas m;
    if (!bench::Abrir(m, banco)) return 1;
    Parametro(m, "CAMINHODOARQUIVOPFX", certificados + "ecnpj.pfx");
    Parametro(m, "PASTASCHEMASNFCE", orv::teste::PastaTestdata() + "/schemas/PL_009_V4");
    Parametro(m, "PASTAARQUIVOSNFCEGERADAS", banco.Pasta() + "/NFCE");
    m.ExecutarSQL("UPDATE", "EMITENTE", {"SENHACERTIFICADO"},
                  {orv::CifrarSegredo(orv::teste::kSenhaCertificadosTeste, "")}, {{"CONTROLE", "1"}});
    std::ofstream(banco.Pasta() + "/Config.INI", std::ios::app)
        << "[MARGEM_DIREITA_NFCE]\r\nVALOR=0,51\r\n[MARGEM_ESQUERDA_NFCE]\r\nVALOR=0,6\r\n"
           "[MARGEM_RODAPE_NFCE]\r\nVALOR=0,8\r\n[MARGEM_TOPO_NFCE]\r\nVALOR=0,8\r\n";

    pdv::TEmissorNFCe emissor(m);
    std::printf("NFC-e de uma venda de 3 itens, %d vezes em cada coluna\nbanco %s\n%s no início\n",
                kRepeticoes, banco.Nome().c_str(), bench::Carga().c_str());
    auto escrita = [&] { return bench::DescreverBanco(m, banco).find("forçada") != std::string::npos; };
    if (banco.Existente()) {
      if (m.Parametro("NRULTIMANFCE").empty()) Parametro(m, "NRULTIMANFCE", "0");
      forcadas.push_back(escrita());
      figuras.emplace_back().nome =
          std::string(forcadas.back() ? "forçada" : "assíncrona") + ", " + Vendas(VendasGuardadas(m));
      if (!Medir(m, emissor, xmlsec, figuras.back())) return 1;
    } else {
      for (const int vendas : {kVendasPoucas, kVendasMuitas}) {
        forcadas.push_back(false);
        figuras.emplace_back().nome = "assíncrona, " + Vendas(vendas);
        if (!MedirCom(vendas, m, emissor, xmlsec, figuras.back())) return 1;
      }
      if (!bench::DefinirEscritaForcada(m, banco, true)) {
        std::fprintf(stderr, "não foi possível ligar a escrita forçada\n");
        return 1;
      }
      forcadas.push_back(true);
      figuras.emplace_back().nome = "forçada, " + Vendas(kVendasMuitas);
      if (!Medir(m, emissor, xmlsec, figuras.back())) return 1;
    }
    pdv::ModuloDadosVendas = nullptr;
  }
  std::printf("%s no fim\n", bench::Carga().c_str());
  Imprimir(figuras);
  Metas(figuras, forcadas);
  return 0;
}

// The local steps of a sale's NFC-e, on the demo database: settings read,
// the note built from a stored 3-item sale, signed, saved with its key in the
// sale's row and loaded back (together, as the sales screen runs them), then
// the rule check, a second signature and the schema check of the loaded
// note. Sending is left out: the stand-in answers at once, so what it would
// add is the HTTPS round trip on this machine. Prints the median and p90 of
// each step in ms.
//
//   build/bench/nfce_bench [--async]
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_database.h"
#include "dfe/configuration/ini_secrets.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "nfe/services/component/orv_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/sale/sale_closing.h"
#include "test_support/build_paths.h"

namespace {

constexpr int kRepeticoes = 31;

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

void Mostrar(const char* passo, const std::vector<double>& tempos) {
  std::printf("  %-44s mediana %8.3f ms  p90 %8.3f ms\n", passo, bench::Mediana(tempos),
              bench::Percentil90(tempos));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::TBancoDoBench banco(bench::Assincrono(argc, argv));
  setenv("XDG_CONFIG_HOME", (banco.Pasta() + "/config").c_str(), 1);
  pdv::TModuloDadosVendas m;
  if (!bench::Abrir(m, banco)) return 1;
  Parametro(m, "CAMINHODOARQUIVOPFX", orv::teste::CaminhoCertificadoTeste("ecnpj.pfx"));
  Parametro(m, "PASTASCHEMASNFCE", orv::teste::PastaTestdata() + "/schemas/PL_009_V4");
  Parametro(m, "PASTAARQUIVOSNFCEGERADAS", banco.Pasta() + "/NFCE");
  Parametro(m, "NRULTIMANFCE", "0");
  m.ExecutarSQL("UPDATE", "EMITENTE", {"SENHACERTIFICADO"},
                {orv::CifrarSegredo(orv::teste::kSenhaCertificadosTeste, "")}, {{"CONTROLE", "1"}});
  std::ofstream(banco.Pasta() + "/Config.INI", std::ios::app)
      << "[MARGEM_DIREITA_NFCE]\r\nVALOR=0,51\r\n[MARGEM_ESQUERDA_NFCE]\r\nVALOR=0,6\r\n"
         "[MARGEM_RODAPE_NFCE]\r\nVALOR=0,8\r\n[MARGEM_TOPO_NFCE]\r\nVALOR=0,8\r\n";

  pdv::TEmissorNFCe emissor(m);
  std::vector<double> preparar, regras, assinar, schema;
  std::printf("NFC-e de uma venda de 3 itens, %d vezes\n%s\n", kRepeticoes,
              bench::DescreverBanco(m, banco).c_str());
  try {
    for (int r = 0; r < kRepeticoes; ++r) {
      const int32_t nr = VendaDeTresItens(m);
      preparar.push_back(Ms([&] { emissor.PrepararNFCe(nr); }));
      orv::NotaFiscal& nota = emissor.OrvNFe1().ListaNotas().NotaPorIndice(0);
      regras.push_back(Ms([&] { nota.VerificarRegrasRejeicao(); }));
      assinar.push_back(Ms([&] { emissor.OrvNFe1().ListaNotas().AssinarTodas(); }));
      schema.push_back(Ms([&] { emissor.OrvNFe1().ListaNotas().ValidarTodas(); }));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "falha: %s\n", e.what());
    return 1;
  }
  Mostrar("configurar, gerar, assinar, salvar e reler", preparar);
  Mostrar("regras de rejeição", regras);
  Mostrar("assinar de novo", assinar);
  Mostrar("validar contra o schema", schema);
  pdv::ModuloDadosVendas = nullptr;
  return 0;
}

// The month's archive of "Enviar XML" up to the mail server: every note of
// the month read from the database, checked through the NF-e reader and
// written into the zip, then the mail with the zip attached encoded and read
// as it goes to the server (no server: the bytes are counted), at 1,000,
// 10,000 and 90,000 notes. Its time, the CPU time of its
// process (its start included; a loaded machine disturbs it less than the
// time), and the peak memory (ru_maxrss) of that process, a process of its
// own for each size, which opens the database and makes the archive once;
// beside it the peak once the database is open, before the archive.
//
// The databases are filled once and kept under build/bench/arquivo-do-mes/
// (remove the folder to fill them again): stored sales as bench_database.h
// leaves them, each note the shared test data's authorised NFC-e with the
// sale's key and protocol, all in one month. The machine's load is printed
// with the figures.
//
//   build/bench/archive_bench [NOTAS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_database.h"
#include "dfe/mail/orv_mail.h"
#include "pos/data/data_module.h"
#include "pos/nfce/monthly_archive_notes.h"
#include "pos/nfce/zip_archive.h"
#include "test_support/build_paths.h"

namespace {

namespace fs = std::filesystem;

const int kTamanhos[] = {1000, 10000, 90000};
// The stored sales' keys (bench_database.h): this issuer, December 2026.
const char* const kCnpj = "12345678000199";
const char* const kPeriodo = "202612";
const char* const kNota = "/samples/nfce/nfeProc_nfce_pr_4.00.xml";
const char* const kChaveDaNota = "41200323285089000185650010000013051817822496";
const char* const kProtocoloDaNota = "141200000160021";

fs::path Pasta(int notas) { return fs::path(orv::teste::PastaBuild()) / "bench/arquivo-do-mes" / std::to_string(notas); }

long PicoKb() {
  std::ifstream status("/proc/self/status");
  for (std::string linha; std::getline(status, linha);)
    if (linha.rfind("VmHWM:", 0) == 0) return std::atol(linha.c_str() + 6);
  return 0;
}

bool Abrir(pdv::TModuloDadosVendas& m, const fs::path& pasta) {
  pdv::ModuloDadosVendas = &m;
  m.DiretorioPrograma = pasta.string() + "/";
  m.DataModuleCreate();
  return m.Conexao.Connected();
}

// The database of `notas` sales with their notes, made once.
int Preparar(int notas) {
  const fs::path pasta = Pasta(notas);
  if (fs::exists(pasta / "pronto")) return 0;
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  const std::string banco = (pasta / "BANCO.FDB").string();
  if (std::system(("'" + orv::teste::PastaFontes() + "/scripts/create-database' '" + banco + "' --demo > '" +
                   (pasta / "criar.log").string() + "' 2>&1 && gfix -write async '" + banco + "'")
                      .c_str()) != 0) {
    std::fprintf(stderr, "não foi possível criar o banco em %s\n", banco.c_str());
    return 1;
  }
  std::ofstream(pasta / "Config.INI") << "[BANCO]\r\nLOCAL=" << banco << "\r\n";
  pdv::TModuloDadosVendas m;
  if (!Abrir(m, pasta)) return 1;
  const int primeira = bench::ValorDoBanco(m, "SELECT COALESCE(MAX(NRVENDA), 0) + 1 FROM VENDAMANUAL").toInt();
  bench::GuardarVendas(m, primeira + notas - 1, 1, 9, "PDV-BENCH");
  std::ifstream arquivo(orv::teste::PastaTestdata() + kNota, std::ios::binary);
  const std::string nota((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  // Each sale's note: the sample with the sale's key and protocol.
  std::vector<std::vector<QVariant>> vendas;
  {
    QSqlQuery q(m.Conexao.Banco());
    q.setForwardOnly(true);
    q.exec("SELECT NRVENDA, CHAVENFCE, PROTOCOLO FROM VENDAMANUAL WHERE NRVENDA >= " + QString::number(primeira));
    while (q.next()) vendas.push_back({q.value(0), q.value(1), q.value(2)});
  }
  m.Transacao.Commit();
  const auto trocar = [](std::string texto, const std::string& de, const std::string& para) {
    for (size_t p = 0; (p = texto.find(de, p)) != std::string::npos; p += para.size()) texto.replace(p, de.size(), para);
    return texto;
  };
  m.Transacao.StartTransaction();
  for (const auto& venda : vendas) {
    const std::string xml = trocar(trocar(nota, kChaveDaNota, venda[1].toString().toStdString()), kProtocoloDaNota,
                                   venda[2].toString().toStdString());
    m.Transacao.Executar("UPDATE VENDAMANUAL SET XML = ? WHERE NRVENDA = ?", {QString::fromStdString(xml), venda[0]});
  }
  m.Transacao.Commit();
  if (nota.empty() || static_cast<int>(vendas.size()) != notas ||
      bench::ValorDoBanco(m, "SELECT COUNT(*) FROM VENDAMANUAL WHERE XML CONTAINING '<protNFe'"
                             " AND NRVENDA >= " + QString::number(primeira)).toInt() != notas) {
    std::fprintf(stderr, "falha ao gravar as notas\n");
    return 1;
  }
  pdv::ModuloDadosVendas = nullptr;
  std::ofstream(pasta / "pronto") << notas << "\n";
  return 0;
}

// The archive of the month, once; prints its notes, seconds, bytes and the
// peak before it.
int Medir(int notas) {
  const fs::path pasta = Pasta(notas);
  pdv::TModuloDadosVendas m;
  if (!Abrir(m, pasta)) return 1;
  const long antes = PicoKb();
  const std::string zip = (pasta / "mes.zip").string();
  const auto inicio = std::chrono::steady_clock::now();
  uint64_t lidas = 0;
  try {
    pdv::TGravadorZip gravador(zip);
    lidas = pdv::NotasDoArquivoDoMes(m, kCnpj, kPeriodo, [&gravador](const std::string& nome, const std::string& bytes) {
      gravador.Adicionar(nome, bytes);
    });
    gravador.Concluir();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "o arquivo do mês falhou: %s\n", e.what());
    return 1;
  }
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  // The mail as the sales screen's component builds it, read as it is sent.
  uint64_t mensagem = 0;
  try {
    orv::TOrvMail mail;
    mail.AddRecipient("contador@example.com");
    mail.Subject = "NFC-e periodo " + std::string(kPeriodo);
    mail.PlainText.Add("Segue anexo NFC-e emitidas no periodo");
    mail.AttachFile(zip);
    mail.MontarMensagem();
    if (!mail.MIMEMess.PercorrerCodificada([&mensagem](const std::string& parte) {
          mensagem += parte.size();
          return true;
        }))
      throw std::runtime_error("a mensagem não se leu de volta");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "a mensagem falhou: %s\n", e.what());
    return 1;
  }
  std::printf("%llu %.2f %llu %ld %llu\n", static_cast<unsigned long long>(lidas), segundos,
              static_cast<unsigned long long>(fs::file_size(zip)), antes, static_cast<unsigned long long>(mensagem));
  fs::remove(zip);
  pdv::ModuloDadosVendas = nullptr;
  return 0;
}

// Runs this program with `modo` and `notas` in a process of its own; its
// output and peak memory (kB).
bool Filho(const char* modo, int notas, std::string& saida, long& picoKb, double& cpu) {
  int tubo[2];
  if (pipe(tubo) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(tubo[1], 1);
    close(tubo[0]);
    close(tubo[1]);
    const std::string n = std::to_string(notas);
    execl("/proc/self/exe", "archive_bench", modo, n.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(tubo[1]);
  char parte[256];
  for (ssize_t lidos; (lidos = read(tubo[0], parte, sizeof parte)) > 0;) saida.append(parte, static_cast<size_t>(lidos));
  close(tubo[0]);
  int estado = 0;
  rusage uso{};
  if (pid < 0 || wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return false;
  picoKb = uso.ru_maxrss;
  cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
        static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::string(argv[1]) == "--preparar" || std::string(argv[1]) == "--medir")) {
    QCoreApplication app(argc, argv);
    return std::string(argv[1]) == "--preparar" ? Preparar(std::atoi(argv[2])) : Medir(std::atoi(argv[2]));
  }
  std::vector<int> tamanhos(std::begin(kTamanhos), std::end(kTamanhos));
  if (argc > 1) tamanhos.clear();
  for (int i = 1; i < argc; ++i) tamanhos.push_back(std::atoi(argv[i]));
  std::printf("O arquivo do mês (%s), processo próprio para cada tamanho\n", bench::Carga().c_str());
  std::printf("%8s %10s %14s %10s %15s %11s %12s\n", "notas", "tempo (s)", "CPU total (s)", "zip (MB)",
              "mensagem (MB)", "pico (MB)", "aberto (MB)");
  for (int notas : tamanhos) {
    std::string saida;
    long pico = 0;
    double cpu = 0;
    if (!Filho("--preparar", notas, saida, pico, cpu)) {
      std::fprintf(stderr, "não foi possível preparar o banco de %d notas\n", notas);
      return 1;
    }
    saida.clear();
    if (!Filho("--medir", notas, saida, pico, cpu)) {
      std::fprintf(stderr, "a medida de %d notas falhou\n", notas);
      return 1;
    }
    unsigned long long lidas = 0, bytes = 0, mensagem = 0;
    double segundos = 0;
    long antes = 0;
    if (std::sscanf(saida.c_str(), "%llu %lf %llu %ld %llu", &lidas, &segundos, &bytes, &antes, &mensagem) != 5 ||
        lidas != static_cast<unsigned long long>(notas)) {
      std::fprintf(stderr, "a medida de %d notas leu %llu\n", notas, lidas);
      return 1;
    }
    std::printf("%8d %10.2f %14.2f %10.1f %15.1f %11.1f %12.1f\n", notas, segundos, cpu, bytes / 1e6,
                mensagem / 1e6, pico / 1024.0, antes / 1024.0);
    std::fflush(stdout);
  }
  std::printf("(%s ao fim)\n", bench::Carga().c_str());
  return 0;
}

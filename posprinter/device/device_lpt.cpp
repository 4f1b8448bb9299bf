/*
 * Writes to parallel-port device nodes and to files, opening and closing the target on each write.
 * ObterNomeArquivo turns the port text into a path. Conectar deletes an old regular file for file
 * devices, then does an empty write so a bad target fails at connect time. EnviaStringDireto opens
 * without blocking, locks regular files and writes the chunks from EnviarEmBlocos with 50 ms
 * waits. With UsarThread, EnviaStringThread hands the text to a TOrvThreadEnviaLPT worker in
 * 256-byte slices, watches its byte count and stops it when the count stalls.
 */
#include "posprinter/device/device_lpt.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "posprinter/device/descritor.h"
#include "posprinter/device/device.h"

namespace orv {

namespace {

// Opens without blocking: a FIFO with no reader or a busy port is retried
// until `ATimeOut` ms pass.
int AbrirSemBloquear(const std::string& ANome, int AFlags, int32_t ATimeOut,
                     const std::atomic<bool>* APare) {
  // One deadline covers all retries.
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeOut);
  for (;;) {
    const int fd = open(ANome.c_str(), AFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // Only ENXIO, EBUSY and EAGAIN are retried; any other error returns at once with errno still
    // set for the caller.
    if (fd >= 0 || (errno != ENXIO && errno != EBUSY && errno != EAGAIN)) return fd;
    // errno is saved and restored so that the caller's DescricaoErro(errno) reports the open
    // failure.
    const int erro = errno;
    if (std::chrono::steady_clock::now() >= prazo || (APare && APare->load())) {
      errno = erro;
      return -1;
    }
    // The port is polled again every 20 ms until the deadline or a stop request.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string TOrvDeviceLPT::ObterNomeArquivo(const std::string& APorta) const {
  const std::string u = UpperCase(APorta);
  // The "FILE:" prefix is matched in any case, but the path after it keeps its case.
  if (u.rfind("FILE:", 0) == 0) return APorta.substr(5);
  // The size limit leaves at most 8 digits, so stoi cannot overflow. For example, "LPT2" becomes
  // "/dev/lp1", and "LPT0" maps to "/dev/lp0".
  if (u.rfind("LPT", 0) == 0 && TextoDigitosNaoVazio(u.substr(3)) &&
      u.size() < 12) {
    const int n = std::stoi(u.substr(3));
    return "/dev/lp" + std::to_string(n > 0 ? n - 1 : 0);
  }
  // Any other text is taken as a path as it stands.
  return APorta;
}

void TOrvDeviceLPT::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  TOrvDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
  const std::string nome = ObterNomeArquivo(APorta);
  GravaLog("  NomeArq: " + nome);
  struct stat st{};
  // Only a regular file is replaced; a device node, FIFO or link is left alone.
  if (FpOrvDevice->DeviceType() == dtFile && lstat(nome.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    GravaLog("  DeleteFile(" + nome + ")");
    unlink(nome.c_str());
  }
  // The empty write opens, and for file devices creates, the target. EnviarEmBlocos writes nothing
  // for an empty text.
  EnviaStringDireto("");
}

void TOrvDeviceLPT::EnviaStringDireto(const std::string& AString, const std::atomic<bool>* APare) {
  const std::string nome = ObterNomeArquivo(FpPorta);
  // The device time-out bounds both the open retries and a stall in the write below.
  const int32_t prazo = FpOrvDevice->TimeOut();
  struct stat st{};
  const bool arquivoExiste = stat(nome.c_str(), &st) == 0;
  const bool portaArquivo = FpOrvDevice->DeviceType() == dtFile;
  // A parallel port is never created: a missing /dev/lp node is an error.
  int flags = O_WRONLY;
  // For a file device, an existing target is appended to and a missing one is created. A non-file
  // target is truncated only when it already is a regular file. Otherwise the flags lack O_CREAT,
  // so a missing /dev/lp node fails to open.
  if (portaArquivo && arquivoExiste)
    flags |= O_APPEND;
  else if (portaArquivo || (arquivoExiste && S_ISREG(st.st_mode)))
    flags |= O_CREAT | O_TRUNC;
  const int fd = AbrirSemBloquear(nome, flags, prazo, APare);
  // DoException does not return, so fd is valid from here on.
  if (fd < 0) DoException("Erro ao abrir: " + nome + ": " + DescricaoErro(errno));
  TOrvDescritor arquivo;
  arquivo.Assumir(fd);
  // Other writers are shut out while we write.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // LOCK_NB makes a lock held by another process fail at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
      DoException("Erro ao abrir: " + nome + ": " + DescricaoErro(errno));
  }
  EnviarEmBlocos(AString, [&](const std::string& bloco) {
    size_t feito = 0;
    auto ultimoProgresso = std::chrono::steady_clock::now();
    while (feito < bloco.size()) {
      if (APare && APare->load()) DoException("Erro gravando em: " + FpPorta + " ");
      // Short waits, so a stop request is seen promptly.
      const ptrdiff_t n = arquivo.Escrever(bloco.data() + feito, bloco.size() - feito, 50);
      if (n < 0) DoException("Erro gravando em: " + FpPorta + " ");
      if (n > 0) {
        feito += static_cast<size_t>(n);
        ultimoProgresso = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - ultimoProgresso >=
                 std::chrono::milliseconds(prazo)) {
        DoException("Erro gravando em: " + FpPorta + " ");
      }
    }
  });
}

void TOrvDeviceLPT::EnviaString(const std::string& AString) {
  GravaLog(std::string("  TOrvDeviceLPT.EnviaString ") + (UsarThread ? " - UsarThread" : ""));
  if (UsarThread)
    EnviaStringThread(AString);
  else
    EnviaStringDireto(AString);
}

void TOrvDeviceLPT::EnviaStringThread(const std::string& AString) {
  // The worker starts writing inside the constructor.
  TOrvThreadEnviaLPT thread(this, AString);
  // Starting at -1 makes the first pass always see a change and set the deadline.
  int64_t enviados = -1;
  auto prazo = std::chrono::steady_clock::now();
  bool falhou = false;
  while (!thread.Terminou()) {
    if (thread.BytesEnviados() != enviados) {
      enviados = thread.BytesEnviados();
      // GetTimeOutMilissegundos is not overridden here, so the base's 100 ms applies. The count
      // changes only once per 256-byte slice.
      prazo = std::chrono::steady_clock::now() +
              std::chrono::milliseconds(GetTimeOutMilissegundos());
    }
    if (std::chrono::steady_clock::now() > prazo) {
      falhou = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Success needs the worker to have finished on its own with no stored error.
  if (!falhou && thread.Erro().empty()) return;
  // The stop flag is set before raising. The worker is joined by thread's destructor as
  // DoException unwinds, and it sees the flag between its waits.
  thread.Terminar();
  DoException("Erro gravando em: " + FpPorta + " ");
}

TOrvThreadEnviaLPT::TOrvThreadEnviaLPT(TOrvDeviceClass* AOwner, const std::string& AString) {
  auto* lpt = dynamic_cast<TOrvDeviceLPT*>(AOwner);
  if (!lpt) throw Exception("Uso Inválido da TOrvThreadEnviaLPT");
  // AString is captured by value, so the worker keeps its own copy.
  FTrabalho = std::thread([this, lpt, AString] {
    try {
      // A stop request is seen between slices, and inside a slice through the pointer passed to
      // EnviaStringDireto.
      for (size_t i = 0; i < AString.size() && !FPare.load(); i += 256) {
        lpt->EnviaStringDireto(AString.substr(i, 256), &FPare);
        // Even a shorter last slice adds 256; the count only has to change for the watcher to see
        // progress.
        FBytesEnviados += 256;
      }
    } catch (const std::exception& e) {
      // The mutex guards FErro against a concurrent Erro() from the waiting thread.
      std::lock_guard<std::mutex> g(FTrava);
      FErro = e.what();
    }
    FTerminou = true;
  });
}

TOrvThreadEnviaLPT::~TOrvThreadEnviaLPT() {
  // The destructor asks the worker to stop before joining, so it waits only for the current slice
  // rather than the whole text.
  Terminar();
  if (FTrabalho.joinable()) FTrabalho.join();
}

std::string TOrvThreadEnviaLPT::Erro() const {
  std::lock_guard<std::mutex> g(FTrava);
  return FErro;
}

}  // namespace orv

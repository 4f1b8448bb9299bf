// posprinter/device/device_lpt.h - parallel ports ("LPTn" is /dev/lp(n-1),
// or a /dev/lp path) and files ("FILE:" + path, a path ending in ".txt").
// Every write opens and closes the file or port anew; writes never block:
// a port that takes nothing for the device's time-out fails.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "posprinter/device/device_class.h"

namespace orv {

class TOrvDeviceLPT : public TOrvDeviceClass {
 public:
  using TOrvDeviceClass::TOrvDeviceClass;

  bool UsarThread = false;  // write through TOrvThreadEnviaLPT

  void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) override;
  void EnviaString(const std::string& AString) override;
  std::string NomeClasse() const override { return "TOrvDeviceLPT"; }

  // The port text without a leading "FILE:"; "LPTn" becomes "/dev/lp(n-1)".
  std::string ObterNomeArquivo(const std::string& APorta) const;
  // One open-write-close of the whole text in chunks. `APare`, when given,
  // stops the write between waits.
  void EnviaStringDireto(const std::string& AString, const std::atomic<bool>* APare = nullptr);

 private:
  void EnviaStringThread(const std::string& AString);
};

// The worker that writes the bytes in chunks of 256 through the direct
// write, counting what went, until done or told to stop.
class TOrvThreadEnviaLPT {
 public:
  // Refuses an owner that is not a TOrvDeviceLPT.
  TOrvThreadEnviaLPT(TOrvDeviceClass* AOwner, const std::string& AString);
  ~TOrvThreadEnviaLPT();  // asks to stop and waits for the end
  TOrvThreadEnviaLPT(const TOrvThreadEnviaLPT&) = delete;
  TOrvThreadEnviaLPT& operator=(const TOrvThreadEnviaLPT&) = delete;

  int64_t BytesEnviados() const { return FBytesEnviados.load(); }
  bool Terminou() const { return FTerminou.load(); }
  void Terminar() { FPare.store(true); }
  // The message of the error that ended the write, empty when none.
  std::string Erro() const;

 private:
  std::thread FTrabalho;
  mutable std::mutex FTrava;
  std::string FErro;
  std::atomic<int64_t> FBytesEnviados{0};
  std::atomic<bool> FTerminou{false};
  std::atomic<bool> FPare{false};
};

}  // namespace orv

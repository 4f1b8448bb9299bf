/*
 * The base back-end that each port kind derives from: on its own it only logs Conectar and
 * Desconectar, stores the port text, reads nothing and sends nothing. Subclasses override the
 * operations their port needs and share GravaLog, DoException and EnviarEmBlocos, which all go
 * through the owning TOrvDevice. Conectar must run first, since it fills FpPorta, which the
 * subclasses read.
 */
#include "posprinter/device/device_class.h"

#include <chrono>
#include <thread>

#include "foundation/base/exceptions.h"
#include "posprinter/device/device.h"

namespace orv {

TOrvDeviceClass::TOrvDeviceClass(TComponent* AOwner) {
  // dynamic_cast gives null for any other owner type, so construction throws; every later call
  // through FpOrvDevice relies on it being set.
  FpOrvDevice = dynamic_cast<TOrvDevice*>(AOwner);
  if (!FpOrvDevice) throw Exception("Dono de TOrvDeviceClass deve ser TOrvDevice");
}

int32_t TOrvDeviceClass::GetMaxBandwidth() { return 0; }
int32_t TOrvDeviceClass::GetTimeOutMilissegundos() { return 100; }
void TOrvDeviceClass::SetMaxBandwidth(int32_t) {}
void TOrvDeviceClass::SetTimeOutMilissegundos(int32_t) {}

void TOrvDeviceClass::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  GravaLog("   " + NomeClasse() + ".Conectar(" + APorta + ", " +
           std::to_string(ATimeOutMilissegundos) + ")");
  FpPorta = APorta;
}

void TOrvDeviceClass::Desconectar(bool IgnorarErros) {
  GravaLog("   " + NomeClasse() + ".Desconectar(" + (IgnorarErros ? "True" : "False") + ")");
}

void TOrvDeviceClass::EnviaString(const std::string&) {}

std::string TOrvDeviceClass::LeString(int32_t, int32_t, const std::string&) { return ""; }

void TOrvDeviceClass::Limpar() {
  // The loop ends at the first empty read. Here LeString always returns "", so it ends at once; a
  // subclass that overrides LeString but not Limpar drains its input this way.
  while (!LeString(100).empty()) {
  }
}

void TOrvDeviceClass::GravaLog(const std::string& AString, bool Traduz) {
  FpOrvDevice->GravaLog(AString, Traduz);
}

void TOrvDeviceClass::DoException(const std::string& AMensagem) {
  FpOrvDevice->DoException(AMensagem);
}

void TOrvDeviceClass::EnviarEmBlocos(const std::string& AString,
                                     const std::function<void(const std::string&)>& AEnviar) {
  // A SendBytesCount of 0 or less makes the whole text one chunk. For example, 10 bytes with
  // SendBytesCount 4 give chunks of 4, 4 and 2; an empty text never calls AEnviar.
  const size_t tamanho = FpOrvDevice->SendBytesCount > 0
                             ? static_cast<size_t>(FpOrvDevice->SendBytesCount)
                             : AString.size();
  const int32_t intervalo = FpOrvDevice->SendBytesInterval;
  for (size_t i = 0; i < AString.size(); i += tamanho) {
    GravaLog("  BytesToSend:" + std::to_string(tamanho));
    AEnviar(AString.substr(i, tamanho));
    // The pause also follows the last chunk.
    if (intervalo > 0) {
      GravaLog("  Sleep(" + std::to_string(intervalo) + ")");
      std::this_thread::sleep_for(std::chrono::milliseconds(intervalo));
    }
  }
}

}  // namespace orv

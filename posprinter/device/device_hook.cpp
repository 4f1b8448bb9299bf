/*
 * Forwards each port operation to a user callback, and an unset callback makes that operation do
 * nothing. Conectar and Desconectar still run the base logging and port storage first. LeString
 * keeps calling the read callback until a target size, the terminator or the deadline ends the
 * loop.
 */
#include "posprinter/device/device_hook.h"

#include <chrono>

namespace orv {

void TOrvDeviceHook::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  TOrvDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
  // The open callback gets the port text and the owner's DeviceToString(false).
  if (HookAtivar) HookAtivar(APorta, FpOrvDevice->DeviceToString(false));
}

void TOrvDeviceHook::Desconectar(bool IgnorarErros) {
  TOrvDeviceClass::Desconectar(IgnorarErros);
  if (HookDesativar) HookDesativar(FpPorta);
}

void TOrvDeviceHook::EnviaString(const std::string& AString) {
  if (!HookEnviaString) return;
  GravaLog("  TOrvDeviceHook.EnviaString");
  HookEnviaString(AString);
}

std::string TOrvDeviceHook::LeString(int32_t ATimeOutMilissegundos, int32_t NumBytes,
                                     const std::string& Terminador) {
  std::string result;
  if (!HookLeString) return result;
  // NumBytes of 0 or 1 both ask for a single byte.
  const size_t alvo = NumBytes < 2 ? 1 : static_cast<size_t>(NumBytes);
  const auto prazo =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeOutMilissegundos);
  for (;;) {
    std::string parte;
    // Each call asks for the full target size, not only the bytes still missing.
    HookLeString(static_cast<int32_t>(alvo), ATimeOutMilissegundos, parte);
    bool fim = false;
    // The terminator is looked for only at the end of each piece that one callback call returns.
    if (!Terminador.empty() && parte.size() >= Terminador.size() &&
        parte.compare(parte.size() - Terminador.size(), Terminador.size(), Terminador) == 0) {
      parte.resize(parte.size() - Terminador.size());
      fim = true;
    }
    result += parte;
    // With a time-out of 0 the deadline has already passed, so the callback runs exactly once.
    if (fim || result.size() >= alvo || std::chrono::steady_clock::now() >= prazo) break;
  }
  return result;
}

}  // namespace orv

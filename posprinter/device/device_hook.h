// posprinter/device/device_hook.h - "DLL" ports: the user's four callbacks
// open, close, write and read. Without callbacks the port does nothing.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/device/device.h"
#include "posprinter/device/device_class.h"

namespace orv {

class TOrvDeviceHook : public TOrvDeviceClass {
 public:
  using TOrvDeviceClass::TOrvDeviceClass;

  TOrvDeviceHookAtivar HookAtivar;
  TOrvDeviceHookDesativar HookDesativar;
  TOrvDeviceHookEnviaString HookEnviaString;
  TOrvDeviceHookLeString HookLeString;

  void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) override;
  void Desconectar(bool IgnorarErros = true) override;
  void EnviaString(const std::string& AString) override;
  // Calls HookLeString until it has NumBytes (at least 1) bytes, the
  // terminator ends a reply (dropped), or the time-out passes.
  std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0,
                       const std::string& Terminador = "") override;
  std::string NomeClasse() const override { return "TOrvDeviceHook"; }
};

}  // namespace orv

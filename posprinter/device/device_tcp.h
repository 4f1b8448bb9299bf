// posprinter/device/device_tcp.h - "TCP:host:port" over a blocking-style
// socket with bounded connect, send and read waits.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/device/descritor.h"
#include "posprinter/device/device_class.h"

namespace orv {

// Timeout and bandwidth live in this class's own fields: the getters answer from FTimeOut and
// FMaxBandwidth, and the setters write those fields directly.
class TOrvDeviceTCP : public TOrvDeviceClass {
 public:
  using TOrvDeviceClass::TOrvDeviceClass;
  ~TOrvDeviceTCP() override;

  int32_t GetMaxBandwidth() override { return FMaxBandwidth; }
  int32_t GetTimeOutMilissegundos() override { return FTimeOut; }
  void SetMaxBandwidth(int32_t AValue) override { FMaxBandwidth = AValue; }
  void SetTimeOutMilissegundos(int32_t AValue) override { FTimeOut = AValue; }
  void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) override;
  void Desconectar(bool IgnorarErros = true) override;
  void EnviaString(const std::string& AString) override;
  std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0,
                       const std::string& Terminador = "") override;
  void Limpar() override;
  std::string NomeClasse() const override { return "TOrvDeviceTCP"; }

  // IP and PortaTCP return references to the fields, so they stay valid only while this device
  // object lives.
  const std::string& IP() const { return FIP; }
  const std::string& PortaTCP() const { return FPortaTCP; }

 private:
  TOrvDescritor FSocket;
  std::string FIP;
  std::string FPortaTCP;
  // Until SetTimeOutMilissegundos is called, the timeout reads as 3000 ms.
  int32_t FTimeOut = 3000;
  // GetMaxBandwidth reads 0 until SetMaxBandwidth stores another value.
  int32_t FMaxBandwidth = 0;
};

}  // namespace orv

// posprinter/device/device_raw.h - raw jobs on the print spooler (CUPS):
// "RAW:" + printer name, "*" for the default printer, or a printer's name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "posprinter/device/device_class.h"

namespace orv {

// The spooler's printers in its order, and the index of the default one
// (-1 when none). An unreachable spooler gives an empty list; no wait
// lasts longer than `ATimeOut` ms.
std::vector<std::string> ListarImpressoras(int32_t ATimeOut, int32_t& APadrao);

// The index of printer `ANome` in `AImpressoras` (0-based): the printer of
// that name, else the first network printer ("\\server\share") whose share
// name equals it in any case. For "*": the default printer, else the first
// one. -1 when none.
int32_t IndiceImpressora(const std::vector<std::string>& AImpressoras, int32_t APadrao,
                         const std::string& ANome);

class TOrvDeviceRaw : public TOrvDeviceClass {
 public:
  using TOrvDeviceClass::TOrvDeviceClass;

  void Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) override;
  void EnviaString(const std::string& AString) override;
  std::string NomeClasse() const override { return "TOrvDeviceRaw"; }

  // The printer named by the port; raises "Impressora não encontrada [%s]"
  // or "Erro Nenhuma impressora Padrão foi detectada".
  std::string NomeImpressora();

 private:
  int32_t FTimeOut = 3000;
};

}  // namespace orv

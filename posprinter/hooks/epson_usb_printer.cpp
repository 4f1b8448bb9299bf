#include "posprinter/hooks/epson_usb_printer.h"

#include <algorithm>
#include <filesystem>

#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// The library fills a buffer of blanks; what it wrote, up to a NUL.
std::string TextoDoBuffer(const char* buffer, size_t tamanho) {
  // Stops at the first NUL or at tamanho, so a buffer filled to the end without a NUL is still
  // bounded.
  size_t n = 0;
  while (n < tamanho && buffer[n] != '\0') ++n;
  return std::string(buffer, n);
}

}  // namespace

TEpsonUSBPrinter::TEpsonUSBPrinter() {
  NomeMarca = "EPSON";
  NomeBiblioteca = CBibliotecaEpson;
}

TEpsonUSBPrinter::~TEpsonUSBPrinter() {
  try {
    Finalizar();
  } catch (...) {
    // A destructor cannot report a port that failed to close.
  }
}

bool TEpsonUSBPrinter::BibliotecaDisponivel() {
  std::error_code ec;
  return std::filesystem::is_regular_file(CaminhoBibliotecaHook(CBibliotecaEpson), ec);
}

void TEpsonUSBPrinter::CarregarFuncoes() {
  if (HookInicializado()) return;
  CarregarFuncao("IniciaPorta", xIniciaPorta);
  CarregarFuncao("FechaPorta", xFechaPorta);
  CarregarFuncao("ComandoTX", xComandoTX);
  CarregarFuncao("Le_Status", xLe_Status);
  CarregarFuncao("Le_Status_Gaveta", xLe_Status_Gaveta);
  CarregarFuncao("Le_Status_Slip", xLe_Status_Slip);
  CarregarFuncao("LeModelo", xLeModelo);
  CarregarFuncao("LeNumeroSerie", xLeNumeroSerie);
  CarregarFuncao("LeMICR", xLeMICR);
}

void TEpsonUSBPrinter::DescarregarFuncoes() {
  TOrvPosPrinterHook::DescarregarFuncoes();
  xIniciaPorta = nullptr;
  xFechaPorta = nullptr;
  xComandoTX = nullptr;
  xLe_Status = nullptr;
  xLe_Status_Gaveta = nullptr;
  xLe_Status_Slip = nullptr;
  xLeModelo = nullptr;
  xLeNumeroSerie = nullptr;
  xLeMICR = nullptr;
}

void TEpsonUSBPrinter::Inicializar() {
  if (HookInicializado()) return;
  TOrvPosPrinterHook::Inicializar();
  // Drops any query left from an earlier session, so the first ReadData does not answer it.
  FConsultaPendente = 0;
  FPedidoPendente = ' ';
  FModelo.clear();
}

void TEpsonUSBPrinter::Abrir(const std::string& APort) {
  if (HookConectado()) return;
  try {
    TOrvPosPrinterHook::Abrir(APort);
    // This library reports success with 1, not 0.
    if (xIniciaPorta(Porta.c_str()) != 1)
      throw Exception("Erro ao Abrir porta " + Porta + " da impressora " + NomeMarca);
  } catch (...) {
    FHookConectado = false;
    Porta.clear();
    throw;
  }
}

void TEpsonUSBPrinter::Fechar() {
  if (!HookConectado()) return;
  if (xFechaPorta() != 1)
    throw Exception("Erro ao Fechar a porta " + Porta + " da impressora " + NomeMarca);
  TOrvPosPrinterHook::Fechar();
}

void TEpsonUSBPrinter::WriteData(const std::string& AData) {
  VerificarConectada();
  // rfind at position 0 only compares at the start, so this tests for a prefix.
  const auto comeca = [&](const char* prefixo) { return AData.rfind(prefixo, 0) == 0; };
  if (comeca("\x10\x04")) {
    // The third byte is n. Example: "\x10\x04\x02" keeps 2 for the next ReadData. A bare two-byte
    // DLE EOT keeps 0, which means no query.
    FConsultaPendente = AData.size() > 2 ? static_cast<uint8_t>(AData[2]) : 0;
  } else if (comeca("\x1D\x49")) {
    FPedidoPendente = AData.size() > 2 ? AData[2] : ' ';
  } else if (comeca("\x1C\x62")) {
    FPedidoPendente = 'b';
  } else if (xComandoTX(AData.data(), static_cast<int32_t>(AData.size())) != 1) {
    throw Exception("Erro ao Enviar Dados para porta " + Porta + " da impressora " + NomeMarca);
  }
}

std::string TEpsonUSBPrinter::ReadData(int32_t, int32_t) {
  VerificarConectada();
  // When both are pending, the status query is answered first. Each is cleared as it is answered,
  // so the next ReadData gives the other one, or nothing.
  if (FConsultaPendente != 0) {
    const int32_t consulta = FConsultaPendente;
    FConsultaPendente = 0;
    return RespostaStatus(consulta);
  }
  if (FPedidoPendente != ' ') {
    const char pedido = FPedidoPendente;
    FPedidoPendente = ' ';
    return RespostaIdentificacao(pedido);
  }
  return {};
}

// One DLE EOT status byte, with the ESC/POS bits the printer would send.
std::string TEpsonUSBPrinter::RespostaStatus(int32_t AConsulta) {
  // A library code with no case leaves the byte 0, and an n with no case gives one zero byte.
  uint8_t s = 0;
  switch (AConsulta) {
    case 1:
      if (xLe_Status_Gaveta() == 2) s |= 1 << 2;
      break;
    case 2: {
      const int32_t st = xLe_Status();
      if (st == 0) s |= 1 << 6;
      if (st == 9) s |= 1 << 2;
      if (st == 32) s |= 1 << 5;
      break;
    }
    case 4: {
      const int32_t st = xLe_Status();
      if (st == 5) s |= 1 << 2;
      if (st == 32) s |= 1 << 6;
      break;
    }
    case 5: {
      // Starts from 6, which has bits 1 and 2 set. Example: flags "1011" add bit 3 (8) and bit 5
      // (32) and no bit 6, giving 46.
      s = 6;
      // What a failed call left in the buffer is no answer: the flags stay blank.
      char flags[5] = "    ";
      char lidos[5] = "    ";
      if (xLe_Status_Slip(lidos) == 1) std::copy(lidos, lidos + 4, flags);
      if (flags[0] == '1') s |= 1 << 3;
      if (flags[1] != '1') s |= 1 << 5;
      if (flags[2] != '1') s |= 1 << 6;
      break;
    }
    default:
      break;
  }
  return std::string(1, static_cast<char>(s));
}

std::string TEpsonUSBPrinter::RespostaIdentificacao(char APedido) {
  switch (APedido) {
    case '2':
      // The type byte depends only on whether the library's model name contains "H6000".
      return Modelo().find("H6000") != std::string::npos ? "\x0A" : "\x02";
    case 'A':
      return "A";
    case 'B':
      return "_EPSON";
    case 'C':
      return Modelo();
    case 'D': {
      char serie[33];
      // 32 blanks plus a NUL at index 32 keep the library's 32-character text bounded.
      std::fill(serie, serie + 32, ' ');
      serie[32] = '\0';
      // A failed read gives an empty answer; on success the blanks the library left are trimmed.
      if (xLeNumeroSerie(serie) != 1) return {};
      return Trim(TextoDoBuffer(serie, 32));
    }
    default:
      return {};
  }
}

std::string TEpsonUSBPrinter::Modelo() {
  // Cached only after a read that gives non-empty text; a failed or blank read leaves FModelo
  // empty, so the library is asked again next time.
  if (FModelo.empty()) {
    char modelo[33];
    std::fill(modelo, modelo + 32, ' ');
    modelo[32] = '\0';
    if (xLeModelo(modelo) == 1) FModelo = Trim(TextoDoBuffer(modelo, 32));
  }
  return FModelo;
}

}  // namespace orv

#include "posprinter/models/esc_pos_star.h"

#include "posprinter/escpos/escpos_commands.h"
#include "posprinter/models/model_helpers.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

using modelos::BitDaResposta;
using modelos::Byte;

TOrvEscPosStar::TOrvEscPosStar(TOrvPosPrinter* APosPrinter) : TOrvEscPosEpson(APosPrinter) {
  Name = "EscPosStar";
  Cmd.Beep = "\x1B\x1D\x07\x01\x02\x05";
}

std::string TOrvEscPosStar::ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) {
  return "\x1C\x2E" + TOrvEscPosEpson::ComandoPaginaCodigo(APagCodigo);
}

std::string TOrvEscPosStar::ComandoGaveta(int32_t) {
  const TOrvConfigGaveta& g = PosPrinter->ConfigGaveta;
  // NumGaveta is ignored. SinalInvertido picks the polarity byte, and TempoOFF is divided by 31
  // and then cut to its low 8 bits by Byte; for example, 200 gives 6.
  return "\x10\x14\x01" + Byte(g.SinalInvertido ? 1 : 0) + Byte(g.TempoOFF / 31);
}

std::string TOrvEscPosStar::ComandoImprimirImagemRasterStr(const std::string& RasterStr,
                                                           int32_t AWidth, int32_t AHeight) {
  return ComandoImprimirImagemColumnStr(*PosPrinter, RasterStr, AWidth, AHeight, false);
}

void TOrvEscPosStar::ConsultarStatus(TOrvPosPrinterStatus& AStatus) {
  try {
    PosPrinter->DefinirAtivo(true);
    // Each query asks for one reply byte. An empty reply leaves every bit false, so no flag is set
    // from it.
    const std::string papel = PosPrinter->TxRx("\x1D\x72\x01", 1);
    if (BitDaResposta(papel, 0) || BitDaResposta(papel, 1)) AStatus.set(stPoucoPapel);
    if (BitDaResposta(papel, 2) || BitDaResposta(papel, 3)) AStatus.set(stSemPapel);
    // The drawer query is sent only after the paper reply. An exception in either query stops the
    // rest and is reported only as stErroLeitura.
    const std::string gaveta = PosPrinter->TxRx("\x1D\x72\x02", 1);
    if (BitDaResposta(gaveta, 0)) AStatus.set(stGavetaAberta);
  } catch (const std::exception&) {
    AStatus.set(stErroLeitura);
  }
}

std::string TOrvEscPosStar::LerInfo() {
  Info.Clear();
  // GS I answers up to a NUL (BytesToRead is the terminator's value).
  const std::string firmware = PosPrinter->TxRx("\x1D\x49\x41", 0, 0, true);
  if (firmware.empty()) return "";
  AdicionarInfo("Firmware", firmware);
  AdicionarInfo("Fabricante", PosPrinter->TxRx("\x1D\x49\x42", 0, 0, true));
  AdicionarInfo("Modelo", PosPrinter->TxRx("\x1D\x49\x43", 0, 0, true));
  AdicionarInfo("Serial", PosPrinter->TxRx("\x1D\x49\x44", 0, 0, true));
  // One byte of function flags. When nothing comes back, the cutter and cheque entries are left
  // out of Info.
  const std::string funcoes = PosPrinter->TxRx("\x1D\x49\x32", 1);
  if (!funcoes.empty()) {
    AdicionarInfo("Guilhotina", BitDaResposta(funcoes, 1));
    AdicionarInfo("Cheque", BitDaResposta(funcoes, 3));
    AdicionarInfo(" MICR", BitDaResposta(funcoes, 3));
  }
  return Info.Text();
}

}  // namespace orv

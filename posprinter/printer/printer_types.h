// posprinter/printer/printer_types.h - the enumerations, sets, callbacks and
// exception shared by the receipt printer component and its models.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/base/exceptions.h"

namespace orv {

// The ordinal is also the protocol number of the USB id table.
enum TOrvPosPrinterModelo : uint8_t {
  ppTexto, ppEscPosEpson, ppEscBematech, ppEscDaruma, ppEscVox, ppEscDiebold, ppEscEpsonP2,
  ppCustomPos, ppEscPosStar, ppEscZJiang, ppEscGPrinter, ppEscDatecs, ppEscSunmi, ppExterno
};
constexpr int32_t kUltimoModeloPosPrinter = ppExterno;

enum TOrvPosTipoCorte : uint8_t { ctTotal, ctParcial };

enum TOrvPosOperacaoCheque : uint8_t {
  agcCancelado, agcConcluido, agcSleep, agcImpressao, agcLerCMC7
};

enum TOrvPosTipoFonte : uint8_t {
  ftNormal, ftCondensado, ftExpandido, ftNegrito, ftSublinhado, ftInvertido, ftItalico, ftFonteB,
  ftAlturaDupla
};
// A set of TOrvPosTipoFonte: bit n is member n.
using TOrvPosFonte = std::bitset<9>;

enum TOrvPosPaginaCodigo : uint8_t { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

enum TOrvPosDirecao : uint8_t {
  dirEsquerdaParaDireita, dirTopoParaBaixo, dirDireitaParaEsquerda, dirBaixoParaTopo
};

enum TOrvPosTipoStatus : uint8_t {
  stErro, stApenasEscrita, stPoucoPapel, stSemPapel, stGavetaAberta, stImprimindo, stOffLine,
  stTampaAberta, stErroLeitura, stSlip, stMICR, stAguardandoSlip, stTOF, stBOF
};
constexpr int32_t kUltimoTipoStatus = stBOF;
// A set of TOrvPosTipoStatus: bit n is member n.
using TOrvPosPrinterStatus = std::bitset<16>;

// Member names as written ("ppEscPosEpson", "pc850", "stSemPapel").
std::string TOrvPosPrinterModeloNome(TOrvPosPrinterModelo m);
std::string TOrvPosPaginaCodigoNome(TOrvPosPaginaCodigo p);
std::string TOrvPosTipoStatusNome(TOrvPosTipoStatus s);

// A position in dots (page mode).
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// Status set, the cheque operation, and whether to stop waiting.
using TOrvPosOnAguardarCheque = std::function<void(
    const TOrvPosPrinterStatus& AStatus, TOrvPosOperacaoCheque Operacao, bool& CancelarEspera)>;

// The error of the receipt printer and its models.
class EPosPrinterException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace orv

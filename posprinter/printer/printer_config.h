// posprinter/printer/printer_config.h - a model's command table and column
// ratios, and the settings objects the component publishes and the models
// read when they build a command.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/printer/printer_types.h"

namespace orv {

// One byte string per request; an empty entry makes the request produce
// nothing. Only the line and form feeds have a value in the base.
struct TOrvPosComandos {
  std::string Beep;
  std::string AlinhadoCentro;
  std::string AlinhadoDireita;
  std::string AlinhadoEsquerda;
  std::string CorteParcial;
  std::string DesligaAlturaDupla;
  std::string DesligaInvertido;
  std::string DesligaModoPagina;
  std::string EspacoEntreLinhasPadrao;
  std::string ImprimePagina;
  std::string LigaAlturaDupla;
  std::string LigaInvertido;
  std::string FonteNormal;
  std::string LigaCondensado;
  std::string CorteTotal;
  std::string EspacoEntreLinhas;  // prefix; the spacing byte follows
  std::string LigaExpandido;
  std::string DesligaCondensado;
  std::string DesligaExpandido;
  std::string DesligaItalico;
  std::string DesligaNegrito;
  std::string DesligaSublinhado;
  std::string FonteA;
  std::string FonteB;
  std::string LigaItalico;
  std::string LigaModoPagina;
  std::string LigaNegrito;
  std::string LigaSublinhado;
  std::string PuloDeLinha = "\x0A";  // also the line break of printed text
  std::string PuloDePagina = "\x0C";
  std::string Zera;
};

// The normal column count is divided by these to give the condensed and
// expanded counts.
struct TOrvPosRazaoColunaFonte {
  double Condensada = 0.75;
  double Expandida = 2.0;
};

// QR code: model (1 or 2), module width in dots (1 to 16) and error level
// (0 to 3 for L, M, Q, H). The setters keep each value in its range.
class TOrvConfigQRCode {
 public:
  int32_t Tipo() const { return FTipo; }
  void SetTipo(int32_t AValue);
  int32_t LarguraModulo() const { return FLarguraModulo; }
  void SetLarguraModulo(int32_t AValue);
  int32_t ErrorLevel() const { return FErrorLevel; }
  void SetErrorLevel(int32_t AValue);

 private:
  int32_t FTipo = 2;
  int32_t FLarguraModulo = 4;
  int32_t FErrorLevel = 0;
};

// A logo stored in the printer: its key codes and scale; IgnorarLogo
// suppresses "</logo>".
struct TOrvConfigLogo {
  bool IgnorarLogo = false;
  uint8_t KeyCode1 = 32;
  uint8_t KeyCode2 = 32;
  uint8_t FatorX = 1;
  uint8_t FatorY = 1;
};

// Drawer pulse times; SinalInvertido inverts the drawer-open status bit.
struct TOrvConfigGaveta {
  bool SinalInvertido = false;
  uint8_t TempoON = 50;
  uint8_t TempoOFF = 200;
};

// Page-mode print region in dots, text direction and line spacing.
struct TOrvConfigModoPagina {
  int32_t Largura = 0;
  int32_t Altura = 0;
  int32_t Esquerda = 0;
  int32_t Topo = 0;
  TOrvPosDirecao Direcao = dirEsquerdaParaDireita;
  uint8_t EspacoEntreLinhas = 0;
};

// Bar codes: human-readable text, bar width and height (0 = the model's
// default). Margem is carried but no model reads it.
struct TOrvECFConfigBarras {
  bool MostrarCodigo = false;
  int32_t LarguraLinha = 0;
  int32_t Altura = 0;
  int32_t Margem = 0;
};

}  // namespace orv

// Helpers of the receipt printer tests: a model with readable commands and a
// printer writing to a FILE: port in a temporary folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "posprinter/printer/pos_printer.h"
#include "posprinter/printer/printer_model.h"
#include "posprinter/tests/device_test_util.h"

namespace orv::teste {

// Every table entry is a short readable text ("{N}" bold on, "{/N}" bold
// off), so expected bytes read like the receipt.
class ModeloLegivel : public TOrvPosPrinterClass {
 public:
  explicit ModeloLegivel(TOrvPosPrinter* p) : TOrvPosPrinterClass(p) {
    Name = "Legivel";
    Cmd.Beep = "{BEEP}";
    Cmd.AlinhadoCentro = "{CE}";
    Cmd.AlinhadoDireita = "{AD}";
    Cmd.AlinhadoEsquerda = "{AE}";
    Cmd.CorteParcial = "{CP}";
    Cmd.DesligaAlturaDupla = "{/A}";
    Cmd.DesligaInvertido = "{/IN}";
    Cmd.DesligaModoPagina = "{/MP}";
    Cmd.EspacoEntreLinhasPadrao = "{EL0}";
    Cmd.ImprimePagina = "{IMPP}";
    Cmd.LigaAlturaDupla = "{A}";
    Cmd.LigaInvertido = "{IN}";
    Cmd.FonteNormal = "{FN}";
    Cmd.LigaCondensado = "{C}";
    Cmd.CorteTotal = "{CT}";
    Cmd.EspacoEntreLinhas = "{EL}";
    Cmd.LigaExpandido = "{E}";
    Cmd.DesligaCondensado = "{/C}";
    Cmd.DesligaExpandido = "{/E}";
    Cmd.DesligaItalico = "{/I}";
    Cmd.DesligaNegrito = "{/N}";
    Cmd.DesligaSublinhado = "{/S}";
    Cmd.FonteA = "{FA}";
    Cmd.FonteB = "{FB}";
    Cmd.LigaItalico = "{I}";
    Cmd.LigaModoPagina = "{MP}";
    Cmd.LigaNegrito = "{N}";
    Cmd.LigaSublinhado = "{S}";
    Cmd.Zera = "{Z}";
  }
  std::string ComandoPaginaCodigo(TOrvPosPaginaCodigo APagCodigo) override {
    return "{PC" + std::to_string(APagCodigo) + "}";
  }
  std::string ComandoGaveta(int32_t NumGaveta) override {
    return "{GAV" + std::to_string(NumGaveta) + "}";
  }
  std::string ComandoCodBarras(const std::string& ATag, const std::string& ACodigo) override {
    return "{BAR" + ATag + ACodigo + "}";
  }
  std::string ComandoQrCode(const std::string& ACodigo) override { return "{QR" + ACodigo + "}"; }
  std::string ComandoLogo() override { return "{LOGO}"; }
  std::string ComandoConfiguraModoPagina() override { return "{MPCFG}"; }
  std::string ComandoPosicionaModoPagina(const TPoint& APoint) override {
    return "{XY" + std::to_string(APoint.X) + "," + std::to_string(APoint.Y) + "}";
  }
  std::string ComandoImprimirImagemRasterStr(const std::string& RasterStr, int32_t AWidth,
                                             int32_t AHeight) override {
    Imagens.push_back({RasterStr, AWidth, AHeight});
    return "{IMG" + std::to_string(AWidth) + "x" + std::to_string(AHeight) + "}";
  }

  struct Imagem {
    std::string raster;
    int32_t largura, altura;
  };
  std::vector<Imagem> Imagens;
};

// A printer on a FILE: port; `modelo` is attached as its external model.
class ImpressoraEmArquivo {
 public:
  explicit ImpressoraEmArquivo(bool legivel = true) : modelo(&p) {
    arquivo = pasta / "saida.prn";
    p.SetPorta("FILE:" + arquivo);
    if (legivel) {
      p.ModeloExterno = &modelo;
      p.SetModelo(ppExterno);
    }
  }
  // What reached the file since activation.
  std::string Saida() const { return LerArquivo(arquivo); }

  TPastaTemporaria pasta;
  std::string arquivo;
  TOrvPosPrinter p;
  ModeloLegivel modelo;
};

}  // namespace orv::teste
